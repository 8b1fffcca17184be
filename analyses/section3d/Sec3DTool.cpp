#include "section3d/Sec3DTool.h"

#include "frames/vdSplitterWnd.h"
#include "framework/vdToolRegistry.h"
#include "panels/vdCriticalPanelFormView.h"
#include "regions/vdICriticalRegionList.h"
#include "section3d/Sec3DDoc.h"
#include "shell/CChildFrame.h"
#include "section3d/Sec3DRegionHost.h"
#include "vdAnalysisTools.h"
#include "vdDisplayPrecision.h"
#include "vdStrings.h"

Sec3DTool::Sec3DTool(pmMetaHost* app) : pmMetaTool(app), m_regionHost(std::make_unique<Sec3DRegionHost>(this)) {
  vdCreateCriticalRegionList(&m_regionList, vdKindSection3D, m_regionHost.get());
}

Sec3DTool::~Sec3DTool() {
  if (m_regionList) m_regionList->Clear();
  vdDeleteCriticalRegionList(&m_regionList, vdKindSection3D);
}

QString Sec3DTool::GetName() { return QStringLiteral("Section Thickness"); }

void Sec3DTool::RunCommand(int commandId) {
  if (commandId == vdToolCommand::SectionThicknessRun) Run();
}

pmMetaDoc* Sec3DTool::CreateToolDoc(CTarvixDoc* doc) { return AddToolDoc(new Sec3DDoc(this, doc)); }

vdICriticalPanelFormView* Sec3DTool::GetCriticalPanel(CChildFrame* frame) {
  vdSplitterWnd* splitter = frame ? frame->GetSplitter() : nullptr;
  return splitter ? dynamic_cast<vdICriticalPanelFormView*>(splitter->GetView(GetCriticalPanelIndex())) : nullptr;
}

int Sec3DTool::GetCriticalPanelIndex() { return 4; }

void Sec3DTool::GetAreaLabel(QString* label) {
  if (label)
    *label = vdLoadString(61666) + QStringLiteral(" (sq. ") + vdGetModelUnitName() + QStringLiteral(")");
}

void Sec3DTool::Run() {
  if (auto* part = dynamic_cast<Sec3DDoc*>(vdGetStartableDoc(this))) part->StartAnalysis();
}

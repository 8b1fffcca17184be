#include "section2d/Sec2DTool.h"

#include "frames/vdSplitterWnd.h"
#include "framework/pmMetaDoc.h"
#include "framework/vdToolRegistry.h"
#include "panels/vdCriticalPanelFormView.h"
#include "regions/vdICriticalRegionList.h"
#include "section2d/Sec2DDoc.h"
#include "section2d/Sec2DRegionHost.h"
#include "shell/CChildFrame.h"
#include "vdAnalysisTools.h"
#include "vdDisplayPrecision.h"
#include "vdStrings.h"

Sec2DTool::Sec2DTool(pmMetaHost* app) : pmMetaTool(app), m_regionHost(std::make_unique<Sec2DRegionHost>(this)) {
  vdCreateCriticalRegionList(&m_regionList, vdKindSection2D, m_regionHost.get());
}

Sec2DTool::~Sec2DTool() {
  if (m_regionList) m_regionList->Clear();
  vdDeleteCriticalRegionList(&m_regionList, vdKindSection2D);
}

QString Sec2DTool::GetName() { return QStringLiteral("Section 2D"); }

void Sec2DTool::RunCommand(int commandId) {
  if (commandId == vdToolCommand::Section2DRun) Run();
}

void Sec2DTool::ClearActiveDocs() {
  // A child frame was activated: every part that runs closes, storing its results first.
  for (int i = 0; i < GetDocCount(); ++i) {
    pmMetaDoc* part = GetDocAt(i);
    if (part->IsRunning()) part->ResetAnalysis();
  }
}

// The part gets a view part for every 3-D view of the document as it is added.
pmMetaDoc* Sec2DTool::CreateToolDoc(CTarvixDoc* doc) { return AddToolDoc(new Sec2DDoc(this, doc)); }

vdICriticalPanelFormView* Sec2DTool::GetCriticalPanel(CChildFrame* frame) {
  vdSplitterWnd* splitter = frame ? frame->GetSplitter() : nullptr;
  return splitter ? dynamic_cast<vdICriticalPanelFormView*>(splitter->GetView(GetCriticalPanelIndex())) : nullptr;
}

int Sec2DTool::GetCriticalPanelIndex() { return 3; }

void Sec2DTool::GetAreaLabel(QString* label) {
  if (label) *label = vdLoadString(62006) + QStringLiteral(" (") + vdGetModelUnitName() + QStringLiteral(")");
}

void Sec2DTool::Run() {
  if (auto* part = dynamic_cast<Sec2DDoc*>(vdGetStartableDoc(this))) part->StartAnalysis();
}

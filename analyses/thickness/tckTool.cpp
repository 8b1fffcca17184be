/*
 * Ties the thickness analysis to the application's tool framework: a command becomes a computation
 * in the active document. CreateToolDoc makes the per-document parts, and Run finds the active one
 * through the shared start check. One critical-region list, built over the region host, serves all
 * documents.
 */
#include "thickness/tckTool.h"

#include "frames/vdSplitterWnd.h"
#include "framework/vdToolRegistry.h"
#include "panels/vdCriticalPanelFormView.h"
#include "regions/vdICriticalRegionList.h"
#include "shell/CChildFrame.h"
#include "thickness/tckRegionHost.h"
#include "thickness/tckDoc.h"
#include "vdAnalysisTools.h"
#include "vdDisplayPrecision.h"
#include "vdStrings.h"

tckTool::tckTool(pmMetaHost* app) : pmMetaTool(app), m_regionHost(std::make_unique<tckRegionHost>(this)) {
  vdCreateCriticalRegionList(&m_regionList, vdKindThickness, m_regionHost.get());
}

tckTool::~tckTool() {
  // The list was given a raw pointer to the host, which is freed only after this body, so the list
  // must go here first.
  if (m_regionList) m_regionList->Clear();
  vdDeleteCriticalRegionList(&m_regionList, vdKindThickness);
}

vdICriticalPanelFormView* tckTool::GetCriticalPanel(CChildFrame* frame) {
  vdSplitterWnd* splitter = frame ? frame->GetSplitter() : nullptr;
  // Null too when the pane's view is of another type.
  return splitter ? dynamic_cast<vdICriticalPanelFormView*>(splitter->GetView(GetCriticalPanelIndex())) : nullptr;
}

QString tckTool::GetName() { return QStringLiteral("Thickness Checker"); }

void tckTool::RunCommand(int commandId) {
  if (commandId == vdToolCommand::ThicknessCheckerRun) Run();
  if (commandId == vdToolCommand::AdvancedOptions) AdvancedOptions();
}

int tckTool::GetCriticalPanelIndex() { return 2; }

void tckTool::GetAreaLabel(QString* label) {
  if (label)
    *label = vdLoadString(61666) + QStringLiteral(" (sq. ") + vdGetModelUnitName() + QStringLiteral(")");
}

void tckTool::ClearActiveDocs() {
  // A child frame was activated: every part that runs closes, storing its results first.
  for (int i = 0; i < GetDocCount(); ++i) {
    pmMetaDoc* part = GetDocAt(i);
    if (part->IsRunning()) part->ResetAnalysis();
  }
}

pmMetaDoc* tckTool::CreateToolDoc(CTarvixDoc* doc) { return AddToolDoc(new tckDoc(this, doc)); }

void tckTool::Run() {
  // A refused start was already reported by the check; the cast of null then does nothing.
  if (auto* part = dynamic_cast<tckDoc*>(vdGetStartableDoc(this))) part->StartComputation();
}

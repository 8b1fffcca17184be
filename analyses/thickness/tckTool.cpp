#include "thickness/tckTool.h"

#include "framework/pmMetaDoc.h"
#include "framework/vdToolRegistry.h"
#include "vdAnalysisTools.h"
#include "vdMessageBox.h"

tckTool::tckTool(pmMetaHost* app) : pmMetaTool(app) {}

QString tckTool::GetName() { return QStringLiteral("Thickness Checker"); }

void tckTool::RunCommand(int commandId) {
  if (commandId == vdToolCommand::ThicknessCheckerRun) Run();
}

int tckTool::GetCriticalPanelIndex() { return 2; }

void tckTool::ClearActiveDocs() {
  // A child frame was activated: every part that runs closes, storing its results first.
  for (int i = 0; i < GetDocCount(); ++i) {
    pmMetaDoc* part = GetDocAt(i);
    if (part->IsRunning()) part->ResetAnalysis();
  }
}

pmMetaDoc* tckTool::CreateToolDoc(CTarvixDoc* doc) { return AddToolDoc(vdNewPendingDoc(this, doc)); }

void tckTool::Run() {
  // The start check is the analysis' own; what follows it (panels, computation) lands with the
  // analysis' document part, so for now a checked start says that it cannot begin a run.
  if (vdGetStartableDoc(this)) vdMessageBoxId(vdNotAvailable::ThicknessChecker);
}

#include "section2d/Sec2DTool.h"

#include "framework/pmMetaDoc.h"
#include "framework/vdToolRegistry.h"
#include "vdAnalysisTools.h"
#include "vdMessageBox.h"

Sec2DTool::Sec2DTool(pmMetaHost* app) : pmMetaTool(app) {}

QString Sec2DTool::GetName() { return QStringLiteral("Section 2D"); }

void Sec2DTool::RunCommand(int commandId) {
  if (commandId == vdToolCommand::Section2DRun) Run();
}

int Sec2DTool::GetCriticalPanelIndex() { return 3; }

void Sec2DTool::ClearActiveDocs() {
  // A child frame was activated: every part that runs closes, storing its results first.
  for (int i = 0; i < GetDocCount(); ++i) {
    pmMetaDoc* part = GetDocAt(i);
    if (part->IsRunning()) part->ResetAnalysis();
  }
}

void Sec2DTool::Run() {
  // The start check is the analysis' own; what follows it (panels, computation) lands with the
  // analysis' document part, so for now a checked start says that it cannot begin a run.
  if (vdGetStartableDoc(this)) vdMessageBoxId(vdNotAvailable::Section2D);
}

#include "gap/gaTool.h"

#include "framework/pmMetaDoc.h"
#include "framework/vdToolRegistry.h"
#include "vdAnalysisTools.h"
#include "vdMessageBox.h"

namespace {
constexpr unsigned kAlreadyRunning = 61556;
}  // namespace

gaTool::gaTool(pmMetaHost* app) : pmMetaTool(app) {}

QString gaTool::GetName() { return QStringLiteral("Gap Analysis ..."); }

void gaTool::RunCommand(int commandId) {
  if (commandId == vdToolCommand::GapAnalysisRun) Run();
}

int gaTool::GetCriticalPanelIndex() { return 5; }

void gaTool::Run() {
  // The gap analysis needs no open document (it opens its own), only one run per document.
  // What follows the check lands with the analysis' document part: until then it says so.
  pmMetaDoc* part = GetActiveDoc();
  vdMessageBoxId(part && part->IsRunning() ? kAlreadyRunning : vdNotAvailable::GapAnalysis);
}

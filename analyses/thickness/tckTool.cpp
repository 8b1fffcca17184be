#include "thickness/tckTool.h"

#include "framework/vdToolRegistry.h"
#include "thickness/tckDoc.h"
#include "vdAnalysisTools.h"
#include "vdDisplayPrecision.h"
#include "vdStrings.h"

tckTool::tckTool(pmMetaHost* app) : pmMetaTool(app) {}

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
  if (auto* part = dynamic_cast<tckDoc*>(vdGetStartableDoc(this))) part->StartComputation();
}

#include "section3d/Sec3DTool.h"

#include "framework/pmMetaDoc.h"
#include "framework/vdToolRegistry.h"
#include "vdAnalysisTools.h"
#include "vdMessageBox.h"

Sec3DTool::Sec3DTool(pmMetaHost* app) : pmMetaTool(app) {}

QString Sec3DTool::GetName() { return QStringLiteral("Section Thickness"); }

void Sec3DTool::RunCommand(int commandId) {
  if (commandId == vdToolCommand::SectionThicknessRun) Run();
}

int Sec3DTool::GetCriticalPanelIndex() { return 4; }

void Sec3DTool::Run() {
  // The start check is the analysis' own; what follows it (panels, computation) lands with the
  // analysis' document part, so for now a checked start says that it cannot begin a run.
  if (vdGetStartableDoc(this)) vdMessageBoxId(vdNotAvailable::SectionThickness);
}

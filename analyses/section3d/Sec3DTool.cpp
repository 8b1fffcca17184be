/*
 * Connects the Section Thickness analysis to the application: construction sets up its
 * critical-region list, the one command it answers starts a run and other ids are ignored, and
 * each document part it is asked for is a new Sec3DDoc.
 */
#include "section3d/Sec3DTool.h"

#include <memory>

#include "framework/vdToolRegistry.h"
#include "regions/vdICriticalRegionList.h"
#include "section3d/Sec3DDoc.h"
#include "section3d/Sec3DRegionHost.h"
#include "vdAnalysisTools.h"
#include "vdDisplayPrecision.h"
#include "vdStrings.h"

Sec3DTool::Sec3DTool(pmMetaHost* app) : SecToolBase(app, 4) {
  InitRegions(std::make_unique<Sec3DRegionHost>(this), vdKindSection3D);
}

Sec3DTool::~Sec3DTool() = default;

QString Sec3DTool::GetName() { return QStringLiteral("Section Thickness"); }

void Sec3DTool::RunCommand(int commandId) {
  if (commandId == vdToolCommand::SectionThicknessRun) Run();
}

pmMetaDoc* Sec3DTool::CreateToolDoc(CTarvixDoc* doc) { return AddToolDoc(new Sec3DDoc(this, doc)); }

void Sec3DTool::GetAreaLabel(QString* label) {
  // With the unit name mm the label reads "Area (sq. mm)".
  if (label)
    *label = vdLoadString(61666) + QStringLiteral(" (sq. ") + vdGetModelUnitName() + QStringLiteral(")");
}

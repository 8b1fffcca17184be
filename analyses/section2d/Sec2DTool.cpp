#include "section2d/Sec2DTool.h"

#include <memory>

#include "framework/vdToolRegistry.h"
#include "regions/vdICriticalRegionList.h"
#include "section2d/Sec2DDoc.h"
#include "section2d/Sec2DRegionHost.h"
#include "vdAnalysisTools.h"
#include "vdDisplayPrecision.h"
#include "vdStrings.h"

Sec2DTool::Sec2DTool(pmMetaHost* app) : SecToolBase(app, 3) {
  InitRegions(std::make_unique<Sec2DRegionHost>(this), vdKindSection2D);
}

Sec2DTool::~Sec2DTool() = default;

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

void Sec2DTool::GetAreaLabel(QString* label) {
  if (label) *label = vdLoadString(62006) + QStringLiteral(" (") + vdGetModelUnitName() + QStringLiteral(")");
}

/*
 * Supplies the neutral answers that derived bands override, and looks up the active document
 * afresh on each call, so a band without its own session follows document changes.
 */
#include "display/vdColorBand.h"

#include "document/CTarvixDoc.h"
#include "shell/CTarvixApp.h"

bool vdColorBand::AcceptsIntervalCount(int) { return false; }
void vdColorBand::ComputeBandAreas(vdBandAreaRows&) {}
double vdColorBand::GetTotalArea() { return 0.0; }

rwtklHandle vdColorBand::SessionOrActive(rwtklHandle given) {
  if (given) return given;
  CTarvixApp* app = vdGetApp();
  CTarvixDoc* doc = app ? app->GetActiveDoc() : nullptr;
  return doc ? doc->GetSession() : nullptr;
}

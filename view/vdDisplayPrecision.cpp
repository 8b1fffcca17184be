/*
 * Keeps the displayed places and the matching tolerance in file-level variables, and passes
 * changes on through a replaceable hook. Setting the precision also makes this file the source
 * that the shared number helpers read.
 */
#include "vdDisplayPrecision.h"

#include "common/vdUtils.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "shell/CTarvixApp.h"

#include <cmath>

namespace {
int g_places = 2;
double g_tolerance = 0.005;

vdDisplayRefreshHook& RefreshHook() {
  // Created on first use, so a hook can be installed even during static initialisation.
  static vdDisplayRefreshHook hook;
  return hook;
}

// The application's number helpers read the places from here from now on (again, should
// something else have installed another source meanwhile).
void InstallSource() { vdSetDisplayPrecisionSource([] { return g_places; }); }
}  // namespace

int vdGetDisplayPrecision() { return g_places; }

double vdGetDisplayTolerance() { return g_tolerance; }

void vdSetDisplayPrecision(int places) {
  InstallSource();
  g_tolerance = 0.5 * std::pow(10.0, -places);
  if (places == g_places) return;
  // Stored before the hook runs, so that the refreshed panels already read the new places.
  g_places = places;
  if (RefreshHook()) RefreshHook()();
}

vdDisplayRefreshHook vdSetDisplayRefreshHook(vdDisplayRefreshHook hook) {
  vdDisplayRefreshHook previous = std::move(RefreshHook());
  RefreshHook() = std::move(hook);
  return previous;
}

QString vdGetModelUnitName() {
  CTarvixApp* app = vdGetApp();
  CTarvixDoc* doc = app ? app->GetActiveDoc() : nullptr;
  if (!doc) return QStringLiteral("mm");
  return QString::fromStdString(doc->GetModelHeader().GetUnit());
}

// Display precision and model unit: the decimal places every displayed number uses and the unit
// text of the active document.
//
// Program-wide state: the precision (2 at start) and the tolerance, half a unit of the last
// displayed place (0.005 at start). Changing the precision tells the active analysis' panels to
// refresh their numbers (colour band, summary, critical-regions list) when they exist. The
// shared number helpers of the application (vdRoundToDisplay, vdFormatNumber) read the precision
// kept here once vdSetDisplayPrecision has run. User-interface thread only.
#pragma once

#include <QString>

#include <functional>

int vdGetDisplayPrecision();
double vdGetDisplayTolerance();
// The tolerance becomes 0.5 x 10^-places; a change of the places also refreshes the active
// analysis' numbers (through the refresh hook).
void vdSetDisplayPrecision(int places);
// The unit text of the active document's model header; "mm" without an active document.
QString vdGetModelUnitName();

// What refreshes the active analysis' numbers after a change of the places. Installed by the
// analyses' side; without one nothing is refreshed. Returns the previous hook.
using vdDisplayRefreshHook = std::function<void()>;
vdDisplayRefreshHook vdSetDisplayRefreshHook(vdDisplayRefreshHook hook);

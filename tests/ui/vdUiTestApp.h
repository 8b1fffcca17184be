// The QApplication of the widget tests, always on the offscreen platform.
//
// CTest is meant to set QT_QPA_PLATFORM=offscreen for the gui label; when the variable is not set
// (a run by hand, or an environment that did not reach the test) the offscreen platform is chosen
// here, before the application exists, so a widget test never needs a display.
#pragma once

#include "vdTestApp.h"

#include <QtGlobal>

inline void vdEnsureOffscreenApp() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  vdtest::EnsureApp();
}

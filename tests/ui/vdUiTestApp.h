// The QApplication of the widget tests, on the offscreen platform: the test main picks it for every
// suite that is not a Gl suite (vdTestApp.cpp), so a widget test never needs a display.
#pragma once

#include "vdTestApp.h"

inline void vdEnsureOffscreenApp() { vdtest::EnsureApp(); }

// The one QApplication of a test executable, created on first use.
//
// Tests of the core (paths, numbers, settings, logs) never call this, so they run without any
// application object; widget tests call it in their SetUp. The test main sets QT_QPA_PLATFORM by
// the suite the filter names, whatever the environment held: "xcb" (a real X display, xvfb-run)
// for a filter of Gl suites only, "offscreen" for every other run.
#pragma once

class QApplication;

namespace vdtest {
QApplication* EnsureApp();
// Path of the test executable's private output folder for screenshots and files (created).
const char* OutputDir();
}  // namespace vdtest

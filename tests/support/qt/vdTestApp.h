// The one QApplication of a test executable, created on first use.
//
// Tests of the core (paths, numbers, settings, logs) never call this, so they run without any
// application object; widget tests call it in their SetUp. The platform comes from
// QT_QPA_PLATFORM, which CTest sets to "offscreen" for gui tests and "xcb" for gl tests.
#pragma once

class QApplication;

namespace vdtest {
QApplication* EnsureApp();
// Path of the test executable's private output folder for screenshots and files (created).
const char* OutputDir();
}  // namespace vdtest

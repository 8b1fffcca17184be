// Build-time configuration of the main program.
//
// The QA access code opens the QA Testing tool bar: it is the build's CMake cache value
// VD_QA_ACCESS_CODE (compiled into vdAppConfig.cpp only), empty by default, so a build nobody
// configured never shows the QA bar. The code is never written into the sources.
//
// Free functions; the override is for tests and must be set before other threads read it.
#pragma once

#include <QString>

// The configured access code; empty when none.
QString vdGetQAAccessCode();
// Replaces the configured code for this process (tests); returns the previous one.
QString vdSetQAAccessCode(const QString& code);
// True when a code is configured and the environment variable "QA_TESTING" exists with exactly
// that value (a longer or shorter value does not match).
bool vdIsQATestingMode();

// Diagnostic log and debug settings.
//
// The debug settings file "debug.hvs" beside the program switches the diagnostic mode on:
// line 1 the folder for the log and the diagnostic tables, line 2 "detail" (any case) for the
// thickness checker's ray records, line 3 "Show_Debug_UI" (any case) for its debug dialog. The
// file is read again at every query, so edits take effect at once; without it everything is off
// and costs one existence test.
//
// The log is one process-wide text file (or none): <folder>/<document name>.vdLog, emptied when
// opened, one entry per line "%s\t%s\t%s\n" (date MM/DD/YY, time HH:MM:SS from the injected
// clock vdNow, message), each flushed at once. Opening a second log closes the first one; there
// is no fixed-size text buffer, so entries of any length are written whole.
//
// UI thread only.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

inline constexpr const char* vdDebugSettingsName = "debug.hvs";

// Model name of the active document (for the table paths); installed by the document side.
// Without a source, or when it answers an empty name, the table paths are empty.
void vdSetActiveModelNameSource(std::function<QString()> source);

// <program folder>/debug.hvs
QString vdDebugSettingsPath();
bool vdDebugIsEnabled();
// Line n (1-based) without its line end; empty when the file is shorter or missing.
QString vdDebugReadLine(int n);
bool vdDebugIsDetail();
bool vdDebugShowUI();
// <line 1>/<active model name><extension>; empty when debugging is off or no model name is known.
QString vdDebugDumpPath(const QString& extension);
QString vdDebugTckPath();     // ".tck"
QString vdDebugTckfPath();    // ".tckf"
QString vdDebugSec2dPath();   // ".sec2d"
QString vdDebugSec2dlPath();  // ".sec2dl"
QString vdDebugSec3dPath();   // ".sec3d"

// Opens the log for the document when debugging is on and the path has a name; writes the
// heading, the rule and the entries "File Name: <path>" and "Vandrel Version: 2.5 SP1".
// True when a log is open afterwards.
bool vdLogOpen(const QString& documentPath);
// Writes the rule and closes the log.
void vdLogClose();
bool vdLogIsOpen();
// Path of the open log; empty when none.
QString vdLogPath();
void vdLogWrite(const QString& message);
void vdLogWriteText(const QString& label, const QString& text);                           // "%s: %s"
void vdLogWriteValue(const QString& label, double value);                                 // "%s: %f"
void vdLogWriteDuration(const QString& label, int64_t startSeconds, int64_t endSeconds);  // "%s: %d sec"

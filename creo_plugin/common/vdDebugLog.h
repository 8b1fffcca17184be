// The tessellators' debug log: one plain-text trace per process in the temp folder, one line per
// step ("MM/DD/YY<TAB>HH:MM:SS<TAB>text"), each line flushed at once so the log survives a crash.
//
// The file is the temp folder (TEMP, else TMPDIR, else /tmp), "/vd_debug_", the name of the first
// open call and ".log". It is opened empty, with mode 0600 and without following a symbolic link
// in its place (a link planted under the log's name in a shared folder makes the open fail, and
// then nothing is logged). Until it is closed, later open calls do nothing.
//
// A process-wide global without a lock: single-threaded use only.
#pragma once

void vdDebugLogOpen(const char* name);
void vdDebugLogClose();
bool vdDebugLogIsOpen();
void vdDebugLogWrite(const char* text);
void vdDebugLogString(const char* label, const char* text);
void vdDebugLogInt(const char* label, int value);
void vdDebugLogDouble(const char* label, double value);

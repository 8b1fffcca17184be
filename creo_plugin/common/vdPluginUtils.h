// The plug-in's shared helpers: texts between narrow and wide, the three host message kinds, the
// model the commands work on, its length unit and unit factor, environment helpers, the help
// pages, and starting a program.
//
// Messages go to the host message area through the message file "vd_messges.txt" with the keys
// "IDS_VD_ERROR", "IDS_VD_INFO" and "IDS_VD_WARNING"; the text is the key's one argument.
//
// Single-threaded (host callbacks only).
#pragma once

#include <string>
#include <vector>

#include "ProHost.h"

// UTF-8 from and to wide text.
std::string vdNarrow(const wchar_t* text);
std::wstring vdWiden(const std::string& text);

void vdShowError(const std::string& text);
void vdShowInfo(const std::string& text);
void vdShowWarning(const std::string& text);

// The model the plug-in works on: the batch part (by the application's model name, as a part)
// in batch mode, else the host's current model. Answers the host status.
int vdGetModel(ProMdl* model);

// The model's length-unit name; false when it cannot be read.
bool vdGetLengthUnitName(std::string* name);
// Refreshes and answers the unit factor: model units in one millimetre; unchanged for an
// unknown unit or when the name cannot be read (0 until a listed unit was met).
double vdUnitFactor();
// The factor of a unit name, compared without case; false for a name not listed.
bool vdUnitFactorOf(const std::string& unit, double* factor);

// A copy of the variable's value; false when it is not set.
bool vdGetEnv(const char* name, std::string* value);
// Appends the folder separator "/" unless the text ends with one.
void vdAppendBackslash(std::string* text);

// Opens "<root>/<page folder>/index.htm" (root from "ENV_VD_HELP_PROE", else asked for with the
// host's folder dialog) with the desktop's opener, "xdg-open", found on the PATH.
void vdOpenHelpPage(const char* pageFolder, const char* dialogTitle, const char* notFoundMessage);

// Starts the program with the argument vector (argv[0] is the program's path; PATH is searched
// when it holds no "/"), without a shell and without waiting for it. 0 when it was started, else
// the errno of the failure.
int vdStartProgram(const std::string& program, const std::vector<std::string>& args);

// The command line of the console tessellator Ostrel and its run.
//
//   Ostrel <vd> <model> <program> <cad name> <cad version> <resolution> <step> <sag> <delete>
//          [batch <words for the program>...]                                   (full form)
//   Ostrel <vd> <model> <program> <cad version> <resolution> <step> <sag> <delete>
//          [batch <words for the program>...]                       (short form, CAD "PROE")
//
// A count (with the program name) of 10 is the full form, of 9 the short form; a count of 10
// whose last word is "batch", and a longer line whose first "batch" from index 9 on stands at
// index 9, are the short form (any case). Below 9 the run ends with -1 at once.
//
// Arguments are UTF-8 and kept whole; paths are used as given. Numbers are read in the C locale
// (leading blanks and a sign allowed, what does not parse reads as 0). The run loads and
// tessellates the model (a sag that is not positive and finite fails; a step that is not
// positive means no limit), writes the .vd file and starts the program, without a shell and
// without waiting, with the argument vector: the program, the words after "batch", the .vd
// path. The model file is deleted when the delete flag is non-zero, only after the program was
// started, and only when it lies directly in the temp folder.
//
// Exit codes: 0 when the program was started; -1 (status 255) for too few arguments, a failed
// tessellation or a failed start.
#pragma once

#include <string>
#include <vector>

struct vdOstrelArgs {
  std::string vdPath, modelPath, programPath, cadName, cadVersion;
  double resolution = 0.0, step = 0.0, sag = 0.0;
  bool deleteModel = false;
  bool shortForm = false;
  std::vector<std::string> words;  // for the program, before the .vd path
};

// False when the count is below 9.
bool vdOstrelParse(int argc, const char* const* argv, vdOstrelArgs* args);
// C-locale readers with the leniency of the runtime's: a prefix counts, garbage reads as 0.
double vdOstrelReadDouble(const char* text);
long long vdOstrelReadInt(const char* text);
// The argument vector of the program's start.
std::vector<std::string> vdOstrelLaunchArgs(const vdOstrelArgs& args);
// Starts the program with the vector (no shell); false when it could not be started.
bool vdOstrelStart(const std::string& program, const std::vector<std::string>& argv);
// True when the file lies directly in the temp folder (neither deeper nor elsewhere).
bool vdOstrelInTempFolder(const std::string& path);
// The whole run: the exit code.
int vdOstrelRun(int argc, const char* const* argv);

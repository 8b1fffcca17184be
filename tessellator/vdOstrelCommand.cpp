/*
 * Turns the command line into one tessellation run: the words are parsed into a plain record, a
 * session loads and tessellates the model, and the main program is then started on the written
 * file. Each step runs only if the one before it succeeded, and the exit code reflects the first
 * failure. Deleting the model comes last and cannot change that code.
 */
#include "vdOstrelCommand.h"

#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <locale.h>
#include <strings.h>

#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "vdDebugLog.h"
#include "vdTempPath.h"
#include "vdTessApi.h"

// POSIX leaves this declaration to the program; the started program inherits this process's
// environment through it.
extern char** environ;

namespace {

bool IsBatch(const char* word) { return word && strcasecmp(word, "batch") == 0; }


}  // namespace

double vdOstrelReadDouble(const char* text) {
  if (!text) return 0.0;
  // The C locale whatever the process's is: "1.79" is 1.79 everywhere.
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  // The locale object is made once and kept for the life of the process; if it could not be made,
  // every number reads as 0.
  return c ? ::strtod_l(text, nullptr, c) : 0.0;
}

long long vdOstrelReadInt(const char* text) {
  if (!text) return 0;
  return std::strtoll(text, nullptr, 10);
}

bool vdOstrelParse(int argc, const char* const* argv, vdOstrelArgs* args) {
  if (argc < 9 || !argv) return false;
  bool shortForm;
  if (argc == 9) {
    shortForm = true;
  } else if (argc == 10) {
    // A short-form line that ends with "batch" has ten words too.
    shortForm = IsBatch(argv[9]);
  } else {
    // Only the first "batch" decides, so a later word for the program may be "batch" too. With
    // none in the line, first stays -1 and the form is full.
    int first = -1;
    for (int i = 9; i < argc && first < 0; ++i)
      if (IsBatch(argv[i])) first = i;
    shortForm = first == 9;
  }
  *args = vdOstrelArgs{};
  args->shortForm = shortForm;
  args->vdPath = argv[1];
  args->modelPath = argv[2];
  args->programPath = argv[3];
  // The full form has one more word, the CAD name at index 4, which moves all that follows by one:
  // the sag is argv[7] in the short form and argv[8] in the full one.
  const int shift = shortForm ? 0 : 1;
  args->cadName = shortForm ? "PROE" : argv[4];
  args->cadVersion = argv[4 + shift];
  args->resolution = vdOstrelReadDouble(argv[5 + shift]);
  args->step = vdOstrelReadDouble(argv[6 + shift]);
  args->sag = vdOstrelReadDouble(argv[7 + shift]);
  args->deleteModel = vdOstrelReadInt(argv[8 + shift]) != 0;
  // Index 9 or 10 by form. Extra words that do not follow "batch" at this place are ignored.
  const int batch = 9 + shift;
  if (batch < argc && IsBatch(argv[batch]))
    for (int i = batch + 1; i < argc; ++i) args->words.emplace_back(argv[i]);
  return true;
}

std::vector<std::string> vdOstrelLaunchArgs(const vdOstrelArgs& args) {
  std::vector<std::string> out;
  out.push_back(args.programPath);
  out.insert(out.end(), args.words.begin(), args.words.end());
  out.push_back(args.vdPath);
  return out;
}

bool vdOstrelStart(const std::string& program, const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  // The pointers borrow the strings of argv, which must outlive the call, and the vector must end
  // with a null pointer. posix_spawn takes the program as a path and does not search PATH.
  pointers.reserve(argv.size() + 1);
  for (const std::string& a : argv) pointers.push_back(const_cast<char*>(a.c_str()));
  pointers.push_back(nullptr);
  pid_t pid = 0;
  return ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, pointers.data(), environ) == 0;
}

bool vdOstrelInTempFolder(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::canonical(vdTempFolderPath(), ec);
  if (ec) return false;
  // Only the parent is resolved, so links and ".." in the folder part are followed but a link as
  // the last name is not. With the temp folder /tmp, /tmp/a passes and /tmp/sub/a does not. A
  // parent that does not exist counts as outside.
  const std::filesystem::path parent = std::filesystem::absolute(path, ec).parent_path();
  if (ec) return false;
  const std::filesystem::path canonicalParent = std::filesystem::canonical(parent, ec);
  return !ec && canonicalParent == folder;
}

int vdOstrelRun(int argc, const char* const* argv) {
  vdOstrelArgs args;
  if (!vdOstrelParse(argc, argv, &args)) return -1;
  vdDebugLogOpen("tess_app");
  vdDebugLogString("Form", args.shortForm ? "short" : "full");
  vdDebugLogString("VD File", args.vdPath.c_str());
  vdDebugLogString("Model File", args.modelPath.c_str());
  vdDebugLogString("Main Program", args.programPath.c_str());
  vdDebugLogString("CAD Name", args.cadName.c_str());
  vdDebugLogString("CAD Version", args.cadVersion.c_str());
  vdDebugLogDouble("Resolution Value", args.resolution);
  vdDebugLogDouble("Step Value", args.step);
  vdDebugLogDouble("Sag Value", args.sag);
  vdDebugLogInt("Delete Flag", args.deleteModel ? 1 : 0);
  for (const std::string& word : args.words) vdDebugLogString("Batch Word", word.c_str());
  int code = 0;
  // The session lives to the end of the run: it closes the log when it goes.
  vdTessApi session(args.modelPath);
  if (!session.Tessellate(args.vdPath, args.cadName, args.cadVersion, args.resolution, args.step, args.sag)) {
    vdDebugLogWrite("Tessellation failed");
    code = -1;
  }
  if (code == 0) {
    vdDebugLogWrite("Launching Vandrel...");
    if (vdOstrelStart(args.programPath, vdOstrelLaunchArgs(args))) {
      vdDebugLogWrite("Launched Vandrel");
      // The launch vector is built without the model path, so the model can go once the start
      // succeeded. A file that is kept or cannot be deleted is only logged.
      if (args.deleteModel) {
        if (!vdOstrelInTempFolder(args.modelPath))
          vdDebugLogWrite("Model file kept: it is not in the temp folder");
        else if (::unlink(args.modelPath.c_str()) != 0)
          vdDebugLogWrite("Could not delete the model file");
        else
          vdDebugLogWrite("Model file deleted");
      }
    } else {
      vdDebugLogWrite("Could not launch Vandrel");
      code = -1;
    }
  }
  vdDebugLogClose();
  return code;
}

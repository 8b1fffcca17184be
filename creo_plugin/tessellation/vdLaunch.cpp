// Starting the main program on a written .vd file, and the launch errors.
#include <cerrno>
#include <string>
#include <vector>

#include "app/hvsProApp.h"
#include "batch/hvsProBatchArgs.h"
#include "common/vdDebugLog.h"
#include "common/vdPluginUtils.h"
#include "tessellation/MainDoc.h"

namespace {

const char kSupport[] = " Please contact Vandrel support for help.";

// Builds the program path from the environment variable. On false the error has already been
// shown, so callers just return.
bool MainProgram(std::string* program) {
  std::string folder;
  if (!vdGetEnv("ENV_VD_PROE", &folder)) {
    vdShowError(std::string("Could not find the Environment Variable \"ENV_VD_PROE\". Please set this variable with "
                            "the path of Vandrel.exe.") +
                kSupport);
    return false;
  }
  vdAppendBackslash(&folder);
  *program = folder + "Executable/Vandrel";
  return true;
}

// args[0] is both the program to run and its first argument, so args must not be empty.
void Start(const std::vector<std::string>& args) {
  vdDebugLogString("Launching", args[0].c_str());
  const int error = vdStartProgram(args[0], args);
  if (error != 0) vdShowLaunchError(error);
}

}  // namespace

// Expects an errno value. A missing file or folder is blamed on the environment variable, because
// the program path is built from it.
void vdShowLaunchError(int error) {
  vdDebugLogInt("Launch error", error);
  if (error == ENOMEM) {
    vdShowError("Could not run Vandrel.\nThere is not enough memory to run the application.");
  } else if (error == ENOENT || error == ENOTDIR) {
    vdShowError(std::string("Could not run Vandrel. Please check the path of Environment Variable \"ENV_VD_PROE\".") +
                kSupport);
  } else if (error == ENOEXEC || error == EACCES) {
    vdShowError(std::string("Could not run Vandrel. The exe file is invalid. ") + kSupport);
  } else {
    vdShowError(std::string("Could not run Vandrel. ") + kSupport);
  }
}

void vdStartMainProgram(const std::string& vdPath) {
  std::string program;
  if (!MainProgram(&program)) return;
  Start({program, vdPath});
}

// The file path is the last argument in both branches. Without batch arguments the command
// becomes: program, -batch, -input, path. With them, their options stand between the program and
// the path, so the options must end where an input path can follow.
void vdStartMainProgramBatch(const std::string& vdPath) {
  std::string program;
  if (!MainProgram(&program)) return;
  std::vector<std::string> args = {program};
  hvsProBatchArgs* batch = hvsProApp::Instance()->GetBatchArgs();
  if (batch) {
    const std::vector<std::string> options = batch->GetOptionArgs();
    args.insert(args.end(), options.begin(), options.end());
  } else {
    args.push_back("-batch");
    args.push_back("-input");
  }
  args.push_back(vdPath);
  Start(args);
}

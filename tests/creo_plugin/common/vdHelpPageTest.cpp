// Help pages: without "ENV_VD_HELP_PROE" the user picks the page folder; its parent becomes the
// variable (set in the process environment), so the next page opens without asking.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "vdCreoTestParts.h"
#include "vdPluginFixture.h"

namespace fs = std::filesystem;

namespace vdcreotest {
namespace {

// Runs the help commands with a recording program placed on PATH as xdg-open, so the page each one
// opens can be read back as a launch. A second fixture starts the host as a child process with
// batch options and checks its exit status, its record and the command it launched.
class HelpPages : public PluginTest {};

TEST_F(HelpPages, ChosenFolderIsRememberedForTheNextPage) {
  const std::string docs = m_root + "/Doc Root";
  for (const char* page : {"Help", "Tutorials"}) {
    fs::create_directories(docs + "/" + page);
    std::ofstream(docs + "/" + page + "/index.htm") << "<html></html>";
  }
  // The desktop opener is the recording stand-in.
  const std::string bin = m_root + "/bin";
  fs::create_directories(bin);
  fs::create_symlink(VD_RECORD_ARGS_PATH, bin + "/xdg-open");
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin + ":" + path).c_str(), 1);
  StartPlugin();
  // The path is quoted because "Doc Root" holds a blank. Only one folder answer is scripted, so
  // the Help page has to find its folder through the variable.
  Script("folder \"" + docs + "/Tutorials\"\n");
  Host().RunCommand("vda_an_Tutorial");
  Host().RunScript();
  const char* remembered = std::getenv("ENV_VD_HELP_PROE");
  ASSERT_NE(remembered, nullptr);
  EXPECT_EQ(std::string(remembered), docs);
  Host().RunCommand("vda_an_Help");
  const auto launches = WaitForLaunches(2);
  ::setenv("PATH", path.c_str(), 1);
  ::unsetenv("ENV_VD_HELP_PROE");
  ASSERT_EQ(launches.size(), 2u);
  std::vector<std::string> pages = {launches[0][1], launches[1][1]};
  // Sorting makes the check independent of the order in which the two launches were recorded.
  std::sort(pages.begin(), pages.end());
  EXPECT_EQ(pages, (std::vector<std::string>{docs + "/Help/index.htm", docs + "/Tutorials/index.htm"}));
  EXPECT_TRUE(Host().Record().scriptErrors.empty()) << Host().Record().scriptErrors.front();
}

// The host program itself, started with the plug-in's plus options, runs the batch road and ends.
class HostProgram : public PluginTest {};

TEST_F(HostProgram, RunsTheBatchRoadAndEnds) {
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  const std::string record = m_root + "/host.record";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // execl returns only when it fails. The child then ends with 127 through _exit, without running
  // the test process's exit handlers, and the status check in the parent fails.
  if (pid == 0) {
    ::execl(VD_CREO_HOST_PATH, VD_CREO_HOST_PATH, "--plugin", VD_PLUGIN_PATH, "--part",
            (m_parts + "/box.step").c_str(), "--record", record.c_str(), "+vdpart=box", "+vdtool=tcray",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("session ended"), std::string::npos) << text.str();
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  // The name of the input file is not known beforehand, so it is taken from the launch itself. The
  // comparison fixes the program, the options and their order.
  EXPECT_EQ(launches[0], (std::vector<std::string>{m_install + "/Executable/Vandrel", "-batch", "-tool", "tcray",
                                                    "-input", launches[0].back()}));
}

}  // namespace
}  // namespace vdcreotest

// The debug log and the temp folder of the plug-in: "vd_debug_pro.log" in TEMP (else TMPDIR),
// mode 0600, never written through a link planted under its name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vdCreoTestParts.h"
#include "vdPluginFixture.h"

namespace fs = std::filesystem;

namespace vdcreotest {
namespace {

// Runs the whole plug-in on a box part with the batch option, then looks at the log it leaves in
// the temp folder. The tests cover the file's mode and labelled lines, a symbolic link already
// standing at the log's path, and the folder used when TEMP is unset. The environment and anything
// placed at the log's path must be ready before StartPlugin, because the run opens the log.
class DebugLog : public PluginTest {};

TEST_F(DebugLog, OpensPrivatelyInTheTempFolderAndTracesTheRun) {
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  StartPlugin({"+vdpart=box"});
  const std::string log = m_temp + "/vd_debug_pro.log";
  struct stat st {};
  ASSERT_EQ(::stat(log.c_str(), &st), 0);
  // The mask drops the file-type bits that st_mode also carries, so only the permission bits are
  // compared.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\tResolution: 65\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\tStep Value: "), std::string::npos);
}

TEST_F(DebugLog, NeverFollowsALinkPlantedUnderItsName) {
  const std::string victim = m_root + "/victim.txt";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, m_temp + "/vd_debug_pro.log");
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  StartPlugin({"+vdpart=box"});
  std::ifstream in(victim);
  std::string text;
  in >> text;
  // The victim text has no blank and no line end, so one extraction reads all of it, and log text
  // appended to it would join the word and fail the comparison.
  EXPECT_EQ(text, "precious");
  // The run itself still goes on.
  EXPECT_EQ(WaitForLaunches(1).size(), 1u);
}

TEST_F(DebugLog, UnsetTempFallsBackToTmpdir) {
  const std::string tmpdir = m_root + "/tmpdir";
  fs::create_directories(tmpdir);
  ::unsetenv("TEMP");
  ::setenv("TMPDIR", tmpdir.c_str(), 1);
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  StartPlugin({"+vdpart=box"});
  const auto launches = WaitForLaunches(1);
  ::unsetenv("TMPDIR");
  // TMPDIR is cleared before this check because a failing ASSERT leaves the test at once.
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(fs::path(launches[0].back()).parent_path().string(), tmpdir);
  EXPECT_TRUE(fs::exists(tmpdir + "/vd_debug_pro.log"));
}

}  // namespace
}  // namespace vdcreotest

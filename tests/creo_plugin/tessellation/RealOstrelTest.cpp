// The external route with the real console tessellator: the plug-in starts Ostrel, which writes
// the .vd file and starts the main program (the recorder) on it. The same bracket by the host
// route gives the same unit, faces per kind, groups and flags.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "vdCreoTestParts.h"
#include "vdPluginFixture.h"

namespace fs = std::filesystem;

namespace vdcreotest {
namespace {

class RealOstrel : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    fs::remove(m_install + "/Executable/Ostrel");
    fs::create_symlink(VD_OSTREL_PATH, m_install + "/Executable/Ostrel");
  }
};

const char kLaunch[] = "command vda_an_startVDLI\ndialog VandrelMain press PB_Launch\n";

struct Summary {
  std::map<int, int> facesPerType;
  std::map<int, std::multiset<int>> flagsPerType;
  std::multiset<int> groupSizes;
};

Summary Summarise(const ReadModel& model) {
  Summary s;
  std::map<int, int> groups;
  for (const ReadFace& f : model.faces) {
    ++s.facesPerType[f.type];
    s.flagsPerType[f.type].insert(f.analysisFlag);
    if (f.group >= 0) ++groups[f.group];
  }
  for (const auto& [group, size] : groups) s.groupSizes.insert(size);
  return s;
}

}  // namespace

TEST_F(RealOstrel, TheBracketByOstrelMatchesTheHostRoute) {
  const std::string part = m_parts + "/bracket.step";
  const double volume = WriteBracketStep(part);
  LoadPart(part);
  StartPlugin();
  Script(kLaunch);
  Host().RunScript();
  // Ostrel reads and meshes the part before it starts the main program: on a busy machine that
  // takes longer than a stand-in's start.
  auto launches = WaitForLaunches(1);
  for (int i = 0; i < 11 && launches.empty(); ++i) launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u) << [&] {
    std::ifstream in(m_temp + "/vd_debug_tess_app.log");
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& m : Host().Record().messages) log += "\nmessage " + m.key + " " + m.shown;
    for (const auto& e : Host().Record().scriptErrors) log += "\nscript " + e;
    return log;
  }();
  ASSERT_EQ(launches[0].size(), 2u);
  EXPECT_EQ(launches[0][0], m_install + "/Executable/Vandrel");
  const ReadModel external = ReadVd(launches[0][1]);
  ASSERT_TRUE(external.ok) << external.error;
  EXPECT_NEAR(external.volume, volume, 0.005 * volume);
  EXPECT_EQ(external.cadName, "CREO");

  Host().Reset();
  for (const auto& e : fs::directory_iterator(m_temp)) fs::remove_all(e.path());
  ::unsetenv("ENV_VD_PROE");
  LoadPart(part);
  StartPlugin();
  Script(kLaunch);
  Host().RunScript();
  ASSERT_EQ(VdFiles().size(), 1u);
  const ReadModel host = ReadVd(VdFiles()[0]);
  ASSERT_TRUE(host.ok) << host.error;

  EXPECT_EQ(external.unit, host.unit);
  EXPECT_EQ(external.bodies, host.bodies);
  const Summary a = Summarise(external), b = Summarise(host);
  EXPECT_EQ(a.facesPerType, b.facesPerType);
  EXPECT_EQ(a.flagsPerType, b.flagsPerType);
  EXPECT_EQ(a.groupSizes, b.groupSizes);
}

}  // namespace vdcreotest

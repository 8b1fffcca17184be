// The external route: the whole part with quilts excluded hands the model file to the console
// tessellator, with one argument per value; without "ENV_VD_PROE" the host route runs instead.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "vdCreoTestParts.h"
#include "vdPluginFixture.h"

namespace fs = std::filesystem;

namespace vdcreotest {
namespace {

class ExternalRoute : public PluginTest {};

// Opens the main dialog and launches with its settings untouched, which means the whole part at
// resolution 50. It needs a loaded part and a started plug-in.
const char kLaunch[] = "command vda_an_startVDLI\ndialog VandrelMain press PB_Launch\n";

TEST_F(ExternalRoute, WholePartGoesToTheTessellatorWithItsArguments) {
  // The blank, the dollar sign and the brackets would be split or expanded by a shell. The name
  // must arrive as one unchanged argument, which shows that the values are passed on separately.
  const std::string part = m_parts + "/Odd Name $(x).step";
  // 160, 96 and 72 give a diagonal of exactly 200, since 25600 + 9216 + 5184 = 40000, so the
  // expected step and sag can be worked out by hand.
  WriteBoxStep(part, 160, 96, 72);
  LoadPart(part);
  StartPlugin();
  Script(kLaunch);
  Host().RunScript();
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  const std::vector<std::string>& a = launches[0];
  ASSERT_EQ(a.size(), 10u);
  EXPECT_EQ(a[0], m_install + "/Executable/Ostrel");
  EXPECT_EQ(fs::path(a[1]).parent_path().string(), m_temp);
  // Finding the text at position 0 means the name starts with it; the changing part after it is
  // left open.
  EXPECT_EQ(fs::path(a[1]).filename().string().rfind("Odd Name $(x).prt.", 0), 0u);
  EXPECT_EQ(a[2], part);  // as given: never lower-cased
  EXPECT_EQ(a[3], m_install + "/Executable/Vandrel");
  EXPECT_EQ(a[4], "CREO");
  EXPECT_EQ(a[5], "9.0");
  EXPECT_EQ(a[6], "50");
  // Resolution 50 on a diagonal of 200: the step 2.5298 as the dialog shows it ("%.4g"), the sag
  // 200 / 5005.
  EXPECT_EQ(a[7], "2.530000");
  EXPECT_EQ(a[8], "0.039960");
  // 0 tells the tessellator to keep the model file, which here is the user's own part; the copies
  // in the tests below are passed with 1.
  EXPECT_EQ(a[9], "0");
  // On this route the plug-in itself writes no .vd file; it just hands over the path for it.
  EXPECT_TRUE(VdFiles().empty());
}

TEST_F(ExternalRoute, WithoutTheInstallationVariableTheHostRouteWritesTheFileAndSaysWhy) {
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  ::unsetenv("ENV_VD_PROE");
  // The variable has to be gone before the plug-in starts and the launch looks for it.
  StartPlugin();
  Script(kLaunch);
  Host().RunScript();
  ASSERT_EQ(VdFiles().size(), 1u);
  EXPECT_TRUE(ReadVd(VdFiles()[0]).ok);
  const auto errors = Messages("IDS_VD_ERROR");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Could not find the Environment Variable \"ENV_VD_PROE\".", 0), 0u);
  // The variable also leads to the main program, so the file is written but nothing can be started
  // with it.
  EXPECT_TRUE(WaitForLaunches(0).empty());
}

TEST_F(ExternalRoute, WorkspaceCopyRestoresTheWorkingFolder) {
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  // Taken before the plug-in starts, so a change of folder at any later point would show in the
  // comparison.
  const fs::path before = fs::current_path();
  StartPlugin({}, "mdldata device wtws\n");
  Script(kLaunch);
  Host().RunScript();
  EXPECT_EQ(fs::current_path(), before);
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  ASSERT_EQ(launches[0].size(), 10u);
  // No workspace file: the session copy in the temp folder, to be deleted by the tessellator.
  EXPECT_EQ(fs::path(launches[0][2]).parent_path().string(), m_temp);
  // The recording program deletes nothing, so the copy must still be there; if it is gone, the
  // plug-in removed it before the tessellator could read it.
  EXPECT_TRUE(fs::exists(launches[0][2])) << launches[0][2];
  EXPECT_EQ(launches[0][9], "1");
}

TEST_F(ExternalRoute, StartFailureShowsTheLaunchError) {
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  // With the variable set but the program gone, the route is chosen and then fails at the start
  // itself, which gives a different message from the missing variable.
  fs::remove(m_install + "/Executable/Ostrel");
  StartPlugin();
  Script(kLaunch);
  Host().RunScript();
  const auto errors = Messages("IDS_VD_ERROR");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Could not run Vandrel. Please check the path of Environment Variable \"ENV_VD_PROE\"", 0),
            0u)
      << errors[0];
}

}  // namespace
}  // namespace vdcreotest

namespace vdcreotest {
namespace {

class ExternalRouteModel : public PluginTest {};

TEST_F(ExternalRouteModel, VersionZeroOnCreo3BecomesOne) {
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  // The version is set before the plug-in starts. Its name reaches the tessellator as argument 5,
  // where the default host gives 9.0.
  Host().SetVersion("Creo 3.0", "300");
  StartPlugin();
  Script(kLaunch);
  Host().RunScript();
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  ASSERT_EQ(launches[0].size(), 10u);
  // The file on disk is box.step without a number, so the suffix .1 is added by the plug-in. The
  // path is compared as text and need not exist.
  EXPECT_EQ(launches[0][2], m_parts + "/box.step.1");
  EXPECT_EQ(launches[0][5], "Creo 3.0");
}

TEST_F(ExternalRouteModel, NetworkPartStartsNothing) {
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  StartPlugin({}, "mdldata host fileserver\n");
  Script(kLaunch);
  Host().RunScript();
  EXPECT_TRUE(HasMessage("IDS_VD_ERROR",
                         "This part is accessed through network. Please map the network drive and then open the part "
                         "from the mapped location."));
  EXPECT_TRUE(WaitForLaunches(0).empty());
  // Unlike a missing variable, a network part does not fall back to the host route: no program
  // starts and no file is written.
  EXPECT_TRUE(VdFiles().empty());
}

TEST_F(ExternalRouteModel, WorkspaceFileIsCopiedUnderItsOwnName) {
  const std::string workspace = m_root + "/workspace";
  fs::create_directories(workspace);
  WriteBoxStep(workspace + "/Bracket_A.step", 10, 20, 30);
  LoadPart(workspace + "/Bracket_A.step");
  // The part lies inside the folder named here, so the plug-in can find its file and copy that
  // instead of asking the host for a session copy.
  Host().SetWorkspaceFolder(workspace);
  StartPlugin({}, "mdldata device ilws\n");
  Script(kLaunch);
  Host().RunScript();
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  ASSERT_EQ(launches[0].size(), 10u);
  // The copy's path as the file is named: never lower-cased.
  EXPECT_EQ(launches[0][2], m_temp + "/Bracket_A.step");
  EXPECT_TRUE(fs::exists(launches[0][2]));
  // The copy in the temp folder is passed with 1 for deletion; the workspace file stays.
  EXPECT_EQ(launches[0][9], "1");
}

}  // namespace
}  // namespace vdcreotest

namespace vdcreotest {
namespace {

class ExternalRouteCopy : public PluginTest {};

TEST_F(ExternalRouteCopy, FailedSessionCopyStillRestoresTheWorkingFolder) {
  WriteBoxStep(m_parts + "/box.step", 10, 20, 30);
  LoadPart(m_parts + "/box.step");
  // Without its file the host cannot copy the model.
  fs::remove(m_parts + "/box.step");
  const fs::path before = fs::current_path();
  // The model is already in the session, so the launch gets as far as the copy and fails there.
  // The tessellator is started all the same, and a 1 as its last argument would have it delete a
  // file that is no temporary copy.
  StartPlugin({}, "mdldata device wtws\n");
  Script(kLaunch);
  Host().RunScript();
  EXPECT_EQ(fs::current_path(), before);
  const auto launches = WaitForLaunches(1);
  ASSERT_EQ(launches.size(), 1u);
  ASSERT_EQ(launches[0].size(), 10u);
  EXPECT_EQ(launches[0][9], "0");  // nothing copied, nothing to delete
}

}  // namespace
}  // namespace vdcreotest

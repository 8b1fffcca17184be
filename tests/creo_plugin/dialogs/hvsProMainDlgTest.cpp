// The main dialog under the host: chord values kept in their ranges with the range messages,
// face mode, the stored resolution, and a chord height that is not positive refused.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vdCreoTestParts.h"
#include "vdPluginFixture.h"

namespace fs = std::filesystem;

namespace vdcreotest {
namespace {

// Drives the main dialog with scripted steps and checks the values it held when it closed, the
// messages it raised and the .vd file it wrote. Open loads a 40 x 24 x 18 box and starts the
// plug-in, a script then opens, changes and closes the dialog, and Shown gives the recorded
// values. Two tests start the host as a child process instead, because they need a process in
// which no chord-height range has been set yet. The resolution is passed between sessions through
// a configuration file under the test's root folder.
class MainDialog : public PluginTest {
 protected:
  // The diagonal is the square root of 1600 + 576 + 324 = 2500, which is 50. The chord-length test
  // depends on it, so changing these sizes changes its expected limit. The model steps are handed
  // to StartPlugin, for example to set the unit.
  void Open(const std::string& modelSteps = "") {
    WriteBoxStep(m_parts + "/box.step", 40, 24, 18);  // diagonal 50
    LoadPart(m_parts + "/box.step");
    StartPlugin({}, modelSteps);
  }
  // The record is filled when the dialog closes, so a script must end with a step that closes it.
  // The map's index operator adds a missing key with an empty value, so a misspelt component name
  // reads as an empty string.
  std::map<std::string, std::string>& Shown() { return Host().Record().closedDialogs["VandrelMain"]; }
};

// Both typed and shown are compared as text. A value inside the range stays as it was typed
// ("0.5"), while a corrected one is written with six decimals ("1.000000").
struct ChordHeightCase {
  const char* name;
  const char* unit;
  const char* typed;
  const char* shown;
  const char* message;  // empty: none
};

// WithParamInterface adds only the parameter. MainDialog already brings the test base class, and
// TestWithParam would bring it a second time.
class ChordHeight : public MainDialog, public ::testing::WithParamInterface<ChordHeightCase> {};

TEST_P(ChordHeight, StaysInItsRange) {
  const ChordHeightCase& c = GetParam();
  Open(std::string("unit ") + c.unit + "\n");
  Script(std::string("command vda_an_startVDLI\n"
                     "dialog VandrelMain radio RG_ResStepSag RG_ResStepSag_StepSag\n"
                     "dialog VandrelMain input InPanel_ChordHeight ") +
         c.typed + "\ndialog VandrelMain press PB_Cancel\n");
  Host().RunScript();
  EXPECT_EQ(Shown()["InPanel_ChordHeight"], c.shown);
  const auto errors = Messages("IDS_VD_ERROR");
  if (*c.message) {
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], c.message);
  } else {
    EXPECT_TRUE(errors.empty());
  }
}

// The range is the same length in every unit: 0.01 to 1 mm is 0.01 / 25.4 = 0.000394 to 1 / 25.4 =
// 0.039370 inch, and 10 to 1000 micron. The last row also shows that a unit name in upper case is
// recognised.
INSTANTIATE_TEST_SUITE_P(
    Units, ChordHeight,
    ::testing::Values(
        ChordHeightCase{"MmHigh", "mm", "2", "1.000000", "Value of chord height should be between 0.010000 & 1.000000."},
        ChordHeightCase{"MmLow", "mm", "0.001", "0.010000",
                        "Value of chord height should be between 0.010000 & 1.000000."},
        ChordHeightCase{"MmInside", "mm", "0.5", "0.5", ""},
        ChordHeightCase{"InchHigh", "in", "1", "0.039370", "Value of chord height should be between 0.000394 & 0.039370."},
        ChordHeightCase{"MicronUpperCase", "MICRON", "5", "10.000000",
                        "Value of chord height should be between 10.000000 & 1000.000000."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainDialog, ChordLengthBelowATenthOfAPercentIsRaised) {
  Open();
  Script("command vda_an_startVDLI\n"
         "dialog VandrelMain radio RG_ResStepSag RG_ResStepSag_StepSag\n"
         "dialog VandrelMain input InPanel_ChordLength 0.025\n"
         "dialog VandrelMain press PB_Cancel\n");
  Host().RunScript();
  // The limit is 0.1% of the diagonal, 50 * 0.001 = 0.05, so the typed 0.025 is raised to it.
  EXPECT_EQ(Shown()["InPanel_ChordLength"], "0.05");
  EXPECT_TRUE(HasMessage("IDS_VD_ERROR",
                         "Chord Length entered is low. Minimum permisible value is 0.1% of model bounding box"));
  EXPECT_EQ(Shown()["SpnBx_AccuracyControl.enabled"], "0");
  EXPECT_EQ(Shown()["InPanel_ChordLength.enabled"], "1");
}

TEST_F(MainDialog, AbortedFaceSelectionLeavesTheListEmpty) {
  Open();
  Script("command vda_an_startVDLI\n"
         "dialog VandrelMain radio RG_PartFaceSel RG_PartFaceSel_FaceList\n"
         "select abort\n"
         "dialog VandrelMain press PB_Cancel\n");
  Host().RunScript();
  EXPECT_TRUE(Host().Record().scriptErrors.empty()) << Host().Record().scriptErrors.front();
  EXPECT_EQ(Shown()["List_PartFace.names"], "");
  EXPECT_EQ(Shown()["PB_Launch.enabled"], "0");
  EXPECT_EQ(Shown()["Layout_PartFaceList"], "Face(s)");
}

TEST_F(MainDialog, ResolutionIsStoredAtLaunchForTheNextSession) {
  Open();
  Script("command vda_an_startVDLI\n"
         "dialog VandrelMain spin SpnBx_AccuracyControl 77\n"
         "dialog VandrelMain press PB_Launch\n");
  Host().RunScript();
  EXPECT_EQ(WaitForLaunches(1).size(), 1u);
  std::ifstream in(m_root + "/config/Halvorn Software/Vandrelink.conf");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "Resolution=77\n");
  // Reset clears the first session's record, so that the part can be loaded and the plug-in
  // started a second time in the same process.
  Host().Reset();

  // The next session starts with it.
  LoadPart(m_parts + "/box.step");
  StartPlugin();
  Script("command vda_an_startVDLI\ndialog VandrelMain press PB_Cancel\n");
  Host().RunScript();
  EXPECT_EQ(Shown()["SpnBx_AccuracyControl.value"], "77");
}

TEST_F(MainDialog, ChordHeightThatIsNotPositiveIsRefused) {
  // In a fresh host process whose part has an unknown unit, the chord-height range stays at 0,
  // so a typed 0 passes the dialog; the tessellation must refuse it.
  ::unsetenv("ENV_VD_PROE");
  WriteBoxStep(m_parts + "/box.step", 40, 24, 18);
  const std::string script = m_root + "/script.txt";
  std::ofstream(script) << "unit user\ncommand vda_an_startVDLI\n"
                           "dialog VandrelMain radio RG_ResStepSag RG_ResStepSag_StepSag\n"
                           "dialog VandrelMain input InPanel_ChordHeight 0\n"
                           "dialog VandrelMain press PB_Launch\n";
  const std::string record = m_root + "/host.record";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::execl(VD_CREO_HOST_PATH, VD_CREO_HOST_PATH, "--plugin", VD_PLUGIN_PATH, "--part",
            (m_parts + "/box.step").c_str(), "--script", script.c_str(), "--record", record.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The record is read only after waitpid has returned, when the child has ended and its output is
  // complete.
  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("message IDS_VD_ERROR Vandrel error: Could not tessellate \n"), std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("Could not tessellate one or more surfaces."), std::string::npos);
  EXPECT_TRUE(VdFiles().empty());
}

TEST_F(MainDialog, ListSelectionShowsAndRemoveDropsTheChosenFaces) {
  ::unsetenv("ENV_VD_PROE");
  // The test reads the .vd file itself, and with ENV_VD_PROE unset the file is still in the temp
  // folder after Launch.
  Open();
  Script("command vda_an_startVDLI\n"
         "dialog VandrelMain radio RG_PartFaceSel RG_PartFaceSel_FaceList\n"
         "select surface 101 103 105\n"
         "dialog VandrelMain listselect List_PartFace 103\n"
         "dialog VandrelMain press PB_Remove\n"
         "dialog VandrelMain press PB_Launch\n");
  Host().RunScript();
  EXPECT_TRUE(Host().Record().scriptErrors.empty()) << Host().Record().scriptErrors.front();
  const auto& events = Host().Record().events;
  // Gives the position of the first matching event, or events.size() when there is none, which is
  // the value the unhighlight check compares with.
  const auto at = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) - events.begin(); };
  // The chosen entry is drawn in the lowered colour 19, which is then restored.
  EXPECT_LT(at("colormap 19"), at("display 5 103"));
  EXPECT_EQ(std::count(events.begin(), events.end(), "colormap 19"), 2);
  EXPECT_NE(at("unhighlight 5 103"), static_cast<long>(events.size()));
  ASSERT_EQ(VdFiles().size(), 1u);
  const ReadModel m = ReadVd(VdFiles()[0]);
  ASSERT_TRUE(m.ok) << m.error;
  std::vector<int> flags;
  for (const ReadFace& f : m.faces) flags.push_back(f.analysisFlag);
  // The box's surfaces have the ids 100 to 105 in face order. 101, 103 and 105 were selected and
  // 103 was removed, so the flags at positions 1 and 5 remain set.
  EXPECT_EQ(flags, (std::vector<int>{0, 1, 0, 0, 0, 1}));
}


TEST_F(MainDialog, AStoredResolutionOutsideOneToAHundredIsIgnored) {
  Open();
  fs::create_directories(m_root + "/config/Halvorn Software");
  // The values cover a number above the range, zero, a negative number, a number with trailing
  // text and an empty entry. Each must give the default of 50.
  for (const char* stored : {"500", "0", "-3", "7x", ""}) {
    std::ofstream(m_root + "/config/Halvorn Software/Vandrelink.conf") << "Resolution=" << stored << "\n";
    // The plug-in is started once, while the file is rewritten on each pass, so the stored value
    // has to be read each time the dialog opens.
    Script("command vda_an_startVDLI\ndialog VandrelMain press PB_Cancel\n");
    Host().RunScript();
    EXPECT_EQ(Shown()["SpnBx_AccuracyControl.value"], "50") << stored;
  }
  // The upper end belongs to the range: 100 is accepted where 500 was not.
  std::ofstream(m_root + "/config/Halvorn Software/Vandrelink.conf") << "Resolution=100\n";
  Script("command vda_an_startVDLI\ndialog VandrelMain press PB_Cancel\n");
  Host().RunScript();
  EXPECT_EQ(Shown()["SpnBx_AccuracyControl.value"], "100");
}

TEST_F(MainDialog, WithoutAKnownUnitAChordHeightIsNotClampedToZero) {
  // A fresh host process whose part has an unknown unit: no chord-height range is known.
  ::unsetenv("ENV_VD_PROE");
  WriteBoxStep(m_parts + "/box.step", 40, 24, 18);
  const std::string script = m_root + "/script.txt";
  std::ofstream(script) << "unit user\ncommand vda_an_startVDLI\n"
                           "dialog VandrelMain radio RG_ResStepSag RG_ResStepSag_StepSag\n"
                           "dialog VandrelMain input InPanel_ChordHeight 0.5\n"
                           "dialog VandrelMain press PB_Launch\n";
  const std::string record = m_root + "/host.record";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::execl(VD_CREO_HOST_PATH, VD_CREO_HOST_PATH, "--plugin", VD_PLUGIN_PATH, "--part",
            (m_parts + "/box.step").c_str(), "--script", script.c_str(), "--record", record.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("Value of chord height should be between"), std::string::npos) << text.str();
  ASSERT_EQ(VdFiles().size(), 1u) << text.str();
  const ReadModel m = ReadVd(VdFiles()[0]);
  ASSERT_TRUE(m.ok) << m.error;
  // 0.5 has an exact binary form, so the value can be compared for equality after its way through
  // the dialog and the file.
  EXPECT_EQ(m.sag, 0.5);
}

}  // namespace
}  // namespace vdcreotest

// The plug-in's menu under the host: five buttons with their label and help keys, the command
// icons, the import designated, and the start command offered only while a part is current.
#include <gtest/gtest.h>

#include "vdCreoTestParts.h"
#include "vdPluginFixture.h"

namespace vdcreotest {
namespace {

// Starts the plug-in in the host and checks what it registers there: one menu, its buttons, their
// commands and the ribbon file. It then runs the start, about and import commands and reads their
// effect from the host's record. Answers are scripted before a command runs, because the command
// asks its questions while it is running. Dialog values are read after a scripted button has
// closed the dialog.
class PluginMenu : public PluginTest {};

TEST_F(PluginMenu, FiveButtonsWithTheirKeysAndIcons) {
  StartPlugin();
  EXPECT_EQ(Host().InitializeResult(), 0);
  ASSERT_EQ(Host().Record().menus.size(), 1u);
  EXPECT_EQ(Host().Record().menus[0].parent, "Utilities");
  EXPECT_EQ(Host().Record().menus[0].name, "vdm_menu_vandrel");
  EXPECT_EQ(Host().Record().menus[0].labelKey, "IDS_VD_VANDREL");
  struct Row {
    const char* command;
    const char* button;
    const char* label;
    const char* help;
    const char* icon;
  };
  // The rows are compared with the buttons by index, so they must stand in the order in which the
  // plug-in adds them.
  const Row rows[] = {
      {"vda_an_startVDLI", "vdm_menu_vandrel_start", "IDS_VD_LAUNCH_VANDREL", "IDS_VD_START_HELP", "Vandrel_32X32.gif"},
      {"vda_an_AboutDlg", "vdm_menu_vandrel_aboutdlg", "IDS_VD_ABOUT_VD", "IDS_VD_ABOUT_VD", "About_32X32.gif"},
      {"vda_an_Help", "vdm_menu_vandrel_help", "IDS_VD_HELP", "IDS_VD_HELP", "Help_32X32.gif"},
      {"vda_an_Tutorial", "vdm_menu_vandrel_tutorial", "IDS_VD_TUTORIAL", "IDS_VD_TUTORIAL", "Tutorials_32X32.gif"},
      {"vda_an_Import", "vdm_menu_vandrel_import", "IDS_VD_IMPORT", "IDS_VD_IMPORT", "Import_32X32.gif"},
  };
  const auto& buttons = Host().Record().buttons;
  ASSERT_EQ(buttons.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(rows[i].command);
    EXPECT_EQ(buttons[i].menu, "vdm_menu_vandrel");
    EXPECT_EQ(buttons[i].name, rows[i].button);
    EXPECT_EQ(buttons[i].labelKey, rows[i].label);
    EXPECT_EQ(buttons[i].helpKey, rows[i].help);
    EXPECT_EQ(buttons[i].messageFile, "vd_messages.txt");
    const creohost::CommandRecord* c = Host().FindCommand(rows[i].command);
    // This must stop the test on a missing command, because the lines below read through the
    // pointer.
    ASSERT_NE(c, nullptr);
    // A button refers to its command by id, so the command is first looked up by name and the two
    // ids are compared.
    EXPECT_EQ(buttons[i].command, c->id);
    EXPECT_EQ(c->icon, rows[i].icon);
    // Index 4 is the import row, the only command expected to be designated.
    EXPECT_EQ(c->designated, i == 4);
  }
  EXPECT_EQ(Host().Record().ribbonFiles, std::vector<std::string>{"Vandrel.rbn"});
}

TEST_F(PluginMenu, StartIsOfferedOnlyWithAPart) {
  StartPlugin();
  EXPECT_EQ(Host().RunCommand("vda_an_startVDLI"), 1);
  EXPECT_EQ(Host().Record().events.back(), "command unavailable vda_an_startVDLI");
  EXPECT_TRUE(Host().Record().dialogsRun.empty());
}

TEST_F(PluginMenu, AboutShowsTheVersionAndCloses) {
  StartPlugin();
  Script("command vda_an_AboutDlg\ndialog VandrelAboutDlg press PB_OK\n");
  Host().RunScript();
  EXPECT_TRUE(Host().Record().scriptErrors.empty()) << Host().Record().scriptErrors.front();
  auto& about = Host().Record().closedDialogs["VandrelAboutDlg"];
  EXPECT_EQ(about["TA_text"],
            "Vandrel on Creo Parametric(R) Version: 2.5 SP1\nBuild Day: 15-11-2017 17.30 Build Code: 5456");
  EXPECT_EQ(about["PB_OK"], "Close");
}

TEST_F(PluginMenu, ImportAsksForTheFileAndACancelledChoiceDoesNothing) {
  StartPlugin();
  Script("file abort\n");
  EXPECT_EQ(Host().RunCommand("vda_an_Import"), 1);
  EXPECT_TRUE(Host().Record().messageDialogs.empty());
  EXPECT_TRUE(Host().Record().notes.empty());
  bool asked = false;
  // The whole event list is searched, so the check does not depend on what was recorded before or
  // after the question.
  for (const std::string& e : Host().Record().events) asked = asked || e == "choose file Load Critical Thickness File";
  EXPECT_TRUE(asked);
}

TEST_F(PluginMenu, MainDialogStartsInPartModeWithTheQuiltBoxByThePart) {
  WriteBoxWithQuiltStep(m_parts + "/quilted.step");
  LoadPart(m_parts + "/quilted.step");
  StartPlugin();
  Script("command vda_an_startVDLI\ndialog VandrelMain press PB_Cancel\n");
  Host().RunScript();
  auto& shown = Host().Record().closedDialogs["VandrelMain"];
  // Part mode lists a single entry for the whole part, and that is enough to enable Launch. The
  // entry's label starts with the part's file name.
  EXPECT_EQ(shown["List_PartFace.names"], "1");
  EXPECT_EQ(shown["List_PartFace.labels"], "quilted.Part1");
  // A visible quilt: the box is checked and may be changed.
  EXPECT_EQ(shown["CB_QuiltSurfaces.state"], "1");
  EXPECT_EQ(shown["CB_QuiltSurfaces.enabled"], "1");
  EXPECT_EQ(shown["PB_Launch.enabled"], "1");
  EXPECT_EQ(shown["PB_Remove_WF1.visible"], "0");
  // The second half needs a new session, because it repeats the same dialog with a part that has
  // no quilt.
  Host().Reset();

  WriteBoxStep(m_parts + "/plain.step", 10, 10, 10);
  LoadPart(m_parts + "/plain.step");
  StartPlugin();
  Script("command vda_an_startVDLI\ndialog VandrelMain press PB_Cancel\n");
  Host().RunScript();
  auto& plain = Host().Record().closedDialogs["VandrelMain"];
  // Without a quilt the box stays checked but is disabled, so its state alone does not tell
  // whether the part has one.
  EXPECT_EQ(plain["CB_QuiltSurfaces.state"], "1");
  EXPECT_EQ(plain["CB_QuiltSurfaces.enabled"], "0");
}

}  // namespace
}  // namespace vdcreotest

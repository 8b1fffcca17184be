// The settings road at start-up and at the Options command: where the file comes from, when it
// is written, and what a batch run does without one.
#include "common/vdUtils.h"
#include "settings/vdOptionsSheet.h"
#include "settings/vdSettingsRoad.h"
#include "settings/vdSettingsTestEnv.h"
#include "vdRegistry.h"
#include "vdSeams.h"
#include "vdStrings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The tests hand vdSettingsRoad a sheet they own and replace its hooks with lambdas that count
// calls and return a fixed answer, so the road's decisions can be checked without a user. An
// answer of 1 stands for OK or continue, 2 for cancel.
class vdSettingsRoadTest : public vdSettingsTestEnv {
 protected:
  // Marks the file as old, so that any later write shows in its modification time.
  static QDateTime Age(const QString& path) {
    // The file has to be open for setFileTime() to work. ReadWrite without Truncate keeps its
    // content, but would create a missing file, so call this on a file that already exists.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    EXPECT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    // Read back from disk instead of returning the requested time: a file system may store times
    // more coarsely, and a later comparison would then fail although nothing was written.
    return QFileInfo(path).lastModified();
  }
  static QByteArray ForeignXml() { return "<?xml version=\"1.0\"?>\n<Report><Item>1</Item></Report>\n"; }
};

TEST_F(vdSettingsRoadTest, FirstStartWritesTheDefaultFileAndStoresItsPath) {
  // Checked before the road runs, so a wrongly resolved folder ends the test before a settings
  // file is written outside the temporary folder.
  ASSERT_TRUE(DefaultPath().startsWith(m_dir->path())) << "the test's own application-data folder";
  vdOptionsSheet sheet;
  vdSettingsRoad road(sheet);
  int sheetRuns = 0;
  // The comma expression counts the call and then yields 1, the OK answer.
  road.GetHooks().runSheet = [&] { return ++sheetRuns, 1; };
  ASSERT_TRUE(road.LoadSettings());

  EXPECT_TRUE(QFileInfo(vdGetAppDataFolder() + "/Vandrel/Options").isDir());
  EXPECT_EQ(ReadBytes(DefaultPath()), GoldenDefaults());
  EXPECT_EQ(RegistryPath(), DefaultPath());
  EXPECT_EQ(sheet.GetSettingsPath(), DefaultPath());
  EXPECT_EQ(sheetRuns, 0) << "the first road shows no sheet";
  EXPECT_TRUE(road.IsSettingsShown());
  EXPECT_EQ(m_messages->Count(), 0u) << MessageTexts().toStdString();
}

TEST_F(vdSettingsRoadTest, SecondStartWritesNothingAndKeepsTheDefaults) {
  {
    vdOptionsSheet first;
    vdSettingsRoad road(first);
    ASSERT_TRUE(road.LoadSettings());
  }
  const QDateTime stamp = Age(DefaultPath());
  vdOptionsSheet sheet;
  // The first road left 2 in the file, so the 4 set here can turn back into 2 only through a load.
  sheet.m_displayPage.m_decimalPlaces = 4;  // proves the file is read
  vdSettingsRoad road(sheet);
  ASSERT_TRUE(road.LoadSettings());
  // The stamp lies about three days back, so even a rewrite with identical bytes shows here, which
  // the byte comparison below could not notice.
  EXPECT_EQ(QFileInfo(DefaultPath()).lastModified(), stamp);
  EXPECT_EQ(ReadBytes(DefaultPath()), GoldenDefaults());
  EXPECT_EQ(sheet.m_displayPage.m_decimalPlaces, 2);
  vdOptionsSheet defaults;
  EXPECT_TRUE(sheet.m_colorBandPage.GetValues() == defaults.m_colorBandPage.GetValues());
  EXPECT_TRUE(sheet.m_preferencesPage.GetValues() == defaults.m_preferencesPage.GetValues());
  EXPECT_EQ(m_messages->Count(), 0u) << MessageTexts().toStdString();
}

TEST_F(vdSettingsRoadTest, MissingFileRunsTheErrorDialogAndItsAnswerDecides) {
  const QString missing = TempPath("gone/tarnsettings.vdopt");
  const QString chosen = TempPath("chosen.vdopt");
  struct Case {
    const char* name;
    int answer;
    bool expected;
  };
  for (const Case& c : {Case{"cancelled", 2, false}, Case{"continued", 1, true}}) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, so that a path stored during one case cannot decide the next.
    SetRegistryPath(missing);
    vdOptionsSheet sheet;
    // The 3 goes into the chosen file and memory then returns to 2, so finding 3 after the road
    // proves that this file was loaded.
    sheet.m_displayPage.m_decimalPlaces = 3;
    ASSERT_TRUE(sheet.SaveSettings(chosen));
    sheet.m_displayPage.m_decimalPlaces = 2;
    vdSettingsRoad road(sheet);
    int dialogs = 0;
    road.GetHooks().runErrorDialog = [&] {
      ++dialogs;
      if (c.answer == 1) sheet.StoreSettingsPath(chosen);  // as "Load" does
      return c.answer;
    };
    // With answer 2 the road stops, returns false and leaves the shown flag unset. With answer 1
    // it goes on with the path stored inside the hook.
    EXPECT_EQ(road.LoadSettings(), c.expected);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(road.IsSettingsShown(), c.expected);
    if (c.expected) {
      EXPECT_EQ(sheet.m_displayPage.m_decimalPlaces, 3) << "the road goes on with the stored path";
    }
  }
}

TEST_F(vdSettingsRoadTest, ForeignFileNamedInTheRegistryIsTreatedAsMissingAndNeverWritten) {
  const QString foreign = TempPath("report.xml");
  WriteBytes(foreign, ForeignXml());
  SetRegistryPath(foreign);
  vdOptionsSheet sheet;
  vdSettingsRoad road(sheet);
  int dialogs = 0;
  // Answer 2 ends the road, so one dialog and a false result are expected.
  road.GetHooks().runErrorDialog = [&] { return ++dialogs, 2; };
  EXPECT_FALSE(road.LoadSettings());
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(ReadBytes(foreign), ForeignXml());
}

// Our own file name at the default place holding someone else's XML: treated as missing (the
// error dialog decides), never written, and its path is not stored.
TEST_F(vdSettingsRoadTest, ForeignFileAtTheDefaultPathIsTreatedAsMissingAndNeverWritten) {
  const QString chosen = TempPath("chosen.vdopt");
  struct Case {
    const char* name;
    bool batch;
    int answer;  // of the error dialog
    bool expected;
  };
  const Case cases[] = {
      {"cancelled", false, 2, false},
      {"continued with another file", false, 1, true},
      {"batch run", true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a registry value the road turns to the default path, where the foreign file is
    // placed next. This also clears what the previous case stored.
    vdRegistry::DeleteKey(vdRegistry::ProgramKey());
    // WriteBytes() makes no folders, and in the first case no road has run yet that could have
    // made this one.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(DefaultPath()).absolutePath()));
    WriteBytes(DefaultPath(), ForeignXml());
    vdOptionsSheet sheet;
    sheet.m_displayPage.m_decimalPlaces = 3;
    ASSERT_TRUE(sheet.SaveSettings(chosen));
    sheet.m_displayPage.m_decimalPlaces = 2;
    vdSettingsRoad road(sheet);
    road.SetBatchMode(c.batch);
    int dialogs = 0;
    road.GetHooks().runErrorDialog = [&] {
      ++dialogs;
      if (c.answer == 1) sheet.StoreSettingsPath(chosen);  // as "Load" does
      return c.answer;
    };
    // The capture lasts until GetCapturedStderr(), and googletest allows one at a time, so the
    // pair has to enclose the road closely within each pass of the loop.
    testing::internal::CaptureStderr();
    EXPECT_EQ(road.LoadSettings(), c.expected);
    const std::string err = testing::internal::GetCapturedStderr();
    // A batch run must not ask, so the answer in its table row goes unused.
    EXPECT_EQ(dialogs, c.batch ? 0 : 1);
    EXPECT_EQ(ReadBytes(DefaultPath()), ForeignXml()) << "never written, never appended to";
    EXPECT_NE(RegistryPath(), DefaultPath());
    EXPECT_EQ(m_messages->Count(), 0u) << MessageTexts().toStdString();
    if (c.batch) {
      EXPECT_NE(err.find("is not a settings file"), std::string::npos) << err;
      EXPECT_EQ(sheet.m_displayPage.m_decimalPlaces, 2) << "the defaults stay in memory";
    } else if (c.expected) {
      EXPECT_EQ(RegistryPath(), chosen);
      EXPECT_EQ(sheet.m_displayPage.m_decimalPlaces, 3) << "the road goes on with the stored path";
    }
  }
}

TEST_F(vdSettingsRoadTest, ForeignFileRefusedByTheLoadWithItsMessage) {
  const QString foreign = TempPath("report.xml");
  WriteBytes(foreign, ForeignXml());
  vdOptionsSheet sheet;
  // A fresh sheet holds 1 here. Finding 0 after the refused load shows that the page was neither
  // filled from the file nor reset to its default.
  sheet.m_preferencesPage.m_probeMode = 0;
  EXPECT_FALSE(vdOptionsSheet::IsSettingsFile(foreign));
  EXPECT_FALSE(sheet.LoadSettings(foreign));
  EXPECT_EQ(MessageTexts(), vdLoadString(181));
  EXPECT_EQ(sheet.m_preferencesPage.m_probeMode, 0);
  EXPECT_EQ(sheet.m_plmTrackingPage.m_trackingState, 1);
  EXPECT_EQ(ReadBytes(foreign), ForeignXml()) << "no PLM section may be appended to it";
  // A page can also be told to update its own section in a file directly, so that way in has to
  // refuse foreign XML as well.
  EXPECT_FALSE(sheet.m_preferencesPage.UpdateSection(foreign));
  EXPECT_EQ(ReadBytes(foreign), ForeignXml());
}

TEST_F(vdSettingsRoadTest, BatchRunWithoutUsableFileKeepsDefaultsWritesNothingAndNotes) {
  const QString foreign = TempPath("report.xml");
  WriteBytes(foreign, ForeignXml());
  struct Case {
    const char* name;
    QString registry;  // empty: no registry value
  };
  const Case cases[] = {
      {"registry names a missing file", TempPath("gone.vdopt")},
      {"registry names a foreign file", foreign},
      {"first start", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vdRegistry::DeleteKey(vdRegistry::ProgramKey());
    // The empty row leaves the value absent instead of writing an empty string, which is the state
    // of a first start.
    if (!c.registry.isEmpty()) SetRegistryPath(c.registry);
    vdOptionsSheet sheet;
    vdSettingsRoad road(sheet);
    road.SetBatchMode(true);
    int dialogs = 0;
    // Answer 1 would let the road continue, so a dialog run by mistake would not change the
    // result; the count is what reveals it.
    road.GetHooks().runErrorDialog = [&] { return ++dialogs, 1; };
    testing::internal::CaptureStderr();
    EXPECT_TRUE(road.LoadSettings());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dialogs, 0);
    EXPECT_NE(err.find("default settings"), std::string::npos) << err;
    // A first start outside batch mode does write this file, so the check separates the two modes.
    EXPECT_FALSE(QFileInfo::exists(DefaultPath()));
    EXPECT_FALSE(QFileInfo::exists(TempPath("gone.vdopt")));
    // For the first start both sides are empty: the default path was not stored either.
    EXPECT_EQ(RegistryPath(), c.registry);
    EXPECT_EQ(ReadBytes(foreign), ForeignXml());
    EXPECT_EQ(sheet.m_displayPage.m_decimalPlaces, 2);
  }
}

TEST_F(vdSettingsRoadTest, UnreadableFileIsReportedAndLeftAlone) {
  const QString broken = TempPath("broken.vdopt");
  // The text opens with the settings root element but closes nothing, so it is not well-formed
  // XML.
  WriteBytes(broken, "<TarnSettings><Preferences>");
  SetRegistryPath(broken);
  vdOptionsSheet sheet;
  vdSettingsRoad road(sheet);
  // A file that exists but cannot be parsed brings up a message and still returns true, unlike a
  // cancelled error dialog. The sheet keeps its defaults, such as probe mode 1.
  EXPECT_TRUE(road.LoadSettings());
  EXPECT_EQ(MessageTexts(), vdLoadString(173));
  EXPECT_EQ(ReadBytes(broken), QByteArray("<TarnSettings><Preferences>"));
  EXPECT_EQ(sheet.m_preferencesPage.m_probeMode, 1);
}

TEST_F(vdSettingsRoadTest, FailedWriteShowsItsMessageAndLeavesTheShownFlag) {
  // A file where the settings folder should be: the folders cannot be made, the file not written.
  QDir().mkpath(vdGetAppDataFolder());
  // The parent folder has to exist for this write, and the plain file then occupies the name the
  // settings folder needs. TearDown() removes it as a file.
  WriteBytes(vdGetAppDataFolder() + "/Vandrel", "not a folder");
  vdOptionsSheet sheet;
  vdSettingsRoad road(sheet);
  EXPECT_TRUE(road.LoadSettings());
  EXPECT_TRUE(MessageTexts().endsWith(vdLoadString(160))) << MessageTexts().toStdString();
  // The flag stays false although LoadSettings() returned true, so the return value alone does not
  // tell whether the settings were written.
  EXPECT_FALSE(road.IsSettingsShown());
  EXPECT_EQ(RegistryPath(), QString());
}

TEST_F(vdSettingsRoadTest, OptionsCommandShowsTheSheetOrCancelsTheOpenOne) {
  vdOptionsSheet sheet;
  vdSettingsRoad road(sheet);
  int sheetRuns = 0, viewCalls = 0, cancels = 0;
  bool open = false;
  int answer = 1;
  // The lambdas capture answer and open by reference, so the steps below change the hooks'
  // behaviour by plain assignment. One road serves all four calls because its first success is
  // what makes later calls show the sheet.
  road.GetHooks().runSheet = [&] {
    ++sheetRuns;
    sheet.SetSettingsPath(TempPath("saved-as.vdopt"));  // as "Save As" does
    return answer;
  };
  road.GetHooks().optionsChanged = [&] { ++viewCalls; };
  road.GetHooks().isSheetOpen = [&] { return open; };
  road.GetHooks().cancelOpenSheet = [&] { ++cancels; };
  ASSERT_TRUE(road.LoadSettings());  // start-up
  EXPECT_EQ(sheetRuns, 0);
  EXPECT_EQ(viewCalls, 1);

  ASSERT_TRUE(road.LoadSettings());  // Options, closed with OK
  EXPECT_EQ(sheetRuns, 1);
  // One call from start-up plus two from this command gives 3.
  EXPECT_EQ(viewCalls, 3) << "after the load and after OK";
  // The title still carries the file name from before the hook switched the path to
  // saved-as.vdopt, while the registry below already has the new path.
  EXPECT_EQ(sheet.GetTitle(), vdLoadString(62026) + "( tarnsettings.vdopt )");
  EXPECT_EQ(RegistryPath(), TempPath("saved-as.vdopt"));

  answer = 2;
  // The hook sets just a path. Saving here makes sure the file exists, so the next load does not
  // end up in the missing-file branch.
  sheet.SaveSettings(TempPath("saved-as.vdopt"));
  ASSERT_TRUE(road.LoadSettings());  // Options, cancelled: the registry stays
  EXPECT_EQ(sheetRuns, 2);
  EXPECT_EQ(RegistryPath(), TempPath("saved-as.vdopt"));

  // With a sheet already open the command cancels that one and starts no second, so sheetRuns
  // stays at 2.
  open = true;
  ASSERT_TRUE(road.LoadSettings());  // Options while the sheet is open
  EXPECT_EQ(sheetRuns, 2);
  EXPECT_EQ(cancels, 1);
}

}  // namespace

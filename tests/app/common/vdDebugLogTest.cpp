/*
 * Checks the debug log and the settings file that controls it. A test writes debug.hvs into a
 * temporary program folder and then opens a log, which takes its folder from the first settings
 * line and its name from the model path. Further lines switch on detail and the debug user
 * interface. The program folder, the clock, the model name source and the open log are shared by
 * the whole process, so the fixture sets or resets them around each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/vdDebugLog.h"
#include "vdSeams.h"

namespace {

// A file that cannot be opened reads as empty, so a missing log fails the comparison in the test
// instead of needing its own check.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// This block follows the column titles and is written again, without a time stamp, when the log
// closes.
const QByteArray kRule = QByteArray(59, '-') + "\n\n";

// A program folder of its own per test, an injected clock that ticks one second per reading,
// and the log folder named by the settings file.
class DebugLog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_program.isValid() && m_logs.isValid());
    vdSetProgramFolder(m_program.path());
    // The first reading gives 17:05:09 and each further one adds a second. The stamps therefore
    // number the readings, and an extra reading anywhere would shift all later ones.
    m_clock = std::make_unique<vdScopedClock>(
        [this] { return QDateTime(QDate(2017, 11, 15), QTime(17, 5, 9)).addSecs(m_ticks++); });
  }
  // The log is closed while the temporary folders and the clock still exist, since the fixture's
  // members are destroyed only after this.
  void TearDown() override {
    vdLogClose();
    vdSetActiveModelNameSource(nullptr);
    vdSetProgramFolder(QString());
  }
  // Opening for writing empties the file, so a second call in a test replaces the settings. The
  // ASSERT leaves only this helper and does not end the test.
  void WriteSettings(const QByteArray& text) {
    QFile f(m_program.filePath(QStringLiteral("debug.hvs")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QTemporaryDir m_program, m_logs;
  int m_ticks = 0;
  // Declared after m_ticks so that it is destroyed first, because the clock's function reads
  // m_ticks through the fixture.
  std::unique_ptr<vdScopedClock> m_clock;
};

TEST_F(DebugLog, NoSettingsFileNoLog) {
  EXPECT_FALSE(vdDebugIsEnabled());
  EXPECT_FALSE(vdLogOpen(QStringLiteral("/models/bracket.prt.vd")));
  EXPECT_FALSE(vdLogIsOpen());
  vdLogWrite(QStringLiteral("nothing"));
  EXPECT_TRUE(QDir(m_logs.path()).entryList(QDir::Files).isEmpty());
  // With a model name in place, the paths below can be empty only because the settings file is
  // missing.
  vdSetActiveModelNameSource([] { return QStringLiteral("bracket"); });
  for (const QString& p :
       {vdDebugTckPath(), vdDebugTckfPath(), vdDebugSec2dPath(), vdDebugSec2dlPath(), vdDebugSec3dPath()})
    EXPECT_TRUE(p.isEmpty());
  EXPECT_FALSE(vdDebugIsDetail());
  EXPECT_FALSE(vdDebugShowUI());
}

TEST_F(DebugLog, WritesTheExactBytes) {
  WriteSettings(m_logs.path().toUtf8() + "\n");
  ASSERT_TRUE(vdLogOpen(QStringLiteral("/models/bracket.prt.vd")));
  // Everything after the first part of the name goes, so bracket.prt.vd becomes bracket.vdLog and
  // not bracket.prt.vdLog.
  const QString path = m_logs.filePath(QStringLiteral("bracket.vdLog"));
  EXPECT_EQ(vdLogPath(), path);
  vdLogWrite(QStringLiteral("Begin Loading Document"));
  vdLogWriteText(QStringLiteral("Cad System"), QStringLiteral("CREO"));
  vdLogWriteValue(QStringLiteral("Ignore Value"), 0.25);
  // The duration comes from the two arguments, 1003 - 1000 = 3 seconds. The clock is read only for
  // the stamp, the sixth reading, hence 17:05:14.
  vdLogWriteDuration(QStringLiteral("Total Loading Time"), 1000, 1003);
  // Flushed at once: the file holds every entry while the log is still open.
  EXPECT_TRUE(ReadAll(path).endsWith("17:05:14\tTotal Loading Time: 3 sec\n"));
  vdLogClose();
  EXPECT_FALSE(vdLogIsOpen());
  const QByteArray expected = QByteArray("Date\t\tTime\t\tMessage\n") + kRule +
                              "11/15/17\t17:05:09\tFile Name: /models/bracket.prt.vd\n"
                              "11/15/17\t17:05:10\tVandrel Version: 2.5 SP1\n"
                              "11/15/17\t17:05:11\tBegin Loading Document\n"
                              "11/15/17\t17:05:12\tCad System: CREO\n"
                              "11/15/17\t17:05:13\tIgnore Value: 0.250000\n"
                              "11/15/17\t17:05:14\tTotal Loading Time: 3 sec\n" +
                              kRule;
  EXPECT_EQ(ReadAll(path), expected);
  // Writing after the close must neither reopen the file nor add to it.
  vdLogWrite(QStringLiteral("after close"));
  EXPECT_EQ(ReadAll(path), expected);
}

TEST_F(DebugLog, SecondLogEndsTheFirst) {
  WriteSettings(m_logs.path().toUtf8() + "\n");
  ASSERT_TRUE(vdLogOpen(QStringLiteral("/m/first.vd")));
  // The first log is still open here, and opening the second has to finish it with its closing
  // rule.
  ASSERT_TRUE(vdLogOpen(QStringLiteral("/m/second.vd")));
  vdLogWrite(QStringLiteral("to the second"));
  vdLogClose();
  const QByteArray first = ReadAll(m_logs.filePath(QStringLiteral("first.vdLog")));
  const QByteArray second = ReadAll(m_logs.filePath(QStringLiteral("second.vdLog")));
  EXPECT_TRUE(first.endsWith("Vandrel Version: 2.5 SP1\n" + kRule));
  EXPECT_FALSE(first.contains("to the second"));
  EXPECT_TRUE(second.contains("to the second"));
}

TEST_F(DebugLog, LongEntriesAreWrittenWhole) {
  WriteSettings(m_logs.path().toUtf8());
  ASSERT_TRUE(vdLogOpen(QStringLiteral("/m/long.vd")));
  // Far longer than a usual line buffer, so an entry cut to a fixed length would be noticed.
  const QString text(20000, u'x');
  vdLogWriteText(QStringLiteral("Label"), text);
  vdLogClose();
  EXPECT_TRUE(
      ReadAll(m_logs.filePath(QStringLiteral("long.vdLog"))).contains("\tLabel: " + text.toUtf8() + "\n"));
}

TEST_F(DebugLog, NoLogWithoutAFolderOrAName) {
  // The folder named here does not exist. The log must not open, and the call has to say so.
  WriteSettings(m_logs.filePath(QStringLiteral("missing")).toUtf8() + "\n");
  EXPECT_FALSE(vdLogOpen(QStringLiteral("/m/part.vd")));
  EXPECT_FALSE(vdLogIsOpen());
  WriteSettings(m_logs.path().toUtf8() + "\n");
  // The folder is valid now, but the path ends in a slash and leaves no name for the log.
  EXPECT_FALSE(vdLogOpen(QStringLiteral("/m/")));
  EXPECT_FALSE(vdLogIsOpen());
}

TEST_F(DebugLog, SettingsLines) {
  struct Case {
    const char* file;
    bool detail, showUi;
  };
  const Case cases[] = {
      {"/logs\n", false, false},
      {"/logs", false, false},
      {"/logs\ndetail\nShow_Debug_UI\n", true, true},
      {"/logs\r\nDETAIL\r\nshow_debug_ui\r\n", true, true},
      {"/logs\ndetail \nShow_Debug_UI \n", false, false},
      {"/logs\n\nShow_Debug_UI", false, true},
  };
  for (const auto& c : cases) {
    // The settings change within one test, so these answers have to come from the file as it is
    // now and not from an earlier reading.
    WriteSettings(c.file);
    EXPECT_TRUE(vdDebugIsEnabled());
    EXPECT_EQ(vdDebugReadLine(1), QStringLiteral("/logs")) << c.file;
    EXPECT_EQ(vdDebugIsDetail(), c.detail) << c.file;
    EXPECT_EQ(vdDebugShowUI(), c.showUi) << c.file;
    // A line past the end of the file reads as empty.
    EXPECT_TRUE(vdDebugReadLine(9).isEmpty());
  }
}

TEST_F(DebugLog, TablePathsUseTheActiveModelName) {
  // The folder is never created here, because the paths are only put together as text.
  WriteSettings("/logs\n");
  EXPECT_TRUE(vdDebugTckPath().isEmpty());  // no active document
  vdSetActiveModelNameSource([] { return QStringLiteral("bracket"); });
  const std::pair<QString, const char*> cases[] = {
      {vdDebugTckPath(), "/logs/bracket.tck"},     {vdDebugTckfPath(), "/logs/bracket.tckf"},
      {vdDebugSec2dPath(), "/logs/bracket.sec2d"}, {vdDebugSec2dlPath(), "/logs/bracket.sec2dl"},
      {vdDebugSec3dPath(), "/logs/bracket.sec3d"},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, QString::fromUtf8(expected));
  EXPECT_EQ(vdDebugSettingsPath(), m_program.filePath(QStringLiteral("debug.hvs")));
}

}  // namespace

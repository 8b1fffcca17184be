// The Thickness Checker's session log: the record's exact text, appending, cancel, unwritable.
#include "thickness/tckSessionLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdSeams.h"

namespace {

// An unopenable file yields the marker "<missing>", so a comparison can tell an absent log from an
// empty one.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return f.readAll();
}

// Gives each test its own temporary folder and a model path inside it. The model file itself is
// never created: the log needs only the path, and the folder goes away with the fixture.
class SessionLog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_model = m_dir.filePath(QStringLiteral("bracket.vd"));
    // The thickness lines follow the display precision, so it is fixed here: with 2 decimals, 1.5
    // is written as "1.50 mm".
    vdSetDisplayPrecision(2);
  }
  // The clock reads the start time first, then the end time given.
  vdScopedClock ClockAt(const QDateTime& start, const QDateTime& end) {
    // The counter is shared because the lambda captures by value and is not mutable: it can change
    // the pointed-to int but not a captured one, and copies of the lambda keep one count. Every
    // read after the first gives the end time.
    auto calls = std::make_shared<int>(0);
    return vdScopedClock([=]() { return (*calls)++ == 0 ? start : end; });
  }

  QTemporaryDir m_dir;
  QString m_model;
};

// One-digit month, day, hour, minute and second show that the log writes these numbers without
// zero padding.
const QDateTime kStart(QDate(2026, 3, 7), QTime(9, 5, 2));

TEST_F(SessionLog, RecordOfACompleteRunHasTheLogLayout) {
  // The clock must be in place before Open, which reads the start time. Session time is the
  // difference of the two readings, 14 s; the processing time of 11 s is simply what WriteRun is
  // given.
  auto clock = ClockAt(kStart, kStart.addSecs(14));
  tckSessionLog log;
  log.Open(m_model);
  log.WriteMethod(2);
  log.WriteRun(1234, 11, false);
  EXPECT_TRUE(log.Close(1.5, 4.25, 2.0));
  const QByteArray want = "\n--------------------\n"
                          "Date (mm/dd/yyyy): 3 / 7 / 2026 \n"
                          "Time: 9 : 5 : 2 \n"
                          "Vandrel Version: 2.5 SP1\n"
                          "Build Number: 5456\n"
                          "\n"
                          "Part Name: " + m_model.toLocal8Bit() + " \n"
                          "Method: Sphere-Method\n"
                          "\nNumber of Triangles: 1234\n"
                          "Processing Time (secs): 11\n"
                          "Session Time (secs): 14\n"
                          "Minimum thickness = 1.50 mm\n"
                          "Maximum thickness = 4.25 mm\n"
                          "Average thickness = 2.00 mm\n"
                          "\n--------------------\n";
  // The suffix is spelled out here instead of calling LogPath, so a changed file name fails this
  // test.
  EXPECT_EQ(ReadAll(m_model + QStringLiteral(".tcklog")), want);
}

TEST_F(SessionLog, MethodLines) {
  // The space before the colon differs between methods and is part of the expected text. Numbers
  // outside 0 to 2 add no line at all.
  const struct {
    int method;
    const char* line;
  } cases[] = {{0, "Method : Ray-Method\n"}, {1, "Method : Multi-Ray\n"}, {2, "Method: Sphere-Method\n"}, {3, ""}, {-1, ""}};
  for (const auto& c : cases) {
    tckSessionLog log;
    log.Open(m_model);
    const qsizetype before = log.Record().size();
    log.WriteMethod(c.method);
    EXPECT_EQ(log.Record().mid(before), QByteArray(c.line)) << c.method;
  }
}

TEST_F(SessionLog, SecondRunAppendsAndACancelWritesItsRecord) {
  {
    // The inner blocks end the first clock and log before the second pair starts, so each run
    // counts its own first reading.
    auto clock = ClockAt(kStart, kStart.addSecs(3));
    tckSessionLog log;
    log.Open(m_model);
    log.WriteMethod(0);
    log.WriteRun(10, 2, false);
    log.Close(2.0, 2.0, 2.0);
  }
  const QByteArray first = ReadAll(tckSessionLog::LogPath(m_model));
  {
    auto clock = ClockAt(kStart, kStart.addSecs(1));
    tckSessionLog log;
    log.Open(m_model);
    log.WriteMethod(0);
    log.WriteRun(10, 0, true);
    log.Close(-1.0, -1.0, 0.0);
  }
  const QByteArray both = ReadAll(tckSessionLog::LogPath(m_model));
  // Must hold before the text is cut at first.size(); otherwise the remainder would not be the
  // second record.
  ASSERT_TRUE(both.startsWith(first));
  const QByteArray second = both.mid(first.size());
  EXPECT_TRUE(second.startsWith("\n--------------------\nDate"));
  EXPECT_TRUE(second.contains("Processing Time (secs): 0\n*** Process CANCELLED\nSession Time (secs): 1\n"));
  EXPECT_TRUE(second.endsWith("Minimum thickness = -1.00 mm\nMaximum thickness = -1.00 mm\n"
                              "Average thickness = 0.00 mm\n\n--------------------\n"));
}

TEST_F(SessionLog, CancelDuringLoadingWritesOpeningAndClosingLinesOnly) {
  auto clock = ClockAt(kStart, kStart);
  tckSessionLog log;
  log.Open(m_model);
  // With no WriteMethod or WriteRun before it, Close still writes the heading, the session time
  // and the closing lines.
  log.Close(-1.0, -1.0, 0.0);
  const QByteArray text = ReadAll(tckSessionLog::LogPath(m_model));
  EXPECT_FALSE(text.contains("Method"));
  EXPECT_FALSE(text.contains("Number of Triangles"));
  EXPECT_TRUE(text.contains("Part Name: "));
  EXPECT_TRUE(text.contains("Session Time (secs): 0\n"));
}

TEST_F(SessionLog, TimeThatCannotBeReadGivesZerosAndMinusOnes) {
  // A null QDateTime has an invalid date, whose parts read as 0, and an invalid time, whose parts
  // read as -1.
  vdScopedClock clock([] { return QDateTime(); });
  tckSessionLog log;
  log.Open(m_model);
  EXPECT_TRUE(log.Record().contains("Date (mm/dd/yyyy): 0 / 0 / 0 \nTime: -1 : -1 : -1 \n"));
}

TEST_F(SessionLog, AModelWithoutAFileHasNoLog) {
  // An empty model path plus the suffix would name a file in the current folder, so the test moves
  // into the empty temporary one. The listing includes hidden files because such a name would
  // start with a dot.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
  tckSessionLog log;
  log.Open(QString());
  log.WriteMethod(0);
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.Close(1, 2, 1.5));
  QDir::setCurrent(previous);
  EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(SessionLog, NothingIsWrittenBeforeClose) {
  tckSessionLog log;
  log.Open(m_model);
  log.WriteMethod(1);
  EXPECT_FALSE(QFile::exists(tckSessionLog::LogPath(m_model)));
  log.Close(1, 1, 1);
  EXPECT_TRUE(QFile::exists(tckSessionLog::LogPath(m_model)));
}

TEST_F(SessionLog, UnwritableFolderSkipsTheLogWithANoteInBatchMode) {
  // CI runs as root, where mode bits do not stop a write: the model's folder is missing instead.
  const QString model = m_dir.filePath(QStringLiteral("gone/part.vd"));
  const vdMessageMode previousMode = vdGetMessageMode();
  vdSetMessageMode(vdMessageMode::Batch);
  // Capturing starts before Open, so the note is caught whichever call prints it. The message mode
  // is put back afterwards to keep later tests unaffected.
  testing::internal::CaptureStderr();
  tckSessionLog log;
  log.Open(model);
  log.WriteMethod(0);
  EXPECT_FALSE(log.Close(1, 2, 1.5));
  const std::string err = testing::internal::GetCapturedStderr();
  vdSetMessageMode(previousMode);
  EXPECT_NE(err.find("session log"), std::string::npos) << err;
  EXPECT_FALSE(QFile::exists(tckSessionLog::LogPath(model)));
}

}  // namespace

/*
 * Checks the points where the program meets its surroundings: clock, dialogs, desktop, child
 * processes, disk space and folders. Most of these functions are called twice over, once with
 * their default behaviour and once with a scoped handler that answers in place of the system. The
 * handlers live in process-wide slots and are undone at the end of their scope, so a test must
 * keep the guard object alive while it calls the function. Without a usable display the dialog
 * functions have to return a cancel at once instead of waiting.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include "vdSeams.h"
#include "vdTestApp.h"

namespace {

// The test main puts every suite but the Gl ones on the offscreen platform.
void EnsureOffscreenApp() { vdtest::EnsureApp(); }

TEST(Seams, ClockCanBeInjectedAndRestored) {
  const QDateTime fixed(QDate(2017, 11, 15), QTime(17, 5, 9));
  {
    // The lambda holds fixed by reference, so fixed is declared outside the block and outlives the
    // clock.
    vdScopedClock clock([&] { return fixed; });
    EXPECT_EQ(vdNow(), fixed);
    EXPECT_EQ(vdNowSeconds(), fixed.toSecsSinceEpoch());
    {
      // An inner clock hides the outer one. Its invalid time must give 0 seconds and not a number
      // computed from an invalid date.
      vdScopedClock broken([] { return QDateTime(); });
      EXPECT_FALSE(vdNow().isValid());
      EXPECT_EQ(vdNowSeconds(), 0);
    }
    // Ending the inner scope brings back the outer clock, not the system time, so the guards nest.
    EXPECT_EQ(vdNow(), fixed);
  }
  EXPECT_GT(vdNow().date().year(), 2000);
}

TEST(Seams, DialogsAnswerCancelWithoutADisplay) {
  // No QApplication in this executable's unit tests: nothing may block or crash.
  vdFileDialogRequest request;
  // A cancelled dialog must leave the output as it was; the preset text and the colour 5 below
  // make a stray write visible.
  QString path = QStringLiteral("kept");
  EXPECT_FALSE(vdRunPlatformFileDialog(request, &path));
  EXPECT_EQ(path, QStringLiteral("kept"));
  QString folder;
  EXPECT_FALSE(vdRunFolderDialog(QStringLiteral("t"), QString(), &folder));
  uint32_t color = 5;
  EXPECT_FALSE(vdRunColorDialog(0x123456, &color));
  EXPECT_EQ(color, 5u);
}

TEST(Seams, HandlersAnswerInsteadOfTheDesktop) {
  vdFileDialogRequest seen;
  vdScopedFileDialog files([&](const vdFileDialogRequest& r, QString* chosen) {
    seen = r;
    *chosen = QStringLiteral("/m/out.vdx");
    return true;
  });
  // Inverts the initial colour, so the answer proves that the argument arrived: 0x0000FF ^
  // 0xFFFFFF is 0xFFFF00.
  vdScopedColorDialog colors([](uint32_t initial, uint32_t* chosen) {
    *chosen = initial ^ 0xFFFFFF;
    return true;
  });
  vdFileDialogRequest request;
  request.open = false;
  request.defaultExtension = QStringLiteral("vdx");
  QString path;
  ASSERT_TRUE(vdRunPlatformFileDialog(request, &path));
  EXPECT_EQ(path, QStringLiteral("/m/out.vdx"));
  // The handler copied the request into seen, which shows that the caller's fields reach it
  // unchanged.
  EXPECT_FALSE(seen.open);
  EXPECT_EQ(seen.defaultExtension, QStringLiteral("vdx"));
  uint32_t color = 0;
  ASSERT_TRUE(vdRunColorDialog(0x0000FF, &color));
  EXPECT_EQ(color, 0xFFFF00u);
}

TEST(Seams, ShellOpenOfAMissingFileIsFileNotFound) {
  QTemporaryDir dir;
  EXPECT_EQ(vdShellOpen(dir.filePath(QStringLiteral("Help/Index.htm"))), vdShellResult::FileNotFound);
  // The same missing file given as a file URL has to be recognised as local and checked for
  // existence too.
  EXPECT_EQ(vdShellOpen(QUrl::fromLocalFile(dir.filePath(QStringLiteral("nope.htm"))).toString()),
            vdShellResult::FileNotFound);
  // An existing page cannot be shown without a GUI application: a failure, never a crash.
  const QString page = dir.filePath(QStringLiteral("Index.htm"));
  QFile f(page);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_EQ(vdShellOpen(page), vdShellResult::Failed);
  std::vector<QString> opened;
  vdScopedShellOpen shell([&](const QString& p) {
    opened.push_back(p);
    return vdShellResult::Opened;
  });
  // With a handler installed the path needs no file behind it; the handler's result is passed on.
  EXPECT_EQ(vdShellOpen(QStringLiteral("/x/Index.htm")), vdShellResult::Opened);
  EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("/x/Index.htm")});
}

TEST(Seams, ProgramsStartWithAnArgumentVector) {
  QTemporaryDir dir;
  // Shell syntax in an argument is just text: the marker file must not appear. touch makes the
  // "done" file after it has gone through the argument before it (a shell would make the marker
  // first), so once "done" is there the child has had its chance to make the marker.
  const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
  ASSERT_FALSE(touch.isEmpty());
  const QString marker = dir.filePath(QStringLiteral("marker"));
  const QString done = dir.filePath(QStringLiteral("done"));
  // The whole text "; touch <marker>" is one argument. To touch it is a relative path through a
  // folder that does not exist, so it reports an error for it and goes on to the next argument.
  ASSERT_TRUE(vdStartProgram(touch, {QStringLiteral("; touch ") + marker, done}));
  QElapsedTimer waited;
  // The child runs on its own after the start call returns, so the test polls every 10 ms and
  // gives up after 30 seconds.
  waited.start();
  while (!QFile::exists(done) && waited.elapsed() < 30000) QThread::msleep(10);
  ASSERT_TRUE(QFile::exists(done)) << "the program never ran";
  EXPECT_FALSE(QFile::exists(marker));
  // An empty program name and a path without a program both have to be reported as failed starts.
  EXPECT_FALSE(vdStartProgram(QString(), {}));
  EXPECT_FALSE(vdStartProgram(dir.filePath(QStringLiteral("no-such-program")), {}));

  QStringList seen;
  vdScopedStartProgram start([&](const QString& program, const QStringList& args) {
    // Program and arguments go into one list, so the comparison also shows that "a b.vd" stayed a
    // single argument despite its blank.
    seen = QStringList{program} + args;
    return true;
  });
  EXPECT_TRUE(
      vdStartProgram(QStringLiteral("Vandrel"), {QStringLiteral("-batch"), QStringLiteral("a b.vd")}));
  EXPECT_EQ(seen,
            (QStringList{QStringLiteral("Vandrel"), QStringLiteral("-batch"), QStringLiteral("a b.vd")}));
}

TEST(Seams, FreeDiskSpaceOfAFileNotYetWritten) {
  QTemporaryDir dir;
  // Neither the file nor its folder "later" exists, so the query has to cope with a path whose
  // last parts are missing.
  EXPECT_GT(vdFreeDiskSpace(dir.filePath(QStringLiteral("later/out.vdx"))), 0);
  vdScopedFreeSpace space([](const QString&) { return int64_t(1024); });
  EXPECT_EQ(vdFreeDiskSpace(dir.path()), 1024);
}

TEST(Seams, ProgramFolderCanBeSetForTests) {
  // Taken before the override, so the reset at the end has something to be compared with.
  const QString real = vdGetProgramFolder();
  EXPECT_TRUE(QDir(real).exists());
  vdSetProgramFolder(QStringLiteral("/opt/vandrel/"));
  // The trailing slash is dropped, so callers can append "/name" without doubling it.
  EXPECT_EQ(vdGetProgramFolder(), QStringLiteral("/opt/vandrel"));
  vdSetProgramFolder(QString());
  EXPECT_EQ(vdGetProgramFolder(), real);
  EXPECT_FALSE(vdGetLoginName().isEmpty());
}

// Unlike the earlier dialog test, this one has an application object, so the offscreen platform
// itself must be what keeps the dialogs from opening.
TEST(SeamsGui, DefaultDialogsDoNotBlockOffscreen) {
  EnsureOffscreenApp();
  vdFileDialogRequest request;
  QString path;
  EXPECT_FALSE(vdRunPlatformFileDialog(request, &path));
  QString folder;
  EXPECT_FALSE(vdRunFolderDialog(QStringLiteral("t"), QString(), &folder));
  uint32_t color = 0;
  EXPECT_FALSE(vdRunColorDialog(0, &color));
  EXPECT_FALSE(vdCanShowModalUi());
}

}  // namespace

/*
 * Checks where temporary files go, how they are created and how a file is replaced in one step.
 * Environment variables and the umask belong to the whole process, so tests that change them put
 * the old values back. The Qt functions and their plain C++ counterparts are held to the same
 * rules. The program also defines its own umask function, which counts changes so that the last
 * test can show that the writer leaves the mask alone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <set>

#include "vdTempFolder.h"
#include "vdTempPath.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

// Every umask call of this test program passes here on its way to the kernel, so a test can tell
// whether the process-wide mask was ever changed (a writer that sets it to 0 and back races every
// other thread that creates a file meanwhile).
namespace {
// Atomic because umask may be called from more than one thread.
std::atomic<int> g_umaskChanges{0};
}  // namespace

// Takes the place of the C library's function of the same name, so it enters the kernel through
// syscall; calling umask here would recurse. Setting the mask already in force is not counted,
// while a switch from 022 to 0 and back counts as two.
extern "C" mode_t umask(mode_t mask) noexcept {
  const auto previous = static_cast<mode_t>(::syscall(SYS_umask, mask));
  if (previous != mask) ++g_umaskChanges;
  return previous;
}

namespace {

// Sets or clears an environment variable for the scope of a test.
class EnvGuard {
 public:
  // Saves the old value before overwriting it; an empty m_old records that the variable was not
  // set. The name is kept as a pointer and must outlive the guard, as the string literals used
  // here do.
  EnvGuard(const char* name, std::optional<QByteArray> value) : m_name(name) {
    if (qEnvironmentVariableIsSet(name)) m_old = qgetenv(name);
    if (value)
      qputenv(name, *value);
    else
      qunsetenv(name);
  }
  ~EnvGuard() {
    if (m_old)
      qputenv(m_name, *m_old);
    else
      qunsetenv(m_name);
  }

 private:
  const char* m_name;
  std::optional<QByteArray> m_old;
};

TEST(TempFolder, TempThenTmpdirThenSystem) {
  struct Case {
    std::optional<QByteArray> temp, tmpdir;
    QString expected;  // empty: the system temp folder
  };
  // An empty TEMP counts as not set and lets TMPDIR decide, and one or more trailing slashes are
  // removed.
  const Case cases[] = {
      {QByteArray("/t/one"), QByteArray("/t/two"), QStringLiteral("/t/one")},
      {QByteArray("/t/one/"), std::nullopt, QStringLiteral("/t/one")},
      {QByteArray(""), QByteArray("/t/two"), QStringLiteral("/t/two")},
      {std::nullopt, QByteArray("/t/two//"), QStringLiteral("/t/two")},
      {std::nullopt, std::nullopt, QString()},
  };
  for (const auto& c : cases) {
    EnvGuard temp("TEMP", c.temp);
    EnvGuard tmpdir("TMPDIR", c.tmpdir);
    // Evaluated while both guards are active, because QDir::tempPath reads TMPDIR itself on Unix.
    const QString expected = c.expected.isEmpty() ? QDir::tempPath() : c.expected;
    EXPECT_EQ(vdGetTempFolder(), expected) << expected.toStdString();
    EXPECT_EQ(vdGetTempFolderWithSlash(), expected + u'/');
    // The deliverables without Qt follow the same rule.
    EXPECT_EQ(QString::fromStdString(vdTempFolderPath()), expected);
  }
}

TEST(TempFolder, TemporaryFilesAreNewAndPrivate) {
  QTemporaryDir dir;
  std::set<QString> seen;
  for (int i = 0; i < 20; ++i) {
    const QString path = vdCreateTempFile(QStringLiteral("conv"), QStringLiteral(".vdx"), dir.path());
    ASSERT_FALSE(path.isEmpty());
    // The files are left in place, so a name handed out twice would show as a failed insert.
    EXPECT_TRUE(seen.insert(path).second) << "name reused: " << path.toStdString();
    const QFileInfo info(path);
    EXPECT_EQ(info.absolutePath(), dir.path());
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("conv")));
    EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".vdx")));
    EXPECT_EQ(info.size(), 0);
    // The masked bits must all be clear: 0600 passes, while 0644 fails on the read bits of group
    // and others.
    EXPECT_EQ(
        info.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup), 0);
  }
  // A missing folder is not created; the empty path is the failure signal.
  EXPECT_TRUE(
      vdCreateTempFile(QStringLiteral("x"), QString(), dir.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(TempFolder, PlainTemporaryFilesAreNewAndPrivate) {
  QTemporaryDir dir;
  const std::string a = vdCreateTempFileIn(dir.path().toStdString(), "conv", ".vdx");
  const std::string b = vdCreateTempFileIn(dir.path().toStdString(), "conv", ".vdx");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  // Same folder, prefix and suffix, so the difference has to come from the generated middle part.
  EXPECT_NE(a, b);
  const QFileInfo info(QString::fromStdString(a));
  EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("conv")));
  EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".vdx")));
  EXPECT_EQ(info.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
  EXPECT_TRUE(vdCreateTempFileIn(dir.filePath(QStringLiteral("missing")).toStdString(), "x", "").empty());
}

TEST(TempFolder, ReplacingWriteLeavesOnlyTheTarget) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("report.xml"));
  ASSERT_TRUE(vdWriteFileReplacing(target, "first"));
  ASSERT_TRUE(vdWriteFileReplacing(target, "second, longer"));
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("second, longer"));
  // Hidden files are listed too, so a leftover working file with a leading dot would be noticed.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("report.xml")});

  QString error;
  // The folders on the way do not exist, so the write must fail and explain itself in the error
  // text.
  EXPECT_FALSE(vdWriteFileReplacing(dir.filePath(QStringLiteral("no/such/folder/x.txt")), "x", &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(TempFolder, ReplacingWriteKeepsTheModeOfTheFileItReplaces) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("keep.txt"));
  ASSERT_TRUE(vdWriteFileReplacing(target, "a"));
  // Mode 0640, chosen to differ from the 0644 that a new file gets under the common umask 022.
  QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  ASSERT_TRUE(vdWriteFileReplacing(target, "b"));
  const QFileDevice::Permissions p = QFile::permissions(target);
  EXPECT_TRUE(p & QFileDevice::WriteOwner);
  EXPECT_TRUE(p & QFileDevice::ReadGroup);
  EXPECT_FALSE(p & QFileDevice::ReadOther);  // a fresh file would have got it from the umask
}

// A new file gets 0666 less the umask, and the writer never changes the process-wide umask to
// find that out.
TEST(TempFolder, ReplacingWriteNeverChangesTheUmask) {
  QTemporaryDir dir;
  // This call goes through the counting function as well, which is why the counter is cleared
  // after it.
  const mode_t saved = ::umask(027);
  g_umaskChanges = 0;
  const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
  const bool written = vdWriteFileReplacing(fresh, "new");
  const bool replaced = vdWriteFileReplacing(fresh, "again");
  // Copied before the old mask is restored, since that call may count as a change too.
  const int changes = g_umaskChanges;
  ::umask(saved);
  // Fatal checks come after the restore, because an early return would otherwise leave 027 in
  // force for later tests.
  ASSERT_TRUE(written);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(changes, 0);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
  // The mask 0777 strips the file type bits. 0666 less 027 is 0640, and the replacing write has
  // kept it.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace

// Clock and free-disk-space seams, and the places the program and the user's data live.
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <mutex>
#include <vector>

#include "vdSeams.h"

namespace {

// Answers the current time, the free disk space, the program and data folders and the login name,
// where a caller may replace the first three at run time. The replacements sit in globals behind
// one mutex. Readers copy a handler under the lock and call it after release, so a handler can
// itself call these functions without deadlock. An empty handler or folder name brings back the
// system's own answer.
std::mutex g_lock;
vdClockHandler g_clock;
vdFreeSpaceHandler g_freeSpace;
QString g_programFolder;

}  // namespace

vdClockHandler vdSetClock(vdClockHandler handler) {
  std::lock_guard<std::mutex> guard(g_lock);
  vdClockHandler previous = std::move(g_clock);
  g_clock = std::move(handler);
  return previous;
}

QDateTime vdNow() {
  vdClockHandler clock;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    clock = g_clock;
  }
  return clock ? clock() : QDateTime::currentDateTime();
}

int64_t vdNowSeconds() {
  const QDateTime now = vdNow();
  // An invalid time from an installed clock gives 0, the same value as the epoch itself.
  return now.isValid() ? now.toSecsSinceEpoch() : 0;
}

vdFreeSpaceHandler vdSetFreeSpaceHandler(vdFreeSpaceHandler handler) {
  std::lock_guard<std::mutex> guard(g_lock);
  vdFreeSpaceHandler previous = std::move(g_freeSpace);
  g_freeSpace = std::move(handler);
  return previous;
}

int64_t vdFreeDiskSpace(const QString& path) {
  vdFreeSpaceHandler handler;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    handler = g_freeSpace;
  }
  if (handler) return handler(path);
  // The nearest existing folder: the output file usually does not exist yet.
  QFileInfo info(path);
  QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
  // Climbs until a folder exists: for /a/b/c/out.pdf with only /a present it tries /a/b/c, /a/b,
  // then /a. The root is its own parent, which ends the loop.
  while (!folder.isEmpty() && !QFileInfo(folder).exists()) {
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent == folder) break;
    folder = parent;
  }
  QStorageInfo storage(folder);
  // -1 means the space is unknown, as distinct from 0 for a full disk.
  if (!storage.isValid() || !storage.isReady()) return -1;
  return storage.bytesAvailable();
}

QString vdGetProgramFolder() {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_programFolder.isEmpty()) return g_programFolder;
  }
  // /proc/self/exe works before (and without) a QCoreApplication.
  const QFileInfo exe(QStringLiteral("/proc/self/exe"));
  return exe.canonicalFilePath().isEmpty() ? QDir::currentPath()
                                           : QFileInfo(exe.canonicalFilePath()).absolutePath();
}

void vdSetProgramFolder(const QString& folder) {
  std::lock_guard<std::mutex> guard(g_lock);
  // Trailing slashes are then cut, so "/opt/app//" is kept as "/opt/app", while a lone "/"
  // survives.
  g_programFolder = folder;
  while (g_programFolder.size() > 1 && g_programFolder.endsWith(u'/')) g_programFolder.chop(1);
}

QString vdGetAppDataFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/.local/share");
  QDir().mkpath(folder);
  return folder;
}

QString vdGetLoginName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf answers -1 when the system sets no limit.
  if (size <= 0) size = 16384;
  std::vector<char> buffer(static_cast<size_t>(size));
  passwd entry{};
  passwd* found = nullptr;
  // The name points into the local buffer, so it is converted before returning. The environment is
  // asked only when this lookup fails.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return QString::fromLocal8Bit(found->pw_name);
  for (const char* name : {"USER", "LOGNAME"}) {
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty()) return value;
  }
  return QString();
}

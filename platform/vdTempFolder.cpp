#include "vdTempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

QString StripSlash(QString folder) {
  while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
  return folder;
}

QString RandomPart() {
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  QString part;
  for (int i = 0; i < 10; ++i) part += QChar::fromLatin1(kDigits[QRandomGenerator::global()->bounded(36)]);
  return part;
}

// Creates the file with O_EXCL so that nobody else's file (or a planted link) is ever reused.
QString CreateExclusive(const QString& folder, const QString& prefix, const QString& suffix) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString path = folder + u'/' + prefix + RandomPart() + suffix;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return QString();
  }
  return QString();
}

}  // namespace

QString vdGetTempFolder() {
  for (const char* name : {"TEMP", "TMPDIR"}) {
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty()) return StripSlash(value);
  }
  return StripSlash(QDir::tempPath());
}

QString vdGetTempFolderWithSlash() {
  const QString folder = vdGetTempFolder();
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString vdCreateTempFile(const QString& prefix, const QString& suffix, const QString& folder) {
  return CreateExclusive(folder.isEmpty() ? vdGetTempFolder() : StripSlash(folder), prefix, suffix);
}

QString vdCreateTempFileBeside(const QString& targetPath) {
  const QFileInfo info(targetPath);
  return CreateExclusive(info.absolutePath(), QStringLiteral(".") + info.fileName() + u'.',
                         QStringLiteral(".tmp"));
}

bool vdWriteFileReplacing(const QString& path, const QByteArray& bytes, QString* error) {
  // QSaveFile writes into a new temporary file in the target's folder and renames it over the
  // target only once everything is on disk; a failed write leaves the target as it was and no
  // temporary file behind. A replaced file keeps its mode, a new one gets the usual mode for the
  // user (0666 less the umask, applied by the kernel: the process umask is never touched).
  QSaveFile file(path);
  auto fail = [&] {
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
  };
  if (!file.open(QIODevice::WriteOnly)) return fail();
  if (file.write(bytes) != bytes.size()) return fail();
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

#include "vdTempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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
  auto fail = [&](const QString& why, const QString& temp) {
    if (!temp.isEmpty()) QFile::remove(temp);
    if (error) *error = why;
    return false;
  };
  const QString temp = vdCreateTempFileBeside(path);
  if (temp.isEmpty())
    return fail(QStringLiteral("cannot create a temporary file beside %1").arg(path), QString());
  QFile file(temp);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(file.errorString(), temp);
  if (file.write(bytes) != bytes.size() || !file.flush()) return fail(file.errorString(), temp);
  ::fsync(file.handle());
  file.close();
  // Keep the mode of a file being replaced; new files get the usual mode for the user.
  if (QFileInfo::exists(path)) {
    QFile::setPermissions(temp, QFile::permissions(path));
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(temp).constData(), 0666 & ~mask);
  }
  if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
    return fail(QString::fromLocal8Bit(strerror(errno)), temp);
  return true;
}

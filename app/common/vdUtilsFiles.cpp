// Files and folders of the shared utilities: the settings path and folders, folder creation,
// the read-only test, the text-file writer, temporary results and install documents.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

#include "common/vdUtils.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdStrings.h"
#include "vdTempFolder.h"

namespace {

std::mutex g_lock;
std::function<bool(QString*)> g_installVariableSource;

// Creates one level; true when the folder exists afterwards (a file of that name is no folder).
bool MakeFolder(const QString& path) {
  if (QFileInfo(path).isDir()) return true;
  QDir().mkdir(path);
  return QFileInfo(path).isDir();
}

QString FillFormat(const QString& format, const QString& path) {
  const qsizetype at = format.indexOf(QLatin1String("%s"));
  if (at >= 0) return QString(format).replace(at, 2, path);
  return format + u'\n' + path;
}

}  // namespace

void vdSetInstallVariableSource(std::function<bool(QString*)> source) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_installVariableSource = std::move(source);
}

QString vdGetDefaultSettingsPath(const QString& folderName) {
  return vdGetAppDataFolder() + u'/' + folderName + QStringLiteral("/Options/") +
         QLatin1String(vdSettingsFileName);
}

bool vdCreateSettingsFolders(const QString& folderName) {
  const QString base = vdGetAppDataFolder() + u'/' + folderName;
  bool ok = true;
  for (const QString& folder : {base, base + QStringLiteral("/Options")}) {
    if (!MakeFolder(folder)) {
      vdMessageBox(QStringLiteral("Could not create the folder %1").arg(folder), vdMB_OK | vdMB_ICONERROR);
      ok = false;
    }
  }
  return ok;
}

int vdCreateFolder(const QString& folderPath, const QString& messageFormat) {
  // Any failure counts, also one the system gives no reason for: the caller must not go on to
  // write into a folder that is not there.
  if (!folderPath.isEmpty() && MakeFolder(folderPath)) return 1;
  vdMessageBox(FillFormat(messageFormat, folderPath), vdMB_OK | vdMB_ICONERROR);
  return 0;
}

bool vdIsReadOnlyFile(const QString& path) {
  // Mode bits, not access(): as root every file would count as writable.
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) return false;
  return !(info.permissions() & QFileDevice::WriteOwner);
}

bool vdWriteTextFile(const QString& path, const QString& text) {
  if (!path.isEmpty() && vdWriteFileReplacing(path, text.toUtf8())) return true;
  vdMessageBox(vdLoadString(61574) + u' ' + path, vdMB_OK | vdMB_ICONERROR);
  return false;
}

bool vdDeleteTempResults(const QString& path) {
  if (vdGetExtension(QFileInfo(path).fileName()).compare(QLatin1String("vdr"), Qt::CaseInsensitive) != 0)
    return false;
  return QFile::remove(path);
}

bool vdCopyInstallDocument(const QString& subFolder, const QString& fileName, const QString& targetFolder) {
  std::function<bool(QString*)> source;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    source = g_installVariableSource;
  }
  QString variable;
  if (!source || !source(&variable) || variable.isEmpty()) return false;
  QString install = qEnvironmentVariable(variable.toLocal8Bit().constData());
  if (install.isEmpty()) return false;
  if (!install.endsWith(u'/')) install += u'/';
  QFile in(install + QStringLiteral("Documents/") + subFolder + u'/' + fileName);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) return false;
  return vdWriteFileReplacing(targetFolder + u'/' + fileName, bytes);
}

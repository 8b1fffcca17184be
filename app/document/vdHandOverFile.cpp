/*
 * Tests an opened file against the hand-over rule and deletes it when the rule holds. The checks
 * on the arguments alone come first, so the disk is asked only about paths that passed them.
 */
#include "document/vdHandOverFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "document/vdModelHeader.h"
#include "vdTempFolder.h"

bool vdIsHandOverFile(const QString& path, vdOpenOrigin origin, bool importMode, const vdModelHeader& header,
                      const QString& tempFolder) {
  if (origin == vdOpenOrigin::UserOpened || importMode) return false;
  if (header.CadNameContains("CATIA V6")) return false;
  const QFileInfo file(path);
  if (file.suffix().compare(QLatin1String("vd"), Qt::CaseInsensitive) != 0) return false;
  if (!file.isFile()) return false;
  // Compare real folders: the temp folder is often reached through a link, and a path may carry
  // "." or ".." parts.
  const QString folder = QFileInfo(file.canonicalFilePath()).canonicalPath();
  // canonicalPath() is empty for a folder that does not exist; without the empty checks below, two
  // failed look-ups would compare as equal folders.
  const QString temp = QDir(tempFolder.isEmpty() ? vdGetTempFolder() : tempFolder).canonicalPath();
  return !folder.isEmpty() && !temp.isEmpty() && folder == temp;
}

bool vdRemoveHandOverFile(const QString& path, vdOpenOrigin origin, bool importMode,
                          const vdModelHeader& header, const QString& tempFolder) {
  if (!vdIsHandOverFile(path, origin, importMode, header, tempFolder)) return false;
  return QFile::remove(path);
}

/*
 * Finds the picture of an id by trying each source in turn and returning the first that loads;
 * only registered images are kept in memory, the others are read again on every call.
 */
#include "controls/vdBitmapResource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {
// Built on first use, so registering works even during static initialisation.
QHash<int, QImage>& Registered() {
  static QHash<int, QImage> images;
  return images;
}
}  // namespace

void vdRegisterBitmapResource(int id, const QImage& image) {
  if (image.isNull())
    Registered().remove(id);
  else
    Registered().insert(id, image);
}

QImage vdLoadBitmapResource(int id) {
  auto it = Registered().constFind(id);
  if (it != Registered().constEnd()) return it.value();
  const QString name = QString::number(id);
  for (const char* ext : {".png", ".bmp"}) {
    QImage img(QStringLiteral(":/bitmaps/") + name + QLatin1String(ext));
    if (!img.isNull()) return img;
  }
  // The program's folder is known only once the application object exists.
  if (QCoreApplication::instance()) {
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/bitmaps"));
    for (const char* ext : {".png", ".bmp"}) {
      const QString path = dir.filePath(name + QLatin1String(ext));
      if (QFileInfo::exists(path)) {
        QImage img(path);
        if (!img.isNull()) return img;
      }
    }
  }
  return QImage();
}

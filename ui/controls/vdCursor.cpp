/*
 * Maps a mouse mode to its cursor and puts it on a widget. SetForMode answers system modes
 * directly; for a bitmap mode it loads the picture by id, has BuildCursorImage cut out the white,
 * and keeps the result in m_held. System cursors and the arrow fallback leave m_held as it was, so
 * it can differ from the cursor last returned.
 */
#include "controls/vdCursor.h"

#include "controls/vdBitmapResource.h"

#include <QPixmap>
#include <QWidget>

int vdCursor::BitmapIdForMode(int mode) {
  switch (mode) {
    case 1: return 188;
    case 4: return 219;
    case 6: return 320;
    case 7: return 321;
    default: return 0;
  }
}

QImage vdCursor::BuildCursorImage(const QImage& bitmap) {
  if (bitmap.isNull()) return QImage();
  // One fixed 32-bit format lets the rows be read as QRgb values; any alpha of the source is
  // dropped here.
  const QImage src = bitmap.convertToFormat(QImage::Format_RGB32);
  QImage out(src.size(), QImage::Format_ARGB32);
  for (int y = 0; y < src.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < src.width(); ++x) {
      const QRgb c = in[x];
      // Only pure white is see-through; near-white stays part of the picture.
      if (qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255)
        o[x] = qRgba(0, 0, 0, 0);
      else
        o[x] = qRgba(qRed(c), qGreen(c), qBlue(c), 255);
    }
  }
  return out;
}

QCursor vdCursor::SetForMode(int mode, QWidget* target) {
  QCursor cursor;
  switch (mode) {
    case 0: cursor = QCursor(Qt::CrossCursor); break;
    case 2: cursor = QCursor(Qt::SizeAllCursor); break;
    case 3: cursor = QCursor(Qt::SizeVerCursor); break;
    case 1:
    case 4:
    case 6:
    case 7: {
      const QImage img = BuildCursorImage(vdLoadBitmapResource(BitmapIdForMode(mode)));
      if (img.isNull()) {
        cursor = QCursor(Qt::ArrowCursor);
      } else {
        // The hot spot is given explicitly because Qt would otherwise take the centre of the
        // pixmap.
        cursor = QCursor(QPixmap::fromImage(img), 0, 0);
        m_held = cursor;  // replaces (and so releases) the previous bitmap cursor
      }
      break;
    }
    default: cursor = QCursor(Qt::ArrowCursor); break;
  }
  if (target) target->setCursor(cursor);
  return cursor;
}

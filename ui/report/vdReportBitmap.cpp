/*
 * Turns pictures into bitmap bytes and files, and grabs the contents of widgets as pictures. To
 * write a file, the picture is packed first, then the table size is read back from the packed
 * header to work out where the pixels start. Capturing is a separate path: the whole-window call
 * passes the widget's rectangle to the area call, which reports a failure with a message box.
 * Packing and writing show no message here and report failure only through an empty array or
 * false.
 */
#include "report/vdReportBitmap.h"

#include <QWidget>
#include <cstdint>
#include <cstring>

#include "vdMessageBox.h"
#include "vdTempFolder.h"

namespace {

// Shifts and masks put the low byte first whatever the byte order of the machine.
void Put16(QByteArray* out, uint16_t v) {
  out->append(char(v & 0xFF));
  out->append(char(v >> 8));
}
void Put32(QByteArray* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->append(char((v >> (8 * i)) & 0xFF));
}

constexpr uint64_t kFileHeaderSize = 14;
constexpr uint64_t kInfoHeaderSize = 40;

}  // namespace

QByteArray vdBitmapToDib(const QImage& source, int compression) {
  if (source.isNull() || source.width() <= 0 || source.height() <= 0 || compression != 0) return QByteArray();
  QImage image = source;
  int bits = 32;
  switch (image.format()) {
    case QImage::Format_Indexed8: bits = 8; break;
    case QImage::Format_RGB555: bits = 16; break;
    case QImage::Format_RGB888: bits = 24; break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: bits = 32; break;
    // bits keeps its initial 32, which matches the format converted to here.
    default: image = image.convertToFormat(QImage::Format_ARGB32); break;
  }
  const uint64_t width = uint64_t(image.width()), height = uint64_t(image.height());
  // Rounds a row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
  // words, so 16 bytes, of which 15 hold pixels and 1 is padding.
  const uint64_t rowBytes = ((width * uint64_t(bits) + 31) / 32) * 4;
  const uint64_t imageSize = rowBytes * height;
  const uint64_t tableEntries = bits <= 8 ? (uint64_t(1) << bits) : 0;
  const uint64_t total = kFileHeaderSize + kInfoHeaderSize + 4 * tableEntries + imageSize;
  // The sum is made in 64 bits, so an oversized picture is caught here before its size could wrap
  // in the header's 32-bit fields.
  if (total > 0xFFFFFFFFull) return QByteArray();

  QByteArray out;
  out.reserve(int(total - kFileHeaderSize));
  Put32(&out, uint32_t(kInfoHeaderSize));
  Put32(&out, uint32_t(width));
  Put32(&out, uint32_t(height));  // positive: rows bottom-up
  Put16(&out, 1);
  Put16(&out, uint16_t(bits));
  Put32(&out, 0);  // uncompressed
  Put32(&out, uint32_t(imageSize));
  Put32(&out, 0);
  Put32(&out, 0);
  Put32(&out, uint32_t(tableEntries));
  Put32(&out, 0);
  if (tableEntries) {
    const QList<QRgb> table = image.colorTable();
    for (uint64_t i = 0; i < tableEntries; ++i) {
      // A shorter colour table is filled up with zero entries, because the header announces 256
      // and the pixel rows must start right after that many.
      const QRgb c = i < uint64_t(table.size()) ? table[int(i)] : 0;
      out.append(char(qBlue(c)));
      out.append(char(qGreen(c)));
      out.append(char(qRed(c)));
      out.append(char(0));
    }
  }
  const int padding = int(rowBytes - (width * uint64_t(bits) / 8));
  for (int y = image.height() - 1; y >= 0; --y) {
    const uchar* line = image.constScanLine(y);
    switch (bits) {
      case 8: out.append(reinterpret_cast<const char*>(line), image.width()); break;
      case 16:
        for (int x = 0; x < image.width(); ++x) {
          // Qt keeps RGB555 as native 16-bit words with the top bit clear, the order the file wants.
          uint16_t v;
          memcpy(&v, line + 2 * x, 2);
          Put16(&out, uint16_t(v & 0x7FFF));
        }
        break;
      case 24:
        for (int x = 0; x < image.width(); ++x) {
          // Format_RGB888 holds red first in memory while the file wants blue first, so the three
          // bytes are turned round.
          out.append(char(line[3 * x + 2]));
          out.append(char(line[3 * x + 1]));
          out.append(char(line[3 * x]));
        }
        break;
      default:
        for (int x = 0; x < image.width(); ++x) {
          const QRgb c = reinterpret_cast<const QRgb*>(line)[x];
          out.append(char(qBlue(c)));
          out.append(char(qGreen(c)));
          out.append(char(qRed(c)));
          out.append(char(qAlpha(c)));
        }
        break;
    }
    out.append(QByteArray(padding, '\0'));
  }
  return out;
}

bool vdWriteBitmapFile(const QImage& image, const QString& path) {
  if (path.isEmpty()) return false;
  const QByteArray dib = vdBitmapToDib(image, 0);
  if (dib.isEmpty()) return false;
  // The entry count sits 32 bytes into the packed header, so a change to the order of the fields
  // in vdBitmapToDib must be followed here. The uchar casts keep bytes above 127 from being
  // extended as negative numbers.
  const uint32_t colours = uint32_t(uchar(dib[32])) | uint32_t(uchar(dib[33])) << 8 |
                           uint32_t(uchar(dib[34])) << 16 | uint32_t(uchar(dib[35])) << 24;
  QByteArray file;
  file.reserve(int(kFileHeaderSize) + dib.size());
  Put16(&file, 0x4D42);  // "BM"
  Put32(&file, uint32_t(kFileHeaderSize + uint64_t(dib.size())));
  Put16(&file, 0);
  Put16(&file, 0);
  // The offset of the pixels from the start of the file: 14 + 40 + 4 x 256 = 1078 for an 8-bit
  // picture, 54 for one without a table.
  Put32(&file, uint32_t(kFileHeaderSize + kInfoHeaderSize + 4 * uint64_t(colours)));
  file += dib;
  return vdWriteFileReplacing(path, file);
}

QImage vdCaptureWindowBitmap(QWidget* widget, int width, int height) {
  // The empty rectangle only avoids reading a null widget; the called function does the reporting.
  return vdCaptureWindowArea(widget, widget ? widget->rect() : QRect(), width, height);
}

QImage vdCaptureWindowArea(QWidget* widget, const QRect& area, int width, int height) {
  if (!widget || width <= 0 || height <= 0 || area.isEmpty()) {
    vdMessageBoxId(61530, vdMB_OK | vdMB_ICONERROR);
    return QImage();
  }
  QImage picture = widget->grab(area).toImage();
  if (picture.isNull()) {
    vdMessageBoxId(61530, vdMB_OK | vdMB_ICONERROR);
    return QImage();
  }
  // On a high-density screen grab can return more pixels than the area measures, so the real pixel
  // size is compared. The proportions of the area are not kept.
  if (picture.width() != width || picture.height() != height)
    picture = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // This format goes through vdBitmapToDib without another conversion.
  return picture.convertToFormat(QImage::Format_RGB32);
}

// ".bmp" files: header fields at their offsets, tables, padding, pixels read back.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "report/vdReportBitmap.h"

namespace {

// Writes small test pictures through vdWriteBitmapFile and checks the bytes on disk against a BMP
// layout worked out here. U32 and U16 put header fields together byte by byte, lowest byte first,
// so the checks do not depend on the machine's byte order or alignment. Pattern makes the pictures
// and WriteAndRead turns each into raw bytes. QImage then loads the same file as a second reader
// of the pixels. The last test covers inputs that must be refused.
uint32_t U32(const QByteArray& b, int at) {
  return uint32_t(uchar(b[at])) | uint32_t(uchar(b[at + 1])) << 8 | uint32_t(uchar(b[at + 2])) << 16 |
         uint32_t(uchar(b[at + 3])) << 24;
}
uint16_t U16(const QByteArray& b, int at) { return uint16_t(uchar(b[at]) | uchar(b[at + 1]) << 8); }

// A picture whose pixel (x, y) has a colour that names it.
QImage Pattern(int w, int h, QImage::Format format) {
  // The colours are set in RGB32 because setPixel on an indexed picture takes a table index, not a
  // colour. For the 4 x 3 pictures used here red and green both peak at 128 (40 * 3 + 8 and 60 * 2
  // + 8), so no channel overflows its byte.
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(40 * x + 8, 60 * y + 8, (x * 7 + y * 13) % 256 & 0xF8));
  if (format == QImage::Format_Indexed8) return image.convertToFormat(format, Qt::ThresholdDither);
  return image.convertToFormat(format);
}

QByteArray WriteAndRead(const QImage& image, const QString& path) {
  EXPECT_TRUE(vdWriteBitmapFile(image, path));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// The pixel offset is 14 bytes of file header plus 40 of info header, 54 in all; a table of 256
// four-byte colours moves it to 54 + 1024 = 1078.
struct BmpCase {
  QImage::Format format;
  int bits;
  uint32_t offset;
  uint32_t colours;
};

TEST(vdReportBitmapTest, HeadersPaddingAndPixelsForEachDepthAndWidth) {
  const BmpCase cases[] = {{QImage::Format_RGB888, 24, 54, 0},
                           {QImage::Format_RGB32, 32, 54, 0},
                           {QImage::Format_ARGB32, 32, 54, 0},
                           {QImage::Format_Indexed8, 8, 1078, 256},
                           {QImage::Format_RGB555, 16, 54, 0}};
  QTemporaryDir dir;
  for (const BmpCase& c : cases) {
    for (int width = 1; width <= 4; ++width) {
      SCOPED_TRACE(testing::Message() << "bits " << c.bits << " width " << width);
      const int height = 3;
      const QImage image = Pattern(width, height, c.format);
      const QString path = dir.filePath(QStringLiteral("p%1_%2.bmp").arg(c.bits).arg(width));
      const QByteArray b = WriteAndRead(image, path);
      // Rows are padded to whole four-byte units. At 24 bits, width 3 gives (72 + 31) / 32 = 3
      // units, so 12 bytes for 9 used; width 4 fills its 12 bytes exactly.
      const uint32_t row = ((uint32_t(width) * uint32_t(c.bits) + 31) / 32) * 4;
      // This has to be an ASSERT: the checks below index into the bytes and would run past the end
      // of a short file.
      ASSERT_EQ(uint32_t(b.size()), c.offset + row * height);
      EXPECT_EQ(U16(b, 0), 0x4D42);
      EXPECT_EQ(U32(b, 2), uint32_t(b.size()));
      EXPECT_EQ(U32(b, 6), 0u);
      EXPECT_EQ(U32(b, 10), c.offset);
      EXPECT_EQ(U32(b, 14), 40u);
      EXPECT_EQ(U32(b, 18), uint32_t(width));
      EXPECT_EQ(U32(b, 22), uint32_t(height));
      EXPECT_EQ(U16(b, 26), 1);
      EXPECT_EQ(U16(b, 28), c.bits);
      EXPECT_EQ(U32(b, 30), 0u);
      EXPECT_EQ(U32(b, 34), row * height);
      EXPECT_EQ(U32(b, 38), 0u);
      EXPECT_EQ(U32(b, 42), 0u);
      EXPECT_EQ(U32(b, 46), c.colours);
      EXPECT_EQ(U32(b, 50), 0u);
      // The padding bytes of every row are zero.
      const uint32_t used = uint32_t(width) * uint32_t(c.bits) / 8;
      for (int r = 0; r < height; ++r)
        for (uint32_t p = used; p < row; ++p) EXPECT_EQ(b[int(c.offset + r * row + p)], '\0');
      // Bottom row first: the file's first row is the picture's last.
      if (c.bits == 24) {
        // A 24-bit pixel is stored blue, green, red.
        const QRgb last = image.pixel(0, height - 1);
        EXPECT_EQ(uchar(b[int(c.offset)]), qBlue(last));
        EXPECT_EQ(uchar(b[int(c.offset) + 1]), qGreen(last));
        EXPECT_EQ(uchar(b[int(c.offset) + 2]), qRed(last));
      }
      QImage back(path);
      ASSERT_FALSE(back.isNull());
      ASSERT_EQ(back.size(), image.size());
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          // 5-5-5 keeps five bits a channel; readers widen them in their own way.
          const QRgb mask = c.bits == 16 ? 0xF8F8F8 : 0xFFFFFF;
          // Green 68 is stored as 8 of 31 and may be read back as 64 or 66; under the mask both
          // are 64. Both masks also drop alpha.
          EXPECT_EQ(back.pixel(x, y) & mask, image.pixel(x, y) & mask);
        }
    }
  }
}

TEST(vdReportBitmapTest, RefusesEmptyPathsAndPictures) {
  QTemporaryDir dir;
  EXPECT_FALSE(vdWriteBitmapFile(QImage(2, 2, QImage::Format_RGB32), QString()));
  EXPECT_FALSE(vdWriteBitmapFile(QImage(), dir.filePath(QStringLiteral("e.bmp"))));
  // A refused picture must not leave an empty file behind.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("e.bmp"))));
  EXPECT_TRUE(vdBitmapToDib(QImage(2, 2, QImage::Format_RGB32), 3).isEmpty());  // bit fields
  EXPECT_FALSE(vdWriteBitmapFile(QImage(2, 2, QImage::Format_RGB32), dir.filePath(QStringLiteral("no/such.bmp"))));
}

}  // namespace

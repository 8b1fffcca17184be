// Pictures for the report: capture of a window's area, and ".bmp" files.
//
// vdBitmapToDib packs a picture as the information header (40 bytes), the colour table and the
// pixel rows (bottom row first, each padded to 4 bytes), field by field, little-endian: 8-bit
// indexed pictures with 256 table entries, 16-bit ones as 5-5-5, 24- and 32-bit ones without a
// table; any other format is packed as 32 bits. vdWriteBitmapFile puts the 14-byte file header
// before it and writes the file through a temporary file beside it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QWidget;

// The packed bitmap (header, table, rows); empty for an empty picture, for a compression other
// than 0, or when the file would pass 2^32 - 1 bytes.
QByteArray vdBitmapToDib(const QImage& image, int compression = 0);
// False for an empty path, a picture that cannot be packed, or a file that cannot be written.
bool vdWriteBitmapFile(const QImage& image, const QString& path);
// What the widget shows (its whole area, children included), scaled to width x height. Without a
// widget: message 61530 and a null picture.
QImage vdCaptureWindowBitmap(QWidget* widget, int width, int height);
// The same for an area of the widget (widget coordinates): what the widget and its visible
// children show there, hidden children leaving what lies beneath them.
QImage vdCaptureWindowArea(QWidget* widget, const QRect& area, int width, int height);

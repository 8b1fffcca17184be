// The splash screen's built-in picture, drawn in code so that the program needs no picture file.
#include "frames/vdSplashScreen.h"

#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

QImage vdSplashScreen::DrawBuiltInBitmap() {
  // Text needs the font database of a GUI application.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QImage();
  QImage picture(kBitmapWidth, kBitmapHeight, QImage::Format_RGB888);
  QPainter p(&picture);
  QLinearGradient gradient(0, 0, 0, kBitmapHeight);
  gradient.setColorAt(0.0, QColor(236, 240, 248));
  gradient.setColorAt(1.0, QColor(96, 122, 168));
  p.fillRect(picture.rect(), gradient);

  // The version line of the splash is painted over the picture in the band from y 25 to 155 at
  // the right; the name goes below it so the two never overlap.
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont name(QStringLiteral("Arial"));
  name.setPixelSize(56);
  name.setBold(true);
  p.setFont(name);
  p.setPen(QColor(20, 32, 64));
  p.drawText(QRect(0, 160, kBitmapWidth, 80), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Vandrel"));
  QFont version(QStringLiteral("Arial"));
  version.setPixelSize(28);
  p.setFont(version);
  p.drawText(QRect(0, 240, kBitmapWidth, 44), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("2.5"));
  p.end();
  return picture;
}

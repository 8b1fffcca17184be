/*
 * Shows a bitmap as a scaled copy made when it is set, not at paint time. Both SetBitmap forms go
 * through Scale, which stores picture and placement together for paintEvent; a null bitmap leaves
 * the old picture standing.
 */
#include "controls/vdImageCtrl.h"

#include "dialogs/vdDialog.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

vdImageCtrl::vdImageCtrl(QWidget* parent) : QWidget(parent) {}

QRect vdImageCtrl::FitRect(const QSize& bitmap, const QSize& target) {
  const int bw = bitmap.width(), bh = bitmap.height();
  const int w = target.width(), h = target.height();
  if (bw <= 0 || bh <= 0 || w <= 0 || h <= 0) return QRect();
  // The tighter side decides: 200 x 100 in 100 x 100 gives min(1.0, 0.5) = 0.5, so 100 x 50 placed
  // at (0, 25).
  const double s = std::min(static_cast<double>(h) / bh, static_cast<double>(w) / bw);
  const int pw = static_cast<int>(bw * s);
  const int ph = static_cast<int>(bh * s);
  // A very thin bitmap can truncate to nothing: 1000 x 1 in 100 x 100 has height 0.1.
  if (pw <= 0 || ph <= 0) return QRect();
  return QRect((w - pw) / 2, (h - ph) / 2, pw, ph);
}

void vdImageCtrl::Scale(const QImage& bitmap, const QRect& target) {
  m_picture = QImage();
  m_placement = QRect();
  const QRect fit = FitRect(bitmap.size(), target.size());
  if (fit.isEmpty()) return;
  m_picture = bitmap.scaled(fit.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  m_placement = fit;
}

void vdImageCtrl::SetBitmap(const QImage& bitmap) {
  if (bitmap.isNull()) return;
  Scale(bitmap, rect());
  repaint();
}

void vdImageCtrl::SetBitmap(const QImage& bitmap, const QRect& target, bool redraw) {
  if (bitmap.isNull()) return;
  m_picture = QImage();
  m_placement = QRect();
  // The old picture is wiped from the screen at once, even when redraw is false.
  repaint();
  Scale(bitmap, target);
  if (redraw) repaint();
}

void vdImageCtrl::Clear() {
  m_picture = QImage();
  m_placement = QRect();
  repaint();
}

void vdImageCtrl::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (m_picture.isNull()) {
    p.fillRect(event->rect(), vdDialog::CurrentBackgroundColor());
    return;
  }
  p.drawImage(m_placement.topLeft(), m_picture);
}

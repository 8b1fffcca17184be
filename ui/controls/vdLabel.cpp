/*
 * Keeps a label's colours in its palette, reapplied by each colour setter, and turns a left-button
 * release into clicked() while the hand switch is on.
 */
#include "controls/vdLabel.h"

#include <QMouseEvent>

vdLabel::vdLabel(QWidget* parent) : QLabel(parent) { ApplyColors(); }

vdLabel::vdLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { ApplyColors(); }

void vdLabel::SetBackgroundColor(const QColor& color) {
  m_background = color;
  ApplyColors();
}

void vdLabel::SetTextColor(const QColor& color) {
  m_text = color;
  ApplyColors();
}

void vdLabel::ApplyColors() {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, m_background);
  pal.setColor(QPalette::WindowText, m_text);
  setPalette(pal);
  // Without this a label does not paint its Window colour.
  setAutoFillBackground(true);
}

void vdLabel::SetHandCursor(bool on) {
  m_hand = on;
  setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void vdLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A press dragged off the label and released outside counts as no click.
  if (m_hand && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
}

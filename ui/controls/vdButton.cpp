#include "controls/vdButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

vdButton::vdButton(QWidget* parent) : QPushButton(parent) {}
vdButton::vdButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void vdButton::SetColor(const QColor& color) {
  m_color = color;
  repaint();
}

QRect vdButton::FaceRect(const QRect& client) {
  // 2-pixel focus ring, 1-pixel outline, 2-pixel push-button frame.
  return client.adjusted(5, 5, -5, -5);
}

void vdButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  const bool pushed = isDown() || isChecked();
  QRect r = rect();

  // 1. The outer ring in the button face; the focus rectangle on top when focused.
  p.fillRect(r, pal.color(QPalette::Button));
  if (hasFocus()) {
    QStyleOptionFocusRect fo;
    fo.initFrom(this);
    fo.rect = r;
    fo.backgroundColor = pal.color(QPalette::Button);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fo, &p, this);
  }
  // 2. A 1-pixel outline in the dark-shadow colour.
  r.adjust(2, 2, -2, -2);
  p.setPen(pal.color(QPalette::Shadow));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
  // 3. The push-button frame.
  r.adjust(1, 1, -1, -1);
  QStyleOptionButton bo;
  bo.initFrom(this);
  bo.rect = r;
  bo.state = (isEnabled() ? QStyle::State_Enabled : QStyle::State_None) |
             (pushed ? QStyle::State_Sunken : QStyle::State_Raised);
  style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &bo, &p, this);
  // 4. The colour face; checkered with the button face while disabled.
  r.adjust(2, 2, -2, -2);
  p.fillRect(r, m_color);
  if (!isEnabled()) {
    p.setPen(pal.color(QPalette::Button));
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left() + ((r.left() + y) & 1); x <= r.right(); x += 2) p.drawPoint(x, y);
  }
  // 5. The text, one pixel right and down while pushed.
  if (!text().isEmpty()) {
    QRect tr = pushed ? r.translated(1, 1) : r;
    p.setFont(font());
    if (isEnabled()) {
      p.setPen(pal.color(QPalette::ButtonText));
      p.drawText(tr, Qt::AlignCenter, text());
    } else {
      p.setPen(pal.color(QPalette::Light));
      p.drawText(tr.translated(1, 1), Qt::AlignCenter, text());
      p.setPen(pal.color(QPalette::Disabled, QPalette::Text));
      p.drawText(tr, Qt::AlignCenter, text());
    }
  }
}

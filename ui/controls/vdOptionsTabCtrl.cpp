/*
 * Draws the whole tab bar itself, with equal tab widths and colours fetched anew at each paint. Qt
 * still handles layout and clicks: tabSizeHint supplies the size from which tabRect comes.
 */
#include "controls/vdOptionsTabCtrl.h"

#include "common/vdUtils.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

vdOptionsTabCtrl::vdOptionsTabCtrl(QWidget* parent) : QTabBar(parent) {
  setExpanding(false);
  setDrawBase(false);
  setUsesScrollButtons(false);
}

QColor vdOptionsTabCtrl::BackgroundColor() {
  // The colour holds red in its low byte, so it is unpacked byte by byte.
  const uint32_t ref = vdGetCadBackColor();
  return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                static_cast<int>((ref >> 16) & 0xFF));
}

QSize vdOptionsTabCtrl::tabSizeHint(int /*index*/) const {
  // Fixed width: every tab as wide as the widest text.
  const QFontMetrics fm(font());
  int width = 0;
  for (int i = 0; i < count(); ++i) width = std::max(width, fm.horizontalAdvance(tabText(i)));
  // The margins are added to the widest text: 60 pixels of text make each tab 84 wide.
  return QSize(width + 24, fm.height() + 10);
}

void vdOptionsTabCtrl::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QColor back = BackgroundColor();
  p.fillRect(event->rect(), back);
  for (int i = 0; i < count(); ++i) {
    const QRect r = tabRect(i);
    p.fillRect(r, back);
    p.setPen(QColor(128, 128, 128));
    // Other tabs start 2 pixels lower, so the current one stands out.
    p.drawRect(r.adjusted(0, i == currentIndex() ? 0 : 2, -1, 0));
    p.setPen(TextColor());
    QFont f = font();
    f.setBold(i == currentIndex());
    p.setFont(f);
    p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, tabText(i).left(kMaxTextLength));
  }
}

/*
 * Splits mouse input on the bar between a collapse button at its centre and ordinary dragging, and
 * paints the bar. The owner's state is asked afresh on each event, so a change of mode needs no
 * call here beyond a repaint. m_dragging links press, move and release: it is set by a left press
 * off the button and keeps the button inactive until that drag ends.
 */
#include "frames/vdSplitterHandle.h"

#include "frames/vdSplitterWnd.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

namespace {
const QColor kBarColor(204, 197, 151);
const QColor kArrowColor(87, 40, 41);
}  // namespace

vdSplitterHandle::vdSplitterHandle(Qt::Orientation orientation, vdSplitterWnd* parent)
    : QSplitterHandle(orientation, parent), m_owner(parent) {
  // Without tracking, moves arrive only while a button is held, and the cursor could not change on
  // hover.
  setMouseTracking(true);
}

// Negative above or left of the centre: on a vertical bar 600 pixels high, y 270 gives -30.
int vdSplitterHandle::OffsetFromCentre(const QPoint& pos) const {
  // The bar runs across the splitter's orientation: vertical bar for side-by-side panes.
  return orientation() == Qt::Horizontal ? pos.y() - height() / 2 : pos.x() - width() / 2;
}

bool vdSplitterHandle::IsOnButton(const QPoint& pos) const {
  // The comparison is strict, so a point exactly the half length away is already off the button,
  // on both sides.
  return m_owner->IsCollapseButtonEnabled() &&
         std::abs(OffsetFromCentre(pos)) < vdSplitterWnd::kButtonHalfLength;
}

void vdSplitterHandle::UpdateCursor(bool onButton) {
  if (!m_owner->IsResizable() || onButton)
    setCursor(Qt::ArrowCursor);
  else
    setCursor(orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void vdSplitterHandle::mousePressEvent(QMouseEvent* event) {
  if (!m_owner->IsResizable()) {
    event->accept();  // the bar cannot be dragged outside critical-regions mode
    return;
  }
  if (event->button() == Qt::LeftButton && IsOnButton(event->position().toPoint())) {
    event->accept();  // a press on the button does nothing; its release toggles
    return;
  }
  if (event->button() == Qt::LeftButton) m_dragging = true;
  QSplitterHandle::mousePressEvent(event);
}

void vdSplitterHandle::mouseMoveEvent(QMouseEvent* event) {
  if (!m_owner->IsResizable()) {
    UpdateCursor(false);
    event->accept();
    return;
  }
  const bool onButton = IsOnButton(event->position().toPoint());
  // A drag that passes over the button keeps the resize cursor and goes on moving the bar.
  UpdateCursor(onButton && !m_dragging);
  if (onButton && !m_dragging) {
    m_overButton = true;
    event->accept();
    return;
  }
  m_overButton = false;
  QSplitterHandle::mouseMoveEvent(event);
}

void vdSplitterHandle::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_owner->IsResizable()) {
    event->accept();
    return;
  }
  if (event->button() != Qt::LeftButton) {
    QSplitterHandle::mouseReleaseEvent(event);
    return;
  }
  // The press on the button was never passed to the base class, so its release is not passed on
  // either.
  if (IsOnButton(event->position().toPoint()) && !m_dragging) {
    event->accept();
    m_owner->ToggleCollapse();
    return;
  }
  // A drag that ends over the button is only a drag: it never toggles.
  m_dragging = false;
  QSplitterHandle::mouseReleaseEvent(event);
}

void vdSplitterHandle::paintEvent(QPaintEvent* event) {
  // With fewer than two panes there is nothing to collapse, so the standard bar is drawn.
  if (!m_owner->IsResizable() || m_owner->count() < 2) {
    QSplitterHandle::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.fillRect(rect(), kBarColor);
  const QString arrows =
      m_owner->IsCollapsed() ? QStringLiteral(">\n \n>\n \n>") : QStringLiteral("<\n \n<\n \n<");
  const QPoint c = rect().center();
  // The box reaches 44 pixels to each side of the centre along the bar, and one bar width across
  // it.
  const QRect box = orientation() == Qt::Horizontal
                        ? QRect(c.x() - vdSplitterWnd::kBarSize / 2, c.y() - 44, vdSplitterWnd::kBarSize, 88)
                        : QRect(c.x() - 44, c.y() - vdSplitterWnd::kBarSize / 2, 88, vdSplitterWnd::kBarSize);
  p.setPen(kArrowColor);
  p.drawText(box, Qt::AlignCenter, arrows);
}

#include "cad/vdProESys.h"

#include <cstdlib>

vdProESys::vdProESys(const QString& cadName) : m_cadName(cadName) {}

vdProESys::~vdProESys() = default;

void vdProESys::SetMode(int mode) {
  m_mode = mode;
  OnSetCursor();
}

void vdProESys::OnLButtonDown(unsigned, const QPoint& point) {
  m_last = m_press = point;
}

void vdProESys::OnLButtonUp(unsigned, const QPoint& point) {
  // The last point stays the press point during a zoom-window drag: the dragged rectangle.
  if (m_mode == 4) m_creoMoves.ZoomWindow(point, &m_last);
  m_moving = false;
}

void vdProESys::OnMButtonDown(unsigned, const QPoint& point) {
  m_last = m_press = point;
}

void vdProESys::OnMButtonUp(unsigned, const QPoint&) {
  m_middleDrag = false;
  SetMode(m_baseMode);
  m_spin = false;
  m_moving = false;
}

void vdProESys::OnRButtonDown(unsigned, const QPoint& point) { m_last = point; }

void vdProESys::OnMouseMove(unsigned flags, const QPoint& point) {
  if ((flags & vdMK_MBUTTON) && !m_middleDrag) {
    // The chord is chosen at the first move of a middle drag and kept for the whole drag.
    if (flags == vdMK_MBUTTON) {
      SetMode(1);
      m_spin = false;
      m_middleDrag = true;
    } else if (flags == (vdMK_MBUTTON | vdMK_SHIFT)) {
      SetMode(2);
      m_middleDrag = true;
    } else if (flags == (vdMK_MBUTTON | vdMK_CONTROL) || flags == (vdMK_MBUTTON | vdMK_CONTROL | vdMK_SHIFT)) {
      if (std::abs(point.y() - m_last.y()) < std::abs(point.x() - m_last.x())) {
        SetMode(1);
        m_spin = true;
      } else {
        SetMode(3);
      }
      m_middleDrag = true;
    }
  }
  // A left drag navigates in the mode chosen by command; with Shift or Ctrl it does nothing.
  if (!m_middleDrag && flags != vdMK_LBUTTON) return;
  switch (m_mode) {
    case 1:
      m_moving = true;
      if (m_spin)
        m_creoMoves.Spin(point, &m_last);
      else
        m_creoMoves.Rotate(point, &m_last);
      break;
    case 2:
      m_moving = true;
      m_creoMoves.Pan(point, &m_last);
      break;
    case 3:
      m_moving = true;
      m_creoMoves.Zoom(point, &m_last);
      break;
    case 4:
      m_moving = true;
      m_overlay.SetRectangle(m_last, point);
      m_target.Redraw();
      break;
    default:
      break;
  }
}

int vdProESys::OnMouseWheel(unsigned, int delta, const QPoint& screenPoint) {
  if (!m_middleDrag) m_creoMoves.WheelZoom(delta, screenPoint, &m_last);
  return 1;
}

void vdProESys::DrawDragFeedback() {
  if (!m_moving) return;
  m_overlay.DrawProEFeedback(m_mode, m_spin, m_press);
}

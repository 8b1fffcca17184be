/*
 * Turns mouse events into plain camera moves and keeps the mode pair that commands and cursor
 * depend on. A button press records its state and start point, each move hands the step since
 * m_last to m_moves, and a release ends the drag. m_moving is set only by a real drag step and is
 * what WantsCapture reports.
 */
#include "cad/vdCadSysBase.h"

#include "controls/vdCursor.h"
#include "framework/vdToolRegistry.h"

#include <QWidget>

vdCadSysBase::vdCadSysBase() = default;

vdCadSysBase::~vdCadSysBase() = default;

void vdCadSysBase::SetMouseMode(int mode) {
  // Choosing the active mode's command again goes back to select.
  m_mode = m_baseMode = (mode == m_mode) ? 5 : mode;
}

// Compares the base mode, so a temporary switch of m_mode during a drag does not move the check
// mark.
void vdCadSysBase::UpdateModeCheck(vdCommandState* state, int mode) {
  if (state) state->checked = m_baseMode == mode;
}

void vdCadSysBase::SetProbeMode(int mode, int flag) {
  m_mode = m_baseMode = (mode == m_mode && flag == 1) ? 5 : mode;
}

void vdCadSysBase::UpdateProbeCheck(vdCommandState* state, int mode, int flag) {
  if (state) state->checked = m_baseMode == mode && flag == 1;
}

void vdCadSysBase::OnSetCursor() {
  static vdCursor cursor;
  if (m_target.widget) cursor.SetForMode(m_mode, m_target.widget);
}

void vdCadSysBase::OnLButtonDown(unsigned, const QPoint& point) {
  m_leftDown = true;
  m_last = point;
}

void vdCadSysBase::OnLButtonUp(unsigned, const QPoint&) {
  m_leftDown = false;
  m_moving = false;
}

void vdCadSysBase::OnMButtonDown(unsigned, const QPoint& point) {
  m_middleDown = true;
  m_last = point;
}

void vdCadSysBase::OnMButtonUp(unsigned, const QPoint&) {
  m_middleDown = false;
  m_moving = false;
}

// A drag needs both the button flag and a press seen here, so one begun elsewhere moves nothing.
// The middle button wins when both are down.
void vdCadSysBase::OnMouseMove(unsigned flags, const QPoint& point) {
  if ((flags & vdMK_MBUTTON) && m_middleDown) {
    m_moving = true;
    m_moves.Pan(point, m_last);
  } else if ((flags & vdMK_LBUTTON) && m_leftDown) {
    switch (m_mode) {
      case 2:
        m_moving = true;
        m_moves.Pan(point, m_last);
        break;
      case 3:
        m_moving = true;
        m_moves.Zoom(point, m_last);
        break;
      case 4:
        break;
      default:
        m_moving = true;
        m_moves.Rotate(point, m_last);
        break;
    }
  }
  m_last = point;
}

int vdCadSysBase::OnMouseWheel(unsigned, int delta, const QPoint&) {
  m_moves.WheelZoom(delta);
  return 1;
}

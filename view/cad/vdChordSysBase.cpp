/*
 * Maps the press order of buttons and modifier keys to a mouse mode, then feeds pointer moves to
 * the matching camera move. Handlers record each press or release in m_events and pick a mode from
 * the earliest held code; OnMouseMove acts on that mode, with m_last as the previous point.
 * SwitchTo leaves m_baseMode alone, so ReturnToBase can restore it.
 */
#include "cad/vdChordSysBase.h"

// The moves keep the address of m_target, so they act on whichever view it holds at the time.
vdChordSysBase::vdChordSysBase(bool nx)
    : m_chordMoves(nx ? std::make_unique<vdNXViewTransformations>(&m_target)
                      : std::make_unique<vdCatiaViewTransformations>(&m_target)) {}

vdChordSysBase::~vdChordSysBase() = default;

void vdChordSysBase::SwitchTo(int mode) {
  m_mode = mode;
  m_navigating = true;
  OnSetCursor();
}

void vdChordSysBase::ReturnToBase() {
  m_mode = m_baseMode;
  m_navigating = false;
  OnSetCursor();
}

void vdChordSysBase::OnKeyDown(int, int, unsigned flags) {
  if (flags & vdKF_REPEAT) return;  // auto-repeat of a key already down
  if (flags & vdMK_CONTROL) {
    m_events.Add(4);
    if (m_events.First() == 2) SwitchTo(1);
  }
  // Runs after the Ctrl test, so with both modifiers held after middle, pan wins.
  if (flags & vdMK_SHIFT) {
    m_events.Add(5);
    if (m_events.First() == 2) SwitchTo(2);
  }
}

void vdChordSysBase::OnKeyUp(int key, int, unsigned) {
  if (key == vdVK_CONTROL) {
    if (m_events.First() == 2) SwitchTo(3);
    m_events.Remove(4);
  } else if (key == vdVK_SHIFT) {
    m_events.Remove(5);
  }
}

void vdChordSysBase::OnLButtonDown(unsigned, const QPoint& point) {
  m_events.Add(1);
  if (m_events.First() == 2) SwitchTo(1);
  if (m_events.First() == 3 && m_altRight) SwitchTo(1);
  m_last = point;
}

// The first held code is read before the removal: with left pressed before middle, releasing left
// must not start a zoom.
void vdChordSysBase::OnLButtonUp(unsigned, const QPoint& point) {
  if (m_events.First() == 2) SwitchTo(3);
  if (m_events.First() == 3 && m_altRight) SwitchTo(3);
  if (m_mode == 4) m_chordMoves->ZoomWindow(point, &m_last);
  m_events.Remove(1);
}

void vdChordSysBase::OnMButtonDown(unsigned, const QPoint& point) {
  m_events.Add(2);
  if (m_events.First() == 2) SwitchTo(7);
  if (m_events.First() == 4) SwitchTo(3);
  m_last = point;
}

void vdChordSysBase::OnMButtonUp(unsigned, const QPoint& point) {
  // Mode 7 still standing means no drag replaced it. This must precede ReturnToBase, which
  // overwrites the mode.
  if (m_mode == 7) m_chordMoves->CentreOnPoint(point);
  ReturnToBase();
  m_events.Remove(2);
}

void vdChordSysBase::OnRButtonDown(unsigned flags, const QPoint& point) {
  m_events.Add(3);
  if (m_events.First() == 2) SwitchTo(1);
  if (m_events.First() == 3 && (flags & vdMK_ALT)) {
    m_altRight = true;
    SwitchTo(7);
  }
  m_last = point;
}

// m_altRight stays set here and keeps AllowsContextMenu false until EndRightDrag or ClearEvents
// resets it.
void vdChordSysBase::OnRButtonUp(unsigned, const QPoint& point) {
  if (m_mode == 7) m_chordMoves->CentreOnPoint(point);
  if (m_events.First() == 2) SwitchTo(3);
  if (m_events.First() == 3) ReturnToBase();
  m_events.Remove(3);
}

void vdChordSysBase::OnMouseMove(unsigned, const QPoint& point) {
  // The count is also 1 after a second button is released; the GetLastRemoved test keeps the zoom
  // begun by that release from turning into a pan.
  if (m_events.GetCount() == 1 && m_events.GetLastRemoved() == -1) {
    if (m_events.First() == 2) SwitchTo(2);
    if (m_events.First() == 3 && m_altRight) SwitchTo(2);
  }
  if (!m_navigating && !LeftAlone()) return;
  switch (m_mode) {
    case 1: m_chordMoves->Rotate(point, &m_last); break;
    case 2: m_chordMoves->Pan(point, &m_last); break;
    case 3: m_chordMoves->Zoom(point, &m_last); break;
    case 4:
      // m_last stays at the press point as the fixed corner, which ZoomWindow needs at button up.
      m_overlay.SetRectangle(m_last, point);
      m_target.Redraw();
      break;
    default: break;
  }
}

bool vdChordSysBase::WantsCapture() { return m_navigating || LeftAlone(); }

void vdChordSysBase::ClearEvents() {
  m_events.Clear();
  m_altRight = false;
  // With nothing held, no chord may keep its mode: the next plain move would navigate.
  if (m_navigating) ReturnToBase();
}

void vdChordSysBase::DrawDragFeedback() {
  if (!m_navigating && !LeftAlone()) return;
  if (m_mode == 1) m_overlay.DrawTrackball();
  if (m_mode == 4) m_overlay.DrawZoomOutline(m_overlay.GetRectangle(0), m_overlay.GetRectangle(1));
}

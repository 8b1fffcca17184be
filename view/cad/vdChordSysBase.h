// vdChordSysBase: the navigation the CATIA, CATIA V6 and NX adapters share: what a button does
// depends on which buttons and modifier keys are already held, and in which order.
//
// Held events (vdEvents): 1 left, 2 middle, 3 right, 4 Ctrl, 5 Shift, in press order; "first"
// is the earliest held code. Chords: middle alone and moved pans; middle, then left, right or
// Ctrl rotates; middle, then Shift pans; with middle held, releasing left, right or Ctrl zooms;
// Ctrl, then middle zooms; a middle click centres on the point under the cursor at the button
// up; right with Alt: a click centres, a drag pans, then left rotates, releasing it zooms. A
// left drag alone works in the mode chosen by command. While rotating, a trackball is drawn;
// while zooming to a window, its outline.
//
// Switching to a mode sets the current mode, marks the view as navigating and sets the mode's
// cursor; returning to base goes back to the mode chosen by command. The held events are
// forgotten (and the base mode taken back) on every hotkey and when the view loses the focus,
// because the releases of such keys and buttons never reach the view.
//
// Base of vdCatiaSys (and so vdCatiaV6Sys) and vdNXSys; not made on its own. User-interface
// thread only.
#pragma once

#include "cad/vdCadSysBase.h"
#include "cad/vdCatiaViewTransformations.h"
#include "vdEvents.h"

#include <memory>

class vdChordSysBase : public vdCadSysBase {
 public:
  ~vdChordSysBase() override;

  void OnKeyDown(int key, int repeatCount, unsigned keyFlags) override;
  void OnKeyUp(int key, int repeatCount, unsigned keyFlags) override;
  void OnLButtonDown(unsigned flags, const QPoint& point) override;
  void OnLButtonUp(unsigned flags, const QPoint& point) override;
  void OnMButtonDown(unsigned flags, const QPoint& point) override;
  void OnMButtonUp(unsigned flags, const QPoint& point) override;
  void OnRButtonDown(unsigned flags, const QPoint& point) override;
  void OnRButtonUp(unsigned flags, const QPoint& point) override;
  void OnMouseMove(unsigned flags, const QPoint& point) override;
  int OnMouseWheel(unsigned, int, const QPoint&) override { return 0; }
  bool WantsCapture() override;
  void ClearEvents() override;
  void DrawDragFeedback() override;
  bool AllowsContextMenu() override { return !m_altRight && m_events.GetLastRemoved() == -1; }
  void EndRightDrag() override { m_altRight = false; }
  void DrawBackground() override { vdCadOverlay::DrawCatiaBackground(); }
  void DrawTriad() override { m_overlay.DrawCornerTriad(); }
  void ZoomToFit() override { m_chordMoves->Fit(); }

  const vdEvents& GetEvents() const { return m_events; }
  bool IsNavigating() const { return m_navigating; }
  bool IsAltRight() const { return m_altRight; }
  QPoint GetLastPoint() const { return m_last; }
  vdCatiaViewTransformations& GetMoves() { return *m_chordMoves; }

 protected:
  explicit vdChordSysBase(bool nx);

  vdEvents m_events;

 private:
  void SwitchTo(int mode);
  void ReturnToBase();
  bool LeftAlone() const { return m_events.GetCount() == 1 && m_events.First() == 1; }

  std::unique_ptr<vdCatiaViewTransformations> m_chordMoves;
  bool m_altRight = false;
  bool m_navigating = false;
};

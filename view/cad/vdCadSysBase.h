// vdCadSysBase: the common part of every CAD-system adapter: the mouse-mode pair, the bound
// target view, the plain navigation that the view's own modes give, and the factory's hold
// count.
//
// Modes: the current mode (in effect now; a navigation drag of the CAD system may switch it for
// the drag's length) and the base mode (chosen by the user's command); both 5 (select) at
// construction. Plain navigation: a left drag rotates (pans in mode 2, zooms in mode 3, nothing
// in zoom-window mode 4), a middle drag pans, the wheel zooms; a click without movement leaves the
// camera alone. Ownership: made and deleted by the factory only (vdCadSysFactory.h).
// User-interface thread only.
#pragma once

#include "cad/vdCadOverlay.h"
#include "cad/vdCadTarget.h"
#include "cad/vdDefaultViewTransformations.h"
#include "cad/vdICadSys.h"

#include <memory>

class vdCadSysBase : public vdICadSys {
 public:
  vdCadSysBase();
  ~vdCadSysBase() override;

  void OnKeyDown(int, int, unsigned) override {}
  void OnKeyUp(int, int, unsigned) override {}
  void OnLButtonDown(unsigned flags, const QPoint& point) override;
  void OnLButtonUp(unsigned flags, const QPoint& point) override;
  void OnMButtonDown(unsigned flags, const QPoint& point) override;
  void OnMButtonUp(unsigned flags, const QPoint& point) override;
  void OnRButtonDown(unsigned, const QPoint&) override {}
  void OnRButtonUp(unsigned, const QPoint&) override {}
  void OnMouseMove(unsigned flags, const QPoint& point) override;
  int OnMouseWheel(unsigned flags, int delta, const QPoint& screenPoint) override;
  bool WantsCapture() override { return m_moving; }
  void ClearEvents() override {}
  bool UsesCtrlDReset() override { return false; }
  void OnSetCursor() override;
  void DrawDragFeedback() override {}
  void SetMouseMode(int mode) override;
  void UpdateModeCheck(vdCommandState* state, int mode) override;
  void SetProbeMode(int mode, int flag) override;
  void UpdateProbeCheck(vdCommandState* state, int mode, int flag) override;
  int GetMouseMode() override { return m_mode; }
  void ResetMouseMode() override { m_mode = m_baseMode = 5; }
  void SetProbeModeDefault() override { m_mode = m_baseMode = 6; }
  bool AllowsContextMenu() override { return true; }
  void EndRightDrag() override {}
  void DrawBackground() override { vdCadOverlay::DrawCatiaBackground(); }
  void DrawTriad() override {}
  void ZoomToFit() override {}
  QString GetCadName() override { return QString(); }
  QString GetInstallVariable() override { return QString(); }
  QString GetHelpVariable() override { return QString(); }
  QString GetTutorialVariable() override { return QString(); }
  void AdjustMenu(void*) override {}

  void BindTarget(const vdCadTarget& target) override { m_target = target; }
  const vdCadTarget& GetTarget() const override { return m_target; }

  int GetBaseMode() const { return m_baseMode; }
  // The factory's count of the views that hold this adapter.
  int GetHoldCount() const { return m_holds; }

 protected:
  vdCadTarget m_target;
  vdDefaultViewTransformations m_moves{&m_target};
  vdCadOverlay m_overlay{&m_target};
  int m_mode = 5;
  int m_baseMode = 5;
  QPoint m_last;
  bool m_leftDown = false;
  bool m_middleDown = false;
  bool m_moving = false;

 private:
  friend class vdCadSysFactory;
  int m_holds = 0;
};

// vdProESys: the adapter of Pro/ENGINEER and Creo Parametric models (CAD names "PROE" and
// "CREO"): the middle button rotates, with Shift pans, with Ctrl spins (a mostly sideways first
// step) or zooms; the wheel zooms towards the cursor; zoom window zooms to the dragged rectangle
// in animated steps; a left drag navigates in the mode chosen by command. While a drag moves,
// its feedback is drawn (rotation bar, pan and zoom lines with markers, zoom-window outline).
// Also the Creo look (colours, two-stop grey background, triad at the rotation centre), Ctrl+D
// resets the view, and the "ENV_VD_PROE" / "ENV_VD_HELP_PROE" variables.
//
// Made and deleted by the factory. User-interface thread only.
#pragma once

#include "cad/vdCadSysBase.h"
#include "cad/vdProEUIParameters.h"
#include "cad/vdProEViewTransformations.h"

class vdProESys : public vdCadSysBase {
 public:
  explicit vdProESys(const QString& cadName);
  ~vdProESys() override;

  void OnLButtonDown(unsigned flags, const QPoint& point) override;
  void OnLButtonUp(unsigned flags, const QPoint& point) override;
  void OnMButtonDown(unsigned flags, const QPoint& point) override;
  void OnMButtonUp(unsigned flags, const QPoint& point) override;
  void OnRButtonDown(unsigned flags, const QPoint& point) override;
  void OnRButtonUp(unsigned, const QPoint&) override {}
  void OnMouseMove(unsigned flags, const QPoint& point) override;
  int OnMouseWheel(unsigned flags, int delta, const QPoint& screenPoint) override;
  bool WantsCapture() override { return m_moving; }
  bool UsesCtrlDReset() override { return true; }
  void DrawDragFeedback() override;
  bool AllowsContextMenu() override { return !m_middleDrag; }
  void DrawBackground() override { vdCadOverlay::DrawProEBackground(); }
  void DrawTriad() override { m_overlay.DrawCentreTriad(); }
  void ZoomToFit() override { m_creoMoves.Fit(); }
  vdICadUIParameters* GetUIParameters() override { return &m_ui; }
  QString GetCadName() override { return m_cadName; }
  QString GetInstallVariable() override { return QStringLiteral("ENV_VD_PROE"); }
  QString GetHelpVariable() override { return QStringLiteral("ENV_VD_HELP_PROE"); }
  QString GetTutorialVariable() override { return QStringLiteral("ENV_VD_HELP_PROE"); }

  // State of the drag in progress (tests).
  bool IsMiddleDrag() const { return m_middleDrag; }
  bool IsSpin() const { return m_spin; }
  bool IsMoving() const { return m_moving; }
  QPoint GetLastPoint() const { return m_last; }
  QPoint GetPressPoint() const { return m_press; }
  vdProEViewTransformations& GetMoves() { return m_creoMoves; }

 private:
  void SetMode(int mode);

  vdProEUIParameters m_ui;
  vdProEViewTransformations m_creoMoves{&m_target};
  QPoint m_press;
  bool m_middleDrag = false;
  bool m_spin = false;
  QString m_cadName;
};

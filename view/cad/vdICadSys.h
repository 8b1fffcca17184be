// vdICadSys: a CAD-system adapter. It makes the 3-D view behave like the CAD system the model
// came from: which buttons and keys rotate, pan and zoom, the cursor of each mouse mode, the
// background, the axis triad, zoom to fit, the interface colours and the names of the CAD
// integration's install, help and tutorial environment variables.
//
// Mouse modes: 1 rotate, 2 pan, 3 zoom dynamic, 4 zoom window, 5 select, 6 probe, 7 centre on
// point. Button flags are MK_ values: left 1, right 2, Shift 4, Ctrl 8, middle 16 (and vdMK_ALT). Points are
// client pixels (y downwards) except the wheel's screen point.
//
// Made and shared by the factory (vdCadSysFactory.h); a view releases its hold with
// vdDeleteCadSys. Before each event or draw the view binds itself (BindTarget). User-interface
// thread only.
#pragma once

#include <QPoint>
#include <QString>

struct vdCadTarget;
struct vdCommandState;
class vdICadUIParameters;

class vdICadSys {
 public:
  virtual ~vdICadSys() = default;
  virtual void OnKeyDown(int key, int repeatCount, unsigned keyFlags) = 0;
  virtual void OnKeyUp(int key, int repeatCount, unsigned keyFlags) = 0;
  virtual void OnLButtonDown(unsigned flags, const QPoint& point) = 0;
  virtual void OnLButtonUp(unsigned flags, const QPoint& point) = 0;
  virtual void OnMButtonDown(unsigned flags, const QPoint& point) = 0;
  virtual void OnMButtonUp(unsigned flags, const QPoint& point) = 0;
  virtual void OnRButtonDown(unsigned flags, const QPoint& point) = 0;
  virtual void OnRButtonUp(unsigned flags, const QPoint& point) = 0;
  virtual void OnMouseMove(unsigned flags, const QPoint& point) = 0;
  virtual int OnMouseWheel(unsigned flags, int delta, const QPoint& screenPoint) = 0;
  virtual bool WantsCapture() = 0;
  virtual void ClearEvents() = 0;
  virtual bool UsesCtrlDReset() = 0;
  virtual void OnSetCursor() = 0;
  virtual void DrawDragFeedback() = 0;
  virtual void SetMouseMode(int mode) = 0;
  virtual void UpdateModeCheck(vdCommandState* state, int mode) = 0;
  virtual void SetProbeMode(int mode, int flag) = 0;
  virtual void UpdateProbeCheck(vdCommandState* state, int mode, int flag) = 0;
  virtual int GetMouseMode() = 0;
  virtual void ResetMouseMode() = 0;
  virtual void SetProbeModeDefault() = 0;
  virtual bool AllowsContextMenu() = 0;
  virtual void EndRightDrag() = 0;
  virtual void DrawBackground() = 0;
  virtual void DrawTriad() = 0;
  virtual void ZoomToFit() = 0;
  virtual vdICadUIParameters* GetUIParameters() = 0;
  virtual QString GetCadName() = 0;
  virtual QString GetInstallVariable() = 0;
  virtual QString GetHelpVariable() = 0;
  virtual QString GetTutorialVariable() = 0;
  virtual void AdjustMenu(void* mainMenu) = 0;

  // Beyond the adapter operations: the view whose camera the next events move.
  virtual void BindTarget(const vdCadTarget& target) = 0;
  virtual const vdCadTarget& GetTarget() const = 0;
};

// MK_ button flags.
inline constexpr unsigned vdMK_LBUTTON = 1;
inline constexpr unsigned vdMK_RBUTTON = 2;
inline constexpr unsigned vdMK_SHIFT = 4;
inline constexpr unsigned vdMK_CONTROL = 8;
inline constexpr unsigned vdMK_MBUTTON = 16;
// Beyond the window system's MK_ values: Alt held during the event.
inline constexpr unsigned vdMK_ALT = 0x1000;
// Key flags: bit 14, the key was already down (auto-repeat).
inline constexpr unsigned vdKF_REPEAT = 1u << 14;
// Virtual-key codes the adapters compare.
inline constexpr int vdVK_SHIFT = 0x10;
inline constexpr int vdVK_CONTROL = 0x11;

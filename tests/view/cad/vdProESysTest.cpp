// The Creo adapter fed synthetic button, move and wheel events on a camera of known volume: the
// middle-button chords, left drags in the commanded mode, zoom windows with their step counts,
// fit, the wheel and the context menu after drags; volumes and matrices exact.
#include "cad/vdICadSys.h"
#include "cad/vdProESys.h"
#include "cad/vdNavigationTestCamera.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using vdnavtest::KnownView;

struct Creo {
  Creo() { sys.BindTarget(view.target); }
  KnownView view;
  vdProESys sys{QStringLiteral("Creo Parametric")};
};

constexpr unsigned M = vdMK_MBUTTON, L = vdMK_LBUTTON, S = vdMK_SHIFT, C = vdMK_CONTROL;

}  // namespace

TEST(vdProESys, ChordsMoveTheCameraAsTheirTableSays) {
  // (buttons and modifiers, base mode, first movement) -> camera change.
  struct Case {
    const char* name;
    unsigned flags;
    int baseMode;
    int dx, dy;
    std::function<void(const KnownView&, const double* m0)> expect;
    int mode;  // the current mode during the drag
  } cases[] = {
      {"middle rotates", M, 5, 10, 4,
       [](const KnownView& v, const double* m0) {
         // k = 20 x 0.25 / 10 = 0.5: 10 px give 2.5 degrees about Y, 4 px 1 degree about X.
         double ry[16], rx[16], r[16], expected[16];
         plxMatrix::Rotation(2.5, 0, 1, 0, ry);
         plxMatrix::Rotation(1.0, 1, 0, 0, rx);
         plxMatrix::Multiply(ry, rx, r);
         plxMatrix::Multiply(r, m0, expected);
         for (int i = 0; i < 16; ++i) EXPECT_NEAR(v.camera.orientation[i], expected[i], 1e-12);
         v.Volume(-10, 10, -10, 10);
       },
       1},
      {"middle with shift pans", M | S, 5, 8, 6,
       [](const KnownView& v, const double* m0) {
         v.Volume(-10.2, 9.8, -9.8, 10.2);  // 20 / 800 x 8 and 20 / 600 x 6
         v.Unchanged(m0);
       },
       2},
      {"middle with ctrl, sideways first: spin", M | C, 5, 10, 3,
       [](const KnownView& v, const double* m0) { v.TurnedBy(m0, 2.5, 0, 0, 1); }, 1},
      {"middle with ctrl and shift, sideways first: spin", M | C | S, 5, 10, 3,
       [](const KnownView& v, const double* m0) { v.TurnedBy(m0, 2.5, 0, 0, 1); }, 1},
      {"middle with ctrl, downwards first: zoom in", M | C, 5, 3, 10,
       [](const KnownView& v, const double* m0) {
         v.Volume(-9.6, 9.6, -9.6, 9.6);  // 10 px x 10 x 0.004
         v.Unchanged(m0);
       },
       3},
      {"middle with ctrl, equal first: zoom", M | C, 5, 5, 5,
       [](const KnownView& v, const double*) { v.Volume(-9.8, 9.8, -9.8, 9.8); }, 3},
      {"left in pan mode pans", L, 2, 8, 6, [](const KnownView& v, const double*) { v.Volume(-10.2, 9.8, -9.8, 10.2); },
       2},
      {"left in zoom mode zooms", L, 3, 0, -10,
       [](const KnownView& v, const double*) { v.Volume(-10.4, 10.4, -10.4, 10.4); }, 3},
      {"left with shift does nothing", L | S, 1, 10, 10,
       [](const KnownView& v, const double* m0) {
         v.Unchanged(m0);
         v.Volume(-10, 10, -10, 10);
       },
       1},
      {"left in select mode does nothing", L, 5, 10, 10,
       [](const KnownView& v, const double* m0) {
         v.Unchanged(m0);
         v.Volume(-10, 10, -10, 10);
       },
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Creo creo;
    if (c.baseMode != 5) creo.sys.SetMouseMode(c.baseMode);
    double m0[16];
    creo.view.camera.GetOrientation(m0);
    const QPoint press(400, 300);
    if (c.flags & M)
      creo.sys.OnMButtonDown(c.flags, press);
    else
      creo.sys.OnLButtonDown(c.flags, press);
    creo.sys.OnMouseMove(c.flags, press + QPoint(c.dx, c.dy));
    c.expect(creo.view, m0);
    EXPECT_EQ(creo.sys.GetMouseMode(), c.mode);
    EXPECT_EQ(creo.sys.GetBaseMode(), c.baseMode);
    if (c.flags & M) {
      // The chord is kept while the drag lasts, whatever Shift or Ctrl do, and ends at the up.
      creo.sys.OnMouseMove(M, press + QPoint(c.dx, c.dy));
      EXPECT_EQ(creo.sys.GetMouseMode(), c.mode);
      creo.sys.OnMButtonUp(0, press);
      EXPECT_EQ(creo.sys.GetMouseMode(), c.baseMode);
      EXPECT_FALSE(creo.sys.IsSpin());
      EXPECT_FALSE(creo.sys.IsMiddleDrag());
    }
  }
}

TEST(vdProESys, ZoomWindowNeedsMoreThanFivePixelsEachWay) {
  struct Case {
    QPoint up;
    long long facets;
    int steps;  // 0: nothing changes
  } cases[] = {
      {QPoint(105, 200), 1000, 0},       // 5 x 100
      {QPoint(104, 300), 1000, 0},       // 4 x 200
      {QPoint(106, 106), 1000, 15},      // 6 x 6: 222 steps wanted, 15 taken
      {QPoint(106, 106), 150001, 1},     // a large model jumps
      {QPoint(144, 133), 1000, 15},      // 44 x 33: 40 steps wanted
      {QPoint(500, 400), 1000, 4},       // 400 x 300: int(2 / 0.45) = 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.up.x()) + "," + std::to_string(c.up.y()));
    Creo creo;
    creo.view.facets = c.facets;
    creo.sys.SetMouseMode(4);
    const QPoint press(100, 100);
    creo.sys.OnLButtonDown(L, press);
    creo.sys.OnMouseMove(L, c.up);
    EXPECT_EQ(creo.sys.GetLastPoint(), press);  // the rectangle is the dragged one
    creo.sys.OnLButtonUp(0, c.up);
    if (c.steps == 0) {
      creo.view.Volume(-10, 10, -10, 10);
      continue;
    }
    EXPECT_EQ(creo.sys.GetMoves().GetLastStepCount(), c.steps);
  }
  // The 6 x 6 window: widened to 8 x 6 about its centre (x 99..107), pixel 0.025 x 0.0333.
  Creo creo;
  creo.sys.SetMouseMode(4);
  creo.sys.OnLButtonDown(L, QPoint(100, 100));
  creo.sys.OnLButtonUp(0, QPoint(106, 106));
  creo.view.Volume(-10 + 99 * 0.025, -10 + 99 * 0.025 + 0.2, 10 - 100 * (20.0 / 600) - 0.2, 10 - 100 * (20.0 / 600));
}

TEST(vdProESys, FitTakesSixteenToThirtyStepsOrJumps) {
  struct Case {
    double half;  // the volume's half side before the fit
    long long facets;
    int steps;
  } cases[] = {
      {20.0, 1000, 30},    // r = 0.5: int(2 / 0.45) = 4, which becomes 30
      {92.0, 1000, 20},    // r = 10 / 92: int(9.2 / 0.45) = 20 stays
      {20.0, 150001, 1},   // a large model jumps
      {10.0, 1000, 30},    // r = 1: int(2.2) = 2, 30
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.half);
    Creo creo;
    creo.view.facets = c.facets;
    creo.view.camera.left = creo.view.camera.bottom = -c.half;
    creo.view.camera.right = creo.view.camera.top = c.half;
    creo.view.camera.left -= 3;  // a pan lives in the volume too
    creo.view.camera.right -= 3;
    double m0[16];
    creo.view.camera.GetOrientation(m0);
    creo.sys.ZoomToFit();
    EXPECT_EQ(creo.sys.GetMoves().GetLastStepCount(), c.steps);
    EXPECT_EQ(creo.view.redraws, c.steps + 1);
    creo.view.Volume(-10, 10, -10, 10);
    creo.view.Unchanged(m0);
  }
}

TEST(vdProESys, WheelZoomsTowardsTheCursorExceptDuringAMiddleDrag) {
  Creo creo;
  // Forwards: s = 2 zooms out, and a fifth of the cursor's offset (200 px right) moves away.
  creo.sys.OnMouseWheel(0, 120, QPoint(600, 300));
  creo.view.Volume(-13, 11, -12, 12);
  Creo back;
  back.sys.OnMouseWheel(0, -120, QPoint(400, 300));
  back.view.Volume(-8, 8, -8, 8);  // a notch backwards zooms in by a tenth of the width
  Creo dragging;
  dragging.sys.OnMButtonDown(M, QPoint(400, 300));
  dragging.sys.OnMouseMove(M, QPoint(400, 310));
  double m[16];
  dragging.view.camera.GetOrientation(m);
  dragging.sys.OnMouseWheel(M, 120, QPoint(400, 300));
  dragging.view.Volume(-10, 10, -10, 10);
  dragging.view.Unchanged(m);
}

TEST(vdProESys, ContextMenuAndCaptureFollowTheDrag) {
  Creo creo;
  EXPECT_TRUE(creo.sys.AllowsContextMenu());
  EXPECT_FALSE(creo.sys.WantsCapture());
  creo.sys.OnMButtonDown(M, QPoint(10, 10));
  creo.sys.OnMouseMove(M, QPoint(20, 10));
  EXPECT_TRUE(creo.sys.WantsCapture());
  // The right-button up of a middle drag opens no menu.
  creo.sys.OnRButtonDown(M | vdMK_RBUTTON, QPoint(20, 10));
  EXPECT_FALSE(creo.sys.AllowsContextMenu());
  creo.sys.OnMButtonUp(vdMK_RBUTTON, QPoint(20, 10));
  EXPECT_TRUE(creo.sys.AllowsContextMenu());
  EXPECT_FALSE(creo.sys.WantsCapture());
  EXPECT_TRUE(creo.sys.UsesCtrlDReset());
}

TEST(vdProESys, NoMoveTouchesACameraThatCannotMove) {
  Creo creo;
  creo.view.camera.halfSize = 0.0;
  double m0[16];
  creo.view.camera.GetOrientation(m0);
  creo.sys.OnMButtonDown(M, QPoint(10, 10));
  creo.sys.OnMouseMove(M, QPoint(30, 40));
  creo.sys.OnMouseWheel(0, 120, QPoint(10, 10));
  creo.sys.ZoomToFit();
  creo.sys.OnMButtonUp(0, QPoint(30, 40));
  creo.sys.SetMouseMode(4);
  creo.sys.OnLButtonDown(L, QPoint(10, 10));
  creo.sys.OnLButtonUp(0, QPoint(300, 300));
  creo.view.Unchanged(m0);
  creo.view.Volume(-10, 10, -10, 10);
  EXPECT_EQ(creo.view.redraws, 0);
}

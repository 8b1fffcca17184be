// Held-event set, display precision and the plain camera moves.
#include "IPlexaCamera.h"
#include "cad/vdDefaultViewTransformations.h"
#include "common/vdUtils.h"
#include "plxCamera.h"
#include "vdDisplayPrecision.h"
#include "vdEvents.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(vdEvents, KeepsOrderWithoutDuplicatesAndTheLastRelease) {
  vdEvents e;
  // An empty set answers 0 for the first event and -1 for the last removed one.
  EXPECT_EQ(e.First(), 0);
  EXPECT_EQ(e.GetLastRemoved(), -1);
  e.Add(2);
  e.Add(4);
  e.Add(2);
  EXPECT_EQ(e.GetCount(), 2);
  EXPECT_EQ(e.First(), 2);
  e.Remove(2);
  EXPECT_EQ(e.First(), 4);
  EXPECT_EQ(e.GetLastRemoved(), 2);
  // Adding an event forgets the last release, so the 2 reported above is gone; Clear does the
  // same.
  e.Add(1);
  EXPECT_EQ(e.GetLastRemoved(), -1);
  e.Clear();
  EXPECT_EQ(e.GetCount(), 0);
  EXPECT_EQ(e.GetLastRemoved(), -1);
}

TEST(vdDisplayPrecision, ToleranceFollowsPlacesAndRefreshesOnlyOnChange) {
  int refreshes = 0;
  vdDisplayRefreshHook previous = vdSetDisplayRefreshHook([&] { ++refreshes; });
  vdSetDisplayPrecision(2);
  // Sampled after the first call because that one refreshes or not depending on the precision an
  // earlier test left behind.
  const int start = refreshes;
  vdSetDisplayPrecision(3);
  EXPECT_EQ(vdGetDisplayPrecision(), 3);
  // The tolerance is half a unit of the last place shown: 0.5 x 0.001 for three places.
  EXPECT_DOUBLE_EQ(vdGetDisplayTolerance(), 0.0005);
  // The application's rounding follows.
  EXPECT_DOUBLE_EQ(vdRoundToDisplay(1.23456), 1.235);
  vdSetDisplayPrecision(3);
  EXPECT_EQ(refreshes, start + 1);
  vdSetDisplayPrecision(2);
  EXPECT_DOUBLE_EQ(vdGetDisplayTolerance(), 0.005);
  // The hook refers to the local counter and must be replaced before this test returns.
  vdSetDisplayRefreshHook(previous);
  EXPECT_EQ(vdGetModelUnitName(), "mm");  // no application, no document
}

namespace {
// The target holds the address of the camera and the redraw callback holds this object, so a
// copied fixture would still move and count on the original. Use it in place.
struct MoveFixture {
  plxCamera camera;
  int redraws = 0;
  vdCadTarget target;
  MoveFixture() {
    target.camera = &camera;
    target.redraw = [this] { ++redraws; };
  }
};
}  // namespace

// An empty scene leaves the camera without viewport or volume: no move changes it or divides
// by zero, and nothing is redrawn.
TEST(vdDefaultViewTransformations, NothingMovesOnAnEmptyScene) {
  MoveFixture f;
  f.camera.left = f.camera.right = 0.0;
  f.camera.halfSize = 0.0;
  vdDefaultViewTransformations moves(&f.target);
  double before[16];
  f.camera.GetOrientation(before);
  moves.Rotate(QPoint(10, 10), QPoint(0, 0));
  moves.Pan(QPoint(10, 10), QPoint(0, 0));
  moves.Zoom(QPoint(10, 10), QPoint(0, 0));
  moves.WheelZoom(120);
  double after[16];
  f.camera.GetOrientation(after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]);
  EXPECT_EQ(f.camera.left, 0.0);
  EXPECT_EQ(f.redraws, 0);
  // Without a target there is no camera to reach; the call just has to return.
  vdDefaultViewTransformations unbound(nullptr);
  unbound.Pan(QPoint(1, 1), QPoint(0, 0));
}

TEST(vdDefaultViewTransformations, PanZoomAndRotateMoveTheCamera) {
  MoveFixture f;
  f.camera.SetViewport(200, 100);
  f.camera.left = -10;
  f.camera.right = 10;
  f.camera.bottom = -10;
  f.camera.top = 10;
  f.camera.halfSize = 10;
  vdDefaultViewTransformations moves(&f.target);
  const double tx = f.camera.orientation[12];
  const double ty = f.camera.orientation[13];
  moves.Pan(QPoint(10, 5), QPoint(0, 0));
  // Pointer y grows downwards and the eye's y upwards, so a move of +5 pixels lowers entry 13.
  EXPECT_GT(f.camera.orientation[12], tx);  // the model follows the pointer to the right
  EXPECT_LT(f.camera.orientation[13], ty);  // and down
  moves.Zoom(QPoint(0, 10), QPoint(0, 0));  // downwards: smaller volume, zoomed in
  EXPECT_LT(f.camera.right - f.camera.left, 20.0);
  const double width = f.camera.right - f.camera.left;
  moves.WheelZoom(-120);
  EXPECT_GT(f.camera.right - f.camera.left, width);
  const double m0 = f.camera.orientation[0];
  moves.Rotate(QPoint(30, 0), QPoint(0, 0));
  EXPECT_NE(f.camera.orientation[0], m0);
  // One redraw for each of the four moves: Pan, Zoom, WheelZoom and Rotate.
  EXPECT_EQ(f.redraws, 4);
}

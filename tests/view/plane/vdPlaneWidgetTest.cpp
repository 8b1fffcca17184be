// Box, default plane, quad frame and clip record of the clip-plane widget; its drags, turns and
// clicks with a camera of known view.
#include "plane/vdPlaneWidget.h"

#include "plxCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
double Distance(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
}  // namespace

TEST(vdPlaneWidget, DefaultPlaneThroughTheModelBox) {
  vdPlaneWidget w;
  const double box[6] = {0, 0, 0, 10, 20, 30};
  w.SetBoxAndDefaultPlane(box);
  double o[3], n[3];
  w.GetOrigin(o);
  w.GetNormal(n);
  EXPECT_DOUBLE_EQ(o[0], 5);
  EXPECT_DOUBLE_EQ(o[1], 10);
  EXPECT_DOUBLE_EQ(o[2], 15.005);
  EXPECT_DOUBLE_EQ(n[2], 1);
  EXPECT_NEAR(w.GetRadius(), std::sqrt(350.0), 1e-12);
  EXPECT_NEAR(w.GetClampCube()[5] - 15.0, 15.15, 1e-12);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(Distance(w.GetCorner(i), o), 1.35 * std::sqrt(350.0), 1e-9) << i;
  // The quad lies in the plane and is square.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(w.GetCorner(i)[2], 15.005, 1e-9);
  EXPECT_NEAR(Distance(w.GetCorner(0), w.GetCorner(1)), Distance(w.GetCorner(1), w.GetCorner(2)), 1e-9);
  // The GL plane keeps the model behind it: a point below passes, a point above is cut.
  double eq[4];
  w.GetClipEquation(eq);
  const double below[3] = {5, 10, 10}, above[3] = {5, 10, 20};
  EXPECT_GT(eq[0] * below[0] + eq[1] * below[1] + eq[2] * below[2] + eq[3], 0);
  EXPECT_LT(eq[0] * above[0] + eq[1] * above[1] + eq[2] * above[2] + eq[3], 0);
}

TEST(vdPlaneWidget, ClipRecordOffsetGrowsWithTheModel) {
  struct Case {
    double size, offset;
  };
  for (const Case& c : {Case{2.0, 1e-5}, Case{2000.0 / std::sqrt(3.0), 0.002}}) {
    SCOPED_TRACE(c.size);
    vdPlaneWidget w;
    const double box[6] = {0, 0, 0, c.size, c.size, c.size};
    w.SetBoxAndDefaultPlane(box);
    EXPECT_NEAR(w.GetClipRecord().origin[2] - w.GetPlane().origin[2], c.offset, 1e-9);
  }
}

TEST(vdPlaneWidget, OriginOutsideTheClampRegionMovesToTheQuadCentre) {
  vdPlaneWidget w;
  const double box[6] = {0, 0, 0, 10, 10, 10};
  w.SetBox(box);
  const double far[3] = {500, 5, 5};
  const double n[3] = {0, 0, 1};
  w.SetPlane(far, n);
  double o[3];
  w.GetOrigin(o);
  EXPECT_TRUE(w.IsInsideClampBox(o));
  EXPECT_NEAR(o[0], 5, 1e-9);
  const double zero[3] = {0, 0, 0};
  w.SetPlane(o, zero);  // a zero normal is refused
  double n2[3];
  w.GetNormal(n2);
  EXPECT_DOUBLE_EQ(n2[2], 1);
  w.Flip();
  w.GetNormal(n2);
  EXPECT_DOUBLE_EQ(n2[2], -1);
}

// ---- drags, turns and clicks with a camera, without GL ------------------------------------------

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// An orthographic camera looking at the box (0, 0, 0)-(10, 20, 30) from +X (screen right +Y,
// up +Z) or from +Z (right +X, up +Y), 800 x 600 pixels, the view volume +-half size.
struct BoxView {
  explicit BoxView(bool fromTop = false) {
    const double box[6] = {0, 0, 0, 10, 20, 30};
    widget.SetBoxAndDefaultPlane(box);
    const double r = widget.GetRadius();
    camera.SetViewport(800, 600);
    camera.halfSize = r;
    camera.left = camera.bottom = -r;
    camera.right = camera.top = r;
    const double front[16] = {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    const double top[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    camera.SetOrientation(true, fromTop ? top : front);
    camera.SetCentre(5, 10, 15);
    widget.SetCameraSource([this] { return &camera; });
  }
  // One drag step of the held part from (200, 300) by the client step.
  void Drag(int part, int dx, int dy) {
    widget.SetMouseModeSource([] { return 1; });
    widget.OnLButtonDown(QPoint(200, 300));
    widget.SetGrab(part);
    widget.OnDrag(1, QPoint(200 + dx, 300 + dy));
  }
  double PixelsPerUnit() const { return 300.0 / widget.GetRadius(); }

  plxCamera camera;
  vdPlaneWidget widget;
};

}  // namespace

TEST(vdPlaneWidgetDrag, QuadDragMovesAlongTheNormalByTheStepsShareOnIt) {
  struct Case {
    const char* name;
    int dx, dy;      // client step (y downwards)
    double windowUp;  // the step's signed share along the normal's screen direction, pixels
  };
  const Case cases[] = {
      {"up the screen", 0, -12, 12},
      {"down the screen", 0, 12, -12},
      {"at 120 degrees still forwards", 87, 50, 50},        // 119.9 degrees
      {"at 161.6 degrees backwards", 20, 60, -60},
      {"at 146.3 degrees forwards", 40, 60, 60},
      {"across", 30, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxView v;
    v.Drag(vdPlanePartQuad, c.dx, c.dy);
    double o[3], n[3];
    v.widget.GetOrigin(o);
    v.widget.GetNormal(n);
    EXPECT_NEAR(o[2], 15.005 + c.windowUp / v.PixelsPerUnit(), 1e-5);
    EXPECT_NEAR(o[0], 5, 1e-12);
    EXPECT_NEAR(o[1], 10, 1e-12);
    EXPECT_DOUBLE_EQ(n[2], 1);
    // The quad follows the plane.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(v.widget.GetCorner(i)[2], o[2], 1e-9);
    EXPECT_NEAR(v.widget.GetClipRecord().origin[2] - o[2], 2e-6 * v.widget.GetRadius(), 1e-12);
  }
}

TEST(vdPlaneWidgetDrag, NothingMovesWhereADragWouldDivideByZeroOrLeaveTheClampRegion) {
  {
    SCOPED_TRACE("normal seen end-on");
    BoxView v(true);
    v.Drag(vdPlanePartQuad, 0, -40);
    double o[3];
    v.widget.GetOrigin(o);
    EXPECT_DOUBLE_EQ(o[2], 15.005);
  }
  {
    SCOPED_TRACE("out of the clamp region");
    BoxView v;
    v.Drag(vdPlanePartQuad, 0, -5000);
    double o[3];
    v.widget.GetOrigin(o);
    EXPECT_DOUBLE_EQ(o[2], 15.005);
  }
  struct Volume {
    const char* name;
    double halfSize, bottom, top;
  };
  for (const Volume& vol : {Volume{"zero view volume", 18, 0, 0}, Volume{"zero half size", 0, -18, 18}}) {
    for (int part : {vdPlanePartRingB, vdPlanePartNormalHandle}) {
      SCOPED_TRACE(vol.name);
      SCOPED_TRACE(part);
      BoxView v;
      // A valid projection needs a volume: the drawn one keeps its width, only the numbers the
      // turn reads are zero.
      v.camera.halfSize = vol.halfSize;
      if (vol.top == vol.bottom) {
        v.camera.bottom = v.camera.top = 0;
        v.camera.left = -18;
        v.camera.right = 18;
      }
      v.Drag(part, 10, 10);
      double n[3];
      v.widget.GetNormal(n);
      EXPECT_TRUE(std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]));
      EXPECT_DOUBLE_EQ(n[2], 1);
    }
  }
}

TEST(vdPlaneWidgetDrag, RingTurnTurnsTheNormalAndKeepsTheQuadsSizeAndCentre) {
  // From the front the quad's edge A runs along -X, into the screen, and edge B along +Y, to the
  // right. Ring B turns about A: 10 pixels to the right is 5 degrees.
  BoxView v;
  v.Drag(vdPlanePartRingB, 10, 0);
  double o[3], n[3];
  v.widget.GetOrigin(o);
  v.widget.GetNormal(n);
  EXPECT_NEAR(n[0], 0, 1e-12);
  EXPECT_NEAR(n[1], std::sin(5 * kDeg), 1e-9);
  EXPECT_NEAR(n[2], std::cos(5 * kDeg), 1e-9);
  EXPECT_DOUBLE_EQ(o[2], 15.005);
  const double half = 1.35 * v.widget.GetRadius();
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(Distance(v.widget.GetCorner(i), o), half, 1e-9) << i;
    const double* c = v.widget.GetCorner(i);
    EXPECT_NEAR((c[0] - o[0]) * n[0] + (c[1] - o[1]) * n[1] + (c[2] - o[2]) * n[2], 0, 1e-9) << i;
  }
  EXPECT_NEAR(Distance(v.widget.GetQuadCentre(), o), 0, 1e-9);
  // The clip record follows the turned normal.
  EXPECT_NEAR(v.widget.GetClipRecord().normal[1], n[1], 1e-15);
  // Ring A's start lies straight behind the ring centre from here: nothing turns.
  BoxView a;
  a.Drag(vdPlanePartRingA, 10, 0);
  a.widget.GetNormal(n);
  EXPECT_DOUBLE_EQ(n[2], 1);
}

TEST(vdPlaneWidgetDrag, NormalHandleTurnsTheNormalWithTheMouse) {
  // From the top the normal looks at the viewer: 20 pixels down turns it 10 degrees about the
  // screen's right axis (+X), towards the bottom of the screen (-Y).
  BoxView v(true);
  v.Drag(vdPlanePartNormalHandle, 0, 20);
  double n[3];
  v.widget.GetNormal(n);
  EXPECT_NEAR(n[0], 0, 1e-6);
  EXPECT_NEAR(n[1], -std::sin(10 * kDeg), 1e-6);
  EXPECT_NEAR(n[2], std::cos(10 * kDeg), 1e-6);
}

TEST(vdPlaneWidgetDrag, FlipTwiceGivesBackNormalAndQuad) {
  BoxView v;
  v.Drag(vdPlanePartRingB, 14, 0);  // a plane not on an axis
  double n0[3];
  v.widget.GetNormal(n0);
  v.widget.Flip();
  double n1[3];
  v.widget.GetNormal(n1);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(n1[k], -n0[k]);
  v.widget.Flip();
  v.widget.GetNormal(n1);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(n1[k], n0[k]);
  // The frame is built again from the normal: the quad of the first normal, not the turned one.
  BoxView fresh;
  fresh.widget.Flip();
  fresh.widget.Flip();
  double o[3];
  fresh.widget.GetOrigin(o);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(Distance(fresh.widget.GetCorner(i), o), 1.35 * fresh.widget.GetRadius(), 1e-9);
  }
  BoxView reference;
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(fresh.widget.GetCorner(i)[k], reference.widget.GetCorner(i)[k], 1e-12);
}

TEST(vdPlaneWidgetDrag, ClicksOnTheSpheresRecentreAndAMoveIsNoClick) {
  struct Case {
    const char* name;
    int part;
    QPoint up;
    bool quadOnOrigin, originOnQuad;
  };
  const Case cases[] = {
      {"origin sphere click", vdPlanePartOriginSphere, QPoint(101, 100), true, false},
      {"centre sphere click", vdPlanePartCentreSphere, QPoint(100, 101), false, true},
      {"origin sphere moved", vdPlanePartOriginSphere, QPoint(102, 100), false, false},
      {"centre sphere moved", vdPlanePartCentreSphere, QPoint(101, 102), false, false},
      {"quad click", vdPlanePartQuad, QPoint(100, 100), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vdPlaneWidget w;
    const double box[6] = {0, 0, 0, 10, 20, 30};
    w.SetBox(box);
    const double o0[3] = {2, 3, 15}, n[3] = {0, 0, 1};
    w.SetPlane(o0, n);  // the quad stays about the box centre's projection (5, 10, 15)
    int refreshes = 0;
    w.SetClipRefresh([&refreshes] { ++refreshes; });
    w.SetMouseModeSource([] { return 1; });  // no pick in rotate mode
    w.OnLButtonDown(QPoint(100, 100));
    w.SetGrab(c.part);
    w.OnLButtonUp(c.up);
    double o[3];
    w.GetOrigin(o);
    const double* q = w.GetQuadCentre();
    EXPECT_FALSE(w.IsGrabbed());
    EXPECT_EQ(w.GetHeldPart(), vdPlanePartNone);
    if (c.quadOnOrigin) {
      EXPECT_NEAR(q[0], 2, 1e-12);
      EXPECT_NEAR(q[1], 3, 1e-12);
    } else if (!c.originOnQuad) {
      EXPECT_NEAR(q[0], 5, 1e-12);
      EXPECT_NEAR(q[1], 10, 1e-12);
    }
    if (c.originOnQuad) {
      EXPECT_NEAR(o[0], 5, 1e-12);
      EXPECT_NEAR(o[1], 10, 1e-12);
      EXPECT_EQ(refreshes, 1);
    } else {
      EXPECT_DOUBLE_EQ(o[0], 2);
      EXPECT_DOUBLE_EQ(o[1], 3);
      EXPECT_EQ(refreshes, 0);
    }
  }
}

TEST(vdPlaneWidgetDrag, GrabSetsExactlyOneHeldFlagAndClearGrabClearsAll) {
  vdPlaneWidget w;
  for (int part : {vdPlanePartQuad, vdPlanePartNormalHandle, vdPlanePartOriginSphere, vdPlanePartRingA,
                   vdPlanePartRingB, vdPlanePartCentreSphere}) {
    w.SetGrab(part);
    EXPECT_TRUE(w.IsGrabbed());
    EXPECT_EQ(w.GetHeldPart(), part);
    const int held = w.IsQuadHeld() + w.IsNormalHandleHeld() + w.IsOriginSphereHeld() + w.IsRingAHeld() +
                     w.IsRingBHeld() + w.IsCentreSphereHeld();
    EXPECT_EQ(held, 1) << part;
    w.ClearGrab();
    EXPECT_FALSE(w.IsGrabbed());
    EXPECT_EQ(w.GetHeldPart(), vdPlanePartNone) << part;
  }
}

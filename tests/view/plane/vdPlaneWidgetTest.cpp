// Box, default plane, quad frame and clip record of the clip-plane widget.
#include "plane/vdPlaneWidget.h"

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

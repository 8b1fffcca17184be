// The section plane: unit normal, half size and model cube from the box, the drawn square, the
// inside test, projection, reversal and Assign.
#include <gtest/gtest.h>

#include <cmath>

#include "plane/vdSectionPlane.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

namespace {

// The given origin (2, 0, 0) lies on the box's edge. The square is centred on the box centre
// projected into the plane, (2, 2, 2), so it covers the section wherever the origin sits.
TEST(vdSectionPlane, SquareOfAnXPlaneThroughABoxIsCentredOnTheBoxCentre) {
  const double box[6] = {0, 0, 0, 4, 4, 4};
  const double o[3] = {2, 0, 0}, n[3] = {2, 0, 0};
  vdSectionPlane* plane = nullptr;
  vdSectionPlane::Create(&plane, o, n, box);
  ASSERT_NE(plane, nullptr);
  double got[3];
  plane->GetNormal(got);
  EXPECT_EQ(got[0], 1.0);  // the constructor makes it unit
  // The box diagonal divided by 1.5, about 4.62. It is the distance from the square's centre to a
  // corner, not half a side.
  EXPECT_NEAR(plane->GetHalfSize(), std::sqrt(48.0) / 1.5, 1e-12);
  double c[4][3];
  ASSERT_EQ(plane->GetCorners(c[0], c[1], c[2], c[3]), 0);
  double centre[3] = {0, 0, 0};
  for (auto& corner : c)
    for (int i = 0; i < 3; ++i) centre[i] += corner[i] / 4;
  EXPECT_NEAR(centre[0], 2.0, 1e-12);
  EXPECT_NEAR(centre[1], 2.0, 1e-12);
  EXPECT_NEAR(centre[2], 2.0, 1e-12);
  for (auto& corner : c) {
    EXPECT_NEAR(corner[0], 2.0, 1e-12);  // in the plane
    EXPECT_NEAR(std::hypot(corner[1] - 2.0, corner[2] - 2.0), plane->GetHalfSize(), 1e-9);
  }
  vdSectionPlane::Delete(plane);
  EXPECT_EQ(plane, nullptr);
  vdSectionPlane::Delete(plane);  // null is accepted
}

// The cube takes its half edge from the longest box side, so the reach is the same along x as
// along z: 2.5 x 15.15 = 37.875, or z up to 52.875. A NaN coordinate counts as outside.
TEST(vdSectionPlane, InsideMeansWithinTwoAndAHalfCubeHalfEdgesOfTheCentre) {
  const double box[6] = {0, 0, 0, 10, 20, 30};
  const double o[3] = {5, 10, 15}, n[3] = {0, 0, 1};
  vdSectionPlane plane(o, n, box);
  const double h = 15.0 * 1.01;
  EXPECT_NEAR(plane.GetCubeHalfEdge(), h, 1e-12);
  const struct {
    double p[3];
    bool inside;
  } cases[] = {
      {{5, 10, 15}, true},
      {{5, 10, 15 + 2.5 * h - 1e-9}, true},
      {{5, 10, 15 + 2.5 * h + 1e-6}, false},
      {{5 - 2.5 * h - 1e-6, 10, 15}, false},
      {{NAN, 10, 15}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(plane.IsInsideModelBox(c.p), c.inside) << c.p[0] << " " << c.p[2];
}

TEST(vdSectionPlane, ReverseProjectAndAssign) {
  const double box[6] = {0, 0, 0, 10, 10, 10};
  const double o[3] = {0, 0, 3}, n[3] = {0, 0, 1};
  vdSectionPlane a(o, n, box);
  a.ReverseNormal();
  double got[3];
  a.GetNormal(got);
  EXPECT_EQ(got[2], -1.0);
  const double p[3] = {1, 2, 5};
  double q[3];
  // The distance is signed by the normal: the point is 2 above the plane, but the normal now
  // points down.
  EXPECT_NEAR(a.ProjectPoint(p, q), -2.0, 1e-12);
  EXPECT_NEAR(q[2], 3.0, 1e-12);
  const double box2[6] = {0, 0, 0, 1, 1, 1};
  const double o2[3] = {9, 9, 9};
  vdSectionPlane b(o2, n, box2);
  // Assign copies the sizes taken from the box: b's half size grows from about 1.15 to 11.55.
  b.Assign(a);
  EXPECT_EQ(b.GetHalfSize(), a.GetHalfSize());
  EXPECT_EQ(b.GetModelCube()[5], a.GetModelCube()[5]);
  double origin[3];
  b.GetOriginXYZ(origin);
  EXPECT_EQ(origin[0], 9.0);  // origin and normal stay
}

TEST(vdSectionPlane, AZeroNormalDrawsNoSquareAndSaysSo) {
  vdMessageRecorder messages;
  const double box[6] = {0, 0, 0, 1, 1, 1};
  const double o[3] = {0, 0, 0}, n[3] = {0, 0, 0};
  vdSectionPlane plane(o, n, box);
  // The 7s show that a failed call leaves the caller's corners unwritten.
  double c[4][3] = {{7, 7, 7}};
  EXPECT_EQ(plane.GetCorners(c[0], c[1], c[2], c[3]), -1);
  EXPECT_EQ(c[0][0], 7.0);
  EXPECT_EQ(messages.LastText(), vdLoadString(61562));
}

}  // namespace

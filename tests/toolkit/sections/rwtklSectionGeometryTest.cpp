// Plane cuts of closed parts into section faces, and the 2-D measurement across them, checked
// against the exact walls of plates and tubes.
#include <gtest/gtest.h>

#include <cmath>

#include "grids/rwtklGrid.h"
#include "sections/rwtklSectionTestUtil.h"

using rwtkltest::FaceEdges;
using rwtkltest::Session;

namespace {

double Length(const double* a, const double* b) { return std::sqrt((a[0]-b[0])*(a[0]-b[0]) + (a[1]-b[1])*(a[1]-b[1]) + (a[2]-b[2])*(a[2]-b[2])); }

// The extent of the section face's outer loop along each axis.
void LoopExtent(rwtklLoop* loop, double* ext) {
  // The limits start crossed, so the first point sets both. A loop without points would give -2e9
  // on each axis, which no expected extent matches.
  double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
  for (int i = 0; i < loop->GetPointCount(); ++i)
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::fmin(lo[k], loop->GetPoint(i)->p[k]);
      hi[k] = std::fmax(hi[k], loop->GetPoint(i)->p[k]);
    }
  for (int k = 0; k < 3; ++k) ext[k] = hi[k] - lo[k];
}

TEST(SectionRun2D, PlateCutAcrossIsOneWallRectangleWithExactRays) {
  Session s(vdtest::MakePlate(40.0, 10.0, 2.0));
  double p[3] = {20.0, 5.0, 1.0}, n[3] = {1.0, 0.0, 0.0};
  ASSERT_EQ(rwtklRunSection2D(s.h(), p, n, 0.1, 0, nullptr), 0);
  rwtklLibBody* body = s.body(0);
  ASSERT_EQ(body->GetSectionFaceCount(), 1);
  rwtklSectionFace* face = body->GetSectionFace(0);
  EXPECT_EQ(face->GetInnerLoopCount(), 0);
  double ext[3];
  LoopExtent(face->GetOuterLoop(), ext);
  // The plane is x = 20, so the loop has no extent along the normal and shows the plate's 10 x 2
  // profile in y and z.
  EXPECT_NEAR(ext[0], 0.0, 1e-6);
  EXPECT_NEAR(ext[1], 10.0, 1e-5);
  EXPECT_NEAR(ext[2], 2.0, 1e-5);
  int longEdges = 0, shortEdges = 0;
  for (rwtklEdge* e : FaceEdges(face)) {
    double dir[3];
    e->GetDirection(dir);
    // Edges along y lie on the long sides, with the 2 thick wall across; edges along z lie on the
    // short ends and look down the full 10.
    if (std::fabs(dir[1]) > 0.99) {
      EXPECT_NEAR(e->GetValue(), 2.0, 1e-5);
      ++longEdges;
    } else {
      // An edge in another direction would mean a corner was cut off or the outline left the
      // rectangle, so the test stops there.
      ASSERT_GT(std::fabs(dir[2]), 0.99);
      EXPECT_NEAR(e->GetValue(), 10.0, 1e-5);
      ++shortEdges;
    }
    // The paired point lies on the wall across: opposite distance equals the value.
    double m[3];
    e->GetMidpoint(m);
    EXPECT_NEAR(Length(m, e->GetPairedPoint()), e->GetValue(), 1e-5);
    EXPECT_NEAR(e->GetOppositeDistance(), e->GetValue(), 1e-5);
  }
  EXPECT_GT(longEdges, 0);
  EXPECT_GT(shortEdges, 0);
}

TEST(SectionRun2D, PlateCircleModeGivesTheWallOffTheCorners) {
  Session s(vdtest::MakePlate(40.0, 10.0, 2.0));
  double p[3] = {20.0, 5.0, 1.0}, n[3] = {1.0, 0.0, 0.0};
  // The argument after the edge length selects the measurement: 1 for circles, 0 for rays.
  ASSERT_EQ(rwtklRunSection2D(s.h(), p, n, 0.1, 1, nullptr), 0);
  rwtklSectionFace* face = s.body(0)->GetSectionFace(0);
  int away = 0;
  for (rwtklEdge* e : FaceEdges(face)) {
    double m[3], dir[3];
    e->GetMidpoint(m);
    e->GetDirection(dir);
    // Long edges more than a wall away from the corners touch both long sides.
    if (std::fabs(dir[1]) > 0.99 && m[1] > 2.5 && m[1] < 7.5) {
      EXPECT_NEAR(e->GetValue(), 2.0, 1e-5) << m[1];
      ++away;
    }
    // Near a corner the circle may be smaller than the wall or not be found at all, which leaves
    // -1. It can never be wider than the 2 between the long sides.
    EXPECT_TRUE(e->GetValue() == -1.0 || (e->GetValue() > 0.0 && e->GetValue() <= 2.0 + 1e-5)) << e->GetValue();
  }
  EXPECT_GT(away, 0);
}

TEST(SectionRun2D, TubeCutAcrossIsAnAnnulusWithExactHoleWalls) {
  const int N = 16;
  Session s(vdtest::MakeTube(3.0, 5.0, 20.0, N));
  double p[3] = {0.0, 0.0, 10.0}, n[3] = {0.0, 0.0, 1.0};
  ASSERT_EQ(rwtklRunSection2D(s.h(), p, n, 0.1, 0, nullptr), 0);
  rwtklLibBody* body = s.body(0);
  ASSERT_EQ(body->GetSectionFaceCount(), 1);
  rwtklSectionFace* face = body->GetSectionFace(0);
  ASSERT_EQ(face->GetInnerLoopCount(), 1);
  // The walls are flat facets, not true cylinders. The flats lie at 3 cos(pi/16) and 5 cos(pi/16)
  // from the axis, so the gap between a parallel pair is 2 cos(pi/16), about 1.96, and not the
  // nominal 2.
  const double wall = 2.0 * std::cos(M_PI / N);
  const std::vector<rwtklEdge*> hole = FaceEdges(face, 0);
  // With no hole edges the loop below would pass without checking anything.
  ASSERT_FALSE(hole.empty());
  for (rwtklEdge* e : hole) EXPECT_NEAR(e->GetValue(), wall, 1e-5);
  // Material to the right: the hole runs counter-clockwise about the normal, the outline clockwise.
  EXPECT_GT(rwtkltest::SignedAreaXY(face->GetInnerLoop(0)), 0.0);
  EXPECT_LT(rwtkltest::SignedAreaXY(face->GetOuterLoop()), 0.0);
}

TEST(SectionRun2D, TwoConcentricTubesGiveTwoFacesWithTheirOwnIds) {
  rwtkltest::Session s(rwtkltest::TwoTubes());
  double p[3] = {0.0, 0.0, 10.0}, n[3] = {0.0, 0.0, 1.0};
  ASSERT_EQ(rwtklRunSection2D(s.h(), p, n, 0.1, 0, nullptr), 0);
  rwtklLibBody* body = s.body(0);
  ASSERT_EQ(body->GetSectionFaceCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(body->GetSectionFace(i)->GetId(), i);
    EXPECT_EQ(body->GetSectionFace(i)->GetInnerLoopCount(), 1);
  }
  // The island (the inner tube) is a face of its own: its outline lies inside the outer face's hole.
  double ext0[3], ext1[3];
  // The order of the faces matters here: the outer tube, 10 across, comes first and the inner one,
  // 4 across, second.
  LoopExtent(body->GetSectionFace(0)->GetOuterLoop(), ext0);
  LoopExtent(body->GetSectionFace(1)->GetOuterLoop(), ext1);
  EXPECT_NEAR(ext0[0], 10.0, 1e-4);
  EXPECT_NEAR(ext1[0], 4.0, 1e-4);
}

TEST(SectionRun2D, PlaneMissingEveryBodyIs1005AndOneHitIsEnough) {
  Session s(vdtest::MakePlate(40.0, 10.0, 2.0));
  double p[3] = {100.0, 5.0, 1.0}, n[3] = {1.0, 0.0, 0.0};
  EXPECT_EQ(rwtklRunSection2D(s.h(), p, n, 0.1, 0, nullptr), 1005);
  EXPECT_EQ(s.body(0)->GetSectionFaceCount(), 0);

  vdtest::Part two = vdtest::MakePlate(40.0, 10.0, 2.0);
  vdtest::Part other = vdtest::MakePlate(10.0, 10.0, 2.0);
  // The shifted plate covers x from 100 to 110 and the first one x from 0 to 40, so the plane x =
  // 105 cuts only the second body.
  vdtest::Translate(other, 100.0, 0.0, 0.0);
  two.bodies.push_back(other.bodies[0]);
  Session t(two);
  double q[3] = {105.0, 5.0, 1.0}, m[3] = {1.0, 0.0, 0.0};
  EXPECT_EQ(rwtklRunSection2D(t.h(), q, m, 0.1, 0, nullptr), 0);
  // The missed body keeps no section faces, yet the run as a whole returns 0 because the other
  // body was cut.
  EXPECT_EQ(t.body(0)->GetSectionFaceCount(), 0);
  EXPECT_EQ(t.body(1)->GetSectionFaceCount(), 1);
}

TEST(SectionRun2D, DegeneratePlanesNeitherCrashNorHang) {
  Session s(vdtest::MakeBox(4.0, 4.0, 4.0));
  struct Case {
    // Kept non-const because the run takes writable arrays; cutting with a plane normalises the
    // normal and may shift the origin in place.
    double p[3], n[3];
  } cases[] = {
      {{0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}},   // through a corner vertex only
      {{4.0, 4.0, 4.0}, {1.0, 1.0, 1.0}},   // through the opposite corner
      {{2.0, 0.0, 0.0}, {1.0, 1.0, 0.0}},   // along no edge but through two edges' ends
      {{0.0, 2.0, 2.0}, {1.0, 0.0, 0.0}},   // in the plane of a side face
      {{2.0, 2.0, 2.0}, {0.0, 1.0, 1.0}},   // along the box's face diagonals
      {{2.0, 2.0, 2.0}, {0.0, 0.0, 0.0}},   // no normal
  };
  // All the cases share one session, so each run starts from what the previous one left behind,
  // and the ids must still count from 0.
  for (Case& c : cases) {
    const int r = rwtklRunSection2D(s.h(), c.p, c.n, 0.1, 0, nullptr);
    // Which of the two results comes back is left open, since a plane that only touches a corner
    // or lies in a side may count as a hit or as a miss.
    EXPECT_TRUE(r == 0 || r == 1005) << r;
    for (int i = 0; i < s.body(0)->GetSectionFaceCount(); ++i) {
      rwtklSectionFace* f = s.body(0)->GetSectionFace(i);
      EXPECT_EQ(f->GetId(), i);
      // Three points are the fewest that can enclose an area, so a cut reduced to a point or a
      // line must not become a face.
      EXPECT_GE(f->GetOuterLoopPointCount(), 3);
    }
  }
}

TEST(SectionRun2D, CancelReturnsOne) {
  Session s(vdtest::MakePlate(40.0, 10.0, 2.0));
  double p[3] = {20.0, 5.0, 1.0}, n[3] = {1.0, 0.0, 0.0};
  // The callback cancels by returning 0, here at stage 3, and any other stage lets the run go on.
  // The result 1 differs from both success, 0, and a miss, 1005.
  EXPECT_EQ(rwtklRunSection2D(s.h(), p, n, 0.1, 0, [](int stage, int) { return stage == 3 ? 0 : 1; }), 1);
}

}  // namespace

namespace {

TEST(SectionRun2D, EdgeDistancesDisplayValuesAndPick) {
  Session s(vdtest::MakePlate(40.0, 10.0, 2.0));
  double p[3] = {20.0, 5.0, 1.0}, n[3] = {1.0, 0.0, 0.0};
  ASSERT_EQ(rwtklRunSection2D(s.h(), p, n, 0.1, 1, nullptr), 0);
  rwtklSectionFace* face = s.body(0)->GetSectionFace(0);
  // Must follow the circle run, because the distances are measured to the paired points that run
  // found. Near a corner this distance need not equal the circle's value, so the two are checked
  // apart.
  rwtklComputeSectionEdgeDistances(s.h());
  for (rwtklEdge* e : FaceEdges(face)) {
    double m[3];
    e->GetMidpoint(m);
    if (e->GetValue() > 0.0) {
      EXPECT_NEAR(e->GetOppositeDistance(), Length(m, e->GetPairedPoint()), 1e-12);
    } else {
      EXPECT_EQ(e->GetOppositeDistance(), -1.0);
    }
  }
  // The operation decides which number is shown: the sphere shows the opposite distance, the
  // single ray the value. Selecting twice proves that the second choice replaces the first.
  rwtklSelectSectionEdgeValues(s.h(), 1, rwtklOpSphere);
  for (rwtklEdge* e : FaceEdges(face)) EXPECT_EQ(e->GetDisplayValue(), e->GetOppositeDistance());
  rwtklSelectSectionEdgeValues(s.h(), 1, rwtklOp1Ray);
  for (rwtklEdge* e : FaceEdges(face)) EXPECT_EQ(e->GetDisplayValue(), e->GetValue());

  // A point on the bottom long side, away from the corners. The pick goes by edge midpoints, so
  // the loop below confirms that no other midpoint is nearer; equal distances are allowed.
  const double at[3] = {20.0, 3.3, 0.0};
  rwtklEdge* picked = rwtklFindNearestSectionEdge(s.h(), at);
  ASSERT_NE(picked, nullptr);
  double pm[3];
  picked->GetMidpoint(pm);
  for (rwtklEdge* e : FaceEdges(face)) {
    double m[3];
    e->GetMidpoint(m);
    EXPECT_GE(Length(m, at), Length(pm, at));
  }
}

}  // namespace

namespace {

TEST(SectionRun2D, AfterARayRunTheKdTreeIsMadeCurrentForTheCut) {
  // The one-ray run leaves the uniform grid current, which cannot slice.
  Session s(vdtest::MakePlate(40.0, 10.0, 2.0));
  rwtklOperationParams params;
  ASSERT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOp1Ray, 0, 0, nullptr, nullptr), 0);
  ASSERT_NE(s.body(0)->GetCurrentGrid(), nullptr);
  // Confirms the starting state. If the kd-tree were already current, the cut below would succeed
  // without any switch and prove nothing.
  ASSERT_EQ(s.body(0)->GetCurrentGrid()->GetType(), 0);
  double p[3] = {20.0, 5.0, 1.0}, n[3] = {1.0, 0.0, 0.0};
  EXPECT_EQ(rwtklRunSection2D(s.h(), p, n, 0.1, 0, nullptr), 0);
  EXPECT_EQ(s.body(0)->GetSectionFaceCount(), 1);
  // Fresh arrays, because the first cut may have changed p and n.
  double q[3] = {20.0, 5.0, 1.0}, m[3] = {1.0, 0.0, 0.0};
  // The 2-D run has left the kd-tree current, so the ray run is repeated to bring the uniform grid
  // back before trying the 3-D run.
  ASSERT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOp1Ray, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(rwtklRunSection3D(s.h(), q, m, 0.04, nullptr), 0);
  EXPECT_GT(s.body(0)->GetSectionFace(0)->GetFacetCount(), 0);
}

}  // namespace

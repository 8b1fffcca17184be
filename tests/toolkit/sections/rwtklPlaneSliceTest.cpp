// Plane slicing of a body's facets through its kd-tree grid.
#include <gtest/gtest.h>

#include <cmath>

#include "grids/rwtklGrid.h"
#include "sections/rwtklSectionTestUtil.h"

using rwtkltest::Session;

namespace {

rwtklGrid* KdTree(rwtklLibBody* body) {
  EXPECT_EQ(body->PrepareKdTreeGrid(), 0);
  return body->GetCurrentGrid();
}

TEST(PlaneSlice, BoxCutParallelToItsTop) {
  // Two triangles per side: eight facets are cut, four corners and four diagonal crossings.
  Session s(vdtest::MakeBox(2.0, 2.0, 2.0, 100.0));
  rwtklGrid* grid = KdTree(s.body(0));
  rwtklLoopList loops;
  const double p[3] = {1.0, 1.0, 1.0}, n[3] = {0.0, 0.0, 2.0};
  ASSERT_EQ(grid->SlicePlane(p, n, &loops), 0);
  ASSERT_EQ(loops.GetCount(), 1);
  rwtklLoop* loop = loops.GetAt(0);
  EXPECT_EQ(loop->IsClosed(), 1);
  EXPECT_EQ(loop->GetPointCount(), 8);
  for (int i = 0; i < loop->GetPointCount(); ++i) EXPECT_NEAR(loop->GetPoint(i)->p[2], 1.0, 1e-12);
  EXPECT_NEAR(std::fabs(rwtkltest::SignedAreaXY(loop)), 4.0, 1e-9);
  loops.DeleteAll();
}

TEST(PlaneSlice, MissLeavesTheListEmpty) {
  Session s(vdtest::MakeBox(2.0, 2.0, 2.0, 100.0));
  rwtklGrid* grid = KdTree(s.body(0));
  rwtklLoopList loops;
  const double p[3] = {0.0, 0.0, 5.0}, n[3] = {0.0, 0.0, 1.0};
  EXPECT_EQ(grid->SlicePlane(p, n, &loops), 1005);
  EXPECT_EQ(loops.GetCount(), 0);
}

TEST(PlaneSlice, PlaneThroughVerticesAndEdges) {
  // x + y = 2 runs through the vertical edges at (2, 0) and (0, 2): the cut is the diagonal
  // rectangle 2 sqrt 2 x 2, with the segments ending at the vertices shared.
  Session s(vdtest::MakeBox(2.0, 2.0, 2.0, 100.0));
  rwtklLibBody* body = s.body(0);
  KdTree(body);
  double p[3] = {1.0, 1.0, 1.0}, n[3] = {1.0, 1.0, 0.0};
  ASSERT_EQ(body->CutWithPlane(p, n), 0);
  ASSERT_EQ(body->GetSectionFaceCount(), 1);
  rwtklSectionFace* face = body->GetSectionFace(0);
  EXPECT_EQ(face->GetInnerLoopCount(), 0);
  ASSERT_EQ(face->TriangulatePlain(1.0), 0);
  double area = 0.0;
  for (int i = 0; i < face->GetFacetCount(); ++i) {
    rwtklLibVertex* const* v = face->GetFacet(i)->GetVertices();
    const double* a = v[0]->Position();
    const double* b = v[1]->Position();
    const double* c = v[2]->Position();
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double x[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    area += 0.5 * std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  }
  EXPECT_NEAR(area, 2.0 * 2.0 * std::sqrt(2.0), 1e-9);
  // The plain triangulation sets the mapping.
  double st[2];
  face->GetPlaneCoordinates(face->GetOuterLoop()->GetFirstPoint()->p, &st[0], &st[1]);
  EXPECT_GE(st[0], -1e-9);
  EXPECT_GE(st[1], -1e-9);
}

TEST(PlaneSlice, SecondCutWithoutResetMissesNothing) {
  Session s(vdtest::MakeBox(2.0, 2.0, 2.0, 0.5));
  rwtklGrid* grid = KdTree(s.body(0));
  const double n[3] = {0.0, 0.0, 1.0};
  const double p1[3] = {1.0, 1.0, 0.7}, p2[3] = {1.0, 1.0, 1.3};
  rwtklLoopList first, second;
  ASSERT_EQ(grid->SlicePlane(p1, n, &first), 0);
  ASSERT_EQ(grid->SlicePlane(p2, n, &second), 0);
  ASSERT_EQ(first.GetCount(), 1);
  ASSERT_EQ(second.GetCount(), 1);
  EXPECT_EQ(first.GetAt(0)->GetPointCount(), second.GetAt(0)->GetPointCount());
  EXPECT_NEAR(std::fabs(rwtkltest::SignedAreaXY(second.GetAt(0))), 4.0, 1e-9);
  first.DeleteAll();
  second.DeleteAll();
}

TEST(PlaneSlice, CutWithoutGridAndOriginNudge) {
  Session s(vdtest::MakeBox(2.0, 2.0, 2.0, 100.0));
  rwtklLibBody* body = s.body(0);
  double p[3] = {0.0, 1.0, 1.0}, n[3] = {0.0, 0.0, 3.0};
  EXPECT_EQ(body->CutWithPlane(p, n), -1);
  // Origin coordinates within 1e-5 of zero move to 1e-5; the normal is normalised.
  EXPECT_EQ(p[0], 1e-5);
  EXPECT_EQ(n[2], 1.0);
  EXPECT_EQ(body->GetSectionFaceCount(), 0);
}

}  // namespace

namespace {

// Two upright triangles cut by z = 0 into segments (-0.5, 0)-(0.5, 0) and (0.5 + gap, 0)-(0.5 + gap, 1).
rwtklLoopList* CutTwoTriangles(rwtklLibBody* body, double gap, rwtklLoopList* loops) {
  rwtklLibFace* face = body->AddFace(0, 0);
  const double a[3] = {0.5, 0, -1}, b[3] = {0.5, 0, 1}, c[3] = {-1.5, 0, 1};
  const double x = 0.5 + gap;
  const double d[3] = {x, 0, -1}, e[3] = {x, 0, 1}, f[3] = {x, 2, 1};
  // The facets store their points reversed: the first section point made is (-0.5, 0, 0), the
  // far end, so the walk runs along the whole outline.
  EXPECT_NE(body->AddTriangle(face, b, a, c, 0), nullptr);
  EXPECT_NE(body->AddTriangle(face, d, e, f, 1), nullptr);
  body->BuildTopology();
  EXPECT_EQ(body->PrepareKdTreeGrid(), 0);
  const double p[3] = {0.0, 0.0, 0.0}, n[3] = {0.0, 0.0, 1.0};
  EXPECT_EQ(body->GetCurrentGrid()->SlicePlane(p, n, loops), 0);
  return loops;
}

TEST(PlaneSlice, SegmentEndsCloserThanHalfAThousandthShareAPoint) {
  struct Case {
    double gap;
    int points;
  } cases[] = {{4e-4, 3}, {6e-4, 4}};
  for (const Case& c : cases) {
    rwtklLibBody body(0, 0);
    rwtklLoopList loops;
    CutTwoTriangles(&body, c.gap, &loops);
    ASSERT_EQ(loops.GetCount(), 1) << c.gap;
    // One open outline either way: through the shared point, or joined end to nearest end.
    EXPECT_EQ(loops.GetAt(0)->GetPointCount(), c.points) << c.gap;
    EXPECT_EQ(loops.GetAt(0)->IsClosed(), 0);
    loops.DeleteAll();
  }
}

}  // namespace

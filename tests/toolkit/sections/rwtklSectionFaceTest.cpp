// Section faces built by hand: measurement across in ray and circle mode, the edge cases of the
// search across, the plain triangulation and its mapping, and refused triangulations.
#include <gtest/gtest.h>

#include <cmath>

#include "grids/rwtkl2DGrid.h"
#include "sections/rwtklSectionTestUtil.h"

using rwtkltest::FaceEdges;
using rwtkltest::MakeLoop;
using rwtkltest::MakeSquare;

namespace {

// Loops built by hand here lie in z = 0, so this unit normal fits each face and the x, y checks
// below measure true lengths and areas.
const double kUp[3] = {0.0, 0.0, 1.0};

TEST(SectionFace, RectangleRayAndCircle) {
  for (int mode = 0; mode < 2; ++mode) {
    rwtklSectionFace face(0, nullptr, kUp, 0);
    face.SetOuterLoop(MakeLoop({{0, 0}, {10, 0}, {10, 2}, {0, 2}}));
    ASSERT_EQ(face.MeasureAcross(nullptr, 0, mode, 0.1), 0);
    EXPECT_EQ(face.GetSectionValue(), 0.1);
    int longAway = 0;
    for (rwtklEdge* e : FaceEdges(&face)) {
      double m[3], d[3];
      e->GetMidpoint(m);
      e->GetDirection(d);
      const bool along = std::fabs(d[0]) > 0.99;
      // In ray mode the distance is taken square to the edge, so edges running along x meet the
      // other long side 2 away and the short sides see each other at 10.
      if (mode == 0) {
        EXPECT_NEAR(e->GetValue(), along ? 2.0 : 10.0, 1e-9);
      } else if (along && m[0] > 1.5 && m[0] < 8.5) {
        EXPECT_NEAR(e->GetValue(), 2.0, 1e-9);
        ++longAway;
      }
    }
    // The unsplit rectangle has just two long edges, so a count above 10 shows that the sides were
    // divided before measuring, and that the condition above was not simply never met.
    if (mode == 1) {
      EXPECT_GT(longAway, 10);
    }
  }
}

// The outer square reaches 4 from the centre and the hole 2, so the wall is 4 - 2 = 2 thick. A ray
// sent to the wrong side of a hole edge would cross the opening and read 4 instead.
TEST(SectionFace, AnnulusHoleEdgesMeasureTheWallNotTheHole) {
  rwtklSectionFace face(0, nullptr, kUp, 0);
  face.SetOuterLoop(MakeSquare(0, 0, 4));
  face.AddInnerLoop(MakeSquare(0, 0, 2));
  ASSERT_EQ(face.MeasureAcross(nullptr, 0, 0, 0.05), 0);
  for (rwtklEdge* e : FaceEdges(&face, 0)) EXPECT_NEAR(e->GetValue(), 2.0, 1e-9);
  // Index 0 is the one hole present. Indices past it or below zero give null, and the point count
  // of a missing hole is 0.
  EXPECT_EQ(face.GetInnerLoop(1), nullptr);
  EXPECT_EQ(face.GetInnerLoop(-1), nullptr);
  EXPECT_EQ(face.GetInnerLoopPointCount(3), 0);
}

// The three points all lie on y = 0, so the outline encloses nothing and no edge has a wall across
// from it. The measurement still succeeds, and -1 stays in both the value and the opposite
// distance.
TEST(SectionFace, FlatFaceKeepsMinusOne) {
  rwtklSectionFace face(0, nullptr, kUp, 0);
  face.SetOuterLoop(MakeLoop({{0, 0}, {5, 0}, {10, 0}}));
  ASSERT_EQ(face.MeasureAcross(nullptr, 0, 0, 0.1), 0);
  for (rwtklEdge* e : FaceEdges(&face)) {
    EXPECT_EQ(e->GetValue(), -1.0);
    EXPECT_EQ(e->GetOppositeDistance(), -1.0);
  }
}

TEST(SectionFace, NearestAcrossIgnoresLoopPointsBehindTheMidpoint) {
  // The measured edge runs +x from (0, 0) to (2, 0): its material side is -y. The end (1, 0.1)
  // of another edge lies on the ray's line behind the midpoint, in the midpoint's own cell; the
  // wall ahead is at y = -2.
  rwtklEdge e(0.0, 0.0, 2.0, 0.0, 0);
  // Along the ray from (1, 0) towards -y this start point sits at -0.1. By size alone it would
  // beat the wall at 2, so it has to be rejected by its sign.
  rwtklEdge behind(1.0, 0.1, 3.0, 0.1, 1);
  // Runs towards -x, which puts its right-hand material side at +y, facing the measured edge.
  rwtklEdge wall(3.0, -2.0, -1.0, -2.0, 2);
  rwtklConcavePointOrEdge m0(&e), m1(&behind), m2(&wall);
  rwtkl2DGrid grid(-1.0, -2.1, 3.0, 0.5);
  int i0 = 0, j0 = 0, i1 = 0, j1 = 0;
  const double mid[3] = {1.0, 0.0, 0.0};
  grid.CellAt(mid, &i0, &j0);
  grid.CellAt(behind.GetStart(), &i1, &j1);
  // If the two points fell in different cells, the search could pass by never visiting the point
  // behind, and the case would go untested.
  ASSERT_EQ(i0, i1);
  ASSERT_EQ(j0, j1);
  grid.AddEdgeMarker(&m0, &e);
  grid.AddEdgeMarker(&m1, &behind);
  grid.AddEdgeMarker(&m2, &wall);
  double paired[3] = {0, 0, 0};
  EXPECT_NEAR(rwtklSectionFace::NearestAcross(&grid, &e, paired), 2.0, 1e-12);
  EXPECT_NEAR(paired[0], 1.0, 1e-12);
  EXPECT_NEAR(paired[1], -2.0, 1e-12);
}

TEST(SectionFace, PlainTriangulationMappingAndRefusals) {
  rwtklSectionFace face(0, nullptr, kUp, 0);
  double st[2];
  const double p[3] = {1.0, 1.0, 0.0};
  // Until a mapping is set, both coordinates come back as -1.
  face.GetPlaneCoordinates(p, &st[0], &st[1]);
  EXPECT_EQ(st[0], -1.0);
  EXPECT_EQ(st[1], -1.0);
  int counter = 0;
  EXPECT_EQ(face.Triangulate(&counter, 0.1), 3001);  // no outer loop
  EXPECT_EQ(face.TriangulatePlain(0.1), 3001);
  face.SetOuterLoop(MakeSquare(1, 1, 1));
  // NaN fails every comparison, so a check written only as "size <= 0" would let it through;
  // infinity likewise passes any lower bound.
  for (double bad : {0.0, -0.5, std::nan(""), HUGE_VAL}) {
    EXPECT_EQ(face.Triangulate(&counter, bad), -1);
    EXPECT_EQ(face.TriangulatePlain(bad), -1);
  }
  // A refused call must leave no facets behind.
  EXPECT_EQ(face.GetFacetCount(), 0);
  // The square spans 0 to 2 on each axis. Two triangles are the fewest that can cover it, and the
  // point (1, 1) is its centre, so its mapped coordinates must fall within 0 to 1.
  ASSERT_EQ(face.TriangulatePlain(1.0), 0);
  EXPECT_EQ(face.GetFacetCount(), 2);
  face.GetPlaneCoordinates(p, &st[0], &st[1]);
  EXPECT_GE(st[0], 0.0);
  EXPECT_LE(st[0], 1.0);
  EXPECT_GE(st[1], 0.0);
  EXPECT_LE(st[1], 1.0);
  // The mapping of a box's corners spans the unit square on its longer side.
  const double box[6] = {0.0, 0.0, 0.0, 4.0, 2.0, 0.0};
  face.SetMappingBox(box);
  const double corner[3] = {4.0, 2.0, 0.0};
  face.GetPlaneCoordinates(corner, &st[0], &st[1]);
  // Taking the larger magnitude keeps the check independent of which coordinate follows the long
  // side and of its sign.
  EXPECT_NEAR(std::fmax(std::fabs(st[0]), std::fabs(st[1])), 1.0, 1e-12);
}

TEST(SectionFace, TriangulateWithoutRefinementStillCoversTheFace) {
  rwtklSectionFace face(0, nullptr, kUp, 0);
  face.SetOuterLoop(MakeSquare(0, 0, 2));
  face.AddInnerLoop(MakeSquare(0, 0, 1));
  // Starting at 7 rather than 0 shows that ids continue from the caller's counter: facet i gets 7
  // + i, and the counter ends at the next free id.
  int counter = 7;
  ASSERT_EQ(face.Triangulate(&counter, 0.2), 0);
  EXPECT_EQ(counter, 7 + face.GetFacetCount());
  double area = 0.0;
  for (int i = 0; i < face.GetFacetCount(); ++i) {
    rwtklLibFacet* f = face.GetFacet(i);
    EXPECT_EQ(f->GetId(), 7 + i);
    rwtklLibVertex* const* v = f->GetVertices();
    const double* a = v[0]->Position();
    const double* b = v[1]->Position();
    const double* c = v[2]->Position();
    // In the z = 0 plane the cross product has only a z part, so half its size is the area. The
    // absolute value hides the winding, which the normal check below covers.
    area += 0.5 * std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
    double n[3];
    f->GetNormal(n);
    EXPECT_NEAR(n[2], 1.0, 1e-12);
    for (int k = 0; k < 3; ++k) EXPECT_GE(v[k]->GetFacetCount(), 1);
  }
  // The outline is 4 x 4 and the hole 2 x 2, giving 12; a triangulation that filled the hole would
  // give 16.
  EXPECT_NEAR(area, 16.0 - 4.0, 1e-9);
}

}  // namespace

#include <random>

namespace {

TEST(SectionFace, SearchAcrossTheRaysCellsEqualsTheFullScan) {
  // The fixed seed repeats the same shapes on each run, so the round, loop and edge printed on
  // failure can be found again.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> radius(6.0, 10.0), hole(1.0, 2.0), stretch(0.2, 5.0);
  for (int round = 0; round < 30; ++round) {
    // Stretching x by 0.2 to 5 gives outlines from narrow to wide, so the rays cross the grid at
    // many slopes. Both loops share the factor, so the hole stays inside.
    const double sx = stretch(rng);
    std::vector<std::vector<double>> outer, inner;
    const int n = 20 + round * 7;
    // Clockwise outline, counter-clockwise hole: material to the right of every edge.
    for (int i = 0; i < n; ++i) {
      const double a = -2.0 * M_PI * i / n, r = radius(rng);
      outer.push_back({sx * r * std::cos(a), r * std::sin(a)});
    }
    for (int i = 0; i < 12; ++i) {
      const double a = 2.0 * M_PI * i / 12, r = hole(rng);
      inner.push_back({sx * r * std::cos(a), r * std::sin(a)});
    }
    rwtklLoopList loops;
    loops.Add(MakeLoop(outer));
    loops.Add(MakeLoop(inner));
    for (int l = 0; l < 2; ++l) {
      // Points are added first because the edges are then built between them.
      loops.GetAt(l)->Densify(0.3);
      loops.GetAt(l)->BuildEdges();
      loops.GetAt(l)->BuildMembers();
    }
    const rwtklRectangle rect = loops.GetBoundingRectangle();
    rwtkl2DGrid grid(rect.GetCorner(0)[0], rect.GetCorner(0)[1], rect.GetCorner(2)[0], rect.GetCorner(2)[1]);
    for (int l = 0; l < 2; ++l) grid.AddLoop(loops.GetAt(l));
    int found = 0;
    for (int l = 0; l < 2; ++l)
      for (int k = 0; k < loops.GetAt(l)->GetEdgeCount(); ++k) {
        rwtklEdge* e = loops.GetAt(l)->GetEdge(k);
        double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
        const double d1 = rwtklSectionFace::NearestAcross(&grid, e, p1);
        const double d2 = rwtklSectionFace::NearestAcrossByScan(&grid, e, p2);
        // Compared without tolerance, paired points included: the shortened search must settle on
        // the very same hit as the scan over everything.
        ASSERT_EQ(d1, d2) << round << " " << l << " " << k;
        ASSERT_EQ(p1[0], p2[0]);
        ASSERT_EQ(p1[1], p2[1]);
        if (d1 < 1e9) ++found;
      }
    EXPECT_GT(found, 0);
    loops.DeleteAll();
  }
}

}  // namespace

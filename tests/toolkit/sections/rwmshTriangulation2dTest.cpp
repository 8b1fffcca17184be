// The 2-D constrained triangulation of section loops: small exact cases, refused input, and
// random polygons with holes checked for orientation, area, boundary edges and holes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "sections/rwmshTriangulation2d.h"

namespace {

double Area(const rwmshTriangle2d* t) {
  const rwmshPoint2d* a = t->corner[0];
  const rwmshPoint2d* b = t->corner[1];
  const rwmshPoint2d* c = t->corner[2];
  return 0.5 * ((b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x));
}

double PolygonArea(const std::vector<double>& xy) {
  double s = 0.0;
  const size_t n = xy.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    s += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
  }
  return 0.5 * s;
}

std::vector<double> Square(double cx, double cy, double h, bool clockwise = false) {
  std::vector<double> xy = {cx - h, cy - h, cx + h, cy - h, cx + h, cy + h, cx - h, cy + h};
  if (clockwise) xy = {cx - h, cy - h, cx - h, cy + h, cx + h, cy + h, cx + h, cy - h};
  return xy;
}

// Star-shaped random polygon about (cx, cy) with radii in [r0, r1].
std::vector<double> Star(std::mt19937& rng, double cx, double cy, double r0, double r1, int n) {
  std::uniform_real_distribution<double> radius(r0, r1);
  std::vector<double> xy;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * i / n;
    const double r = radius(rng);
    xy.push_back(cx + r * std::cos(a));
    xy.push_back(cy + r * std::sin(a));
  }
  return xy;
}

using EdgeKey = std::pair<const rwmshPoint2d*, const rwmshPoint2d*>;
EdgeKey Key(const rwmshPoint2d* a, const rwmshPoint2d* b) { return a < b ? EdgeKey(a, b) : EdgeKey(b, a); }

// Every triangle counter-clockwise, the area that of the domain, every loop edge (after the
// loops' preparation) a triangle edge, no centroid in a hole or outside.
void ExpectValid(const rwmshTriangulation2d& tri, double domainArea, double areaTolerance = -1.0) {
  std::set<EdgeKey> edges;
  double area = 0.0;
  for (const rwmshTriangle2d* t : tri.GetTriangles()) {
    EXPECT_GT(Area(t), 0.0);
    area += Area(t);
    for (int k = 0; k < 3; ++k) edges.insert(Key(t->corner[k], t->corner[(k + 1) % 3]));
    const double c[2] = {(t->corner[0]->x + t->corner[1]->x + t->corner[2]->x) / 3.0,
                         (t->corner[0]->y + t->corner[1]->y + t->corner[2]->y) / 3.0};
    EXPECT_EQ(tri.InsideDomain(c), 1) << c[0] << " " << c[1];
  }
  if (areaTolerance < 0.0) areaTolerance = 1e-9 * std::fabs(domainArea) + 1e-12;
  EXPECT_NEAR(area, domainArea, areaTolerance);
  // The domain of the prepared loops (near and collinear points dropped) is the one covered.
  double prepared = 0.0;
  auto loopArea = [&prepared](int n, auto point, double sign) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
      const rwmshPoint2d* a = point(i);
      const rwmshPoint2d* b = point((i + 1) % n);
      s += a->x * b->y - b->x * a->y;
    }
    prepared += sign * 0.5 * s;
  };
  loopArea(tri.GetOuterLoopCount(), [&tri](int i) { return tri.GetOuterPoint(i); }, 1.0);
  for (int h = 0; h < tri.GetHoleCount(); ++h)
    loopArea(tri.GetHolePointCount(h), [&tri, h](int i) { return tri.GetHolePoint(h, i); }, 1.0);
  EXPECT_NEAR(area, prepared, 1e-9 * std::fabs(prepared) + 1e-12);
  const int n = tri.GetOuterLoopCount();
  for (int i = 0; i < n; ++i) EXPECT_TRUE(edges.count(Key(tri.GetOuterPoint(i), tri.GetOuterPoint((i + 1) % n))));
  for (int h = 0; h < tri.GetHoleCount(); ++h) {
    const int m = tri.GetHolePointCount(h);
    for (int i = 0; i < m; ++i) EXPECT_TRUE(edges.count(Key(tri.GetHolePoint(h, i), tri.GetHolePoint(h, (i + 1) % m))));
  }
}

TEST(Triangulation2d, SquareGivesTwoTrianglesAndTriangleAloneIsRefused) {
  rwmshTriangulation2d square;
  const std::vector<double> sq = Square(0.0, 0.0, 1.0);
  square.SetOuterLoop(sq.data(), 4);
  ASSERT_EQ(square.Triangulate(1.0, 0.0), 0);
  EXPECT_EQ(square.GetTriangleCount(), 2);
  ExpectValid(square, 4.0);

  rwmshTriangulation2d triangle;
  const double t[6] = {0, 0, 1, 0, 0, 1};
  triangle.SetOuterLoop(t, 3);
  EXPECT_EQ(triangle.Triangulate(1.0, 0.0), -1);

  // With a hole the triangle proceeds.
  rwmshTriangulation2d holed;
  const double big[6] = {0, 0, 10, 0, 0, 10};
  holed.SetOuterLoop(big, 3);
  holed.SetHoleCount(1);
  const std::vector<double> hole = Square(2.0, 2.0, 0.5);
  holed.SetHole(hole.data(), 4, 0);
  ASSERT_EQ(holed.Triangulate(1.0, 0.0), 0);
  ExpectValid(holed, 50.0 - 1.0);
}

TEST(Triangulation2d, RefusedSizesAndLoops) {
  const std::vector<double> sq = Square(0.0, 0.0, 1.0);
  for (double size : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
    rwmshTriangulation2d tri;
    tri.SetOuterLoop(sq.data(), 4);
    EXPECT_EQ(tri.Triangulate(size, 0.0), -1) << size;
  }
  rwmshTriangulation2d none;
  EXPECT_EQ(none.Triangulate(0.5, 0.0), 3001);
  rwmshTriangulation2d two;
  const double seg[4] = {0, 0, 1, 0};
  two.SetOuterLoop(seg, 2);
  EXPECT_EQ(two.Triangulate(0.5, 0.0), 3001);
  // Coincident points collapse to one.
  rwmshTriangulation2d same;
  const double dup[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  same.SetOuterLoop(dup, 4);
  EXPECT_EQ(same.Triangulate(0.5, 0.0), 3001);
}

TEST(Triangulation2d, PreparationDropsNearAndCollinearPointsAndSubdivides) {
  // A point on the straight line between its neighbours and one 0.001 after another go.
  rwmshTriangulation2d tri;
  const double pts[12] = {0, 0, 5, 0, 10, 0, 10, 10, 10.001, 10, 0, 10};
  tri.SetOuterLoop(pts, 6);
  ASSERT_EQ(tri.Triangulate(10.0, 0.0), 0);
  EXPECT_EQ(tri.GetOuterLoopCount(), 4);
  ExpectValid(tri, 100.0);

  // Spacing 1 on a 10-square: nine new points per side, one apart.
  rwmshTriangulation2d fine;
  const std::vector<double> sq = Square(5.0, 5.0, 5.0);
  fine.SetOuterLoop(sq.data(), 4);
  ASSERT_EQ(fine.Triangulate(0.1, 0.0), 0);
  EXPECT_EQ(fine.GetOuterLoopCount(), 40);
  ExpectValid(fine, 100.0);
}

TEST(Triangulation2d, LoopOrientationIsNormalised) {
  // An outline given clockwise and a hole given counter-clockwise.
  rwmshTriangulation2d tri;
  const std::vector<double> outer = Square(0.0, 0.0, 4.0, true);
  const std::vector<double> hole = Square(0.0, 0.0, 1.0, false);
  tri.SetOuterLoop(outer.data(), 4);
  tri.SetHoleCount(1);
  tri.SetHole(hole.data(), 4, 0);
  ASSERT_EQ(tri.Triangulate(0.25, 0.0), 0);
  ExpectValid(tri, 64.0 - 4.0);
}

TEST(Triangulation2d, RandomPolygonsWithHoles) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 40; ++round) {
    rwmshTriangulation2d tri;
    const std::vector<double> outer = Star(rng, 0.0, 0.0, 8.0, 12.0, 12 + round % 20);
    tri.SetOuterLoop(outer.data(), static_cast<int>(outer.size() / 2));
    const int holes = round % 4;
    tri.SetHoleCount(holes);
    double domain = PolygonArea(outer);
    const double centres[3][2] = {{-3.5, 0.0}, {3.5, 0.0}, {0.0, 3.5}};
    for (int h = 0; h < holes; ++h) {
      std::vector<double> hole = Star(rng, centres[h][0], centres[h][1], 0.8, 1.6, 6 + round % 7);
      domain -= PolygonArea(hole);
      tri.SetHole(hole.data(), static_cast<int>(hole.size() / 2), h);
    }
    ASSERT_EQ(tri.Triangulate(0.05 + 0.05 * (round % 3), 0.0), 0) << round;
    // Dropping points within a degree of straight changes the domain a little.
    ExpectValid(tri, domain, 0.01 * domain);
    // Interior points keep every invariant.
    if (round % 8 != 0) continue;
    tri.RefineInterior();
    ExpectValid(tri, domain, 0.01 * domain);
  }
}

}  // namespace

/*
 * Checks rwtklEdge with figures small enough to work out by hand. An edge is built from two ends
 * and yields a line a x + b y + c = 0, and most of the geometry is tested through that line.
 * Bisectors and perpendiculars come back as edges, so they go through GetLine and IntersectLine
 * again. Negative numbers in the value slots are markers and not measurements, so the tests read
 * them both raw and filtered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "mesh/rwtklEdge.h"

namespace {

// Two ends and the exact coefficients GetLine must give, scaled so that a is 1, or b is 1 for a
// horizontal line. For (1, 1) to (3, 2) the line x - 2y + 1 = 0 holds at both ends: 1 - 2 + 1 and
// 3 - 4 + 1. Any nonzero z at an end, even -1e-9, gives 0, 0, 0.
struct LineCase {
  const char* name;
  double s[3], e[3];
  double a, b, c;
};

TEST(rwtklEdge, LineCoefficientsFromTheEnds) {
  const LineCase cases[] = {
      {"vertical", {0, 0, 0}, {0, 5, 0}, 1, 0, 0},
      {"horizontal", {1, 2, 0}, {4, 2, 0}, 0, 1, -2},
      {"vertical off the axis", {3, 1, 0}, {3, -4, 0}, 1, 0, -3},
      {"diagonal", {1, 1, 0}, {3, 2, 0}, 1, -2, 1},
      {"an end off the plane", {0, 0, 0.5}, {1, 1, 0}, 0, 0, 0},
      {"other end off the plane", {0, 0, 0}, {1, 1, -1e-9}, 0, 0, 0},
  };
  for (const LineCase& cs : cases) {
    const rwtklEdge edge(cs.s, cs.e, 0);
    double a, b, c;
    edge.GetLine(&a, &b, &c);
    EXPECT_EQ(a, cs.a) << cs.name;
    EXPECT_EQ(b, cs.b) << cs.name;
    EXPECT_EQ(c, cs.c) << cs.name;
    // All-zero coefficients stand for "no line in the plane", so the ends cannot be put into it.
    if (a != 0 || b != 0) {
      EXPECT_NEAR(a * cs.s[0] + b * cs.s[1] + c, 0, 1e-12) << cs.name;
      EXPECT_NEAR(a * cs.e[0] + b * cs.e[1] + c, 0, 1e-12) << cs.name;
    }
  }
  // The 2-D constructor gives the same line.
  const rwtklEdge flat(1, 1, 3, 2, 4);
  double a, b, c;
  flat.GetLine(&a, &b, &c);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -2);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(flat.GetIndex(), 4);
  EXPECT_EQ(flat.GetEnd()[2], 0.0);
}

TEST(rwtklEdge, ValuesAndSlots) {
  rwtklEdge edge;
  EXPECT_EQ(edge.GetValue(), -1);
  EXPECT_EQ(edge.GetIndex(), -1);
  edge.SetValue(-2);
  EXPECT_EQ(edge.GetValue(), -1);  // "no result" reads as "not computed"
  EXPECT_EQ(edge.GetStoredValue(), -2);
  edge.SetValue(2.5);
  EXPECT_EQ(edge.GetValue(), 2.5);

  // Through the base and the edge's own slots.
  rwtklEntity* base = &edge;
  edge.SetDisplayValue(7.5);
  EXPECT_EQ(base->GetDisplayValue(), 7.5);
  // An edge answers false here even for itself and for a box that plainly holds it, and GetBox
  // leaves the caller's array alone, so the array must not be taken as filled.
  EXPECT_FALSE(base->IsCoincident(base));
  const double box[6] = {-1e9, -1e9, -1e9, 1e9, 1e9, 1e9};
  EXPECT_FALSE(base->IsInBox(box));
  double untouched[6] = {1, 2, 3, 4, 5, 6};
  base->GetBox(untouched);
  EXPECT_EQ(untouched[0], 1);
  edge.SetId(42);
  EXPECT_EQ(edge.GetId(), 42);

  // Each slot is scaled or kept by its own sign: first 2.5 becomes 25 beside a distance of -1,
  // then 0.5 becomes 5 beside a value of -2.
  edge.SetOppositeDistance(-1);
  edge.ScaleValues(10);  // negative markers stay
  EXPECT_EQ(edge.GetValue(), 25);
  EXPECT_EQ(edge.GetOppositeDistance(), -1);
  edge.SetValue(-2);
  edge.SetOppositeDistance(0.5);
  edge.ScaleValues(10);
  EXPECT_EQ(edge.GetStoredValue(), -2);
  EXPECT_EQ(edge.GetOppositeDistance(), 5);

  rwtklEdge copy;
  copy.Assign(edge);
  EXPECT_EQ(copy.GetStoredValue(), -2);
  EXPECT_EQ(copy.GetOppositeDistance(), 5);
  EXPECT_EQ(copy.GetId(), 42);
  EXPECT_EQ(copy.GetDisplayValue(), 7.5);
}

TEST(rwtklEdge, MeasuresAndScaling) {
  const double s[3] = {1, 2, 0}, e[3] = {4, 6, 0};
  rwtklEdge edge(s, e, 3);
  EXPECT_DOUBLE_EQ(edge.GetLength(), 5.0);
  double m[3], d[3], n[3];
  edge.GetMidpoint(m);
  EXPECT_DOUBLE_EQ(m[0], 2.5);
  EXPECT_DOUBLE_EQ(m[1], 4.0);
  edge.GetDirection(d);
  EXPECT_NEAR(d[0], 0.6, 1e-15);
  EXPECT_NEAR(d[1], 0.8, 1e-15);
  // The in-plane normal about +z is the right-hand normal (dy, -dx) / length, whatever the
  // normal's length.
  const double up[3] = {0, 0, 3};
  edge.InPlaneNormal(up, n);
  EXPECT_NEAR(n[0], 0.8, 1e-15);
  EXPECT_NEAR(n[1], -0.6, 1e-15);
  EXPECT_NEAR(n[2], 0.0, 1e-15);

  const double paired[3] = {1, 1, 1};
  edge.SetPairedPoint(paired);
  edge.Scale(2);
  EXPECT_EQ(edge.GetStart()[1], 4);
  EXPECT_EQ(edge.GetEnd()[0], 8);
  EXPECT_EQ(edge.GetPairedPoint()[2], 2);
}

TEST(rwtklEdge, LineIntersectionFootAndPerpendicular) {
  const rwtklEdge horizontal(0, 2, 5, 2, 0);  // y = 2
  const rwtklEdge vertical(1, -1, 1, 3, 1);   // x = 1
  const rwtklEdge diagonal(0, 0, 2, 2, 2);    // y = x
  const rwtklEdge parallel(0, 5, 3, 5, 3);    // y = 5
  double x = -1, y = -1;
  EXPECT_TRUE(horizontal.IntersectLine(vertical, &x, &y));
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
  EXPECT_TRUE(diagonal.IntersectLine(horizontal, &x, &y));
  EXPECT_NEAR(x, 2, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
  // Parallel lines report failure and also set x and y to 0, so the earlier result does not
  // survive the call.
  EXPECT_FALSE(horizontal.IntersectLine(parallel, &x, &y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  const double p[3] = {3, 0, 0};
  double f[3];
  diagonal.FootPoint(p, f);
  EXPECT_NEAR(f[0], 1.5, 1e-12);
  EXPECT_NEAR(f[1], 1.5, 1e-12);
  EXPECT_EQ(f[2], 0);

  // The caller owns the returned edge. Its length is 0, so its line cannot be worked out again
  // from its two ends.
  std::unique_ptr<rwtklEdge> perp(diagonal.PerpendicularThrough(p));
  double a, b, c;
  perp->GetLine(&a, &b, &c);
  EXPECT_NEAR(a * p[0] + b * p[1] + c, 0, 1e-12);  // through p
  double da, db, dc;
  diagonal.GetLine(&da, &db, &dc);
  EXPECT_NEAR(a * da + b * db, 0, 1e-12);  // perpendicular
  EXPECT_EQ(perp->GetValue(), -1);
  EXPECT_EQ(perp->GetLength(), 0);
  // Its intersection with the original line is the foot point.
  EXPECT_TRUE(perp->IntersectLine(diagonal, &x, &y));
  EXPECT_NEAR(x, 1.5, 1e-12);
  EXPECT_NEAR(y, 1.5, 1e-12);
}

TEST(rwtklEdge, PointTests) {
  const rwtklEdge edge(0, 0, 4, 0, 0);
  // The point called above separates the two tests: ContainsPoint accepts it because the detour
  // over it is hardly longer than the edge, while IsOnLine rejects it for being 1e-3 off the line.
  const double mid[3] = {2, 0, 0}, beyond[3] = {6, 0, 0}, above[3] = {2, 1e-3, 0}, aside[3] = {2, 0.01, 0};
  const double lifted[3] = {2, 0, 5};
  const double nearLine[3] = {9, 0.5e-7, 0};
  EXPECT_TRUE(edge.ContainsPoint(mid));
  EXPECT_FALSE(edge.ContainsPoint(beyond));
  // The tolerance is on lengths: 1e-3 beside the middle adds only 5e-7 to the path; 0.01 adds 5e-5.
  EXPECT_TRUE(edge.ContainsPoint(above));
  EXPECT_FALSE(edge.ContainsPoint(aside));
  EXPECT_TRUE(edge.ContainsPoint(lifted));  // z taken as 0
  EXPECT_TRUE(edge.IsOnLine(beyond));
  EXPECT_TRUE(edge.IsOnLine(nearLine));
  EXPECT_FALSE(edge.IsOnLine(above));

  const double s1[3] = {0, 0, 0}, e1[3] = {1, 0, 0};
  // This offset is about 1.27e-5 long, more than the 1.1e-5 that counts as apart below, yet it
  // still touches. The limit therefore applies to each coordinate and not to the distance.
  const double s2[3] = {1 + 0.9e-5, -0.9e-5, 0}, e2[3] = {1, 5, 0};
  const double s3[3] = {1 + 1.1e-5, 0, 0};
  rwtklEdge first(s1, e1, 0), touching(s2, e2, 1), apart(s3, e2, 2), reversed(e1, s1, 3);
  EXPECT_TRUE(first.SharesEndPoint(&touching));
  EXPECT_FALSE(first.SharesEndPoint(&apart));
  EXPECT_TRUE(first.SharesEndPoint(&reversed));
}

// Distance of (x, y) from the line a x + b y + c = 0.
double LineDistance(const rwtklEdge& e, double x, double y) {
  double a, b, c;
  e.GetLine(&a, &b, &c);
  // The coefficients need not have unit length, as with (1, -2), hence the division. A line of 0,
  // 0, 0 would give 0 / 0.
  return std::fabs(a * x + b * y + c) / std::sqrt(a * a + b * b);
}

TEST(rwtklEdge, BisectorsAreEquidistantFromBothLines) {
  const struct {
    const char* name;
    rwtklEdge one, two;
  } cases[] = {
      {"axes", rwtklEdge(0, 0, 3, 0, 0), rwtklEdge(0, 0, 0, 3, 1)},
      {"sixty degrees apart", rwtklEdge(1, 1, 4, 1, 0), rwtklEdge(1, 1, 2, 1 + std::sqrt(3.0), 1)},
      {"different lengths", rwtklEdge(0, 0, 10, 5, 0), rwtklEdge(2, 7, 2.5, 1, 1)},
  };
  for (const auto& cs : cases) {
    rwtklEdge first, second;
    ASSERT_EQ(cs.one.Bisectors(cs.two, &first, &second), 2) << cs.name;
    double x0, y0;
    ASSERT_TRUE(cs.one.IntersectLine(cs.two, &x0, &y0));
    EXPECT_NEAR(first.GetStart()[0], x0, 1e-12) << cs.name;
    EXPECT_NEAR(second.GetStart()[1], y0, 1e-12) << cs.name;
    double fa, fb, fc, sa, sb, sc;
    first.GetLine(&fa, &fb, &fc);
    second.GetLine(&sa, &sb, &sc);
    EXPECT_NEAR(fa * sa + fb * sb, 0, 1e-12) << cs.name;  // the two bisectors are perpendicular
    for (const rwtklEdge* bis : {&first, &second}) {
      double a, b, c;
      bis->GetLine(&a, &b, &c);
      // Walk along the bisector: every point has equal distances to both lines.
      for (double t : {-3.0, 0.5, 2.0}) {
        // (-b, a) is at right angles to the normal (a, b) and so runs along the bisector. The
        // signs of t cover both sides of the crossing.
        const double x = x0 - b * t, y = y0 + a * t;
        EXPECT_NEAR(LineDistance(cs.one, x, y), LineDistance(cs.two, x, y), 1e-9) << cs.name;
      }
    }
  }

  // Parallel lines: one bisector, halfway between.
  const rwtklEdge low(0, 0, 4, 0, 0), high(1, 2, 6, 2, 1);
  rwtklEdge first, second;
  // The returned count is 1, so only first is read. It starts at (1, 1), midway between the start
  // (1, 2) of high and that point's foot (1, 0) on low.
  ASSERT_EQ(low.Bisectors(high, &first, &second), 1);
  EXPECT_NEAR(LineDistance(first, 17, 1), 0, 1e-12);
  EXPECT_NEAR(first.GetStart()[0], 1, 1e-12);
  EXPECT_NEAR(first.GetStart()[1], 1, 1e-12);
}

}  // namespace

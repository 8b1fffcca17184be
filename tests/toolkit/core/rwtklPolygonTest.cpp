// 2-D segment intersection and the polygon tests.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/rwtklGeometry.h"

namespace {

// Tests pass &p.x where a pointer to three doubles is expected, so x, y and z must stay adjacent
// and in this order.
struct P {
  double x, y, z;
};

// The code is the expected return value: 0 for no contact, 1 for a single point in first, 2 for a
// shared stretch whose ends are first and second. An empty {} marks a point that is not compared.
struct SegCase {
  const char* name;
  P a, b, c, d;
  int code;
  P first, second;
};

TEST(rwtklSegmentIntersect2d, Cases) {
  // In the overlap rows the two ends are expected in the direction from c to d. With a-b from 0 to
  // 4 and c-d from 6 to 2, first is 4 and second is 2, although a-b runs the other way.
  const SegCase cases[] = {
      {"crossing", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 1, {1, 1, 0}, {}},
      {"disjoint", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 2, 0}, 0, {}, {}},
      {"would cross beyond an end", {0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {2, 1, 0}, 0, {}, {}},
      {"touching at one end", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 5, 0}, 1, {1, 0, 0}, {}},
      {"T junction", {0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {2, 3, 0}, 1, {2, 0, 0}, {}},
      {"parallel, not collinear", {0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}, 0, {}, {}},
      {"collinear overlap", {0, 0, 0}, {4, 0, 0}, {6, 0, 0}, {2, 0, 0}, 2, {4, 0, 0}, {2, 0, 0}},
      {"collinear containment", {1, 1, 0}, {2, 2, 0}, {0, 0, 0}, {5, 5, 0}, 2, {1, 1, 0}, {2, 2, 0}},
      {"collinear end to end", {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {5, 0, 0}, 1, {2, 0, 0}, {}},
      {"collinear apart", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0, {}, {}},
      {"collinear vertical overlap", {0, 0, 0}, {0, 3, 0}, {0, 1, 0}, {0, 5, 0}, 2, {0, 1, 0}, {0, 3, 0}},
      {"point on segment", {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {3, 0, 0}, 1, {1, 0, 0}, {}},
      {"segment through a point", {0, 0, 0}, {3, 0, 0}, {2, 0, 0}, {2, 0, 0}, 1, {2, 0, 0}, {}},
      {"point off segment", {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {3, 0, 0}, 0, {}, {}},
      {"two equal points", {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, 1, {1, 1, 0}, {}},
      {"two different points", {1, 1, 0}, {1, 1, 0}, {1, 2, 0}, {1, 2, 0}, 0, {}, {}},
  };
  for (const SegCase& cs : cases) {
    // No expected coordinate is negative, so an output that the call leaves unwritten fails the
    // comparison.
    double out[3] = {-9, -9, -9}, second[3] = {-9, -9, -9};
    const int code = rwtklSegmentIntersect2d(&cs.a.x, &cs.b.x, &cs.c.x, &cs.d.x, out, second);
    EXPECT_EQ(code, cs.code) << cs.name;
    // Points are compared once the code matches, so a wrong code does not also report meaningless
    // coordinates.
    if (code == cs.code && code >= 1) {
      EXPECT_NEAR(out[0], cs.first.x, 1e-12) << cs.name;
      EXPECT_NEAR(out[1], cs.first.y, 1e-12) << cs.name;
    }
    if (code == 2 && cs.code == 2) {
      EXPECT_NEAR(second[0], cs.second.x, 1e-12) << cs.name;
      EXPECT_NEAR(second[1], cs.second.y, 1e-12) << cs.name;
    }
  }
}

TEST(rwtklSegmentIntersect2d, OnlyXAndYCount) {
  // At the crossing (1, 1) the first segment has z = 0 and the second z = 50. They miss each other
  // in space, yet the result must still be one point.
  const double a[3] = {0, 0, 5}, b[3] = {2, 2, -5}, c[3] = {0, 2, 100}, d[3] = {2, 0, 0};
  double out[3], second[3];
  EXPECT_EQ(rwtklSegmentIntersect2d(a, b, c, d, out, second), 1);
  EXPECT_NEAR(out[0], 1, 1e-12);
  EXPECT_NEAR(out[1], 1, 1e-12);
}

TEST(rwtklBetweenOnSegment, UsesXOrForVerticalSegmentsY) {
  // The ends are given in descending x, so the range check must not depend on their order.
  const double s0[3] = {4, 0, 0}, s1[3] = {0, 0, 0};
  // The tolerance lies between the last two points: 0.5e-5 past the end at x = 4 still counts as
  // on the segment, 1e-3 past it does not.
  const double in[3] = {2, 0, 0}, edge[3] = {4 + 0.5e-5, 0, 0}, out[3] = {4.001, 0, 0};
  EXPECT_TRUE(rwtklBetweenOnSegment(in, s0, s1));
  EXPECT_TRUE(rwtklBetweenOnSegment(edge, s0, s1));
  EXPECT_FALSE(rwtklBetweenOnSegment(out, s0, s1));
  // Both ends have x = 1, so x cannot separate the two points. Against the y range 0 to 3, 2 is
  // inside and 3.1 is outside.
  const double v0[3] = {1, 0, 0}, v1[3] = {1, 3, 0};
  const double vin[3] = {1, 2, 0}, vout[3] = {1, 3.1, 0};
  EXPECT_TRUE(rwtklBetweenOnSegment(vin, v0, v1));
  EXPECT_FALSE(rwtklBetweenOnSegment(vout, v0, v1));
}

// The pointers refer to the elements of pts itself. That vector must outlive the result and must
// not grow or be reassigned while the pointers are in use.
std::vector<const double*> Ptrs(const std::vector<P>& pts) {
  std::vector<const double*> out;
  for (const P& p : pts) out.push_back(&p.x);
  return out;
}

TEST(rwtklPolygonNormal, RightHandRuleAndDegenerateInput) {
  // Counter-clockwise seen from +z gives a normal along +z; the same square listed the other way
  // round below must give -z.
  const std::vector<P> ccw{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const std::vector<P> cw{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  // The first three points collinear: the next point decides.
  const std::vector<P> startsStraight{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
  const std::vector<P> line{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  const std::vector<P> two{{0, 0, 0}, {1, 0, 0}};
  // The first edge runs along +x and the next along +z, and x cross z is -y, hence the expected
  // n[1] of -1.
  const std::vector<P> xz{{0, 5, 0}, {1, 5, 0}, {1, 5, 1}, {0, 5, 1}};
  double n[3];
  auto pc = Ptrs(ccw);
  // The assertion stops the test here, because n can be checked only when a normal was found.
  ASSERT_EQ(rwtklPolygonNormal(4, pc.data(), n), 1);
  EXPECT_NEAR(n[2], 1.0, 1e-12);
  auto pw = Ptrs(cw);
  ASSERT_EQ(rwtklPolygonNormal(4, pw.data(), n), 1);
  EXPECT_NEAR(n[2], -1.0, 1e-12);
  auto ps = Ptrs(startsStraight);
  ASSERT_EQ(rwtklPolygonNormal(5, ps.data(), n), 1);
  EXPECT_NEAR(n[2], 1.0, 1e-12);
  auto pl = Ptrs(line);
  // Collinear points span no plane, so 0 is expected, as it is for the two-point input below.
  EXPECT_EQ(rwtklPolygonNormal(4, pl.data(), n), 0);
  auto p2 = Ptrs(two);
  EXPECT_EQ(rwtklPolygonNormal(2, p2.data(), n), 0);
  auto px = Ptrs(xz);
  ASSERT_EQ(rwtklPolygonNormal(4, px.data(), n), 1);
  EXPECT_NEAR(n[1], -1.0, 1e-12);
}

// Reference even-odd test by the winding of the polygon around points well off its boundary.
bool ReferenceInside(const std::vector<P>& poly, double x, double y) {
  // Adds up the signed angle that each edge subtends at (x, y), using atan2 of the cross and dot
  // products. For a polygon that does not cross itself the sum is 2 pi or -2 pi inside and 0
  // outside.
  double wind = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const P& a = poly[i];
    const P& b = poly[(i + 1) % poly.size()];
    wind += std::atan2((a.x - x) * (b.y - y) - (a.y - y) * (b.x - x),
                       (a.x - x) * (b.x - x) + (a.y - y) * (b.y - y));
  }
  // The limit 3.0 lies between 0 and 2 pi, and fabs makes clockwise polygons work too.
  return std::fabs(wind) > 3.0;
}

// Projects the point onto the line of each edge, clamps the parameter to the edge and keeps the
// smallest distance. Two consecutive equal vertices would divide zero by zero, so the shapes must
// not repeat a vertex.
double BoundaryDistance(const std::vector<P>& poly, double x, double y) {
  double best = 1e300;
  for (size_t i = 0; i < poly.size(); ++i) {
    const P& a = poly[i];
    const P& b = poly[(i + 1) % poly.size()];
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t = ((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy);
    t = std::fmax(0, std::fmin(1, t));
    best = std::fmin(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
  }
  return best;
}

struct PolyShape {
  const char* name;
  std::vector<P> pts;
};

// The table is static, so the returned reference and pointers into its points stay valid for the
// whole run. The index must be 0 to 3, and index 1 must remain the L shape because the
// dominant-axis test takes it from here.
const PolyShape& Shapes(int i) {
  static const PolyShape shapes[] = {
      {"square", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}},
      {"L shape clockwise", {{0, 0, 0}, {0, 3, 0}, {1, 3, 0}, {1, 1, 0}, {3, 1, 0}, {3, 0, 0}}},
      {"comb with vertices level with each other",
       {{0, 0, 0},
        {5, 0, 0},
        {5, 2, 0},
        {4, 2, 0},
        {4, 1, 0},
        {3, 1, 0},
        {3, 2, 0},
        {2, 2, 0},
        {2, 1, 0},
        {1, 1, 0},
        {1, 2, 0},
        {0, 2, 0}}},
      {"star",
       {{0, 3, 0},
        {0.7, 1, 0},
        {3, 1, 0},
        {1.1, -0.4, 0},
        {1.8, -2.5, 0},
        {0, -1.2, 0},
        {-1.8, -2.5, 0},
        {-1.1, -0.4, 0},
        {-3, 1, 0},
        {-0.7, 1, 0}}},
  };
  return shapes[i];
}

TEST(rwtklPointInPolygon2d, AgreesWithWindingReferenceOffTheBoundary) {
  std::mt19937 rng(29);
  std::uniform_real_distribution<double> d(-4, 6);
  for (int s = 0; s < 4; ++s) {
    const PolyShape& shape = Shapes(s);
    auto ptrs = Ptrs(shape.pts);
    for (int k = 0; k < 3000; ++k) {
      // Snap half of the samples to a coarse grid so many lie level with vertices.
      double x = d(rng), y = d(rng);
      // Odd samples get y on multiples of 0.5, which hits vertex levels such as y = 1 in the comb.
      // The added 0.125 keeps x off the vertical edges, which lie at whole numbers.
      if (k % 2) {
        x = std::round(x * 4) / 4 + 0.125;
        y = std::round(y * 2) / 2;
      }
      // On the boundary the angle sum of the reference jumps between its inside and outside
      // values, so it gives no usable answer there.
      if (BoundaryDistance(shape.pts, x, y) < 1e-6) continue;
      const double p[3] = {x, y, 0};
      EXPECT_EQ(rwtklPointInPolygon2d(static_cast<int>(ptrs.size()), ptrs.data(), p),
                ReferenceInside(shape.pts, x, y))
          << shape.name << " at " << x << "," << y;
    }
  }
}

TEST(rwtklPointInPolygon2d, BoundaryCountsAsInsideAndVerticesCountOnce) {
  const std::vector<P> diamond{{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
  const std::vector<P> roof{{0, 0, 0}, {2, 0, 0}, {1, 1, 0}};
  auto pd = Ptrs(diamond);
  auto pr = Ptrs(roof);
  // The vertex rows guard the crossing count. From (-0.5, 0) a ray towards +x leaves the diamond
  // at the vertex (1, 0), which two edges share; counting both would give an even number and
  // wrongly report outside. From (-2, 0) the ray meets two vertices, which must leave the count
  // even.
  struct Case {
    const char* name;
    const std::vector<const double*>* poly;
    P p;
    bool inside;
  } cases[] = {
      {"on an edge", &pd, {0.5, 0.5, 0}, true},
      {"on a vertex", &pd, {1, 0, 0}, true},
      {"ray through the far vertex", &pd, {-0.5, 0, 0}, true},
      {"ray through two vertices from outside", &pd, {-2, 0, 0}, false},
      {"beyond the last vertex", &pd, {2, 0, 0}, false},
      {"level with the apex, left of it", &pr, {0, 1, 0}, false},
      {"level with the apex, right of it", &pr, {1.5, 1, 0}, false},
      {"on the base", &pr, {1.5, 0, 0}, true},
      {"level with the base, outside", &pr, {-1, 0, 0}, false},
      {"just inside", &pr, {1, 0.999, 0}, true},
  };
  for (const Case& cs : cases) {
    EXPECT_EQ(rwtklPointInPolygon2d(static_cast<int>(cs.poly->size()), cs.poly->data(), &cs.p.x), cs.inside)
        << cs.name;
  }
  // Every vertex lies on the test line: only the edges through p count.
  const std::vector<P> flat{{0, 0, 0}, {4, 0, 0}, {2, 0, 0}};
  auto pf = Ptrs(flat);
  // The point at x = 1 lies on the edges 0-4 and 2-0, while x = 5 is past the end of all three
  // edges.
  const double onIt[3] = {1, 0, 0};
  const double off[3] = {5, 0, 0};
  EXPECT_TRUE(rwtklPointInPolygon2d(3, pf.data(), onIt));
  EXPECT_FALSE(rwtklPointInPolygon2d(3, pf.data(), off));
}

TEST(rwtklPointInPolygon, DropsTheDominantAxis) {
  // The same L shape placed in the three axis planes and on a tilted plane.
  const std::vector<P>& l = Shapes(1).pts;
  struct Placement {
    const char* name;
    // Maps plane coordinates of the L shape into space. Polygon and probes go through the same
    // map, so they share one plane and the expected answers carry over.
    P (*map)(double u, double v);
  } placements[] = {
      {"xy",
       [](double u, double v) {
         return P{u, v, 7};
       }},
      {"xz",
       [](double u, double v) {
         return P{u, -3, v};
       }},
      {"yz",
       [](double u, double v) {
         return P{2, u, v};
       }},
      {"tilted",
       [](double u, double v) {
         // The directions of u and v are (1, 0, 0.1) and (0, 0.6, 0.8), with cross product (-0.06,
         // -0.8, 0.6). The largest component is y, so x and z are the axes that remain.
         return P{u, v * 0.6, v * 0.8 + u * 0.1};
       }},
  };
  for (const Placement& pl : placements) {
    std::vector<P> poly;
    for (const P& q : l) poly.push_back(pl.map(q.x, q.y));
    auto ptrs = Ptrs(poly);
    // The probe (2, 2) lies in the notch of the L: within its bounding box but outside the shape.
    const struct {
      double u, v;
      bool inside;
    } probes[] = {{0.5, 2.5, true}, {2.5, 0.5, true}, {2, 2, false}, {-0.5, 0.5, false}, {0.5, 0.5, true}};
    for (const auto& pr : probes) {
      const P p = pl.map(pr.u, pr.v);
      EXPECT_EQ(rwtklPointInPolygon(static_cast<int>(ptrs.size()), ptrs.data(), &p.x), pr.inside)
          << pl.name << " " << pr.u << "," << pr.v;
    }
  }
  // No normal, no inside.
  const std::vector<P> line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  auto pl = Ptrs(line);
  // This point coincides with the middle vertex, so the expected false comes from the missing
  // normal and not from its position.
  const double p[3] = {1, 0, 0};
  EXPECT_FALSE(rwtklPointInPolygon(3, pl.data(), p));
}

}  // namespace

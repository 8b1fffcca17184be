// Ray, triangle, sphere, plane and box primitives, checked against exact answers and brute-force
// references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/rwtklGeometry.h"

namespace {

// The three coordinates must stay adjacent and in this order, because d() hands out the address of
// x as an array of three. The pointer is valid only while the object lives.
struct V3 {
  double x, y, z;
  const double* d() const { return &x; }
};

// Computes a + s(b - a) + t(c - a). The result lies in the triangle when s >= 0, t >= 0 and s + t
// <= 1, and s = t = 1/3 gives the centroid. Nothing is clamped, so other weights reach the rest of
// the plane.
V3 Lerp3(const V3& a, const V3& b, const V3& c, double s, double t) {
  return {a.x + s * (b.x - a.x) + t * (c.x - a.x), a.y + s * (b.y - a.y) + t * (c.y - a.y),
          a.z + s * (b.z - a.z) + t * (c.z - a.z)};
}

double Dist2(const V3& a, const double* b) {
  const double dx = a.x - b[0], dy = a.y - b[1], dz = a.z - b[2];
  return dx * dx + dy * dy + dz * dz;
}

// Squared distance from p to the triangle by dense sampling of its parameter plane.
double SampledSquaredDistance(const V3& p, const V3& a, const V3& b, const V3& c, int steps) {
  // The condition i + j <= steps keeps each sample on the triangle, so the minimum cannot fall
  // below the true squared distance except by rounding. With 300 steps this visits 301 * 302 / 2 =
  // 45451 points, corners included.
  double best = 1e300;
  for (int i = 0; i <= steps; ++i) {
    for (int j = 0; i + j <= steps; ++j) {
      best = std::min(best, Dist2(Lerp3(a, b, c, double(i) / steps, double(j) / steps), p.d()));
    }
  }
  return best;
}

struct TriangleCase {
  const char* name;
  V3 a, b, c;
};

const TriangleCase kTriangles[] = {
    {"right isoceles", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    {"obtuse tilted", {0, 0, 0}, {4, 0.5, 1}, {-1, 1, 0.5}},
    {"sliver", {0, 0, 0}, {5, 0, 0}, {2.5, 0.2, 0.1}},
    {"far from origin", {10, 20, 30}, {12, 21, 29}, {11, 23, 31}},
};

TEST(rwtklClosestPointOnTriangle, AgreesWithDenseSamplingInEveryRegion) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> d(-2.0, 2.0);
  for (const TriangleCase& tc : kTriangles) {
    const V3 centre = Lerp3(tc.a, tc.b, tc.c, 1.0 / 3, 1.0 / 3);
    // The longest side sets the scale of the random offsets, so small and large triangles are both
    // probed up to two side lengths from the centroid on each axis.
    const double edge = std::max({std::sqrt(Dist2(tc.a, tc.b.d())), std::sqrt(Dist2(tc.b, tc.c.d())),
                                  std::sqrt(Dist2(tc.c, tc.a.d()))});
    const int steps = 300;
    for (int k = 0; k < 60; ++k) {
      const V3 p{centre.x + edge * d(rng), centre.y + edge * d(rng), centre.z + edge * d(rng)};
      double out[3];
      const double got = rwtklClosestPointOnTriangle(p.d(), tc.a.d(), tc.b.d(), tc.c.d(), out);
      const double ref = SampledSquaredDistance(p, tc.a, tc.b, tc.c, steps);
      // The sampled distance overshoots by at most the sample spacing.
      EXPECT_NEAR(std::sqrt(std::max(0.0, got)), std::sqrt(ref), 1.5 * edge / steps) << tc.name << " #" << k;
      // This side of the bound can be far tighter than the one above: samples are themselves
      // points of the triangle, so the exact closest point can be no farther away than the best of
      // them.
      EXPECT_LE(std::sqrt(std::max(0.0, got)), std::sqrt(ref) + 1e-9) << tc.name << " #" << k;
      // The returned point is the one at that distance.
      EXPECT_NEAR(Dist2(p, out), got, 1e-9 * (1 + got)) << tc.name << " #" << k;
    }
  }
}

TEST(rwtklClosestPointOnTriangle, ExactAnswersAroundTheFirstVertex) {
  const V3 a{0, 0, 0}, b{4, 0, 0}, c{0, 2, 0};
  // In the last row, p - b is (-2, 2) and the edge b-c is (-4, 2), so the parameter is 12 / 20 =
  // 0.6 and the closest point is (4 - 2.4, 1.2) = (1.6, 1.2).
  struct Case {
    const char* name;
    V3 p;
    V3 expected;
  } cases[] = {
      {"inside, above the plane", {1, 0.5, 3}, {1, 0.5, 0}},
      {"beyond a, projects onto edge a-b", {1, -1, 0}, {1, 0, 0}},
      {"beyond a, projects onto edge a-c", {-1, 1, 0}, {0, 1, 0}},
      {"beyond a, no edge: the vertex", {-1, -1, 0}, {0, 0, 0}},
      {"beyond b", {5, -1, 0}, {4, 0, 0}},
      {"beyond c", {-0.5, 3, 0}, {0, 2, 0}},
      {"beside the long edge", {2, 2, 0}, {1.6, 1.2, 0}},
  };
  for (const Case& cs : cases) {
    double out[3];
    const double d2 = rwtklClosestPointOnTriangle(cs.p.d(), a.d(), b.d(), c.d(), out);
    EXPECT_NEAR(out[0], cs.expected.x, 1e-12) << cs.name;
    EXPECT_NEAR(out[1], cs.expected.y, 1e-12) << cs.name;
    EXPECT_NEAR(out[2], cs.expected.z, 1e-12) << cs.name;
    EXPECT_NEAR(d2, Dist2(cs.p, cs.expected.d()), 1e-12) << cs.name;
  }
}

TEST(rwtklSphereTriangleOverlap, RadiusBoundaryCarriesTheSlack) {
  const V3 a{0, 0, 0}, b{4, 0, 0}, c{0, 4, 0};
  // The foot (1, 1, 0) is inside the triangle, so the distance is exactly 2. A radius of 1.999999
  // squares to about 3.999996, which the slack lifts past 4; 1.99 squares to 3.9601 and stays
  // short.
  const V3 above{1, 1, 2};
  EXPECT_TRUE(rwtklSphereTriangleOverlap(above.d(), 2.0, a.d(), b.d(), c.d()));
  EXPECT_TRUE(rwtklSphereTriangleOverlap(above.d(), 1.999999, a.d(), b.d(), c.d()));  // r^2 + 1e-5 slack
  EXPECT_FALSE(rwtklSphereTriangleOverlap(above.d(), 1.99, a.d(), b.d(), c.d()));

  // best is both input and output and holds a plain distance, not a squared one. The first call
  // lowers it to 2, and the repeat fails because an equal distance is not closer.
  double best = 10.0;
  EXPECT_TRUE(rwtklCloserToTriangle(above.d(), a.d(), b.d(), c.d(), &best, 0.0));
  EXPECT_DOUBLE_EQ(best, 2.0);
  EXPECT_FALSE(rwtklCloserToTriangle(above.d(), a.d(), b.d(), c.d(), &best, 0.0));
  // The last argument demands a minimum gain. Going from 2.05 to 2 gains 0.05, less than the
  // required 0.1, so the call fails and best must keep its value.
  best = 2.05;
  EXPECT_FALSE(rwtklCloserToTriangle(above.d(), a.d(), b.d(), c.d(), &best, 0.1));
  EXPECT_DOUBLE_EQ(best, 2.05);
}

TEST(rwtklRayPlane, RejectsParallelAndHitsAtOrBehindTheOrigin) {
  const double n[3] = {0, 0, 1};
  const double down[3] = {0, 0, -1};
  double t = -1;
  const double o1[3] = {3, 4, 5};
  // The plane is given as dot(n, x) + d = 0, so d = -1 means z = 1, and a ray going down from z =
  // 5 reaches it at t = 4.
  EXPECT_TRUE(rwtklRayPlane(o1, down, n, -1.0, &t));  // plane z = 1
  EXPECT_DOUBLE_EQ(t, 4.0);
  // A hit at t = 1e-5 is still rejected, while 2e-5 passes below. t is written even on this
  // rejection, so callers must rely on the return value rather than on t.
  const double atLimit[3] = {0, 0, 1e-5};
  EXPECT_FALSE(rwtklRayPlane(atLimit, down, n, 0.0, &t));
  EXPECT_DOUBLE_EQ(t, 1e-5);
  const double justAbove[3] = {0, 0, 2e-5};
  EXPECT_TRUE(rwtklRayPlane(justAbove, down, n, 0.0, &t));
  const double up[3] = {0, 0, 1};
  // The plane lies behind the ray, which gives t = -4: again written, but reported as no hit.
  EXPECT_FALSE(rwtklRayPlane(o1, up, n, -1.0, &t));
  EXPECT_LT(t, 0.0);
  // The component along the normal is 0.9e-5, small enough to count as parallel. In that case t is
  // not touched, which the marker value 123 shows.
  const double along[3] = {1, 0, 0.9e-5};
  t = 123;
  EXPECT_FALSE(rwtklRayPlane(o1, along, n, -1.0, &t));
  EXPECT_EQ(t, 123);
}

TEST(rwtklPointInTriangle, VerticesInsideOutsideAndTheBoxGate) {
  const V3 a{0, 0, 0}, b{4, 0, 0}, c{0, 4, 0};
  // The point (2.5, 2.5, 0) lies within the bounding box, but its x + y of 5 exceeds the 4 of the
  // long edge, so the box cannot reject it and the angle sum must. For (-1, 1, 0) the box alone is
  // enough.
  struct Case {
    const char* name;
    V3 p;
    bool inside;
  } cases[] = {
      {"vertex a", {0, 0, 0}, true},
      {"vertex c", {0, 4, 0}, true},
      {"centroid", {4.0 / 3, 4.0 / 3, 0}, true},
      {"on edge a-b", {2, 0, 0}, true},
      {"outside the hypotenuse", {2.5, 2.5, 0}, false},
      {"outside the box", {-1, 1, 0}, false},
      // Off the plane by less than the box widening: the angle sum still passes.
      {"slightly above, inside the widened box", {1, 1, 0.5e-5}, true},
      // Off the plane beyond the widened box: the angle sum would pass, the box rejects it.
      {"above the widened box", {1, 1, 2e-5}, false},
  };
  for (const Case& cs : cases) {
    EXPECT_EQ(rwtklPointInTriangle(cs.p.d(), a.d(), b.d(), c.d()), cs.inside) << cs.name;
  }
}

// Reference ray/triangle intersection by barycentric solve (Cramer's rule).
bool ReferenceRayTriangle(const V3& o, const V3& u, const V3& a, const V3& b, const V3& c, double* t,
                          double* s1, double* s2) {
  // Solves o + t u = a + s1 e1 + s2 e2, rearranged to s1 e1 + s2 e2 - t u = o - a. The matrix
  // columns are therefore e1, e2 and -u, with w on the right-hand side.
  const double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const double e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
  const double w[3] = {o.x - a.x, o.y - a.y, o.z - a.z};
  const double mu[3] = {-u.x, -u.y, -u.z};
  // Takes the matrix by columns, so each unknown is found by putting w in place of its own column
  // and dividing by det.
  auto det3 = [](const double* c0, const double* c1, const double* c2) {
    return c0[0] * (c1[1] * c2[2] - c1[2] * c2[1]) - c1[0] * (c0[1] * c2[2] - c0[2] * c2[1]) +
           c2[0] * (c0[1] * c1[2] - c0[2] * c1[1]);
  };
  const double det = det3(e1, e2, mu);
  // A determinant near zero means that the ray is parallel to the plane or the triangle has no
  // area; the outputs are then left unset. A true result says only that the plane was met: the
  // caller judges s1, s2 and the sign of t.
  if (std::fabs(det) < 1e-12) return false;
  *s1 = det3(w, e2, mu) / det;
  *s2 = det3(e1, w, mu) / det;
  *t = det3(e1, e2, w) / det;
  return true;
}

TEST(rwtklRayTriangle, AgreesWithBarycentricReferenceAwayFromEdges) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  for (const TriangleCase& tc : kTriangles) {
    double e0[3] = {tc.b.x - tc.a.x, tc.b.y - tc.a.y, tc.b.z - tc.a.z};
    double e1[3] = {tc.c.x - tc.a.x, tc.c.y - tc.a.y, tc.c.z - tc.a.z};
    double n[3];
    // The triangle test takes a ready unit normal, so without one the rest of this case has no
    // meaning.
    ASSERT_EQ(rwtklUnitCross(e0, e1, n), 1);
    const V3 centre = Lerp3(tc.a, tc.b, tc.c, 1.0 / 3, 1.0 / 3);
    int hits = 0, misses = 0;
    for (int k = 0; k < 1500; ++k) {
      // Aim at a random point of the triangle's plane around it, from a random origin.
      const double s = 1.6 * d(rng) + 0.3, t = 1.6 * d(rng) + 0.3;
      const V3 target = Lerp3(tc.a, tc.b, tc.c, s, t);
      const V3 o{centre.x + 3 * d(rng) + 2 * n[0], centre.y + 3 * d(rng) + 2 * n[1],
                 centre.z + 3 * d(rng) + 2 * n[2]};
      // The ray points from o at a target in the plane, so the plane is ahead of it on either
      // side. Hit or miss is thus decided by the position within the triangle and not by the sign
      // of t.
      V3 u{target.x - o.x, target.y - o.y, target.z - o.z};
      const double len = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
      u = {u.x / len, u.y / len, u.z / len};
      if (std::fabs(rwtklDot(n, u.d())) < 0.05) continue;  // grazing rays: the plane test's own band
      double rt, rs1, rs2;
      ASSERT_TRUE(ReferenceRayTriangle(o, u, tc.a, tc.b, tc.c, &rt, &rs1, &rs2));
      // The angle-sum test is fuzzy within a thin band along the edges: skip that band.
      const double margin = 0.03;
      const bool clearlyIn = rs1 > margin && rs2 > margin && rs1 + rs2 < 1 - margin;
      const bool clearlyOut = rs1 < -margin || rs2 < -margin || rs1 + rs2 > 1 + margin;
      // Points within 0.03 of an edge, measured in barycentric units, count as neither in nor out.
      // A sum rs1 + rs2 of 0.98, for example, is skipped.
      if (!clearlyIn && !clearlyOut) continue;
      double d2 = -1;
      const int got = rwtklRayTriangle(o.d(), u.d(), tc.a.d(), tc.b.d(), tc.c.d(), n, &d2);
      EXPECT_EQ(got, clearlyIn ? 1 : 0) << tc.name << " #" << k;
      if (clearlyIn) {
        // The direction has unit length, so rt is a distance and the returned value is its square.
        EXPECT_NEAR(d2, rt * rt, 1e-9 * (1 + rt * rt)) << tc.name;
        ++hits;
      } else {
        ++misses;
      }
    }
    // Guards against the skips above, or a changed random range, leaving too few hits or misses
    // for the comparison to mean much.
    EXPECT_GT(hits, 20) << tc.name;
    EXPECT_GT(misses, 20) << tc.name;
  }
}

TEST(rwtklRayTriangle, BehindTheOriginAndParallelMiss) {
  const V3 a{0, 0, 0}, b{4, 0, 0}, c{0, 4, 0};
  const double n[3] = {0, 0, 1};
  // The origin is 3 above the interior point (1, 1, 0), so the downward ray returns 3 squared = 9.
  // The upward ray has the plane behind it, and the flat one never meets it.
  const V3 o{1, 1, 3};
  const V3 down{0, 0, -1}, up{0, 0, 1}, flat{1, 0, 0};
  double d2 = -1;
  EXPECT_EQ(rwtklRayTriangle(o.d(), down.d(), a.d(), b.d(), c.d(), n, &d2), 1);
  EXPECT_DOUBLE_EQ(d2, 9.0);
  EXPECT_EQ(rwtklRayTriangle(o.d(), up.d(), a.d(), b.d(), c.d(), n, &d2), 0);
  EXPECT_EQ(rwtklRayTriangle(o.d(), flat.d(), a.d(), b.d(), c.d(), n, &d2), 0);
  // The normal may face either way: the hit does not depend on its sign.
  const double m[3] = {0, 0, -1};
  EXPECT_EQ(rwtklRayTriangle(o.d(), down.d(), a.d(), b.d(), c.d(), m, &d2), 1);
}

// Clamping p to the box gives the nearest point of the box, so the sum is 0 for points inside. The
// box is stored as the three minima followed by the three maxima.
double BoxDistance2(const double* p, const double* box) {
  double s = 0;
  for (int i = 0; i < 3; ++i) {
    const double c = std::clamp(p[i], box[i], box[i + 3]);
    s += (p[i] - c) * (p[i] - c);
  }
  return s;
}

TEST(rwtklSphereBoxOverlap, MatchesClampedDistance) {
  const double box[6] = {-1, 0, 2, 3, 1, 5};
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> d(-4, 8);
  for (int k = 0; k < 2000; ++k) {
    const double p[3] = {d(rng), d(rng), d(rng)};
    const double r = std::fabs(d(rng)) / 2;
    const double dist2 = BoxDistance2(p, box);
    // When the sphere all but touches the box, rounding alone could decide the comparison, so such
    // samples are dropped.
    if (std::fabs(dist2 - r * r) < 1e-9) continue;
    EXPECT_EQ(rwtklSphereBoxOverlap(p, r, box), dist2 <= r * r);
  }
  // Touching from outside counts, centre inside always overlaps.
  const double touching[3] = {5, 0.5, 3};
  EXPECT_TRUE(rwtklSphereBoxOverlap(touching, 2.0, box));
  const double inside[3] = {0, 0.5, 3};
  EXPECT_TRUE(rwtklSphereBoxOverlap(inside, 0.0, box));
}

TEST(rwtklPlaneCutsBox, MatchesCornerSigns) {
  const double box[6] = {0, 0, 0, 2, 1, 3};
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> d(-1, 1);
  for (int k = 0; k < 2000; ++k) {
    double n[3] = {d(rng), d(rng), d(rng)};
    if (rwtklNormalize(n) == 0) continue;
    const double q[3] = {1 + 2 * d(rng), 0.5 + 2 * d(rng), 1.5 + 3 * d(rng)};
    double lo = 1e300, hi = -1e300;
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of corner choose minimum or maximum for x, y and z. Corner 5 has bits 0 and
      // 2 set and gives (2, 0, 3).
      const double p[3] = {box[(corner & 1) ? 3 : 0], box[(corner & 2) ? 4 : 1], box[(corner & 4) ? 5 : 2]};
      const double s = n[0] * (p[0] - q[0]) + n[1] * (p[1] - q[1]) + n[2] * (p[2] - q[2]);
      lo = std::min(lo, s);
      hi = std::max(hi, s);
    }
    // The function under test has a small slack of its own, so planes that pass within 1e-4 of the
    // lowest or highest corner are left out of the sign comparison.
    if (std::fabs(lo) < 1e-4 || std::fabs(hi) < 1e-4) continue;
    EXPECT_EQ(rwtklPlaneCutsBox(q, n, box), lo < 0 && hi > 0) << k;
  }
  // A plane touching a face is within the 1e-5 slack; one 2e-5 away is not.
  const double up[3] = {0, 0, 1};
  // The plane has no edges, so x = y = 9 beside the box makes no difference; only the height over
  // the top face at z = 3 counts.
  const double top[3] = {9, 9, 3 + 0.5e-5};
  const double above[3] = {9, 9, 3 + 2e-5};
  EXPECT_TRUE(rwtklPlaneCutsBox(top, up, box));
  EXPECT_FALSE(rwtklPlaneCutsBox(above, up, box));
}

TEST(rwtklPlaneBoxOverlap, OffsetFormAgainstHalfExtents) {
  // The box is centred at the origin and described by its half sizes, and the plane is dot(n, x) +
  // d = 0.
  const double h[3] = {1, 2, 3};
  const double nz[3] = {0, 0, 1};
  EXPECT_TRUE(rwtklPlaneBoxOverlap(nz, 0.0, h));
  EXPECT_TRUE(rwtklPlaneBoxOverlap(nz, -3.0, h));  // z = 3, the top face
  EXPECT_FALSE(rwtklPlaneBoxOverlap(nz, -3.001, h));
  EXPECT_FALSE(rwtklPlaneBoxOverlap(nz, 3.001, h));
  // The normal is not of unit length, and the offset is in the same scale. The box reaches 1 + 2 +
  // 3 = 6 along it, so 5.9 cuts the box and 6.1 misses it.
  const double diag[3] = {1, 1, 1};
  EXPECT_TRUE(rwtklPlaneBoxOverlap(diag, -5.9, h));
  EXPECT_FALSE(rwtklPlaneBoxOverlap(diag, -6.1, h));
}

// Reference triangle/box overlap: clip the triangle by the six faces of the box.
bool ReferenceTriangleBox(const double* box, const V3& a, const V3& b, const V3& c) {
  // Each pass keeps the part of the polygon on the inner side of one face and feeds it to the
  // next. Points lying on a face are kept, so touching counts as overlap.
  std::vector<V3> poly{a, b, c};
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      const double bound = box[axis + 3 * side];
      const double sign = side == 0 ? 1.0 : -1.0;  // keep sign * (x - bound) >= 0
      std::vector<V3> next;
      for (size_t i = 0; i < poly.size(); ++i) {
        const V3& p = poly[i];
        const V3& q = poly[(i + 1) % poly.size()];
        const double fp = sign * ((&p.x)[axis] - bound);
        const double fq = sign * ((&q.x)[axis] - bound);
        if (fp >= 0) next.push_back(p);
        if ((fp >= 0) != (fq >= 0)) {
          // The two values lie on different sides of the zero test, so the divisor cannot be zero.
          // With fp = 1 and fq = -3, t is 0.25, a quarter of the way from p to q.
          const double t = fp / (fp - fq);
          next.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)});
        }
      }
      poly.swap(next);
      // Nothing is left to clip, and the next pass would have no vertices to visit, so the
      // triangle misses the box.
      if (poly.empty()) return false;
    }
  }
  return true;
}

// Distance of the triangle from the box surface region, to skip near-touching random cases.
double Slack(const double* box, const V3& a, const V3& b, const V3& c) {
  // The result is a flag, not a length: 1.0 if growing and shrinking the box by 1e-3 on each face
  // gives the same answer, 0.0 if the answer flips. A flip means the case is too close to call.
  double grown[6], shrunk[6];
  for (int i = 0; i < 3; ++i) {
    grown[i] = box[i] - 1e-3;
    grown[i + 3] = box[i + 3] + 1e-3;
    shrunk[i] = box[i] + 1e-3;
    shrunk[i + 3] = box[i + 3] - 1e-3;
  }
  return ReferenceTriangleBox(grown, a, b, c) == ReferenceTriangleBox(shrunk, a, b, c) ? 1.0 : 0.0;
}

TEST(rwtklTriangleBoxOverlap, AgreesWithClippingReference) {
  const double box[6] = {-1, -0.5, 0, 1, 0.5, 2};
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> d(-2.5, 2.5);
  int overlaps = 0, separate = 0;
  for (int k = 0; k < 3000; ++k) {
    // The box spans z from 0 to 2, so adding 1 centres the vertices on it and yields plenty of
    // both outcomes.
    const V3 a{d(rng), d(rng), d(rng) + 1}, b{d(rng), d(rng), d(rng) + 1}, c{d(rng), d(rng), d(rng) + 1};
    if (Slack(box, a, b, c) == 0.0) continue;
    const bool ref = ReferenceTriangleBox(box, a, b, c);
    EXPECT_EQ(rwtklTriangleBoxOverlap(box, a.d(), b.d(), c.d()), ref) << k;
    (ref ? overlaps : separate)++;
  }
  EXPECT_GT(overlaps, 100);
  EXPECT_GT(separate, 100);
}

TEST(rwtklTriangleBoxOverlap, NamedCases) {
  const double box[6] = {0, 0, 0, 1, 1, 1};
  // The corner rows need more than a bounding-box check. In the fourth, the triangle has x + y >=
  // 2.5 while the box reaches only 2. In the last, the plane x + y + z = 4 passes beyond the
  // corner (1, 1, 1), whose sum is 3.
  struct Case {
    const char* name;
    V3 a, b, c;
    bool overlap;
  } cases[] = {
      {"inside", {0.2, 0.2, 0.5}, {0.8, 0.2, 0.5}, {0.5, 0.8, 0.5}, true},
      {"large triangle through the box, no vertex inside", {-5, -5, 0.5}, {5, -5, 0.5}, {0, 10, 0.5}, true},
      {"touching a face", {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, true},
      {"outside corner, its box overlaps", {2, 0.5, 0.5}, {0.5, 2, 0.5}, {2, 2, 0.5}, false},
      {"beyond a face", {0, 0, 1.01}, {1, 0, 1.01}, {0, 1, 1.01}, false},
      {"diagonal plane beside the corner", {2, 0, 0}, {0, 2, 0}, {0, 0, 2.05}, true},
      {"diagonal plane beyond the corner", {4, 0, 0}, {0, 4, 0}, {0, 0, 4}, false},
  };
  for (const Case& cs : cases) {
    EXPECT_EQ(rwtklTriangleBoxOverlap(box, cs.a.d(), cs.b.d(), cs.c.d()), cs.overlap) << cs.name;
    // The clipping reference is held to the same table, which shows that it can be relied on in
    // the random comparison and that it treats touching the same way.
    EXPECT_EQ(ReferenceTriangleBox(box, cs.a, cs.b, cs.c), cs.overlap) << "reference: " << cs.name;
  }
}

TEST(rwtklRayHitsBox, SlabCases) {
  const double box[6] = {-0.5, -0.5, -0.5, 0.5, 0.5, 0.5};
  // The directions need not have unit length. In the last row the ray from (-3, -2.5) reaches x =
  // -0.5 after 2.5 units, where y is 0 and inside the box; starting from y = 0 it would be at 2.5
  // and miss.
  struct Case {
    const char* name;
    V3 o, u;
    bool hit;
  } cases[] = {
      {"from outside towards it", {-3, 0, 0}, {1, 0, 0}, true},
      {"from outside away from it", {-3, 0, 0}, {-1, 0, 0}, false},
      {"box behind the origin on a diagonal", {2, 2, 2}, {1, 1, 1}, false},
      {"starting inside", {0.1, 0.2, 0.3}, {0, -1, 0}, true},
      {"axis-parallel outside the slab", {-3, 0.6, 0}, {1, 0, 0}, false},
      {"axis-parallel grazing the face", {-3, 0.5, 0}, {1, 0, 0}, true},
      {"oblique miss", {-3, 0, 0}, {1, 1, 0}, false},
      {"oblique hit", {-3, -2.5, 0}, {1, 1, 0}, true},
  };
  for (const Case& cs : cases) EXPECT_EQ(rwtklRayHitsBox(cs.o.d(), cs.u.d(), box), cs.hit) << cs.name;

  // Against a brute-force march along the ray.
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> d(-1, 1);
  for (int k = 0; k < 500; ++k) {
    const V3 o{3 * d(rng), 3 * d(rng), 3 * d(rng)};
    double u[3] = {d(rng), d(rng), d(rng)};
    if (rwtklNormalize(u) == 0) continue;
    double bestD2 = 1e300;
    // The march covers a length of 20 in steps of 1e-3. Origins are at most about 5.2 from the
    // centre of the box, so it runs well past the box.
    for (int s = 0; s <= 20000; ++s) {
      const double t = s * 1e-3;
      const double p[3] = {o.x + t * u[0], o.y + t * u[1], o.z + t * u[2]};
      bestD2 = std::min(bestD2, BoxDistance2(p, box));
    }
    // A ray that clips a corner can pass between two samples and look like a miss. Any best
    // distance above 0 but below 0.01 (1e-4 squared) is therefore skipped.
    if (bestD2 > 0 && bestD2 < 1e-4) continue;  // near miss: too close to call by marching
    EXPECT_EQ(rwtklRayHitsBox(o.d(), u, box), bestD2 == 0.0) << k;
  }
}

TEST(rwtklSegmentPlane, ResultCodesAndPoints) {
  const double q[3] = {0, 0, 0};
  const double n[3] = {0, 0, 1};
  // Codes: 0 means no contact, 1 a crossing between the ends, 2 contact at a, 3 contact at b, 4
  // both ends in the plane. In the first row z goes from -1 to 3, so the crossing is a quarter of
  // the way along, at x = 1.5.
  struct Case {
    const char* name;
    V3 a, b;
    int code;
    V3 point;
  } cases[] = {
      {"proper crossing", {1, 2, -1}, {3, 2, 3}, 1, {1.5, 2, 0}},
      {"touching at a", {1, 1, 0}, {1, 1, 5}, 2, {1, 1, 0}},
      {"touching at b", {1, 1, 5}, {2, 2, 0}, 3, {2, 2, 0}},
      {"a just within the tolerance", {1, 1, -0.5e-5}, {1, 1, 5}, 2, {1, 1, -0.5e-5}},
      {"in the plane", {0, 0, 0}, {4, 4, 0.5e-5}, 4, {0, 0, 0}},
      {"parallel above", {0, 0, 1}, {4, 4, 1}, 0, {0, 0, 0}},
      {"short of the plane", {0, 0, 1}, {0, 0, 2}, 0, {0, 0, 0}},
      {"parallel, a in the plane, b off it", {0, 0, 0}, {1000, 0, 0.005}, 2, {0, 0, 0}},
  };
  // An end within the tolerance is returned as it is, not moved onto the plane, hence the expected
  // z of -0.5e-5. The last row is nearly parallel, but b is 0.005 off the plane, far beyond 1e-5,
  // so the code is 2 and not 4.
  for (const Case& cs : cases) {
    double out[3] = {-7, -7, -7};
    EXPECT_EQ(rwtklSegmentPlane(cs.a.d(), cs.b.d(), q, n, out, 1e-5), cs.code) << cs.name;
    // For codes 0 and 4 there is no single contact point, so the point in those rows is a filler
    // and is not compared.
    if (cs.code >= 1 && cs.code <= 3) {
      EXPECT_NEAR(out[0], cs.point.x, 1e-12) << cs.name;
      EXPECT_NEAR(out[1], cs.point.y, 1e-12) << cs.name;
      EXPECT_NEAR(out[2], cs.point.z, 1e-12) << cs.name;
    }
  }
}

}  // namespace

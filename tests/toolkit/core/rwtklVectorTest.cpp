/*
 * Checks the vector class, the free helpers on raw double triples and the 4x4 point transform
 * against small hand-computed results. Inputs go straight into the functions and the outputs are
 * compared with literals, component by component and mostly to 1e-12. The tolerance bands (1e-5,
 * 1e-6, 1e-8) are probed close to their limits, so moving a threshold in the geometry code shows
 * up here. Two tests add seeded random sweeps, judged by std::atan2 or by a range. The tests share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/rwtklGeometry.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The tolerance is absolute and applies to each component separately. A mismatch is not fatal, so
// the calling test goes on and can report further ones.
void ExpectVec(const double* got, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(got[0], x, tol);
  EXPECT_NEAR(got[1], y, tol);
  EXPECT_NEAR(got[2], z, tol);
}

TEST(rwtklVector, OperatorsWorkComponentWise) {
  const rwtklVector a(1.0, 2.0, 3.0);
  const rwtklVector b(-4.0, 0.5, 2.0);
  const double arr[3] = {1.0, 1.0, 1.0};
  ExpectVec((a + b).Data(), -3.0, 2.5, 5.0);
  ExpectVec((a - b).Data(), 5.0, 1.5, 1.0);
  // Subtraction also takes a bare double[3] on the right.
  ExpectVec((a - arr).Data(), 0.0, 1.0, 2.0);
  ExpectVec((a * -2.0).Data(), -2.0, -4.0, -6.0);
  ExpectVec((a / 4.0).Data(), 0.25, 0.5, 0.75);
  // Right-handed cross product: x cross y = z.
  ExpectVec(rwtklVector(1, 0, 0).Cross(rwtklVector(0, 1, 0)).Data(), 0, 0, 1);
  // Worked out: (4 - 1.5, -12 - 2, 0.5 + 8) = (2.5, -14, 8.5). Three different values catch
  // swapped components or a flipped sign.
  ExpectVec(a.Cross(b).Data(), 2.0 * 2.0 - 3.0 * 0.5, 3.0 * -4.0 - 1.0 * 2.0, 1.0 * 0.5 - 2.0 * -4.0);
  ExpectVec(b.OffsetPoint(a).Data(), -3.0, 2.5, 5.0);

  rwtklVector c;
  ExpectVec(c.Data(), 0, 0, 0);
  // Copying from the assignment expression needs operator= to yield the assigned vector, so both c
  // and copy must hold 1, 2, 3.
  const rwtklVector copy = (c = a);
  ExpectVec(c.Data(), 1, 2, 3);
  ExpectVec(copy.Data(), 1, 2, 3);
  // Set has to return c itself, or the second call would change a temporary. The first call must
  // also finish before c.x is read, an order C++17 guarantees: x is then 7 + 1 = 8.
  c.Set(7, 8, 9).Set(c.x + 1, c.y, c.z);
  ExpectVec(c.Data(), 8, 8, 9);
}

TEST(rwtklVector, NormalizeAndZeroTest) {
  rwtklVector v(3.0, 0.0, 4.0);
  // Normalize changes v in place and also returns the result; the length here is 5, so 3 becomes
  // 0.6 and 4 becomes 0.8.
  const rwtklVector r = v.Normalize();
  ExpectVec(v.Data(), 0.6, 0.0, 0.8);
  ExpectVec(r.Data(), 0.6, 0.0, 0.8);

  rwtklVector zero;
  // A zero vector has no direction: the checked form reports false and leaves it as it was instead
  // of dividing by zero.
  EXPECT_FALSE(zero.NormalizeChecked());
  ExpectVec(zero.Data(), 0, 0, 0);
  rwtklVector w(0, -2, 0);
  EXPECT_TRUE(w.NormalizeChecked());
  ExpectVec(w.Data(), 0, -1, 0);

  // The zero test is strict at 1e-5 on every coordinate.
  EXPECT_TRUE(rwtklVector(0.99e-5, -0.99e-5, 0).IsZero());
  // Exactly 1e-5 no longer counts as zero, and the negative case below shows that magnitudes are
  // compared.
  EXPECT_FALSE(rwtklVector(1e-5, 0, 0).IsZero());
  EXPECT_FALSE(rwtklVector(0, 0, -1e-5).IsZero());
}

TEST(rwtklVectorHelpers, NullSafeDotAndDistance) {
  const double a[3] = {1, 2, 3};
  const double b[3] = {4, -5, 6};
  EXPECT_DOUBLE_EQ(rwtklDot(a, b), 4 - 10 + 18);
  EXPECT_DOUBLE_EQ(rwtklDotChecked(a, b), 12);
  // A null argument yields 0, which a caller can't tell from a true dot product of perpendicular
  // vectors.
  EXPECT_EQ(rwtklDotChecked(nullptr, b), 0.0);
  EXPECT_EQ(rwtklDotChecked(a, nullptr), 0.0);
  EXPECT_DOUBLE_EQ(rwtklDistance(a, b), std::sqrt(9.0 + 49.0 + 9.0));
  // Null gives distance 0 too, the same answer as for two coinciding points.
  EXPECT_EQ(rwtklDistance(nullptr, b), 0.0);
  EXPECT_DOUBLE_EQ(rwtklLength(b), std::sqrt(16.0 + 25.0 + 36.0));

  double z[3] = {0, 0, 0};
  EXPECT_EQ(rwtklNormalize(z), 0);
  ExpectVec(z, 0, 0, 0);
  double v[3] = {0, 0, -5};
  EXPECT_EQ(rwtklNormalize(v), 1);
  ExpectVec(v, 0, 0, -1);
}

TEST(rwtklVectorHelpers, UnitCrossFlattensTinyComponents) {
  const double x[3] = {1, 0, 0};
  const double y[3] = {0, 2, 0};
  // The value 7 is a marker: no correct result contains it, so a later comparison with 7 proves
  // that a failed call wrote nothing.
  double out[3] = {7, 7, 7};
  EXPECT_EQ(rwtklUnitCross(x, y, out), 1);
  ExpectVec(out, 0, 0, 1);

  // Parallel: out untouched.
  const double x2[3] = {-3, 0, 0};
  // The successful call above overwrote the marker, so it is set again before the failing one.
  out[0] = out[1] = out[2] = 7;
  EXPECT_EQ(rwtklUnitCross(x, x2, out), 0);
  ExpectVec(out, 7, 7, 7);

  // A cross product of 0.9e-5 is flattened away by the 1e-5 band but kept by the 1e-6 band.
  const double nearly[3] = {1, 0.9e-5, 0};
  EXPECT_EQ(rwtklUnitCross(x, nearly, out), 0);
  ExpectVec(out, 7, 7, 7);
  EXPECT_TRUE(rwtklUnitCrossChecked(x, nearly, out));
  ExpectVec(out, 0, 0, 1);
  // The checked band includes its bound.
  const double atBound[3] = {1, 1e-6, 0};
  // The cross product is (0, 0, 1e-6), which sits exactly on the band, is flattened to zero and
  // leaves no direction.
  EXPECT_FALSE(rwtklUnitCrossChecked(x, atBound, out));

  // Flattening acts per component: the surviving components are normalised on their own.
  const double a[3] = {1, 0, 0};
  const double b[3] = {0, 1, 0.5e-5};
  // The raw cross product is (0, -0.5e-5, 1). The y part falls inside the 1e-5 band and is
  // dropped, so the result is exactly the z axis; without flattening, y would miss the 1e-12
  // tolerance.
  EXPECT_EQ(rwtklUnitCross(a, b, out), 1);
  ExpectVec(out, 0, 0, 1);
}

struct AngleCase {
  const char* name;
  double a[3];
  double b[3];
  double degrees;
};

// The table mixes shortcut answers (nearly equal, nearly opposite, zero-length input) with angles
// from the general formula. Zero-length input gives 0 degrees, not an error.
TEST(rwtklVectorHelpers, AngleDegreesCases) {
  const AngleCase cases[] = {
      {"near-equal directions", {1, 0, 0}, {1.00004, 0.00009, 0}, 0.0},
      {"opposite", {1, 0, 0}, {-1, 0, 0}, 180.0},
      {"near-opposite", {0, 1, 0}, {0.00004, -1, 0.00009}, 180.0},
      {"zero vector", {0, 0, 0}, {0, 3, 1}, 0.0},
      {"tiny vector", {0.9e-5, 0, 0}, {0, 3, 1}, 0.0},
      {"right angle", {2, 0, 0}, {0, 0, 5}, 90.0},
      {"forty-five", {1, 0, 0}, {3, 3, 0}, 45.0},
      {"x band is tighter than y", {1, 0, 0}, {1.00006, 0, 0}, 0.0},
      {"one-twenty", {1, 0, 0}, {-0.5, std::sqrt(3.0) / 2.0, 0}, 120.0},
  };
  for (const AngleCase& c : cases) {
    // The tight tolerance shows that the shortcut was taken: the first pair is really about 0.005
    // degrees apart, far more than 1e-9, yet must give 0.
    EXPECT_NEAR(rwtklAngleDegrees(c.a, c.b), c.degrees, 1e-9) << c.name;
  }
  // Just outside the x band the general formula answers, not the shortcut.
  const double a[3] = {1, 0, 0};
  const double b[3] = {1.0001, 0.00009, 0};
  const double angle = rwtklAngleDegrees(a, b);
  // The true angle is about 0.00516 degrees, so a shortcut result of 0 fails here.
  EXPECT_GT(angle, 1e-5);
  EXPECT_NEAR(angle, std::atan2(0.00009, 1.0001) * 180.0 / kPi, 1e-6);
}

TEST(rwtklVectorHelpers, AngleBetweenUnitClamps) {
  const double x[3] = {1, 0, 0};
  // The y part keeps the vector at unit length, as the function under test expects. It is about
  // 0.0032, so the real angle to the negative x axis is about 0.0032 radians.
  const double almostMinusX[3] = {-0.999995, std::sqrt(1 - 0.999995 * 0.999995), 0};
  const double almostX[3] = {0.999995, std::sqrt(1 - 0.999995 * 0.999995), 0};
  const double y[3] = {0, 1, 0};
  // Compared exactly: a cosine within 5e-6 of -1 snaps to pi, and the next line does the same at
  // +1 with 0.
  EXPECT_EQ(rwtklAngleBetweenUnit(x, almostMinusX), kPi);
  EXPECT_EQ(rwtklAngleBetweenUnit(x, almostX), 0.0);
  EXPECT_NEAR(rwtklAngleBetweenUnit(x, y), kPi / 2, 1e-15);
}

TEST(rwtklVectorHelpers, PolarAngleMatchesAtan2EverywhereAndAxesExactly) {
  struct Case {
    double x, y, expected;
  } cases[] = {{0, 0, 0},       {-1, 0, kPi},         {1, -1, 7 * kPi / 4},
               {1, 1, kPi / 4}, {-1, 1, 3 * kPi / 4}, {-1, -1, 5 * kPi / 4},
               {0, 2, kPi / 2}, {0, -2, 3 * kPi / 2}, {3, 0, 0}};
  // Angles run counterclockwise from 0 up to but not including 2 pi, and the origin gives 0. Near
  // 5.5 neighbouring doubles lie about 9e-16 apart, so 1e-15 allows hardly more than one rounding
  // step.
  for (const Case& c : cases) EXPECT_NEAR(rwtklPolarAngle(c.x, c.y), c.expected, 1e-15) << c.x << "," << c.y;

  std::mt19937 rng(7);
  std::uniform_real_distribution<double> d(-10, 10);
  for (int i = 0; i < 2000; ++i) {
    const double x = d(rng), y = d(rng);
    double ref = std::atan2(y, x);
    // atan2 answers in -pi to pi, so negative values move up a full turn: (1, -1) goes from -pi/4
    // to 7 pi/4.
    if (ref < 0) ref += 2 * kPi;
    const double got = rwtklPolarAngle(x, y);
    EXPECT_NEAR(got, ref, 1e-12);
    EXPECT_GE(got, 0.0);
    EXPECT_LT(got, 2 * kPi);
  }
}

TEST(rwtklVectorHelpers, PlaneAndLineProjection) {
  const double q[3] = {1, 1, 1};
  const double n[3] = {0, 0, 1};
  const double p[3] = {4, -2, 3.5};
  double out[3];
  // The return value is the signed distance along the normal, 3.5 - 1 = 2.5, and the foot is p
  // minus that distance times n. A point below the plane gives a negative value.
  EXPECT_DOUBLE_EQ(rwtklProjectOntoPlane(p, q, n, out), 2.5);
  ExpectVec(out, 4, -2, 1);
  const double below[3] = {0, 0, -1};
  EXPECT_DOUBLE_EQ(rwtklProjectOntoPlane(below, q, n, out), -2.0);
  ExpectVec(out, 0, 0, 1);

  // A non-unit normal: d is divided by its length, the foot moves by d times the given normal.
  const double n2[3] = {0, 0, 2};
  EXPECT_DOUBLE_EQ(rwtklProjectOntoPlane(p, q, n2, out), 2.5);
  // The dot product 5 divided by the length 2 gives 2.5, but the step is 2.5 times (0, 0, 2), so z
  // ends at -1.5 and not on the plane at 1. Only a unit normal gives a true foot.
  ExpectVec(out, 4, -2, 3.5 - 5.0);
  // A normal shorter than 1e-5: d is the plain dot product.
  const double tiny[3] = {0, 0, 1e-6};
  EXPECT_NEAR(rwtklProjectOntoPlane(p, q, tiny, out), 2.5e-6, 1e-18);

  const double onPlane[3] = {9, 9, 1 + 0.9e-5};
  const double offPlane[3] = {9, 9, 1 + 1.1e-5};
  EXPECT_TRUE(rwtklPointOnPlane(onPlane, q, n));
  EXPECT_FALSE(rwtklPointOnPlane(offPlane, q, n));

  const double u[3] = {1, 0, 0};
  // The line passes through q along u: p lies 3 along u from q, so the foot is (4, 1, 1).
  rwtklProjectOntoLine(p, q, u, out);
  ExpectVec(out, 4, 1, 1);
  rwtklProjectOntoLine(q, q, u, out);
  ExpectVec(out, 1, 1, 1);
}

TEST(rwtklVectorHelpers, PointTestsAndTurns) {
  const double a[3] = {0, 0, 0};
  const double b[3] = {10, 0, 0};
  const double mid[3] = {4, 0, 0};
  const double beside[3] = {4, 0.01, 0};
  const double beyond[3] = {11, 0, 0};
  EXPECT_TRUE(rwtklPointOnSegment(a, b, mid));
  EXPECT_TRUE(rwtklPointOnSegment(a, b, a));
  EXPECT_FALSE(rwtklPointOnSegment(a, b, beside));
  EXPECT_FALSE(rwtklPointOnSegment(a, b, beyond));
  EXPECT_NEAR(rwtklDistanceToLine(a, b, beside), 0.01, 1e-15);
  // The distance is measured to the infinite line, so a point past b still gives 0 although the
  // segment test above rejects it.
  EXPECT_NEAR(rwtklDistanceToLine(a, b, beyond), 0.0, 1e-15);

  const double n[3] = {0, 0, 1};
  const double up[3] = {0, 0, 2e-8};
  const double down[3] = {0, 0, -2e-8};
  const double level[3] = {5, 5, 0.5e-8};
  EXPECT_EQ(rwtklSideOfPlane(a, n, up), 1);
  EXPECT_EQ(rwtklSideOfPlane(a, n, down), -1);
  // Offsets up to 0.5e-8 count as on the plane while 2e-8 does not; the 5, 5 part lies in the
  // plane and has no influence.
  EXPECT_EQ(rwtklSideOfPlane(a, n, level), 0);

  // Two points facing each other approach; moving apart or in parallel they do not.
  const double p[3] = {0, 0, 0};
  const double q[3] = {1, 0, 0};
  const double px[3] = {1, 0, 0};
  const double mx[3] = {-1, 0, 0};
  EXPECT_TRUE(rwtklPointsApproach(p, px, q, mx));
  EXPECT_FALSE(rwtklPointsApproach(p, mx, q, px));
  // Both points move the same way at the same speed, so the gap stays 1, and an unchanged gap is
  // not an approach.
  EXPECT_FALSE(rwtklPointsApproach(p, px, q, px));
  // One moving towards the other by 0.001 approaches by far more than 1e-5.
  const double still[3] = {0, 0, 0};
  EXPECT_TRUE(rwtklPointsApproach(p, px, q, still));

  // The corner turn in the z = 0 plane: convex for a clockwise walk, so right turns and straight
  // runs pass and left turns fail.
  const double c0[3] = {0, 0, 0};
  const double c1[3] = {1, 0, 0};
  const double left[3] = {1, 1, 0};
  const double right[3] = {1, -1, 0};
  const double straight[3] = {2, 0, 0};
  EXPECT_FALSE(rwtklIsConvexTurn(c0, c1, left));
  EXPECT_TRUE(rwtklIsConvexTurn(c0, c1, right));
  EXPECT_TRUE(rwtklIsConvexTurn(c0, c1, straight));
}

TEST(rwtklVectorHelpers, CentroidDegeneracyAndTransform) {
  const double a[3] = {0, 0, 0};
  const double b[3] = {3, 0, 0};
  const double c[3] = {0, 6, 3};
  double out[3];
  rwtklTriangleCentroid(a, b, c, out);
  ExpectVec(out, 1, 2, 1, 1e-15);
  EXPECT_EQ(rwtklIsDegenerateTriangle(a, b, c), 0);
  const double d[3] = {6, 0, 0};
  EXPECT_EQ(rwtklIsDegenerateTriangle(a, b, d), 1);
  // A repeated corner counts as degenerate, just like three corners on one line.
  EXPECT_EQ(rwtklIsDegenerateTriangle(a, a, c), 1);

  // Rotation by 90 degrees about z and a translation, column-major.
  const double m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
  const rwtklMatrix4 rot(m);
  const double p[3] = {1, 2, 3};
  rot.TransformPoint(p, out);
  // With the translation in elements 12 to 14, x = -2 + 10 = 8, y = 1 + 20 = 21 and z = 3 + 30 =
  // 33. Reading the array by rows would lose the translation.
  ExpectVec(out, 10 - 2, 20 + 1, 33);
  const rwtklMatrix4 identity;
  identity.TransformPoint(p, out);
  ExpectVec(out, 1, 2, 3);
}

}  // namespace

namespace {

// Parallel and anti-parallel pairs of different lengths pass the general formula, whose cosine
// can round just beyond +-1; the angle must stay a number.
TEST(rwtklVectorHelpers, AngleDegreesOfParallelPairsIsFinite) {
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> d(-1, 1);
  std::uniform_real_distribution<double> scale(1.5, 50);
  for (int k = 0; k < 5000; ++k) {
    const double a[3] = {d(rng), d(rng), d(rng)};
    // Even k gives parallel pairs and odd k opposite ones. A factor of at least 1.5 keeps b well
    // away from a and from -a, so the shortcuts don't answer.
    const double s = scale(rng) * (k % 2 ? -1 : 1);
    const double b[3] = {a[0] * s, a[1] * s, a[2] * s};
    // Very short vectors would fall into the zero-length rule, which answers 0 even for opposite
    // pairs.
    if (rwtklLength(a) < 1e-3) continue;
    const double angle = rwtklAngleDegrees(a, b);
    ASSERT_TRUE(std::isfinite(angle)) << k;
    if (s > 0) {
      // A cosine one rounding step below 1 already gives about 8.5e-7 degrees, so the bound can't
      // be zero.
      EXPECT_LT(angle, 1e-5) << k;
    } else {
      EXPECT_GT(angle, 179.99999) << k;
    }
  }
}

}  // namespace

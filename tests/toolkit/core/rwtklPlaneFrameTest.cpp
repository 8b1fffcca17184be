/*
 * Checks that a plane frame built from a normal and an origin has the expected in-plane axes and
 * converts points between world and plane coordinates. Axis-aligned normals pin the choice of u
 * and v exactly. Seeded random normals then check unit length, orthogonality and handedness, and
 * compare the round trip through plane coordinates with a direct projection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/rwtklPlaneFrame.h"

namespace {

void ExpectVec(const rwtklVector& v, double x, double y, double z, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-12) << what;
  EXPECT_NEAR(v.y, y, 1e-12) << what;
  EXPECT_NEAR(v.z, z, 1e-12) << what;
}

TEST(rwtklPlaneFrame, AxisPlanes) {
  const rwtklPlaneFrame def;
  ExpectVec(def.GetU(), 1, 0, 0, "default u");
  ExpectVec(def.GetV(), 0, 1, 0, "default v");
  ExpectVec(def.GetNormal(), 0, 0, 1, "default n");

  const double o[3] = {0, 0, 0};
  // Each row keeps u x v = n. For the two vertical normals world Z has no direction within the
  // plane, and v is +Y instead.
  const struct {
    const char* name;
    double n[3];
    double u[3], v[3];
  } cases[] = {
      {"+z", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {"-z", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {"+x", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {"-x", {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {"+y", {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
  };
  for (const auto& cs : cases) {
    const rwtklPlaneFrame f(cs.n, o);
    ExpectVec(f.GetU(), cs.u[0], cs.u[1], cs.u[2], cs.name);
    ExpectVec(f.GetV(), cs.v[0], cs.v[1], cs.v[2], cs.name);
  }

  const double nx[3] = {1, 0, 0};
  const rwtklPlaneFrame f(nx, o);
  const double p[3] = {5, 2, 3};
  double uv[3];
  // The plane is x = 0, so the 5 along the normal is dropped: uv becomes (2, 3, 0) and maps back
  // to (0, 2, 3).
  f.ToPlane(p, uv);
  EXPECT_NEAR(uv[0], 2, 1e-12);
  EXPECT_NEAR(uv[1], 3, 1e-12);
  EXPECT_EQ(uv[2], 0);
  double w[3];
  f.ToWorld(uv, w);
  EXPECT_NEAR(w[0], 0, 1e-12);
  EXPECT_NEAR(w[1], 2, 1e-12);
  EXPECT_NEAR(w[2], 3, 1e-12);
}

TEST(rwtklPlaneFrame, RightHandedOrthonormalAndRoundTrips) {
  std::mt19937 rng(13);
  std::uniform_real_distribution<double> d(-1, 1);
  for (int k = 0; k < 500; ++k) {
    double n[3] = {d(rng), d(rng), d(rng)};
    // A zero vector has no direction to build a frame from.
    if (rwtklNormalize(n) == 0) continue;
    const double o[3] = {5 * d(rng), 5 * d(rng), 5 * d(rng)};
    rwtklPlaneFrame f;
    f.Set(n, o);
    const rwtklVector& u = f.GetU();
    const rwtklVector& v = f.GetV();
    EXPECT_NEAR(rwtklLength(u.Data()), 1, 1e-12);
    EXPECT_NEAR(rwtklLength(v.Data()), 1, 1e-12);
    EXPECT_NEAR(rwtklDot(u.Data(), v.Data()), 0, 1e-12);
    const rwtklVector uxv = u.Cross(v);
    ExpectVec(uxv, n[0], n[1], n[2], "u x v = n");
    // v is world Z within the plane: it never points down, and u is horizontal.
    EXPECT_GE(v.z, 0.0);
    EXPECT_NEAR(u.z, 0.0, 1e-12);
    // Any point maps back to its foot on the plane.
    const double p[3] = {5 * d(rng), 5 * d(rng), 5 * d(rng)};
    double uv[3], back[3], foot[3];
    f.ToPlane(p, uv);
    f.ToWorld(uv, back);
    rwtklProjectOntoPlane(p, o, n, foot);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], foot[i], 1e-9);
  }
}

}  // namespace

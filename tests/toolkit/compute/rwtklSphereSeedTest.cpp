// The sphere method seeds open neighbours of a facet with its value. A facet that found no wall
// must not pass its "no result" on: that mark survives every reset, so the neighbours would stay
// without a value in every later computation.
#include <gtest/gtest.h>

#include "compute/rwtklComputeTestUtil.h"

using rwtkltest::Session;

namespace {

// A square sheet of n x n cells in the plane z = z0 over [x0, x0 + size] x [0, size]. With up the
// facets' inward normals (the ray direction) point +z.
vdtest::Face Sheet(double x0, double size, double z0, int n, bool up) {
  vdtest::Face f;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) f.points.push_back({x0 + size * i / n, size * j / n, z0});
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
      if (up) {
        f.triangles.push_back({a, c, b});
        f.triangles.push_back({b, c, d});
      } else {
        f.triangles.push_back({a, b, c});
        f.triangles.push_back({b, d, c});
      }
    }
  return f;
}

int Compute(Session& s, rwtklFacetOperation op) {
  rwtklOperationParams params;
  return rwtklComputeThickness(s.h(), &params, op, 0, 0, nullptr, nullptr);
}

TEST(SphereSeeding, NoResultDoesNotSpreadIntoLaterRuns) {
  // A sheet, partly under a roof 2 above it: facets beyond the roof find no wall.
  vdtest::Part part;
  part.bodies.resize(1);
  part.bodies[0].faces.push_back(Sheet(0.0, 10.0, 0.0, 10, true));
  part.bodies[0].faces.push_back(Sheet(4.5, 5.5, 2.0, 5, false));

  Session fresh(part);
  ASSERT_EQ(Compute(fresh, rwtklOp1Ray), 0);

  Session s(part);
  ASSERT_EQ(Compute(s, rwtklOpSphere), 0);
  ASSERT_EQ(Compute(s, rwtklOp1Ray), 0);

  rwtklLibFace* sheet = s.body(0)->GetFace(0);
  rwtklLibFace* expected = fresh.body(0)->GetFace(0);
  int underRoof = 0;
  for (int j = 0; j < sheet->GetFacetCount(); ++j) {
    double c[3];
    sheet->GetFacet(j)->GetCentroid(c);
    if (c[0] > 4.55 && c[1] < 5.45) {
      ++underRoof;
      EXPECT_NEAR(sheet->GetFacet(j)->GetValue(), 2.0, 1e-6) << "facet " << j;
    }
    EXPECT_EQ(sheet->GetFacet(j)->GetValue(), expected->GetFacet(j)->GetValue()) << "facet " << j;
  }
  EXPECT_GT(underRoof, 0);
}

}  // namespace

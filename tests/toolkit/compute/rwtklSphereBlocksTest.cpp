// The sphere method on a body of one face, which the computation cuts into blocks walked by any
// worker: the values are the same for every thread count and still the exact wall.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "compute/rwtklComputeTestUtil.h"
#include "vdTestThreads.h"

using rwtkltest::Session;

namespace {

// The part's first body as one face (as a mesh-file body is): every face's triangles in order.
vdtest::Part AsOneFace(vdtest::Part part) {
  vdtest::Face all;
  for (const vdtest::Face& f : part.bodies[0].faces) {
    const int base = static_cast<int>(all.points.size());
    all.points.insert(all.points.end(), f.points.begin(), f.points.end());
    for (vdtest::Triangle t : f.triangles) all.triangles.push_back({t.a + base, t.b + base, t.c + base});
  }
  part.bodies.resize(1);
  part.bodies[0].faces = {all};
  return part;
}

// Sphere values of the part's first body; threads 1 runs serially ("VD_NUM_PROCESSORS" = "1").
std::vector<double> SphereValues(const vdtest::Part& part, int threads, Session* keep = nullptr) {
  Session own(part);
  Session& s = keep ? *keep : own;
  if (keep) vdtest::FillSession(s.h(), part);
  rwtklOperationParams params;
  int result = 0;
  {
    const vdtest::ThreadScope scope = vdtest::ThreadScope::Workers(threads);
    result = rwtklComputeThickness(s.h(), &params, rwtklOpSphere, 0, 0, nullptr, nullptr);
  }
  EXPECT_EQ(result, 0);
  return rwtkltest::Values(s.body(0));
}

struct BlockCase {
  const char* name;
  vdtest::Part (*make)();
  // Facets whose centroid lies this far inside the part's ends or borders take the exact wall.
  bool (*away)(const double* centroid);
};

vdtest::Part Tube() { return AsOneFace(vdtest::MakeTube(8.0, 10.0, 40.0, 24, 1.5)); }
bool TubeAway(const double* c) {
  const double r = std::hypot(c[0], c[1]);
  return c[2] > 4.0 && c[2] < 36.0 && (r < 8.5 || r > 9.5);
}
vdtest::Part Plate() { return AsOneFace(vdtest::MakePlate(60.0, 40.0, 4.0, 1.5)); }
bool PlateAway(const double* c) {
  return c[0] > 4.0 && c[0] < 56.0 && c[1] > 4.0 && c[1] < 36.0 && (c[2] < 1e-9 || c[2] > 4.0 - 1e-9);
}

class SphereBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(SphereBlocks, OneFaceBodyGivesTheSameValuesForAnyThreadCountAndTheExactWall) {
  const BlockCase& c = GetParam();
  const vdtest::Part part = c.make();
  // Large enough to be cut into several blocks.
  ASSERT_GE(vdtest::TriangleCount(part), 2000);
  ASSERT_LE(vdtest::TriangleCount(part), 10000);

  const std::vector<double> serial = SphereValues(part, 1);
  for (int threads : {2, 7, 8, 16}) {
    const std::vector<double> parallel = SphereValues(part, threads);
    ASSERT_EQ(serial.size(), parallel.size());
    EXPECT_EQ(0, std::memcmp(serial.data(), parallel.data(), serial.size() * sizeof(double)))
        << threads << " threads";
  }

  Session s;
  SphereValues(part, 8, &s);
  const double wall = part.wall;
  int checked = 0;
  rwtkltest::ForEachFacet(s.body(0), [&](rwtklLibFace*, rwtklLibFacet* f) {
    // The blocks' marks are gone after the run.
    EXPECT_EQ(f->GetWorkListMark(), 0);
    double centroid[3];
    f->GetCentroid(centroid);
    if (!c.away(centroid)) return;
    ++checked;
    EXPECT_NEAR(f->GetValue(), wall, 1e-3) << "facet " << f->GetId();
  });
  EXPECT_GT(checked, 1000);
}

INSTANTIATE_TEST_SUITE_P(Compute, SphereBlocks,
                         ::testing::Values(BlockCase{"Tube", Tube, TubeAway}, BlockCase{"Plate", Plate, PlateAway}),
                         [](const ::testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

}  // namespace

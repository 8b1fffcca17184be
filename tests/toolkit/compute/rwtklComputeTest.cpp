// The thickness computation over whole parts of known wall: exact answers per method, unit
// scaling, cancelling, serial against parallel runs, clip boxes and the leftover pass.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "compute/rwtklComputeTestUtil.h"
#include "mesh/rwtklFacetRayRecord.h"
#include "vdTestThreads.h"

using rwtkltest::ForEachFacet;
using rwtkltest::Session;
using rwtkltest::Values;

namespace {

// The value of every facet of a face, by face index.
void ExpectFace(rwtklLibBody* body, int faceIndex, double expected, double tolerance) {
  rwtklLibFace* face = body->GetFace(faceIndex);
  ASSERT_NE(face, nullptr);
  ASSERT_GT(face->GetFacetCount(), 0);
  for (int j = 0; j < face->GetFacetCount(); ++j)
    ASSERT_NEAR(face->GetFacet(j)->GetValue(), expected, tolerance) << "face " << faceIndex << " facet " << j;
}

int Compute(Session& s, rwtklFacetOperation op, int body = 0, rwtklOperationParams* params = nullptr,
            const double* clip = nullptr) {
  rwtklOperationParams defaults;
  return rwtklComputeThickness(s.h(), params ? params : &defaults, op, body, 0, nullptr, clip);
}

struct RayCase {
  const char* name;
  rwtklFacetOperation op;
};

class RayMethods : public ::testing::TestWithParam<RayCase> {};

}  // namespace

TEST_P(RayMethods, PlateGivesThicknessOnBigFacesAndLengthOrWidthOnSides) {
  Session s(vdtest::MakePlate(40.0, 30.0, 4.0));
  ASSERT_EQ(Compute(s, GetParam().op), 0);
  rwtklLibBody* b = s.body(0);
  ExpectFace(b, 0, 40.0, 1e-9);
  ExpectFace(b, 1, 40.0, 1e-9);
  ExpectFace(b, 2, 30.0, 1e-9);
  ExpectFace(b, 3, 30.0, 1e-9);
  ExpectFace(b, 4, 4.0, 1e-9);
  ExpectFace(b, 5, 4.0, 1e-9);
}

TEST_P(RayMethods, CubeGivesItsEdgeEverywhere) {
  Session s(vdtest::MakeCube(7.0));
  ASSERT_EQ(Compute(s, GetParam().op), 0);
  for (int f = 0; f < 6; ++f) ExpectFace(s.body(0), f, 7.0, 1e-9);
}

TEST_P(RayMethods, RodGivesTheWidthAcrossFlatsAndItsLength) {
  const double r = 5.0;
  const int sides = 12;
  Session s(vdtest::MakeRod(r, 30.0, sides));
  ASSERT_EQ(Compute(s, GetParam().op), 0);
  const double across = 2.0 * r * std::cos(M_PI / sides);
  ExpectFace(s.body(0), 0, across, 1e-5);
  ExpectFace(s.body(0), 1, across, 1e-5);
  ExpectFace(s.body(0), 2, 30.0, 1e-5);
  ExpectFace(s.body(0), 3, 30.0, 1e-5);
}

TEST_P(RayMethods, TubeGivesTheWallOnBothMantles) {
  const double ri = 8.0, ro = 10.0;
  const int sides = 24;
  Session s(vdtest::MakeTube(ri, ro, 40.0, sides));
  ASSERT_EQ(Compute(s, GetParam().op), 0);
  const double wall = (ro - ri) * std::cos(M_PI / sides);
  for (int f = 0; f < 4; ++f) ExpectFace(s.body(0), f, wall, 1e-5);
}

TEST_P(RayMethods, SphericalShellGivesTheWallWithinTheChordError) {
  const vdtest::Part part = vdtest::MakeSphericalShell(18.0, 20.0, 8);
  Session s(part);
  ASSERT_EQ(Compute(s, GetParam().op), 0);
  // The outer sphere's faces (the first six) look across the wall at the inner sphere.
  for (int f = 0; f < 6; ++f) ExpectFace(s.body(0), f, part.wall, part.wallTolerance + 1e-5);
}

TEST_P(RayMethods, ParallelPlatesMeasureEachPlateNotTheGap) {
  // Normals point into the material, so each facing face fires across its own plate.
  Session s(vdtest::MakeParallelPlates(30.0, 20.0, 3.0, 1.5));
  ASSERT_EQ(Compute(s, GetParam().op, 0), 0);
  ASSERT_EQ(Compute(s, GetParam().op, 1), 0);
  for (int b = 0; b < 2; ++b) {
    ExpectFace(s.body(b), 4, 3.0, 1e-9);
    ExpectFace(s.body(b), 5, 3.0, 1e-9);
  }
}

TEST_P(RayMethods, ScaledPlateGivesTheSameValuesInModelUnits) {
  // A smallest extent of 0.004 makes the session compute at 10000 times the size.
  Session s(vdtest::MakePlate(0.04, 0.03, 0.004));
  ASSERT_EQ(Compute(s, GetParam().op), 0);
  EXPECT_EQ(rwtklGetUnitScale(s.h()), 10000.0);
  ExpectFace(s.body(0), 0, 0.04, 1e-9);
  ExpectFace(s.body(0), 2, 0.03, 1e-9);
  ExpectFace(s.body(0), 4, 0.004, 1e-9);
  ExpectFace(s.body(0), 5, 0.004, 1e-9);
  double box[6];
  s.body(0)->GetBox(box);
  EXPECT_NEAR(box[3], 0.04, 1e-9);  // the fixture's points are floats
  EXPECT_NEAR(box[5], 0.004, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Compute, RayMethods,
                         ::testing::Values(RayCase{"OneRay", rwtklOp1Ray}, RayCase{"FiveRays", rwtklOp5Ray}),
                         [](const ::testing::TestParamInfo<RayCase>& info) { return info.param.name; });

TEST(ComputeSphere, PlateGivesThicknessAwayFromTheBorders) {
  const double lx = 40.0, ly = 30.0, t = 4.0;
  Session s(vdtest::MakePlate(lx, ly, t));
  ASSERT_EQ(Compute(s, rwtklOpSphere), 0);
  int checked = 0;
  for (int f = 4; f < 6; ++f) {
    rwtklLibFace* face = s.body(0)->GetFace(f);
    for (int j = 0; j < face->GetFacetCount(); ++j) {
      rwtklLibFacet* facet = face->GetFacet(j);
      if (rwtkltest::BorderDistanceXY(facet, lx, ly) < t) continue;
      EXPECT_NEAR(facet->GetValue(), t, 1e-3) << "face " << f << " facet " << j;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(ComputeSphere, TubeGivesTheWallOnTheMantles) {
  const double ri = 8.0, ro = 10.0;
  const int sides = 24;
  Session s(vdtest::MakeTube(ri, ro, 60.0, sides));
  ASSERT_EQ(Compute(s, rwtklOpSphere), 0);
  const double wall = (ro - ri) * std::cos(M_PI / sides);
  for (int f = 0; f < 4; ++f) {
    rwtklLibFace* face = s.body(0)->GetFace(f);
    for (int j = 0; j < face->GetFacetCount(); ++j) {
      rwtklLibFacet* facet = face->GetFacet(j);
      double c[3];
      facet->GetCentroid(c);
      if (c[2] < 2 * wall || c[2] > 60.0 - 2 * wall) continue;  // away from the end annuli
      EXPECT_NEAR(facet->GetValue(), wall, 1e-3) << "face " << f << " facet " << j;
    }
  }
}

TEST(ComputeSphere, WallBelowTheMinimumThicknessIsContact) {
  Session s(vdtest::MakePlate(10.0, 10.0, 0.5));
  rwtklOperationParams params;
  params.m_minThickness = 1.0;
  ASSERT_EQ(Compute(s, rwtklOpSphere, 0, &params), 0);
  ExpectFace(s.body(0), 4, 0.0, 0.0);
  // The ray operations do not apply the minimum.
  ASSERT_EQ(Compute(s, rwtklOp1Ray, 0, &params), 0);
  ExpectFace(s.body(0), 4, 0.5, 1e-9);
}

TEST(ComputeClearance, ReportsTheDiameterOnlyWhereTheSphereDoesNotFit) {
  // Two plates 1.5 apart: a sphere of diameter 2 does not fit between the facing faces; it fits
  // against every other face.
  Session s(vdtest::MakeParallelPlates(30.0, 20.0, 3.0, 1.5));
  rwtklOperationParams params;
  params.m_sphereDiameter = 2.0;
  ASSERT_EQ(Compute(s, rwtklOpClearance, 0, &params), 0);
  ExpectFace(s.body(0), 4, 0.0, 0.0);  // bottom, facing nothing
  // The top face of plate 0 faces plate 1, which the grid of body 0 does not hold: fits.
  ExpectFace(s.body(0), 5, 0.0, 0.0);

  // One body holding both plates: now the facing faces see each other.
  vdtest::Part both = vdtest::MakeParallelPlates(30.0, 20.0, 3.0, 1.5);
  for (const vdtest::Face& f : both.bodies[1].faces) both.bodies[0].faces.push_back(f);
  both.bodies.pop_back();
  Session one(both);
  ASSERT_EQ(Compute(one, rwtklOpClearance, 0, &params), 0);
  ExpectFace(one.body(0), 4, 0.0, 0.0);
  ExpectFace(one.body(0), 5, 2.0, 0.0);   // top of the lower plate
  ExpectFace(one.body(0), 10, 2.0, 0.0);  // bottom of the upper plate
  ExpectFace(one.body(0), 11, 0.0, 0.0);
  // A sphere smaller than the gap fits everywhere.
  params.m_sphereDiameter = 1.0;
  ASSERT_EQ(Compute(one, rwtklOpClearance, 0, &params), 0);
  ExpectFace(one.body(0), 5, 0.0, 0.0);
  ExpectFace(one.body(0), 10, 0.0, 0.0);
}

// ---- serial and parallel runs ----

struct ParallelCase {
  const char* name;
  rwtklFacetOperation op;
  int threads;  // 0: the runtime's default
};

class ComputeParallel : public ::testing::TestWithParam<ParallelCase> {};

TEST_P(ComputeParallel, GivesValuesBitIdenticalToTheSerialRun) {
  const ParallelCase& c = GetParam();
  // Twenty faces: the tube's mantles and annuli plus a plate's six, as separate bodies' faces
  // merged into one body, so both the per-face and the per-facet splits are exercised.
  vdtest::Part part = vdtest::MakeTube(8.0, 10.0, 40.0, 24);
  vdtest::Part plate = vdtest::MakePlate(12.0, 9.0, 3.0);
  vdtest::Translate(plate, 30.0, 0.0, 0.0);
  for (const vdtest::Face& f : plate.bodies[0].faces) part.bodies[0].faces.push_back(f);

  std::vector<double> serial;
  std::vector<double> parallel;
  {
    Session s(part);
    const vdtest::ThreadScope env(true);
    ASSERT_EQ(Compute(s, c.op), 0);
    serial = Values(s.body(0));
  }
  {
    Session s(part);
    const vdtest::ThreadScope env(false, c.threads);
    const int result = Compute(s, c.op);
    ASSERT_EQ(result, 0);
    parallel = Values(s.body(0));
  }
  ASSERT_EQ(serial.size(), parallel.size());
  EXPECT_EQ(0, std::memcmp(serial.data(), parallel.data(), serial.size() * sizeof(double)));
}

TEST_P(ComputeParallel, SingleFaceBodyGivesValuesBitIdenticalToTheSerialRun) {
  // A body of one face, as every mesh-file body is.
  const ParallelCase& c = GetParam();
  vdtest::Part part = vdtest::MakeTube(8.0, 10.0, 40.0, 24);
  vdtest::Face all;
  for (const vdtest::Face& f : part.bodies[0].faces) {
    const int base = static_cast<int>(all.points.size());
    all.points.insert(all.points.end(), f.points.begin(), f.points.end());
    for (vdtest::Triangle t : f.triangles) all.triangles.push_back({t.a + base, t.b + base, t.c + base});
  }
  part.bodies[0].faces = {all};

  std::vector<double> values[2];
  for (int run = 0; run < 2; ++run) {
    Session s(part);
    const vdtest::ThreadScope env(run == 0, run == 1 ? c.threads : 0);
    const int result = Compute(s, c.op);
    ASSERT_EQ(result, 0);
    values[run] = Values(s.body(0));
  }
  ASSERT_EQ(values[0].size(), values[1].size());
  EXPECT_EQ(0, std::memcmp(values[0].data(), values[1].data(), values[0].size() * sizeof(double)));
}

INSTANTIATE_TEST_SUITE_P(Compute, ComputeParallel,
                         ::testing::Values(ParallelCase{"OneRayDefault", rwtklOp1Ray, 0},
                                           ParallelCase{"OneRayTwoThreads", rwtklOp1Ray, 2},
                                           ParallelCase{"FiveRaysDefault", rwtklOp5Ray, 0},
                                           ParallelCase{"FiveRaysThreeThreads", rwtklOp5Ray, 3},
                                           ParallelCase{"SphereDefault", rwtklOpSphere, 0},
                                           ParallelCase{"SphereTwoThreads", rwtklOpSphere, 2},
                                           ParallelCase{"ClearanceDefault", rwtklOpClearance, 0}),
                         [](const ::testing::TestParamInfo<ParallelCase>& info) { return info.param.name; });

// ---- cancelling and progress ----

namespace {

std::atomic<int> g_calls{0};
std::atomic<int> g_stopStage{-1};
std::atomic<int> g_stage3{0};

int StopAtStage(int stage, int) {
  ++g_calls;
  if (stage == 3) ++g_stage3;
  return stage == g_stopStage.load() ? 0 : 1;
}

}  // namespace

struct CancelCase {
  const char* name;
  int stage;
  int expected;
};

class ComputeCancel : public ::testing::TestWithParam<CancelCase> {};

TEST_P(ComputeCancel, ResetsEveryFacetAndScalesTheBodyBack) {
  // Two bodies: the cancel resets the other body too.
  vdtest::Part part = vdtest::MakeParallelPlates(0.3, 0.2, 0.03, 0.015);
  Session s(part);
  ASSERT_EQ(Compute(s, rwtklOp1Ray, 1), 0);
  const std::vector<double> positions = rwtkltest::Positions(s.body(0));
  g_stopStage = GetParam().stage;
  rwtklSetProgressCallback(s.h(), StopAtStage);
  EXPECT_EQ(Compute(s, rwtklOp1Ray, 0), GetParam().expected);
  rwtklSetProgressCallback(s.h(), nullptr);
  EXPECT_GT(rwtklGetUnitScale(s.h()), 1.0);
  const std::vector<double> after = rwtkltest::Positions(s.body(0));
  ASSERT_EQ(positions.size(), after.size());
  for (size_t i = 0; i < after.size(); ++i) ASSERT_NEAR(after[i], positions[i], 1e-12);
  for (int b = 0; b < 2; ++b) {
    ForEachFacet(s.body(b), [](rwtklLibFace*, rwtklLibFacet* f) {
      EXPECT_EQ(f->GetValue(), -1.0);
      EXPECT_EQ(f->IsDone(), 0);
      EXPECT_EQ(f->GetWorkListMark(), 0);
      EXPECT_EQ(f->GetFlagA(), 0);
      EXPECT_EQ(f->GetFlagB(), 0);
      EXPECT_EQ(f->GetThirdValue(), -1.0);
    });
  }
  // The grid of a cancelled set-up is gone: a later run builds it again and succeeds.
  EXPECT_EQ(Compute(s, rwtklOp1Ray, 0), 0);
  ExpectFace(s.body(0), 4, 0.03, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Compute, ComputeCancel,
                         ::testing::Values(CancelCase{"DuringTheFacePass", 3, 1},
                                           CancelCase{"AtTheStartOfTheFacePass", 2, 1},
                                           CancelCase{"WhileTheGridIsBuilt", 1, 3001}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

TEST(ComputeProgress, ReportsEveryFacetOnceAndTheLeftoverStage) {
  Session s(vdtest::MakeCube(5.0));
  g_stopStage = -1;
  g_stage3 = 0;
  rwtklSetProgressCallback(s.h(), StopAtStage);
  ASSERT_EQ(Compute(s, rwtklOp5Ray), 0);
  rwtklSetProgressCallback(s.h(), nullptr);
  EXPECT_EQ(g_stage3.load(), s.body(0)->GetFacetCount());
}

// ---- failures, clip box, leftovers ----

TEST(ComputeFailures, InvalidBodyIndexGives3001) {
  Session s(vdtest::MakeCube(5.0));
  EXPECT_EQ(Compute(s, rwtklOp1Ray, -1), 3001);
  EXPECT_EQ(Compute(s, rwtklOp1Ray, 1), 3001);
  Session empty;
  EXPECT_EQ(Compute(empty, rwtklOp1Ray, 0), 3001);
}

TEST(ComputeClipBox, IsComparedInModelUnitsOnAScaledModel) {
  // Unit scale 10000; the clip box holds the left half of the bottom and top faces.
  Session s(vdtest::MakePlate(0.04, 0.03, 0.004, 0.002));
  const double clip[6] = {-0.001, -0.001, -0.001, 0.019, 0.031, 0.005};
  ASSERT_EQ(Compute(s, rwtklOp1Ray, 0, nullptr, clip), 0);
  int inside = 0, outside = 0;
  ForEachFacet(s.body(0), [&](rwtklLibFace* face, rwtklLibFacet* f) {
    if (face->GetId() != 4) return;
    double box[6];
    f->GetBox(box);
    if (box[0] > 0.0195) {
      EXPECT_EQ(f->GetValue(), -1.0);
      ++outside;
    } else if (box[3] < 0.0185) {
      EXPECT_NEAR(f->GetValue(), 0.004, 1e-9);
      ++inside;
    }
  });
  EXPECT_GT(inside, 0);
  EXPECT_GT(outside, 0);
}

namespace {

// The stage-2 reports of one run: the face pass's total, then the leftover pass's count.
std::vector<int> g_stage2;

int RecordStage2(int stage, int count) {
  if (stage == 2) g_stage2.push_back(count);  // reported on the caller's thread only
  return 1;
}

struct LeftoverCase {
  const char* name;
  bool serial;
  int threads;  // 0: the runtime's default
};

class ComputeLeftover : public ::testing::TestWithParam<LeftoverCase> {};

}  // namespace

TEST_P(ComputeLeftover, SliverOutsideTheFirstPieceIsSkippedToo) {
  // The first face has two pieces: a good triangle and, apart from it, a sliver. Its face walk
  // reaches only the first piece; the leftover pass must skip the sliver as the face pass would.
  // More one-triangle faces than any machine has threads follow, so the parallel face pass walks
  // faces (no facet split, which would visit every facet and leave nothing over).
  const LeftoverCase& c = GetParam();
  vdtest::Part part;
  part.bodies.resize(1);
  vdtest::Face first;
  first.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 1}, {15, 5, 1}, {10, 5.1, 1}};
  first.triangles = {{0, 1, 2}, {3, 4, 5}};
  part.bodies[0].faces = {first};
  const int extraFaces = std::max(256, 4 * omp_get_num_procs());
  for (int i = 0; i < extraFaces; ++i) {
    vdtest::Face f;
    const double x = 20.0 + 2.0 * i;
    f.points = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
    f.triangles = {{0, 1, 2}};
    part.bodies[0].faces.push_back(f);
  }
  Session s(part);
  rwtklLibFace* f = s.body(0)->GetFace(0);
  ASSERT_EQ(f->GetFacetCount(), 2);
  ASSERT_FALSE(f->GetFacet(0)->IsBad());
  ASSERT_TRUE(f->GetFacet(1)->IsBad());

  g_stage2.clear();
  int result = 0;
  {
    const vdtest::ThreadScope env(c.serial, c.threads);
    rwtklSetProgressCallback(s.h(), RecordStage2);
    result = Compute(s, rwtklOp1Ray);
    rwtklSetProgressCallback(s.h(), nullptr);
  }
  ASSERT_EQ(result, 0);
  // The leftover pass ran and found exactly the sliver.
  ASSERT_EQ(g_stage2.size(), 2u);
  EXPECT_EQ(g_stage2[0], 2 + extraFaces);
  EXPECT_EQ(g_stage2[1], 1);
  EXPECT_EQ(f->GetFacet(0)->GetValue(), -2.0);  // nothing opposite
  EXPECT_EQ(f->GetFacet(1)->GetValue(), -3.0);
}

INSTANTIATE_TEST_SUITE_P(Compute, ComputeLeftover,
                         ::testing::Values(LeftoverCase{"Serial", true, 0},
                                           LeftoverCase{"DefaultThreads", false, 0},
                                           LeftoverCase{"FourThreads", false, 4}),
                         [](const ::testing::TestParamInfo<LeftoverCase>& info) { return info.param.name; });

TEST(ComputeRecord, RayRecordsOnlyWhenAsked) {
  Session s(vdtest::MakePlate(20.0, 10.0, 2.0));
  rwtklOperationParams params;
  for (rwtklFacetOperation op : {rwtklOp1Ray, rwtklOp5Ray, rwtklOpSphere}) {
    params.m_recordRays = 0;
    ASSERT_EQ(Compute(s, op, 0, &params), 0);
    ForEachFacet(s.body(0), [](rwtklLibFace*, rwtklLibFacet* f) { ASSERT_EQ(f->GetRayRecord(), nullptr); });
  }
  params.m_recordRays = 1;
  ASSERT_EQ(Compute(s, rwtklOp1Ray, 0, &params), 0);
  rwtklLibFacet* f = s.body(0)->GetFace(4)->GetFacet(0);
  const rwtklFacetRayRecord* r = f->GetRayRecord();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->faceId, 4);
  EXPECT_EQ(r->facetId, f->GetId());
  EXPECT_EQ(r->rayIndex, 0);
  EXPECT_NEAR(r->length, 2.0, 1e-9);
  EXPECT_NEAR(r->angle, 0.0, 1e-6);  // 180 - 180: the opposite wall's normal is exactly opposite
  EXPECT_NEAR(r->end[2] - r->start[2], 2.0, 1e-9);
  EXPECT_DOUBLE_EQ(r->direction[2], 1.0);
  EXPECT_DOUBLE_EQ(r->normal[2], 1.0);
  EXPECT_EQ(r->secondDirection[0], 1e9);  // one ray only
  EXPECT_EQ(r->centre[0], 1e9);

  // Five rays: the second direction is the first tilted ray, normalised (1, 0, 1).
  ASSERT_EQ(Compute(s, rwtklOp5Ray, 0, &params), 0);
  r = f->GetRayRecord();
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(r->secondDirection[0], std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(r->secondDirection[2], std::sqrt(0.5), 1e-12);
  // The sphere record: diameter and the sphere's centre half way across.
  ASSERT_EQ(Compute(s, rwtklOpSphere, 0, &params), 0);
  r = f->GetRayRecord();
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(r->length, f->GetValue(), 1e-9);
  EXPECT_EQ(r->rayIndex, -1);
  EXPECT_NEAR(r->centre[2], 1.0, 1e-6);
}

// ---- the faces to compute ----

struct WorkListCase {
  const char* name;
  std::vector<int> faces;
  std::vector<int> computed;  // the faces that get values; the others stay -1
};

class ComputeWorkList : public ::testing::TestWithParam<WorkListCase> {};

TEST_P(ComputeWorkList, ComputesTheListedFacesOnly) {
  const WorkListCase& c = GetParam();
  for (bool serial : {true, false}) {
    Session s(vdtest::MakePlate(40.0, 30.0, 4.0));
    const vdtest::ThreadScope env(serial);
    rwtklOperationParams params;
    ASSERT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOp1Ray, 0, static_cast<int>(c.faces.size()),
                                    c.faces.data(), nullptr),
              0);
    for (int f = 0; f < 6; ++f) {
      const bool listed = std::find(c.computed.begin(), c.computed.end(), f) != c.computed.end();
      rwtklLibFace* face = s.body(0)->GetFace(f);
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        rwtklLibFacet* facet = face->GetFacet(j);
        if (listed)
          ASSERT_GT(facet->GetValue(), 0.0) << "face " << f;
        else
          ASSERT_EQ(facet->GetValue(), -1.0) << "face " << f;
        ASSERT_EQ(facet->GetWorkListMark(), 0);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Compute, ComputeWorkList,
                         ::testing::Values(WorkListCase{"TopAndBottom", {4, 5}, {4, 5}},
                                           WorkListCase{"DuplicatesAndOutOfRange", {5, -1, 5, 6, 2, 2}, {2, 5}}),
                         [](const ::testing::TestParamInfo<WorkListCase>& info) { return info.param.name; });

TEST(ComputeWorkList, EmptyListComputesNothing) {
  Session s(vdtest::MakeCube(3.0));
  g_stopStage = -1;
  g_stage3 = 0;
  rwtklSetProgressCallback(s.h(), StopAtStage);
  const int none[1] = {0};
  rwtklOperationParams params;
  EXPECT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOp1Ray, 0, 0, none, nullptr), 0);
  rwtklSetProgressCallback(s.h(), nullptr);
  EXPECT_EQ(g_stage3.load(), 0);
  ForEachFacet(s.body(0), [](rwtklLibFace*, rwtklLibFacet* f) { EXPECT_EQ(f->GetValue(), -1.0); });
}

// ---- hit classification ----

namespace {

// Value, third value and flags of every facet of the body, to compare bit for bit.
std::vector<double> Results(rwtklLibBody* body) {
  std::vector<double> out;
  ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) {
    out.push_back(f->GetValue());
    out.push_back(f->GetThirdValue());
    out.push_back(f->GetFlagA() + 2.0 * f->GetFlagB());
  });
  return out;
}

}  // namespace

// A run classifies the hits of its own body: the other bodies' results stand as their own runs
// left them, and a body reset since its run keeps no third value or flag made from its stale
// hit links.
TEST(ComputeDisplayFlags, RunClassifiesTheHitsOfItsOwnBodyOnly) {
  Session s(vdtest::MakeParallelPlates(30.0, 20.0, 3.0, 1.5));
  ASSERT_EQ(Compute(s, rwtklOp5Ray, 0), 0);
  ASSERT_EQ(Compute(s, rwtklOp5Ray, 1), 0);
  const std::vector<double> other = Results(s.body(1));
  ASSERT_EQ(Compute(s, rwtklOp5Ray, 0), 0);
  EXPECT_EQ(Results(s.body(1)), other);

  rwtklResetResults(s.h());
  ASSERT_EQ(Compute(s, rwtklOp5Ray, 0), 0);
  ForEachFacet(s.body(0), [](rwtklLibFace* face, rwtklLibFacet* f) {
    if (face->GetId() == 4 || face->GetId() == 5) {
      EXPECT_NEAR(f->GetThirdValue(), 3.0, 1e-9) << f->GetId();
    }
  });
  int hits = 0;
  ForEachFacet(s.body(1), [&](rwtklLibFace*, rwtklLibFacet* f) {
    if (f->GetHitFacet()) ++hits;  // the reset keeps the links; nothing may read them
    EXPECT_EQ(f->GetValue(), -1.0);
    EXPECT_EQ(f->GetThirdValue(), -1.0);
    EXPECT_EQ(f->GetFlagA(), 0);
    EXPECT_EQ(f->GetFlagB(), 0);
  });
  EXPECT_GT(hits, 0);
}

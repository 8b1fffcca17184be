// The gap run between bodies: values on the reference set, the compare set's tree, cancelling.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "compute/rwtklComputeTestUtil.h"

using rwtkltest::ForEachFacet;
using rwtkltest::Session;

namespace {

void ExpectFaceNear(rwtklLibBody* body, int faceIndex, double expected, double tolerance) {
  rwtklLibFace* face = body->GetFace(faceIndex);
  ASSERT_GT(face->GetFacetCount(), 0);
  for (int j = 0; j < face->GetFacetCount(); ++j)
    ASSERT_NEAR(face->GetFacet(j)->GetValue(), expected, tolerance) << "face " << faceIndex << " facet " << j;
}

std::atomic<int> g_stopStage{-1};
int StopAt(int stage, int) { return stage == g_stopStage.load() ? 0 : 1; }

}  // namespace

TEST(GapRun, FacingFacetsGetTheGap) {
  const double gap = 1.5;
  Session s(vdtest::MakeParallelPlates(30.0, 20.0, 3.0, gap));
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(1)};
  ASSERT_EQ(rwtklRunGap(s.h(), a, 1, b, 1, 0.01), 0);
  ExpectFaceNear(s.body(0), 5, gap, 1e-6);  // the top face of the lower plate
  ForEachFacet(s.body(0), [&](rwtklLibFace* face, rwtklLibFacet* f) {
    EXPECT_EQ(f->IsDone(), 1);
    if (face->GetId() == 5) {
      ASSERT_NE(f->GetHitFacet(), nullptr);
      EXPECT_EQ(f->GetHitFacet()->GetFace()->GetBody(), s.body(1));
    }
  });
  // The bottom face lies gap + thickness below the upper plate.
  ExpectFaceNear(s.body(0), 4, gap + 3.0, 1e-6);
  // Set B is only read.
  ForEachFacet(s.body(1), [](rwtklLibFace*, rwtklLibFacet* f) { EXPECT_EQ(f->GetValue(), -1.0); });
}

TEST(GapRun, TouchingBodiesGiveContact) {
  Session s(vdtest::MakeParallelPlates(30.0, 20.0, 3.0, 0.004));
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(1)};
  ASSERT_EQ(rwtklRunGap(s.h(), a, 1, b, 1, 0.01), 0);
  ExpectFaceNear(s.body(0), 5, 0.0, 0.0);
}

TEST(GapRun, FarFacetGetsHalfItsBodysDiagonal) {
  // The compare plate lies far above: nothing within half the diagonal of the reference plate.
  vdtest::Part part = vdtest::MakeParallelPlates(3.0, 4.0, 1.0, 500.0);
  Session s(part);
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(1)};
  ASSERT_EQ(rwtklRunGap(s.h(), a, 1, b, 1, 0.01), 0);
  const double halfDiagonal = 0.5 * std::sqrt(3.0 * 3.0 + 4.0 * 4.0 + 1.0 * 1.0);
  rwtklLibFacet* f = s.body(0)->GetFace(4)->GetFacet(0);
  EXPECT_NEAR(f->GetValue(), halfDiagonal, 1e-9);
  EXPECT_EQ(f->GetHitFacet(), nullptr);
}

TEST(GapRun, EveryCompareBodyIsInTheTree) {
  // The first compare body is a small plate far away; the second one faces the reference plate.
  // Each compare body's facets must be found, whichever body the tree's box came from.
  const double gap = 1.5;
  // Fine tessellations: enough facets that the tree splits its root several times.
  vdtest::Part part = vdtest::MakeParallelPlates(30.0, 20.0, 3.0, gap, 2.0);
  vdtest::Part far = vdtest::MakePlate(2.0, 2.0, 1.0, 0.5);
  vdtest::Translate(far, 200.0, 200.0, 200.0);
  part.bodies.push_back(far.bodies[0]);
  Session s(part);
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(2), s.body(1)};
  ASSERT_EQ(rwtklRunGap(s.h(), a, 1, b, 2, 0.01), 0);
  ExpectFaceNear(s.body(0), 5, gap, 1e-6);
}

TEST(GapRun, DoneFacetsKeepTheirValues) {
  Session s(vdtest::MakeParallelPlates(30.0, 20.0, 3.0, 1.5));
  rwtklLibFacet* kept = s.body(0)->GetFace(5)->GetFacet(0);
  kept->SetValue(42.0);
  kept->SetDone(1);
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(1)};
  ASSERT_EQ(rwtklRunGap(s.h(), a, 1, b, 1, 0.01), 0);
  EXPECT_EQ(kept->GetValue(), 42.0);
}

struct GapCancelCase {
  const char* name;
  int stage;
  bool referenceUntouched;
};

class GapCancel : public ::testing::TestWithParam<GapCancelCase> {};

TEST_P(GapCancel, ReturnsOne) {
  Session s(vdtest::MakeParallelPlates(30.0, 20.0, 3.0, 1.5));
  rwtklLibBody* a[] = {s.body(0)};
  rwtklLibBody* b[] = {s.body(1)};
  g_stopStage = GetParam().stage;
  rwtklSetProgressCallback(s.h(), StopAt);
  EXPECT_EQ(rwtklRunGap(s.h(), a, 1, b, 1, 0.01), 1);
  int open = 0;
  ForEachFacet(s.body(0), [&](rwtklLibFace*, rwtklLibFacet* f) { open += f->IsDone() ? 0 : 1; });
  if (GetParam().referenceUntouched)
    EXPECT_EQ(open, s.body(0)->GetFacetCount());
  else
    EXPECT_GT(open, 0);
}

INSTANTIATE_TEST_SUITE_P(GapRun, GapCancel,
                         ::testing::Values(GapCancelCase{"WhileTheTreeIsBuilt", 1, true},
                                           GapCancelCase{"DuringTheFacetLoop", 3, false}),
                         [](const ::testing::TestParamInfo<GapCancelCase>& info) { return info.param.name; });

// The Thickness Checker's computation without a display: values on fixtures of known wall,
// the statistics on hand-set values, the edge marks, face selection, failures and cancel.

#include <gtest/gtest.h>

#include <cmath>

#include "common/vdMultiProgressIndicator.h"
#include "common/vdProgressRun.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "tckTestSupport.h"
#include "thickness/tckComputation.h"
#include "thickness/tckProgress.h"
#include "vdTestParts.h"

namespace {

using tcktest::Client;

// The run as the document part sets it up: an indicator (no dialog) is the current progress.
bool RunWithProgress(tckComputation& computation) {
  const int weights[4] = {8, 2, 15, 75};
  vdMultiProgressIndicator indicator(4, weights);
  tckProgress progress(&indicator);
  return computation.Run();
}

TEST(tckComputation, BoxByRayGivesTheWallOnTheLargeFaces) {
  Client client(vdtest::MakeBox(10.0, 10.0, 2.0));
  tckComputation computation(&client);
  ASSERT_TRUE(RunWithProgress(computation));
  EXPECT_EQ(computation.GetLastCode(), 0);
  int large = 0;
  tcktest::ForEachFacet(client.handle, [&](rwtklLibFace* face, rwtklLibFacet* facet) {
    if (face->GetId() < 4) return;  // -z and +z are faces 4 and 5
    ++large;
    EXPECT_NEAR(facet->GetDisplayValue(), 2.0, 1e-6);
  });
  EXPECT_GT(large, 0);
  double lo = 0.0, hi = 0.0;
  computation.GetRange(lo, hi);
  EXPECT_NEAR(lo, 2.0, 1e-6);
  EXPECT_NEAR(hi, 10.0, 1e-6);
  // Finish showed the results once; the mouse went to probe mode.
  EXPECT_EQ(client.meshBuilds, 1);
  EXPECT_EQ(client.colourShows, 1);
  EXPECT_EQ(client.probeModes, 1);
}

TEST(tckComputation, SphereOnTheStepPlateGivesBothWallsAwayFromTheStep) {
  Client client(vdtest::MakeStepPlate(20.0, 20.0, 2.0, 5.0));
  client.method = 2;
  tckComputation computation(&client);
  ASSERT_TRUE(RunWithProgress(computation));
  int thin = 0, thick = 0;
  tcktest::ForEachFacet(client.handle, [&](rwtklLibFace* face, rwtklLibFacet* facet) {
    double c[3];
    facet->GetCentroid(c);
    if (c[1] < 3.0 || c[1] > 17.0) return;
    if (face->GetId() == 1 && c[0] > 3.0 && c[0] < 14.0) {
      ++thin;
      EXPECT_NEAR(facet->GetDisplayValue(), 2.0, 1e-6) << c[0];
    }
    if (face->GetId() == 3 && c[0] > 26.0 && c[0] < 37.0) {
      ++thick;
      EXPECT_NEAR(facet->GetDisplayValue(), 5.0, 1e-6) << c[0];
    }
  });
  EXPECT_GT(thin, 0);
  EXPECT_GT(thick, 0);
}

// An L-shaped profile: a leg 2 thick and 10 long against a block 12 high; the sphere values at
// the corners and edges (where the sphere touches the neighbouring face) fall below the wall.
vdtest::Part LBracket() { return vdtest::MakeStepPlate(10.0, 10.0, 2.0, 12.0, 1.0); }

int CountMarked(rwtklHandle session) {
  int marked = 0;
  tcktest::ForEachFacet(session,
                        [&](rwtklLibFace*, rwtklLibFacet* facet) { marked += facet->IsExcluded() ? 1 : 0; });
  return marked;
}

TEST(tckComputation, EdgeMarksFollowTheIgnoreThreshold) {
  Client client(LBracket());
  client.method = 2;
  tckComputation computation(&client);
  ASSERT_TRUE(RunWithProgress(computation));
  ASSERT_EQ(CountMarked(client.handle), 0);  // the option is off
  double lo = -1.0, hi = -1.0;
  computation.GetRange(lo, hi);
  ASSERT_LT(lo, 1.0);  // corner values count while nothing is marked

  client.ignoreValue = 1.9f;
  computation.Finish();
  int marked = 0, concaveCorner = 0;
  tcktest::ForEachFacet(client.handle, [&](rwtklLibFace* face, rwtklLibFacet* facet) {
    const double v = facet->GetDisplayValue();
    double c[3];
    facet->GetCentroid(c);
    if (facet->IsExcluded()) {
      ++marked;
      EXPECT_GT(v, 0.0);
      EXPECT_LT(v, 1.9);
      ASSERT_NE(facet->GetHitFacet(), nullptr);
      EXPECT_NE(facet->GetHitFacet()->GetFace(), face);  // measured against another face
      // The thin top's facets at the riser: the concave corner of the L.
      if (face->GetId() == 1 && c[0] > 9.0) ++concaveCorner;
    } else if (v > 0.0) {
      // Whatever measures less than the threshold at a face's edge is gone.
      EXPECT_FALSE(v < 1.9 && facet->IsOnFaceBoundary()) << face->GetId() << " " << c[0] << " " << c[2];
    }
  });
  EXPECT_GT(marked, 0);
  EXPECT_GT(concaveCorner, 0);
  computation.GetRange(lo, hi);
  EXPECT_GE(lo, 1.9);

  // Switched off again: Finish clears every mark.
  client.ignoreValue = 0.0f;
  computation.Finish();
  EXPECT_EQ(CountMarked(client.handle), 0);
  // A threshold of 1e-5 or less marks nothing either.
  client.ignoreValue = 1e-5f;
  computation.Finish();
  EXPECT_EQ(CountMarked(client.handle), 0);
}

TEST(tckComputation, RayMethodMarksNoEdges) {
  Client client(LBracket());
  client.method = 0;
  client.ignoreValue = 50.0f;  // above every value: only the method keeps the marks away
  tckComputation computation(&client);
  ASSERT_TRUE(RunWithProgress(computation));
  EXPECT_EQ(CountMarked(client.handle), 0);
}

// Sets the displayed value (and marks) of facets by hand; every other facet stays -1.
struct HandValue {
  double value;
  bool excluded;
  bool suppressed;
};

class tckComputationStats : public ::testing::Test {
 protected:
  void SetUp() override {
    tcktest::ForEachFacet(client.handle,
                          [&](rwtklLibFace*, rwtklLibFacet* facet) { facets.push_back(facet); });
    ASSERT_GE(facets.size(), 8u);
  }
  // Facet 0 lies on a 10 x 3 side, facet 1 on the 10 x 10 bottom (so their areas differ), the
  // others on the top.
  rwtklLibFacet* Set(size_t i, const HandValue& h) {
    rwtklLibBody* body = rwtklGetBody(client.handle, 0);
    rwtklLibFacet* facet = body->GetFace(i == 0   ? 0
                                         : i == 1 ? 4
                                                  : 5)
                               ->GetFacet(i < 2 ? 0 : static_cast<int>(i));
    facet->SetDisplayValue(h.value);
    facet->SetExcluded(h.excluded ? 1 : 0);
    facet->SetFlagC(h.suppressed ? 1 : 0);
    return facet;
  }
  Client client{vdtest::MakeBox(10.0, 10.0, 3.0, 2.0)};
  tckComputation computation{&client};
  std::vector<rwtklLibFacet*> facets;
};

TEST_F(tckComputationStats, MinimumMaximumAndAveragesSkipWhatIsNoThickness) {
  const HandValue values[8] = {
      {2.0, false, false},  {4.0, false, false},  {0.0, false, false}, {-1.0, false, false},
      {-2.0, false, false}, {-3.0, false, false}, {1.0, true, false},  {0.5, false, true},
  };
  rwtklLibFacet* counted[2] = {Set(0, values[0]), Set(1, values[1])};
  for (size_t i = 2; i < 8; ++i) Set(i, values[i]);
  computation.ComputeRange();
  double lo = -7.0, hi = -7.0;
  computation.GetRange(lo, hi);
  EXPECT_DOUBLE_EQ(lo, 2.0);  // not the contact (0), the excluded 1.0 or the suppressed 0.5
  EXPECT_DOUBLE_EQ(hi, 4.0);

  const double a0 = counted[0]->GetArea(), a1 = counted[1]->GetArea();
  ASSERT_GT(std::fabs(a0 - a1), 1e-3);  // different areas, so the weighting shows
  EXPECT_NEAR(computation.GetAverage(), (2.0 * a0 + 4.0 * a1) / (a0 + a1), 1e-12);
  client.plainAverage = true;  // "OldMethod"
  EXPECT_DOUBLE_EQ(computation.GetAverage(), 3.0);

  // Both ends widened by the display tolerance (0.005), compared strictly; never weighted.
  client.plainAverage = false;
  EXPECT_DOUBLE_EQ(computation.GetAverageInRange(2.004, 3.996), 3.0);
  EXPECT_DOUBLE_EQ(computation.GetAverageInRange(2.006, 4.0), 4.0);
  EXPECT_DOUBLE_EQ(computation.GetAverageInRange(5.0, 9.0), 0.0);
}

TEST_F(tckComputationStats, NothingCountedLeavesTheCallersRange) {
  for (rwtklLibFacet* facet : facets) facet->SetDisplayValue(-2.0);
  computation.ComputeRange();
  EXPECT_EQ(computation.GetMinimum(), 1e9);
  EXPECT_EQ(computation.GetMaximum(), -1e9);
  double lo = 3.0, hi = 7.0;
  computation.GetRange(lo, hi);
  EXPECT_EQ(lo, 3.0);
  EXPECT_EQ(hi, 7.0);
  EXPECT_EQ(computation.GetAverage(), 0.0);
  EXPECT_EQ(computation.GetAverageInRange(0.0, 100.0), 0.0);
}

TEST(tckComputation, OnlySelectedFacesOfABodyAreComputed) {
  // Body 0 has only its +z face selected; body 1 (a second plate) none, so it is computed whole.
  vdtest::Part part = vdtest::MakeParallelPlates(10.0, 10.0, 2.0, 3.0);
  for (size_t f = 0; f < part.bodies[0].faces.size(); ++f)
    part.bodies[0].faces[f].surface.analysisFlag = f == 5 ? 1 : 0;
  for (auto& face : part.bodies[1].faces) face.surface.analysisFlag = 0;
  Client client(part);
  EXPECT_EQ(tckCountSelectedFaces(client.handle, 0), 1);
  EXPECT_EQ(tckCountSelectedFaces(client.handle, 1), 0);
  tckComputation computation(&client);
  ASSERT_TRUE(RunWithProgress(computation));
  for (int b = 0; b < 2; ++b) {
    rwtklLibBody* body = rwtklGetBody(client.handle, b);
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      const bool computed = b == 1 || i == 5;
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        SCOPED_TRACE(testing::Message() << "body " << b << " face " << i);
        if (computed)
          EXPECT_GT(face->GetFacet(j)->GetDisplayValue(), 0.0);
        else
          EXPECT_EQ(face->GetFacet(j)->GetDisplayValue(), -1.0);
      }
    }
  }
}

// The toolkit, except that body 1 has no search grid: it answers 3001 with every facet reset, as
// the toolkit documents.
std::vector<int> g_askedBodies;
int ComputeWithoutGridForBody1(rwtklHandle h, rwtklOperationParams* params, rwtklFacetOperation op, int body,
                               int faceCount, const int* faces, const double* clip, void* reserved) {
  g_askedBodies.push_back(body);
  if (body == 1) {
    rwtklResetResults(h);
    return rwtklErrNoSearchGrid;
  }
  return rwtklComputeThickness(h, params, op, body, faceCount, faces, clip, reserved);
}

struct ScopedCompute {
  explicit ScopedCompute(tckComputation::ComputeFn fn) : previous(tckComputation::SetComputeFunction(fn)) {
    g_askedBodies.clear();
  }
  ~ScopedCompute() { tckComputation::SetComputeFunction(previous); }
  tckComputation::ComputeFn previous;
};

TEST(tckComputation, BodyWithoutSearchGridFailsTheRunWithNothingDerived) {
  vdtest::Part part = vdtest::MakeBox(10.0, 10.0, 2.0);
  part.bodies.push_back(vdtest::MakeBox(4.0, 4.0, 4.0).bodies[0]);
  part.bodies.push_back(vdtest::MakeBox(4.0, 4.0, 4.0).bodies[0]);
  Client client(part);
  ScopedCompute noGrid(&ComputeWithoutGridForBody1);
  tckComputation computation(&client);
  EXPECT_FALSE(RunWithProgress(computation));
  EXPECT_EQ(computation.GetLastCode(), 3001);
  EXPECT_EQ(g_askedBodies, (std::vector<int>{0, 1}));  // the third body is not computed
  EXPECT_EQ(client.meshBuilds, 0);
  EXPECT_EQ(client.colourShows, 0);
  EXPECT_EQ(client.probeModes, 0);
  EXPECT_EQ(computation.GetMinimum(), -1.0);  // no range was taken
  tcktest::ForEachFacet(client.handle, [](rwtklLibFace*, rwtklLibFacet* facet) {
    EXPECT_EQ(facet->GetDisplayValue(), -1.0);
    EXPECT_EQ(facet->IsExcluded(), 0);
  });
}

TEST(tckComputation, BodyWithoutFacetsHasNoSearchGrid) {
  vdtest::Part part = vdtest::MakeBox(10.0, 10.0, 2.0);
  part.bodies.push_back(vdtest::Body());  // a component that came without triangles
  Client client(part);
  tckComputation computation(&client);
  EXPECT_FALSE(RunWithProgress(computation));
  EXPECT_EQ(computation.GetLastCode(), 3001);
  EXPECT_EQ(client.meshBuilds, 0);
  tcktest::ForEachFacet(client.handle,
                        [](rwtklLibFace*, rwtklLibFacet* facet) { EXPECT_EQ(facet->GetValue(), -1.0); });
}

TEST(tckComputation, WithoutProgressTheToolkitStopsAtOnce) {
  // Nobody to ask means nobody to answer "go on": the callback cancels.
  Client client(vdtest::MakeBox(10.0, 10.0, 2.0));
  tckComputation computation(&client);
  EXPECT_FALSE(computation.Run());
  EXPECT_EQ(computation.GetLastCode(), 1);
}

TEST(tckComputation, ImportModeComputesNothingAndShowsTheValuesAsTheyAre) {
  Client client(vdtest::MakeBox(10.0, 10.0, 2.0));
  client.importMode = true;
  tcktest::ForEachFacet(client.handle, [](rwtklLibFace*, rwtklLibFacet* facet) { facet->SetValue(3.5); });
  tckComputation computation(&client);
  EXPECT_TRUE(computation.Run());  // no progress needed: nothing runs
  double lo = 0.0, hi = 0.0;
  computation.GetRange(lo, hi);
  EXPECT_EQ(lo, 3.5);
  EXPECT_EQ(hi, 3.5);
  EXPECT_EQ(client.meshBuilds, 1);
}

TEST(tckComputation, ModelWithoutBodiesCompletes) {
  Client client;
  tckComputation computation(&client);
  EXPECT_TRUE(RunWithProgress(computation));
  EXPECT_EQ(tckCountFacets(client.handle), 0);
  double lo = 3.0, hi = 7.0;
  computation.GetRange(lo, hi);  // nothing counted: the caller's values stay
  EXPECT_EQ(lo, 3.0);
  EXPECT_EQ(hi, 7.0);
  EXPECT_EQ(computation.GetAverage(), 0.0);
}

TEST(tckComputation, FindFacetLooksThroughTheFacesInOrder) {
  Client client(vdtest::MakeBox(10.0, 10.0, 2.0));
  rwtklLibBody* body = rwtklGetBody(client.handle, 0);
  rwtklLibFacet* last = body->GetFace(5)->GetFacet(body->GetFace(5)->GetFacetCount() - 1);
  EXPECT_EQ(tckComputation::FindFacet(body, last->GetId()), last);
  EXPECT_EQ(tckComputation::FindFacet(body, 1 << 30), nullptr);
  EXPECT_EQ(tckComputation::FindFacet(nullptr, 0), nullptr);
}

}  // namespace

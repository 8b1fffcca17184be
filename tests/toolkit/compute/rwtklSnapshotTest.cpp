// Result snapshots: store, restore, replace and the empty restore.
#include <gtest/gtest.h>

#include "compute/rwtklComputeTestUtil.h"

using rwtkltest::ForEachFacet;
using rwtkltest::Session;
using rwtkltest::Values;

namespace {

struct FacetState {
  double value, third, origin[3];
  int flagA, flagB;
};

std::vector<FacetState> States(rwtklLibBody* body) {
  std::vector<FacetState> out;
  ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) {
    FacetState st;
    st.value = f->GetValue();
    st.third = f->GetThirdValue();
    f->GetRayOrigin(st.origin);
    st.flagA = f->GetFlagA();
    st.flagB = f->GetFlagB();
    out.push_back(st);
  });
  return out;
}

void ExpectSame(const std::vector<FacetState>& a, const std::vector<FacetState>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].value, b[i].value) << i;
    EXPECT_EQ(a[i].third, b[i].third) << i;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a[i].origin[k], b[i].origin[k]) << i;
    EXPECT_EQ(a[i].flagA, b[i].flagA) << i;
    EXPECT_EQ(a[i].flagB, b[i].flagB) << i;
  }
}

int Compute(Session& s, rwtklFacetOperation op) {
  rwtklOperationParams params;
  return rwtklComputeThickness(s.h(), &params, op, 0, 0, nullptr, nullptr);
}

}  // namespace

TEST(Snapshot, RestoresTheStoredResultsAfterAnotherComputation) {
  // A scaled model, so the round trip of the scale is part of the test.
  Session s(vdtest::MakeStepPlate(0.2, 0.2, 0.02, 0.05));
  ASSERT_EQ(Compute(s, rwtklOpSphere), 0);
  const std::vector<FacetState> stored = States(s.body(0));
  EXPECT_EQ(rwtklHasReserve(s.h(), 0), 0);
  EXPECT_EQ(rwtklSaveReserve(s.h(), 0), 0);
  EXPECT_EQ(rwtklHasReserve(s.h(), 0), 1);
  EXPECT_EQ(rwtklHasReserve(s.h(), 1), 0);
  ForEachFacet(s.body(0), [](rwtklLibFace*, rwtklLibFacet* f) { ASSERT_EQ(f->GetValue(), -1.0); });

  ASSERT_EQ(Compute(s, rwtklOp5Ray), 0);
  EXPECT_EQ(rwtklRestoreReserve(s.h(), 0, nullptr, nullptr, 0.0), 0);
  EXPECT_EQ(rwtklHasReserve(s.h(), 0), 0);
  ExpectSame(stored, States(s.body(0)));
}

TEST(Snapshot, StoringAgainReplacesTheOlderSnapshot) {
  Session s(vdtest::MakePlate(40.0, 30.0, 4.0));
  ASSERT_EQ(Compute(s, rwtklOp1Ray), 0);
  ASSERT_EQ(rwtklSaveReserve(s.h(), 0), 0);
  ASSERT_EQ(Compute(s, rwtklOpSphere), 0);
  const std::vector<FacetState> newer = States(s.body(0));
  ASSERT_EQ(rwtklSaveReserve(s.h(), 0), 0);
  EXPECT_EQ(rwtklRestoreReserve(s.h(), 0, nullptr, nullptr, 0.0), 0);
  ExpectSame(newer, States(s.body(0)));
  EXPECT_EQ(rwtklHasReserve(s.h(), 0), 0);  // nothing older left behind
}

TEST(Snapshot, RestoreWithNothingStoredFailsAndChangesNothing) {
  Session s(vdtest::MakePlate(0.4, 0.3, 0.05));
  ASSERT_EQ(Compute(s, rwtklOp1Ray), 0);
  const std::vector<FacetState> before = States(s.body(0));
  double point[3] = {1.0, 2.0, 3.0};
  double normal[3] = {0.0, 0.0, 1.0};
  EXPECT_NE(rwtklRestoreReserve(s.h(), 0, point, normal, 0.5), 0);
  ExpectSame(before, States(s.body(0)));
  EXPECT_EQ(point[0], 1.0);
  EXPECT_EQ(normal[2], 1.0);
}

TEST(Snapshot, PlaneComesBackMultipliedByTheUnitScale) {
  Session s(vdtest::MakePlate(0.4, 0.3, 0.05));
  ASSERT_EQ(Compute(s, rwtklOp1Ray), 0);
  ASSERT_EQ(rwtklSaveReserve(s.h(), 0), 0);
  double point[3] = {0.1, 0.2, 0.3};
  double normal[3] = {0.0, 0.0, 1.0};
  ASSERT_EQ(rwtklRestoreReserve(s.h(), 0, point, normal, 0.5), 0);
  EXPECT_DOUBLE_EQ(point[1], 200.0);
  EXPECT_DOUBLE_EQ(normal[2], 1000.0);
}

// Kinds 1 and 2 have no snapshot class yet; 5 and -1 are no kind at all. Each is refused and
// leaves the results where they are (a reset would throw away the caller's work for nothing).
TEST(Snapshot, KindWithoutASnapshotIsRefusedAndChangesNothing) {
  Session s(vdtest::MakeCube(3.0));
  ASSERT_EQ(Compute(s, rwtklOp1Ray), 0);
  ASSERT_EQ(rwtklSaveReserve(s.h(), 0), 0);
  ASSERT_EQ(Compute(s, rwtklOp1Ray), 0);
  const std::vector<FacetState> before = States(s.body(0));
  for (double v : Values(s.body(0))) ASSERT_NEAR(v, 3.0, 1e-9);
  for (int kind : {3, 5, -1}) {  // 0 thickness, 1 and 2 the section kinds have snapshot classes
    EXPECT_EQ(rwtklSaveReserve(s.h(), kind), -1) << kind;
    EXPECT_EQ(rwtklHasReserve(s.h(), kind), 0) << kind;
    ExpectSame(before, States(s.body(0)));
  }
  EXPECT_EQ(rwtklHasReserve(s.h(), 0), 1);  // the stored snapshot is untouched too
}

TEST(Snapshot, SessionDestroysStoredSnapshots) {
  // Run under the sanitizer build: a leaked or doubly freed snapshot shows there.
  Session s(vdtest::MakeCube(3.0));
  ASSERT_EQ(Compute(s, rwtklOp1Ray), 0);
  ASSERT_EQ(rwtklSaveReserve(s.h(), 0), 0);
}

// The opposite-wall facets belong to the stored results: after a gap run has pointed every
// facet of the first plate at the second plate, a restore must bring back the thickness hits
// inside the first plate (the region search and the exported file read them).
TEST(Snapshot, RestoresTheHitFacetsOfTheStoredResults) {
  Session s(vdtest::MakeParallelPlates(40.0, 30.0, 4.0, 2.0));
  ASSERT_EQ(rwtklGetBodyCount(s.h()), 2);
  ASSERT_EQ(Compute(s, rwtklOp1Ray), 0);
  std::vector<rwtklLibFacet*> hits;
  ForEachFacet(s.body(0), [&](rwtklLibFace*, rwtklLibFacet* f) { hits.push_back(f->GetHitFacet()); });
  ASSERT_EQ(rwtklSaveReserve(s.h(), 0), 0);

  rwtklLibBody* a[1] = {s.body(0)};
  rwtklLibBody* b[1] = {s.body(1)};
  ASSERT_EQ(rwtklRunGap(s.h(), a, 1, b, 1, 0.01), 0);
  int intoOtherPlate = 0;
  ForEachFacet(s.body(0), [&](rwtklLibFace*, rwtklLibFacet* f) {
    if (f->GetHitFacet() && f->GetHitFacet()->GetFace()->GetBody() == s.body(1)) ++intoOtherPlate;
  });
  ASSERT_GT(intoOtherPlate, 0);

  ASSERT_EQ(rwtklRestoreReserve(s.h(), 0, nullptr, nullptr, 0.0), 0);
  size_t i = 0;
  ForEachFacet(s.body(0), [&](rwtklLibFace*, rwtklLibFacet* f) {
    ASSERT_LT(i, hits.size());
    EXPECT_EQ(f->GetHitFacet(), hits[i]) << "facet " << i;
    ++i;
  });
}

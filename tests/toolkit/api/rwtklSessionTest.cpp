// The session and its handle functions: creation, bodies, the unit scale, display values and
// picking on scaled models.
#include <gtest/gtest.h>

#include <cmath>

#include "api/rwtklSession.h"
#include "compute/rwtklComputeTestUtil.h"
#include "grids/rwtklGrid.h"

using rwtkltest::ForEachFacet;
using rwtkltest::Session;

// Exercises a session through its handle functions, from creation and body lists to unit scaling,
// nearest-facet and ray picking, and display values. The thread through most tests is the unit
// scale: the first computation or grid preparation fixes it from the extents present, the work
// runs at that scale, and positions and answers come back in model units. Picking tests therefore
// run a sphere computation first and then query in model units. Fixtures build small plates or
// cubes, and parameter tables supply the boundary cases.
struct UnitScaleCase {
  const char* name;
  double ex, ey, ez;
  double scale;
};

class UnitScale : public ::testing::TestWithParam<UnitScaleCase> {};

TEST_P(UnitScale, FollowsTheSmallestAndLargestExtent) {
  const UnitScaleCase& c = GetParam();
  // The comparison is exact, so the scale must be the very double the table's literal gives; a
  // result off in the last bit fails.
  EXPECT_EQ(rwtklUnitScaleForExtents(c.ex, c.ey, c.ez), c.scale);
}

// The expected scales are powers of ten that lift a small smallest extent to at least 9, or else
// bring the largest down to 1000 or less. For 0.05, a factor of 100 gives only 5, so 1000 is
// expected; for 250000, 0.01 still leaves 2500, so 0.001 is expected. Both limits are inclusive: 9
// and 1000 stay at 1. A zero extent cannot be lifted, so flat models go by the largest alone.
INSTANTIATE_TEST_SUITE_P(
    Session, UnitScale,
    ::testing::Values(UnitScaleCase{"SmallestFiveHundredths", 0.05, 3.0, 20.0, 1000.0},
                      UnitScaleCase{"SmallestFive", 5.0, 20.0, 30.0, 10.0},
                      UnitScaleCase{"SmallestNineLargest500", 9.0, 40.0, 500.0, 1.0},
                      UnitScaleCase{"Largest1500", 10.0, 1500.0, 20.0, 0.1},
                      UnitScaleCase{"LargestExactly1000", 10.0, 20.0, 1000.0, 1.0},
                      UnitScaleCase{"Largest250000", 50.0, 250000.0, 20.0, 0.001},
                      UnitScaleCase{"SmallestOne", 1.0, 2.0, 3.0, 10.0},
                      UnitScaleCase{"SmallestJustBelowNine", 8.9, 20.0, 30.0, 10.0},
                      UnitScaleCase{"SmallestOnZ", 40.0, 30.0, 0.004, 10000.0},
                      UnitScaleCase{"FlatModelUsesTheLargest", 2000.0, 30.0, 0.0, 0.1},
                      UnitScaleCase{"FlatSmallModelIsNotScaled", 20.0, 30.0, 0.0, 1.0},
                      UnitScaleCase{"EqualWithinTheBand", 5.0, 5.0 + 5e-9, 5.0, 10.0}),
    [](const ::testing::TestParamInfo<UnitScaleCase>& info) { return info.param.name; });

// The handle is the address of the caller's pointer, not the session itself. Destroying writes
// null through it, which is how the second destroy can tell that the session is gone. The variable
// must therefore outlive every use of the handle.
TEST(SessionLifecycle, CreateAndDestroyClearTheCallersVariable) {
  rwtklSession* session = nullptr;
  rwtklHandle h = rwtklCreateSession(&session);
  ASSERT_EQ(h, &session);
  ASSERT_NE(session, nullptr);
  // -1 means the scale has not been fixed yet, as opposed to 1, which is a fixed scale that
  // changes nothing.
  EXPECT_EQ(rwtklGetUnitScale(h), -1.0);
  EXPECT_EQ(rwtklGetBodyCount(h), 0);
  rwtklLibBody* a = rwtklAddBody(h, 0, 0, nullptr, 1.0);
  rwtklLibBody* b = rwtklAddBody(h, 1, 0, nullptr, 1.0);
  EXPECT_EQ(rwtklGetBodyCount(h), 2);
  EXPECT_EQ(rwtklGetBody(h, 0), a);
  EXPECT_EQ(rwtklGetBody(h, 1), b);
  EXPECT_EQ(rwtklGetBody(h, -1), nullptr);
  EXPECT_EQ(rwtklGetBody(h, 2), nullptr);
  rwtklDestroySession(h);
  EXPECT_EQ(session, nullptr);
  rwtklDestroySession(h);  // a second destroy finds nothing to do
}

// Both a missing file and an unknown extension must return null without leaving a partly made body
// in the list, since callers address bodies by index.
TEST(SessionLifecycle, MeshFileThatFailsLeavesTheSessionAsItWas) {
  Session s;
  rwtklLibBody* kept = rwtklAddBody(s.h(), 0, 0, nullptr, 1.0);
  EXPECT_EQ(rwtklAddBody(s.h(), 1, 0, "/nonexistent/folder/part.stl", 1.0), nullptr);
  EXPECT_EQ(rwtklAddBody(s.h(), 2, 0, "part.unknown", 1.0), nullptr);
  EXPECT_EQ(rwtklGetBodyCount(s.h()), 1);
  EXPECT_EQ(rwtklGetBody(s.h(), 0), kept);
}

TEST(SessionLifecycle, EmptySessionAnswersNothing) {
  Session s;
  EXPECT_EQ(rwtklPrepareSphereGrids(s.h()), -1);
  const double p[3] = {0, 0, 0};
  EXPECT_EQ(rwtklFindNearestFacet(s.h(), p), nullptr);
  rwtklScaleUp(s.h(), nullptr);
  // With no extents to go by, the scale ends at 1 instead of the -1 of a new session.
  EXPECT_EQ(rwtklGetUnitScale(s.h()), 1.0);
}

TEST(SessionUnitScale, IsComputedOnceFromTheBodiesPresentThen) {
  Session s(vdtest::MakePlate(0.4, 0.3, 0.05));
  rwtklOperationParams params;
  ASSERT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOp1Ray, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(rwtklGetUnitScale(s.h()), 1000.0);
  // A later, larger body does not change it.
  vdtest::Part big = vdtest::MakePlate(4.0, 3.0, 0.5);
  int next = 1000;
  // On its own this plate would take a scale of 100, because its smallest extent 0.5 becomes 50.
  // The scale stays at 1000, so results of both bodies rest on the same factor.
  vdtest::FillBody(rwtklAddBody(s.h(), 1, 0, nullptr, 1.0), big.bodies[0], &next);
  ASSERT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOp1Ray, 1, 0, nullptr, nullptr), 0);
  EXPECT_EQ(rwtklGetUnitScale(s.h()), 1000.0);
  // The wall is measured at 1000 times its size, yet the stored value must read 0.5 in model
  // units.
  EXPECT_NEAR(s.body(1)->GetFace(4)->GetFacet(0)->GetValue(), 0.5, 1e-9);
}

TEST(SessionSphereGrids, PreparedOnceAndKeptInModelUnits) {
  Session s(vdtest::MakePlate(0.4, 0.3, 0.05));
  const std::vector<double> before = rwtkltest::Positions(s.body(0));
  EXPECT_EQ(rwtklPrepareSphereGrids(s.h()), 0);
  EXPECT_EQ(rwtklGetUnitScale(s.h()), 1000.0);
  const std::vector<double> after = rwtkltest::Positions(s.body(0));
  // Scaling up and back may cost a rounding error, so the positions are compared with a tiny
  // tolerance and not bit for bit.
  for (size_t i = 0; i < before.size(); ++i) ASSERT_NEAR(after[i], before[i], 1e-15);
  ASSERT_NE(s.body(0)->GetCurrentGrid(), nullptr);
  EXPECT_EQ(s.body(0)->GetCurrentGrid()->GetType(), 2);
}

// ---- picking on scaled models ----

struct PickCase {
  const char* name;
  double size;  // plate length; width 0.75 and thickness 0.1 of it
};

class SessionPicking : public ::testing::TestWithParam<PickCase> {};

TEST_P(SessionPicking, FindsTheFacetAtItsCentreWhateverTheUnitScale) {
  const double L = GetParam().size;
  Session s(vdtest::MakePlate(L, 0.75 * L, 0.1 * L));
  rwtklOperationParams params;
  // A computation first fixes the unit scale and leaves the model in model units.
  ASSERT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOpSphere, 0, 0, nullptr, nullptr), 0);
  int checked = 0;
  ForEachFacet(s.body(0), [&](rwtklLibFace*, rwtklLibFacet* f) {
    if (f->GetId() % 7 != 0) return;
    double c[3];
    f->GetCentroid(c);
    EXPECT_EQ(rwtklFindNearestFacet(s.h(), c), f) << "facet " << f->GetId();
    // The kd-tree of the sphere run answers in model units too.
    double radius = 0.01 * L;
    rwtklLibFacet* near = s.body(0)->NearestFacet(c, &radius);
    ASSERT_NE(near, nullptr);
    EXPECT_LT(radius, 1e-6 * L);
    ++checked;
  });
  // Without this the test would pass even if the sampling by id skipped every facet.
  EXPECT_GT(checked, 0);
}

TEST_P(SessionPicking, LastHitGivesThePointInModelUnits) {
  const double L = GetParam().size;
  Session s(vdtest::MakePlate(L, 0.75 * L, 0.1 * L));
  rwtklOperationParams params;
  ASSERT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOpSphere, 0, 0, nullptr, nullptr), 0);
  const double origin[3] = {0.31 * L, 0.27 * L, 0.02 * L};  // inside the plate
  // The length of 2 makes the normalising visible: the direction must come back with length 1.
  double direction[3] = {0.0, 0.0, 2.0};
  double hit[3] = {0, 0, 0};
  ASSERT_EQ(s.body(0)->LastHit(origin, direction, hit), 1);
  EXPECT_NEAR(direction[2], 1.0, 1e-15);  // normalised in place
  EXPECT_NEAR(hit[0], 0.31 * L, 1e-7 * L);
  EXPECT_NEAR(hit[2], 0.1 * L, 1e-7 * L);  // the farthest wall: the top face (float points)
}

// The smallest extent is a tenth of the size, so the four plates have walls of 10, 4, 0.004 and
// 400. These give unit scales of 1, 10, 10000 and, because a length of 4000 exceeds 1000, 0.1.
INSTANTIATE_TEST_SUITE_P(Session, SessionPicking,
                         ::testing::Values(PickCase{"Unscaled", 100.0}, PickCase{"ScaledByTen", 40.0}, PickCase{"ScaledUp", 0.04},
                                           PickCase{"ScaledDown", 4000.0}),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return info.param.name; });

TEST(SessionPicking, EquallyNearFacetsGiveTheLastScanned) {
  // Two triangles mirrored about the picked point: both centres lie equally far away.
  vdtest::Part part;
  part.bodies.resize(1);
  vdtest::Face face;
  // Centres (1/3, 1/3) and (-1/3, -1/3): exactly as far from the origin.
  face.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  face.triangles = {{0, 1, 2}, {0, 3, 4}};
  vdtest::Face box;  // a far corner so the box is not flat
  box.points = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}};
  box.triangles = {{0, 1, 2}};
  part.bodies[0].faces = {face, box};
  Session s(part);
  const double p[3] = {0.0, 0.0, 0.0};
  // On a tie the later facet replaces the earlier one, so facet 1 wins over facet 0. A strict
  // comparison in the scan would return facet 0 instead.
  EXPECT_EQ(rwtklFindNearestFacet(s.h(), p), s.body(0)->GetFace(0)->GetFacet(1));
}

// ---- display values ----

struct DisplayCase {
  const char* name;
  int alternative;
  int contact;
  int marking;
  double shown;       // which value: 1 value, 3 third value, 4 value jump, 5 third-value jump
  int flagAOnly;      // expected flag C with flag A set, flag B clear
  int flagBOnly;      // expected flag C with flag B set, flag A clear
};

class SessionDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(SessionDisplay, CopiesTheChosenValueAndMarksHits) {
  const DisplayCase& c = GetParam();
  Session s(vdtest::MakeCube(4.0));
  rwtklLibFacet* a = s.body(0)->GetFace(0)->GetFacet(0);
  rwtklLibFacet* b = s.body(0)->GetFace(0)->GetFacet(1);
  a->SetValue(1.0);
  a->SetThirdValue(3.0);
  b->SetValue(8.0);
  b->SetThirdValue(13.0);
  a->SetFlagA(1);
  b->SetFlagB(1);
  a->ComputeValueJumps();
  // If the two jumps were equal, the cases expecting one could not be told from those expecting
  // the other.
  ASSERT_NE(a->GetValueJump(), a->GetThirdValueJump());
  // No case expects 99, so a display value that is never written fails the test.
  a->SetDisplayValue(99.0);
  rwtklOperationParams params;
  params.m_alternativeValues = c.alternative;
  params.m_contactDistance = c.contact;
  params.m_hitMarking = c.marking;
  // Marking writes 0 or 1, so a 7 that survives shows that the flag was left alone.
  a->SetFlagC(7);
  b->SetFlagC(7);
  rwtklApplyDisplayValues(s.h(), &params);
  double expected = 0.0;
  if (c.shown == 1) expected = 1.0;
  if (c.shown == 3) expected = 3.0;
  if (c.shown == 4) expected = a->GetValueJump();
  if (c.shown == 5) expected = a->GetThirdValueJump();
  EXPECT_EQ(a->GetDisplayValue(), expected);
  if (c.alternative) {
    EXPECT_EQ(a->GetFlagC(), 7);  // not touched
  } else {
    EXPECT_EQ(a->GetFlagC(), c.flagAOnly);
    EXPECT_EQ(b->GetFlagC(), c.flagBOnly);
  }
}

// The contact setting picks the third value over the value, and the alternative setting picks the
// jump of whichever was chosen. With marking on, the plain value marks facets with flag A or B,
// while contact distance counts flag A only; with marking off, flag C is cleared to 0. The
// alternative rows leave flag C untouched, so their last two columns are not compared.
INSTANTIATE_TEST_SUITE_P(Session, SessionDisplay,
                         ::testing::Values(DisplayCase{"Value", 0, 0, 1, 1, 1, 1},
                                           DisplayCase{"ValueWithoutMarking", 0, 0, 0, 1, 0, 0},
                                           DisplayCase{"ContactDistance", 0, 1, 1, 3, 1, 0},
                                           DisplayCase{"ContactWithoutMarking", 0, 1, 0, 3, 0, 0},
                                           DisplayCase{"FirstAlternative", 1, 0, 1, 4, 0, 0},
                                           DisplayCase{"SecondAlternative", 1, 1, 1, 5, 0, 0}),
                         [](const ::testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

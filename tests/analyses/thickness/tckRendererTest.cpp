// The probe's geometry and picking without a window: the sphere of a probed facet (plain, on a
// cylinder's axis, past the cosine limit), its contact points, the arrow head, and the facet a
// pick ray meets (clip planes, the capped back face, ids that repeat across bodies).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "common/vdMultiProgressIndicator.h"
#include "core/rwtklVector.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "tckTestSupport.h"
#include "thickness/tckComputation.h"
#include "thickness/tckFacetPick.h"
#include "thickness/tckProgress.h"
#include "thickness/tckRenderer.h"
#include "vdTestParts.h"

namespace {

// Computes the part by the method and returns the client holding the session.
std::unique_ptr<tcktest::Client> Computed(const vdtest::Part& part, int method) {
  auto client = std::make_unique<tcktest::Client>(part);
  client->method = method;
  tckComputation computation(client.get());
  // As the document part runs it: an indicator (no dialog) is the current progress.
  const int weights[4] = {8, 2, 15, 75};
  vdMultiProgressIndicator indicator(4, weights);
  tckProgress progress(&indicator);
  EXPECT_TRUE(computation.Run());
  return client;
}

// The first facet (in order) whose face and centroid pass the test.
rwtklLibFacet* FindFacet(rwtklHandle session, const std::function<bool(rwtklLibFace*, const double*)>& test) {
  rwtklLibFacet* found = nullptr;
  tcktest::ForEachFacet(session, [&](rwtklLibFace* face, rwtklLibFacet* facet) {
    double c[3];
    facet->GetCentroid(c);
    if (!found && test(face, c)) found = facet;
  });
  return found;
}

TEST(tckRendererGeometry, SphereOfAFacet) {
  // A plate 2 thick: the sphere of a top facet sits on the mid-plane below it.
  auto plate = Computed(vdtest::MakePlate(10.0, 10.0, 2.0), 2);
  rwtklLibFacet* top = FindFacet(plate->handle, [](rwtklLibFace*, const double* c) {
    return std::fabs(c[2] - 2.0) < 1e-9 && c[0] > 3 && c[0] < 7 && c[1] > 3 && c[1] < 7;
  });
  ASSERT_NE(top, nullptr);
  ASSERT_NEAR(top->GetValue(), 2.0, 1e-6);

  // A rod of radius 5 over an octagon: the mantle's sphere meets the same cylindrical surface on
  // the far side.
  const double sag = 0.05;
  auto rod = Computed(vdtest::MakeRod(5.0, 40.0, 8), 2);
  rwtklLibFacet* mantle = FindFacet(rod->handle, [](rwtklLibFace* face, const double* c) {
    return face->GetSurfaceType() == 2 && c[2] > 15.0 && c[2] < 25.0;
  });
  ASSERT_NE(mantle, nullptr);
  ASSERT_NE(mantle->GetHitFacet(), nullptr);
  ASSERT_GT(mantle->GetValue(), 9.0);
  ASSERT_EQ(mantle->GetHitFacet()->GetFace()->GetSurfaceId(), mantle->GetFace()->GetSurfaceId());
  rwtklLibFacet* cap =
      FindFacet(rod->handle, [](rwtklLibFace* face, const double*) { return face->GetSurfaceType() != 2; });
  ASSERT_NE(cap, nullptr);

  struct Case {
    const char* what;
    rwtklLibFacet* facet;
    std::function<void()> arrange;  // changes the facet before the sphere is taken
    bool onAxis;
  };
  // The direction from the ray origin to the axis (the rod's axis is z).
  const double* o = mantle->RayOrigin();
  const double len = std::hypot(o[0], o[1]);
  const double n0[3] = {-o[0] / len, -o[1] / len, 0.0};
  rwtklLibFacet* hit0 = mantle->GetHitFacet();
  // The normal: that direction turned about the axis by the angle (degrees).
  auto turn = [&](double degrees) {
    const double a = degrees * M_PI / 180.0;
    double n[3] = {n0[0] * std::cos(a) - n0[1] * std::sin(a), n0[0] * std::sin(a) + n0[1] * std::cos(a),
                   n0[2]};
    mantle->SetNormal(n);
    mantle->SetHitFacet(hit0);
  };
  const std::vector<Case> cases = {
      {"plate", top, [] {}, false},
      {"rod, normal towards the axis", mantle, [&] { turn(0.0); }, true},
      {"rod, 14 degrees off the axis", mantle, [&] { turn(14.0); }, true},
      {"rod, 16 degrees off: below the cosine limit", mantle, [&] { turn(16.0); }, false},
      {"rod, the sphere ends on another surface", mantle,
       [&] {
         turn(0.0);
         mantle->SetHitFacet(cap);
       },
       false},
  };
  for (const Case& c : cases) {
    c.arrange();
    double centre[3] = {0, 0, 0}, radius = 0.0;
    ASSERT_TRUE(tckRenderer::SphereOf(c.facet, sag, centre, &radius)) << c.what;
    const double v = c.facet->GetValue();
    const double* p = c.facet->RayOrigin();
    const double* n = c.facet->Normal();
    if (c.onAxis) {
      EXPECT_NEAR(centre[0], 0.0, 1e-9) << c.what;
      EXPECT_NEAR(centre[1], 0.0, 1e-9) << c.what;
      EXPECT_NEAR(centre[2], p[2], 1e-9) << c.what;
      EXPECT_NEAR(radius, v / 2.0 - sag, 1e-12) << c.what;
    } else {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(centre[i], p[i] + v / 2.0 * n[i], 1e-12) << c.what << " " << i;
      EXPECT_NEAR(radius, v / 2.0, 1e-12) << c.what;
    }
  }
  double centre[3], radius = 0.0;
  EXPECT_FALSE(tckRenderer::SphereOf(nullptr, sag, centre, &radius));
}

TEST(tckRendererGeometry, ContactPoints) {
  auto ray = Computed(vdtest::MakePlate(10.0, 10.0, 2.0), 0);
  auto top = [](rwtklLibFace*, const double* c) {
    return std::fabs(c[2] - 2.0) < 1e-9 && c[0] > 3 && c[0] < 7 && c[1] > 3 && c[1] < 7;
  };
  rwtklLibFacet* facet = FindFacet(ray->handle, top);
  ASSERT_NE(facet, nullptr);
  double first[3], second[3];
  // Ray methods: the origin and the end of the ray on the bottom.
  ASSERT_TRUE(tckRenderer::ContactPointsOf(facet, 0, first, second));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(first[i], facet->RayOrigin()[i]);
  EXPECT_NEAR(second[0], first[0], 1e-9);
  EXPECT_NEAR(second[1], first[1], 1e-9);
  EXPECT_NEAR(second[2], 0.0, 1e-9);
  // A value of at most 1e-5: the second point is the facet's first vertex.
  facet->SetValue(1e-6);
  ASSERT_TRUE(tckRenderer::ContactPointsOf(facet, 0, first, second));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(second[i], facet->Vertex(0)->Position()[i]);
  // No value above 0: no contact points.
  for (double v : {0.0, -1.0, -2.0}) {
    facet->SetValue(v);
    EXPECT_FALSE(tckRenderer::ContactPointsOf(facet, 0, first, second)) << v;
  }

  // Sphere method: the point of the opposite wall nearest to the sphere's centre.
  auto sphere = Computed(vdtest::MakePlate(10.0, 10.0, 2.0), 2);
  facet = FindFacet(sphere->handle, top);
  ASSERT_NE(facet, nullptr);
  ASSERT_NE(facet->GetHitFacet(), nullptr);
  ASSERT_TRUE(tckRenderer::ContactPointsOf(facet, 2, first, second));
  EXPECT_NEAR(second[2], 0.0, 1e-9);
  EXPECT_NEAR(second[0], first[0], 1e-6);
  EXPECT_NEAR(second[1], first[1], 1e-6);
  facet->SetHitFacet(nullptr);
  EXPECT_FALSE(tckRenderer::ContactPointsOf(facet, 2, first, second));
  EXPECT_FALSE(tckRenderer::ContactPointsOf(nullptr, 0, first, second));
}

TEST(tckRendererGeometry, ArrowHeadIsThreePercentOfTheViewButNeverLongerThanTheRay) {
  struct Case {
    double height, v, expected;
  } cases[] = {
      {100.0, 10.0, 3.0},   // 3 % of the view
      {-100.0, 10.0, 3.0},  // a flipped volume counts by its size
      {100.0, 4.0, 3.0},    // exactly 0.75 v
      {100.0, 2.0, 1.2},    // a short ray: 0.6 v
  };
  for (const Case& c : cases) EXPECT_NEAR(tckRenderer::ArrowLength(c.height, c.v), c.expected, 1e-12) << c.v;
}

// The plane Clip At Selection cuts at, for the ray probe: through the ray and the facet's first
// vertex; the box and values of the probed facet; nothing without a probed facet.
TEST(tckRendererGeometry, SelectionPlaneBoxAndValuesOfTheRayProbe) {
  auto plate = Computed(vdtest::MakePlate(10.0, 10.0, 2.0), 0);
  rwtklLibFacet* facet = FindFacet(plate->handle, [](rwtklLibFace*, const double* c) {
    return std::fabs(c[2] - 2.0) < 1e-9 && c[0] > 3 && c[0] < 7 && c[1] > 3 && c[1] < 7;
  });
  ASSERT_NE(facet, nullptr);
  tckRenderer renderer(nullptr, nullptr);  // no document part: the ray method
  rwtklVector point, normal;
  EXPECT_FALSE(renderer.HasSelection());
  EXPECT_FALSE(renderer.GetSelectionPlane(&point, &normal));
  double value = -7.0;
  EXPECT_FALSE(renderer.GetProbeValues(&point, &value, nullptr));
  EXPECT_EQ(value, -7.0);

  renderer.SetCurrentFacet(facet);
  EXPECT_TRUE(renderer.HasSelection());
  EXPECT_EQ(renderer.GetPickedId(), facet->GetId());
  ASSERT_TRUE(renderer.GetSelectionPlane(&point, &normal));
  const double* o = facet->RayOrigin();
  EXPECT_EQ(point.x, o[0]);
  EXPECT_EQ(point.z, o[2]);
  // The plane holds the vertical ray and the first vertex: its normal is horizontal and at
  // right angles to the first vertex's direction from the origin.
  const double* v0 = facet->Vertex(0)->Position();
  const double d[3] = {v0[0] - o[0], v0[1] - o[1], v0[2] - o[2]};
  EXPECT_NEAR(normal.z, 0.0, 1e-12);
  EXPECT_NEAR(normal.x * d[0] + normal.y * d[1], 0.0, 1e-9);
  EXPECT_NEAR(std::hypot(normal.x, normal.y), 1.0, 1e-12);
  double box[6] = {0, 0, 0, 0, 0, 0};
  renderer.GetSelectionBox(box);
  EXPECT_NEAR(box[2], 2.0, 1e-9);
  EXPECT_NEAR(box[5], 2.0, 1e-9);
  double third = 0.0;
  ASSERT_TRUE(renderer.GetProbeValues(&point, &value, &third));
  EXPECT_NEAR(value, 2.0, 1e-9);
  // A facet without a value has no plane; a cleared probe has no selection.
  facet->SetValue(-2.0);
  EXPECT_FALSE(renderer.GetSelectionPlane(&point, &normal));
  renderer.ClearProbe();
  EXPECT_FALSE(renderer.HasSelection());
  EXPECT_EQ(renderer.GetPickedId(), -1);
}

// ---- picking ---------------------------------------------------------------------------------

TEST(tckFacetPick, NearestFacetUnderTheRayWithClipPlanesAndTheCap) {
  tcktest::Client plate(vdtest::MakePlate(10.0, 10.0, 2.0));
  const double origin[3] = {5.2, 4.9, 10.0};
  const double down[3] = {0.0, 0.0, -1.0};
  auto faceOf = [](const tckFacetPick& p) { return p.facet ? p.facet->GetFace()->GetId() : -1; };

  // Nothing in the way: the top (+z, face 5) from outside, with the cap or without.
  for (bool cap : {false, true}) {
    const tckFacetPick p = tckPickFacet(plate.handle, origin, down, {}, cap);
    ASSERT_EQ(p.kind, tckFacetPick::kFacet) << cap;
    EXPECT_EQ(faceOf(p), 5);
    EXPECT_NEAR(p.t, 8.0, 1e-9);
    EXPECT_NEAR(p.point[2], 2.0, 1e-9);
    EXPECT_EQ(p.body, 0);
  }
  // A clip plane keeping z <= 1 cuts the top away: the ray meets the bottom from inside. With
  // the cap that is the cap's back face and probes nothing; without it the bottom is probed.
  const std::vector<double> keepBelow1 = {0.0, 0.0, -1.0, 1.0};
  const tckFacetPick capped = tckPickFacet(plate.handle, origin, down, keepBelow1, true);
  EXPECT_EQ(capped.kind, tckFacetPick::kBackFace);
  EXPECT_EQ(capped.facet, nullptr);
  EXPECT_NEAR(capped.point[2], 0.0, 1e-9);
  const tckFacetPick open = tckPickFacet(plate.handle, origin, down, keepBelow1, false);
  ASSERT_EQ(open.kind, tckFacetPick::kFacet);
  EXPECT_EQ(faceOf(open), 4);
  // From below, looking up: the bottom from outside.
  const double below[3] = {5.2, 4.9, -3.0}, up[3] = {0.0, 0.0, 1.0};
  EXPECT_EQ(faceOf(tckPickFacet(plate.handle, below, up, {}, true)), 4);
  // Beside the plate, or pointing away: nothing.
  const double beside[3] = {20.0, 4.9, 10.0};
  EXPECT_EQ(tckPickFacet(plate.handle, beside, down, {}, true).kind, tckFacetPick::kNothing);
  EXPECT_EQ(tckPickFacet(plate.handle, origin, up, {}, true).kind, tckFacetPick::kNothing);
  EXPECT_EQ(tckPickFacet(nullptr, origin, down, {}, true).kind, tckFacetPick::kNothing);
}

TEST(tckFacetPick, TheBodyThatWasHitEvenWhenIdsRepeat) {
  // Two plates above each other, the upper one numbered as the lower one: the id of the hit
  // names a facet in both bodies.
  tcktest::Client plates(vdtest::MakeParallelPlates(10.0, 10.0, 2.0, 3.0));
  for (int b = 0; b < 2; ++b) {
    int id = 0;
    rwtklLibBody* body = rwtklGetBody(plates.handle, b);
    for (int i = 0; i < body->GetFaceCount(); ++i)
      for (int j = 0; j < body->GetFace(i)->GetFacetCount(); ++j) body->GetFace(i)->GetFacet(j)->SetId(id++);
  }
  const double origin[3] = {5.2, 4.9, 20.0}, down[3] = {0.0, 0.0, -1.0};
  const tckFacetPick p = tckPickFacet(plates.handle, origin, down, {}, true);
  ASSERT_EQ(p.kind, tckFacetPick::kFacet);
  EXPECT_EQ(p.body, 1);
  EXPECT_EQ(p.facet->GetFace()->GetBody(), rwtklGetBody(plates.handle, 1));
  EXPECT_NEAR(p.point[2], 7.0, 1e-9);
  // The lower body, searched first by id, has a facet with that id, which the pick must not take.
  rwtklLibFacet* other = tckComputation::FindFacet(rwtklGetBody(plates.handle, 0), p.facet->GetId());
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, p.facet);
}

}  // namespace

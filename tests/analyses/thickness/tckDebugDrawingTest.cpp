// The debug window's drawing as geometry, on a plate 2 thick computed by each method: the ray ends
// on the opposite face, the sphere's diameter is the wall, the face's triangles are the facets'
// own, the mid-surface lies on the mid-plane; nothing without a facet or a box, no ray, sphere or
// middle for a facet without a value.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "common/vdMultiProgressIndicator.h"
#include "mesh/rwtklFacetRayRecord.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "tckTestSupport.h"
#include "thickness/tckComputation.h"
#include "thickness/tckDebugDrawing.h"
#include "thickness/tckProgress.h"
#include "vdTestParts.h"

namespace {

constexpr double kWall = 2.0;
constexpr double kTol = 1e-9;

std::unique_ptr<tcktest::Client> ComputedPlate(int method, bool recordRays) {
  auto client = std::make_unique<tcktest::Client>(vdtest::MakePlate(10.0, 8.0, kWall));
  client->method = method;
  client->detail = recordRays;
  tckComputation computation(client.get());
  const int weights[4] = {8, 2, 15, 75};
  vdMultiProgressIndicator indicator(4, weights);
  tckProgress progress(&indicator);
  EXPECT_TRUE(computation.Run());
  return client;
}

// A facet of the face at height z away from the plate's rim.
rwtklLibFacet* InnerFacetAt(rwtklHandle session, double z) {
  rwtklLibFacet* found = nullptr;
  tcktest::ForEachFacet(session, [&](rwtklLibFace*, rwtklLibFacet* facet) {
    double c[3];
    facet->GetCentroid(c);
    if (!found && std::fabs(c[2] - z) < kTol && c[0] > 2 && c[0] < 8 && c[1] > 2 && c[1] < 6) found = facet;
  });
  return found;
}

tckDebugDrawing::Switches All() {
  tckDebugDrawing::Switches s;
  s.raySphere = s.tessellation = s.midSurface = true;
  return s;
}

void ExpectPoint(const tckDebugDrawing::Point& p, double x, double y, double z, const char* what) {
  EXPECT_NEAR(p[0], x, kTol) << what;
  EXPECT_NEAR(p[1], y, kTol) << what;
  EXPECT_NEAR(p[2], z, kTol) << what;
}

TEST(tckDebugDrawing, TheRayEndsOnTheOppositeFaceAndTheSphereSpansTheWall) {
  struct Case {
    const char* what;
    int method;
    bool recordRays;
    double faceZ;  // the picked facet's face; the opposite face is at kWall - faceZ
  };
  const Case cases[] = {
      {"one ray, top", 0, false, kWall},     {"one ray, bottom", 0, false, 0.0},
      {"five rays, recorded", 1, true, kWall}, {"five rays, not recorded", 1, false, 0.0},
      {"one ray, recorded", 0, true, 0.0},   {"sphere, top", 2, false, kWall},
      {"sphere, bottom", 2, true, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto plate = ComputedPlate(c.method, c.recordRays);
    rwtklLibFacet* facet = InnerFacetAt(plate->handle, c.faceZ);
    ASSERT_NE(facet, nullptr);
    ASSERT_NEAR(facet->Value(), kWall, 1e-6);
    ASSERT_EQ(facet->GetRayRecord() != nullptr, c.recordRays);
    tckDebugDrawing::Switches only;
    only.raySphere = true;
    const tckDebugDrawing d = tckDebugDrawing::Build(facet, c.method, 0.0, only);
    const double* o = facet->RayOrigin();
    const double opposite = kWall - c.faceZ;
    if (c.method == 2) {
      EXPECT_FALSE(d.hasRay);
      ASSERT_TRUE(d.hasSphere);
      EXPECT_NEAR(2.0 * d.sphereRadius, kWall, 1e-6);
      ExpectPoint(d.sphereCentre, o[0], o[1], kWall / 2.0, "centre on the mid-plane below the origin");
    } else {
      EXPECT_FALSE(d.hasSphere);
      ASSERT_TRUE(d.hasRay);
      ExpectPoint(d.rayStart, o[0], o[1], c.faceZ, "from the facet's ray origin");
      ExpectPoint(d.rayEnd, o[0], o[1], opposite, "to the opposite face");
    }
    EXPECT_TRUE(d.faceTriangles.empty());
    EXPECT_TRUE(d.midSurface.empty());
  }
}

TEST(tckDebugDrawing, TheFaceTrianglesAndItsMidSurface) {
  for (int method : {0, 2}) {
    SCOPED_TRACE(method);
    auto plate = ComputedPlate(method, false);
    rwtklLibFacet* facet = InnerFacetAt(plate->handle, kWall);
    ASSERT_NE(facet, nullptr);
    const rwtklLibFace* face = facet->GetFace();
    const tckDebugDrawing d = tckDebugDrawing::Build(facet, method, 0.0, All());
    ASSERT_EQ(d.faceTriangles.size(), static_cast<size_t>(face->GetFacetCount()));
    ASSERT_EQ(d.midSurface.size(), static_cast<size_t>(face->GetFacetCount()));
    for (int i = 0; i < face->GetFacetCount(); ++i) {
      const rwtklLibFacet* f = face->GetFacet(i);
      for (int k = 0; k < 3; ++k) {
        const double* p = f->Vertex(k)->Position();
        ExpectPoint(d.faceTriangles[static_cast<size_t>(i)][static_cast<size_t>(k)], p[0], p[1], kWall, "corner");
        ExpectPoint(d.midSurface[static_cast<size_t>(i)][static_cast<size_t>(k)], p[0], p[1], kWall / 2.0,
                    "corner moved to the mid-plane");
      }
    }
  }
}

TEST(tckDebugDrawing, NothingWithoutAFacetABoxOrAValue) {
  auto plate = ComputedPlate(0, false);
  rwtklLibFacet* facet = InnerFacetAt(plate->handle, kWall);
  ASSERT_NE(facet, nullptr);
  EXPECT_TRUE(tckDebugDrawing::Build(nullptr, 0, 0.0, All()).IsEmpty());
  EXPECT_TRUE(tckDebugDrawing::Build(facet, 0, 0.0, tckDebugDrawing::Switches()).IsEmpty());
  EXPECT_TRUE(tckDebugDrawing::Build(facet, 2, 0.0, tckDebugDrawing::Switches()).IsEmpty());

  // A facet whose ray met no wall (value -2) and one of zero thickness: no ray, no sphere, and no
  // middle of its own; the face's triangles are all there.
  const rwtklLibFace* face = facet->GetFace();
  rwtklLibFacet* other = face->GetFacet(0) == facet ? face->GetFacet(1) : face->GetFacet(0);
  facet->SetValue(-2.0);
  other->SetValue(0.0);
  for (int method : {0, 1, 2}) {
    SCOPED_TRACE(method);
    const tckDebugDrawing d = tckDebugDrawing::Build(facet, method, 0.0, All());
    EXPECT_FALSE(d.hasRay);
    EXPECT_FALSE(d.hasSphere);
    EXPECT_EQ(d.faceTriangles.size(), static_cast<size_t>(face->GetFacetCount()));
    EXPECT_EQ(d.midSurface.size(), static_cast<size_t>(face->GetFacetCount() - 2));
    for (const tckDebugDrawing::Triangle& t : d.midSurface)
      for (const tckDebugDrawing::Point& p : t) EXPECT_NEAR(p[2], kWall / 2.0, kTol);
  }
}

}  // namespace

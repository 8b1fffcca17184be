// The 3-D section run: triangulated section faces whose facets carry the distance from their
// centre to the nearest wall, checked against a plain search over every facet of the body.
#include <gtest/gtest.h>

#include <cmath>

#include "core/rwtklGeometry.h"
#include "sections/rwtklSectionTestUtil.h"

using rwtkltest::Session;

namespace {

double TriangleArea(rwtklLibFacet* f) {
  rwtklLibVertex* const* v = f->GetVertices();
  const double* a = v[0]->Position();
  const double* b = v[1]->Position();
  const double* c = v[2]->Position();
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const double x[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  return 0.5 * std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
}

double NearestWall(rwtklLibBody* body, const double* p) {
  double best = 1e30;
  for (int i = 0; i < body->GetFaceCount(); ++i)
    for (int j = 0; j < body->GetFace(i)->GetFacetCount(); ++j) {
      rwtklLibVertex* const* v = body->GetFace(i)->GetFacet(j)->GetVertices();
      double q[3];
      const double d2 = rwtklClosestPointOnTriangle(p, v[0]->Position(), v[1]->Position(), v[2]->Position(), q);
      best = std::fmin(best, std::sqrt(std::fmax(d2, 0.0)));
    }
  return best;
}

void ExpectNearestWallValues(Session& s, double sectionArea, double tolerance) {
  double area = 0.0;
  int next = 0;
  for (int b = 0; b < rwtklGetBodyCount(s.h()); ++b) {
    rwtklLibBody* body = s.body(b);
    for (int i = 0; i < body->GetSectionFaceCount(); ++i) {
      rwtklSectionFace* face = body->GetSectionFace(i);
      for (int k = 0; k < face->GetFacetCount(); ++k) {
        rwtklLibFacet* f = face->GetFacet(k);
        // One id, one facet: ids run on over every section face of every body.
        EXPECT_EQ(f->GetId(), next++);
        area += TriangleArea(f);
        double c[3];
        f->GetCentroid(c);
        const double expected = NearestWall(body, c);
        // The nearest-facet search of the section operation replaces its best facet only by one
        // nearer by more than the minimum thickness (0.01): the value is never below the true
        // distance and at most that much above it; on the plate's flat walls it is exact.
        if (f->GetValue() == 0.0) {
          EXPECT_LT(expected, 0.0201);
        } else {
          EXPECT_GE(f->GetValue(), expected - 1e-5);
          EXPECT_LE(f->GetValue(), expected + tolerance);
        }
      }
    }
  }
  EXPECT_GT(next, 2);
  EXPECT_NEAR(area, sectionArea, 1e-6 * sectionArea);
}

TEST(SectionRun3D, PlateSectionFacetsMeasureTheDistanceToTheNearestWall) {
  Session s(vdtest::MakePlate(40.0, 10.0, 2.0));
  double p[3] = {20.0, 5.0, 1.0}, n[3] = {1.0, 0.0, 0.0};
  ASSERT_EQ(rwtklRunSection3D(s.h(), p, n, 0.04, nullptr), 0);
  ASSERT_EQ(s.body(0)->GetSectionFaceCount(), 1);
  ExpectNearestWallValues(s, 20.0, 1e-5);
}

TEST(SectionRun3D, TubeAnnulusAreaAndValues) {
  const int N = 16;
  Session s(vdtest::MakeTube(3.0, 5.0, 20.0, N));
  double p[3] = {0.0, 0.0, 10.0}, n[3] = {0.0, 0.0, 1.0};
  ASSERT_EQ(rwtklRunSection3D(s.h(), p, n, 0.04, nullptr), 0);
  ASSERT_EQ(s.body(0)->GetSectionFaceCount(), 1);
  // Regular N-gon areas: N/2 r^2 sin(2 pi / N).
  const double polygon = 0.5 * N * std::sin(2.0 * M_PI / N);
  ExpectNearestWallValues(s, polygon * (25.0 - 9.0), 0.01 + 1e-5);
}

TEST(SectionRun3D, UnitScaledCopyGivesTheSameValuesInModelUnits) {
  // The same plate in units a thousand times smaller: the unit scale differs, the results
  // agree once expressed in model units.
  vdtest::Part part = vdtest::MakePlate(40.0, 10.0, 2.0);
  vdtest::Scale(part, 0.001);
  Session s(part);
  double p[3] = {0.020, 0.005, 0.001}, n[3] = {1.0, 0.0, 0.0};
  ASSERT_EQ(rwtklRunSection3D(s.h(), p, n, 0.04, nullptr), 0);
  rwtklSectionFace* face = s.body(0)->GetSectionFace(0);
  ASSERT_NE(face, nullptr);
  double area = 0.0;
  for (int k = 0; k < face->GetFacetCount(); ++k) {
    rwtklLibFacet* f = face->GetFacet(k);
    area += TriangleArea(f);
    double c[3];
    f->GetCentroid(c);
    if (f->GetValue() > 0.0) {
      EXPECT_NEAR(f->GetValue(), NearestWall(s.body(0), c), 1e-8);
    }
  }
  EXPECT_NEAR(area, 20.0e-6, 1e-11);
}

TEST(SectionRun3D, MissAndPicks) {
  Session s(vdtest::MakePlate(40.0, 10.0, 2.0));
  double p[3] = {-5.0, 5.0, 1.0}, n[3] = {1.0, 0.0, 0.0};
  EXPECT_EQ(rwtklRunSection3D(s.h(), p, n, 0.04, nullptr), 1005);
  EXPECT_EQ(rwtklFindNearestSectionFacet(s.h(), p), nullptr);
  EXPECT_EQ(rwtklFindNearestSectionEdge(s.h(), p), nullptr);

  double q[3] = {20.0, 5.0, 1.0}, m[3] = {1.0, 0.0, 0.0};
  ASSERT_EQ(rwtklRunSection3D(s.h(), q, m, 0.04, nullptr), 0);
  const double at[3] = {20.0, 9.0, 1.0};
  rwtklLibFacet* f = rwtklFindNearestSectionFacet(s.h(), at);
  ASSERT_NE(f, nullptr);
  double c[3];
  f->GetCentroid(c);
  // No facet centre is nearer than the one picked.
  rwtklSectionFace* face = s.body(0)->GetSectionFace(0);
  for (int k = 0; k < face->GetFacetCount(); ++k) {
    double o[3];
    face->GetFacet(k)->GetCentroid(o);
    EXPECT_GE(rwtklDistance(o, at), rwtklDistance(c, at));
  }
  rwtklStoreSectionValues(s.h());
  EXPECT_EQ(f->GetDisplayValue(), f->GetValue());
}

}  // namespace

namespace {

TEST(SectionRun3D, TheSameCutGivesTheSameFacets) {
  auto facets = [](Session& s) {
    std::vector<double> out;
    rwtklSectionFace* face = s.body(0)->GetSectionFace(0);
    for (int k = 0; k < face->GetFacetCount(); ++k) {
      rwtklLibFacet* f = face->GetFacet(k);
      for (int c = 0; c < 3; ++c)
        for (int a = 0; a < 3; ++a) out.push_back(f->GetVertices()[c]->Position()[a]);
      out.push_back(f->GetValue());
    }
    return out;
  };
  Session s(vdtest::MakeTube(3.0, 5.0, 20.0, 24));
  double p[3] = {0.0, 0.0, 10.0}, n[3] = {0.0, 0.0, 1.0};
  ASSERT_EQ(rwtklRunSection3D(s.h(), p, n, 0.04, nullptr), 0);
  const std::vector<double> first = facets(s);
  Session t(vdtest::MakeTube(3.0, 5.0, 20.0, 24));
  double q[3] = {0.0, 0.0, 10.0}, m[3] = {0.0, 0.0, 1.0};
  ASSERT_EQ(rwtklRunSection3D(t.h(), q, m, 0.04, nullptr), 0);
  EXPECT_EQ(facets(t), first);
}

}  // namespace

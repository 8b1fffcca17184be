// The kd-tree's nearest-facet search and its sphere test (the clearance) pass by facets and
// subtrees whose boxes lie beyond the radius: their answers must be those of the walk that tests
// every facet it reaches, bit for bit (the gap run's values and hit facets, and the clearance
// values, rest on them).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <random>
#include <vector>

#include "core/rwtklGeometry.h"
#include "grids/rwtklGridTestUtil.h"
#include "grids/rwtklKdTreeGrid.h"
#include "vdTestLargeParts.h"

namespace {

using gridtest::GridBody;

// The search without any pass-by: nodes taken off the stack nearer child first, each tested
// against the radius as it stands, every facet of every leaf reached tested.
bool WalkTestingEveryFacet(const rwtklKdTreeGrid& kd, const double* point, double* radius,
                           rwtklLibFacet** out, double slack) {
  if (*radius < slack) return true;
  bool found = false;
  std::vector<int> stack = {0};
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    if (!rwtklSphereBoxOverlap(point, *radius, kd.GetNodeBox(n))) continue;
    if (!kd.IsLeaf(n)) {
      const double dl = rwtklBoxDistanceSquared(point, kd.GetNodeBox(kd.GetLower(n)));
      const double du = rwtklBoxDistanceSquared(point, kd.GetNodeBox(kd.GetUpper(n)));
      if (dl <= du) {
        stack.push_back(kd.GetUpper(n));
        stack.push_back(kd.GetLower(n));
      } else {
        stack.push_back(kd.GetLower(n));
        stack.push_back(kd.GetUpper(n));
      }
      continue;
    }
    for (int i = 0; i < kd.GetLeafItemCount(n); ++i) {
      rwtklLibFacet* f = kd.GetLeafItem(n, i);
      const double *a, *b, *c;
      gridtest::Corners(f, &a, &b, &c);
      if (rwtklCloserToTriangle(point, a, b, c, radius, 0.0)) {
        *out = f;
        found = true;
      }
    }
  }
  return found;
}

// Query points for a body: off every few facets along the normal by gaps from tiny to large
// (their feet inside facets), at vertices lifted off the surface (feet on shared corners and
// edges, where facets tie), and random points in and around the box.
std::vector<std::array<double, 3>> QueryPoints(const GridBody& g, unsigned seed) {
  std::vector<std::array<double, 3>> points;
  const double gaps[] = {1e-4, 1e-3, 0.011, 0.5, 1.5, 7.0};
  for (size_t i = 0; i < g.facets.size(); i += 7) {
    const rwtklLibFacet* f = g.facets[i];
    const double gap = gaps[i % 6];
    points.push_back({f->Centroid()[0] + gap * f->Normal()[0], f->Centroid()[1] + gap * f->Normal()[1],
                      f->Centroid()[2] + gap * f->Normal()[2]});
    const double* v = f->Vertex(0)->Position();
    points.push_back({v[0] + gap * f->Normal()[0], v[1] + gap * f->Normal()[1], v[2] + gap * f->Normal()[2]});
  }
  double box[6];
  g.body->GetBox(box);
  std::mt19937 rng(seed);
  for (int i = 0; i < 300; ++i) {
    std::array<double, 3> p;
    for (int a = 0; a < 3; ++a) {
      const double w = box[a + 3] - box[a];
      p[a] = std::uniform_real_distribution<double>(box[a] - 0.5 * w, box[a + 3] + 0.5 * w)(rng);
    }
    points.push_back(p);
  }
  return points;
}

// The sphere test without any pass-by: every leaf in tree order (lower child first), every facet
// of it but the excluded one, the first whose triangle comes nearer than radius - 1e-5.
rwtklLibFacet* FirstFacetWithinTestingEveryFacet(const rwtklKdTreeGrid& kd, const double* centre, double radius,
                                                 const rwtklLibFacet* exclude) {
  const double reach = radius - 1e-5;
  if (!(reach > 0.0)) return nullptr;
  std::vector<int> stack = {0};
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    if (!kd.IsLeaf(n)) {
      stack.push_back(kd.GetUpper(n));
      stack.push_back(kd.GetLower(n));
      continue;
    }
    for (int i = 0; i < kd.GetLeafItemCount(n); ++i) {
      rwtklLibFacet* f = kd.GetLeafItem(n, i);
      if (f == exclude) continue;
      const double *a, *b, *c;
      gridtest::Corners(f, &a, &b, &c);
      double foot[3];
      if (rwtklClosestPointOnTriangle(centre, a, b, c, foot) < reach * reach) return f;
    }
  }
  return nullptr;
}

struct NearestCase {
  const char* name;
  GridBody (*make)();
};

void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

class KdTreeNearest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(KdTreeNearest, PassingByFarBoxesGivesTheAnswersOfTestingEveryFacet) {
  const GridBody g = GetParam().make();
  auto grid = g.MakeGrid(2, 0.0);
  auto* kd = static_cast<rwtklKdTreeGrid*>(grid.get());
  // As finalized, and readied for many queries (facets beside the point passed by too).
  for (bool prepared : {false, true}) {
    SCOPED_TRACE(prepared ? "prepared" : "finalized");
    if (prepared) kd->PrepareNearestSearch(false);
    double box[6];
    g.body->GetBox(box);
    const double halfDiagonal =
        0.5 * std::sqrt((box[3] - box[0]) * (box[3] - box[0]) + (box[4] - box[1]) * (box[4] - box[1]) +
                        (box[5] - box[2]) * (box[5] - box[2]));
    int found = 0, missed = 0;
    for (const auto& p : QueryPoints(g, 7u)) {
      // The nearest distance first, then radii around it: above, exactly at it (nothing strictly
      // nearer), below, and unbounded.
      double nearest = halfDiagonal;
      rwtklLibFacet* dummy = nullptr;
      WalkTestingEveryFacet(*kd, p.data(), &nearest, &dummy, 0.01);
      for (double start : {halfDiagonal, 2.0 * nearest, nearest, 0.5 * nearest, 1e300}) {
        double wantRadius = start, gotRadius = start;
        rwtklLibFacet* want = nullptr;
        rwtklLibFacet* got = nullptr;
        const bool wantFound = WalkTestingEveryFacet(*kd, p.data(), &wantRadius, &want, 0.01);
        const bool gotFound = grid->NearestFacetWithin(p.data(), &gotRadius, &got, 0.01);
        ASSERT_EQ(gotFound, wantFound) << p[0] << " " << p[1] << " " << p[2] << " from " << start;
        ASSERT_EQ(gotRadius, wantRadius) << p[0] << " " << p[1] << " " << p[2] << " from " << start;
        ASSERT_EQ(got, want) << p[0] << " " << p[1] << " " << p[2] << " from " << start;
        (wantFound ? found : missed) += 1;
      }
    }
    // Both outcomes were asked for.
    EXPECT_GT(found, 0);
    EXPECT_GT(missed, 0);
  }
}

TEST_P(KdTreeNearest, SphereTestPassingByFarBoxesGivesTheFacetOfTestingEveryFacet) {
  const GridBody g = GetParam().make();
  auto grid = g.MakeGrid(2, 0.0);
  auto* kd = static_cast<rwtklKdTreeGrid*>(grid.get());
  int blocked = 0, free = 0;
  auto check = [&](const double* centre, double radius, rwtklLibFacet* exclude) {
    rwtklLibFacet* excluded[1] = {exclude};
    rwtklLibFacet* want = FirstFacetWithinTestingEveryFacet(*kd, centre, radius, exclude);
    rwtklLibFacet* got = kd->FindFacetWithin(centre, radius, excluded, exclude ? 1 : 0);
    ASSERT_EQ(got, want) << centre[0] << " " << centre[1] << " " << centre[2] << " radius " << radius;
    // The emptiness test may start its walk below the root: the same answer.
    ASSERT_EQ(kd->IsSphereEmpty(exclude, centre, centre, radius), want == nullptr)
        << centre[0] << " " << centre[1] << " " << centre[2] << " radius " << radius;
    (want ? blocked : free) += 1;
  };
  // The clearance's own spheres: resting on a facet at its centroid, on either side, of radii
  // from tiny to larger than the part's walls.
  const double radii[] = {1e-4, 0.05, 0.3, 1.0, 2.5, 6.0};
  for (size_t i = 0; i < g.facets.size(); i += 13) {
    rwtklLibFacet* f = g.facets[i];
    for (double r : {radii[i % 6], radii[(i + 3) % 6]}) {
      for (double side : {-1.0, 1.0}) {
        double centre[3];
        for (int a = 0; a < 3; ++a) centre[a] = f->Centroid()[a] + side * r * f->Normal()[a];
        check(centre, r, f);
      }
    }
  }
  // Spheres whose reach is the nearest facet's distance to within rounding, where a pass-by
  // must not turn a facet down that the triangle test takes (or take one it turns down).
  const std::vector<std::array<double, 3>> points = QueryPoints(g, 11u);
  for (size_t k = 0; k < points.size(); k += 3) {
    const std::array<double, 3>& p = points[k];
    double nearest = 1e300;
    for (rwtklLibFacet* f : g.facets) nearest = std::fmin(nearest, gridtest::SquaredDistance(f, p.data()));
    nearest = std::sqrt(std::fabs(nearest));
    for (double scale : {1.0 - 1e-14, 1.0, 1.0 + 1e-14, 1.0 + 1e-9})
      check(p.data(), nearest * scale + 1e-5, nullptr);
  }
  // Both outcomes were asked for.
  EXPECT_GT(blocked, 0);
  EXPECT_GT(free, 0);
}

INSTANTIATE_TEST_SUITE_P(
    KdTreeGrid, KdTreeNearest,
    ::testing::Values(
        NearestCase{"RandomSoup", [] { return GridBody(gridtest::RandomSoup(17u, 2000, 10.0, 0.8)); }},
        // Facets on a regular grid: feet on shared edges and corners tie.
        NearestCase{"Plate", [] { return GridBody(vdtest::MakePlate(20.0, 10.0, 2.0, 0.5)); }},
        NearestCase{"Tube", [] { return GridBody(vdtest::MakeTube(8.0, 10.0, 30.0, 40, 1.0)); }},
        // Needle and flat triangles, whose normals say little.
        NearestCase{"Slivers",
                    [] { return GridBody(vdtest::MakeLargePart(vdtest::LargeKind::Slivers, 3000)); }}),
    [](const ::testing::TestParamInfo<NearestCase>& info) { return info.param.name; });

}  // namespace

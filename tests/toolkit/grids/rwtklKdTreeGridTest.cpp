// Kd-tree grid: splitting and shrinking, ray and radius queries against brute force, the sphere
// emptiness test of the clearance, and concurrent queries.
#include <gtest/gtest.h>

#include <omp.h>

#include <cmath>

#include "grids/rwtklGridTestUtil.h"
#include "grids/rwtklKdTreeGrid.h"

using gridtest::GridBody;
using gridtest::Tri;

namespace {

// A small triangle with its first corner at (x, y, z).
Tri Small(double x, double y, double z, double size = 0.2) {
  // The triangle has its right angle at the given corner, legs along x and y, and no extent in z.
  return {{{x, y, z}, {x + size, y, z}, {x, y + size, z}}};
}

// Unlike MakeGrid, this takes the box from the caller, so a test can choose where the splits fall
// or file several bodies in one tree. The tree refers to facets owned by the bodies, which must
// outlive it. Inserting comes before finalizing, and with finalize set to false the boxes stay as
// the splits left them.
std::unique_ptr<rwtklKdTreeGrid> TreeOver(const double* box, const std::vector<rwtklLibFacet*>& facets,
                                          bool finalize = true) {
  std::unique_ptr<rwtklKdTreeGrid> tree(new rwtklKdTreeGrid(box, 1.0));
  for (rwtklLibFacet* f : facets) tree->Insert(f);
  if (finalize) tree->Finalize(nullptr);
  return tree;
}

}  // namespace

TEST(KdTreeGrid, LongestAxisFavoursTheLaterAxisOnTies) {
  struct Case {
    double d[3];
    int axis;
  };
  const Case cases[] = {{{10, 10, 40}, 2}, {{1, 1, 1}, 2}, {{3, 1, 1}, 0}, {{3, 3, 1}, 1},
                        {{1, 3, 3}, 2},    {{3, 1, 3}, 2}, {{-5, 1, 2}, 0}, {{0, 0, 0}, 2}};
  // Equal sides go to the later axis, so (3, 3, 1) gives 1 and a cube gives 2. Magnitudes count:
  // -5 beats 2.
  for (const Case& c : cases) EXPECT_EQ(rwtklKdTreeGrid::LongestAxis(c.d[0], c.d[1], c.d[2]), c.axis);
}

TEST(KdTreeGrid, TwentyFacetsStayInOneLeafAndTheTwentyFirstSplitsAtTheMiddle) {
  std::vector<Tri> tris;
  // The first ten facets lie at z 5 to 9.5 and the other ten at 30 to 34.5, clearly on either side
  // of the middle at z = 20.
  for (int i = 0; i < 20; ++i)
    tris.push_back(Small(1.0 + 0.3 * (i % 5), 1.0 + 0.3 * (i / 5), i < 10 ? 5.0 + i * 0.5 : 25.0 + i * 0.5));
  tris.push_back({{{2, 2, 19.0}, {3, 2, 21.0}, {2, 3, 21.0}}});  // straddles z = 20
  GridBody body(tris);
  // The helper leaves out triangles the body refuses, and the indices up to 20 used below need
  // them all.
  ASSERT_EQ(body.facets.size(), 21u);
  const double box[6] = {0, 0, 0, 10, 10, 40};
  rwtklKdTreeGrid tree(box, 2.0);
  // The box's longest side is 40, and 40 to the power 3/13 is about 2.34.
  EXPECT_NEAR(tree.GetMinNodeVolume(), std::pow(40.0, 3.0 / 13.0), 1e-12);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(tree.Insert(body.facets[i]));
  EXPECT_EQ(tree.GetNodeCount(), 1);
  EXPECT_EQ(tree.GetLeafItemCount(0), 20);
  // The 21st facet exceeds the leaf limit of 20: the root, node 0, becomes an inner node with two
  // new leaves.
  ASSERT_TRUE(tree.Insert(body.facets[20]));
  ASSERT_EQ(tree.GetNodeCount(), 3);
  const int lower = tree.GetLower(0), upper = tree.GetUpper(0);
  // A node box stores the three minimums, then the three maximums. Index 5 is the largest z and
  // index 2 the smallest, so the two halves meet at z = 20 while x keeps its full range.
  EXPECT_EQ(tree.GetNodeBox(lower)[5], 20.0);
  EXPECT_EQ(tree.GetNodeBox(upper)[2], 20.0);
  EXPECT_EQ(tree.GetNodeBox(lower)[3], 10.0);
  EXPECT_EQ(tree.GetParent(lower), 0);
  // The leaves keep the list order; the straddling facet is in both.
  EXPECT_EQ(tree.GetLeafItemCount(lower), 11);
  // Each leaf holds its own ten facets and the shared one, 22 entries for 21 facets, so a search
  // can meet the same facet twice.
  EXPECT_EQ(tree.GetLeafItemCount(upper), 11);
  EXPECT_EQ(tree.GetLeafItem(lower, tree.GetLeafItemCount(lower) - 1), body.facets[20]);
  EXPECT_EQ(tree.GetLeafItem(upper, tree.GetLeafItemCount(upper) - 1), body.facets[20]);
  EXPECT_EQ(tree.GetLeafItem(lower, 0), body.facets[0]);
}

// The expected volume is the smaller of the longest side to the power 3/13 and the cube of twice
// the mean facet size. For side 1000 the first is about 4.92; with size 5 the second is 1000, so
// the first wins, but with size 0.5 the second is 1 and wins.
TEST(KdTreeGrid, MinimumNodeVolume) {
  struct Case {
    double extent;
    double meanFacetSize;
    double volume;
  };
  const Case cases[] = {{1000.0, 5.0, 4.92388263170674},  // the extent rule
                        {1000.0, 0.5, 1.0},                 // fine facets: a cube of twice their size
                        {40.0, 2.0, 2.342643222241715},
                        {0.0, 1.0, 0.0}};                   // a point box never splits
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extent);
    // The sides differ so that the test shows that only the longest one enters the rule.
    const double box[6] = {0, 0, 0, c.extent, c.extent / 2, c.extent / 4};
    rwtklKdTreeGrid tree(box, c.meanFacetSize);
    EXPECT_NEAR(tree.GetMinNodeVolume(), c.volume, 1e-9);
  }
}

TEST(KdTreeGrid, FinalizeShrinksLeavesToTheirFacets) {
  std::vector<Tri> tris;
  // These 21 facets alone pass the leaf limit. All sides of the box are equal, so the split is
  // across z at 5, with the cluster at z = 1 below it and the lone facet at z = 8 above.
  for (int i = 0; i < 21; ++i) tris.push_back(Small(1.0 + 0.1 * i, 1.0, 1.0));
  tris.push_back(Small(8.0, 8.0, 8.0, 0.5));  // alone in the upper part
  GridBody body(tris);
  const double box[6] = {0, 0, 0, 10, 10, 10};
  auto tree = TreeOver(box, body.facets);
  // Find the leaf that holds only the lone facet.
  bool seen = false;
  for (int n = 0; n < tree->GetNodeCount(); ++n) {
    if (!tree->IsLeaf(n)) continue;
    if (tree->GetLeafItemCount(n) == 1 && tree->GetLeafItem(n, 0) == body.facets.back()) {
      double fb[6];
      body.facets.back()->GetBox(fb);
      // Compared exactly, because shrinking takes the bounds from the facet's own box without any
      // margin.
      for (int i = 0; i < 6; ++i) EXPECT_EQ(tree->GetNodeBox(n)[i], fb[i]) << i;
      seen = true;
    }
    if (tree->GetLeafItemCount(n) == 0) {
      // An empty leaf keeps a box of positive size.
      const double* b = tree->GetNodeBox(n);
      // With no facets to shrink to, the box must not collapse or turn inside out.
      EXPECT_GT(b[3] - b[0], 1.0);
    }
  }
  // Without this flag the loop could pass without having met the lone facet's leaf.
  EXPECT_TRUE(seen);
  rwtklProgressCallback holder = [](int, int) { return 1; };
  tree->Finalize(&holder);
  // Finalize sets the caller's callback variable to null, so a later run that wants progress has
  // to be given it again. The call also shows that an already finalized tree can be finalized once
  // more.
  EXPECT_EQ(holder, nullptr);
}

TEST(KdTreeGrid, FlatBodyNeverSplits) {
  std::vector<Tri> tris;
  // A hundred facets are five times the leaf limit, yet the box has no height and therefore no
  // volume, and the root stays a single leaf.
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) tris.push_back(Small(i, j, 0.0, 0.9));
  GridBody body(tris);
  auto tree = body.MakeGrid(2, 0.0);
  auto* kd = static_cast<rwtklKdTreeGrid*>(tree.get());
  EXPECT_EQ(kd->GetNodeCount(), 1);
  const double o[3] = {3.1, 4.1, 0.0};
  // The radius goes in as the search limit and comes back as the distance found. The point lies
  // inside the triangle that starts at (3, 4), so the true distance is 0.
  double r = 5.0;
  EXPECT_NE(kd->NearestFacetAt(o, &r), nullptr);
  EXPECT_LT(r, 1e-9 + 1.0);
}

TEST(KdTreeGrid, RayQueriesMatchBruteForceOnRandomSoups) {
  const unsigned seeds[] = {11u, 12u, 13u, 14u};
  for (unsigned seed : seeds) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    GridBody body(gridtest::RandomSoup(seed, 600 + 200 * (seed % 3), 10.0, 1.2));
    auto grid = body.MakeGrid(2, 0.0);
    std::mt19937 rng(seed);
    int hits = 0;
    for (int r = 0; r < 300; ++r) {
      rwtklLibFacet* from = body.facets[(r * 37) % body.facets.size()];
      double u[3];
      // Every third ray follows the normal of its starting facet; the others take random
      // directions, so rays cross the splits at all angles.
      if (r % 3 == 0) {
        for (int a = 0; a < 3; ++a) u[a] = from->Normal()[a];
      } else {
        gridtest::RandomUnit(rng, u);
      }
      const double* o = from->Centroid();
      double want = 0.0, got = 0.0;
      // The ray starts on this facet, which is skipped on both sides of the comparison, or it
      // could be reported as its own hit.
      rwtklLibFacet* expected = gridtest::BruteRayTriangle(body.facets, o, u, from, false, &want);
      rwtklLibFacet* hit = grid->FirstHit(o, u, nullptr, &got, from);
      ASSERT_EQ(hit, expected) << "ray " << r;
      // Exact equality works only while the tree and the brute-force loop measure the hit with the
      // same arithmetic; on a miss both must leave 1e9.
      EXPECT_EQ(got, want);
      if (hit) ++hits;
      // LastHit takes no facet to skip, so the reference doesn't skip one either.
      expected = gridtest::BruteRayTriangle(body.facets, o, u, nullptr, true, &want);
      hit = grid->LastHit(o, u, &got);
      ASSERT_EQ(hit, expected) << "ray " << r;
      EXPECT_EQ(got, want);
    }
    // Guards against a run in which nearly all rays miss and the comparison proves little.
    EXPECT_GT(hits, 50);
  }
}

TEST(KdTreeGrid, RaysFromOutsideEveryLeafFindNothing) {
  GridBody plate(vdtest::MakePlate(4.0, 4.0, 1.0, 0.5));
  auto grid = plate.MakeGrid(2, 0.0);
  // The ray points towards the plate but starts below it. A query answers only for an origin
  // inside a leaf box, so nothing is found.
  const double o[3] = {2.0, 2.0, -3.0};
  const double u[3] = {0.0, 0.0, 1.0};
  double sq = 0.0;
  EXPECT_EQ(grid->FirstHit(o, u, nullptr, &sq, nullptr), nullptr);
  EXPECT_EQ(sq, 1e9);
  EXPECT_EQ(grid->LastHit(o, u, &sq), nullptr);
  // A miss is marked by -1e9 here and by 1e9 for the first hit, each the starting value of its own
  // comparison, so callers should test the returned facet.
  EXPECT_EQ(sq, -1e9);
}

TEST(KdTreeGrid, LastHitThroughThreeParallelFacets) {
  std::vector<Tri> tris;
  for (double z : {1.0, 2.0, 3.5}) tris.push_back({{{0, 0, z}, {4, 0, z}, {0, 4, z}}});
  GridBody body(tris);
  auto grid = body.MakeGrid(2, 0.0);
  const double o[3] = {1.0, 1.0, 1.0};  // on the first facet
  const double u[3] = {0.0, 0.0, 1.0};
  double sq = 0.0;
  // The origin is at z = 1 and the farthest facet at 3.5, giving 2.5 squared = 6.25. With the
  // first facet skipped, the nearest is 1 away at z = 2.
  EXPECT_EQ(grid->LastHit(o, u, &sq), body.facets[2]);
  EXPECT_NEAR(sq, 2.5 * 2.5, 1e-12);
  EXPECT_EQ(grid->FirstHit(o, u, nullptr, &sq, body.facets[0]), body.facets[1]);
  EXPECT_NEAR(sq, 1.0, 1e-12);
}

TEST(KdTreeGrid, NearestFacetWithinARadius) {
  GridBody body(gridtest::RandomSoup(21u, 500, 10.0, 1.0));
  auto grid = body.MakeGrid(2, 0.0);
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> inside(0.0, 10.0);
  for (int i = 0; i < 200; ++i) {
    const double p[3] = {inside(rng), inside(rng), inside(rng)};
    double best = 1e300;
    rwtklLibFacet* want = nullptr;
    for (rwtklLibFacet* f : body.facets) {
      // The absolute value keeps a squared distance rounded slightly below zero from turning into
      // NaN under the root.
      const double d = std::sqrt(std::fabs(gridtest::SquaredDistance(f, p)));
      if (d < best) {
        best = d;
        want = f;
      }
    }
    double r = 3.0;
    rwtklLibFacet* got = grid->NearestFacetAt(p, &r);
    // The search needs an improvement of more than the slack of 1e-5, so a facet closer to the
    // limit than that counts as not found.
    if (best < 3.0 - 1e-5) {
      ASSERT_NE(got, nullptr);
      EXPECT_NEAR(r, best, 1e-5);
      // Distances are compared instead of pointers, because within the slack another facet at
      // nearly the same distance is an equally valid answer.
      EXPECT_NEAR(std::sqrt(std::fabs(gridtest::SquaredDistance(got, p))), best, 1e-5);
      (void)want;
    } else {
      EXPECT_EQ(got, nullptr);
      EXPECT_EQ(r, 3.0);
    }
  }
  // A radius already below the slack: true at once, the facet unchanged.
  const double p[3] = {5.0, 5.0, 5.0};
  double tiny = 1e-6;
  rwtklLibFacet* marker = body.facets[3];
  EXPECT_TRUE(grid->NearestFacetWithin(p, &tiny, &marker, 1e-5));
  EXPECT_EQ(marker, body.facets[3]);
  // The same tiny radius gives null here, since this form has no earlier facet to hand back.
  EXPECT_EQ(grid->NearestFacetAt(p, &tiny), nullptr);
  // Nothing within the radius: false, the radius unchanged.
  const double far[3] = {50.0, 50.0, 50.0};
  double radius = 1.0;
  EXPECT_FALSE(grid->NearestFacetWithin(far, &radius, &marker, 1e-5));
  EXPECT_EQ(radius, 1.0);
}

// The sphere test of the clearance: a real emptiness test, compared with brute force.
TEST(KdTreeGridSphere, EmptinessMatchesBruteForce) {
  for (unsigned seed : {31u, 32u, 33u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    GridBody body(gridtest::RandomSoup(seed, 700, 10.0, 1.0));
    auto grid = body.MakeGrid(2, 0.0);
    auto* kd = static_cast<rwtklKdTreeGrid*>(grid.get());
    std::mt19937 rng(seed);
    // Centres reach 1 beyond the cube on every side, so spheres partly or fully outside the facets
    // are covered too.
    std::uniform_real_distribution<double> inside(-1.0, 11.0);
    std::uniform_real_distribution<double> radii(0.05, 2.5);
    int full = 0, empty = 0;
    for (int i = 0; i < 300; ++i) {
      const double c[3] = {inside(rng), inside(rng), inside(rng)};
      const double r = radii(rng);
      // At i = 0 both entries are the same facet, so the list may contain duplicates.
      rwtklLibFacet* exclude[2] = {body.facets[i % body.facets.size()], body.facets[(i * 7) % body.facets.size()]};
      bool touched = false;
      for (rwtklLibFacet* f : body.facets) {
        if (f == exclude[0] || f == exclude[1]) continue;
        // A facet must reach more than 1e-5 into the sphere to count; mere contact leaves it
        // empty.
        if (gridtest::SquaredDistance(f, c) < (r - 1e-5) * (r - 1e-5)) touched = true;
      }
      rwtklLibFacet* found = kd->FindFacetWithin(c, r, exclude, 2);
      EXPECT_EQ(found != nullptr, touched) << "sphere " << i;
      if (found) {
        EXPECT_NE(found, exclude[0]);
        // The found facet need not be the nearest one, only one that lies inside the sphere.
        EXPECT_LT(gridtest::SquaredDistance(found, c), r * r);
        ++full;
      } else {
        ++empty;
      }
    }
    // Both answers must be frequent, or one that never changes could pass.
    EXPECT_GT(full, 20);
    EXPECT_GT(empty, 20);
  }
}

// Two plates with a gap of 3: a sphere resting on the lower plate's top face fits when its
// diameter is below the gap and is blocked by the upper plate otherwise; the plate's own face and
// its flat neighbours never block it.
TEST(KdTreeGridSphere, ClearanceSphereBetweenTwoPlates) {
  vdtest::Part part = vdtest::MakeParallelPlates(10.0, 10.0, 1.0, 3.0, 0.5);
  GridBody lower(part);
  // Both plates in one tree, as the gap run files several bodies.
  GridBody upper([&] {
    vdtest::Part p = part;
    // GridBody reads only the first body of a part, so removing the lower plate leaves the upper
    // one to be loaded.
    p.bodies.erase(p.bodies.begin());
    return p;
  }());
  std::vector<rwtklLibFacet*> all = lower.facets;
  all.insert(all.end(), upper.facets.begin(), upper.facets.end());
  // The height is plate 1, gap 3 and plate 1, together 5.
  const double box[6] = {0, 0, 0, 10, 10, 5};
  auto tree = TreeOver(box, all);
  rwtklLibFacet* top = nullptr;
  for (rwtklLibFacet* f : lower.facets) {
    const double* c = f->Centroid();
    // Stored normals point into the material, so the top face of the lower plate has a normal
    // towards negative z. The limits on x and y pick a facet near the middle, away from the
    // borders.
    if (f->Normal()[2] < -0.99 && std::fabs(c[0] - 5.0) < 0.6 && std::fabs(c[1] - 5.0) < 0.6) top = f;
  }
  ASSERT_NE(top, nullptr);
  const double* o = top->Centroid();
  struct Case {
    double diameter;
    bool empty;
  };
  const Case cases[] = {{0.5, true}, {2.9, true}, {3.1, false}, {8.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diameter);
    // The centre lies outside the material, against the normal.
    const double centre[3] = {o[0] - c.diameter / 2 * top->Normal()[0], o[1] - c.diameter / 2 * top->Normal()[1],
                              o[2] - c.diameter / 2 * top->Normal()[2]};
    // The centre is one radius away from the surface, so the sphere touches the plate at o and
    // reaches one diameter into the gap: 2.9 stays short of the other plate and 3.1 enters it.
    EXPECT_EQ(tree->IsSphereEmpty(top, o, centre, c.diameter / 2), c.empty);
  }
}

// Queries only read the tree: many threads at once give the serial answers.
TEST(KdTreeGrid, ConcurrentQueriesGiveTheSerialAnswers) {
  GridBody body(gridtest::RandomSoup(41u, 3000, 10.0, 0.8));
  auto grid = body.MakeGrid(2, 0.0);
  auto* kd = static_cast<rwtklKdTreeGrid*>(grid.get());
  const int n = static_cast<int>(body.facets.size());
  std::vector<rwtklLibFacet*> serialHit(n), parallelHit(n), serialNear(n), parallelNear(n);
  std::vector<double> serialR(n), parallelR(n);
  // Iteration i writes only element i of each result vector and the hit facet of facet i, so
  // threads never write to the same place.
  auto run = [&](int i, std::vector<rwtklLibFacet*>& hit, std::vector<rwtklLibFacet*>& nearest,
                 std::vector<double>& radius) {
    rwtklLibFacet* f = body.facets[i];
    double sq = 0.0;
    hit[i] = kd->FirstHit(f->Centroid(), f->Normal(), nullptr, &sq, f);
    double r = 1.5;
    // The shift of 0.3 moves the point off the facet's centroid, so the nearest facet is not
    // always the starting one.
    const double p[3] = {f->Centroid()[0] + 0.3, f->Centroid()[1], f->Centroid()[2]};
    nearest[i] = kd->NearestFacetAt(p, &r);
    rwtklLibFacet* ex[1] = {f};
    // The nearest radius is at most 1.5, so adding 1000 stores the yes or no of the sphere test in
    // the same number, and one comparison covers both.
    radius[i] = r + (kd->FindFacetWithin(p, 0.7, ex, 1) ? 1000.0 : 0.0);
    // The sphere search writes only the measured facet's hit facet.
    double a[3];
    f->GetRayOrigin(a);
    double b[3] = {a[0] + 2.0 * f->Normal()[0], a[1] + 2.0 * f->Normal()[1], a[2] + 2.0 * f->Normal()[2]};
    // Cleared first, because the serial pass leaves its answer on the facet and the parallel pass
    // could otherwise read that instead of its own.
    f->SetHitFacet(nullptr);
    radius[i] += 1e6 * kd->LargestFreeSegment(nullptr, f, a, b);
    // Without a new hit facet the first-hit result stays, so the vector always holds an answer of
    // this iteration.
    hit[i] = f->GetHitFacet() ? f->GetHitFacet() : hit[i];
  };
  for (int i = 0; i < n; ++i) run(i, serialHit, serialNear, serialR);
#pragma omp parallel for schedule(static) num_threads(8)
  for (int i = 0; i < n; ++i) run(i, parallelHit, parallelNear, parallelR);
  // The radii are compared exactly too: each iteration does the same arithmetic in the same order,
  // whichever thread runs it.
  EXPECT_EQ(serialHit, parallelHit);
  EXPECT_EQ(serialNear, parallelNear);
  EXPECT_EQ(serialR, parallelR);
}

TEST(KdTreeGrid, DegenerateBodies) {
  GridBody empty(std::vector<Tri>{});
  auto grid = empty.MakeGrid(2, 0.0);
  const double o[3] = {0.0, 0.0, 0.0};
  const double u[3] = {0.0, 0.0, 1.0};
  double sq = 0.0;
  EXPECT_EQ(grid->FirstHit(o, u, nullptr, &sq, nullptr), nullptr);
  double r = 10.0;
  EXPECT_EQ(grid->NearestFacetAt(o, &r), nullptr);
  // With no facets every sphere is empty, and null is accepted for the facet to pass by.
  EXPECT_TRUE(grid->IsSphereEmpty(nullptr, o, o, 1.0));
  EXPECT_TRUE(grid->IsValid());
  EXPECT_EQ(grid->GetType(), 2);
  EXPECT_EQ(grid->GetCellSize(), 0.0);

  GridBody single(std::vector<Tri>{{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}});
  auto one = single.MakeGrid(2, 0.0);
  // The point lies in the facet's own plane, at z = 0.
  const double below[3] = {0.2, 0.2, 0.0};
  // The box is flat: the ray from inside the facet's plane finds nothing ahead.
  EXPECT_EQ(one->FirstHit(below, u, nullptr, &sq, nullptr), nullptr);
  const double c[3] = {0.2, 0.2, 0.5};
  // The centre is 0.5 above the facet and the radius is 0.6, so the facet reaches into the sphere
  // and blocks it unless it is passed as the sphere's own.
  EXPECT_FALSE(one->IsSphereEmpty(nullptr, o, c, 0.6));
  EXPECT_TRUE(one->IsSphereEmpty(single.facets[0], o, c, 0.6)) << "the facet itself is passed by";
}

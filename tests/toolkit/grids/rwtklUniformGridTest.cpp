// Uniform grid: cell planning, cells at a point, the ray walk against brute force, the sampled
// sphere test and the bisection of the largest free segment.
#include <gtest/gtest.h>

#include <cmath>

#include "grids/rwtklGridTestUtil.h"
#include "grids/rwtklUniformGrid.h"

using gridtest::GridBody;
using gridtest::Tri;

namespace {

// Unit cube centred on the origin: every face at +-0.5.
GridBody CenteredCube() {
  vdtest::Part part = vdtest::MakeCube(1.0, 0.25);
  vdtest::Translate(part, -0.5, -0.5, -0.5);
  return GridBody(part);
}

}  // namespace

TEST(UniformGridPlan, CellCountsStayBoundedAndFlatAxesGetOneCell) {
  struct Case {
    const char* name;
    double box[6];
    double size;
    double expectSize;  // 0: not checked
    int expectCounts[3];  // 0: not checked
  };
  const Case cases[] = {
      {"plain", {0, 0, 0, 10, 5, 2}, 1.0, 1.0, {10, 5, 2}},
      {"volume cap", {0, 0, 0, 100, 100, 100}, 0.1, 100.0 / std::cbrt(200000.0), {59, 59, 59}},
      {"flat z", {0, 0, 0, 1000, 1000, 0}, 0.01, 0.0, {0, 0, 1}},
      {"long thin", {0, 0, 0, 1e6, 1e-3, 1e-3}, 1e-4, 0.0, {0, 1, 1}},
      {"needle along y", {0, 0, 0, 1e-3, 1e7, 0}, 1e-5, 0.0, {1, 0, 1}},
      {"point box", {1, 1, 1, 1, 1, 1}, 0.5, 0.5, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double s = 0.0;
    int n[3];
    ASSERT_TRUE(rwtklUniformGrid::PlanCells(c.box, c.size, 200000.0, &s, n));
    EXPECT_GT(s, 0.0);
    if (c.expectSize > 0.0) {
      EXPECT_NEAR(s, c.expectSize, 1e-9);
    }
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(n[a], 1);
      if (c.expectCounts[a] > 0) {
        EXPECT_EQ(n[a], c.expectCounts[a]) << "axis " << a;
      }
    }
    EXPECT_LE(double(n[0]) * n[1] * n[2], 250000.0);
    // The cells cover the box.
    for (int a = 0; a < 3; ++a) EXPECT_GE(n[a] * s, c.box[a + 3] - c.box[a] - 1e-9);
  }
  double s = 0.0;
  int n[3];
  const double empty[6] = {1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
  const double box[6] = {0, 0, 0, 1, 1, 1};
  EXPECT_FALSE(rwtklUniformGrid::PlanCells(empty, 1.0, 200000.0, &s, n));
  EXPECT_FALSE(rwtklUniformGrid::PlanCells(box, 0.0, 200000.0, &s, n));
  EXPECT_FALSE(rwtklUniformGrid::PlanCells(box, -1.0, 200000.0, &s, n));
}

TEST(UniformGrid, ValidityAndFactory) {
  const double box[6] = {0, 0, 0, 4, 4, 0};  // flat: still a valid grid of one layer
  rwtklUniformGrid flat(box, 1.0);
  EXPECT_TRUE(flat.IsValid());
  EXPECT_EQ(flat.GetCountZ(), 1);
  rwtklUniformGrid none(box, 0.0);
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(rwtklCreateGrid(nullptr, 1.0, 7), nullptr);
  rwtklGrid* grid = rwtklCreateGrid(nullptr, 1.0, 0);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetType(), 0);
  EXPECT_FALSE(grid->IsValid());
  rwtklDeleteGrid(&grid);
  EXPECT_EQ(grid, nullptr);
  rwtklDeleteGrid(&grid);  // a null grid is left alone
}

TEST(UniformGrid, CellsAtPointBoundaries) {
  const double box[6] = {0, 0, 0, 4, 4, 4};
  rwtklUniformGrid grid(box, 1.0);
  struct Case {
    const char* name;
    double p[3];
    int expected;
  };
  const Case cases[] = {
      {"inside", {0.5, 0.5, 0.5}, 1},
      {"on an interior plane", {2.0, 0.5, 0.5}, 2},
      {"just below that plane", {2.0 - 1e-6, 0.5, 0.5}, 1},
      {"on an edge of cells", {2.0, 2.0, 0.5}, 4},
      {"on a corner of cells", {1.0, 2.0, 3.0}, 8},
      {"on the minimum face", {0.0, 0.5, 0.5}, 1},
      {"1e-6 beyond the maximum face", {4.0 + 1e-6, 0.5, 0.5}, 1},
      {"2e-5 beyond the maximum face", {4.0 + 2e-5, 0.5, 0.5}, 0},
      {"below the grid", {-2e-5, 0.5, 0.5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vdPtrArray cells;
    grid.CollectCellsAt(c.p, &cells);
    EXPECT_EQ(cells.GetCount(), c.expected);
  }
  vdPtrArray cells;
  const double p[3] = {2.0, 0.5, 0.5};
  grid.CollectCellsAt(p, &cells);
  ASSERT_EQ(cells.GetCount(), 2);
  EXPECT_EQ(static_cast<rwtklCell*>(cells[0])->m_i, 1);
  EXPECT_EQ(static_cast<rwtklCell*>(cells[1])->m_i, 2);
}

TEST(UniformGrid, RayThroughUnitCubeHitsAtHalf) {
  GridBody cube = CenteredCube();
  auto grid = cube.MakeGrid(0, 0.1);
  ASSERT_TRUE(grid->IsValid());
  const double o[3] = {0.0, 0.0, 0.0};
  const double dirs[][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const auto& u : dirs) {
    double sq = 0.0;
    rwtklLibFacet* hit = grid->FirstHit(o, u, nullptr, &sq, nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(sq, 0.25, 1e-12);
    // The hit facet faces the ray: its normal (into the material) points back at the origin.
    EXPECT_NEAR(rwtklDot(hit->Normal(), u), -1.0, 1e-12);
  }
  // From every facet along its normal the opposite face lies 1 away.
  for (rwtklLibFacet* f : cube.facets) {
    double sq = 0.0;
    rwtklLibFacet* hit = grid->FirstHit(f->Centroid(), f->Normal(), nullptr, &sq, f);
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(sq, 1.0, 1e-12);
  }
  // A ray leaving the cube from outside meets nothing.
  const double outside[3] = {0.0, 0.0, 3.0};
  const double up[3] = {0.0, 0.0, 1.0};
  double sq = 0.0;
  EXPECT_EQ(grid->FirstHit(outside, up, nullptr, &sq, nullptr), nullptr);
  EXPECT_EQ(sq, 1e9);
}

TEST(UniformGrid, NearHitWinsAndAFacetAcrossCellsCountsOnce) {
  // Two big parallel squares at z = 1 and z = 2, each spanning many cells.
  std::vector<Tri> tris;
  for (double z : {1.0, 2.0}) {
    tris.push_back({{{0, 0, z}, {10, 0, z}, {10, 10, z}}});
    tris.push_back({{{0, 0, z}, {10, 10, z}, {0, 10, z}}});
  }
  tris.push_back({{{0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}}});
  GridBody body(tris);
  auto grid = body.MakeGrid(0, 0.5);
  const double o[3] = {3.3, 6.1, 0.2};
  const double u[3] = {0.0, 0.0, 1.0};
  double sq = 0.0;
  rwtklLibFacet* hit = grid->FirstHit(o, u, nullptr, &sq, nullptr);
  ASSERT_NE(hit, nullptr);
  EXPECT_NEAR(sq, 0.64, 1e-12);
  EXPECT_NEAR(hit->Centroid()[2], 1.0, 1e-12);
  // Skipping the near facet finds the far square.
  hit = grid->FirstHit(o, u, nullptr, &sq, hit);
  ASSERT_NE(hit, nullptr);
  EXPECT_NEAR(sq, 1.8 * 1.8, 1e-12);
  EXPECT_NEAR(hit->Centroid()[2], 2.0, 1e-12) << "the other half of the near square is not on the ray";
  // A ray parallel to two axes walks along the third: along x inside the slab between squares.
  const double o2[3] = {0.1, 5.05, 1.5};
  const double ux[3] = {1.0, 0.0, 0.0};
  EXPECT_EQ(grid->FirstHit(o2, ux, nullptr, &sq, nullptr), nullptr);
  EXPECT_EQ(sq, 1e9);
}

// The walk stops early once no farther cell can hold a nearer hit; its answers must equal the
// brute-force nearest hit over all facets with the same hit rule.
TEST(UniformGrid, RayWalkMatchesBruteForceOnRandomSoups) {
  struct Case {
    unsigned seed;
    int triangles;
    double size;  // triangle size
    double cell;
  };
  const Case cases[] = {{1u, 300, 1.5, 0.5}, {2u, 800, 0.8, 0.3}, {3u, 200, 4.0, 0.2},
                        {4u, 500, 1.0, 2.5}, {5u, 2500, 0.7, 0.05}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed);
    GridBody body(gridtest::RandomSoup(c.seed, c.triangles, 10.0, c.size));
    auto grid = body.MakeGrid(0, c.cell);
    ASSERT_TRUE(grid->IsValid());
    std::mt19937 rng(c.seed * 7919u);
    std::uniform_real_distribution<double> inside(0.0, 10.0);
    int hits = 0;
    for (int r = 0; r < 400; ++r) {
      double o[3] = {inside(rng), inside(rng), inside(rng)};
      double u[3];
      gridtest::RandomUnit(rng, u);
      rwtklLibFacet* skip = nullptr;
      if (r % 2 == 0) {
        // Half the rays start on a facet along its normal, as the operations fire them.
        skip = body.facets[r % body.facets.size()];
        for (int a = 0; a < 3; ++a) {
          o[a] = skip->Centroid()[a];
          u[a] = skip->Normal()[a];
        }
      }
      if (r % 7 == 0) {
        // Some rays run along an axis, over cell boundaries.
        u[0] = u[1] = u[2] = 0.0;
        u[r % 3] = (r % 2) ? 1.0 : -1.0;
      }
      double expected = 0.0, got = 0.0;
      rwtklLibFacet* want = gridtest::BruteFirstHitByPlane(body.facets, o, u, skip, &expected);
      rwtklLibFacet* hit = grid->FirstHit(o, u, nullptr, &got, skip);
      ASSERT_EQ(hit, want) << "ray " << r;
      EXPECT_EQ(got, expected) << "ray " << r;
      if (hit) ++hits;
      // Bounded by a hit known at half, exactly at, or twice the distance (or far off): the
      // same hit when it is strictly nearer than the bound, else none.
      const double factors[4] = {0.25, 1.0, 4.0, 0.0};
      for (double factor : factors) {
        const double bound = want ? (factor > 0.0 ? expected * factor : 1e8) : 50.0;
        double below = 0.0;
        rwtklLibFacet* nearer = static_cast<rwtklUniformGrid*>(grid.get())->FirstHitBelow(o, u, bound, &below, skip);
        const bool wanted = want && expected < bound;
        ASSERT_EQ(nearer, wanted ? want : nullptr) << "ray " << r << " bound " << bound;
        EXPECT_EQ(below, wanted ? expected : 1e9) << "ray " << r << " bound " << bound;
      }
    }
    EXPECT_GT(hits, 50);
  }
}

TEST(UniformGrid, SphereTestIgnoresParallelFacetsAndSeesOthers) {
  // A 10 x 10 x 1 plate: a sphere resting on the bottom face is touched only by the top face.
  GridBody plate(vdtest::MakePlate(10.0, 10.0, 1.0, 0.5));
  auto grid = plate.MakeGrid(0, 0.25);
  rwtklLibFacet* bottom = nullptr;
  for (rwtklLibFacet* f : plate.facets) {
    const double* c = f->Centroid();
    if (f->Normal()[2] > 0.99 && std::fabs(c[0] - 5.0) < 1.0 && std::fabs(c[1] - 5.0) < 1.0) bottom = f;
  }
  ASSERT_NE(bottom, nullptr);
  const double* a = bottom->Centroid();
  struct Case {
    double radius;
    bool empty;
  };
  const Case cases[] = {{0.3, true}, {0.45, true}, {0.6, false}, {2.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    const double centre[3] = {a[0], a[1], a[2] + c.radius};
    EXPECT_EQ(grid->IsSphereEmpty(bottom, a, centre, c.radius), c.empty);
  }
}

TEST(UniformGrid, LargestFreeSegmentBisectsTowardsTheWall) {
  GridBody plate(vdtest::MakePlate(10.0, 10.0, 2.0, 0.5));
  auto grid = plate.MakeGrid(0, 0.25);
  rwtklLibFacet* bottom = nullptr;
  for (rwtklLibFacet* f : plate.facets) {
    const double* c = f->Centroid();
    if (f->Normal()[2] > 0.99 && std::fabs(c[0] - 5.0) < 1.0 && std::fabs(c[1] - 5.0) < 1.0) bottom = f;
  }
  ASSERT_NE(bottom, nullptr);
  rwtklOperationParams params;
  params.m_minThickness = 0.01;
  const double* a = bottom->Centroid();
  // The wall lies at 2: the sphere between the faces has radius 1 (within the bisection's step).
  double b[3] = {a[0], a[1], a[2] + 2.0};
  const double r = grid->LargestFreeSegment(&params, bottom, a, b);
  EXPECT_NEAR(r, 1.0, 0.01);
  // With the end point far below the top every sphere is empty and the radius approaches |AB|.
  double near[3] = {a[0], a[1], a[2] + 0.8};
  const double r2 = grid->LargestFreeSegment(&params, bottom, a, near);
  EXPECT_GT(r2, 0.4);
  EXPECT_LE(r2, 0.8);
  EXPECT_GT(r2, 0.8 - 0.02);
}

TEST(UniformGrid, DegenerateBodies) {
  // A single facet: a ray through it hits, a ray beside it does not.
  GridBody single(std::vector<Tri>{{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}});
  auto grid = single.MakeGrid(0, 0.1);
  ASSERT_TRUE(grid->IsValid());  // the box is flat on z, the grid one cell thick
  // The one layer of cells reaches a cell size above the facet's plane.
  const double o[3] = {0.2, 0.2, 0.05};
  const double u[3] = {0.0, 0.0, -1.0};
  double sq = 0.0;
  EXPECT_EQ(grid->FirstHit(o, u, nullptr, &sq, nullptr), single.facets[0]);
  EXPECT_NEAR(sq, 0.0025, 1e-12);
  const double o2[3] = {0.2, 0.2, 0.0};
  const double up[3] = {0.0, 0.0, 1.0};
  EXPECT_EQ(grid->FirstHit(o2, up, nullptr, &sq, nullptr), nullptr)
      << "a ray from the facet's plane does not hit it";
  const double beside[3] = {0.9, 0.9, 0.05};
  EXPECT_EQ(grid->FirstHit(beside, u, nullptr, &sq, nullptr), nullptr);
  // An empty body: nothing to find, nothing breaks.
  GridBody empty(std::vector<Tri>{});
  auto none = empty.MakeGrid(0, 0.5);
  EXPECT_EQ(none->FirstHit(o, u, nullptr, &sq, nullptr), nullptr);
  const double c[3] = {0.0, 0.0, 0.0};
  EXPECT_TRUE(none->IsSphereEmpty(nullptr, c, c, 1.0));
}

// Grids live in the scaled units of the computation; a model point is converted before a query
// and distances are converted back.
TEST(UniformGrid, QueriesInScaledUnitsThroughTheConversionHook) {
  vdtest::Part part = vdtest::MakePlate(4.0, 4.0, 0.5, 0.5);
  vdtest::Part scaled = part;
  vdtest::Scale(scaled, 10.0);
  GridBody body(scaled);
  auto grid = body.MakeGrid(0, 2.5);
  const double modelPoint[3] = {1.3, 2.1, 0.0};  // on the bottom face in model units
  double p[3];
  rwtklGridPointFromModel(modelPoint, 10.0, p);
  vdPtrArray cells;
  grid->CollectCellsAt(p, &cells);
  ASSERT_GT(cells.GetCount(), 0);
  bool found = false;
  for (int i = 0; i < cells.GetCount(); ++i) {
    rwtklCell* cell = static_cast<rwtklCell*>(cells[i]);
    for (int j = 0; j < cell->Count(); ++j) {
      double out[3];
      const double *a, *b, *c;
      gridtest::Corners(cell->Get(j), &a, &b, &c);
      if (rwtklClosestPointOnTriangle(p, a, b, c, out) < 1e-12) found = true;
    }
  }
  EXPECT_TRUE(found);
  const double down[3] = {0.0, 0.0, -1.0};
  const double above[3] = {p[0], p[1], p[2] + 1.0};
  double sq = 0.0;
  ASSERT_NE(grid->FirstHit(above, down, nullptr, &sq, nullptr), nullptr);
  EXPECT_NEAR(rwtklGridDistanceToModel(std::sqrt(sq), 10.0), 0.1, 1e-12);
  double same[3];
  rwtklGridPointFromModel(modelPoint, -1.0, same);  // a scale not yet computed counts as 1
  EXPECT_EQ(same[0], modelPoint[0]);
}

// Queries only read the grid (the sphere test keeps its visited cells on the stack): many threads
// at once give the serial answers.
TEST(UniformGrid, ConcurrentQueriesGiveTheSerialAnswers) {
  GridBody body(gridtest::RandomSoup(61u, 3000, 10.0, 0.8));
  auto grid = body.MakeGrid(0, 0.3);
  const int n = static_cast<int>(body.facets.size());
  std::vector<rwtklLibFacet*> serialHit(n), parallelHit(n);
  std::vector<int> serialEmpty(n), parallelEmpty(n);
  auto run = [&](int i, std::vector<rwtklLibFacet*>& hit, std::vector<int>& empty) {
    rwtklLibFacet* f = body.facets[i];
    double sq = 0.0;
    hit[i] = grid->FirstHit(f->Centroid(), f->Normal(), nullptr, &sq, f);
    const double c[3] = {f->Centroid()[0] + 0.4 * f->Normal()[0], f->Centroid()[1] + 0.4 * f->Normal()[1],
                         f->Centroid()[2] + 0.4 * f->Normal()[2]};
    empty[i] = grid->IsSphereEmpty(f, f->Centroid(), c, 0.4) ? 1 : 0;
  };
  for (int i = 0; i < n; ++i) run(i, serialHit, serialEmpty);
#pragma omp parallel for schedule(static) num_threads(8)
  for (int i = 0; i < n; ++i) run(i, parallelHit, parallelEmpty);
  EXPECT_EQ(serialHit, parallelHit);
  EXPECT_EQ(serialEmpty, parallelEmpty);
  int empties = 0;
  for (int e : serialEmpty) empties += e;
  EXPECT_GT(empties, 0);
  EXPECT_LT(empties, n);
}

// A facet inserted after Finalize is filed by the next Finalize, behind the facets filed before.
TEST(UniformGrid, InsertAfterFinalize) {
  std::vector<Tri> tris = {{{{0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}}}, {{{4, 4, 4}, {3.9, 4, 4}, {4, 3.9, 4}}},
                           {{{1, 1, 2}, {3, 1, 2}, {1, 3, 2}}}, {{{1, 1, 3}, {3, 1, 3}, {1, 3, 3}}}};
  GridBody body(tris);
  std::unique_ptr<rwtklGrid> grid(rwtklCreateGrid(body.body.get(), 2.0, 0));
  grid->Insert(body.facets[0]);
  grid->Insert(body.facets[1]);
  grid->Insert(body.facets[3]);
  grid->Finalize(nullptr);
  const double o[3] = {1.5, 1.5, 1.0}, u[3] = {0.0, 0.0, 1.0};
  double sq = 0.0;
  EXPECT_EQ(grid->FirstHit(o, u, nullptr, &sq, nullptr), body.facets[3]);
  grid->Insert(body.facets[2]);
  grid->Finalize(nullptr);
  EXPECT_EQ(grid->FirstHit(o, u, nullptr, &sq, nullptr), body.facets[2]);
  EXPECT_NEAR(sq, 1.0, 1e-12);
  // Each cell lists its facets in insertion order.
  vdPtrArray cells;
  const double p[3] = {1.6, 1.6, 2.5};  // in the cell holding both squares
  grid->CollectCellsAt(p, &cells);
  bool seen = false;
  for (int i = 0; i < cells.GetCount(); ++i) {
    rwtklCell* cell = static_cast<rwtklCell*>(cells[i]);
    for (int j = 0; j + 1 < cell->Count(); ++j) {
      if (cell->Get(j) == body.facets[3] && cell->Get(j + 1) == body.facets[2]) seen = true;
      EXPECT_NE(cell->Get(j + 1), body.facets[3]) << "the later facet comes last";
    }
  }
  EXPECT_TRUE(seen);
}

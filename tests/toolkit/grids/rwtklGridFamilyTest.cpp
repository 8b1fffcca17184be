// The grids the factory offers beside the uniform and kd-tree grids (two-level, multi-grid), the
// planar grid of section faces, and the factory itself.
#include <gtest/gtest.h>

#include <cmath>

#include "grids/rwtkl2DGrid.h"
#include "grids/rwtklGridTestUtil.h"
#include "grids/rwtklMultiGrid.h"
#include "grids/rwtklTwoLevelGrid.h"
#include "grids/rwtklUniformGrid.h"
#include "mesh/rwtklEdge.h"

using gridtest::GridBody;
using gridtest::Tri;

TEST(GridFactory, TypesAndDeletion) {
  GridBody plate(vdtest::MakePlate(10.0, 10.0, 1.0, 1.0));
  for (int type = 0; type < 4; ++type) {
    SCOPED_TRACE(type);
    rwtklGrid* grid = rwtklCreateGrid(plate.body.get(), 0.5, type);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetType(), type);
    rwtklDeleteGrid(&grid);
    EXPECT_EQ(grid, nullptr);
  }
  EXPECT_EQ(rwtklCreateGrid(plate.body.get(), 0.5, 4), nullptr);
  EXPECT_EQ(rwtklCreateGrid(plate.body.get(), 0.5, -1), nullptr);
  rwtklGrid* none = nullptr;
  rwtklDeleteGrid(&none);
  rwtklDeleteGrid(nullptr);
}

TEST(TwoLevelGrid, RefinesOccupiedCellsAndFindsTheirFacets) {
  GridBody plate(vdtest::MakePlate(10.0, 10.0, 1.0, 0.5));
  auto grid = plate.MakeGrid(1, 0.2);
  auto* two = static_cast<rwtklTwoLevelGrid*>(grid.get());
  ASSERT_TRUE(two->IsValid());
  EXPECT_GT(two->GetCellSize(), two->GetSubCellSize());
  double sq = 0.0;
  const double o[3] = {5.0, 5.0, 0.5}, u[3] = {0.0, 0.0, 1.0};
  EXPECT_EQ(grid->FirstHit(o, u, nullptr, &sq, nullptr), nullptr) << "the two-level grid has no ray walk";
  EXPECT_EQ(sq, 1e9);
  // The cells at a point on the bottom face are sub-cells holding the facet under the point.
  const double p[3] = {3.3, 4.4, 0.0};
  vdPtrArray cells;
  grid->CollectCellsAt(p, &cells);
  ASSERT_GT(cells.GetCount(), 0);
  bool found = false;
  for (int i = 0; i < cells.GetCount(); ++i) {
    rwtklCell* cell = static_cast<rwtklCell*>(cells[i]);
    for (int j = 0; j < cell->Count(); ++j)
      if (gridtest::SquaredDistance(cell->Get(j), p) < 1e-12) found = true;
  }
  EXPECT_TRUE(found);
  // Sphere test: resting on the bottom face the sphere is empty until it reaches the top.
  rwtklLibFacet* bottom = nullptr;
  for (rwtklLibFacet* f : plate.facets)
    if (f->Normal()[2] > 0.99 && std::hypot(f->Centroid()[0] - 5.0, f->Centroid()[1] - 5.0) < 0.5) bottom = f;
  ASSERT_NE(bottom, nullptr);
  const double* a = bottom->Centroid();
  for (double r : {0.3, 0.7}) {
    const double c[3] = {a[0], a[1], a[2] + r};
    EXPECT_EQ(grid->IsSphereEmpty(bottom, a, c, r), r < 0.5) << r;
  }
}

TEST(TwoLevelGrid, FlatAndEmptyBodies) {
  GridBody flat(std::vector<Tri>{{{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}}});
  auto grid = flat.MakeGrid(1, 0.5);
  EXPECT_TRUE(grid->IsValid());
  const double p[3] = {1.0, 1.0, 0.0};
  vdPtrArray cells;
  grid->CollectCellsAt(p, &cells);
  EXPECT_GT(cells.GetCount(), 0);
  GridBody empty(std::vector<Tri>{});
  auto none = empty.MakeGrid(1, 0.5);
  vdPtrArray nothing;
  none->CollectCellsAt(p, &nothing);
  EXPECT_EQ(nothing.GetCount(), 0);
  rwtklTwoLevelGrid invalid(static_cast<rwtklLibBody*>(nullptr), 1.0);
  EXPECT_FALSE(invalid.IsValid());
}

TEST(MultiGrid, CellSizesDoubleTheirFactor) {
  struct Case {
    double size;
    std::vector<double> expected;
  };
  const Case cases[] = {{1.0, {1, 2, 8, 64, 1024}}, {30.0, {30, 60, 240}}, {100.0, {}}, {250.0, {}}};
  const double box[6] = {0, 0, 0, 100, 40, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    rwtklMultiGrid grid(box, c.size);
    ASSERT_EQ(grid.GetGridCount(), static_cast<int>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      // Large requested sizes are capped only by the cell count rule, never below the request.
      EXPECT_GE(grid.GetGrid(static_cast<int>(i))->GetCellSize(), c.expected[i] - 1e-12);
    }
    EXPECT_TRUE(grid.IsValid());
  }
  rwtklMultiGrid none(box, 0.0);
  EXPECT_EQ(none.GetGridCount(), 0);
  EXPECT_TRUE(none.IsValid());
  const double o[3] = {1, 1, 1}, u[3] = {1, 0, 0};
  double sq = 0.0;
  EXPECT_EQ(none.FirstHit(o, u, nullptr, &sq, nullptr), nullptr);
  EXPECT_EQ(sq, 1e9);
  EXPECT_TRUE(none.IsSphereEmpty(nullptr, o, o, 1.0));
}

TEST(MultiGrid, AnswersLikeItsUniformGrids) {
  GridBody cube([] {
    vdtest::Part part = vdtest::MakeCube(1.0, 0.25);
    vdtest::Translate(part, -0.5, -0.5, -0.5);
    return part;
  }());
  auto grid = cube.MakeGrid(3, 0.05);
  ASSERT_GT(static_cast<rwtklMultiGrid*>(grid.get())->GetGridCount(), 1);
  const double o[3] = {0, 0, 0}, u[3] = {0, 1, 0};
  double sq = 0.0;
  ASSERT_NE(grid->FirstHit(o, u, nullptr, &sq, nullptr), nullptr);
  EXPECT_NEAR(sq, 0.25, 1e-12);
  EXPECT_TRUE(grid->IsSphereEmpty(nullptr, o, o, 0.4));
  EXPECT_FALSE(grid->IsSphereEmpty(nullptr, o, o, 0.6));
}

TEST(PlanarGrid, CellsFollowTheShorterSide) {
  struct Case {
    double w, h;
    double size;
    int columns, rows;
  };
  const Case cases[] = {{3.0, 1.0, 0.1, 30, 10}, {1.0, 0.25, 0.025, 40, 10}, {2.55, 1.0, 0.1, 26, 10},
                        {1.0, 3.0, 0.1, 10, 30}, {2.0, 2.0, 0.2, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    rwtkl2DGrid grid(1.0, 2.0, 1.0 + c.w, 2.0 + c.h);
    EXPECT_NEAR(grid.GetCellSize(), c.size, 1e-15);
    EXPECT_EQ(grid.GetColumnCount(), c.columns);
    EXPECT_EQ(grid.GetRowCount(), c.rows);
    EXPECT_EQ(grid.GetCell(c.columns, 0), nullptr);
    EXPECT_NE(grid.GetCell(c.columns - 1, c.rows - 1), nullptr);
  }
  rwtkl2DGrid grid(0.0, 0.0, 3.0, 1.0);
  int i = -1, j = -1;
  const double onLine[3] = {0.1, 0.05, 0.0};  // on x = x0 + s: column 0
  grid.CellAt(onLine, &i, &j);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(j, 0);
  const double far[3] = {99.0, -5.0, 0.0};  // clamped
  EXPECT_NE(grid.CellAt(far, &i, &j), nullptr);
  EXPECT_EQ(i, 29);
  EXPECT_EQ(j, 0);
}

TEST(PlanarGrid, EdgeMarkersGoIntoTheCellsTheirEdgesTouch) {
  rwtkl2DGrid grid(0.0, 0.0, 1.0, 1.0);  // 10 x 10 cells of 0.1
  // A diagonal across the 3 x 3 block of cells (2..4, 2..4), from corner to corner of the block.
  const rwtklEdge diagonal(0.205, 0.21, 0.495, 0.49, 0);
  int marker = 0;
  grid.AddEdgeMarker(&marker, &diagonal);
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(grid.GetCell(k, k)->GetMarkerCount(), 1) << k;
  // The block's other corner cells lie away from the diagonal.
  EXPECT_EQ(grid.GetCell(2, 4)->GetMarkerCount(), 0);
  EXPECT_EQ(grid.GetCell(4, 2)->GetMarkerCount(), 0);
  EXPECT_EQ(grid.GetCell(5, 5)->GetMarkerCount(), 0);
  int corner = 0;
  const double point[3] = {0.75, 0.15, 0.0};
  grid.AddPointMarker(&corner, point);
  EXPECT_EQ(grid.GetCell(7, 1)->GetMarker(0), &corner);
  // Segment tests against a unit square: crossing the top side between the corners touches, a
  // crossing beyond x1 + 1e-5 does not, an end 0.5e-5 outside the corner counts.
  const double s1[3] = {0.5, 2.0, 0.0}, e1[3] = {0.6, -1.0, 0.0};
  const double s2[3] = {1.1, 2.0, 0.0}, e2[3] = {1.2, 0.5, 0.0};
  const double s3[3] = {-0.5e-5, -0.5e-5, 0.0}, e3[3] = {-3.0, -2.0, 0.0};
  EXPECT_TRUE(rwtkl2DCell::TouchesSegment(0, 0, 1, 1, s1, e1));
  EXPECT_FALSE(rwtkl2DCell::TouchesSegment(0, 0, 1, 1, s2, e2));
  EXPECT_TRUE(rwtkl2DCell::TouchesSegment(0, 0, 1, 1, s3, e3));
}

// Uniform grid cells: how many a grid plans for a known facet count, and the cell views that
// GetCell and CollectCellsAt hand out over the grid's packed facet block.
#include <gtest/gtest.h>

#include "grids/rwtklGridTestUtil.h"
#include "grids/rwtklUniformGrid.h"

using gridtest::GridBody;
using gridtest::Tri;

namespace {

double CellCount(const rwtklUniformGrid& grid) {
  return double(grid.GetCountX()) * grid.GetCountY() * grid.GetCountZ();
}

// Facets listed by the cells at a point, in cell order then facet order.
std::vector<rwtklLibFacet*> FacetsAt(rwtklGrid* grid, const double* p) {
  vdPtrArray cells;
  grid->CollectCellsAt(p, &cells);
  std::vector<rwtklLibFacet*> out;
  for (int i = 0; i < cells.GetCount(); ++i) {
    rwtklCell* cell = static_cast<rwtklCell*>(cells[i]);
    for (int j = 0; j < cell->Count(); ++j) out.push_back(cell->Get(j));
  }
  return out;
}

}  // namespace

// A requested size far below the box makes the cap decide: about two cells per facet, a few
// thousand for a small body, about 200000 when the facet count is not known.
TEST(UniformGridCells, CellCountFollowsTheFacetCount) {
  struct Case {
    const char* name;
    int facets;
    double least;
    double most;
  };
  const Case cases[] = {
      {"small body", 100, 4000.0, 8192.0 * 1.25},
      {"mid body", 100000, 150000.0, 250000.0},
      {"large body", 2000000, 3000000.0, 5000000.0},
      {"count not known", 0, 150000.0, 250000.0},
  };
  const double box[6] = {0.0, 0.0, 0.0, 100.0, 50.0, 20.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rwtklUniformGrid grid(box, 1e-3, c.facets);
    ASSERT_TRUE(grid.IsValid());
    EXPECT_GE(CellCount(grid), c.least);
    EXPECT_LE(CellCount(grid), c.most);
  }
}

// A view made before any facet is filed reads the cell after each Finalize, also after a later
// Finalize rebuilt the block; a facet added through a view is filed by the next Finalize and then
// met by the ray walk.
TEST(UniformGridCells, ViewsFollowEveryFinalize) {
  std::vector<Tri> tris = {{{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}},
                           {{{1, 1, 2}, {3, 1, 2}, {1, 3, 2}}},
                           {{{1, 1, 3}, {3, 1, 3}, {1, 3, 3}}},
                           {{{0, 0, 4}, {4, 0, 4}, {0, 4, 4}}}};
  GridBody body(tris);
  std::unique_ptr<rwtklGrid> grid(rwtklCreateGrid(body.body.get(), 2.0, 0));
  auto* uniform = static_cast<rwtklUniformGrid*>(grid.get());
  const double p[3] = {1.6, 1.6, 2.5};  // inside one cell, between the two middle squares
  vdPtrArray early;
  grid->CollectCellsAt(p, &early);
  ASSERT_EQ(early.GetCount(), 1);
  rwtklCell* view = static_cast<rwtklCell*>(early[0]);
  EXPECT_EQ(view->Count(), 0);
  EXPECT_TRUE(view->IsEmpty());
  EXPECT_EQ(uniform->GetCell(view->m_i, view->m_j, view->m_k), view) << "one view per cell";

  grid->Insert(body.facets[2]);
  grid->Finalize(nullptr);
  ASSERT_EQ(view->Count(), 1);
  EXPECT_EQ(view->Get(0), body.facets[2]);

  grid->Insert(body.facets[0]);
  grid->Insert(body.facets[1]);
  grid->Finalize(nullptr);
  ASSERT_EQ(view->Count(), 2);
  EXPECT_EQ(view->Get(0), body.facets[2]);
  EXPECT_EQ(view->Get(1), body.facets[1]);
  EXPECT_EQ(FacetsAt(grid.get(), p), (std::vector<rwtklLibFacet*>{body.facets[2], body.facets[1]}));

  // The top square is filed only through the view: before that the ray walk cannot meet it.
  const double o[3] = {1.5, 1.5, 3.5}, up[3] = {0.0, 0.0, 1.0};
  double sq = 0.0;
  EXPECT_EQ(grid->FirstHit(o, up, nullptr, &sq, nullptr), nullptr);
  const double low[3] = {1.5, 1.5, 2.2};
  EXPECT_EQ(grid->FirstHit(low, up, nullptr, &sq, nullptr), body.facets[2]);
  view->Add(body.facets[3]);
  EXPECT_EQ(view->Count(), 2) << "filed by the next Finalize";
  grid->Finalize(nullptr);
  ASSERT_EQ(view->Count(), 3);
  EXPECT_EQ(view->Get(2), body.facets[3]);
  EXPECT_EQ(grid->FirstHit(o, up, nullptr, &sq, nullptr), body.facets[3]);
  EXPECT_NEAR(sq, 0.25, 1e-12);
}

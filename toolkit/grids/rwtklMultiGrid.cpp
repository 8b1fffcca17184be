/*
 * Files each facet in uniform grids of several cell sizes over one box and sends each query to one
 * of them. Build adds the grids from the smallest size up, so index 0 is the finest, and FirstHit
 * relies on that order. Facets go in through Insert, then Finalize must run before queries.
 */
#include "grids/rwtklMultiGrid.h"

#include <cmath>
#include <cstdio>

#include "grids/rwtklUniformGrid.h"

rwtklMultiGrid::rwtklMultiGrid(const double* box, double cellSize) { Build(box, cellSize); }

rwtklMultiGrid::~rwtklMultiGrid() {
  for (int i = 0; i < m_grids.GetCount(); ++i) {
    rwtklGrid* grid = static_cast<rwtklUniformGrid*>(m_grids.m_data[i]);
    rwtklDeleteGrid(&grid);
  }
  m_grids.RemoveAll();
}

void rwtklMultiGrid::Build(const double* box, double x) {
  if (!box || !(x > 0.0) || !std::isfinite(x)) return;
  double extent = 0.0;
  for (int a = 0; a < 3; ++a) extent = std::fmax(extent, box[a + 3] - box[a]);
  // Sizes x, 2x, 8x, 64x, 1024x, ...: the factor itself doubles from one grid to the next.
  for (int i = 0; extent > x && i < 64; ++i) {
    // The factor is 1 for the first grid. With extent 10 and x = 1 the sizes are 1, 2, 8 and 64;
    // the loop stops once the last size reaches the extent. A box no larger than x gets no grid.
    x = x * std::pow(2.0, i);
    m_grids.Add(new rwtklUniformGrid(box, x));
  }
}

rwtklUniformGrid* rwtklMultiGrid::GetGrid(int index) const {
  return static_cast<rwtklUniformGrid*>(m_grids.GetAt(index));
}

void rwtklMultiGrid::Finalize(rwtklProgressCallback* progressHolder) {
  int cells = 0;
  for (int i = 0; i < m_grids.GetCount(); ++i) {
    rwtklUniformGrid* grid = GetGrid(i);
    if (!grid) continue;
    // The uniform grids file their facets when they are finalized.
    grid->Finalize(progressHolder);
    cells += grid->GetCountX() * grid->GetCountY() * grid->GetCountZ();
  }
  std::snprintf(m_statistics, sizeof(m_statistics), "<C1>%d</C1> \n<C2>%d</C2>", m_grids.GetCount(), cells);
}

int rwtklMultiGrid::IsValid() {
  for (int i = 0; i < m_grids.GetCount(); ++i) {
    rwtklUniformGrid* grid = GetGrid(i);
    if (!grid || !grid->IsValid()) return 0;
  }
  return 1;
}

bool rwtklMultiGrid::Insert(rwtklLibFacet* facet) {
  bool filed = false;
  for (int i = 0; i < m_grids.GetCount(); ++i) {
    rwtklUniformGrid* grid = GetGrid(i);
    // Insert stands left of the || so that it still runs after an earlier grid has taken the
    // facet.
    if (grid) filed = grid->Insert(facet) || filed;
  }
  return filed;
}

rwtklLibFacet* rwtklMultiGrid::FirstHit(const double* origin, const double* direction,
                                        rwtklOperationParams* params, double* outSquaredDistance,
                                        rwtklLibFacet* skip) {
  rwtklUniformGrid* grid = GetGrid(0);
  if (!grid) {
    if (outSquaredDistance) *outSquaredDistance = 1e9;
    return nullptr;
  }
  return grid->FirstHit(origin, direction, params, outSquaredDistance, skip);
}

bool rwtklMultiGrid::IsSphereEmpty(rwtklLibFacet* facet, const double* origin, const double* centre,
                                   double radius) {
  rwtklUniformGrid* chosen = nullptr;
  double bestScore = 0.0;
  for (int i = 0; i < m_grids.GetCount(); ++i) {
    rwtklUniformGrid* grid = GetGrid(i);
    if (!grid || !(grid->GetCellSize() > 0.0)) continue;
    // Zero when the radius spans five cells. For radius 10 and sizes 1, 2, 8 the scores are 5, 0
    // and 3.75, so size 2 answers; a tie keeps the finer grid.
    const double score = std::fabs(radius / grid->GetCellSize() - 5.0);
    if (!chosen || score < bestScore) {
      chosen = grid;
      bestScore = score;
    }
  }
  return chosen ? chosen->IsSphereEmpty(facet, origin, centre, radius) : true;
}

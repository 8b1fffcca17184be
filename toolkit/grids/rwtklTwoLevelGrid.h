// rwtklTwoLevelGrid (grid type 1): a coarse grid whose occupied cells are refined into sub-grids
// of finer cells once all facets are in. Offered by the factory; the system's operations use the
// uniform and kd-tree grids.
//
// Units: those of the facets (grid units, see rwtklGrid.h). Ownership: owns its cells; each cell
// owns its sub-grid; facets are never owned. Cell counts: the top level has at most about 50000
// cells and the sub-cells together about 150000; flat axes get one cell.
// Thread-safety: built on one thread; IsSphereEmpty and CollectCellsAt only read the grid (their
// scratch is on the caller's stack). FirstHit is not offered (null).
#pragma once

#include <vector>

#include "grids/rwtklGrid.h"
#include "grids/rwtklTwoLevelCell.h"

class rwtklTwoLevelGrid : public rwtklGrid {
public:
  // Top level over the body's box: cell size from the box volume, the facet area and the
  // requested sub-cell size; empty for a null body or a size not above 0.
  rwtklTwoLevelGrid(rwtklLibBody* body, double cellSize);
  // Top level over a box with the facets' total area.
  rwtklTwoLevelGrid(const double* box, double totalArea, double cellSize);
  // Sub-grid over a cell's box with the given cell size.
  rwtklTwoLevelGrid(rwtklTwoLevelGrid* parent, const double* box, double cellSize);
  ~rwtklTwoLevelGrid() override;

  int GetType() override { return 1; }
  // Refines every occupied cell (top level only).
  void Finalize(rwtklProgressCallback* progressHolder) override;
  int IsValid() override;
  bool Insert(rwtklLibFacet* facet) override;
  rwtklLibFacet* FirstHit(const double*, const double*, rwtklOperationParams*, double* outSquaredDistance,
                          rwtklLibFacet*) override;
  bool IsSphereEmpty(rwtklLibFacet* facet, const double* origin, const double* centre,
                     double radius) override;
  double GetCellSize() override { return m_size; }
  void CollectCellsAt(const double* point, vdPtrArray* cells) override;

  double GetSubCellSize() const { return m_subSize; }
  int GetCount(int axis) const { return axis == 0 ? m_nx : axis == 1 ? m_ny : m_nz; }
  rwtklTwoLevelCell* GetCell(int i, int j, int k);
  bool IsSubGrid() const { return m_isSub != 0; }
  const char* GetStatistics() const { return m_statistics; }

  // Finest cells at the point (a refined cell contributes its sub-grid's cells); at most max.
  int CellsAt(const double* point, rwtklCell** out, int max);

private:
  void InitTop(const double* box, double totalArea, double cellSize);
  void Build(const double* box, double size, double maxCells);
  void CellBox(const rwtklCell* cell, double* box) const;
  bool FileInto(rwtklLibFacet* facet, const double* facetBox, const double* a, const double* b,
                const double* c);

  rwtklTwoLevelGrid* m_parent = nullptr;
  int m_isSub = 0;
  std::vector<rwtklTwoLevelCell> m_cells;
  int m_nx = 0;
  int m_ny = 0;
  int m_nz = 0;
  int m_threshold = 1;
  double m_size = 0.0;
  double m_subSize = 0.0;
  double m_origin[3] = {0.0, 0.0, 0.0};
  char m_statistics[64] = {0};
};

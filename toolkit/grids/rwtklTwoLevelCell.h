// rwtklTwoLevelCell: a cell of a two-level grid; after refinement it hands its facets to a
// sub-grid of finer cells over its own box.
//
// Owns its sub-grid (null until refined) and knows its owning grid (not owned). Built on one
// thread; read-only afterwards.
#pragma once

#include "grids/rwtklCell.h"

class rwtklTwoLevelGrid;

class rwtklTwoLevelCell : public rwtklCell {
public:
  rwtklTwoLevelCell(int i, int j, int k, rwtklTwoLevelGrid* grid) : rwtklCell(i, j, k), m_grid(grid) {}
  ~rwtklTwoLevelCell();
  rwtklTwoLevelCell(rwtklTwoLevelCell&& other) noexcept;
  rwtklTwoLevelCell& operator=(rwtklTwoLevelCell&&) = delete;

  // Makes the sub-grid over the box with the cell size, moves the facets into it in list order
  // and deletes the cell's own list.
  void Refine(const double* box, double subSize);
  rwtklTwoLevelGrid* GetSubGrid() const { return m_subGrid; }
  rwtklTwoLevelGrid* GetGrid() const { return m_grid; }

  rwtklTwoLevelGrid* m_subGrid = nullptr;
  rwtklTwoLevelGrid* m_grid = nullptr;
};

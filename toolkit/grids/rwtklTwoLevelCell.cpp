/*
 * Hands a cell's facets to a finer sub-grid that the cell owns, deletes and passes on when moved.
 */
#include "grids/rwtklTwoLevelCell.h"

#include "grids/rwtklTwoLevelGrid.h"

rwtklTwoLevelCell::~rwtklTwoLevelCell() { delete m_subGrid; }

rwtklTwoLevelCell::rwtklTwoLevelCell(rwtklTwoLevelCell&& other) noexcept
    : rwtklCell(std::move(other)), m_subGrid(other.m_subGrid), m_grid(other.m_grid) {
  // Without this both cells would delete the same sub-grid.
  other.m_subGrid = nullptr;
}

void rwtklTwoLevelCell::Refine(const double* box, double subSize) {
  delete m_subGrid;
  m_subGrid = new rwtklTwoLevelGrid(m_grid, box, subSize);
  const int count = ItemCount();
  for (int i = 0; i < count; ++i) m_subGrid->Insert(ItemAt(i));
  Clear();
}

// tklVoxelCell: the tallies of one cubic cell of the voxel comparator's grid.
//
// A cell keeps, per input (0 the current file, 1 the base file), the sum of the values of the
// triangles counted in it and their number. Its value is mean(current) - mean(base), the mean of
// an input without a counted triangle being 0. A cell is empty until a triangle was counted.
// The cell's cube is not stored: the grid derives it from the cell's index, so a cell is 24 bytes
// and the grid stores its cells in one flat array.
//
// A count is an int: one cell cannot hold more triangles than one body, whose facets are counted
// in ints. Plain data, no ownership; not thread-safe (the grid gives each cell to one thread).
#pragma once

#include <cstdint>

class rwtklFacet;

class tklVoxelCell {
 public:
  // Counts the facet for the input (0 current, 1 base) when its triangle overlaps the cell's
  // cube (six doubles; the facet's test widens it by 5e-6) and its value is 0 or above; true
  // when counted. Otherwise nothing changes.
  bool AddFacet(rwtklFacet* facet, int index, const double* cellBox);
  // Counts a value for the input without a geometric test (the caller has made it).
  void AddValue(int index, double value) {
    m_sum[index] += value;
    ++m_count[index];
  }
  // mean(current) - mean(base); 0 for an empty cell.
  double GetValue() const;
  bool IsEmpty() const { return m_count[0] == 0 && m_count[1] == 0; }
  double GetSum(int index) const { return m_sum[index]; }
  int GetCount(int index) const { return m_count[index]; }

 private:
  double m_sum[2] = {0.0, 0.0};
  int32_t m_count[2] = {0, 0};
};

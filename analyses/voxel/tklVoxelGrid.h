// tklVoxelGrid: the grid of cubic cells that the voxel comparator lays over the base mesh's box.
//
// Setup takes the box and the voxel size p (percent): the cell edge is p / 100 of the box's
// largest extent, and each axis gets its extent divided by the edge, rounded up, cells (an axis
// on which the box is flat gets one cell, so a planar part is counted). Cell (i, j, k) spans
// from the box minimum + (i, j, k) x edge to that corner + edge on each axis; the last cell of an
// axis may reach past the box.
//
// Bin counts the triangles of a body for one input (0 current, 1 base): on each axis a facet's
// cells run from floor((facet min - 5e-6 - box min) / edge) through floor((facet max + 5e-6 -
// box min) / edge), clamped to the grid, and the facet is counted in every cell of that range
// its triangle overlaps (box widened by 5e-6) when its value is 0 or above. A triangle lying in a
// cell's boundary plane is therefore counted on both sides; triangles outside the grid are not
// counted. The work is spread over threads by layers of cells along z; every cell takes its
// triangles in the body's facet order, so the sums are the same, bit for bit, for any thread
// count.
//
// Lengths are in model units. Cells are stored flat (24 bytes each, index i + nx (j + ny k)).
// Owns its cells; the bodies are not owned. Build and Bin run on the caller's thread (which
// waits for its helpers); reading is safe from any thread once they returned.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "voxel/tklVoxelCell.h"

class rwtklLibBody;

class tklVoxelGrid {
 public:
  // Largest voxel size and smallest, in percent of the box's largest extent.
  static constexpr double kMinVoxelSize = 0.5;
  static constexpr double kMaxVoxelSize = 100.0;

  tklVoxelGrid() = default;
  tklVoxelGrid(const tklVoxelGrid&) = delete;
  tklVoxelGrid& operator=(const tklVoxelGrid&) = delete;

  // The base body's box, Setup, then Bin (current, 0) and Bin (base, 1). False, with no cell,
  // when Setup refuses the box or the voxel size, or a body is missing.
  bool Build(rwtklLibBody* current, rwtklLibBody* base, double voxelSize);
  // Frees the cells of an earlier build and makes empty ones for the box. False, with no cell,
  // when the box has no extent (or is not finite) or the voxel size lies outside 0.5 to 100.
  bool Setup(const double* box, double voxelSize);
  // Counts every facet of every face of the body for the input (0 or 1).
  void Bin(rwtklLibBody* body, int index);
  // The smallest and largest value of the non-empty cells; false, outputs unchanged, when every
  // cell is empty.
  bool GetRange(double* minimum, double* maximum) const;
  // Visits every non-empty cell with its cube (six doubles) and value.
  using CellVisitor = std::function<void(const double* cellBox, double value)>;
  void Draw(const CellVisitor& visit) const;

  bool IsBuilt() const { return !m_cells.empty(); }
  // Cells along the axis (0 x, 1 y, 2 z); 0 before a build.
  int GetCount(int axis) const { return (axis >= 0 && axis < 3) ? m_n[axis] : 0; }
  double GetCellEdge() const { return m_edge; }
  const double* GetBox() const { return m_box; }
  // The cell at (i, j, k); null outside the grid.
  const tklVoxelCell* GetCell(int i, int j, int k) const;
  // The cube of cell (i, j, k).
  void GetCellBox(int i, int j, int k, double* box) const;
  int64_t GetCellCount() const { return static_cast<int64_t>(m_cells.size()); }
  int64_t GetNonEmptyCount() const;

  // Worker threads of Bin: 0 (the default) takes the machine's hardware threads, or only the
  // caller's thread when "VD_NUM_PROCESSORS" is exactly "1"; 1 bins on the caller's thread.
  // Program-wide; set it before a build.
  static void SetThreadCount(int threads);

 private:
  // The cell-index range of [lo, hi] on the axis, clamped; false when it misses the grid.
  bool AxisRange(int axis, double lo, double hi, int* first, int* last) const;

  double m_box[6] = {0, 0, 0, 0, 0, 0};
  double m_edge = 0.0;
  int m_n[3] = {0, 0, 0};
  std::vector<tklVoxelCell> m_cells;
};

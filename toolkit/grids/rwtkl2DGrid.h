// rwtkl2DGrid: the planar grid of square cells over a section face's rectangle, in which the
// face's loop markers (edges and concave corners) are filed so that a measurement finds the
// markers near a point without scanning every loop.
//
// The shorter side of the rectangle is cut into ten cells; the longer side is lengthened to a
// whole number of cells. An elongated rectangle that would need more than 4e6 such cells gets
// larger cells instead, so that the grid never stays empty. Units: the section plane's coordinates (model units, z = 0).
// Ownership: the grid owns its cells (one block, cell (i, j) at i ny + j); cells never own their
// markers. Lives for one measurement of one section face; not thread-safe.
// Markers are filed through AddEdgeMarker and AddPointMarker (what a loop's marker list holds:
// an edge marker goes into every cell its edge touches, a corner marker into the cell of its
// point).
#pragma once

#include <vector>

#include "grids/rwtkl2DCell.h"

class rwtklEdge;
class rwtklLoop;

class rwtkl2DGrid {
public:
  // Over the rectangle from (x0, y0) to (x1, y1).
  rwtkl2DGrid(double x0, double y0, double x1, double y1);

  // The cell holding the point (x and y read): on a boundary between cells the lower-numbered
  // one; clamped into the grid, so a grid with cells never answers null.
  rwtkl2DCell* CellAt(const double* point, int* outColumn, int* outRow);
  // Null outside 0..nx-1, 0..ny-1.
  rwtkl2DCell* GetCell(int column, int row);

  // Files the marker in every cell, from the cell of the edge's lower-left corner to that of its
  // upper-right corner, whose square the edge touches.
  void AddEdgeMarker(void* marker, const rwtklEdge* edge);
  // Files the marker in the cell that contains the point.
  void AddPointMarker(void* marker, const double* point);
  // Files every marker of the loop (rwtklLoop::BuildMembers): edge markers in the cells their
  // edge touches, concave-corner markers in the cell of their point.
  void AddLoop(rwtklLoop* loop);

  double GetCellSize() const { return m_size; }
  int GetColumnCount() const { return m_nx; }
  int GetRowCount() const { return m_ny; }
  double GetOriginX() const { return m_x0; }
  double GetOriginY() const { return m_y0; }
  // The rectangle the grid covers (lengthened sides): x0, y0, x1, y1.
  const double* GetCoveredRectangle() const { return m_covered; }

private:
  int Index(double value, double origin, int count) const;

  double m_size = 0.0;
  double m_x0 = 0.0;
  double m_y0 = 0.0;
  int m_nx = 0;
  int m_ny = 0;
  double m_covered[4] = {0.0, 0.0, 0.0, 0.0};
  std::vector<rwtkl2DCell> m_cells;
};

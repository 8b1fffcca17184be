// rwtklLoopList, rwtklRectangle and rwtklConcavePointOrEdge: the section loops of one plane cut
// with their nesting, the axis-aligned rectangles of a section plane, and the markers a planar
// loop files in the planar grid.
//
// A loop list never owns its loops (destroying it frees only its array). Rectangles are value
// objects in plane coordinates (z = 0). A marker is an edge marker (kind 1, edge not owned) or a
// concave-corner marker (kind 0, point owned). Coordinates are model units, or plane coordinates
// for the temporary loops of a measurement. Not thread-safe.
#pragma once

#include "core/vdPtrArray.h"

class rwtklLoop;
class rwtklEdge;
class rwtkl2DGrid;

class rwtklRectangle {
public:
  // Corners (x0, y0), (x1, y0), (x1, y1), (x0, y1): lower-left, lower-right, upper-right,
  // upper-left for x0 <= x1 and y0 <= y1.
  rwtklRectangle(double x0, double y0, double x1, double y1);
  virtual ~rwtklRectangle() = default;

  const double* GetCorner(int index) const { return m_corner[index & 3]; }
  double GetWidth() const { return m_corner[2][0] - m_corner[0][0]; }
  double GetHeight() const { return m_corner[2][1] - m_corner[0][1]; }
  // The plane segment (x and y of its ends) touches the rectangle widened by 1e-5: an end inside,
  // or a crossing of one side's line within that side's widened range.
  bool TouchesSegment(const rwtklEdge* segment) const;
  // The same on two plane points.
  bool TouchesSegment(const double* start, const double* end) const;
  // Appends every marker of every cell of the grid that the rectangle's index range covers, cell
  // by cell (column outer, row inner); a marker in several cells comes once per cell.
  static void CollectGridItems(rwtkl2DGrid* grid, const rwtklRectangle& rect, vdPtrArray* out);

private:
  double m_corner[4][3];
};

class rwtklConcavePointOrEdge {
public:
  // Edge marker (kind 1); the edge is not owned.
  explicit rwtklConcavePointOrEdge(rwtklEdge* edge);
  // Concave-corner marker (kind 0) on a copy of the point.
  explicit rwtklConcavePointOrEdge(const double* point);
  virtual ~rwtklConcavePointOrEdge();
  rwtklConcavePointOrEdge(const rwtklConcavePointOrEdge&) = delete;
  rwtklConcavePointOrEdge& operator=(const rwtklConcavePointOrEdge&) = delete;

  int GetKind() const { return m_kind; }
  rwtklEdge* GetEdge() const { return m_edge; }
  const double* GetPoint() const { return m_point; }

private:
  rwtklEdge* m_edge = nullptr;
  double* m_point = nullptr;
  int m_kind;
};

class rwtklLoopList {
public:
  rwtklLoopList() = default;
  // Frees the array only; the loops stay with their owners.
  virtual ~rwtklLoopList() = default;
  rwtklLoopList(const rwtklLoopList&) = delete;
  rwtklLoopList& operator=(const rwtklLoopList&) = delete;

  void Add(rwtklLoop* loop) { m_loops.Add(loop); }
  int GetCount() const { return m_loops.GetCount(); }
  // Null outside 0..count-1.
  rwtklLoop* GetAt(int index) const;
  int Remove(rwtklLoop* loop) { return m_loops.Remove(loop); }
  int RemoveAt(int index) { return m_loops.RemoveAt(index); }
  // Removes every entry (not the loops), one by one from the front.
  void Clear();
  // Deletes every loop and empties the list (for owners of their loops).
  void DeleteAll();

  // Outer and inner loops of every loop: each loop's outer loop is the smallest loop that holds
  // it, measured in the plane of the normal through the origin. Every loop first loses its points
  // closer than 5e-5 to their predecessor and takes its position as index.
  void Nest(const double* normal, const double* origin);
  // Appends every loop without an outer loop to the other list, in list order.
  void CollectOuterLoops(rwtklLoopList* other) const;
  // The first loop whose index equals the given one; null when no loop carries it.
  rwtklLoop* FindByIndex(int index) const;
  // The rectangle spanned by the x and y of every point of every loop (an empty list gives the
  // corners (1e9, 1e9) and (-1e9, -1e9)).
  rwtklRectangle GetBoundingRectangle() const;

private:
  vdPtrArray m_loops;
};

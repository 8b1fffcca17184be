/*
 * Decides whether an edge touches a grid square, so that rwtkl2DGrid::AddEdgeMarker can skip cells
 * in the edge's bounding range that its path misses; the ends are tested first, then the four
 * sides in turn.
 */
#include "grids/rwtkl2DCell.h"

#include "mesh/rwtklEdge.h"

bool rwtkl2DCell::MeetsEdge(const rwtklEdge* edge) const {
  if (!edge) return false;
  return TouchesSegment(m_x0, m_y0, m_x1, m_y1, edge->GetStart(), edge->GetEnd());
}

bool rwtkl2DCell::TouchesSegment(double x0, double y0, double x1, double y1, const double* s,
                                 const double* e) {
  const double t = 1e-5;
  auto inX = [&](double x) { return x0 - t < x && x < x1 + t; };
  auto inY = [&](double y) { return y0 - t < y && y < y1 + t; };
  // Also catches a segment lying wholly inside, which crosses no side and would otherwise come out
  // false.
  if ((inX(s[0]) && inY(s[1])) || (inX(e[0]) && inY(e[1]))) return true;
  // Ends on both sides of a line, within the tolerance.
  auto straddles = [&](double a, double b, double line) {
    return (a < line + t && b > line - t) || (a > line - t && b < line + t);
  };
  const rwtklEdge segment(s[0], s[1], e[0], e[1], -1);
  double x = 0.0, y = 0.0;
  // For the square 0..1, a segment from (-1, 0.5) to (2, 0.5) skips this side, then meets x = 1 at
  // y = 0.5 and returns true.
  if (straddles(s[1], e[1], y0)) {
    const rwtklEdge side(x0, y0, x1, y0, -1);
    side.IntersectLine(segment, &x, &y);
    if (inX(x)) return true;
  }
  if (straddles(s[0], e[0], x1)) {
    const rwtklEdge side(x1, y0, x1, y1, -1);
    side.IntersectLine(segment, &x, &y);
    if (inY(y)) return true;
  }
  if (straddles(s[1], e[1], y1)) {
    const rwtklEdge side(x1, y1, x0, y1, -1);
    side.IntersectLine(segment, &x, &y);
    if (inX(x)) return true;
  }
  if (straddles(s[0], e[0], x0)) {
    const rwtklEdge side(x0, y1, x0, y0, -1);
    side.IntersectLine(segment, &x, &y);
    if (inY(y)) return true;
  }
  return false;
}

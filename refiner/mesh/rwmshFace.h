// rwmshFace: a triangle of the refiner's mesh.
//
// Corners in order; edge i runs between corner i and corner i + 1 (modulo 3). The unit normal is
// stored when the face is made (Newell's formula on the corners) and not recomputed by a swap.
// Owned by the mesh.
#pragma once

#include "mesh/rwmshElement.h"

class rwmshVertex;
class rwmshEdge;

class rwmshFace : public rwmshElement {
 public:
  rwmshVertex* m_c[3] = {nullptr, nullptr, nullptr};
  rwmshEdge* m_e[3] = {nullptr, nullptr, nullptr};
  // The indices of m_e, kept alike by SetEdge, ReplaceEdge and every reordering: swap passes mark
  // neighbours by index without reaching into their records.
  int m_ei[3] = {-1, -1, -1};
  double m_n[3] = {0.0, 0.0, 0.0};
  // The angle at each corner (radians), worked out when first asked for; NaN: not yet. Changing a
  // corner forgets them.
  double m_angle[3] = {kUnknownAngle, kUnknownAngle, kUnknownAngle};
  static constexpr double kUnknownAngle = __builtin_nan("");

  // The two edges other than `edge`: `first` meets it at its start vertex, `second` at its end
  // vertex. Both null when `edge` is not an edge of this face.
  void OtherEdges(const rwmshEdge* edge, rwmshEdge*& first, rwmshEdge*& second) const;
  // The first corner, in corner order, that is neither a nor b; null when there is none.
  rwmshVertex* ThirdVertex(const rwmshVertex* a, const rwmshVertex* b) const;
  // The corner after (before) the given one; null when it is not a corner.
  rwmshVertex* NextCorner(const rwmshVertex* v) const;
  rwmshVertex* PreviousCorner(const rwmshVertex* v) const;
  // Replace the first occurrence of the old element, searching from the last position to the
  // first; nothing when it is absent.
  void ReplaceCorner(const rwmshVertex* oldCorner, rwmshVertex* newCorner);
  // Edge k (an edge already in the mesh, with its index).
  void SetEdge(int k, rwmshEdge* edge);
  void ReplaceEdge(const rwmshEdge* oldEdge, rwmshEdge* newEdge);
  // Newell's normal of the corners, divided by its length when that exceeds 1e-20 (a degenerate
  // face keeps its tiny or zero vector).
  void ComputeNormal();

  // Shape measures (refine/rwmshFaceShape.cpp).

  // The angle at corner i between the directions to the other two corners, as
  // rwmshGeom::AngleAt gives it.
  double CornerAngle(int i);

  // |(p1 - p0) x (p2 - p0)| / 2.
  double Area() const;
  // Largest squared edge length over the area above 60; a zero-area face with an edge of
  // non-zero length is a sliver.
  int IsSliver() const;
  // max((largest angle - 60) / 120, (60 - smallest angle) / 60), angles in degrees: 0 for an
  // equilateral triangle, 1 for a degenerate one.
  double EquiangleSkew() const;
};

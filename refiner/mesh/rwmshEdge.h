// rwmshEdge: an edge of the refiner's mesh, joining two vertices and shared by one or two faces.
//
// The edge runs from its start to its end vertex in the direction in which its face 0 runs along
// it; face 1, when there is one, runs the other way in a consistently oriented mesh. An edge whose
// face 1 is null is a boundary edge. Owned by the mesh; the element word carries the edge flags
// of rwmshFlag.
#pragma once

#include "mesh/rwmshElement.h"

class rwmshVertex;
class rwmshFace;
class rwmshMesh;

class rwmshEdge : public rwmshElement {
 public:
  rwmshVertex* m_v[2] = {nullptr, nullptr};  // start, end
  rwmshFace* m_f[2] = {nullptr, nullptr};    // face 0 (the creating face), face 1 or null
  // Set when the angles of the quadrilateral of the two faces refused a swap: the indices of its
  // four outer edges (a0, b0, a1, b1 of TrySwap). Vertices never move, so while neither face
  // changes the same quadrilateral refuses again, and swap passes meet it many times over: every
  // split or swap that changes a face forgets the refusal of that face's edges.
  int m_refusedOuter[4] = {-1, -1, -1, -1};
  void ForgetRefusal() { m_refusedOuter[0] = -1; }

  rwmshVertex* Start() const { return m_v[0]; }
  rwmshVertex* End() const { return m_v[1]; }
  bool HasVertex(const rwmshVertex* v) const { return m_v[0] == v || m_v[1] == v; }
  double Length() const;

  // 1 when both faces run along the edge in the same direction; only for an edge with two faces.
  int IsOrientationInconsistent() const;
  // This edge's start vertex when it is an end of `other`, else its end vertex when that is,
  // else null.
  rwmshVertex* CommonVertex(const rwmshEdge* other) const;
  // Face 0 when it is `oldFace`, else face 1 when it is, becomes `newFace`.
  void ReplaceFace(const rwmshFace* oldFace, rwmshFace* newFace);

  // Refinement steps (refine/rwmshEdgeRefine.cpp).

  // Length >= 1.25 target: TryMarkSplit; length < target: sets the short flag, 0; otherwise 0.
  int CheckSplit(double target);
  // Sets the split flag unless another edge of one of its faces already has it; 1 when set.
  int TryMarkSplit();
  // Whether Split can work on this edge: it has a face 0 and each face holds it with a third corner.
  bool CanSplit() const;
  // Splits the edge at the new vertex m (its midpoint): each face (q, r, p) of the edge from q to
  // r becomes (q, m, p) and a new face (m, r, p); the other two edges of each face become swap
  // candidates. Makes and appends to the mesh, in this order, newEdges[0] (m to p of face 0),
  // newEdges[1] (p to m of face 1), newEdges[2] (m to r), newFaces[0] and newFaces[1]; null for
  // those that do not exist.
  void Split(rwmshVertex* m, rwmshMesh& mesh, rwmshEdge* newEdges[3], rwmshFace* newFaces[2]);
  // Swaps the edge to the other diagonal of its two faces when that does not make the largest
  // angle opposite the diagonal larger; 1 when swapped. Hands the swap-candidate mark on to the
  // four outer edges (kept by the mesh).
  int TrySwap(rwmshMesh& mesh);
  // 1 when either face is a sliver.
  int HasSliverFace() const;
};

/*
 * Answers local questions about an edge from its end vertices and its faces' corner order, and
 * relinks a face slot when a split or swap hands the edge to another face.
 */
#include "mesh/rwmshEdge.h"

#include <cmath>

#include "mesh/rwmshFace.h"
#include "mesh/rwmshGeometry.h"
#include "mesh/rwmshVertex.h"

double rwmshEdge::Length() const {
  return std::sqrt(rwmshGeom::SquaredDistance(m_v[0]->m_pos, m_v[1]->m_pos));
}

int rwmshEdge::IsOrientationInconsistent() const {
  const rwmshFace* f0 = m_f[0];
  const rwmshFace* f1 = m_f[1];
  if (f0 == nullptr || f1 == nullptr) return 0;
  const rwmshVertex* s = m_v[0];
  const rwmshVertex* e = m_v[1];
  // Faces (s, e, a) and (s, e, b) both run from s to e, so they clash; a consistent neighbour
  // would be (e, s, b).
  if (f0->NextCorner(s) == e && f1->NextCorner(s) == e) return 1;
  if (f0->PreviousCorner(s) == e && f1->PreviousCorner(s) == e) return 1;
  return 0;
}

rwmshVertex* rwmshEdge::CommonVertex(const rwmshEdge* other) const {
  if (other->HasVertex(m_v[0])) return m_v[0];
  if (other->HasVertex(m_v[1])) return m_v[1];
  return nullptr;
}

void rwmshEdge::ReplaceFace(const rwmshFace* oldFace, rwmshFace* newFace) {
  if (m_f[0] == oldFace)
    m_f[0] = newFace;
  else if (m_f[1] == oldFace)
    m_f[1] = newFace;
}

/*
 * Navigates and rewires a triangle through its parallel corner, edge and edge-index arrays. Splits
 * and swaps look up the neighbours of an edge here, then replace corners and edges one at a time,
 * so between those calls the arrays may briefly disagree. Searches compare pointers.
 */
#include "mesh/rwmshFace.h"

#include <cmath>

#include "mesh/rwmshEdge.h"
#include "mesh/rwmshVertex.h"

namespace {
constexpr int kNext[3] = {1, 2, 0};
constexpr int kPrevious[3] = {2, 0, 1};
}  // namespace

void rwmshFace::OtherEdges(const rwmshEdge* edge, rwmshEdge*& first, rwmshEdge*& second) const {
  first = nullptr;
  second = nullptr;
  rwmshEdge* others[2] = {nullptr, nullptr};
  int n = 0;
  bool found = false;
  for (rwmshEdge* e : m_e) {
    if (e == edge && !found)
      found = true;
    else if (n < 2)
      others[n++] = e;
  }
  // Both outputs are still null here, so a caller can test either one to learn that the lookup
  // failed.
  if (!found || n != 2 || others[0] == nullptr || others[1] == nullptr) return;
  if (others[0]->HasVertex(edge->Start())) {
    first = others[0];
    second = others[1];
  } else {
    first = others[1];
    second = others[0];
  }
}

rwmshVertex* rwmshFace::ThirdVertex(const rwmshVertex* a, const rwmshVertex* b) const {
  for (rwmshVertex* c : m_c) {
    if (c != a && c != b) return c;
  }
  return nullptr;
}

rwmshVertex* rwmshFace::NextCorner(const rwmshVertex* v) const {
  for (int i = 0; i < 3; ++i) {
    if (m_c[i] == v) return m_c[kNext[i]];
  }
  return nullptr;
}

rwmshVertex* rwmshFace::PreviousCorner(const rwmshVertex* v) const {
  for (int i = 0; i < 3; ++i) {
    if (m_c[i] == v) return m_c[kPrevious[i]];
  }
  return nullptr;
}

void rwmshFace::ReplaceCorner(const rwmshVertex* oldCorner, rwmshVertex* newCorner) {
  for (int i = 2; i >= 0; --i) {
    if (m_c[i] == oldCorner) {
      m_c[i] = newCorner;
      // Moving one corner changes the angle at all three. The stored normal is left as it was.
      m_angle[0] = m_angle[1] = m_angle[2] = kUnknownAngle;
      return;
    }
  }
}

void rwmshFace::SetEdge(int k, rwmshEdge* edge) {
  m_e[k] = edge;
  // The index is copied, so the edge must have been through AddEdge first; otherwise the copy
  // stays at the old value and swap marks go to the wrong edge.
  m_ei[k] = edge->Index();
}

void rwmshFace::ReplaceEdge(const rwmshEdge* oldEdge, rwmshEdge* newEdge) {
  for (int i = 2; i >= 0; --i) {
    if (m_e[i] == oldEdge) {
      SetEdge(i, newEdge);
      return;
    }
  }
}

void rwmshFace::ComputeNormal() {
  const double* p0 = m_c[0]->m_pos;
  const double* p1 = m_c[1]->m_pos;
  const double* p2 = m_c[2]->m_pos;
  double n[3];
  n[0] = (p0[1] - p1[1]) * (p0[2] + p1[2]) + (p1[1] - p2[1]) * (p1[2] + p2[2]) +
         (p2[1] - p0[1]) * (p2[2] + p0[2]);
  n[1] = (p0[2] - p1[2]) * (p0[0] + p1[0]) + (p1[2] - p2[2]) * (p1[0] + p2[0]) +
         (p2[2] - p0[2]) * (p2[0] + p0[0]);
  // For corners (0,0,0), (1,0,0), (0,1,0) the terms are 0, 1 and 0, so n points along +z:
  // counter-clockwise corners face the viewer. Its length before division is twice the area.
  n[2] = (p0[0] - p1[0]) * (p0[1] + p1[1]) + (p1[0] - p2[0]) * (p1[1] + p2[1]) +
         (p2[0] - p0[0]) * (p2[1] + p0[1]);
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (len > 1e-20) {
    n[0] /= len;
    n[1] /= len;
    n[2] /= len;
  }
  m_n[0] = n[0];
  m_n[1] = n[1];
  m_n[2] = n[2];
}

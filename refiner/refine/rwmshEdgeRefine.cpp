// The refinement steps on one edge: the split test and mark, the midpoint split and the swap.
#include <algorithm>
#include <cmath>

#include "mesh/rwmshEdge.h"
#include "mesh/rwmshFace.h"
#include "mesh/rwmshGeometry.h"
#include "mesh/rwmshMesh.h"
#include "mesh/rwmshVertex.h"

using namespace rwmshGeom;

namespace {

// Puts the face's edges back in the positions of its corners (edge i joins corners i and i + 1).
void AlignEdges(rwmshFace* f) {
  int from[3] = {-1, -1, -1};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (f->m_e[j]->HasVertex(f->m_c[i]) && f->m_e[j]->HasVertex(f->m_c[(i + 1) % 3])) from[i] = j;
    }
  }
  if (from[0] < 0 || from[1] < 0 || from[2] < 0) return;
  rwmshEdge* const e[3] = {f->m_e[from[0]], f->m_e[from[1]], f->m_e[from[2]]};
  const int ei[3] = {f->m_ei[from[0]], f->m_ei[from[1]], f->m_ei[from[2]]};
  std::copy(e, e + 3, f->m_e);
  std::copy(ei, ei + 3, f->m_ei);
}

// Whether some edge joins v and w, found by turning around v from face `start` across the edges
// at v. A fan of more than kMaxTurn faces, or a broken face, counts as joined (the caller then
// leaves the mesh as it is).
bool JoinedAround(const rwmshVertex* v, const rwmshVertex* w, rwmshFace* start) {
  constexpr int kMaxTurn = 4096;
  for (int direction = 0; direction < 2; ++direction) {
    rwmshFace* f = start;
    const rwmshEdge* from = nullptr;
    int steps = 0;
    for (;; ++steps) {
      if (steps == kMaxTurn) return true;
      rwmshEdge* x = nullptr;
      rwmshEdge* y = nullptr;
      for (rwmshEdge* e : f->m_e) {
        if (e->HasVertex(v)) (x == nullptr ? x : y) = e;
      }
      if (x == nullptr || y == nullptr) return true;
      if (x->HasVertex(w) || y->HasVertex(w)) return true;
      rwmshEdge* out = from == nullptr ? (direction == 0 ? x : y) : (x == from ? y : x);
      rwmshFace* g = out->m_f[0] == f ? out->m_f[1] : out->m_f[0];
      if (g == nullptr) break;       // a boundary: turn the other way from the start
      if (g == start) return false;  // all the way round
      from = out;
      f = g;
    }
  }
  return false;
}

// For a face of edge e: the corner opposite e and the other two edges, `a` meeting e at its start
// and `b` at its end, and the corner positions of e's start and end. The same answers as
// ThirdVertex and OtherEdges, read from the corner positions (edge i joins corners i and i + 1),
// which swap passes ask for very often.
bool QuadSide(const rwmshFace* f, const rwmshEdge* e, rwmshVertex*& o, rwmshEdge*& a, rwmshEdge*& b,
              int& atStart, int& atEnd, int& ia, int& ib) {
  int k = 0;
  while (k < 3 && f->m_e[k] != e) ++k;
  if (k == 3) return false;
  const int k1 = k == 2 ? 0 : k + 1;
  const int k2 = k1 == 2 ? 0 : k1 + 1;
  if (!e->HasVertex(f->m_c[k]) || !e->HasVertex(f->m_c[k1])) return false;
  o = f->m_c[k2];
  if (e->Start() == f->m_c[k]) {
    a = f->m_e[k2];
    b = f->m_e[k1];
    ia = f->m_ei[k2];
    ib = f->m_ei[k1];
    atStart = k;
    atEnd = k1;
  } else {
    a = f->m_e[k1];
    b = f->m_e[k2];
    ia = f->m_ei[k1];
    ib = f->m_ei[k2];
    atStart = k1;
    atEnd = k;
  }
  return a != nullptr && b != nullptr;
}

}  // namespace

int rwmshEdge::CheckSplit(double target) {
  const double length = Length();
  if (length >= 1.25 * target) return TryMarkSplit();
  if (length < target) Set(rwmshFlag::Short);
  return 0;
}

int rwmshEdge::TryMarkSplit() {
  for (const rwmshFace* f : m_f) {
    if (f == nullptr) continue;
    rwmshEdge* a;
    rwmshEdge* b;
    f->OtherEdges(this, a, b);
    if ((a && a->Has(rwmshFlag::Split)) || (b && b->Has(rwmshFlag::Split))) return 0;
  }
  Set(rwmshFlag::Split);
  return 1;
}

bool rwmshEdge::CanSplit() const {
  if (m_f[0] == nullptr) return false;
  for (const rwmshFace* f : m_f) {
    if (f == nullptr) continue;
    rwmshEdge* a;
    rwmshEdge* b;
    f->OtherEdges(this, a, b);
    if (a == nullptr || f->ThirdVertex(m_v[0], m_v[1]) == nullptr) return false;
  }
  return true;
}

void rwmshEdge::Split(rwmshVertex* m, rwmshMesh& mesh, rwmshEdge* newEdges[3], rwmshFace* newFaces[2]) {
  Clear(rwmshFlag::Split);
  newEdges[0] = newEdges[1] = newEdges[2] = nullptr;
  newFaces[0] = newFaces[1] = nullptr;
  rwmshVertex* q = m_v[0];
  rwmshVertex* r = m_v[1];

  // The new elements join the mesh in the order new edge 0, 1, 2, then new face 0, 1 (indices
  // count per kind), so that every edge has its index before a face refers to it.
  for (int i = 0; i < 2; ++i) {
    if (m_f[i] == nullptr) continue;
    newEdges[i] = mesh.CreateEdge();
    mesh.AddEdge(newEdges[i]);
  }
  rwmshEdge* e2 = mesh.CreateEdge();
  mesh.AddEdge(e2);
  e2->m_v[0] = m;
  e2->m_v[1] = r;
  newEdges[2] = e2;
  for (int i = 0; i < 2; ++i) {
    if (m_f[i] == nullptr) continue;
    newFaces[i] = mesh.CreateFace();
    mesh.AddFace(newFaces[i]);
  }

  for (int i = 0; i < 2; ++i) {
    rwmshFace* fi = m_f[i];
    if (fi == nullptr) continue;
    rwmshVertex* p = fi->ThirdVertex(q, r);
    rwmshEdge* ei = newEdges[i];
    ei->m_v[0] = i == 0 ? m : p;
    ei->m_v[1] = i == 0 ? p : m;

    rwmshFace* g = newFaces[i];
    std::copy(fi->m_c, fi->m_c + 3, g->m_c);
    std::copy(fi->m_e, fi->m_e + 3, g->m_e);
    std::copy(fi->m_ei, fi->m_ei + 3, g->m_ei);
    g->ComputeNormal();

    rwmshEdge* a;
    rwmshEdge* b;
    fi->OtherEdges(this, a, b);
    mesh.SetSwapCandidate(a);
    mesh.SetSwapCandidate(b);
    a->ForgetRefusal();
    b->ForgetRefusal();

    fi->ReplaceCorner(r, m);
    fi->ReplaceEdge(b, ei);
    g->ReplaceCorner(q, m);
    g->ReplaceEdge(a, ei);
    g->ReplaceEdge(this, e2);
    b->ReplaceFace(fi, g);
    ei->m_f[0] = fi;
    ei->m_f[1] = g;
  }

  m_v[1] = m;
  ForgetRefusal();
  e2->m_f[0] = newFaces[0];
  e2->m_f[1] = newFaces[1];
  if (Has(rwmshFlag::Refine)) e2->Set(rwmshFlag::Refine);
  if (Has(rwmshFlag::Boundary)) e2->Set(rwmshFlag::Boundary);
}

int rwmshEdge::TrySwap(rwmshMesh& mesh) {
  if (Has(rwmshFlag::Refine)) return 0;
  if (m_refusedOuter[0] >= 0) {
    // Refused before and neither face changed since: only the candidacy moves on.
    std::uint8_t* candidate = &mesh.SwapCandidateByIndex(0);
    for (int k = 0; k < 4; ++k) candidate[m_refusedOuter[k]] = 1;
    candidate[Index()] = 0;
    return 0;
  }
  rwmshFace* f0 = m_f[0];
  rwmshFace* f1 = m_f[1];
  // A boundary edge has no second face to swap with (it normally carries the refine mark, but a
  // refused re-marking can leave it without).
  if (f0 == nullptr || f1 == nullptr) return 0;
  rwmshVertex* s = m_v[0];
  rwmshVertex* t = m_v[1];
  rwmshVertex *o0, *o1;
  rwmshEdge *a0, *b0, *a1, *b1;
  int s0, t0, s1, t1;
  int outer[4];  // indices of a0, b0, a1, b1
  if (!QuadSide(f0, this, o0, a0, b0, s0, t0, outer[0], outer[1]) ||
      !QuadSide(f1, this, o1, a1, b1, s1, t1, outer[2], outer[3]))
    return 0;
  // Two faces on the same three corners (a closed two-triangle pillow): the other diagonal would
  // give each face one corner twice.
  if (o0 == o1) return 0;

  // The candidacy passes to the quadrilateral's four sides whether or not the swap is done.
  std::uint8_t* candidate = &mesh.SwapCandidateByIndex(0);
  for (int k = 0; k < 4; ++k) candidate[outer[k]] = 1;
  candidate[Index()] = 0;

  // The angle at s between this edge and a0 is face 0's angle at s, and so on; the faces keep
  // them between changes.
  const double alpha0 = f0->CornerAngle(s0);
  const double beta0 = f0->CornerAngle(t0);
  const double alpha1 = f1->CornerAngle(s1);
  const double beta1 = f1->CornerAngle(t1);
  const double gamma0 = kPi - alpha0 - beta0;
  const double gamma1 = kPi - alpha1 - beta1;

  const double angleS = alpha0 + alpha1;
  const double angleT = beta0 + beta1;
  if (angleS * kRadToDeg > 179.95 || angleT * kRadToDeg > 179.95 ||
      std::max(angleS, angleT) > std::max(gamma0, gamma1) + 1e-5) {
    std::copy(outer, outer + 4, m_refusedOuter);
    return 0;
  }
  // On a folded or closed patch the other diagonal may already be an edge; a second edge between
  // the same two vertices would make the surface non-manifold.
  if (JoinedAround(o0, o1, f0)) return 0;

  f0->ReplaceCorner(t, o1);
  f1->ReplaceCorner(s, o0);
  m_v[0] = o1;
  m_v[1] = o0;
  f0->ReplaceEdge(b0, a1);
  f1->ReplaceEdge(a1, b0);
  b0->ReplaceFace(f0, f1);
  a1->ReplaceFace(f1, f0);
  AlignEdges(f0);
  AlignEdges(f1);
  for (rwmshEdge* x : {a0, b0, a1, b1}) x->ForgetRefusal();
  return 1;
}

int rwmshEdge::HasSliverFace() const {
  return ((m_f[0] && m_f[0]->IsSliver()) || (m_f[1] && m_f[1]->IsSliver())) ? 1 : 0;
}

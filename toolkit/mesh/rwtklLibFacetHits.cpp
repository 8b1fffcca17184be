// Facet queries over its neighbourhood: facets across edges, the vertex ring, face borders, the
// plane-cut test, and the classification of the hit an operation found.
#include <cmath>

#include "core/rwtklGeometry.h"
#include "mesh/rwtkl3DEdge.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {
// Value / third value above this marks a hit whose contact point lies much nearer than the
// measured distance (flag B).
constexpr double kFlagBRatio = 2.92379;
// Facets whose normal is within this many degrees of the plane normal (or its opposite) lie
// parallel to a cutting plane and are not cut.
constexpr double kParallelDegrees = 0.50001;

// The tolerance applies to each axis separately, so points up to about 1.7e-5 apart along a
// diagonal can still coincide.
bool CoincidentPoints(const double* a, const double* b) {
  return std::fabs(a[0] - b[0]) < 1e-5 && std::fabs(a[1] - b[1]) < 1e-5 && std::fabs(a[2] - b[2]) < 1e-5;
}

bool SameSurface(const rwtklLibFace* a, const rwtklLibFace* b) {
  if (!a || !b) return false;
  const int id = a->GetSurfaceId();
  // A negative id means the face has no known surface; without this test two such faces with equal
  // ids would pass as one surface.
  return id >= 0 && id == b->GetSurfaceId();
}
}  // namespace

rwtklLibFacet* rwtklLibFacet::GetFacetAcrossEdge(rwtklLibVertex* a, rwtklLibVertex* b) const {
  if (!a || !b) return nullptr;
  // Searches the vertex lists rather than the stored neighbours, so it also works before
  // SetNeighbour has been called. Where more than two facets meet at the edge, the order of a's
  // list decides which is returned.
  for (rwtklLibFacet* f : a->Facets()) {
    if (f != this && b->HasFacet(f)) return f;
  }
  return nullptr;
}

rwtklLibFacet* rwtklLibFacet::GetFacetAcrossEdgeWithApex(rwtklLibVertex* a, rwtklLibVertex* b,
                                                         rwtklLibVertex** apex) const {
  rwtklLibFacet* f = GetFacetAcrossEdge(a, b);
  if (apex) {
    *apex = nullptr;
    if (f) {
      for (rwtklLibVertex* v : f->m_vertices) {
        // The facet found holds both a and b, so its remaining corner is the apex. The caller may
        // pass null for apex when only the facet is wanted.
        if (v != a && v != b) {
          *apex = v;
          break;
        }
      }
    }
  }
  return f;
}

// Tests membership by pointer, in contrast to IsAroundVertices, which compares ids.
bool rwtklLibFacet::InVertexRing(const rwtklLibFacet* facet) const {
  if (!facet) return false;
  if (facet == this) return true;
  for (const rwtklLibVertex* v : m_vertices) {
    if (v->HasFacet(facet)) return true;
  }
  return false;
}

// Going by id means that another facet object carrying the same id is accepted as well.
bool rwtklLibFacet::IsAroundVertices(const rwtklLibFacet* facet) const {
  if (!facet) return false;
  const int id = facet->GetId();
  if (id == m_id) return true;
  for (const rwtklLibVertex* v : m_vertices) {
    for (const rwtklLibFacet* f : v->Facets()) {
      if (f->GetId() == id) return true;
    }
  }
  return false;
}

// A facet does not count as touching its own face. The stored neighbours are tried first as the
// cheap case; the vertex lists then add facets that meet this one at just a corner.
bool rwtklLibFacet::TouchesFace(const rwtklLibFace* face) const {
  if (!face || face == m_face) return false;
  const int id = face->GetId();
  for (const rwtklLibFacet* n : m_neighbours) {
    if (n && n->m_face->GetId() == id) return true;
  }
  for (const rwtklLibVertex* v : m_vertices) {
    for (const rwtklLibFacet* f : v->Facets()) {
      if (f->m_face->GetId() == id) return true;
    }
  }
  return false;
}

bool rwtklLibFacet::HasForeignNeighbour() const {
  for (const rwtklLibFacet* n : m_neighbours) {
    // An open edge counts as foreign. Until the neighbours are set, all three slots are null and
    // the answer is therefore true.
    if (!n || n->m_face != m_face) return true;
  }
  return false;
}

// Wider than HasForeignNeighbour: a facet whose three edges lie inside its face still counts when
// one corner touches another face.
bool rwtklLibFacet::IsOnFaceBorder() const {
  if (HasForeignNeighbour()) return true;
  for (const rwtklLibVertex* v : m_vertices) {
    for (const rwtklLibFacet* f : v->Facets()) {
      if (f->m_face != m_face) return true;
    }
  }
  return false;
}

bool rwtklLibFacet::HitsAcrossBorder() const {
  // The threshold shuts out contacts (value 0) as well as the negative markers. The border test
  // here goes by edges, so touching another face at a corner is not enough.
  return HasForeignNeighbour() && Value() > 1e-5 && m_hitFacet && m_hitFacet->m_face != m_face;
}

// The value and bad tests apply to the other facet alone, so the answer may differ when the two
// are swapped.
bool rwtklLibFacet::CanSee(rwtklLibFacet* facet) const {
  if (!facet || facet->Value() == -2.0 || facet->IsBad() || facet->m_face == m_face) return false;
  // At a concave edge the two facets' normals (into the material) point away from each other.
  return !rwtklPointsApproach(m_centroid, m_normal, facet->m_centroid, facet->m_normal);
}

bool rwtklLibFacet::SharesHitFace(const rwtklLibFacet* facet) const {
  // Both facets must belong to one face and both need a hit; two facets without hits do not count
  // as sharing one.
  if (!facet || facet->m_face != m_face || !m_hitFacet || !facet->m_hitFacet) return false;
  return facet->m_hitFacet->m_face->GetId() == m_hitFacet->m_face->GetId();
}

bool rwtklLibFacet::IsCutByPlane(const double* point, const double* normal) const {
  int side[3];
  int on = 0;
  int above = 0;
  int below = 0;
  for (int i = 0; i < 3; ++i) {
    side[i] = rwtklSideOfPlane(point, normal, m_vertices[i]->Position());
    on += side[i] == 0 ? 1 : 0;
    above += side[i] > 0 ? 1 : 0;
    below += side[i] < 0 ? 1 : 0;
  }
  // Corners on both sides are a true crossing; one or two corners on the plane are a touch that
  // may still yield a section edge. Three on the plane, or three on one side, are no cut.
  const bool cut = (above > 0 && below > 0) || (on > 0 && on < 3);
  if (!cut) return false;
  const double angle = rwtklAngleDegrees(m_normal, normal);
  // Rejects both directions of a near-parallel normal: angles of 0.3 and 179.7 degrees return
  // false, while 89 degrees goes on.
  if (angle < kParallelDegrees || (angle > 180.0 - kParallelDegrees && angle < 180.0 + kParallelDegrees)) {
    return false;
  }
  if (on == 0) return true;
  // A corner on the plane: when a facet lying wholly in the plane meets this one there and faces
  // it, the plane runs along the material's surface and this facet adds no section edge.
  for (int i = 0; i < 3; ++i) {
    // A facet lying in the plane can meet this one only at a corner that is itself on the plane,
    // so the others need no search.
    if (side[i] != 0) continue;
    for (const rwtklLibFacet* f : m_vertices[i]->Facets()) {
      if (f->m_id == m_id) continue;
      bool inPlane = true;
      for (int k = 0; k < 3 && inPlane; ++k) {
        inPlane = rwtklSideOfPlane(point, normal, f->m_vertices[k]->Position()) == 0;
      }
      if (inPlane && rwtklPointsApproach(m_centroid, m_normal, f->m_centroid, f->m_normal)) return false;
    }
  }
  return true;
}

// Tells whether the hit lies back on this facet's own surroundings: the hit facet itself, or a
// facet meeting it at the hit point, is in this facet's vertex ring and on the same face.
bool rwtklLibFacet::HitNearEdge(int mode) const {
  const rwtklLibFacet* hit = m_hitFacet;
  if (!hit) return false;
  // For a hit inside the ring the face alone decides, and the hit point is not examined.
  if (InVertexRing(hit)) return hit->m_face == m_face;
  // Starts at the ray origin because GetHitPoint leaves its output untouched for modes other than
  // 0 and 2.
  double point[3] = {m_rayOrigin[0], m_rayOrigin[1], m_rayOrigin[2]};
  GetHitPoint(mode, point);
  for (const rwtklLibFacet* n : hit->m_neighbours) {
    if (!n) continue;
    const rwtkl3DEdge* edge = hit->GetSharedEdge(n);
    if (!edge) continue;
    const rwtklLibVertex* a = edge->GetVertexA();
    const rwtklLibVertex* b = edge->GetVertexB();
    // A point on the edge belongs equally to the facet across it, so that facet is tested in place
    // of the hit facet.
    if (rwtklPointOnSegment(a->Position(), b->Position(), point)) {
      if (n->m_face == m_face && InVertexRing(n)) return true;
    } else {
      const rwtklLibVertex* end = CoincidentPoints(point, a->Position())   ? a
                                  : CoincidentPoints(point, b->Position()) ? b
                                                                           : nullptr;
      if (!end) continue;
      // At a corner several facets share the point, including ones that have no edge in common
      // with the hit facet, so the whole list of that vertex is searched.
      for (const rwtklLibFacet* f : end->Facets()) {
        if (f->m_face == m_face && InVertexRing(f)) return true;
      }
    }
  }
  return false;
}

bool rwtklLibFacet::HitsNeighbourFaceOf(const rwtklLibFace* face) const {
  const rwtklLibFacet* hit = m_hitFacet;
  if (!hit || !face) return false;
  if (face->IsNeighbourFace(hit->m_face)) return true;
  // When the hit facet is surrounded by its own face, its neighbours would only repeat the face
  // test that has just failed.
  if (!hit->IsOnFaceBorder()) return false;
  double point[3] = {m_rayOrigin[0], m_rayOrigin[1], m_rayOrigin[2]};
  // Uses the mode 2 point whatever the operation, whereas HitNearEdge takes the mode from its
  // caller.
  GetHitPoint(2, point);
  for (const rwtklLibFacet* n : hit->m_neighbours) {
    if (!n || n->m_face == hit->m_face) continue;
    const rwtkl3DEdge* edge = hit->GetSharedEdge(n);
    if (!edge) continue;
    const rwtklLibVertex* a = edge->GetVertexA();
    const rwtklLibVertex* b = edge->GetVertexB();
    if (rwtklPointOnSegment(a->Position(), b->Position(), point)) {
      if (face->IsNeighbourFace(n->m_face)) return true;
    } else {
      const rwtklLibVertex* end = CoincidentPoints(point, a->Position())   ? a
                                  : CoincidentPoints(point, b->Position()) ? b
                                                                           : nullptr;
      if (!end) continue;
      for (const rwtklLibFacet* f : end->Facets()) {
        if (face->IsNeighbourFace(f->m_face)) return true;
      }
    }
  }
  return false;
}

// Needs the value, ray origin and hit facet in place, and has to run before ClassifyHit in mode 2,
// which divides by the result. Without a hit the earlier third value stays.
void rwtklLibFacet::ComputeThirdValue(int sameSurfaceFlag) {
  if (!m_hitFacet) return;
  if (sameSurfaceFlag && SameSurface(m_face, m_hitFacet->m_face)) {
    // Within one surface the value stands in for the measured contact distance, with no contact
    // point computed.
    m_thirdValue = Value();
    return;
  }
  double point[3];
  // The array is filled for certain, since a missing hit facet has already returned above.
  GetHitPoint(2, point);
  m_thirdValue = rwtklDistance(m_rayOrigin, point);
}

// Clears A and B first, so a repeated call leaves no stale flag; C is not touched. At most one of
// the two is set, because the ratio is considered only when the hit is not near an edge.
void rwtklLibFacet::ClassifyHit(int mode, int sameSurfaceFlag) {
  m_flagA = 0;
  m_flagB = 0;
  if (!m_hitFacet) return;
  if (sameSurfaceFlag && SameSurface(m_face, m_hitFacet->m_face)) return;
  if (HitNearEdge(mode)) {
    m_flagA = 1;
  } else if (mode == 2 && m_thirdValue > 1e-5) {
    // A third value at or near zero (a contact point at the ray origin, or none computed) gives
    // no meaningful ratio, so the flag stays clear rather than being set by a division by ~0.
    m_flagB = Value() / m_thirdValue > kFlagBRatio ? 1 : 0;
  }
}

void rwtklLibFacet::CheckOrientation() {
  double sum[3] = {0.0, 0.0, 0.0};
  int count = 0;
  for (const rwtklLibVertex* v : m_vertices) {
    for (const rwtklLibFacet* f : v->Facets()) {
      if (f->m_id == m_id) continue;
      // A facet sharing an edge with this one stands in two of the vertex lists and is added
      // twice, so it weighs more than one that meets it at a single corner. Facets of other faces
      // count too.
      for (int i = 0; i < 3; ++i) sum[i] += f->m_normal[i];
      ++count;
    }
  }
  if (count == 0) return;
  for (double& c : sum) c /= count;
  // Only a clear opposition marks the facet: mean (0,0,0.9) against normal (0,0,-1) gives -0.9 and
  // the value -2. Surrounding normals that cancel to zero leave it alone.
  if (rwtklDot(m_normal, sum) < 0.0) SetValue(-2.0);
}

// Reads the surrounding facets' values as they stand, so those have to be computed first. If no
// facet qualifies, the jumps keep their previous values, -1 after a reset.
void rwtklLibFacet::ComputeValueJumps() {
  const double value = Value();
  for (const rwtklLibVertex* v : m_vertices) {
    for (const rwtklLibFacet* f : v->Facets()) {
      if (f->IsBad() || f->m_id == m_id || f->m_face != m_face) continue;
      // Facets measured from the same point, such as two whose ray origins were moved to a shared
      // vertex, are not compared.
      if (!(rwtklDistance(f->m_rayOrigin, m_rayOrigin) > 0.0)) continue;
      const double jump = std::fabs(value - f->Value());
      // Keeps the largest difference: a value of 3 among surrounding values 2.5 and 4.2 gives
      // jumps of 0.5 and 1.2, so 1.2 is stored.
      if (jump > m_valueJump) m_valueJump = jump;
      const double thirdJump = std::fabs(m_thirdValue - f->m_thirdValue);
      if (thirdJump > m_thirdValueJump) m_thirdValueJump = thirdJump;
    }
  }
}

// Facet construction, geometry, simple queries and reset. The hit classification and the
// neighbourhood queries are in rwtklLibFacetHits.cpp.
#include "mesh/rwtklLibFacet.h"

#include <cmath>

#include "core/rwtklGeometry.h"
#include "mesh/rwtkl3DEdge.h"
#include "mesh/rwtklFacetRayRecord.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibVertex.h"

namespace {
// A triangle whose longest edge squared exceeds this multiple of its area is too thin to be
// measured reliably (its normal and centroid are dominated by rounding).
constexpr double kSliverRatio = 60.0;
// Facets overlap a box grown by this much on every side, so that a facet lying in a box face is
// filed in both boxes that share it.
constexpr double kBoxGrowth = 5e-6;
constexpr double kOneThird = 0.3333333333333333;

void Sub(const double* a, const double* b, double* out) {
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
}

// The result must not be written over an input: out[0] is stored before a[0] and b[0] are read for
// the other two components.
void Cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
}  // namespace

// The vertices need their final positions by now, because the body measures them at once. The
// facet does not enter itself in the vertices' facet lists here, although the destructor takes it
// out of them.
rwtklLibFacet::rwtklLibFacet(rwtklLibVertex* a, rwtklLibVertex* b, rwtklLibVertex* c, rwtkl3DEdge* ab,
                             rwtkl3DEdge* bc, rwtkl3DEdge* ca, int id, rwtklLibFace* face,
                             intptr_t userValue)
    : m_face(face), m_vertices{a, b, c}, m_edges{ab, bc, ca}, m_userValue(userValue), m_id(id) {
  ComputeGeometry();
}

// Centroid, normal and bad mark are snapshots taken at construction. GetArea, GetLongestEdge and
// the box tests read the vertex positions afresh, so moving a vertex later changes their answers
// but not these stored values.
void rwtklLibFacet::ComputeGeometry() {
  const double* p0 = m_vertices[0]->Position();
  const double* p1 = m_vertices[1]->Position();
  const double* p2 = m_vertices[2]->Position();
  for (int i = 0; i < 3; ++i) m_centroid[i] = (p0[i] + p1[i] + p2[i]) * kOneThird;
  // Done ahead of the early return below, so that a facet without a normal still has a defined ray
  // origin.
  for (int i = 0; i < 3; ++i) m_rayOrigin[i] = m_centroid[i];

  double e21[3];
  double e01[3];
  Sub(p2, p1, e21);
  Sub(p0, p1, e01);
  double n[3];
  // With P0 = (1,0,0), P1 = (0,0,0) and P2 = (0,1,0) this is (0,1,0) x (1,0,0) = (0,0,-1): corners
  // running counter-clockwise as seen from +z give a normal along -z.
  Cross(e21, e01, n);
  const double crossLength = rwtklLength(n);
  // This has to come before the divisions by the length and by the area, both of which would be
  // divisions by zero here.
  if (crossLength == 0.0) {
    // Collinear or coincident corners: no normal, nothing to measure.
    m_normal[0] = m_normal[1] = m_normal[2] = 0.0;
    m_bad = 1;
    return;
  }
  for (int i = 0; i < 3; ++i) m_normal[i] = n[i] / crossLength;
  const double area = 0.5 * crossLength;
  const double longest = GetLongestEdge();
  // The ratio does not depend on the size of the model. A right triangle with legs 1 and 0.1 gives
  // 1.01 / 0.05 = 20.2 and passes; legs 1 and 0.03 give 1.0009 / 0.015 = 66.7, which marks it bad.
  m_bad = (longest * longest / area > kSliverRatio) ? 1 : 0;
}

// The vertices must outlive the facet, since it calls them to unlist itself and to remove its
// edges.
rwtklLibFacet::~rwtklLibFacet() {
  delete m_rayRecord;
  m_rayRecord = nullptr;
  // Local copies, because the members are cleared before the edges are removed through these
  // vertices.
  rwtklLibVertex* v0 = m_vertices[0];
  rwtklLibVertex* v1 = m_vertices[1];
  rwtklLibVertex* v2 = m_vertices[2];
  // Unlisted by identity: a duplicate triangle on the same points stays listed.
  v0->RemoveFacet(this);
  v1->RemoveFacet(this);
  v2->RemoveFacet(this);
  for (int i = 0; i < 3; ++i) {
    m_neighbours[i] = nullptr;
    m_vertices[i] = nullptr;
    m_edges[i] = nullptr;
  }
  // Facets sharing these edges hold them too; facets are destroyed only with their whole face
  // and body, and a later facet's own RemoveEdge then finds nothing to delete.
  v0->RemoveEdge(v1);
  v1->RemoveEdge(v2);
  v2->RemoveEdge(v0);
}

// Compares positions, not pointers or corner order, so a separate triangle on the same points
// counts even when it is wound the other way. Null and entities of other kinds give false.
bool rwtklLibFacet::IsCoincident(rwtklEntity* other) {
  if (other == this) return true;
  rwtklLibFacet* f = dynamic_cast<rwtklLibFacet*>(other);
  if (!f) return false;
  for (int i = 0; i < 3; ++i) {
    bool found = false;
    for (int j = 0; j < 3 && !found; ++j) found = m_vertices[j]->IsCoincident(f->m_vertices[i]);
    if (!found) return false;
  }
  return true;
}

bool rwtklLibFacet::IsInBox(const double* box) {
  double grown[6];
  for (int i = 0; i < 3; ++i) {
    // The box holds its minimum corner in 0..2 and its maximum in 3..5. A facet lying at x = 10
    // thus meets both the box ending at 10 and the one starting there, which now begins at
    // 9.999995.
    grown[i] = box[i] - kBoxGrowth;
    grown[i + 3] = box[i + 3] + kBoxGrowth;
  }
  return rwtklTriangleBoxOverlap(grown, m_vertices[0]->Position(), m_vertices[1]->Position(),
                                 m_vertices[2]->Position());
}

void rwtklLibFacet::GetBox(double* box) {
  rwtklTriangleBox(m_vertices[0]->Position(), m_vertices[1]->Position(), m_vertices[2]->Position(), box);
}

void rwtklLibFacet::GetNormal(double* out) const {
  out[0] = m_normal[0];
  out[1] = m_normal[1];
  out[2] = m_normal[2];
}

// The bad mark is not worked out again, so a facet found bad at construction stays bad whatever
// normal is stored here.
void rwtklLibFacet::SetNormal(double* vector) {
  rwtklNormalize(vector);  // a zero vector stays zero
  m_normal[0] = vector[0];
  m_normal[1] = vector[1];
  m_normal[2] = vector[2];
}

double rwtklLibFacet::GetArea() const {
  double v[3];
  GetAreaVector(v);
  return rwtklLength(v);
}

void rwtklLibFacet::GetCentroid(double* out) const {
  out[0] = m_centroid[0];
  out[1] = m_centroid[1];
  out[2] = m_centroid[2];
}

void rwtklLibFacet::GetAreaVector(double* out) const {
  double e21[3];
  double e01[3];
  Sub(m_vertices[2]->Position(), m_vertices[1]->Position(), e21);
  Sub(m_vertices[0]->Position(), m_vertices[1]->Position(), e01);
  Cross(e21, e01, out);
  for (int i = 0; i < 3; ++i) out[i] *= 0.5;
}

double rwtklLibFacet::GetLongestEdge() const {
  double longest = 0.0;
  for (int i = 0; i < 3; ++i) {
    // The modulo closes the loop: the pairs are 0-1, 1-2 and 2-0, the same numbering as the edges.
    const double d = rwtklDistance(m_vertices[i]->Position(), m_vertices[(i + 1) % 3]->Position());
    if (d > longest) longest = d;
  }
  return longest;
}

rwtklLibFacet* rwtklLibFacet::GetNeighbour(int index) const {
  return (index >= 0 && index < 3) ? m_neighbours[index] : nullptr;
}

void rwtklLibFacet::SetNeighbour(int index, rwtklLibFacet* facet) {
  if (index >= 0 && index < 3) m_neighbours[index] = facet;
}

bool rwtklLibFacet::IsNeighbour(const rwtklLibFacet* facet) const {
  // The null test matters because an open edge is stored as a null neighbour, which a null
  // argument would otherwise match.
  return facet && (m_neighbours[0] == facet || m_neighbours[1] == facet || m_neighbours[2] == facet);
}

rwtkl3DEdge* rwtklLibFacet::GetSharedEdge(const rwtklLibFacet* facet) const {
  if (!facet) return nullptr;
  for (rwtkl3DEdge* e : m_edges) {
    // Edges are matched by pointer, so both facets must hold the same edge object. Testing e first
    // keeps two empty slots from passing as a shared edge.
    if (e && (e == facet->m_edges[0] || e == facet->m_edges[1] || e == facet->m_edges[2])) return e;
  }
  return nullptr;
}

// Facets that meet along an edge share two vertices; the one that comes first in this facet's
// order is returned.
rwtklLibVertex* rwtklLibFacet::GetSharedVertex(const rwtklLibFacet* facet) const {
  if (!facet) return nullptr;
  for (rwtklLibVertex* v : m_vertices) {
    if (v == facet->m_vertices[0] || v == facet->m_vertices[1] || v == facet->m_vertices[2]) return v;
  }
  return nullptr;
}

void rwtklLibFacet::GetRayOrigin(double* out) const {
  out[0] = m_rayOrigin[0];
  out[1] = m_rayOrigin[1];
  out[2] = m_rayOrigin[2];
}

void rwtklLibFacet::SetRayOriginAtVertex(const rwtklLibVertex* vertex) {
  if (vertex) vertex->GetPosition(m_rayOrigin);
}

void rwtklLibFacet::SetRayOrigin(const double* point) {
  if (!point) return;
  m_rayOrigin[0] = point[0];
  m_rayOrigin[1] = point[1];
  m_rayOrigin[2] = point[2];
}

void rwtklLibFacet::ResetRayOrigin() {
  for (int i = 0; i < 3; ++i) m_rayOrigin[i] = m_centroid[i];
}

bool rwtklLibFacet::IsRayOriginAtCentroid() const {
  for (int i = 0; i < 3; ++i) {
    // Written as a negated "less than" so that a NaN coordinate counts as away from the centroid.
    if (!(std::fabs(m_rayOrigin[i] - m_centroid[i]) < 1e-5)) return false;
  }
  return true;
}

rwtklLibVertex* rwtklLibFacet::GetRayOriginVertex() const {
  // The centroid wins over a corner: in a facet so small that a corner lies within 1e-5 of the
  // centroid on each axis, null is returned even for an origin set on that corner.
  if (IsRayOriginAtCentroid()) return nullptr;
  for (rwtklLibVertex* v : m_vertices) {
    const double* p = v->Position();
    // Exact comparison without tolerance: an origin merely close to a corner is not reported as
    // being on it.
    if (p[0] == m_rayOrigin[0] && p[1] == m_rayOrigin[1] && p[2] == m_rayOrigin[2]) return v;
  }
  return nullptr;
}

// The value is used as it stands, so callers need a computed distance first; the marker -1 would
// put the point one unit behind the ray origin.
void rwtklLibFacet::GetHitPoint(int mode, double* out) const {
  const double value = Value();
  if (mode == 0) {
    for (int i = 0; i < 3; ++i) out[i] = m_rayOrigin[i] + m_normal[i] * value;
  } else if (mode == 2) {
    if (!m_hitFacet) return;
    double centre[3];
    // Half the value gives the centre of a ball whose diameter is the value and which passes
    // through the ray origin. With the origin at (0,0,0), normal (0,0,1) and value 4 the centre is
    // (0,0,2), and a wall across z = 4 is touched at (0,0,4).
    for (int i = 0; i < 3; ++i) centre[i] = m_rayOrigin[i] + m_normal[i] * value / 2.0;
    rwtklClosestPointOnTriangle(centre, m_hitFacet->m_vertices[0]->Position(),
                                m_hitFacet->m_vertices[1]->Position(),
                                m_hitFacet->m_vertices[2]->Position(), out);
  }
}

void rwtklLibFacet::SetRayRecord(rwtklFacetRayRecord* record) {
  // Handing back the record already held must do nothing; otherwise it would be deleted and then
  // kept as a dangling pointer.
  if (record == m_rayRecord) return;
  delete m_rayRecord;
  m_rayRecord = record;
}

double rwtklLibFacet::GetVertexMeanValue() const {
  double sum = 0.0;
  int count = 0;
  for (const rwtklLibVertex* v : m_vertices) {
    const double mean = v->GetMeanValue();
    // Leaves out vertices without a positive mean. Means of 2, -1 and 4 give (2 + 4) / 2 = 3.
    if (mean > 1e-5) {
      sum += mean;
      ++count;
    }
  }
  return count > 0 ? sum / count : Value();
}

// Touches the centroid alone. ScaleValues scales the ray origin, so both need the same factor if
// an origin at the centroid is still to be recognised there.
void rwtklLibFacet::ScaleCentroid(double factor) {
  for (double& c : m_centroid) c *= factor;
}

void rwtklLibFacet::ScaleValues(double factor) {
  const double value = Value();
  // Zero and the negative markers are left alone, since scaling -1 or -2 would destroy their
  // meaning.
  if (value > 0.0) SetValue(value * factor);
  if (m_thirdValue > 0.0) m_thirdValue *= factor;
  for (double& c : m_rayOrigin) c *= factor;
}

void rwtklLibFacet::Reset() {
  ResetOwnResults();
  for (rwtklLibVertex* v : m_vertices) v->SetValue(-1.0);
}

void rwtklLibFacet::ResetOwnResults() {
  // The marker -2, which CheckOrientation also sets, survives a reset; -3 and computed values go
  // back to -1.
  if (Value() != -2.0) SetValue(-1.0);
  m_thirdValue = -1.0;
  m_done = 0;
  m_workListMark = 0;
  SetRayRecord(nullptr);
  m_concave = 0;
  ResetRayOrigin();
  // ComputeValueJumps only ever raises the two jumps, so they must drop back to -1 before a new
  // computation or old maxima would remain.
  m_valueJump = -1.0;
  m_thirdValueJump = -1.0;
  m_flagA = 0;
  m_flagB = 0;
  m_flagC = 0;
  m_excludedMark = 0;
}

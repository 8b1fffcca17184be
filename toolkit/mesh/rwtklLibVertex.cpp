/*
 * Answers geometric queries about one mesh vertex and keeps its links to facets and edges
 * consistent. Outside code fills the facet list, and the normal, the mean value and the bad-facet
 * test are worked out from it at the time of the call, so they follow the topology as it stands.
 * GetEdge and RemoveEdge update the lists at both ends of an edge, while AddEdgeEntry,
 * AddEdgeEntries and RemoveEdgeEntry touch this vertex alone and leave the other end to the
 * caller.
 */
#include "mesh/rwtklLibVertex.h"

#include <cmath>

#include "core/rwtklBox.h"
#include "core/rwtklVector.h"
#include "mesh/rwtkl3DEdge.h"
#include "mesh/rwtklLibFacet.h"

namespace {
// Coincidence tolerance of vertices, per axis, strict.
constexpr double kVertexTolerance = 1e-5;
// Vertices typically carry about six facets and six edges.
constexpr size_t kTypicalValence = 6;
}  // namespace

rwtklLibVertex::rwtklLibVertex(double x, double y, double z, int index, intptr_t userValue)
    : m_index(index), m_position{x, y, z}, m_userValue(userValue), m_value(-1.0) {}

rwtklLibVertex::~rwtklLibVertex() {
  m_facets.clear();
  m_edges.clear();
}

bool rwtklLibVertex::IsCoincident(rwtklEntity* other) {
  if (other == this) return true;
  const rwtklLibVertex* v = dynamic_cast<const rwtklLibVertex*>(other);
  if (!v) return false;
  for (int i = 0; i < 3; ++i) {
    // Written as a negated "less than" so that a NaN coordinate counts as different. The test is
    // per axis: x = 1.0 and 1.000009 coincide, 1.0 and 1.00002 do not.
    if (!(std::fabs(m_position[i] - v->m_position[i]) < kVertexTolerance)) return false;
  }
  return true;
}

bool rwtklLibVertex::IsInBox(const double* box) { return rwtklPointInBox(m_position, box); }

void rwtklLibVertex::GetBox(double* box) {
  for (int i = 0; i < 3; ++i) {
    box[i] = m_position[i];
    box[i + 3] = m_position[i];
  }
}

void rwtklLibVertex::GetPosition(double* out) const {
  out[0] = m_position[0];
  out[1] = m_position[1];
  out[2] = m_position[2];
}

rwtklLibFacet* rwtklLibVertex::GetFacet(int index) const {
  if (m_facets.empty()) return nullptr;
  if (index < 0) return m_facets.front();
  if (index >= static_cast<int>(m_facets.size())) return m_facets.back();
  return m_facets[static_cast<size_t>(index)];
}

void rwtklLibVertex::GetNormal(double* out) const {
  // Each facet weighs the same whatever its area. Opposite normals such as (0,0,1) and (0,0,-1)
  // cancel to zero.
  double sum[3] = {0.0, 0.0, 0.0};
  for (const rwtklLibFacet* f : m_facets) {
    const double* n = f->Normal();
    sum[0] += n[0];
    sum[1] += n[1];
    sum[2] += n[2];
  }
  if (!m_facets.empty()) {
    const double count = static_cast<double>(m_facets.size());
    for (double& c : sum) c /= count;
  }
  rwtklNormalize(sum);  // a zero sum stays zero
  out[0] = sum[0];
  out[1] = sum[1];
  out[2] = sum[2];
}

double rwtklLibVertex::GetMeanValue() const {
  double weighted = 0.0;
  double area = 0.0;
  for (rwtklLibFacet* f : m_facets) {
    const double value = f->GetValue();
    // Lower values, negative ones included, enter neither sum. Value 2 on area 3 and value 4 on
    // area 1 give 10 / 4 = 2.5.
    if (value > 1e-5) {
      const double a = f->GetArea();
      weighted += value * a;
      area += a;
    }
  }
  // Facets with values but no area (all degenerate) give no meaningful mean either.
  return area > 0.0 ? weighted / area : 0.0;
}

rwtkl3DEdge* rwtklLibVertex::GetEdge(rwtklLibVertex* other, int* existed) {
  // An edge stands in the lists of both its ends, so the shorter list is searched: the centre of
  // a fan has thousands of edges, each point of its rim a handful.
  const bool otherShorter = other && other != this && other->m_edges.size() < m_edges.size();
  for (rwtkl3DEdge* e : otherShorter ? other->m_edges : m_edges) {
    if (e->Joins(this, other)) {
      if (existed) *existed = 1;
      return e;
    }
  }
  rwtkl3DEdge* edge = new rwtkl3DEdge(this, other);
  // Both ends must list the edge, or a later search of the shorter list would miss it and make a
  // second one. An edge from a vertex to itself is listed once.
  if (other && other != this) other->AddEdgeEntry(edge);
  AddEdgeEntry(edge);
  if (existed) *existed = 0;
  return edge;
}

void rwtklLibVertex::RemoveEdge(rwtklLibVertex* other) {
  for (size_t i = 0; i < m_edges.size(); ++i) {
    rwtkl3DEdge* e = m_edges[i];
    if (!e->Joins(this, other)) continue;
    // Unlisted at the far end before the delete below, which would otherwise leave a dangling
    // pointer there.
    if (other && other != this) other->RemoveEdgeEntry(e);
    m_edges.erase(i);
    if (!e->IsInBlock()) delete e;  // block edges go with their body
    return;
  }
}

bool rwtklLibVertex::HasOnlyGoodFacets() const {
  for (const rwtklLibFacet* f : m_facets) {
    if (f->IsBad()) return false;
  }
  return true;
}

void rwtklLibVertex::SetPosition(const double* point) {
  if (!point) return;
  m_position[0] = point[0];
  m_position[1] = point[1];
  m_position[2] = point[2];
}

// Moves (5,5,5) by vector (2,0,0) to (3,5,5). Unlike SetPosition, it needs a non-null argument.
void rwtklLibVertex::Translate(const double* vector) {
  m_position[0] -= vector[0];
  m_position[1] -= vector[1];
  m_position[2] -= vector[2];
}

void rwtklLibVertex::AddFacet(rwtklLibFacet* facet) {
  if (m_facets.capacity() == 0) m_facets.reserve(kTypicalValence);
  m_facets.push_back(facet);
}

void rwtklLibVertex::RemoveFacet(rwtklLibFacet* facet) {
  for (size_t i = 0; i < m_facets.size(); ++i) {
    if (m_facets[i] == facet) {
      m_facets.erase(i);
      return;
    }
  }
}

bool rwtklLibVertex::HasFacet(const rwtklLibFacet* facet) const {
  for (const rwtklLibFacet* f : m_facets) {
    if (f == facet) return true;
  }
  return false;
}

void rwtklLibVertex::AddEdgeEntry(rwtkl3DEdge* edge) {
  if (m_edges.capacity() == 0) m_edges.reserve(kTypicalValence);
  m_edges.push_back(edge);
}

void rwtklLibVertex::AddEdgeEntries(rwtkl3DEdge* const* edges, size_t count, rwtkl3DEdge** storage) {
  // A list that has entries or room of its own ignores the storage and appends as usual.
  if (storage && m_edges.empty() && m_edges.capacity() == 0) {
    m_edges.Adopt(storage, edges, count);
    return;
  }
  const size_t wanted = m_edges.size() + count;
  // Four entries plus five new ones reserve 9; a first batch of three reserves 6.
  if (wanted > m_edges.capacity()) m_edges.reserve(wanted > kTypicalValence ? wanted : kTypicalValence);
  m_edges.append(edges, count);
}

void rwtklLibVertex::RemoveEdgeEntry(rwtkl3DEdge* edge) {
  for (size_t i = 0; i < m_edges.size(); ++i) {
    if (m_edges[i] == edge) {
      m_edges.erase(i);
      return;
    }
  }
}

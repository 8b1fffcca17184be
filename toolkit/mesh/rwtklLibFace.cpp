#include "mesh/rwtklLibFace.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "compute/rwtklCompute.h"

#include "core/rwtklBox.h"
#include "core/rwtklGeometry.h"
#include "core/rwtklLibReserve.h"
#include "mesh/rwtklFaceSurface.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {
// Points closer than this on every axis are one vertex.
constexpr double kMergeTolerance = 1e-5;
constexpr int kHashLeafCapacity = 10;
// Facet loops over a face larger than this (box, scaling) run on every worker.
constexpr int kParallelFacets = 16384;
}  // namespace

rwtklLibFace::rwtklLibFace(int id, rwtklLibBody* body, intptr_t userValue)
    : m_id(id), m_userValue(userValue), m_body(body), m_hash(kMergeTolerance) {
  m_hash.SetLeafCapacity(kHashLeafCapacity);
}

rwtklLibFace::~rwtklLibFace() {
  m_neighbourFaces.RemoveAll();
  for (int i = 0; i < m_facets.GetCount(); ++i) {
    rwtklLibFacet* f = static_cast<rwtklLibFacet*>(m_facets[i]);
    if (!m_facetBlocks.Owns(f)) delete f;
  }
  m_facets.RemoveAll();
  m_facetBlocks.Clear();
  m_hash.Clear();
  for (int i = 0; i < m_faceVertices.GetCount(); ++i) delete static_cast<rwtklLibVertex*>(m_faceVertices[i]);
  m_faceVertices.RemoveAll();
  delete m_surface;
  m_surface = nullptr;
}

void rwtklLibFace::GetBox(double* box) {
  const int count = m_facets.GetCount();
  if (count == 0) {
    for (int i = 0; i < 6; ++i) box[i] = 0.0;
    return;
  }
  // The union keeps the later of two equal bounds, so joining the boxes of runs of facets in
  // order gives the box of joining facet by facet: a large face shares its runs among the
  // workers (unless it is one face of many already on a worker).
  const bool parallel = count > kParallelFacets && !omp_in_parallel() && !rwtklSerialRequested();
  const int runs = parallel ? std::max(1, std::min(omp_get_max_threads(), count / 4096)) : 1;
  std::vector<double> boxes(6 * static_cast<size_t>(runs));
#pragma omp parallel for schedule(static, 1) if (runs > 1)
  for (int r = 0; r < runs; ++r) {
    const int first = static_cast<int>(static_cast<long long>(count) * r / runs);
    const int last = static_cast<int>(static_cast<long long>(count) * (r + 1) / runs);
    double* run = boxes.data() + 6 * static_cast<size_t>(r);
    static_cast<rwtklLibFacet*>(m_facets[first])->GetBox(run);
    double other[6];
    for (int i = first + 1; i < last; ++i) {
      static_cast<rwtklLibFacet*>(m_facets[i])->GetBox(other);
      rwtklBoxUnion(run, other, run);
    }
  }
  for (int a = 0; a < 6; ++a) box[a] = boxes[static_cast<size_t>(a)];
  for (int r = 1; r < runs; ++r) rwtklBoxUnion(box, boxes.data() + 6 * static_cast<size_t>(r), box);
}

rwtklLibVertex* rwtklLibFace::AddVertex(double x, double y, double z, intptr_t userValue) {
  if (!rwtklIsUsablePoint(x, y, z)) return nullptr;
  const double p[3] = {x, y, z};
  if (rwtklLibVertex* existing = m_hash.Find(p)) return existing;
  rwtklLibVertex* v = new rwtklLibVertex(x, y, z, m_faceVertices.GetCount(), userValue);
  m_hash.InsertFound(v);
  m_faceVertices.Add(v);
  return v;
}

rwtklLibVertex* rwtklLibFace::AppendFaceVertex(const double* p) {
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return nullptr;
  rwtklLibVertex* v = new rwtklLibVertex(p[0], p[1], p[2], m_faceVertices.GetCount(), 0);
  m_faceVertices.Add(v);
  return v;
}

rwtklLibFacet* rwtklLibFace::AddFacet(rwtklLibVertex* a, rwtklLibVertex* b, rwtklLibVertex* c, int id,
                                      intptr_t userValue) {
  if (!a || !b || !c || a == b || b == c || c == a) return nullptr;
  rwtkl3DEdge* ab = a->GetEdge(b, nullptr);
  rwtkl3DEdge* bc = b->GetEdge(c, nullptr);
  rwtkl3DEdge* ca = c->GetEdge(a, nullptr);
  rwtklLibFacet* facet = new rwtklLibFacet(a, b, c, ab, bc, ca, id, this, userValue);
  m_facets.Add(facet);
  return facet;
}

int rwtklLibFace::AddFacets(rwtklLibVertex* const* corners, size_t count, int firstId, intptr_t userValue) {
  // The triples that make a facet, their corners side by side (the caller's array itself when
  // every triple does).
  const auto makesFacet = [](rwtklLibVertex* const* c) {
    return c[0] && c[1] && c[2] && c[0] != c[1] && c[1] != c[2] && c[2] != c[0];
  };
  size_t made = 0;
  for (size_t t = 0; t < count; ++t) made += makesFacet(corners + 3 * t) ? 1 : 0;
  std::vector<rwtklLibVertex*> copy;
  if (made < count) {
    copy.reserve(3 * made);
    for (size_t t = 0; t < count; ++t) {
      if (makesFacet(corners + 3 * t)) copy.insert(copy.end(), corners + 3 * t, corners + 3 * t + 3);
    }
  }
  rwtklLibVertex* const* kept = made < count ? copy.data() : corners;
  std::vector<rwtkl3DEdge*> edges(3 * made);
  if (!FindEdgesInBulk(kept, made, edges.data())) {
    for (size_t t = 0; t < made; ++t) {
      rwtklLibVertex* const* c = &kept[3 * t];
      edges[3 * t] = c[0]->GetEdge(c[1], nullptr);
      edges[3 * t + 1] = c[1]->GetEdge(c[2], nullptr);
      edges[3 * t + 2] = c[2]->GetEdge(c[0], nullptr);
    }
  }
  const long long n = static_cast<long long>(made);
  const auto room = m_facetBlocks.AddRoom(made);
  const bool serial = rwtklSerialRequested() || n < 4096;
#pragma omp parallel for schedule(static, 1024) if (!serial)
  for (long long k = 0; k < n; ++k) {
    const size_t c = 3 * static_cast<size_t>(k);
    new (room[static_cast<size_t>(k)]) rwtklLibFacet(kept[c], kept[c + 1], kept[c + 2], edges[c], edges[c + 1],
                                                     edges[c + 2], firstId + static_cast<int>(k), this, userValue);
  }
  rwtklReserve(m_facets, static_cast<int>(made));
  for (long long k = 0; k < n; ++k) m_facets.Add(room[static_cast<size_t>(k)]);
  return static_cast<int>(made);
}

rwtklLibFacet* rwtklLibFace::GetFacet(int index) const {
  return static_cast<rwtklLibFacet*>(m_facets.GetAt(index));
}

rwtklLibFacet* rwtklLibFace::GetFacetById(int id) const {
  const int count = m_facets.GetCount();
  if (id < 0 || count == 0) return nullptr;
  const long long index = static_cast<long long>(id) - static_cast<rwtklLibFacet*>(m_facets[0])->GetId();
  if (index < 0 || index >= count) return nullptr;
  return static_cast<rwtklLibFacet*>(m_facets[static_cast<int>(index)]);
}

int rwtklLibFace::GetSurfaceType() const { return m_surface ? m_surface->type : 0; }

int rwtklLibFace::GetSurfaceId() const { return m_surface ? m_surface->surfaceId : -1; }

double rwtklLibFace::GetRadius() const { return m_surface ? m_surface->radius : -1.0; }

int rwtklLibFace::GetAnalysisFlag() const { return m_surface ? m_surface->analysisFlag : -1; }

bool rwtklLibFace::IsPlanar() const { return GetSurfaceType() == 1; }

int rwtklLibFace::GetConvexity() const { return m_surface ? m_surface->convexity : -1; }

bool rwtklLibFace::IsNeighbourFace(const rwtklLibFace* face) const {
  if (!face) return false;
  for (int i = 0; i < m_neighbourFaces.GetCount(); ++i) {
    if (m_neighbourFaces[i] == face) return true;
  }
  return false;
}

void rwtklLibFace::SetSurface(const rwtklFaceSurface* record) {
  if (!record) return;
  if (!m_surface) m_surface = new rwtklFaceSurface();
  *m_surface = *record;
}

int rwtklLibFace::GetAxisPoint(const double* point, double* out) const {
  if (!m_surface || m_surface->type != 2) return 0;
  const rwtklFaceSurface& s = *m_surface;
  double axis[3] = {s.axis[0], s.axis[1], s.axis[2]};
  rwtklNormalize(axis);  // a zero axis stays zero: the foot is then the origin
  if (s.secondRadius == -1.0) {
    // Cylinder: foot of the point on the axis line.
    rwtklProjectOntoLine(point, s.origin, axis, out);
  } else if (s.secondRadius != 0.0) {
    // Torus: the nearest point of the circle of tube centres.
    double inPlane[3];
    rwtklProjectOntoPlane(point, s.origin, axis, inPlane);
    double dir[3] = {inPlane[0] - s.origin[0], inPlane[1] - s.origin[1], inPlane[2] - s.origin[2]};
    rwtklNormalize(dir);
    for (int i = 0; i < 3; ++i) out[i] = s.origin[i] + dir[i] * s.secondRadius;
  } else {
    for (int i = 0; i < 3; ++i) out[i] = s.origin[i];
  }
  return 1;
}

void rwtklLibFace::ClearNeighbourFaces() { m_neighbourFaces.RemoveAll(); }

void rwtklLibFace::AddNeighbourFace(rwtklLibFace* face) {
  if (face && !IsNeighbourFace(face)) m_neighbourFaces.Add(face);
}

rwtklLibFace* rwtklLibFace::GetNeighbourFace(int index) const {
  return static_cast<rwtklLibFace*>(m_neighbourFaces.GetAt(index));
}

void rwtklLibFace::SetWorkListMarks(int flag) {
  for (int i = 0; i < m_facets.GetCount(); ++i) static_cast<rwtklLibFacet*>(m_facets[i])->SetWorkListMark(flag);
}

rwtklLibVertex* rwtklLibFace::GetFaceVertex(int index) const {
  return static_cast<rwtklLibVertex*>(m_faceVertices[index]);
}

void rwtklLibFace::ScaleGeometry(double factor) {
  if (m_surface && m_surface->analysisFlag != 0 && m_surface->type == 2) {
    for (double& c : m_surface->axis) c *= factor;
    for (double& c : m_surface->origin) c *= factor;
    m_surface->radius *= factor;
    // -1.0 marks a cylinder and is no length: scaled it would read as a torus radius.
    if (m_surface->secondRadius != -1.0) m_surface->secondRadius *= factor;
  }
  // A face read from an XML mesh file holds its vertices itself (the body's list stays empty);
  // they must move with the centroids, or the rays start off the triangles they are tested
  // against. Faces of model files have no face vertices, so nothing is scaled twice. (Section
  // faces also keep face vertices; their own scaling covers them and must not call this too.)
  for (int i = 0; i < m_faceVertices.GetCount(); ++i) {
    rwtklLibVertex* v = static_cast<rwtklLibVertex*>(m_faceVertices[i]);
    const double* p = v->Position();
    const double scaled[3] = {p[0] * factor, p[1] * factor, p[2] * factor};
    v->SetPosition(scaled);
  }
  const int count = m_facets.GetCount();
#pragma omp parallel for schedule(static) if (count > kParallelFacets && !omp_in_parallel() && !rwtklSerialRequested())
  for (int i = 0; i < count; ++i) static_cast<rwtklLibFacet*>(m_facets[i])->ScaleCentroid(factor);
}

void rwtklLibFace::ScaleValues(double factor) {
  const int count = m_facets.GetCount();
#pragma omp parallel for schedule(static) if (count > kParallelFacets && !omp_in_parallel() && !rwtklSerialRequested())
  for (int i = 0; i < count; ++i) static_cast<rwtklLibFacet*>(m_facets[i])->ScaleValues(factor);
}

void rwtklLibFace::ReserveFacets(int count) { rwtklReserve(m_facets, count); }

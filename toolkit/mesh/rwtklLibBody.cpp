// Body construction, filling, box, scaling, alignment and per-facet passes. The topology pass
// is in rwtklLibBodyTopology.cpp.
#include "mesh/rwtklLibBody.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <vector>

#include "compute/rwtklCompute.h"
#include "core/rwtklGeometry.h"
#include "core/rwtklLibReserve.h"
#include "mesh/rwtkl3DEdge.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {
// Points closer than this on every axis are one vertex.
constexpr double kMergeTolerance = 1e-5;
constexpr int kHashLeafCapacity = 10;

// True when no two facets share an id. Ids within a small range (as the loaders number them)
// are checked with one mark per id, others by sorting.
bool HaveDistinctIds(const std::vector<rwtklLibFacet*>& facets) {
  if (facets.empty()) return true;
  long long low = facets[0]->GetId();
  long long high = low;
  for (const rwtklLibFacet* f : facets) {
    low = std::min<long long>(low, f->GetId());
    high = std::max<long long>(high, f->GetId());
  }
  if (high - low < 4 * static_cast<long long>(facets.size()) + 64) {
    std::vector<unsigned char> seen(static_cast<size_t>(high - low + 1), 0);
    for (const rwtklLibFacet* f : facets) {
      unsigned char& mark = seen[static_cast<size_t>(f->GetId() - low)];
      if (mark) return false;
      mark = 1;
    }
    return true;
  }
  std::vector<int> ids;
  ids.reserve(facets.size());
  for (const rwtklLibFacet* f : facets) ids.push_back(f->GetId());
  std::sort(ids.begin(), ids.end());
  return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

template <typename Fn>
void ForEachFacet(const vdPtrArray& faces, Fn fn) {
  for (int i = 0; i < faces.GetCount(); ++i) {
    const rwtklLibFace* face = static_cast<const rwtklLibFace*>(faces[i]);
    const int count = face->GetFacetCount();
    for (int k = 0; k < count; ++k) fn(face->GetFacet(k));
  }
}
}  // namespace

rwtklLibBody::rwtklLibBody(int id, intptr_t userValue) : m_id(id), m_userValue(userValue), m_hash(kMergeTolerance) {
  m_hash.SetLeafCapacity(kHashLeafCapacity);
}

rwtklLibBody::~rwtklLibBody() {
  // Everything goes: the edges are deleted here at once and the vertex lists emptied, so the
  // facets find nothing to unlist. Unlisting them one by one costs the square of a vertex's
  // valence (a fan's centre, copies of one triangle).
  std::vector<rwtklLibVertex*> vertices;
  for (int i = 0; i < m_vertices.GetCount(); ++i) vertices.push_back(static_cast<rwtklLibVertex*>(m_vertices[i]));
  for (int i = 0; i < m_faces.GetCount(); ++i) {
    const rwtklLibFace* face = static_cast<rwtklLibFace*>(m_faces[i]);
    for (int j = 0; j < face->GetFaceVertexCount(); ++j) vertices.push_back(face->GetFaceVertex(j));
  }
  // Edges of the edge blocks go with the blocks; only those made one by one are collected.
  std::vector<rwtkl3DEdge*> edges;
  for (rwtklLibVertex* v : vertices) {
    for (rwtkl3DEdge* e : v->Edges())
      if (!e->IsInBlock()) edges.push_back(e);
  }
  std::sort(edges.begin(), edges.end(), std::less<rwtkl3DEdge*>());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  for (rwtklLibVertex* v : vertices) {
    v->ClearEdges();
    v->ClearFacets();
  }
  for (rwtkl3DEdge* e : edges) delete e;
  // Faces next, then the vertices.
  for (int i = 0; i < m_faces.GetCount(); ++i) delete static_cast<rwtklLibFace*>(m_faces[i]);
  m_faces.RemoveAll();
  FreeSectionFaces();
  m_hash.Clear();
  for (int i = 0; i < m_vertices.GetCount(); ++i) {
    rwtklLibVertex* v = static_cast<rwtklLibVertex*>(m_vertices[i]);
    if (!m_vertexBlocks.Owns(v)) delete v;
  }
  m_vertices.RemoveAll();
  m_vertexBlocks.Clear();
  m_edgeBlocks.Clear();
  m_facetListBlocks.Clear();
  m_edgeListBlocks.Clear();
  m_hasBox = false;
}

void rwtklLibBody::GetBox(double* box) {
  if (m_hasBox) {
    for (int i = 0; i < 6; ++i) box[i] = m_box[i];
    return;
  }
  for (int i = 0; i < 6; ++i) box[i] = 0.0;
  const int count = m_faces.GetCount();
  if (count == 0) return;
  // The faces' boxes on every worker (a face alone shares out its facets), joined in order.
  std::vector<double> boxes(6 * static_cast<size_t>(count));
#pragma omp parallel for schedule(dynamic, 8) if (count > 1 && GetFacetCount() > 16384 && !rwtklSerialRequested())
  for (int i = 0; i < count; ++i) static_cast<rwtklLibFace*>(m_faces[i])->GetBox(boxes.data() + 6 * static_cast<size_t>(i));
  for (int a = 0; a < 6; ++a) box[a] = boxes[static_cast<size_t>(a)];
  for (int i = 1; i < count; ++i) rwtklBoxUnion(box, boxes.data() + 6 * static_cast<size_t>(i), box);
  double other[6];
  for (int i = 0; i < m_sectionFaces.GetCount(); ++i) {
    rwtklLibFace* face = static_cast<rwtklLibFace*>(m_sectionFaces[i]);
    if (face->GetFacetCount() == 0) continue;
    face->GetBox(other);
    rwtklBoxUnion(box, other, box);
  }
  for (int i = 0; i < 6; ++i) m_box[i] = box[i];
  m_hasBox = true;
}

rwtklLibFace* rwtklLibBody::AddFace(int id, intptr_t userValue) {
  rwtklLibFace* face = new rwtklLibFace(id, this, userValue);
  m_faces.Add(face);
  return face;
}

rwtklLibVertex* rwtklLibBody::AddVertex(double x, double y, double z, intptr_t userValue) {
  // A NaN would never coincide with anything, an infinity would poison every box and centroid,
  // and a point beyond the limit lies outside what the hash and the grids can index.
  if (!rwtklIsUsablePoint(x, y, z)) return nullptr;
  const double p[3] = {x, y, z};
  if (rwtklLibVertex* existing = m_hash.Find(p)) return existing;
  rwtklLibVertex* v = new rwtklLibVertex(x, y, z, m_vertices.GetCount(), userValue);
  m_hash.InsertFound(v);
  m_vertices.Add(v);
  return v;
}

rwtklBlockStore<rwtkl3DEdge>::Room rwtklLibBody::AddEdgeRoom(size_t count) { return m_edgeBlocks.AddRoom(count); }

rwtkl3DEdge* rwtklLibBody::NewBlockEdge(rwtklLibVertex* a, rwtklLibVertex* b) {
  // Edges need no destructor, so the store may free a chunk whose end was never used.
  constexpr size_t kEdgeChunk = 4096;
  if (m_edgeChunkLeft == 0) {
    m_edgeChunk = m_edgeBlocks.AddBlock(kEdgeChunk);
    m_edgeChunkLeft = kEdgeChunk;
  }
  --m_edgeChunkLeft;
  return new (m_edgeChunk++) rwtkl3DEdge(a, b, true);
}

rwtklLibFace* rwtklLibBody::GetFace(int index) const { return static_cast<rwtklLibFace*>(m_faces.GetAt(index)); }

rwtklLibVertex* rwtklLibBody::GetVertex(int index) const {
  return static_cast<rwtklLibVertex*>(m_vertices.GetAt(index));
}

rwtklLibFacet* rwtklLibBody::AddTriangle(rwtklLibFace* face, const double* p0, const double* p1, const double* p2,
                                         int id, intptr_t userValue) {
  if (!face || !p0 || !p1 || !p2) return nullptr;
  rwtklLibVertex* v0 = AddVertex(p0[0], p0[1], p0[2], 0);
  rwtklLibVertex* v1 = AddVertex(p1[0], p1[1], p1[2], 0);
  rwtklLibVertex* v2 = AddVertex(p2[0], p2[1], p2[2], 0);
  // Stored reversed: the facet normal then points into the material.
  return face->AddFacet(v2, v1, v0, id, userValue);
}

void rwtklLibBody::ReserveVertices(int count) { rwtklReserve(m_vertices, count); }

void rwtklLibBody::AlignTo(rwtklLibBody* other) {
  if (!other || other == this) return;
  const int n = m_vertices.GetCount();
  const int m = other->m_vertices.GetCount();
  if (n == 0 || m == 0) return;
  double mine[3] = {0.0, 0.0, 0.0};
  double theirs[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < n; ++i) {
    const double* p = static_cast<rwtklLibVertex*>(m_vertices[i])->Position();
    for (int k = 0; k < 3; ++k) mine[k] += p[k];
  }
  for (int i = 0; i < m; ++i) {
    const double* p = static_cast<rwtklLibVertex*>(other->m_vertices[i])->Position();
    for (int k = 0; k < 3; ++k) theirs[k] += p[k];
  }
  // Translate subtracts its vector: moving by (theirs - mine) is subtracting (mine - theirs).
  double shift[3];
  for (int k = 0; k < 3; ++k) shift[k] = mine[k] / n - theirs[k] / m;
  for (int i = 0; i < n; ++i) static_cast<rwtklLibVertex*>(m_vertices[i])->Translate(shift);
}

double rwtklLibBody::GetMeanFacetSize() const {
  double sum = 0.0;
  long long count = 0;
  ForEachFacet(m_faces, [&](const rwtklLibFacet* f) {
    sum += f->GetLongestEdge();
    ++count;
  });
  return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

double rwtklLibBody::GetTotalArea() const {
  double sum = 0.0;
  ForEachFacet(m_faces, [&](const rwtklLibFacet* f) { sum += f->GetArea(); });
  return sum;
}

int rwtklLibBody::GetFacetCount() const {
  int count = 0;
  for (int i = 0; i < m_faces.GetCount(); ++i) count += static_cast<rwtklLibFace*>(m_faces[i])->GetFacetCount();
  return count;
}

void rwtklLibBody::CheckOrientations() {
  // Each facet compares its normal with the sum of the normals of the facets listed at its
  // vertices, leaving out those with its own id (rwtklLibFacet::CheckOrientation). Done facet by
  // facet that costs the sum of the squared vertex valences: a point shared by 50,000 triangles
  // (a cone apex, a fan, copies of one triangle) would take 50,000^2 steps. When the facet ids
  // are distinct (as the loaders number them) the facets left out are the facet itself, listed
  // once at each of its vertices by the topology pass: every vertex list is then summed once, and
  // each facet takes its vertices' sums less its own normal.
  std::vector<rwtklLibFacet*> facets;
  facets.reserve(static_cast<size_t>(GetFacetCount()));
  ForEachFacet(m_faces, [&](rwtklLibFacet* f) { facets.push_back(f); });
  if (!HaveDistinctIds(facets)) {
    for (rwtklLibFacet* f : facets) f->CheckOrientation();
    return;
  }

  // The vertices the facets may use: the body's own, found at their index, then the faces' own
  // point sets, sorted and searched.
  const int bodyVertexCount = m_vertices.GetCount();
  std::vector<const rwtklLibVertex*> faceVertices;
  for (int i = 0; i < m_faces.GetCount(); ++i) {
    const rwtklLibFace* face = static_cast<const rwtklLibFace*>(m_faces[i]);
    for (int j = 0; j < face->GetFaceVertexCount(); ++j) faceVertices.push_back(face->GetFaceVertex(j));
  }
  const std::less<const rwtklLibVertex*> before;
  std::sort(faceVertices.begin(), faceVertices.end(), before);
  faceVertices.erase(std::unique(faceVertices.begin(), faceVertices.end()), faceVertices.end());
  const auto slotOf = [&](const rwtklLibVertex* v) -> long long {
    const int index = v->GetIndex();
    if (index >= 0 && index < bodyVertexCount && m_vertices[index] == v) return index;
    const auto it = std::lower_bound(faceVertices.begin(), faceVertices.end(), v, before);
    if (it == faceVertices.end() || *it != v) return -1;
    return bodyVertexCount + static_cast<long long>(it - faceVertices.begin());
  };
  const auto vertexAt = [&](long long slot) -> const rwtklLibVertex* {
    if (slot < bodyVertexCount) return static_cast<const rwtklLibVertex*>(m_vertices[static_cast<int>(slot)]);
    return faceVertices[static_cast<size_t>(slot - bodyVertexCount)];
  };
  struct Sum {
    double n[3] = {0.0, 0.0, 0.0};
    int count = 0;
  };
  // Every sum runs over its own vertex's list in list order, and every facet writes only its
  // own value: shared out among threads, the results are those of one thread.
  const long long slots = bodyVertexCount + static_cast<long long>(faceVertices.size());
  const long long facetCount = static_cast<long long>(facets.size());
  const bool serial = rwtklSerialRequested() || facetCount < 4096;
  std::vector<Sum> sums(static_cast<size_t>(slots));
#pragma omp parallel for schedule(static, 4096) if (!serial)
  for (long long i = 0; i < slots; ++i) {
    Sum& sum = sums[static_cast<size_t>(i)];
    for (const rwtklLibFacet* f : vertexAt(i)->Facets()) {
      double n[3];
      f->GetNormal(n);
      for (int a = 0; a < 3; ++a) sum.n[a] += n[a];
      ++sum.count;
    }
  }
#pragma omp parallel for schedule(static, 4096) if (!serial)
  for (long long i = 0; i < facetCount; ++i) {
    rwtklLibFacet* f = facets[static_cast<size_t>(i)];
    double own[3];
    f->GetNormal(own);
    double sum[3] = {0.0, 0.0, 0.0};
    int count = 0;
    for (int k = 0; k < 3; ++k) {
      const long long slot = slotOf(f->GetVertices()[k]);
      if (slot < 0) continue;
      const Sum& s = sums[static_cast<size_t>(slot)];
      if (s.count == 0) continue;  // no topology: nothing listed here
      for (int a = 0; a < 3; ++a) sum[a] += s.n[a] - own[a];
      count += s.count - 1;
    }
    if (count == 0) continue;
    if (rwtklDot(own, sum) < 0.0) f->SetValue(-2.0);
  }
}

void rwtklLibBody::ResetFacets() {
  ForEachFacet(m_faces, [](rwtklLibFacet* f) { f->Reset(); });
}

void rwtklLibBody::ClearWorkListMarks() {
  ForEachFacet(m_faces, [](rwtklLibFacet* f) { f->SetWorkListMark(0); });
}

void rwtklLibBody::Scale(int valuesFlag, double factor) {
  if (m_hasBox) {
    for (double& c : m_box) c *= factor;
  }
  // Every vertex and face scales on its own: shared among the workers on a large body (a face
  // alone shares out its facets).
  const bool serial = rwtklSerialRequested() || GetFacetCount() <= 16384;
  const int vertices = m_vertices.GetCount();
#pragma omp parallel for schedule(static) if (!serial)
  for (int i = 0; i < vertices; ++i) {
    rwtklLibVertex* v = static_cast<rwtklLibVertex*>(m_vertices[i]);
    const double* p = v->Position();
    const double scaled[3] = {p[0] * factor, p[1] * factor, p[2] * factor};
    v->SetPosition(scaled);
  }
  const int faces = m_faces.GetCount();
#pragma omp parallel for schedule(dynamic, 8) if (!serial && faces > 1)
  for (int i = 0; i < faces; ++i) static_cast<rwtklLibFace*>(m_faces[i])->ScaleGeometry(factor);
  ScaleSectionFaces(0, factor);
  if (!valuesFlag) return;
#pragma omp parallel for schedule(dynamic, 8) if (!serial && faces > 1)
  for (int i = 0; i < faces; ++i) static_cast<rwtklLibFace*>(m_faces[i])->ScaleValues(factor);
  ScaleSectionFaces(1, factor);
}

void rwtklLibBody::SetCachedBox(const double* box) {
  for (int i = 0; i < 6; ++i) m_box[i] = box[i];
  m_hasBox = true;
}

rwtklLibVertex* rwtklLibBody::AppendVertex(double x, double y, double z) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return nullptr;
  rwtklLibVertex* v = new rwtklLibVertex(x, y, z, m_vertices.GetCount(), 0);
  m_vertices.Add(v);
  return v;
}

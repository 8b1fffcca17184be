// The body's topology pass: vertex facet lists, facet neighbours and neighbour faces. On the
// body's own vertices it works on vertex and facet numbers in flat arrays; facets on a face's own
// point set take the plain road over the vertices' lists. Both give the same lists and links.
#include "mesh/rwtklLibBody.h"

#include <cstdint>
#include <utility>
#include <vector>


#include "compute/rwtklCompute.h"

#include "core/rwtklMemory.h"

#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {
// The first facet of a's list, other than self, that uses vertex b. Right after the lists were
// rebuilt a facet stands in b's list exactly when b is one of its vertices, so the vertex test
// gives the same answer as a search of b's list, in constant time. Both lists hold their facets
// in the same (face and facet) order, so the first facet of a's list that uses b is also the first
// of b's list that uses a: the shorter list is searched (a fan's centre lists thousands of facets,
// each point of its rim a handful).
rwtklLibFacet* AcrossEdge(const rwtklLibFacet* self, const rwtklLibVertex* a, const rwtklLibVertex* b) {
  if (b->Facets().size() < a->Facets().size()) std::swap(a, b);
  for (rwtklLibFacet* f : a->Facets()) {
    if (f == self) continue;
    if (f->Vertex(0) == b || f->Vertex(1) == b || f->Vertex(2) == b) return f;
  }
  return nullptr;
}
// Loading a large body leaves tens of megabytes of freed work arrays (file blocks, merge and
// edge tables, this pass's own) inside the heap; the topology pass ends every load, so here they
// go back to the system.
constexpr long long kReturnMemoryFacets = 1 << 16;
}  // namespace

void rwtklLibBody::BuildTopology() {
  BuildTopologyLists();
  if (GetFacetCount() >= kReturnMemoryFacets) rwtklReturnFreeMemory();
}

void rwtklLibBody::BuildTopologyLists() {
  const int faceCount = m_faces.GetCount();
  std::vector<rwtklLibFacet*> facets;
  std::vector<int32_t> faceOf;  // face index of every facet
  facets.reserve(static_cast<size_t>(GetFacetCount()));
  faceOf.reserve(facets.capacity());
  for (int i = 0; i < faceCount; ++i) {
    rwtklLibFace* face = static_cast<rwtklLibFace*>(m_faces[i]);
    face->ClearNeighbourFaces();
    for (int k = 0; k < face->GetFacetCount(); ++k) {
      facets.push_back(face->GetFacet(k));
      faceOf.push_back(i);
    }
  }
  const long long count = static_cast<long long>(facets.size());
  const bool serial = rwtklSerialRequested() || count < 4096;

  // Every corner as its vertex's index. A facet on a vertex that is not one of the body's (a
  // face's own point set) sends the body the plain way.
  const int vertexCount = m_vertices.GetCount();
  std::vector<int32_t> corners(facets.size() * 3);
  bool own = true;
#pragma omp parallel for schedule(static, 4096) reduction(&& : own) if (!serial)
  for (long long i = 0; i < count; ++i) {
    for (int k = 0; k < 3; ++k) {
      const rwtklLibVertex* v = facets[static_cast<size_t>(i)]->Vertex(k);
      const int index = v->GetIndex();
      const bool found = index >= 0 && index < vertexCount && m_vertices[index] == v;
      own = own && found;
      corners[static_cast<size_t>(i) * 3 + k] = found ? index : -1;
    }
  }
  if (!own) {
    BuildTopologyByVertexLists(facets, serial);
    return;
  }

  // 1. every facet at its three vertices, in face and facet order: the lists' sizes counted,
  // then filled into one block (facet numbers), then each vertex's list set at once
  std::vector<uint32_t> start(static_cast<size_t>(vertexCount) + 1, 0);
  for (const int32_t v : corners) ++start[static_cast<size_t>(v) + 1];
  for (int v = 0; v < vertexCount; ++v) start[static_cast<size_t>(v) + 1] += start[static_cast<size_t>(v)];
  std::vector<uint32_t> listed(corners.size());
  {
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (size_t c = 0; c < corners.size(); ++c) listed[next[static_cast<size_t>(corners[c])]++] = static_cast<uint32_t>(c / 3);
  }
  // A list with room enough is refilled in place; the others get their slice of one block of
  // the body (the slice at the vertex's own range, so no offsets are needed).
  rwtklLibFacet** room = nullptr;
  {
    bool anyShort = false;
    for (int v = 0; v < vertexCount && !anyShort; ++v) {
      const size_t n = start[static_cast<size_t>(v) + 1] - start[static_cast<size_t>(v)];
      anyShort = n > static_cast<rwtklLibVertex*>(m_vertices[v])->GetFacetCapacity();
    }
    if (anyShort) room = m_facetListBlocks.AddBlock(corners.size());
  }
#pragma omp parallel if (!serial)
  {
    std::vector<rwtklLibFacet*> list;
#pragma omp for schedule(static, 4096)
    for (int v = 0; v < vertexCount; ++v) {
      const uint32_t from = start[static_cast<size_t>(v)];
      const uint32_t to = start[static_cast<size_t>(v) + 1];
      if (from == to) continue;  // no facet uses it: its list stays as it is
      list.clear();
      for (uint32_t k = from; k < to; ++k) list.push_back(facets[listed[k]]);
      rwtklLibVertex* vertex = static_cast<rwtklLibVertex*>(m_vertices[v]);
      if (list.size() <= vertex->GetFacetCapacity())
        vertex->SetFacets(list.data(), list.size());
      else
        vertex->SetFacetsIn(room + from, list.data(), list.size());
    }
  }

  // 2. neighbours across the edges opposite vertex 0, 1 and 2: the first facet of the shorter
  // list, other than the facet itself, that uses the other vertex too (see AcrossEdge)
  std::vector<int32_t> neighbours(corners.size(), -1);
#pragma omp parallel for schedule(static, 4096) if (!serial)
  for (long long i = 0; i < count; ++i) {
    const int32_t* own3 = &corners[static_cast<size_t>(i) * 3];
    for (int n = 0; n < 3; ++n) {
      int32_t a = own3[(n + 1) % 3];
      int32_t b = own3[(n + 2) % 3];
      if (start[static_cast<size_t>(b) + 1] - start[static_cast<size_t>(b)] <
          start[static_cast<size_t>(a) + 1] - start[static_cast<size_t>(a)])
        std::swap(a, b);
      int32_t across = -1;
      for (uint32_t k = start[static_cast<size_t>(a)]; k < start[static_cast<size_t>(a) + 1]; ++k) {
        const uint32_t j = listed[k];
        if (j == static_cast<uint32_t>(i)) continue;
        const int32_t* c = &corners[static_cast<size_t>(j) * 3];
        if (c[0] == b || c[1] == b || c[2] == b) {
          across = static_cast<int32_t>(j);
          break;
        }
      }
      neighbours[static_cast<size_t>(i) * 3 + n] = across;
      facets[static_cast<size_t>(i)]->SetNeighbour(n, across < 0 ? nullptr : facets[static_cast<size_t>(across)]);
    }
  }

  // 3. faces bordering each other across a facet edge; each face fills only its own list
  std::vector<long long> firstOfFace(static_cast<size_t>(faceCount) + 1, 0);
  for (int i = 0; i < faceCount; ++i)
    firstOfFace[static_cast<size_t>(i) + 1] = firstOfFace[static_cast<size_t>(i)] + static_cast<rwtklLibFace*>(m_faces[i])->GetFacetCount();
#pragma omp parallel for schedule(dynamic, 1) if (!serial && faceCount > 1)
  for (int i = 0; i < faceCount; ++i) {
    rwtklLibFace* face = static_cast<rwtklLibFace*>(m_faces[i]);
    for (long long f = firstOfFace[static_cast<size_t>(i)]; f < firstOfFace[static_cast<size_t>(i) + 1]; ++f) {
      for (int n = 0; n < 3; ++n) {
        const int32_t j = neighbours[static_cast<size_t>(f) * 3 + n];
        if (j >= 0 && faceOf[static_cast<size_t>(j)] != i) face->AddNeighbourFace(static_cast<rwtklLibFace*>(m_faces[faceOf[static_cast<size_t>(j)]]));
      }
    }
  }
}

void rwtklLibBody::BuildTopologyByVertexLists(const std::vector<rwtklLibFacet*>& facets, bool serial) {
  const int faceCount = m_faces.GetCount();
  // 1. empty the vertex facet lists, then list every facet at its three vertices, in face and
  // facet order
  for (rwtklLibFacet* f : facets) {
    for (int v = 0; v < 3; ++v) f->Vertex(v)->ClearFacets();
  }
  for (rwtklLibFacet* f : facets) {
    for (int v = 0; v < 3; ++v) f->Vertex(v)->AddFacet(f);
  }
  // 2. neighbours across the edges opposite vertex 0, 1 and 2. Each facet writes only its own
  // neighbours and reads lists no one writes now, so the facets are shared out among threads.
  const long long count = static_cast<long long>(facets.size());
#pragma omp parallel for schedule(static, 4096) if (!serial)
  for (long long i = 0; i < count; ++i) {
    rwtklLibFacet* f = facets[static_cast<size_t>(i)];
    f->SetNeighbour(0, AcrossEdge(f, f->Vertex(1), f->Vertex(2)));
    f->SetNeighbour(1, AcrossEdge(f, f->Vertex(2), f->Vertex(0)));
    f->SetNeighbour(2, AcrossEdge(f, f->Vertex(0), f->Vertex(1)));
  }
  // 3. faces bordering each other across a facet edge; each face fills only its own list
#pragma omp parallel for schedule(dynamic, 1) if (!serial && faceCount > 1)
  for (int i = 0; i < faceCount; ++i) {
    rwtklLibFace* face = static_cast<rwtklLibFace*>(m_faces[i]);
    for (int k = 0; k < face->GetFacetCount(); ++k) {
      rwtklLibFacet* f = face->GetFacet(k);
      for (int n = 0; n < 3; ++n) {
        rwtklLibFacet* neighbour = f->GetNeighbour(n);
        if (neighbour && neighbour->GetFace() != face) face->AddNeighbourFace(neighbour->GetFace());
      }
    }
  }
}

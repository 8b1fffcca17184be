// The body's topology pass: vertex facet lists, facet neighbours and neighbour faces.
#include "mesh/rwtklLibBody.h"

#include <utility>
#include <vector>

#include "compute/rwtklCompute.h"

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
}  // namespace

void rwtklLibBody::BuildTopology() {
  const int faceCount = m_faces.GetCount();
  std::vector<rwtklLibFacet*> facets;
  facets.reserve(static_cast<size_t>(GetFacetCount()));
  // 1. empty the neighbour faces and the vertex facet lists
  for (int i = 0; i < faceCount; ++i) {
    rwtklLibFace* face = static_cast<rwtklLibFace*>(m_faces[i]);
    face->ClearNeighbourFaces();
    for (int k = 0; k < face->GetFacetCount(); ++k) {
      rwtklLibFacet* f = face->GetFacet(k);
      facets.push_back(f);
      for (int v = 0; v < 3; ++v) f->Vertex(v)->ClearFacets();
    }
  }
  // 2. list every facet at its three vertices, in face and facet order
  for (rwtklLibFacet* f : facets) {
    for (int v = 0; v < 3; ++v) f->Vertex(v)->AddFacet(f);
  }
  // 3. neighbours across the edges opposite vertex 0, 1 and 2. Each facet writes only its own
  // neighbours and reads lists no one writes now, so the facets are shared out among threads.
  const long long count = static_cast<long long>(facets.size());
  const bool serial = rwtklSerialRequested() || count < 4096;
#pragma omp parallel for schedule(static, 4096) if (!serial)
  for (long long i = 0; i < count; ++i) {
    rwtklLibFacet* f = facets[static_cast<size_t>(i)];
    f->SetNeighbour(0, AcrossEdge(f, f->Vertex(1), f->Vertex(2)));
    f->SetNeighbour(1, AcrossEdge(f, f->Vertex(2), f->Vertex(0)));
    f->SetNeighbour(2, AcrossEdge(f, f->Vertex(0), f->Vertex(1)));
  }
  // 4. faces bordering each other across a facet edge; each face fills only its own list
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

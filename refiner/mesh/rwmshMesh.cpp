/*
 * Stores the mesh's elements and gives them their indices, and merges input points through a hash
 * of grid cells. Pools supply the storage, and an element's index is set just before it is
 * appended, so index and array position agree. NewVertex leaves the hash alone; FindOrAddVertex
 * brings it up to date before searching. The swap-candidate bytes grow in step with the edge
 * array.
 */
#include "mesh/rwmshMesh.h"

#include <algorithm>
#include <cmath>

rwmshMesh::rwmshMesh() : m_vertices(1024, 1024), m_edges(1024, 1024), m_faces(1024, 1024) {}

// Vertices hold their edge lists by raw pointer, so the lists must go while the pools still keep
// the vertices alive.
rwmshMesh::~rwmshMesh() { ReleaseVertexEdgeLists(); }

// Cells are four tolerances wide, so the box point +- tolerance meets at most two cells per axis.
// Coordinates too large for a 64-bit cell number share the outermost cells (slower, still exact).
std::int64_t rwmshMesh::Cell(double c) const {
  // Rounding down keeps cells equally wide across zero: with 4e-6 cells, 9e-6 gives 2 and -1e-6
  // gives -1, where truncation would give 0.
  const double q = std::floor(c / (4.0 * m_tolerance));
  constexpr double kLimit = 4.0e18;
  // Written as a negation so that NaN also lands here, since converting it to an integer is
  // undefined.
  if (!(q > -kLimit)) return static_cast<std::int64_t>(-kLimit);
  if (q > kLimit) return static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(q);
}

rwmshMesh::CellKey rwmshMesh::CellOf(const double* p) const { return {Cell(p[0]), Cell(p[1]), Cell(p[2])}; }

std::size_t rwmshMesh::CellHash::operator()(const CellKey& k) const {
  std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  h ^= static_cast<std::uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
  return static_cast<std::size_t>(h);
}

void rwmshMesh::HashVerticesUpToDate() {
  const int n = m_vertices.Count();
  m_cellNext.resize(n, -1);
  for (; m_hashed < n; ++m_hashed) {
    auto [it, inserted] = m_cellHead.try_emplace(CellOf(m_vertices.At(m_hashed)->m_pos), m_hashed);
    if (!inserted) {
      // The newcomer becomes the head, so chains run from high index to low: vertices 3 and then 7
      // in one cell give 7, 3, -1.
      m_cellNext[m_hashed] = it->second;
      it->second = m_hashed;
    }
  }
}

rwmshVertex* rwmshMesh::FindOrAddVertex(const double point[3]) {
  HashVerticesUpToDate();
  const double lo[3] = {point[0] - m_tolerance, point[1] - m_tolerance, point[2] - m_tolerance};
  const double hi[3] = {point[0] + m_tolerance, point[1] + m_tolerance, point[2] + m_tolerance};
  const CellKey a = CellOf(lo);
  const CellKey b = CellOf(hi);
  // The same answer as testing every vertex in index order: the lowest index inside the box.
  int best = -1;
  for (std::int64_t x = a.x; x <= b.x; ++x) {
    for (std::int64_t y = a.y; y <= b.y; ++y) {
      for (std::int64_t z = a.z; z <= b.z; ++z) {
        auto it = m_cellHead.find(CellKey{x, y, z});
        if (it == m_cellHead.end()) continue;
        // The whole chain is walked, because a later link has a lower index and may still win.
        for (int i = it->second; i >= 0; i = m_cellNext[i]) {
          const double* p = m_vertices.At(i)->m_pos;
          if (p[0] >= lo[0] && p[0] <= hi[0] && p[1] >= lo[1] && p[1] <= hi[1] && p[2] >= lo[2] &&
              p[2] <= hi[2] && (best < 0 || i < best)) {
            best = i;
          }
        }
      }
    }
  }
  if (best >= 0) return m_vertices.At(best);
  return NewVertex(point);
}

rwmshVertex* rwmshMesh::NewVertex(const double point[3]) {
  rwmshVertex* v = m_vertexPool.New();
  v->m_pos[0] = point[0];
  v->m_pos[1] = point[1];
  v->m_pos[2] = point[2];
  v->SetIndex(m_nextVertexIndex++);
  m_vertices.Append(v);
  return v;
}

rwmshEdge* rwmshMesh::CreateEdge() { return m_edgePool.New(); }

rwmshFace* rwmshMesh::CreateFace() { return m_facePool.New(); }

void rwmshMesh::AddEdge(rwmshEdge* edge) {
  edge->SetIndex(m_nextEdgeIndex++);
  m_edges.Append(edge);
  // Keeps one byte per edge, at the position equal to the edge's index.
  m_swapCandidate.push_back(0);
}

void rwmshMesh::AddFace(rwmshFace* face) {
  face->SetIndex(m_nextFaceIndex++);
  m_faces.Append(face);
  ++m_triangleCount;
}

void rwmshMesh::ReleaseVertexEdgeLists() {
  const int n = m_vertices.Count();
  for (int i = 0; i < n; ++i) {
    rwmshVertex* v = m_vertices.At(i);
    delete v->m_edges;
    v->m_edges = nullptr;
  }
  m_cellHead.clear();
  m_cellNext.clear();
  m_cellNext.shrink_to_fit();
  // Starting again from zero makes the next search hash every vertex anew, matching the emptied
  // tables.
  m_hashed = 0;
}

void rwmshMesh::MarkAllSwapCandidates() {
  std::fill(m_swapCandidate.begin(), m_swapCandidate.end(), std::uint8_t{1});
}

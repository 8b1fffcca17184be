// The edge step of rwtklLibFace::AddFacets on the body's own vertices, on every worker.
//
// Called one by one, AddFacet asks vertex a for the edge to b, b for the edge to c and c for the
// edge to a. The answer is the edge already listed at both ends, or a new edge (A the vertex
// asked, B the other) appended to the lists of both ends. The bulk step gives the same edges, in
// the same lists and order, without the walk:
//   1. the corner pairs (3 per triple, numbered in the order they are asked for) are sorted by
//      their lower vertex index, then the upper one, then their number: a run of equal pairs
//      is one edge, first asked for by the run's first pair;
//   2. each run looks for an edge listed before this call; without one it makes a new edge,
//      whose rank among the new edges is the order of the runs' first pairs, i.e. the order in
//      which the calls one by one would have made them;
//   3. the new edges are made in blocks of the body, and each vertex appends its new edges in
//      rank order.
// A call with few triples (a face of a multi-face part) takes AddFacet's own search instead, with
// the new edges from the body's edge chunks.
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "compute/rwtklCompute.h"
#include "mesh/rwtkl3DEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibVertex.h"

namespace {
// Below this many triples the passes run on the caller's thread.
constexpr size_t kParallelTriples = 4096;
constexpr uint32_t kListed = 0xffffffffu;

// The edge joining a and b listed so far, searched where AddFacet would search it.
rwtkl3DEdge* ListedEdge(const rwtklLibVertex* a, const rwtklLibVertex* b) {
  const auto& list = b->Edges().size() < a->Edges().size() ? b->Edges() : a->Edges();
  for (rwtkl3DEdge* e : list) {
    if (e->Joins(a, b)) return e;
  }
  return nullptr;
}
}  // namespace

bool rwtklLibFace::FindEdgesInBulk(rwtklLibVertex* const* corners, size_t count, rwtkl3DEdge** edges) {
  if (!m_body || count == 0 || 3 * count >= kListed) return false;
  const size_t pairs = 3 * count;
  const long long np = static_cast<long long>(pairs);
  const int vertexCount = m_body->GetVertexCount();
  const bool serial = rwtklSerialRequested() || count < kParallelTriples;

  // Every corner as its body vertex index; a corner on another vertex sends the face the plain way.
  std::vector<uint32_t> index(pairs);
  bool own = true;
#pragma omp parallel for schedule(static, 4096) reduction(&& : own) if (!serial)
  for (long long i = 0; i < np; ++i) {
    const rwtklLibVertex* v = corners[i];
    const int k = v->GetIndex();
    const bool found = k >= 0 && k < vertexCount && m_body->GetVertex(k) == v;
    own = own && found;
    index[static_cast<size_t>(i)] = found ? static_cast<uint32_t>(k) : 0;
  }
  if (!own) return false;

  // Few triples: AddFacet's own search pair by pair (sorting would cost more), the new edges
  // taken from the body's edge chunks and listed at once, B first, as GetEdge lists them.
  if (count < kParallelTriples) {
    for (size_t p = 0; p < pairs; ++p) {
      rwtklLibVertex* a = corners[p];
      rwtklLibVertex* b = corners[p % 3 == 2 ? p - 2 : p + 1];
      rwtkl3DEdge* e = ListedEdge(a, b);
      if (!e) {
        e = m_body->NewBlockEdge(a, b);
        b->AddEdgeEntry(e);
        a->AddEdgeEntry(e);
      }
      edges[p] = e;
    }
    return true;
  }

  // Pair p of triple t = p / 3 runs from corner p to the next corner of the triple.
  const auto from = [&](uint32_t p) { return index[p]; };
  const auto to = [&](uint32_t p) { return index[p % 3 == 2 ? p - 2 : p + 1]; };
  // Each pair's vertex pair as one number: lower index above, upper index below.
  std::vector<uint64_t> key(pairs);
#pragma omp parallel for schedule(static, 4096) if (!serial)
  for (long long i = 0; i < np; ++i) {
    const uint32_t p = static_cast<uint32_t>(i);
    const uint32_t a = from(p), b = to(p);
    key[p] = a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
  }
  const auto low = [&](uint32_t p) { return static_cast<uint32_t>(key[p] >> 32); };
  const auto before = [&](uint32_t p, uint32_t q) { return key[p] != key[q] ? key[p] < key[q] : p < q; };

  // 1. the pairs sorted by (lower index, upper index, number). Many pairs against the body's
  // vertices: counted out by lower index (which keeps the numbers ascending), then each vertex's
  // few pairs sorted; few pairs (a face of a large body): sorted directly, by their numbers with
  // the keys beside them.
  std::vector<uint32_t> order(pairs);
  if (pairs >= static_cast<size_t>(vertexCount) / 4) {
    std::vector<uint32_t> start(static_cast<size_t>(vertexCount) + 1, 0);
    for (uint32_t p = 0; p < pairs; ++p) ++start[low(p) + 1];
    for (int v = 0; v < vertexCount; ++v) start[static_cast<size_t>(v) + 1] += start[static_cast<size_t>(v)];
    {
      std::vector<uint32_t> next(start.begin(), start.end() - 1);
      for (uint32_t p = 0; p < pairs; ++p) order[next[low(p)]++] = p;
    }
#pragma omp parallel for schedule(static, 4096) if (!serial)
    for (int v = 0; v < vertexCount; ++v) {
      const uint32_t a = start[static_cast<size_t>(v)];
      const uint32_t b = start[static_cast<size_t>(v) + 1];
      if (b - a > 1) std::sort(order.begin() + a, order.begin() + b, before);
    }
  } else {
    struct Keyed {
      uint64_t key;
      uint32_t pair;
    };
    std::vector<Keyed> keyed(pairs);
    for (uint32_t p = 0; p < pairs; ++p) keyed[p] = {key[p], p};
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed& x, const Keyed& y) { return x.key != y.key ? x.key < y.key : x.pair < y.pair; });
    for (size_t i = 0; i < pairs; ++i) order[i] = keyed[i].pair;
  }

  // 2. each run: the listed edge for all its pairs, or the run's first pair as the maker of a new
  // edge (first[p] = the run's first pair; kListed where a listed edge was found)
  std::vector<uint32_t> first(pairs);
#pragma omp parallel for schedule(static, 4096) if (!serial)
  for (long long i = 0; i < np; ++i) {
    const size_t s = static_cast<size_t>(i);
    const uint32_t p0 = order[s];
    if (s > 0 && key[order[s - 1]] == key[p0]) continue;  // not a run's start
    size_t e = s + 1;
    while (e < pairs && key[order[e]] == key[p0]) ++e;
    const uint32_t q0 = p0 % 3 == 2 ? p0 - 2 : p0 + 1;
    rwtkl3DEdge* listed = ListedEdge(corners[p0], corners[q0]);
    for (size_t k = s; k < e; ++k) {
      edges[order[k]] = listed;
      first[order[k]] = listed ? kListed : p0;
    }
  }

  // Ranks of the new edges in the order of their first pairs (order[] holds them from now on)
  // and each new edge's first pair.
  std::vector<uint32_t> maker;
  for (uint32_t p = 0; p < pairs; ++p) {
    if (first[p] != p) continue;
    order[p] = static_cast<uint32_t>(maker.size());
    maker.push_back(p);
  }
  if (maker.empty()) return true;

  // 3. the new edges in the body's blocks: made by their first pairs, handed to the others
  const auto edgeRoom = m_body->AddEdgeRoom(maker.size());
#pragma omp parallel for schedule(static, 4096) if (!serial)
  for (long long i = 0; i < np; ++i) {
    const uint32_t p = static_cast<uint32_t>(i);
    if (first[p] == kListed) continue;
    if (first[p] == p) {
      const uint32_t q = p % 3 == 2 ? p - 2 : p + 1;
      new (edgeRoom[order[p]]) rwtkl3DEdge(corners[p], corners[q], true);
    }
    edges[p] = edgeRoom[order[first[p]]];
  }

  // Each vertex's new edges in rank order: (vertex index, rank) entries sorted, then appended
  // per vertex on every worker.
  std::vector<uint64_t> entries;
  entries.reserve(2 * maker.size());
  for (uint32_t r = 0; r < maker.size(); ++r) {
    entries.push_back((static_cast<uint64_t>(from(maker[r])) << 32) | r);
    entries.push_back((static_cast<uint64_t>(to(maker[r])) << 32) | r);
  }
  if (entries.size() >= static_cast<size_t>(vertexCount) / 4) {
    // counted out by vertex; the ranks stay ascending within a vertex
    std::vector<uint32_t> start(static_cast<size_t>(vertexCount) + 1, 0);
    for (const uint64_t e : entries) ++start[(e >> 32) + 1];
    for (int v = 0; v < vertexCount; ++v) start[static_cast<size_t>(v) + 1] += start[static_cast<size_t>(v)];
    std::vector<uint64_t> sorted(entries.size());
    for (const uint64_t e : entries) sorted[start[e >> 32]++] = e;
    entries.swap(sorted);
  } else {
    std::sort(entries.begin(), entries.end());
  }
  const long long ne = static_cast<long long>(entries.size());
  // An edge list that is still empty keeps its entries in a block of the body, at the range of
  // its entries here; the others grow their own.
  rwtkl3DEdge** room = m_body->AddEdgeListBlock(entries.size());
#pragma omp parallel if (!serial)
  {
    std::vector<rwtkl3DEdge*> added;
#pragma omp for schedule(static, 4096)
    for (long long i = 0; i < ne; ++i) {
      const size_t s = static_cast<size_t>(i);
      const uint64_t v = entries[s] >> 32;
      if (s > 0 && (entries[s - 1] >> 32) == v) continue;  // not the vertex's first entry
      added.clear();
      for (size_t k = s; k < entries.size() && (entries[k] >> 32) == v; ++k) added.push_back(edgeRoom[entries[k] & 0xffffffffu]);
      m_body->GetVertex(static_cast<int>(v))->AddEdgeEntries(added.data(), added.size(), room + s);
    }
  }
  return true;
}

// The search-grid set-up of a computation, with its work shared among threads.
#include <omp.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "compute/rwtklCompute.h"
#include "compute/rwtklOperation.h"
#include "grids/rwtklDefaultInit.h"
#include "grids/rwtklGrid.h"
#include "grids/rwtklKdTreeGrid.h"
#include "grids/rwtklUniformGrid.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"

namespace {

// The three vertex objects of the facet, in address order.
void SortedVertices(const rwtklLibFacet* facet, uintptr_t* v) {
  rwtklLibVertex* const* corners = facet->GetVertices();
  for (int k = 0; k < 3; ++k) v[k] = reinterpret_cast<uintptr_t>(corners[k]);
  std::sort(v, v + 3);
}

// Marks the first facet (in the given order) of every set of facets on the same three vertex
// objects. Each facet gets a hash of its vertices; the facets are spread over buckets by the hash,
// keeping their order, and each bucket is sorted by hash and then position. Facets on the same
// vertices have the same hash, so a facet is the first of its set when no facet before it in its
// run of equal hashes stands on the same vertices (runs longer than one are copies, or rare
// collisions of the hash).
std::vector<unsigned char> FirstCopies(const std::vector<rwtklLibFacet*>& facets, bool serial) {
  const size_t n = facets.size();
  struct Key {
    uint64_t hash;
    uint32_t index;
  };
  rwtklFillVector<Key> keys(n);  // every key set below
  size_t buckets = 1;
  while (buckets < n / 32 && buckets < (size_t(1) << 18)) buckets <<= 1;
  const uint64_t mask = buckets - 1;
  const long count = static_cast<long>(n);
  // Spread into the buckets keeping the given order: each of the first workers counts a
  // contiguous share of the facets per bucket, and writes its share after the shares before it
  // in every bucket (the bucket sort below makes the result the same for any number of shares).
  const int workers = serial ? 1 : std::max(1, std::min(omp_get_max_threads(), static_cast<int>(n / 65536) + 1));
  std::vector<size_t> counts(static_cast<size_t>(workers) * buckets, 0);
  std::vector<size_t> start(buckets + 1, 0);
  rwtklFillVector<Key> sorted(n);  // every place written below
  std::vector<unsigned char> first(n, 0);
  const long bucketCount = static_cast<long>(buckets);
  // The hashing, the spreading and the bucket sorts in one team of workers.
#pragma omp parallel if (!serial)
  {
#pragma omp for schedule(static)
    for (long i = 0; i < count; ++i) {
      uintptr_t v[3];
      SortedVertices(facets[static_cast<size_t>(i)], v);
      uint64_t h = v[0] * 0x9e3779b97f4a7c15ull;
      h = (h ^ (h >> 29)) + v[1] * 0xbf58476d1ce4e5b9ull;
      h = (h ^ (h >> 31)) + v[2] * 0x94d049bb133111ebull;
      h ^= h >> 32;
      keys[static_cast<size_t>(i)] = {h, static_cast<uint32_t>(i)};
    }
    const size_t shares = static_cast<size_t>(std::min(workers, omp_get_num_threads()));
    const size_t w = static_cast<size_t>(omp_get_thread_num());
    const size_t lo = w < shares ? n * w / shares : 0;
    const size_t hi = w < shares ? n * (w + 1) / shares : 0;
    size_t* mine = w < shares ? counts.data() + w * buckets : nullptr;
    for (size_t i = lo; i < hi; ++i) ++mine[keys[i].hash & mask];
#pragma omp barrier
#pragma omp single
    {
      // Bucket by bucket, share by share: the counts become each share's first place.
      size_t at = 0;
      for (size_t b = 0; b < buckets; ++b) {
        start[b] = at;
        for (size_t t = 0; t < shares; ++t) {
          const size_t c = counts[t * buckets + b];
          counts[t * buckets + b] = at;
          at += c;
        }
      }
      start[buckets] = at;
    }
    for (size_t i = lo; i < hi; ++i) sorted[mine[keys[i].hash & mask]++] = keys[i];
#pragma omp barrier
    // The keys are all in their buckets: their memory goes before the sorts.
#pragma omp single
    rwtklFillVector<Key>().swap(keys);
#pragma omp for schedule(dynamic, 64)
    for (long b = 0; b < bucketCount; ++b) {
      Key* first0 = sorted.data() + start[static_cast<size_t>(b)];
      Key* last = sorted.data() + start[static_cast<size_t>(b) + 1];
      std::sort(first0, last,
                [](const Key& x, const Key& y) { return x.hash != y.hash ? x.hash < y.hash : x.index < y.index; });
      for (Key* run = first0; run < last;) {
        Key* end = run + 1;
        while (end < last && end->hash == run->hash) ++end;
        first[run->index] = 1;
        for (Key* k = run + 1; k < end; ++k) {
          uintptr_t v[3];
          SortedVertices(facets[k->index], v);
          bool copy = false;
          for (Key* e = run; e < k && !copy; ++e) {
            uintptr_t u[3];
            SortedVertices(facets[e->index], u);
            copy = v[0] == u[0] && v[1] == u[1] && v[2] == u[2];
          }
          if (!copy) first[k->index] = 1;
        }
        run = end;
      }
    }
  }
  return first;
}

}  // namespace

void rwtklSetUpSearchGrid(rwtklLibBody* body, rwtklFacetOperation op, const rwtklProgress& progress) {
  if (!body) return;
  const bool serial = rwtklSerialRequested();
  std::vector<rwtklLibFacet*> facets;
  facets.reserve(static_cast<size_t>(body->GetFacetCount()));
  for (int i = 0; i < body->GetFaceCount(); ++i) {
    rwtklLibFace* face = body->GetFace(i);
    for (int k = 0; k < face->GetFacetCount(); ++k) facets.push_back(face->GetFacet(k));
  }
  // The kd-tree takes no cell size (it finds the body's mean facet size itself).
  const int type = rwtklGridType(op);
  double cellSize = 0.0;
  if (type != 2) cellSize = rwtklGridFactor(op) * rwtklMeanFacetSize(facets);
  progress.Report(0, static_cast<int>(facets.size()));
  // A body without facets has nothing to search: it gets no grid (see SetUpGrid).
  if (facets.empty()) return;
  // Only the inscribed-sphere search uses the kd-tree's slabs: a tree set up for another
  // operation goes without them until a sphere run finds it kept.
  const bool slabs = op == rwtklOpSphere;
  if (body->SelectGrid(cellSize, type)) {
    rwtklGrid* kept = body->GetCurrentGrid();
    if (slabs && kept && kept->GetType() == 2) static_cast<rwtklKdTreeGrid*>(kept)->PrepareSphereSearch();
    return;
  }
  rwtklGrid* grid = body->GetCurrentGrid();
  if (!grid) return;
  if (grid->GetType() == 2) static_cast<rwtklKdTreeGrid*>(grid)->SetSphereSlabs(slabs);

  // The first of every set of copies is kept, in place and in order: no second facet array
  // is alive while the grid is built.
  const int total = static_cast<int>(facets.size());
  {
    const std::vector<unsigned char> first = FirstCopies(facets, serial);
    size_t kept = 0;
    for (size_t i = 0; i < facets.size(); ++i)
      if (first[i]) facets[kept++] = facets[i];
    facets.resize(kept);
  }
  // Filed in one go (a parallel region per step of facets would stall on a busy machine); the
  // stage-1 report follows. The kd-tree takes the array over as its facet table.
  if (grid->GetType() == 0) {
    static_cast<rwtklUniformGrid*>(grid)->InsertMany(facets.data(), facets.size(), serial);
  } else if (grid->GetType() == 2) {
    static_cast<rwtklKdTreeGrid*>(grid)->InsertMany(std::move(facets), serial);
  } else {
    for (rwtklLibFacet* f : facets) grid->Insert(f);
  }
  std::vector<rwtklLibFacet*>().swap(facets);
  progress.Report(1, total);
  if (progress.Cancelled()) {
    body->DeleteCurrentGrid();
    return;
  }
  grid->Finalize(nullptr);
}

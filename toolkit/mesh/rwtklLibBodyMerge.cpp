// Merging a whole sequence of points into a new body's vertices at once (rwtklLibBody::AddVertices).
//
// AddVertex, called on each point in turn, gives a point the first vertex within the tolerance
// on every axis (in the hash's tree order) or makes it a new vertex. Since a new vertex has no
// earlier vertex within the tolerance, the vertices are pairwise apart, and the tree order matters
// only where a point has two vertices within reach. This pass gives the same answer without the
// walk:
//   1. equal points form a group (found by hashing, in parallel slices of the hash range); only
//      a group's first point can make a vertex, at its own coordinates. Groups are numbered in
//      the order of their first points;
//   2. each group looks for the other groups within the tolerance (cells of twice the tolerance,
//      sorted and swept): a group with none makes a vertex at its first point, and every later
//      point equal to it finds that vertex alone;
//   3. the groups with neighbours are taken in order: a group none of whose earlier neighbours
//      became a vertex makes one; a group with exactly one merges into it. Where a group could see
//      two vertices (at its first point or any later one) the answer would depend on the tree
//      order, and the body takes its points one by one through AddVertex.
// Vertex indices follow the first points of the groups that make vertices, as AddVertex numbers
// them; the hash adopts the vertices and the points' extent, so later AddVertex calls meet the
// tree they would have met. The result does not depend on the number of threads.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "compute/rwtklCompute.h"
#include "core/rwtklLibReserve.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibVertex.h"

namespace {

constexpr double kMergeTolerance = 1e-5;
// Points up to this far out are merged here; the hash keeps points near its limit (1e12) apart,
// so a sequence that reaches beyond this goes through AddVertex.
constexpr double kBulkLimit = 1e11;
// Below this many points the passes run on the caller's thread.
constexpr size_t kParallelPoints = 1 << 14;
constexpr uint32_t kNone = 0xffffffffu;

// A hash of a point's value: equal coordinates (0 and -0 alike) give equal hashes.
uint64_t PointHash(const double* p) {
  uint64_t h = 0x9e3779b97f4a7c15ull;
  for (int k = 0; k < 3; ++k) {
    const double c = p[k] + 0.0;  // -0 becomes +0
    uint64_t bits = std::bit_cast<uint64_t>(c);
    bits ^= h;
    bits *= 0xbf58476d1ce4e5b9ull;
    bits ^= bits >> 31;
    h = bits * 0x94d049bb133111ebull + static_cast<uint64_t>(k);
  }
  return h ^ (h >> 29);
}

bool SameValue(const double* a, const double* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

struct CellKey {
  int64_t c[3];
  uint32_t group;
};

bool CellLess(const CellKey& a, const CellKey& b) {
  for (int k = 0; k < 3; ++k) {
    if (a.c[k] != b.c[k]) return a.c[k] < b.c[k];
  }
  return a.group < b.group;
}

bool Coincide(const double* a, const double* b) {
  return std::fabs(a[0] - b[0]) < kMergeTolerance && std::fabs(a[1] - b[1]) < kMergeTolerance &&
         std::fabs(a[2] - b[2]) < kMergeTolerance;
}

// A point copied beside its index, so that a slice is read in one run.
struct SlicedPoint {
  double p[3];
  uint32_t index;
  uint32_t hash;
};

// rep[i]: the lowest index of a point equal to point i (kNone for a point left out). The points
// are sliced by the top bits of their hash (equal points land in one slice), every slice keeps
// its points in ascending index order and is looked up in a small table of its own.
void GroupEqualPoints(const double* points, const std::vector<unsigned char>& usable, bool serial,
                      std::vector<uint32_t>* repOut) {
  const size_t count = usable.size();
  std::vector<uint32_t>& rep = *repOut;
  rep.assign(count, kNone);
  int sliceBits = 4;
  while (sliceBits < 16 && (count >> sliceBits) > 2048) ++sliceBits;
  const size_t slices = size_t{1} << sliceBits;
  constexpr size_t kBlocks = 64;
  const size_t blockSize = (count + kBlocks - 1) / kBlocks;
  std::vector<uint64_t> hashes(count);
  std::vector<uint32_t> counts(kBlocks * slices, 0);
#pragma omp parallel for schedule(static, 1) if (!serial)
  for (long long b = 0; b < static_cast<long long>(kBlocks); ++b) {
    uint32_t* c = counts.data() + static_cast<size_t>(b) * slices;
    const size_t end = std::min(count, (static_cast<size_t>(b) + 1) * blockSize);
    for (size_t i = static_cast<size_t>(b) * blockSize; i < end; ++i) {
      if (!usable[i]) continue;
      const uint64_t h = PointHash(points + 3 * i);
      hashes[i] = h;
      ++c[h >> (64 - sliceBits)];
    }
  }
  // Offsets slice by slice, blocks in order within a slice: each slice lists ascending indices.
  std::vector<size_t> sliceStart(slices + 1, 0);
  std::vector<uint32_t> offsets(kBlocks * slices);
  size_t total = 0;
  for (size_t slice = 0; slice < slices; ++slice) {
    sliceStart[slice] = total;
    for (size_t b = 0; b < kBlocks; ++b) {
      offsets[b * slices + slice] = static_cast<uint32_t>(total);
      total += counts[b * slices + slice];
    }
  }
  sliceStart[slices] = total;
  std::vector<SlicedPoint> sliced(total);
#pragma omp parallel for schedule(static, 1) if (!serial)
  for (long long b = 0; b < static_cast<long long>(kBlocks); ++b) {
    uint32_t* next = offsets.data() + static_cast<size_t>(b) * slices;
    const size_t end = std::min(count, (static_cast<size_t>(b) + 1) * blockSize);
    for (size_t i = static_cast<size_t>(b) * blockSize; i < end; ++i) {
      if (!usable[i]) continue;
      const uint64_t h = hashes[i];
      SlicedPoint& s = sliced[next[h >> (64 - sliceBits)]++];
      s.p[0] = points[3 * i];
      s.p[1] = points[3 * i + 1];
      s.p[2] = points[3 * i + 2];
      s.index = static_cast<uint32_t>(i);
      s.hash = static_cast<uint32_t>(h);
    }
  }
  std::vector<uint64_t>().swap(hashes);
#pragma omp parallel if (!serial)
  {
    std::vector<uint32_t> table;  // position in the slice of each held point
#pragma omp for schedule(dynamic, 4)
    for (long long slice = 0; slice < static_cast<long long>(slices); ++slice) {
      const size_t from = sliceStart[static_cast<size_t>(slice)];
      const size_t to = sliceStart[static_cast<size_t>(slice) + 1];
      size_t size = 16;
      while (size < 2 * (to - from)) size *= 2;
      table.assign(size, kNone);
      const size_t mask = size - 1;
      const SlicedPoint* run = sliced.data() + from;
      for (size_t k = 0; k < to - from; ++k) {
        const SlicedPoint& point = run[k];
        size_t slot = point.hash & mask;
        for (;;) {
          const uint32_t held = table[slot];
          if (held == kNone) {
            table[slot] = static_cast<uint32_t>(k);
            rep[point.index] = point.index;
            break;
          }
          if (run[held].hash == point.hash && SameValue(run[held].p, point.p)) {
            rep[point.index] = run[held].index;
            break;
          }
          slot = (slot + 1) & mask;
        }
      }
    }
  }
}

struct Group {
  double p[3];  // the coordinates of the group's first point
};

// neighbours(g, fn): fn(h) for every other group h within the tolerance of group g. The groups'
// cells (twice the tolerance wide) are sorted; each of the nine columns of cells next to a group
// is found by a sweep over the sorted cells, so a slice of groups costs a few passes.
class NeighbourIndex {
public:
  NeighbourIndex(const std::vector<Group>& groups) : m_groups(groups) {
    const long long n = static_cast<long long>(groups.size());
    m_cells.resize(groups.size());
    for (long long g = 0; g < n; ++g) {
      CellKey& cell = m_cells[static_cast<size_t>(g)];
      cell.c[0] = CellOf(groups[static_cast<size_t>(g)].p[0]);
      cell.c[1] = CellOf(groups[static_cast<size_t>(g)].p[1]);
      cell.c[2] = CellOf(groups[static_cast<size_t>(g)].p[2]);
      cell.group = static_cast<uint32_t>(g);
    }
    std::sort(m_cells.begin(), m_cells.end(), CellLess);
  }
  static int64_t CellOf(double c) { return static_cast<int64_t>(std::floor(c / (2.0 * kMergeTolerance))); }
  const std::vector<CellKey>& Cells() const { return m_cells; }

  // Marks every group that has a neighbour; true when any has.
  bool MarkClustered(std::vector<unsigned char>* clustered, bool serial) const {
    const long long n = static_cast<long long>(m_cells.size());
    clustered->assign(m_cells.size(), 0);
    bool any = false;
    constexpr long long kSlice = 8192;
    const long long slices = (n + kSlice - 1) / kSlice;
#pragma omp parallel for schedule(dynamic, 1) reduction(|| : any) if (!serial)
    for (long long s = 0; s < slices; ++s) {
      const size_t from = static_cast<size_t>(s * kSlice);
      const size_t to = static_cast<size_t>(std::min(n, (s + 1) * kSlice));
      for (int64_t dx = -1; dx <= 1; ++dx) {
        for (int64_t dy = -1; dy <= 1; ++dy) {
          // The cells sorted: the first cell of the column next to cell k only moves forward.
          const CellKey start{{m_cells[from].c[0] + dx, m_cells[from].c[1] + dy, m_cells[from].c[2] - 1}, 0};
          auto it = std::lower_bound(m_cells.begin(), m_cells.end(), start, CellLess);
          for (size_t k = from; k < to; ++k) {
            const CellKey& self = m_cells[k];
            const CellKey first{{self.c[0] + dx, self.c[1] + dy, self.c[2] - 1}, 0};
            while (it != m_cells.end() && CellLess(*it, first)) ++it;
            for (auto j = it; j != m_cells.end() && j->c[0] == first.c[0] && j->c[1] == first.c[1] &&
                              j->c[2] <= self.c[2] + 1;
                 ++j) {
              if (j->group != self.group && Coincide(m_groups[self.group].p, m_groups[j->group].p)) {
                (*clustered)[self.group] = 1;
                any = true;
                break;
              }
            }
          }
        }
      }
    }
    return any;
  }

  template <typename Fn>
  void ForEachNeighbour(uint32_t g, Fn fn) const {
    int64_t c[3];
    for (int k = 0; k < 3; ++k) c[k] = CellOf(m_groups[g].p[k]);
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const CellKey from{{c[0] + dx, c[1] + dy, c[2] - 1}, 0};
        auto it = std::lower_bound(m_cells.begin(), m_cells.end(), from, CellLess);
        for (; it != m_cells.end() && it->c[0] == c[0] + dx && it->c[1] == c[1] + dy && it->c[2] <= c[2] + 1; ++it) {
          if (it->group != g && Coincide(m_groups[g].p, m_groups[it->group].p)) fn(it->group);
        }
      }
    }
  }

private:
  const std::vector<Group>& m_groups;
  std::vector<CellKey> m_cells;
};

}  // namespace

void rwtklLibBody::AddVertices(const double* points, size_t count, intptr_t userValue, rwtklLibVertex** out) {
  const auto oneByOne = [&]() {
    for (size_t i = 0; i < count; ++i) out[i] = AddVertex(points[3 * i], points[3 * i + 1], points[3 * i + 2], userValue);
  };
  if (count == 0 || count >= kNone || m_vertices.GetCount() != 0 || !m_hash.IsEmpty()) {
    oneByOne();
    return;
  }
  const bool serial = rwtklSerialRequested() || count < kParallelPoints;
  const long long n = static_cast<long long>(count);

  // Points AddVertex refuses take no part; the others must lie where this pass merges.
  std::vector<unsigned char> usable(count);
  bool farOut = false;
  for (long long i = 0; i < n; ++i) {
    const double* p = points + 3 * i;
    usable[static_cast<size_t>(i)] = rwtklIsUsablePoint(p[0], p[1], p[2]) ? 1 : 0;
    if (usable[static_cast<size_t>(i)] &&
        (std::fabs(p[0]) >= kBulkLimit || std::fabs(p[1]) >= kBulkLimit || std::fabs(p[2]) >= kBulkLimit))
      farOut = true;
  }
  if (farOut) {
    oneByOne();
    return;
  }

  // 1. groups of equal points, numbered in the order of their first points
  std::vector<uint32_t> rep;
  GroupEqualPoints(points, usable, serial, &rep);
  std::vector<uint32_t> groupFirst;
  std::vector<uint32_t> groupOf(count, kNone);
  for (size_t i = 0; i < count; ++i) {
    if (rep[i] == i) {
      groupOf[i] = static_cast<uint32_t>(groupFirst.size());
      groupFirst.push_back(static_cast<uint32_t>(i));
    }
  }
  if (groupFirst.empty()) {
    for (size_t i = 0; i < count; ++i) out[i] = nullptr;
    return;
  }
  const long long groupCount = static_cast<long long>(groupFirst.size());
  std::vector<Group> groups(groupFirst.size());
  // The extent of every point the Finds would have met: it sizes the hash's root. Every point
  // equals its group's first, so the groups' extent is the points'.
  const double* origin = points + 3 * static_cast<size_t>(groupFirst[0]);
  double lowX = origin[0], lowY = origin[1], lowZ = origin[2];
  double highX = lowX, highY = lowY, highZ = lowZ;
  for (long long g = 0; g < groupCount; ++g) {
    const double* p = points + 3 * static_cast<size_t>(groupFirst[static_cast<size_t>(g)]);
    double* q = groups[static_cast<size_t>(g)].p;
    q[0] = p[0];
    q[1] = p[1];
    q[2] = p[2];
    lowX = std::min(lowX, p[0]);
    lowY = std::min(lowY, p[1]);
    lowZ = std::min(lowZ, p[2]);
    highX = std::max(highX, p[0]);
    highY = std::max(highY, p[1]);
    highZ = std::max(highZ, p[2]);
  }
  const double low[3] = {lowX, lowY, lowZ};
  const double high[3] = {highX, highY, highZ};
#pragma omp parallel for schedule(static) if (!serial)
  for (long long i = 0; i < n; ++i) {
    const uint32_t r = rep[static_cast<size_t>(i)];
    if (r != kNone && r != static_cast<uint32_t>(i)) groupOf[static_cast<size_t>(i)] = groupOf[r];
  }
  std::vector<uint32_t>().swap(rep);

  // 2. neighbours within the tolerance
  const NeighbourIndex index(groups);
  std::vector<unsigned char> clustered;
  const bool anyClustered = index.MarkClustered(&clustered, serial);

  // 3. clustered groups merge as their points would, in order
  std::vector<uint32_t> target(groups.size());  // the group whose vertex the group takes
  for (size_t g = 0; g < groups.size(); ++g) target[g] = static_cast<uint32_t>(g);
  if (anyClustered) {
    for (uint32_t g = 0; g < groups.size(); ++g) {
      if (!clustered[g]) continue;
      uint32_t seen = kNone;
      int vertices = 0;
      index.ForEachNeighbour(g, [&](uint32_t h) {
        if (h < g && target[h] == h) {
          seen = h;
          ++vertices;
        }
      });
      if (vertices > 1) {
        oneByOne();
        return;
      }
      if (vertices == 1) target[g] = seen;
    }
    // A merged group's later points must still see that one vertex alone.
    for (uint32_t g = 0; g < groups.size(); ++g) {
      if (target[g] == g) continue;
      int vertices = 0;
      index.ForEachNeighbour(g, [&](uint32_t h) { vertices += target[h] == h ? 1 : 0; });
      if (vertices != 1) {
        oneByOne();
        return;
      }
    }
  }

  // The vertices, numbered in the order of their first points.
  std::vector<uint32_t> vertexGroups;
  vertexGroups.reserve(groups.size());
  for (uint32_t g = 0; g < groups.size(); ++g) {
    if (target[g] == g) vertexGroups.push_back(g);
  }
  std::vector<rwtklLibVertex*> made(vertexGroups.size());
  std::vector<rwtklLibVertex*> vertexOfGroup(groups.size(), nullptr);
  const long long madeCount = static_cast<long long>(made.size());
  // Made in the body's blocks (the body frees them with itself), on every worker.
  const auto room = m_vertexBlocks.AddRoom(made.size());
#pragma omp parallel for schedule(static, 4096) if (!serial)
  for (long long k = 0; k < madeCount; ++k) {
    const uint32_t g = vertexGroups[static_cast<size_t>(k)];
    const double* p = groups[g].p;
    made[static_cast<size_t>(k)] =
        new (room[static_cast<size_t>(k)]) rwtklLibVertex(p[0], p[1], p[2], static_cast<int>(k), userValue);
    vertexOfGroup[g] = made[static_cast<size_t>(k)];
  }
  rwtklReserve(m_vertices, static_cast<int>(made.size()));
  for (rwtklLibVertex* v : made) m_vertices.Add(v);
#pragma omp parallel for schedule(static) if (!serial)
  for (long long i = 0; i < n; ++i) {
    const uint32_t g = groupOf[static_cast<size_t>(i)];
    out[i] = g == kNone ? nullptr : vertexOfGroup[target[g]];
  }
  m_hash.Adopt(origin, low, high, std::move(made));
}

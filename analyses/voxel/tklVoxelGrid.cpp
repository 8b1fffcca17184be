#include "voxel/tklVoxelGrid.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"

namespace {

// The facets' own box test widens by this much; the index ranges widen by the same amount, so
// that a triangle lying in a cell's boundary plane reaches the cells on both sides of it.
constexpr double kTouch = 5e-6;

std::atomic<int> g_threads{0};

int WorkerCount(int layers) {
  int threads = g_threads.load();
  if (threads <= 0) {
    // As for the toolkit's parallel pass, "VD_NUM_PROCESSORS" set to exactly "1" keeps the work on
    // the caller's thread.
    const char* env = std::getenv("VD_NUM_PROCESSORS");
    threads = (env && std::strcmp(env, "1") == 0) ? 1 : static_cast<int>(std::thread::hardware_concurrency());
  }
  threads = std::clamp(threads, 1, 64);
  return std::max(1, std::min(threads, layers));
}

// Cells along an axis of the given extent: extent / edge rounded up, at least one. A quotient
// that is an integer but for the rounding of the edge (10 / (0.5 / 100 x 10) computes as
// 200.00000000000003) is that integer: the last cell would otherwise be a sliver past the box.
int AxisCells(double extent, double edge) {
  if (!(extent > 0.0)) return 1;
  const double q = extent / edge;
  const double nearest = std::nearbyint(q);
  const double n = std::fabs(q - nearest) <= 1e-9 * std::max(1.0, q) ? nearest : std::ceil(q);
  return static_cast<int>(std::max(1.0, n));
}

// Runs fn(begin, end) over [0, n) in one block per worker thread; returns when all are done.
template <typename Fn>
void ParallelFor(int64_t n, const Fn& fn) {
  const int workers = WorkerCount(static_cast<int>(std::min<int64_t>(n / 4096 + 1, 1 << 20)));
  if (workers == 1) {
    fn(0, n);
    return;
  }
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(workers) - 1);
  const int64_t step = (n + workers - 1) / workers;
  for (int t = 1; t < workers; ++t) {
    const int64_t begin = std::min(n, t * step);
    const int64_t end = std::min(n, begin + step);
    try {
      threads.emplace_back([&fn, begin, end] { fn(begin, end); });
    } catch (const std::system_error&) {
      fn(begin, end);  // no thread to be had: this block on the caller's thread
    }
  }
  fn(0, std::min(n, step));
  for (std::thread& t : threads) t.join();
}

struct FacetRange {
  rwtklLibFacet* facet;
  double value;
  int32_t first[3];
  int32_t last[3];
};

}  // namespace

void tklVoxelGrid::SetThreadCount(int threads) { g_threads.store(threads); }

bool tklVoxelGrid::Build(rwtklLibBody* current, rwtklLibBody* base, double voxelSize) {
  m_cells.clear();
  m_cells.shrink_to_fit();
  m_n[0] = m_n[1] = m_n[2] = 0;
  m_edge = 0.0;
  if (!current || !base) return false;
  double box[6];
  base->GetBox(box);
  if (!Setup(box, voxelSize)) return false;
  Bin(current, 0);
  Bin(base, 1);
  return true;
}

bool tklVoxelGrid::Setup(const double* box, double voxelSize) {
  m_cells.clear();
  m_cells.shrink_to_fit();
  m_n[0] = m_n[1] = m_n[2] = 0;
  m_edge = 0.0;
  if (!box) return false;
  for (int i = 0; i < 6; ++i) m_box[i] = box[i];
  if (!(voxelSize >= kMinVoxelSize && voxelSize <= kMaxVoxelSize)) return false;
  double largest = 0.0;
  for (int a = 0; a < 3; ++a) {
    const double extent = box[a + 3] - box[a];
    // A box that is inverted or not finite (NaN, infinity) describes no geometry.
    if (!std::isfinite(box[a]) || !std::isfinite(box[a + 3]) || !(extent >= 0.0)) return false;
    largest = std::max(largest, extent);
  }
  const double edge = voxelSize / 100.0 * largest;
  // A box of one point has no cell edge: nothing can be divided into cells.
  if (!(edge > 0.0) || !std::isfinite(edge)) return false;
  int n[3];
  for (int a = 0; a < 3; ++a) n[a] = AxisCells(box[a + 3] - box[a], edge);
  // Each axis has at most 100 / 0.5 cells (plus one for rounding), so the product fits easily;
  // computed in 64 bits all the same.
  const int64_t total = static_cast<int64_t>(n[0]) * n[1] * n[2];
  m_cells.assign(static_cast<size_t>(total), tklVoxelCell());
  m_edge = edge;
  for (int a = 0; a < 3; ++a) m_n[a] = n[a];
  return true;
}

bool tklVoxelGrid::AxisRange(int axis, double lo, double hi, int* first, int* last) const {
  const double b = m_box[axis];
  // In doubles first: a triangle far outside the grid would overflow an int.
  double f = std::floor((lo - kTouch - b) / m_edge);
  double l = std::floor((hi + kTouch - b) / m_edge);
  const double top = static_cast<double>(m_n[axis] - 1);
  if (!(l >= 0.0) || !(f <= top)) return false;
  f = std::max(f, 0.0);
  l = std::min(l, top);
  *first = static_cast<int>(f);
  *last = static_cast<int>(l);
  return true;
}

void tklVoxelGrid::Bin(rwtklLibBody* body, int index) {
  if (!body || m_cells.empty() || index < 0 || index > 1) return;

  // The facets in the body's order.
  std::vector<rwtklLibFacet*> facets;
  const int faces = body->GetFaceCount();
  for (int f = 0; f < faces; ++f) {
    rwtklLibFace* face = body->GetFace(f);
    if (!face) continue;
    const int count = face->GetFacetCount();
    for (int t = 0; t < count; ++t)
      if (rwtklLibFacet* facet = face->GetFacet(t)) facets.push_back(facet);
  }
  // Their cell ranges, computed in parallel into fixed places, then the facets that can count
  // kept in order.
  std::vector<FacetRange> all(facets.size());
  std::vector<char> keep(facets.size(), 0);
  ParallelFor(static_cast<int64_t>(facets.size()), [&](int64_t begin, int64_t end) {
    for (int64_t n = begin; n < end; ++n) {
      rwtklLibFacet* facet = facets[static_cast<size_t>(n)];
      const double value = facet->GetValue();
      if (!(value >= 0.0)) continue;  // no result: never counted
      double box[6];
      facet->GetBox(box);
      FacetRange& r = all[static_cast<size_t>(n)];
      r.facet = facet;
      r.value = value;
      bool inside = true;
      for (int a = 0; a < 3 && inside; ++a) inside = AxisRange(a, box[a], box[a + 3], &r.first[a], &r.last[a]);
      keep[static_cast<size_t>(n)] = inside ? 1 : 0;
    }
  });
  std::vector<FacetRange> ranges;
  ranges.reserve(facets.size());
  for (size_t n = 0; n < all.size(); ++n)
    if (keep[n]) ranges.push_back(all[n]);
  std::vector<FacetRange>().swap(all);
  if (ranges.empty()) return;

  // The facets of each z layer, in facet order (a compressed list per layer).
  const int nz = m_n[2];
  std::vector<int64_t> start(static_cast<size_t>(nz) + 1, 0);
  for (const FacetRange& r : ranges)
    for (int k = r.first[2]; k <= r.last[2]; ++k) ++start[static_cast<size_t>(k) + 1];
  for (int k = 0; k < nz; ++k) start[k + 1] += start[k];
  std::vector<int32_t> entries(static_cast<size_t>(start[nz]));
  {
    std::vector<int64_t> fill(start.begin(), start.end() - 1);
    for (size_t r = 0; r < ranges.size(); ++r)
      for (int k = ranges[r].first[2]; k <= ranges[r].last[2]; ++k) entries[fill[k]++] = static_cast<int32_t>(r);
  }

  // One layer at a time per thread: a cell belongs to one layer, so no two threads share a cell,
  // and each layer takes its facets in order.
  const int nx = m_n[0];
  const int ny = m_n[1];
  auto binLayer = [&](int k) {
    double cellBox[6];
    cellBox[2] = m_box[2] + k * m_edge;
    cellBox[5] = cellBox[2] + m_edge;
    tklVoxelCell* layer = m_cells.data() + static_cast<size_t>(k) * nx * ny;
    for (int64_t e = start[k]; e < start[k + 1]; ++e) {
      const FacetRange& r = ranges[static_cast<size_t>(entries[e])];
      if (r.first[0] == r.last[0] && r.first[1] == r.last[1] && r.first[2] == r.last[2]) {
        // The facet's box lies inside this one cell, 5e-6 clear of its sides: the triangle
        // overlaps the cell without a test.
        layer[static_cast<size_t>(r.first[1]) * nx + r.first[0]].AddValue(index, r.value);
        continue;
      }
      for (int j = r.first[1]; j <= r.last[1]; ++j) {
        cellBox[1] = m_box[1] + j * m_edge;
        cellBox[4] = cellBox[1] + m_edge;
        for (int i = r.first[0]; i <= r.last[0]; ++i) {
          cellBox[0] = m_box[0] + i * m_edge;
          cellBox[3] = cellBox[0] + m_edge;
          layer[static_cast<size_t>(j) * nx + i].AddFacet(r.facet, index, cellBox);
        }
      }
    }
  };

  const int workers = WorkerCount(nz);
  if (workers == 1) {
    for (int k = 0; k < nz; ++k) binLayer(k);
    return;
  }
  std::atomic<int> next{0};
  auto work = [&] {
    for (int k = next.fetch_add(1); k < nz; k = next.fetch_add(1)) binLayer(k);
  };
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(workers) - 1);
  for (int t = 1; t < workers; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the caller's thread takes the layers the missing helpers would have taken
    }
  }
  work();
  for (std::thread& t : threads) t.join();
}

bool tklVoxelGrid::GetRange(double* minimum, double* maximum) const {
  bool any = false;
  double lo = 1e9;
  double hi = -1e9;
  for (const tklVoxelCell& cell : m_cells) {
    if (cell.IsEmpty()) continue;
    const double v = cell.GetValue();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    any = true;
  }
  if (!any) return false;
  if (minimum) *minimum = lo;
  if (maximum) *maximum = hi;
  return true;
}

void tklVoxelGrid::Draw(const CellVisitor& visit) const {
  if (!visit) return;
  double box[6];
  for (int k = 0; k < m_n[2]; ++k)
    for (int j = 0; j < m_n[1]; ++j)
      for (int i = 0; i < m_n[0]; ++i) {
        const tklVoxelCell& cell = m_cells[static_cast<size_t>(i) + static_cast<size_t>(m_n[0]) * (j + static_cast<size_t>(m_n[1]) * k)];
        if (cell.IsEmpty()) continue;
        GetCellBox(i, j, k, box);
        visit(box, cell.GetValue());
      }
}

const tklVoxelCell* tklVoxelGrid::GetCell(int i, int j, int k) const {
  if (i < 0 || j < 0 || k < 0 || i >= m_n[0] || j >= m_n[1] || k >= m_n[2]) return nullptr;
  return &m_cells[static_cast<size_t>(i) + static_cast<size_t>(m_n[0]) * (j + static_cast<size_t>(m_n[1]) * k)];
}

void tklVoxelGrid::GetCellBox(int i, int j, int k, double* box) const {
  const int index[3] = {i, j, k};
  for (int a = 0; a < 3; ++a) {
    box[a] = m_box[a] + index[a] * m_edge;
    box[a + 3] = box[a] + m_edge;
  }
}

int64_t tklVoxelGrid::GetNonEmptyCount() const {
  int64_t n = 0;
  for (const tklVoxelCell& cell : m_cells)
    if (!cell.IsEmpty()) ++n;
  return n;
}

#include "grids/rwtklUniformGrid.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>

#include "compute/rwtklCompute.h"
#include "core/rwtklGeometry.h"
#include "grids/rwtklGridFacet.h"
#include "grids/rwtklGridVisitSet.h"

namespace {

// Cells when the facet count is not known.
constexpr double kCellCap = 200000.0;
// Cells per facet when it is known, and the least cell cap then: a cell costs 4 bytes, so two per
// facet cost less than the facets' table entries while keeping a few facets per filled cell.
constexpr double kCellsPerFacet = 2.0;
constexpr double kLeastCells = 8192.0;
// Notes per block (see m_notes).
constexpr size_t kNoteBlock = size_t(1) << 16;
// Hard bound on the cells of a thin or flat box after the volume rule (the volume rule alone can
// round up to a few per cent above the cap, which is kept as it is).
constexpr double kCellBound = 250000.0;
constexpr double kPi = 3.141592653589793;

}  // namespace

// Index range of the candidate cells on one axis: one cell of margin on each side, clamped.
void rwtklUniformGrid::CandidateRange(double b0, double b1, double o, double s, int n, int* lo, int* hi) {
  double l = std::floor((b0 - o) / s) - 1.0;
  double h = std::ceil((b1 - o) / s) + 1.0;
  if (!(l >= 0.0)) l = 0.0;
  if (!(h <= n - 1.0)) h = n - 1.0;
  if (l > h) {
    *lo = 1;
    *hi = 0;
    return;
  }
  *lo = static_cast<int>(l);
  *hi = static_cast<int>(h);
}

// Indices on one axis for a point at u cell units; 0, 1 or 2 of them.
int rwtklUniformGrid::AxisIndices(double u, int n, int* out) {
  // Written so that a NaN (a point beyond what the cell arithmetic can hold) is outside too.
  if (!(u >= -1e-5 && u <= n + 1e-5)) return -1;
  const int m = static_cast<int>(u);
  int count = 0;
  if (std::fabs(u - m) < 1e-5) {
    if (m - 1 >= 0 && m - 1 < n) out[count++] = m - 1;
    if (m < n) out[count++] = m;
  } else if (m >= 0 && m < n) {
    out[count++] = m;
  }
  return count;
}

bool rwtklUniformGrid::TriangleMeetsCell(const double* fb, const double* cb, const double* a,
                                         const double* b, const double* c) {
  // Box tests first: a triangle whose box is clearly apart from the cell cannot overlap it, and
  // one whose box lies clearly inside the cell does; only the rest need the separating-axis test.
  // The 1e-6 margins are far above the rounding of either test and far below any cell size.
  const double margin = 1e-6;
  bool inside = true;
  for (int ax = 0; ax < 3; ++ax) {
    if (fb[ax] > cb[ax + 3] + margin || fb[ax + 3] < cb[ax] - margin) return false;
    if (fb[ax] < cb[ax] + margin || fb[ax + 3] > cb[ax + 3] - margin) inside = false;
  }
  return inside || rwtklTriangleBoxOverlap(cb, a, b, c);
}

rwtklUniformGrid::rwtklUniformGrid(const double* box, double cellSize, int facetCount) {
  Build(box, cellSize, facetCount);
}

rwtklUniformGrid::~rwtklUniformGrid() = default;

bool rwtklUniformGrid::PlanCells(const double* box, double requestedSize, double maxCells,
                                 double* outSize, int* outCounts) {
  outCounts[0] = outCounts[1] = outCounts[2] = 0;
  *outSize = 0.0;
  if (!box || !(requestedSize > 0.0) || !std::isfinite(requestedSize)) return false;
  double d[3];
  for (int a = 0; a < 3; ++a) {
    d[a] = box[a + 3] - box[a];
    // An empty box (mins 1e9, maxes -1e9) or a non-finite one gives no grid.
    if (!std::isfinite(d[a]) || d[a] < 0.0) return false;
  }
  double s = requestedSize;
  if ((d[0] / s) * (d[1] / s) * (d[2] / s) > maxCells) s = std::cbrt(d[0] * d[1] * d[2] / maxCells);
  double n[3];
  const double bound = maxCells * (kCellBound / kCellCap);
  for (int iteration = 0; iteration < 200; ++iteration) {
    int spread = 0;
    for (int a = 0; a < 3; ++a) {
      n[a] = std::ceil(d[a] / s);
      if (!(n[a] >= 1.0)) n[a] = 1.0;
      if (n[a] > 1.0) ++spread;
    }
    const double total = n[0] * n[1] * n[2];
    if (total <= bound || spread == 0) break;
    // Grow the size so that the axes that still carry several cells share the cap.
    s *= std::pow(total / maxCells, 1.0 / spread) * (1.0 + 1e-9);
  }
  if (!(s > 0.0) || !std::isfinite(s)) return false;
  *outSize = s;
  for (int a = 0; a < 3; ++a) outCounts[a] = static_cast<int>(n[a]);
  return true;
}

void rwtklUniformGrid::Build(const double* box, double cellSize, int facetCount) {
  int counts[3];
  double s = 0.0;
  const double cap = facetCount > 0 ? std::fmax(kLeastCells, kCellsPerFacet * facetCount) : kCellCap;
  if (!PlanCells(box, cellSize, cap, &s, counts)) return;
  m_size = s;
  m_inverseSize = 1.0 / s;
  for (int a = 0; a < 3; ++a) m_origin[a] = box[a];
  m_nx = counts[0];
  m_ny = counts[1];
  m_nz = counts[2];
  m_cellCount = static_cast<size_t>(m_nx) * m_ny * m_nz;
  m_start.assign(m_cellCount + 1, 0);
  if (facetCount > 0) {
    // The body's facets are about to come: no growth copies, no spare capacity.
    m_table.reserve(static_cast<size_t>(facetCount));
    m_planes.reserve(static_cast<size_t>(facetCount));
  }
}

int rwtklUniformGrid::IsValid() {
  return (m_cellCount > 0 && m_nx > 0 && m_ny > 0 && m_nz > 0 && m_size > 0.0) ? 1 : 0;
}

rwtklCell* rwtklUniformGrid::GetCell(int i, int j, int k) {
  if (i < 0 || j < 0 || k < 0 || i >= m_nx || j >= m_ny || k >= m_nz) return nullptr;
  return ViewOf(static_cast<int32_t>((static_cast<size_t>(i) * m_ny + j) * m_nz + k));
}

rwtklCell* rwtklUniformGrid::ViewOf(int32_t cell) {
  std::lock_guard<std::mutex> lock(m_viewLock);
  std::unique_ptr<CellView>& view = m_views[cell];
  if (!view) {
    const int k = cell % m_nz;
    const int j = (cell / m_nz) % m_ny;
    const int i = cell / m_nz / m_ny;
    view = std::make_unique<CellView>(i, j, k, this, cell);
    if (!m_index.empty()) {
      view->m_packedFirst = m_start[cell];
      view->m_packedCount = m_start[cell + 1] - m_start[cell];
      view->m_packedIndex = m_index.data() + m_start[cell];
      view->m_packedTable = m_table.data();
    }
  }
  return view.get();
}

void rwtklUniformGrid::SetPlane(rwtklLibFacet* facet, Plane* plane) {
  rwtklGridFacetNormal(facet, plane->n);
  double centroid[3];
  rwtklGridFacetCentroid(facet, centroid);
  plane->k = -rwtklDot(plane->n, centroid);
}

void rwtklUniformGrid::PushNote(int32_t cell, int32_t item) {
  if (m_notes.empty() || m_notes.back().size() == kNoteBlock) {
    m_notes.emplace_back();
    m_notes.back().reserve(kNoteBlock);
  }
  m_notes.back().push_back({cell, item});
  ++m_noteCount;
}

void rwtklUniformGrid::FileInCell(int32_t cell, rwtklLibFacet* facet) {
  // The facet's table entry is reused when it was the last one inserted.
  if (m_table.empty() || m_table.back() != facet) {
    Plane plane;
    SetPlane(facet, &plane);
    m_table.push_back(facet);
    m_planes.push_back(plane);
  }
  PushNote(cell, static_cast<int32_t>(m_table.size() - 1));
}

void rwtklUniformGrid::CellBox(int32_t cell, double* box) const {
  const int k = cell % m_nz;
  const int j = (cell / m_nz) % m_ny;
  const int i = cell / m_nz / m_ny;
  box[0] = m_origin[0] + i * m_size;
  box[1] = m_origin[1] + j * m_size;
  box[2] = m_origin[2] + k * m_size;
  box[3] = box[0] + m_size;
  box[4] = box[1] + m_size;
  box[5] = box[2] + m_size;
}

void rwtklUniformGrid::OverlappedCells(rwtklLibFacet* facet, std::vector<int32_t>* out) const {
  double fb[6], a[3], b[3], c[3];
  rwtklGridFacetBox(facet, fb);
  rwtklGridFacetTriangle(facet, a, b, c);
  int lo[3], hi[3];
  const int n[3] = {m_nx, m_ny, m_nz};
  for (int ax = 0; ax < 3; ++ax) {
    CandidateRange(fb[ax], fb[ax + 3], m_origin[ax], m_size, n[ax], &lo[ax], &hi[ax]);
    // Of the candidates only the cells within 2e-6 of the facet's box can pass the box test of
    // TriangleMeetsCell; the others would be turned down there, so they are not visited.
    const double first = std::floor((fb[ax] - m_origin[ax] - 2e-6) / m_size);
    const double last = std::floor((fb[ax + 3] - m_origin[ax] + 2e-6) / m_size);
    if (first > lo[ax] && first <= hi[ax]) lo[ax] = static_cast<int>(first);
    if (last < hi[ax] && last >= lo[ax]) hi[ax] = static_cast<int>(last);
  }
  for (int i = lo[0]; i <= hi[0]; ++i) {
    for (int j = lo[1]; j <= hi[1]; ++j) {
      for (int k = lo[2]; k <= hi[2]; ++k) {
        const int32_t index = static_cast<int32_t>((static_cast<size_t>(i) * m_ny + j) * m_nz + k);
        const double cb[6] = {m_origin[0] + i * m_size, m_origin[1] + j * m_size, m_origin[2] + k * m_size,
                              m_origin[0] + i * m_size + m_size, m_origin[1] + j * m_size + m_size,
                              m_origin[2] + k * m_size + m_size};
        if (TriangleMeetsCell(fb, cb, a, b, c)) out->push_back(index);
      }
    }
  }
}

bool rwtklUniformGrid::Insert(rwtklLibFacet* facet) {
  if (!facet || m_cellCount == 0) return false;
  m_scratch.clear();
  OverlappedCells(facet, &m_scratch);
  if (m_scratch.empty()) return false;
  const int32_t item = static_cast<int32_t>(m_table.size());
  for (int32_t cell : m_scratch) PushNote(cell, item);
  Plane plane;
  SetPlane(facet, &plane);
  m_table.push_back(facet);
  m_planes.push_back(plane);
  return true;
}

size_t rwtklUniformGrid::InsertMany(rwtklLibFacet* const* facets, size_t count, bool serial) {
  if (!facets || m_cellCount == 0) return 0;
  // Chunks of facets, each with its cells one after the other and the end of every facet's
  // run; taken in chunk order, so the facets are numbered and filed as by Insert one by one.
  // The workers take chunks one at a time: a body of some ten chunks keeps them all busy.
  constexpr size_t kChunk = 2048;
  const long chunks = static_cast<long>((count + kChunk - 1) / kChunk);
  struct Chunk {
    std::vector<int32_t> cells;
    std::vector<uint32_t> ends;
    size_t filed = 0;      // facets of the chunk that overlap a cell
    size_t firstItem = 0;  // table number of the first of them
  };
  std::vector<Chunk> found(static_cast<size_t>(chunks));
  // A grid never filled is packed here at once (below); its facets are counted per cell as their
  // cells are found (m_start, all zero in a grid never packed, holds the counts).
  const bool direct = m_index.empty() && m_noteCount == 0;
  std::vector<int32_t>& cursor = m_start;
  if (direct) {
    m_filled.clear();
    m_filledCurrent = false;
  }
#pragma omp parallel for schedule(dynamic, 1) if (!serial && chunks > 1)
  for (long c = 0; c < chunks; ++c) {
    Chunk& chunk = found[static_cast<size_t>(c)];
    const size_t first = static_cast<size_t>(c) * kChunk;
    const size_t last = std::min(count, first + kChunk);
    chunk.ends.reserve(last - first);
    chunk.cells.reserve(4 * (last - first));
    for (size_t i = first; i < last; ++i) {
      const size_t before = chunk.cells.size();
      if (facets[i]) OverlappedCells(facets[i], &chunk.cells);
      if (chunk.cells.size() > before) ++chunk.filed;
      chunk.ends.push_back(static_cast<uint32_t>(chunk.cells.size()));
    }
    if (direct) {
      for (const int32_t cell : chunk.cells)
        std::atomic_ref<int32_t>(cursor[static_cast<size_t>(cell)]).fetch_add(1, std::memory_order_relaxed);
    }
  }
  size_t filed = 0;
  for (Chunk& chunk : found) {
    chunk.firstItem = m_table.size() + filed;
    filed += chunk.filed;
  }
  if (m_table.size() + filed > static_cast<size_t>(INT32_MAX)) {
    if (direct) std::fill(m_start.begin(), m_start.end(), 0);
    return 0;
  }

  // The table and planes of the new facets, filled chunk by chunk on every worker.
  const size_t base = m_table.size();
  m_table.resize(base + filed);
  m_planes.resize(base + filed);
  auto forEachFiled = [&](const Chunk& chunk, size_t first, auto&& fn) {
    uint32_t begin = 0;
    size_t item = chunk.firstItem;
    for (size_t k = 0; k < chunk.ends.size(); ++k) {
      const uint32_t end = chunk.ends[k];
      if (end == begin) continue;
      fn(facets[first + k], static_cast<int32_t>(item), chunk.cells.data() + begin, end - begin);
      begin = end;
      ++item;
    }
  };
  auto fileEntry = [&](rwtklLibFacet* facet, int32_t item) {
    m_table[static_cast<size_t>(item)] = facet;
    SetPlane(facet, &m_planes[static_cast<size_t>(item)]);
  };

  if (!direct) {
    // Cells filed before: the new facets wait as notes for the next Finalize.
#pragma omp parallel for schedule(dynamic, 1) if (!serial && chunks > 1)
    for (long c = 0; c < chunks; ++c) {
      forEachFiled(found[static_cast<size_t>(c)], static_cast<size_t>(c) * kChunk,
                   [&](rwtklLibFacet* facet, int32_t item, const int32_t*, uint32_t) { fileEntry(facet, item); });
    }
    for (long c = 0; c < chunks; ++c) {
      const Chunk& chunk = found[static_cast<size_t>(c)];
      forEachFiled(chunk, static_cast<size_t>(c) * kChunk, [&](rwtklLibFacet*, int32_t item, const int32_t* cells, uint32_t n) {
        for (uint32_t e = 0; e < n; ++e) PushNote(cells[e], item);
      });
    }
    return filed;
  }

  // The packing of a grid filled for the first time: the counts summed into each cell's first
  // place, the table entries made and the facets put in place (advancing each cell's place to
  // its end, the start of the next: shifted by one cell, the offsets), and each cell's run
  // sorted by table number. Numbers grow in insertion order and a facet is filed in a cell at
  // most once, so every cell holds its facets in insertion order, as the packing of notes gives.
  // Every step is a wait for the slowest worker, so the steps are few: the counting went with
  // the finding of cells, the table with the filling, the map of filled cells with the sorting.
  int64_t total = 0;
  for (size_t cell = 0; cell < m_cellCount; ++cell) {
    const int32_t n = cursor[cell];
    cursor[cell] = static_cast<int32_t>(total);
    total += n;
  }
  if (total > INT32_MAX) {
    std::fill(m_start.begin(), m_start.end(), 0);
    m_table.resize(base);
    m_planes.resize(base);
    return 0;
  }
  m_index.resize(static_cast<size_t>(total));
#pragma omp parallel for schedule(dynamic, 1) if (!serial && chunks > 1)
  for (long c = 0; c < chunks; ++c) {
    const Chunk& chunk = found[static_cast<size_t>(c)];
    forEachFiled(chunk, static_cast<size_t>(c) * kChunk, [&](rwtklLibFacet* facet, int32_t item, const int32_t* cells, uint32_t n) {
      fileEntry(facet, item);
      for (uint32_t e = 0; e < n; ++e) {
        const int32_t at =
            std::atomic_ref<int32_t>(cursor[static_cast<size_t>(cells[e])]).fetch_add(1, std::memory_order_relaxed);
        m_index[static_cast<size_t>(at)] = item;
      }
    });
  }
  std::vector<Chunk>().swap(found);
  std::copy_backward(m_start.begin(), m_start.end() - 1, m_start.end());
  m_start[0] = 0;
  // Each cell's run sorted, 64 cells (one word of the map of filled cells) at a time.
  const size_t words = (m_cellCount + 63) / 64;
  m_filled.assign(words, 0);
  long filledCells = 0;
  const long wordCount = static_cast<long>(words);
#pragma omp parallel for schedule(static, 64) reduction(+ : filledCells) if (!serial && wordCount > 64)
  for (long w = 0; w < wordCount; ++w) {
    const size_t firstCell = static_cast<size_t>(w) * 64;
    const size_t lastCell = std::min(m_cellCount, firstCell + 64);
    uint64_t bits = 0;
    for (size_t cell = firstCell; cell < lastCell; ++cell) {
      int32_t* lo = m_index.data() + m_start[cell];
      int32_t* hi = m_index.data() + m_start[cell + 1];
      if (hi > lo) bits |= uint64_t(1) << (cell - firstCell);
      // Runs are short: an insertion sort.
      for (int32_t* a = lo + 1; a < hi; ++a) {
        const int32_t v = *a;
        int32_t* b = a;
        for (; b > lo && b[-1] > v; --b) *b = b[-1];
        *b = v;
      }
    }
    m_filled[static_cast<size_t>(w)] = bits;
    filledCells += std::popcount(bits);
  }
  m_filledCount = filledCells;
  m_filledCurrent = true;
  return filed;
}

void rwtklUniformGrid::Pack() {
  // A grid without cells (its box was empty or not finite) has no block to pack into.
  if (m_cellCount == 0) return;
  if (m_noteCount == 0 && !m_index.empty()) return;
  m_filledCurrent = false;
  // Counting sort of the old entries (cell by cell) and the new notes (insertion order) by cell,
  // filled from each cell's end backwards: stable, so each cell keeps its facets in insertion
  // order, and one offset array serves as the cursor (it ends at each cell's start). The first
  // packing sorts in place in m_start.
  const bool first = m_index.empty();
  std::vector<int32_t> fresh;
  if (!first) fresh.assign(m_cellCount + 1, 0);
  std::vector<int32_t>& end = first ? m_start : fresh;
  for (size_t c = 0; c < m_cellCount; ++c) end[c] = first ? 0 : m_start[c + 1] - m_start[c];
  end[m_cellCount] = 0;
  for (const std::vector<Note>& block : m_notes)
    for (const Note& note : block) ++end[note.cell];
  int64_t total = 0;
  for (size_t c = 0; c < m_cellCount; ++c) {
    total += end[c];
    end[c] = static_cast<int32_t>(total);
  }
  end[m_cellCount] = static_cast<int32_t>(total);
  rwtklFillVector<int32_t> index(static_cast<size_t>(total));  // every place written below
  for (size_t b = m_notes.size(); b-- > 0;) {
    const std::vector<Note>& block = m_notes[b];
    for (size_t n = block.size(); n-- > 0;) index[--end[block[n].cell]] = block[n].item;
  }
  if (!first) {
    for (size_t c = 0; c < m_cellCount; ++c)
      for (int32_t e = m_start[c + 1]; e-- > m_start[c];) index[--end[c]] = m_index[e];
    m_start.swap(fresh);
  }
  m_index.swap(index);
  std::vector<std::vector<Note>>().swap(m_notes);
  m_noteCount = 0;
  if (m_table.capacity() > m_table.size() + m_table.size() / 8) {
    m_table.shrink_to_fit();
    m_planes.shrink_to_fit();
  }
  std::lock_guard<std::mutex> lock(m_viewLock);
  for (auto& entry : m_views) {
    const int32_t c = entry.first;
    CellView& view = *entry.second;
    view.m_packedFirst = m_start[c];
    view.m_packedCount = m_start[c + 1] - m_start[c];
    view.m_packedIndex = m_index.data() + m_start[c];
    view.m_packedTable = m_table.data();
  }
}

void rwtklUniformGrid::Finalize(rwtklProgressCallback*) {
  Pack();
  // Every plane refreshed: the facets may have moved since they were inserted. Each plane is its
  // facet's own, so the workers share them out. In the same step, unless the packing into the
  // grid made it already, one bit per cell, set for the cells that hold facets: the walk passes
  // empty cells on this small map without reading their offsets. A word of 64 cells is set by one
  // worker.
  const long planes = static_cast<long>(m_table.size());
  const bool mapCells = !m_filledCurrent;
  const size_t words = (m_cellCount + 63) / 64;
  if (mapCells) m_filled.assign(words, 0);
  long filled = 0;
  const long wordCount = mapCells ? static_cast<long>(words) : 0;
#pragma omp parallel if ((planes > 65536 || wordCount > 1024) && !rwtklSerialRequested())
  {
#pragma omp for schedule(static) nowait
    for (long i = 0; i < planes; ++i) SetPlane(m_table[static_cast<size_t>(i)], &m_planes[static_cast<size_t>(i)]);
#pragma omp for schedule(static) reduction(+ : filled) nowait
    for (long w = 0; w < wordCount; ++w) {
      const size_t first = static_cast<size_t>(w) * 64;
      const size_t last = std::min(m_cellCount, first + 64);
      uint64_t bits = 0;
      for (size_t c = first; c < last; ++c)
        if (m_start[c + 1] > m_start[c]) bits |= uint64_t(1) << (c - first);
      m_filled[static_cast<size_t>(w)] = bits;
      filled += std::popcount(bits);
    }
  }
  if (mapCells) {
    m_filledCount = filled;
    m_filledCurrent = true;
  }
  std::snprintf(m_statistics, sizeof(m_statistics), "<C1>%d</C1> \n<C2>%d</C2> \t",
                static_cast<int>(m_cellCount), static_cast<int>(m_filledCount));
}

int rwtklUniformGrid::CellsAt(const double* p, rwtklCell** out) {
  int32_t numbers[8];
  const int count = CellNumbersAt(p, numbers);
  for (int i = 0; i < count; ++i) out[i] = ViewOf(numbers[i]);
  return count;
}

int rwtklUniformGrid::CellNumbersAt(const double* p, int32_t* out) const {
  if (m_cellCount == 0) return 0;
  int idx[3][2], cnt[3];
  const int n[3] = {m_nx, m_ny, m_nz};
  for (int ax = 0; ax < 3; ++ax) {
    cnt[ax] = AxisIndices((p[ax] - m_origin[ax]) / m_size, n[ax], idx[ax]);
    if (cnt[ax] <= 0) return 0;
  }
  int count = 0;
  for (int a = 0; a < cnt[0]; ++a)
    for (int b = 0; b < cnt[1]; ++b)
      for (int c = 0; c < cnt[2]; ++c)
        out[count++] =
            static_cast<int32_t>((static_cast<size_t>(idx[0][a]) * m_ny + idx[1][b]) * m_nz + idx[2][c]);
  return count;
}

// The walk's cell lookup: the cells CellNumbersAt gives, in the same order, mostly without its
// divisions. On an axis of at most 10^5 cells the point's place in cell units is first taken with
// the reciprocal of the cell size, within 1e-10 cell units of the quotient (a few units of
// rounding); where that place lies clear of every decision CellNumbersAt makes on it (the grid's
// ends, a boundary plane or the 1e-5 band past one) by more than 1e-9, both give the same
// indices; elsewhere the axis is divided as CellNumbersAt divides it.
int rwtklUniformGrid::WalkCellsAt(const double* p, int32_t* out, int (*indices)[3]) const {
  int idx[3][2], cnt[3];
  const int n[3] = {m_nx, m_ny, m_nz};
  constexpr double kClear = 1e-9;
  for (int ax = 0; ax < 3; ++ax) {
    const double d = p[ax] - m_origin[ax];
    const double u = d * m_inverseSize;
    if (n[ax] <= 100000 && u > 1e-4 && u < n[ax] - 1e-4) {
      const int m = static_cast<int>(u);
      const double f = u - m;
      if (f > 1e-5 + kClear && f < 1.0 - kClear) {
        idx[ax][0] = m;
        cnt[ax] = 1;
        continue;
      }
      if (f > kClear && f < 1e-5 - kClear) {
        // Just past an interior boundary plane: the cells on both sides (m >= 1 here).
        idx[ax][0] = m - 1;
        idx[ax][1] = m;
        cnt[ax] = 2;
        continue;
      }
    }
    cnt[ax] = AxisIndices(d / m_size, n[ax], idx[ax]);
    if (cnt[ax] <= 0) return 0;
  }
  int count = 0;
  for (int a = 0; a < cnt[0]; ++a)
    for (int b = 0; b < cnt[1]; ++b)
      for (int c = 0; c < cnt[2]; ++c) {
        indices[count][0] = idx[0][a];
        indices[count][1] = idx[1][b];
        indices[count][2] = idx[2][c];
        out[count++] =
            static_cast<int32_t>((static_cast<size_t>(idx[0][a]) * m_ny + idx[1][b]) * m_nz + idx[2][c]);
      }
  return count;
}

void rwtklUniformGrid::CollectCellsAt(const double* point, vdPtrArray* cells) {
  if (!point || !cells) return;
  rwtklCell* found[8];
  const int count = CellsAt(point, found);
  for (int i = 0; i < count; ++i) cells->Add(found[i]);
}

void rwtklUniformGrid::TestCell(int32_t cell, const int* ijk, const double* o, const double* u, rwtklLibFacet* skip,
                                rwtklLibFacet** best, double* bestSquared) {
  const int32_t first = m_start[cell];
  const int count = m_start[cell + 1] - first;
  if (count == 0) return;
  // The cell's box as CellBox gives it, from the indices the walk found.
  double cb[6];
  cb[0] = m_origin[0] + ijk[0] * m_size;
  cb[1] = m_origin[1] + ijk[1] * m_size;
  cb[2] = m_origin[2] + ijk[2] * m_size;
  cb[3] = cb[0] + m_size;
  cb[4] = cb[1] + m_size;
  cb[5] = cb[2] + m_size;
  const int32_t* numbers = m_index.data() + first;
  const double lo0 = cb[0] - 1e-5, lo1 = cb[1] - 1e-5, lo2 = cb[2] - 1e-5;
  const double hi0 = cb[3] + 1e-5, hi1 = cb[4] + 1e-5, hi2 = cb[5] + 1e-5;
  for (int f = 0; f < count; ++f) {
    const Plane& plane = m_planes[numbers[f]];
    const double n[3] = {plane.n[0], plane.n[1], plane.n[2]};
    const double k = plane.k;
    // The ray-plane primitive, written out (same operations, same order): parallel within 1e-5,
    // hits at or behind the origin rejected.
    const double den = n[0] * u[0] + n[1] * u[1] + n[2] * u[2];
    if (den > -1e-5 && den < 1e-5) continue;
    const double num = -((n[0] * o[0] + n[1] * o[1] + n[2] * o[2]) + k);
    // A quotient of opposite signs (or of a zero) is no hit ahead: known without the division.
    if (den > 0.0 ? !(num > 0.0) : !(num < 0.0)) continue;
    const double t = num / den;
    if (!(t > 1e-5)) continue;
    const double p[3] = {o[0] + t * u[0], o[1] + t * u[1], o[2] + t * u[2]};
    // A hit counts only in the cell that holds it (the box widened by 1e-5), so a facet filed in
    // several cells along the ray is reported once and at the right place in the walk.
    if (!(lo0 < p[0] && p[0] < hi0 && lo1 < p[1] && p[1] < hi1 && lo2 < p[2] && p[2] < hi2)) continue;
    rwtklLibFacet* facet = m_table[numbers[f]];
    if (facet == skip) continue;
    const double *a, *b, *c;
    rwtklGridFacetCorners(facet, &a, &b, &c);
    if (!rwtklPointInTriangle(p, a, b, c)) continue;
    const double d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    const double squared = rwtklDot(d, d);
    if (squared < *bestSquared) {
      *bestSquared = squared;
      *best = facet;
    }
  }
}

// Walk of the cells along the ray (a 3-D digital differential analyser over the cell planes).
// Each segment between two successive plane crossings lies in one cell per axis, or on a plane;
// the cells at its midpoint are tested. A cell's box meets the ray only along its own segment,
// and a hit counts only inside its cell's box widened by 1e-5; so once a segment starts beyond
// the best hit by more than that widening, no farther cell can hold a nearer hit, and the walk
// stops there with the result of the full walk.
rwtklLibFacet* rwtklUniformGrid::FirstHit(const double* o, const double* u, rwtklOperationParams*,
                                          double* outSquaredDistance, rwtklLibFacet* skip) {
  return FirstHitBelow(o, u, 1e9, outSquaredDistance, skip);
}

rwtklLibFacet* rwtklUniformGrid::FirstHitBelow(const double* o, const double* u, double bound,
                                               double* outSquaredDistance, rwtklLibFacet* skip) {
  // A bound below 1e9 stands for a hit already known at that distance: the walk stops where it
  // would stop with such a hit, and only strictly nearer hits are kept.
  const bool bounded = bound < 1e9;
  double bestSquared = bounded ? bound : 1e9;
  rwtklLibFacet* best = nullptr;
  if (outSquaredDistance) *outSquaredDistance = 1e9;
  if (!o || !u || m_cellCount == 0) return nullptr;

  const int n[3] = {m_nx, m_ny, m_nz};
  bool has[3];
  int index[3] = {0, 0, 0};
  int step[3] = {0, 0, 0};
  double t[3];
  auto planeT = [&](int ax) {
    // The ray parameter at the plane o + index s of the axis, as the ray-plane primitive gives
    // it for an axis normal; used even when the plane lies at or behind the origin.
    const double k = -(m_origin[ax] + index[ax] * m_size);
    return -(o[ax] + k) / u[ax];
  };
  bool anyAxis = false;
  for (int ax = 0; ax < 3; ++ax) {
    const double w = (o[ax] - m_origin[ax]) / m_size;
    has[ax] = false;
    t[ax] = 1e9;
    double b = 0.0;
    if (u[ax] > 1e-5) {
      b = std::ceil(w);
      step[ax] = 1;
    } else if (u[ax] < -1e-5) {
      b = std::floor(w);
      step[ax] = -1;
    } else {
      continue;
    }
    // An origin far outside the grid cannot start a walk; keep the index in int range.
    if (!(b > -2.0 && b < n[ax] + 2.0)) return nullptr;
    index[ax] = static_cast<int>(b);
    has[ax] = true;
    anyAxis = true;
    t[ax] = planeT(ax);
  }
  auto choose = [&]() {
    if (t[0] < t[1] && t[0] < t[2]) return 0;
    if (t[0] < t[1] && t[2] <= t[0]) return 2;
    if (t[1] <= t[0] && t[1] < t[2]) return 1;
    return 2;
  };
  const double speed = std::sqrt(rwtklDot(u, u));
  // A cell's box meets the ray only along the segment it was collected for; widened by 1e-5 it
  // reaches back at most 1e-5 / |u_a| in the ray parameter on an axis a that has boundaries.
  double slowest = 1e300;
  for (int ax = 0; ax < 3; ++ax)
    if (has[ax]) slowest = std::fmin(slowest, std::fabs(u[ax]));
  const double reach = anyAxis ? 1e-5 * (1.0 + 1e-6) / slowest + 1e-9 : 0.0;

  int32_t cells[8];
  int indices[8][3];
  double tPrev = 0.0;
  int axis = choose();
  double tNext = t[axis];
  {
    const double tm = (tPrev + tNext) * 0.5;
    const double mid[3] = {o[0] + tm * u[0], o[1] + tm * u[1], o[2] + tm * u[2]};
    const int count = WalkCellsAt(mid, cells, indices);
    for (int c = 0; c < count; ++c)
      if (MayHold(cells[c])) TestCell(cells[c], indices[c], o, u, skip, &best, &bestSquared);
  }
  tPrev = tNext;
  // The stop distance of the best hit so far, taken again only when that hit changes.
  double stopSquared = -1.0;
  double stopAt = 0.0;
  while (anyAxis && has[axis]) {
    if (best || bounded) {
      if (bestSquared != stopSquared) {
        stopSquared = bestSquared;
        stopAt = std::sqrt(bestSquared) * (1.0 + 1e-12);
      }
      if ((tPrev - reach) * speed > stopAt) break;
    }
    if (index[axis] < 0 || index[axis] > n[axis]) break;
    index[axis] += step[axis];
    t[axis] = planeT(axis);
    axis = choose();
    tNext = t[axis];
    const double tm = (tPrev + tNext) * 0.5;
    const double mid[3] = {o[0] + tm * u[0], o[1] + tm * u[1], o[2] + tm * u[2]};
    const int count = WalkCellsAt(mid, cells, indices);
    if (count == 0) break;
    tPrev = tNext;
    for (int c = 0; c < count; ++c)
      if (MayHold(cells[c])) TestCell(cells[c], indices[c], o, u, skip, &best, &bestSquared);
  }
  if (outSquaredDistance) *outSquaredDistance = best ? bestSquared : 1e9;
  return best;
}

bool rwtklUniformGrid::CellTouchesSphere(int32_t cell, const double* normal, const double* centre,
                                         double radius) {
  for (int32_t e = m_start[cell]; e < m_start[cell + 1]; ++e) {
    rwtklLibFacet* other = m_table[m_index[e]];
    double m[3];
    rwtklGridFacetNormal(other, m);
    // The facet itself and every facet parallel to it are passed by, so a sphere resting on a
    // flat face is not touched by that face.
    if (std::fabs(m[0] - normal[0]) < 1e-5 && std::fabs(m[1] - normal[1]) < 1e-5 &&
        std::fabs(m[2] - normal[2]) < 1e-5)
      continue;
    double a[3], b[3], c[3];
    rwtklGridFacetTriangle(other, a, b, c);
    if (rwtklSphereTriangleOverlap(centre, radius, a, b, c)) return true;
  }
  return false;
}

// Sampled sphere test: points on rings of the sphere's surface, at most about five steps per
// radius; each cell met is examined once per call (the visited set lives on the stack).
bool rwtklUniformGrid::IsSphereEmpty(rwtklLibFacet* facet, const double*, const double* c, double r) {
  // A radius that is not a finite length gives no rings to sample (and no NaN ring count).
  if (m_cellCount == 0 || !c || !std::isfinite(r) || !std::isfinite(c[0]) || !std::isfinite(c[1]) ||
      !std::isfinite(c[2]))
    return true;
  double normal[3] = {2.0, 2.0, 2.0};  // matches no unit normal when there is no facet
  if (facet) rwtklGridFacetNormal(facet, normal);
  const double h = (r / (m_size / 2.0) < 5.0) ? r / 5.0 : m_size / 2.0;
  if (!(h > 0.0)) return true;
  rwtklGridVisitSet visited;
  int32_t cells[8];
  double zl = c[2] - r;
  double zu = c[2] + r;
  while (zl <= c[2]) {
    const double q = std::sqrt(std::fabs(r * r - (c[2] - zl) * (c[2] - zl)));
    const int count = static_cast<int>(std::floor(2.0 * kPi * q / h)) + 1;
    for (int k = 1; k <= count; ++k) {
      const double angle = 2.0 * kPi * k / count;
      const double x = c[0] + q * std::cos(angle);
      const double y = c[1] + q * std::sin(angle);
      for (int level = 0; level < 2; ++level) {
        const double p[3] = {x, y, level == 0 ? zl : zu};
        const int found = CellNumbersAt(p, cells);
        for (int i = 0; i < found; ++i) {
          const size_t id = static_cast<size_t>(cells[i]);
          if (!visited.Insert(id)) continue;
          if (CellTouchesSphere(cells[i], normal, c, r)) return false;
        }
      }
    }
    // A step below the rounding of coordinates this far out would never end the loop.
    if (!(zl + h > zl)) break;
    zl += h;
    zu -= h;
  }
  return true;
}

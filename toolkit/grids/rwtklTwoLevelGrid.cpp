/*
 * Sorts facets into a coarse grid of cells, then splits the occupied cells into finer sub-grids of
 * the same class, and tests spheres against the facets in the finest cells. Insert fills the top
 * cells, and Finalize then picks the sub-cell size and has each occupied cell refine itself.
 * Afterwards FileInto and CellsAt descend into a cell's sub-grid wherever there is one. A grid
 * that could not be built has no cells, and the methods test for that first.
 */
#include "grids/rwtklTwoLevelGrid.h"

#include <cmath>
#include <cstdio>

#include "core/rwtklGeometry.h"
#include "grids/rwtklGridFacet.h"
#include "grids/rwtklGridVisitSet.h"
#include "grids/rwtklUniformGrid.h"

namespace {
constexpr double kTopCap = 50000.0;
constexpr double kSubBudget = 150000.0;
constexpr double kPi = 3.141592653589793;
}  // namespace

rwtklTwoLevelGrid::rwtklTwoLevelGrid(const double* box, double totalArea, double cellSize) {
  InitTop(box, totalArea, cellSize);
}

void rwtklTwoLevelGrid::InitTop(const double* box, double totalArea, double cellSize) {
  if (!box || !(cellSize > 0.0)) return;
  m_subSize = cellSize;
  const double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
  // The cell size that gives each top cell about a few sub-cells' worth of facet area.
  double s = std::pow(3.0 * dx * dy * dz * cellSize * cellSize * cellSize / totalArea, 0.25);
  // A flat box or a body without area gives no usable size from that rule: start from the
  // requested size and let the cell cap decide.
  if (!(s > 0.0) || !std::isfinite(s)) s = cellSize;
  Build(box, s, kTopCap);
}

rwtklTwoLevelGrid::rwtklTwoLevelGrid(rwtklTwoLevelGrid* parent, const double* box, double cellSize)
    : m_parent(parent), m_isSub(1) {
  if (!box || !(cellSize > 0.0)) return;
  m_subSize = cellSize;
  Build(box, cellSize, kSubBudget);
}

rwtklTwoLevelGrid::~rwtklTwoLevelGrid() = default;

void rwtklTwoLevelGrid::Build(const double* box, double size, double maxCells) {
  int counts[3];
  double s = 0.0;
  // The planned size s can differ from the requested one, so everything below uses s. On failure
  // the grid keeps no cells and IsValid returns 0.
  if (!rwtklUniformGrid::PlanCells(box, size, maxCells, &s, counts)) return;
  m_size = s;
  // A sub-grid is not split further, so its sampling step must follow the size its cells really
  // have.
  if (m_isSub) m_subSize = s;
  for (int a = 0; a < 3; ++a) m_origin[a] = box[a];
  m_nx = counts[0];
  m_ny = counts[1];
  m_nz = counts[2];
  // Reserving the full count keeps the cells from being moved while the vector fills. The loops
  // below run k fastest, which the index formula in GetCell, FileInto and CellsAt depends on.
  m_cells.reserve(static_cast<size_t>(m_nx) * m_ny * m_nz);
  for (int i = 0; i < m_nx; ++i)
    for (int j = 0; j < m_ny; ++j)
      for (int k = 0; k < m_nz; ++k) m_cells.emplace_back(i, j, k, this);
}

int rwtklTwoLevelGrid::IsValid() {
  return (!m_cells.empty() && m_nx > 0 && m_ny > 0 && m_nz > 0 && m_size > 0.0) ? 1 : 0;
}

rwtklTwoLevelCell* rwtklTwoLevelGrid::GetCell(int i, int j, int k) {
  if (i < 0 || j < 0 || k < 0 || i >= m_nx || j >= m_ny || k >= m_nz) return nullptr;
  return &m_cells[(static_cast<size_t>(i) * m_ny + j) * m_nz + k];
}

void rwtklTwoLevelGrid::CellBox(const rwtklCell* cell, double* box) const {
  box[0] = m_origin[0] + cell->m_i * m_size;
  box[1] = m_origin[1] + cell->m_j * m_size;
  box[2] = m_origin[2] + cell->m_k * m_size;
  box[3] = box[0] + m_size;
  box[4] = box[1] + m_size;
  box[5] = box[2] + m_size;
}

bool rwtklTwoLevelGrid::FileInto(rwtklLibFacet* facet, const double* fb, const double* a, const double* b,
                                 const double* c) {
  if (m_cells.empty()) return false;
  int lo[3], hi[3];
  const int n[3] = {m_nx, m_ny, m_nz};
  for (int ax = 0; ax < 3; ++ax)
    rwtklUniformGrid::CandidateRange(fb[ax], fb[ax + 3], m_origin[ax], m_size, n[ax], &lo[ax], &hi[ax]);
  bool filed = false;
  for (int i = lo[0]; i <= hi[0]; ++i) {
    for (int j = lo[1]; j <= hi[1]; ++j) {
      for (int k = lo[2]; k <= hi[2]; ++k) {
        rwtklTwoLevelCell* cell = &m_cells[(static_cast<size_t>(i) * m_ny + j) * m_nz + k];
        // A refined cell has given up its own list, so a facet inserted after Finalize has to go
        // down into the sub-grid.
        if (cell->m_subGrid) {
          filed = cell->m_subGrid->FileInto(facet, fb, a, b, c) || filed;
          continue;
        }
        double cb[6];
        CellBox(cell, cb);
        if (rwtklUniformGrid::TriangleMeetsCell(fb, cb, a, b, c)) {
          cell->Add(facet);
          filed = true;
        }
      }
    }
  }
  return filed;
}

bool rwtklTwoLevelGrid::Insert(rwtklLibFacet* facet) {
  if (!facet) return false;
  double fb[6], a[3], b[3], c[3];
  rwtklGridFacetBox(facet, fb);
  rwtklGridFacetTriangle(facet, a, b, c);
  return FileInto(facet, fb, a, b, c);
}

void rwtklTwoLevelGrid::Finalize(rwtklProgressCallback*) {
  // Sub-grids return here, which ends refinement at two levels.
  if (m_isSub || m_cells.empty()) return;
  int crowded = 0, filled = 0;
  for (const rwtklTwoLevelCell& cell : m_cells) {
    if (cell.ItemCount() > m_threshold) ++crowded;
    if (cell.ItemCount() > 0) ++filled;
  }
  const double k = std::ceil(std::pow(m_size / m_subSize, 3.0));
  // Solves crowded * (m_size / m_subSize)^3 = kSubBudget for the sub-cell size. With 3000 crowded
  // cells of size 4 and sub-size 1 the estimate is 3000 * 64 = 192000, above 150000, so the
  // sub-size grows to the cube root of 1.28, about 1.09.
  if (crowded * k > kSubBudget) m_subSize = std::cbrt(crowded * m_size * m_size * m_size / kSubBudget);
  std::snprintf(m_statistics, sizeof(m_statistics), "<C1>%d</C1> \n<C2>%d</C2> \t",
                static_cast<int>(m_cells.size()), filled);
  for (rwtklTwoLevelCell& cell : m_cells) {
    // Empty cells stay unrefined and simply offer an empty list to queries.
    if (cell.ItemCount() < 1) continue;
    double box[6];
    CellBox(&cell, box);
    cell.Refine(box, m_subSize);
  }
}

rwtklLibFacet* rwtklTwoLevelGrid::FirstHit(const double*, const double*, rwtklOperationParams*,
                                           double* outSquaredDistance, rwtklLibFacet*) {
  if (outSquaredDistance) *outSquaredDistance = 1e9;
  return nullptr;
}

int rwtklTwoLevelGrid::CellsAt(const double* p, rwtklCell** out, int max) {
  if (m_cells.empty() || max <= 0) return 0;
  int idx[3][2], cnt[3];
  const int n[3] = {m_nx, m_ny, m_nz};
  for (int ax = 0; ax < 3; ++ax) {
    // An axis yields up to two indices, so a point can belong to as many as eight cells of one
    // level. Across both levels that makes 8 * 8 = 64, the buffer size the callers use.
    cnt[ax] = rwtklUniformGrid::AxisIndices((p[ax] - m_origin[ax]) / m_size, n[ax], idx[ax]);
    if (cnt[ax] <= 0) return 0;
  }
  int count = 0;
  for (int a = 0; a < cnt[0]; ++a)
    for (int b = 0; b < cnt[1]; ++b)
      for (int c = 0; c < cnt[2]; ++c) {
        rwtklTwoLevelCell* cell = &m_cells[(static_cast<size_t>(idx[0][a]) * m_ny + idx[1][b]) * m_nz + idx[2][c]];
        if (cell->m_subGrid) {
          // The sub-grid writes behind the cells already found and gets only the room left; with
          // none left it returns 0.
          count += cell->m_subGrid->CellsAt(p, out + count, max - count);
        } else if (count < max) {
          out[count++] = cell;
        }
      }
  return count;
}

void rwtklTwoLevelGrid::CollectCellsAt(const double* point, vdPtrArray* cells) {
  if (!point || !cells) return;
  rwtklCell* found[64];
  const int count = CellsAt(point, found, 64);
  for (int i = 0; i < count; ++i) cells->Add(found[i]);
}

// The sampled sphere test of the uniform grid over the finest cells, stepping by the sub-cell
// size.
bool rwtklTwoLevelGrid::IsSphereEmpty(rwtklLibFacet* facet, const double*, const double* c, double r) {
  // A radius that is not a finite length gives no rings to sample (and no NaN ring count).
  if (m_cells.empty() || !c || !std::isfinite(r) || !std::isfinite(c[0]) || !std::isfinite(c[1]) ||
      !std::isfinite(c[2]))
    return true;
  // No unit normal has a component of 2, so without a facet the comparison below skips nothing.
  double normal[3] = {2.0, 2.0, 2.0};
  if (facet) rwtklGridFacetNormal(facet, normal);
  const double s2 = m_subSize > 0.0 ? m_subSize : m_size;
  // Half a sub-cell, or a fifth of the radius when that is smaller. With sub-size 1, radius 1
  // gives 0.2 and radius 4 gives 0.5.
  const double h = (r / (s2 / 2.0) < 5.0) ? r / 5.0 : s2 / 2.0;
  if (!(h > 0.0)) return true;
  rwtklGridVisitSet visited;
  rwtklCell* cells[64];
  double zl = c[2] - r;
  double zu = c[2] + r;
  while (zl <= c[2]) {
    // Radius of the sphere's circle at this height: for r = 5 and a height 3 below the centre it
    // is 4. The fabs keeps rounding near the pole from giving the root a negative value. The
    // circle at zu mirrors it and shares the radius.
    const double q = std::sqrt(std::fabs(r * r - (c[2] - zl) * (c[2] - zl)));
    // The added 1 keeps neighbouring samples less than h apart along the circle and leaves one
    // sample at the poles, where q is 0.
    const int count = static_cast<int>(std::floor(2.0 * kPi * q / h)) + 1;
    for (int k = 1; k <= count; ++k) {
      const double angle = 2.0 * kPi * k / count;
      const double x = c[0] + q * std::cos(angle);
      const double y = c[1] + q * std::sin(angle);
      for (int level = 0; level < 2; ++level) {
        const double p[3] = {x, y, level == 0 ? zl : zu};
        const int found = CellsAt(p, cells, 64);
        for (int i = 0; i < found; ++i) {
          // Neighbouring samples often land in the same cell; its facets need testing only once.
          if (!visited.Insert(reinterpret_cast<uintptr_t>(cells[i]))) continue;
          const int items = cells[i]->ItemCount();
          for (int f = 0; f < items; ++f) {
            rwtklLibFacet* other = cells[i]->ItemAt(f);
            const double* m = other->Normal();
            // Facets facing the same way as the given one, within 1e-5 per component, do not count
            // as obstacles; one with the opposite normal still does.
            if (std::fabs(m[0] - normal[0]) < 1e-5 && std::fabs(m[1] - normal[1]) < 1e-5 &&
                std::fabs(m[2] - normal[2]) < 1e-5)
              continue;
            const double *a, *b, *cc;
            rwtklGridFacetCorners(other, &a, &b, &cc);
            // The samples only choose which cells to look in. The overlap test uses the whole
            // triangle and sphere, and the first overlap settles the answer.
            if (rwtklSphereTriangleOverlap(c, r, a, b, cc)) return false;
          }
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

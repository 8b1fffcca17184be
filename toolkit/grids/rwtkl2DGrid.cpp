#include "grids/rwtkl2DGrid.h"

#include <cmath>

#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLoop.h"

namespace {
// Grids this large are no section face's; a degenerate rectangle must not ask for more.
constexpr double kMaxCells = 4.0e6;

// L lengthened to a whole number of cells of size s.
double Lengthen(double length, double s) {
  const double q = length / s;
  double whole = std::floor(q);
  if (q > whole) whole += 1.0;
  return whole * s;
}
}  // namespace

rwtkl2DGrid::rwtkl2DGrid(double x0, double y0, double x1, double y1) {
  double w = x1 - x0, h = y1 - y0;
  if (!std::isfinite(w) || !std::isfinite(h) || w < 0.0 || h < 0.0) return;
  double s = (w > h) ? 0.1 * h : 0.1 * w;
  // A rectangle flat on one side (a loop of collinear points) still gets usable cells: ten along
  // its longer side.
  if (!(s > 0.0)) s = 0.1 * std::fmax(w, h);
  if (!(s > 0.0)) return;
  // An elongated rectangle gets larger cells rather than none.
  double wanted = std::ceil(w / s) * std::ceil(h / s);
  if (wanted > kMaxCells) {
    for (int guard = 0; guard < 200 && wanted > kMaxCells; ++guard) {
      s *= std::sqrt(wanted / kMaxCells) * 1.01;
      wanted = std::ceil(w / s) * std::ceil(h / s);
    }
    w = Lengthen(w, s);
    h = Lengthen(h, s);
  } else if (w > h) {
    w = Lengthen(w, s);
  } else {
    h = Lengthen(h, s);
  }
  double nx = std::ceil(w / s), ny = std::ceil(h / s);
  if (nx < 1.0) nx = 1.0;
  if (ny < 1.0) ny = 1.0;
  if (!(nx * ny <= kMaxCells)) return;
  m_size = s;
  m_x0 = x0;
  m_y0 = y0;
  m_nx = static_cast<int>(nx);
  m_ny = static_cast<int>(ny);
  m_covered[0] = x0;
  m_covered[1] = y0;
  m_covered[2] = x0 + w;
  m_covered[3] = y0 + h;
  m_cells.reserve(static_cast<size_t>(m_nx) * m_ny);
  for (int i = 0; i < m_nx; ++i)
    for (int j = 0; j < m_ny; ++j)
      m_cells.emplace_back(x0 + i * s, y0 + j * s, x0 + (i + 1) * s, y0 + (j + 1) * s);
}

int rwtkl2DGrid::Index(double value, double origin, int count) const {
  const double q = (value - origin) / m_size;
  double whole = std::trunc(q);
  // A point on the boundary between two cells belongs to the lower-numbered one.
  if (q == whole && whole != 0.0) whole -= 1.0;
  if (!(whole >= 0.0)) return 0;
  if (whole > count - 1) return count - 1;
  return static_cast<int>(whole);
}

rwtkl2DCell* rwtkl2DGrid::CellAt(const double* point, int* outColumn, int* outRow) {
  if (m_cells.empty() || !point) return nullptr;
  const int i = Index(point[0], m_x0, m_nx);
  const int j = Index(point[1], m_y0, m_ny);
  if (outColumn) *outColumn = i;
  if (outRow) *outRow = j;
  return &m_cells[static_cast<size_t>(i) * m_ny + j];
}

rwtkl2DCell* rwtkl2DGrid::GetCell(int column, int row) {
  if (column < 0 || row < 0 || column >= m_nx || row >= m_ny) return nullptr;
  return &m_cells[static_cast<size_t>(column) * m_ny + row];
}

void rwtkl2DGrid::AddEdgeMarker(void* marker, const rwtklEdge* edge) {
  if (!edge || m_cells.empty()) return;
  const double* s = edge->GetStart();
  const double* e = edge->GetEnd();
  const double lo[2] = {std::fmin(s[0], e[0]), std::fmin(s[1], e[1])};
  const double hi[2] = {std::fmax(s[0], e[0]), std::fmax(s[1], e[1])};
  int i0 = 0, j0 = 0, i1 = 0, j1 = 0;
  CellAt(lo, &i0, &j0);
  CellAt(hi, &i1, &j1);
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j) {
      rwtkl2DCell* cell = GetCell(i, j);
      if (cell && cell->MeetsEdge(edge)) cell->AddMarker(marker);
    }
}

void rwtkl2DGrid::AddPointMarker(void* marker, const double* point) {
  rwtkl2DCell* cell = CellAt(point, nullptr, nullptr);
  if (cell) cell->AddMarker(marker);
}

void rwtkl2DGrid::AddLoop(rwtklLoop* loop) {
  if (!loop) return;
  for (int i = 0; i < loop->GetMarkerCount(); ++i) {
    rwtklConcavePointOrEdge* m = loop->GetMarker(i);
    if (m->GetKind() == 1) AddEdgeMarker(m, m->GetEdge());
    else AddPointMarker(m, m->GetPoint());
  }
}

/*
 * Works out which section loop lies inside which, and answers queries on loop sets, plane
 * rectangles and grid markers. Nesting is done on flat copies projected into the cut plane: they
 * are sorted by box area, each is linked to the smallest loop that contains it, and the links are
 * carried back to the real loops by index. CollectOuterLoops reads those links, so it depends on
 * Nest having run. The list holds bare pointers: Clear forgets the loops, while DeleteAll frees
 * them.
 */
#include "sections/rwtklLoopList.h"

#include <cmath>
#include <vector>

#include "core/rwtklPlaneFrame.h"
#include "grids/rwtkl2DCell.h"
#include "grids/rwtkl2DGrid.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLoop.h"

rwtklRectangle::rwtklRectangle(double x0, double y0, double x1, double y1)
    : m_corner{{x0, y0, 0.0}, {x1, y0, 0.0}, {x1, y1, 0.0}, {x0, y1, 0.0}} {}

bool rwtklRectangle::TouchesSegment(const double* start, const double* end) const {
  return rwtkl2DCell::TouchesSegment(m_corner[0][0], m_corner[0][1], m_corner[2][0], m_corner[2][1], start, end);
}

bool rwtklRectangle::TouchesSegment(const rwtklEdge* segment) const {
  return segment && TouchesSegment(segment->GetStart(), segment->GetEnd());
}

void rwtklRectangle::CollectGridItems(rwtkl2DGrid* grid, const rwtklRectangle& rect, vdPtrArray* out) {
  if (!grid || !out) return;
  int i0 = 0, j0 = 0, i1 = 0, j1 = 0;
  if (!grid->CellAt(rect.GetCorner(0), &i0, &j0)) return;
  grid->CellAt(rect.GetCorner(2), &i1, &j1);
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j) {
      rwtkl2DCell* cell = grid->GetCell(i, j);
      if (!cell) continue;
      for (int k = 0; k < cell->GetMarkerCount(); ++k) out->Add(cell->GetMarker(k));
    }
}

rwtklConcavePointOrEdge::rwtklConcavePointOrEdge(rwtklEdge* edge) : m_edge(edge), m_kind(1) {}

rwtklConcavePointOrEdge::rwtklConcavePointOrEdge(const double* point)
    : m_point(new double[3]{point[0], point[1], point[2]}), m_kind(0) {}

rwtklConcavePointOrEdge::~rwtklConcavePointOrEdge() { delete[] m_point; }

rwtklLoop* rwtklLoopList::GetAt(int index) const {
  if (index < 0 || index >= m_loops.GetCount()) return nullptr;
  return static_cast<rwtklLoop*>(m_loops.GetAt(index));
}

void rwtklLoopList::Clear() {
  while (m_loops.GetCount() > 0) m_loops.RemoveAt(0);
}

void rwtklLoopList::DeleteAll() {
  for (int i = 0; i < m_loops.GetCount(); ++i) delete static_cast<rwtklLoop*>(m_loops.GetAt(i));
  m_loops.RemoveAll();
}

namespace {
// Uses the x and y extents of the six-value box only, because the copies measured here are already
// projected into the plane.
double BoxArea(rwtklLoop* loop) {
  double b[6];
  loop->GetBox(b);
  return std::fabs((b[4] - b[1]) * (b[3] - b[0]));
}
}  // namespace

void rwtklLoopList::Nest(const double* normal, const double* origin) {
  const int count = GetCount();
  if (count == 0) return;
  const rwtklPlaneFrame frame(normal, origin);
  std::vector<rwtklLoop*> flat;
  flat.reserve(static_cast<size_t>(count));
  std::vector<double> uv;
  for (int i = 0; i < count; ++i) {
    rwtklLoop* loop = GetAt(i);
    loop->RemoveClosePoints(5e-5);
    // The index is the only tie between a copy and its real loop once sorting has reordered the
    // copies.
    loop->SetIndex(i);
    rwtklLoop* copy = new rwtklLoop();
    loop->ProjectInto(frame, copy);
    copy->SetIndex(i);
    flat.push_back(copy);
  }
  // Ascending box area by the exchange rule.
  std::vector<double> area(flat.size());
  for (size_t i = 0; i < flat.size(); ++i) area[i] = BoxArea(flat[i]);
  // Position i ends up with the smallest remaining area. Areas 9, 4, 1 become 4, 9, 1, then 1, 9,
  // 4, and at i = 1 finally 1, 4, 9.
  for (size_t i = 0; i < flat.size(); ++i)
    for (size_t j = i + 1; j < flat.size(); ++j)
      if (area[j] < area[i]) {
        std::swap(flat[i], flat[j]);
        std::swap(area[i], area[j]);
      }
  // Because areas ascend, the first container found is the smallest, and the break keeps it as the
  // sole outer loop. With concentric loops of areas 1, 4 and 9, the first links to 4 and not to 9.
  // Testing only later entries also rules out cycles between loops of equal area.
  for (size_t i = 0; i < flat.size(); ++i)
    for (size_t j = i + 1; j < flat.size(); ++j)
      if (flat[j]->Contains(flat[i])) {
        flat[i]->SetOuter(flat[j]);
        flat[j]->AddInnerLoop(flat[i]);
        break;
      }
  // Carry the links back to the real loops by index.
  for (int i = 0; i < count; ++i) {
    // Links of an earlier nesting are wiped from all loops before new ones are written, or old and
    // new would mix.
    GetAt(i)->SetOuter(nullptr);
    GetAt(i)->GetInnerLoops()->Clear();
  }
  for (rwtklLoop* copy : flat) {
    rwtklLoop* real = GetAt(copy->GetIndex());
    if (copy->GetOuter()) real->SetOuter(GetAt(copy->GetOuter()->GetIndex()));
    rwtklLoopList* inner = copy->GetInnerLoops();
    for (int k = 0; k < inner->GetCount(); ++k) real->AddInnerLoop(GetAt(inner->GetAt(k)->GetIndex()));
  }
  // Copies refer to one another, so none is freed until every link has been read.
  for (rwtklLoop* copy : flat) delete copy;
}

void rwtklLoopList::CollectOuterLoops(rwtklLoopList* other) const {
  for (int i = 0; i < GetCount(); ++i)
    if (!GetAt(i)->GetOuter()) other->Add(GetAt(i));
}

rwtklLoop* rwtklLoopList::FindByIndex(int index) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetAt(i)->GetIndex() == index) return GetAt(i);
  return nullptr;
}

rwtklRectangle rwtklLoopList::GetBoundingRectangle() const {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (int i = 0; i < GetCount(); ++i) {
    rwtklLoop* loop = GetAt(i);
    for (int k = 0; k < loop->GetPointCount(); ++k) {
      const double* p = loop->GetPoint(k)->p;
      x0 = std::fmin(x0, p[0]);
      y0 = std::fmin(y0, p[1]);
      x1 = std::fmax(x1, p[0]);
      y1 = std::fmax(y1, p[1]);
    }
  }
  return rwtklRectangle(x0, y0, x1, y1);
}

/*
 * Keeps a planar section of a body as one outer loop plus inner loops, measures wall thickness
 * across it and fills it with facets. Measuring prepares the loops once, projects copies into the
 * plane, sorts their edges and corner points into a cell grid, searches from each edge midpoint
 * and copies the results back edge by edge. Triangulating projects the same loops through a frame
 * anchored at the outer loop's first point and lifts the triangles back with that frame. Whatever
 * adds facets ends with LinkVertices, which rebuilds the vertex and neighbour links. The face owns
 * its loops and its plane mapping.
 */
#include "sections/rwtklSectionFace.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "api/rwmshInterface.h"
#include "core/rwtklGeometry.h"
#include "core/rwtklPlaneFrame.h"
#include "grids/rwtkl2DCell.h"
#include "grids/rwtkl2DGrid.h"
#include "io/rwtklSectionRecords.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "mesh/rwtklLoop.h"
#include "sections/rwmshTriangulation2d.h"

rwtklSectionMapping::rwtklSectionMapping(const double* normal, const double* origin, double u0, double v0,
                                         double u1, double v1)
    : w(u1 - u0), h(v1 - v0), umin(u0), vmin(v0), umax(u1), vmax(v1), frame(new rwtklPlaneFrame(normal, origin)) {}

rwtklSectionMapping::~rwtklSectionMapping() { delete frame; }

// Both coordinates are divided by the larger side of the box, so proportions are kept: in a 4 by 2
// box the far corner gives s = 1 and t = 0.5. Points outside the box are not clamped. A box with a
// zero side gives -1 for both.
void rwtklSectionMapping::Lookup(const double* point, double* s, double* t) const {
  if (w == 0.0 || h == 0.0) {
    *s = -1.0;
    *t = -1.0;
    return;
  }
  double uv[3];
  frame->ToPlane(point, uv);
  const double M = std::fmax(w, h);
  *s = (uv[0] - umin) / M;
  *t = (uv[1] - vmin) / M;
}

rwtklSectionFace::rwtklSectionFace(int id, rwtklLibBody* body, const double* planeNormal, intptr_t userValue)
    : rwtklLibFace(id, body, userValue), m_normal{planeNormal[0], planeNormal[1], planeNormal[2]} {}

rwtklSectionFace::~rwtklSectionFace() {
  FreeLoops();
  delete m_mapping;
}

// m_outer is reset as well as deleted because FromRecord goes on using the face after this call.
void rwtklSectionFace::FreeLoops() {
  delete m_outer;
  m_outer = nullptr;
  m_inner.DeleteAll();
}

void rwtklSectionFace::GetPlaneNormal(double* out) const {
  for (int i = 0; i < 3; ++i) out[i] = m_normal[i];
}

void rwtklSectionFace::SetOuterLoop(rwtklLoop* loop) {
  // Storing the loop that is already held must do nothing, or the delete below would destroy the
  // loop being kept.
  if (loop == m_outer) return;
  delete m_outer;
  m_outer = loop;
}

// The face takes ownership: inner loops are deleted in FreeLoops. A null loop is ignored.
void rwtklSectionFace::AddInnerLoop(rwtklLoop* loop) {
  if (loop) m_inner.Add(loop);
}

int rwtklSectionFace::GetOuterLoopPointCount() const { return m_outer ? m_outer->GetPointCount() : 0; }

int rwtklSectionFace::GetInnerLoopPointCount(int index) const {
  rwtklLoop* l = GetInnerLoop(index);
  return l ? l->GetPointCount() : 0;
}

namespace {
// The caller supplies room for three doubles per point, sized from the matching point count
// method. A missing loop or buffer leaves everything untouched.
void CopyPoints(rwtklLoop* loop, double* out) {
  if (!loop || !out) return;
  for (int i = 0; i < loop->GetPointCount(); ++i)
    for (int k = 0; k < 3; ++k) out[3 * i + k] = loop->GetPoint(i)->p[k];
}

std::vector<double> PlanePoints(rwtklLoop* loop, const rwtklPlaneFrame& frame) {
  std::vector<double> uv(2 * static_cast<size_t>(loop->GetPointCount()));
  if (!uv.empty()) loop->ProjectToPlane(frame, uv.data());
  return uv;
}
}  // namespace

void rwtklSectionFace::CopyOuterLoopPoints(double* out) const { CopyPoints(m_outer, out); }

void rwtklSectionFace::CopyInnerLoopPoints(double* out, int index) const { CopyPoints(GetInnerLoop(index), out); }

void rwtklSectionFace::LinkVertices() {
  // Clearing needs its own pass over all facets. Vertices are shared, so clearing and adding in
  // one pass would wipe links that an earlier facet had just entered.
  for (int i = 0; i < GetFacetCount(); ++i) {
    rwtklLibVertex* const* v = GetFacet(i)->GetVertices();
    for (int k = 0; k < 3; ++k) v[k]->ClearFacets();
  }
  for (int i = 0; i < GetFacetCount(); ++i) {
    rwtklLibVertex* const* v = GetFacet(i)->GetVertices();
    for (int k = 0; k < 3; ++k) v[k]->AddFacet(GetFacet(i));
  }
  // Neighbours within the face (neighbour k across vertices k + 1 and k + 2), so that the section
  // operation can hand each facet's value on to the next as its search bound.
  for (int i = 0; i < GetFacetCount(); ++i) {
    rwtklLibFacet* f = GetFacet(i);
    rwtklLibVertex* const* v = f->GetVertices();
    for (int k = 0; k < 3; ++k) {
      rwtklLibVertex* a = v[(k + 1) % 3];
      rwtklLibVertex* b = v[(k + 2) % 3];
      rwtklLibFacet* across = nullptr;
      // Takes the first other facet around a that also uses b. If more than two facets meet at the
      // edge, the order of a's facet list decides. A border edge finds none and stores null, which
      // also overwrites an old neighbour.
      for (int j = 0; j < a->GetFacetCount() && !across; ++j) {
        rwtklLibFacet* g = a->GetFacet(j);
        if (g == f) continue;
        rwtklLibVertex* const* w = g->GetVertices();
        if (w[0] == b || w[1] == b || w[2] == b) across = g;
      }
      f->SetNeighbour(k, across);
    }
  }
}

void rwtklSectionFace::GetPlaneCoordinates(const double* point, double* s, double* t) const {
  if (!m_mapping) {
    *s = -1.0;
    *t = -1.0;
    return;
  }
  m_mapping->Lookup(point, s, t);
}

// box holds two opposite corners, three doubles each. The first corner doubles as the origin of
// the frame, and the mapping must be built with the same origin or Lookup would measure from
// another point.
void rwtklSectionFace::SetMappingBox(const double* box) {
  const rwtklPlaneFrame frame(m_normal, box);
  double lo[3], hi[3];
  frame.ToPlane(box, lo);
  frame.ToPlane(box + 3, hi);
  delete m_mapping;
  m_mapping = new rwtklSectionMapping(m_normal, box, lo[0], lo[1], hi[0], hi[1]);
}

bool rwtklSectionFace::IsFinelyMeshed(double factor) {
  const int count = GetFacetCount();
  // Without facets there is no mean edge length, and the division below would be by zero.
  if (count == 0) return false;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += GetFacet(i)->GetLongestEdge();
  double box[6];
  GetBox(box);
  const double extent = std::fmax(box[3] - box[0], std::fmax(box[4] - box[1], box[5] - box[2]));
  // Compares the mean of the facets' longest edges with a share of the largest box side: with
  // factor 0.05 and an extent of 100, a mean below 5 counts as fine.
  return sum / count < factor * extent;
}

void rwtklSectionFace::PrepareLoops(const double* normal, double step) {
  auto prepare = [&](rwtklLoop* loop, bool outer) {
    // A loop is prepared once. A later call with another step leaves its points as they are, and
    // so do loops read from a kind 1 record, which arrive already marked.
    if (!loop || loop->IsPrepared()) return;
    loop->Simplify(0.01);
    loop->Densify(step * 10.0);
    if (outer) loop->OrientOuter(normal);
    else loop->OrientInner(normal);
    // Edges are built last because the calls above change the points and their direction.
    loop->BuildEdges();
    loop->SetPrepared(1);
  };
  prepare(m_outer, true);
  for (int i = 0; i < GetInnerLoopCount(); ++i) prepare(GetInnerLoop(i), false);
}

void rwtklSectionFace::ClearEdgeResults() {
  if (m_outer) m_outer->ClearEdgeResults();
  for (int i = 0; i < GetInnerLoopCount(); ++i) GetInnerLoop(i)->ClearEdgeResults();
}

// Reaches the loops only; the face's vertices and facets are scaled in ScaleValues.
void rwtklSectionFace::ScaleGeometry(double factor) {
  if (m_outer) m_outer->Scale(factor);
  for (int i = 0; i < GetInnerLoopCount(); ++i) GetInnerLoop(i)->Scale(factor);
}

void rwtklSectionFace::ScaleValues(double factor) {
  if (m_outer) m_outer->ScaleValues(factor);
  for (int i = 0; i < GetInnerLoopCount(); ++i) GetInnerLoop(i)->ScaleValues(factor);
  for (int i = 0; i < GetFaceVertexCount(); ++i) {
    rwtklLibVertex* v = GetFaceVertex(i);
    const double* p = v->Position();
    const double q[3] = {p[0] * factor, p[1] * factor, p[2] * factor};
    v->SetPosition(q);
  }
  for (int i = 0; i < GetFacetCount(); ++i) {
    rwtklLibFacet* f = GetFacet(i);
    f->ScaleCentroid(factor);
    // Zero and negative values are not lengths to convert, so a marker such as -1 survives a
    // change of scale.
    if (f->GetValue() > 0.0) f->SetValue(f->GetValue() * factor);
  }
}

// --- 2-D measurement ----------------------------------------------------------------------------

namespace {

// Signed offsets of both ends from the endless line through s along r; opposite signs mean a
// crossing. With s = (0,0) and r = (1,0), ends (5,1) and (5,-2) give -1 and 2. Crossings behind s
// count too, so callers must check the direction themselves.
bool RayCrossesSegment(const double* a, const double* b, const double* s, const double* r) {
  const double ca = r[1] * (a[0] - s[0]) - r[0] * (a[1] - s[1]);
  const double cb = r[1] * (b[0] - s[0]) - r[0] * (b[1] - s[1]);
  return (ca > 0 && cb < 0) || (ca < 0 && cb > 0) || (ca == 0 && cb == 0);
}

bool RayCrossesRect(const rwtkl2DCell* cell, const double* s, const double* r) {
  const double c[4][2] = {{cell->m_x0, cell->m_y0}, {cell->m_x1, cell->m_y0}, {cell->m_x1, cell->m_y1}, {cell->m_x0, cell->m_y1}};
  for (int k = 0; k < 4; ++k)
    if (RayCrossesSegment(c[k], c[(k + 1) % 4], s, r)) return true;
  return false;
}

// True when c lies to the right of the edge's direction or on its line. For an edge from (0,0) to
// (10,0), c = (5,-2) gives 0 * 0 + 2 * 10 = 20, so it passes. The test depends on the loop
// directions set in PrepareLoops.
bool OnMaterialSide(const double* c, const rwtklEdge* e) {
  double m[3];
  e->GetMidpoint(m);
  const double* a = e->GetStart();
  const double* b = e->GetEnd();
  const double dx = c[0] - m[0], dy = c[1] - m[1];
  const double ex = b[0] - a[0], ey = b[1] - a[1];
  return dx * ey - dy * ex >= 0.0;
}

}  // namespace

namespace {

// The search across from an edge's midpoint s along its in-plane normal r, cell by cell.
struct AcrossSearch {
  double r[3], s[3];
  // 1e9 stands for "nothing found"; MeasureEdges tests against the same number.
  double best = 1e9;
  double paired[3] = {0.0, 0.0, 0.0};
  // The ranges start out empty (last index below the first), so a midpoint outside the grid leads
  // to no cell being tested.
  int ci = 0, cj = 0, i0 = 0, i1 = -1, j0 = 0, j1 = -1;

  AcrossSearch(rwtkl2DGrid* grid, rwtklEdge* edge) {
    static const double up[3] = {0.0, 0.0, 1.0};
    edge->InPlaneNormal(up, r);
    edge->GetMidpoint(s);
    if (!grid->CellAt(s, &ci, &cj)) return;
    const int nx = grid->GetColumnCount(), ny = grid->GetRowCount();
    // Columns towards r.x (only the midpoint's column when r.x is 0), rows likewise.
    i0 = r[0] < 0 ? 0 : ci;
    // The four limits cut out the quadrant the ray heads into. For r = (0.6,-0.8) from cell (4,7)
    // in a grid of 10 columns, that is columns 4 to 9 and rows 0 to 7.
    i1 = r[0] > 0 ? nx - 1 : ci;
    j0 = r[1] < 0 ? 0 : cj;
    j1 = r[1] > 0 ? ny - 1 : cj;
  }

  bool InRange(int i, int j) const { return i >= i0 && i <= i1 && j >= j0 && j <= j1; }

  void TestCell(rwtkl2DCell* cell) {
    if (!cell || !RayCrossesRect(cell, s, r)) return;
    for (int k = 0; k < cell->GetMarkerCount(); ++k) {
      const rwtklConcavePointOrEdge* m = static_cast<const rwtklConcavePointOrEdge*>(cell->GetMarker(k));
      // Only kind 1 markers carry an edge; corner points matter to InscribedCircle, not to this
      // search.
      if (m->GetKind() != 1) continue;
      const double* g = m->GetEdge()->GetStart();
      const double* p = m->GetEdge()->GetEnd();
      const double lg = r[1] * (g[0] - s[0]) - r[0] * (g[1] - s[1]);
      const double lp = r[1] * (p[0] - s[0]) - r[0] * (p[1] - s[1]);
      double d = -1.0;
      double hit[3] = {0, 0, 0};
      if ((lg > 0 && lp < 0) || (lg < 0 && lp > 0)) {
        const double num = (s[0] - g[0]) * r[1] - (s[1] - g[1]) * r[0];
        const double den = (p[0] - g[0]) * r[1] - (p[1] - g[1]) * r[0];
        if (den != 0.0) {
          // u is the position of the hit along the wall edge. With s = (0,0), r = (1,0) and a wall
          // from (4,-1) to (4,3), num = -1 and den = -4 give u = 0.25, hit (4,0) and d = 4.
          const double u = num / den;
          if (u > 0.0 && u < 1.0) {
            hit[0] = g[0] + u * (p[0] - g[0]);
            hit[1] = g[1] + u * (p[1] - g[1]);
            // The positive dot product keeps hits ahead of the midpoint; for others d stays -1 and
            // is dropped below.
            if ((hit[0] - s[0]) * r[0] + (hit[1] - s[1]) * r[1] > 0.0) d = std::hypot(hit[0] - s[0], hit[1] - s[1]);
          }
        }
      } else {
        // An end on the ray's line counts only ahead of the midpoint.
        const double* on = std::fabs(lg) < 1e-5 ? g : (std::fabs(lp) < 1e-5 ? p : nullptr);
        if (on && (on[0] - s[0]) * r[0] + (on[1] - s[1]) * r[1] > 0.0) {
          d = std::hypot(on[0] - s[0], on[1] - s[1]);
          hit[0] = on[0];
          hit[1] = on[1];
        }
      }
      // The lower limit drops the measured edge itself, which the ray's line meets at the midpoint
      // with d near 0. The strict comparison lets the first of two equal hits win, so the order in
      // which cells are tested affects the paired point.
      if (d >= 0.0 && d < best && !(d < 1e-5)) {
        best = d;
        paired[0] = hit[0];
        paired[1] = hit[1];
        paired[2] = 0.0;
      }
    }
  }

  // out is written only when a wall was found; otherwise the caller's values stay.
  double Result(double* out) const {
    if (out && best < 1e9)
      for (int k = 0; k < 3; ++k) out[k] = paired[k];
    return best;
  }
};

}  // namespace

// Tests the whole quadrant, column by column, without relying on the cell walk used in
// NearestAcross.
double rwtklSectionFace::NearestAcrossByScan(rwtkl2DGrid* grid, rwtklEdge* edge, double* paired) {
  AcrossSearch a(grid, edge);
  for (int i = a.i0; i <= a.i1; ++i)
    for (int j = a.j0; j <= a.j1; ++j) a.TestCell(grid->GetCell(i, j));
  return a.Result(paired);
}

double rwtklSectionFace::NearestAcross(rwtkl2DGrid* grid, rwtklEdge* edge, double* paired) {
  AcrossSearch a(grid, edge);
  if (a.i1 < a.i0 || a.j1 < a.j0) return a.Result(paired);
  // Walk the cells the ray passes through (and, for rays grazing a corner, their neighbours) in
  // the order of the scan: visited cells are tested in column-major order of the quadrant so that
  // ties resolve as in the full scan.
  const double cs = grid->GetCellSize();
  const double x0 = grid->GetOriginX(), y0 = grid->GetOriginY();
  const int nx = grid->GetColumnCount(), ny = grid->GetRowCount();
  std::vector<long long> cells;
  int i = a.ci, j = a.cj;
  const int stepX = a.r[0] > 0 ? 1 : (a.r[0] < 0 ? -1 : 0);
  const int stepY = a.r[1] > 0 ? 1 : (a.r[1] < 0 ? -1 : 0);
  auto boundary = [](double origin, double size, int index, int step) { return origin + size * (index + (step > 0 ? 1 : 0)); };
  // tX and tY are the ray parameters of the next column and row boundary, dX and dY the spacing
  // after that. With origin 0, cell size 2, midpoint x = 3 in column 1 and r.x = 0.5, the boundary
  // is at 4, so tX = 2 and dX = 4: crossings at 2, 6, 10. An axis without movement gets 1e300, so
  // the other axis is stepped.
  double tX = stepX ? (boundary(x0, cs, i, stepX) - a.s[0]) / a.r[0] : 1e300;
  double tY = stepY ? (boundary(y0, cs, j, stepY) - a.s[1]) / a.r[1] : 1e300;
  const double dX = stepX ? cs / std::fabs(a.r[0]) : 1e300;
  const double dY = stepY ? cs / std::fabs(a.r[1]) : 1e300;
  // The walk normally ends by leaving the grid; guard puts a fixed limit on it in any case.
  for (int guard = 0; guard < 2 * (nx + ny) + 4 && i >= 0 && j >= 0 && i < nx && j < ny; ++guard) {
    // InRange trims the 3 by 3 block to the quadrant, which also keeps the indices inside the
    // grid.
    for (int di = -1; di <= 1; ++di)
      for (int dj = -1; dj <= 1; ++dj)
        if (a.InRange(i + di, j + dj)) cells.push_back(static_cast<long long>(i + di) * ny + (j + dj));
    if (tX < tY) {
      i += stepX;
      tX += dX;
    } else {
      j += stepY;
      tY += dY;
    }
    if (!stepX && !stepY) break;
  }
  // Neighbouring blocks overlap, so cells are collected repeatedly. The key is column * ny + row,
  // so sorting gives the scan's order, and with ny = 10 key 47 decodes to column 4, row 7.
  std::sort(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  for (long long c : cells) a.TestCell(grid->GetCell(static_cast<int>(c / ny), static_cast<int>(c % ny)));
  return a.Result(paired);
}

namespace {

// Circles tangent to e at its midpoint and to q's line, touching q itself; on the material side.
bool EdgeCircle(const rwtklEdge* e, const rwtklEdge* q, double* centre, double* radius) {
  double m[3];
  e->GetMidpoint(m);
  rwtklEdge b1, b2;
  // A centre equally far from both lines lies on a bisector, and touching e at m puts it on the
  // perpendicular L. For e from (0,0) to (10,0) and q along x = 12, the candidates are (5,-7) and
  // (5,7), both with radius 7; OnMaterialSide keeps the first.
  const int nb = e->Bisectors(*q, &b1, &b2);
  // L belongs to this function, so the loop leaves candidates with continue and reaches the delete
  // at the end.
  rwtklEdge* L = e->PerpendicularThrough(m);
  bool found = false;
  for (int k = 0; k < nb && k < 2; ++k) {
    double c[3] = {0, 0, 0};
    if (!(k == 0 ? b1 : b2).IntersectLine(*L, &c[0], &c[1])) continue;
    double foot[3];
    q->FootPoint(c, foot);
    // The circle touches q's line at foot; if that lies beyond q's ends, q itself is not touched.
    if (!q->ContainsPoint(foot)) continue;
    if (!OnMaterialSide(c, e)) continue;
    const double rad = std::hypot(c[0] - m[0], c[1] - m[1]);
    if (rad < 1e-5) continue;
    if (!found || rad < *radius) {
      *radius = rad;
      centre[0] = c[0];
      centre[1] = c[1];
      centre[2] = 0.0;
      found = true;
    }
  }
  delete L;
  return found;
}

bool PointCircle(const rwtklEdge* e, const double* P, double* centre, double* radius) {
  // A circle touching the edge's line at m meets that line nowhere else, so a point on the line
  // has no solution. This also drops the edge's own end points.
  if (e->IsOnLine(P)) return false;
  double m[3];
  e->GetMidpoint(m);
  rwtklEdge* L = e->PerpendicularThrough(m);
  // Perpendicular bisector of m and P: the line through their middle perpendicular to m-P.
  const double mid[3] = {(m[0] + P[0]) / 2, (m[1] + P[1]) / 2, 0.0};
  const rwtklEdge mp(m[0], m[1], P[0], P[1], -1);
  rwtklEdge* B = mp.PerpendicularThrough(mid);
  double c[3] = {0, 0, 0};
  // The centre is equally far from m and P and lies on the perpendicular at m. With m = (5,0) and
  // P = (8,-1) this gives (5,-5) and radius 5.
  const bool ok = L->IntersectLine(*B, &c[0], &c[1]);
  delete L;
  delete B;
  if (!ok || !OnMaterialSide(c, e)) return false;
  *radius = std::hypot(c[0] - m[0], c[1] - m[1]);
  // radius has already been written here, so callers must go by the return value and not by the
  // radius.
  if (*radius < 1e-5) return false;
  centre[0] = c[0];
  centre[1] = c[1];
  centre[2] = 0.0;
  return true;
}

}  // namespace

rwtklCircle rwtklSectionFace::InscribedCircle(rwtkl2DGrid* grid, rwtklEdge* edge, double d, double* paired) {
  static const double up[3] = {0.0, 0.0, 1.0};
  double m[3], r[3];
  edge->GetMidpoint(m);
  edge->InPlaneNormal(up, r);
  const double h = d / 2.0;
  const double c[2] = {m[0] + h * r[0], m[1] + h * r[1]};
  // The window is the square around the circle of diameter d that touches the edge at m. With m =
  // (5,0), r = (0,-1) and d = 4 it runs from (3,-4) to (7,0). The distance across therefore limits
  // which markers are looked at.
  const rwtklRectangle rect(c[0] - h, c[1] - h, c[0] + h, c[1] + h);
  vdPtrArray items;
  rwtklRectangle::CollectGridItems(grid, rect, &items);
  rwtklCircle best;
  // Allocated whether or not a circle is found, and handed to the caller, who must release it with
  // delete[].
  best.centre = new double[3]{0.0, 0.0, 0.0};
  const rwtklConcavePointOrEdge* bestMarker = nullptr;
  for (int i = 0; i < items.GetCount(); ++i) {
    const rwtklConcavePointOrEdge* mk = static_cast<const rwtklConcavePointOrEdge*>(items.GetAt(i));
    double centre[3], radius = 1e9;
    bool ok = false;
    if (mk->GetKind() == 1) ok = mk->GetEdge() != edge && EdgeCircle(edge, mk->GetEdge(), centre, &radius);
    else ok = PointCircle(edge, mk->GetPoint(), centre, &radius);
    if (ok && radius < best.radius) {
      best.radius = radius;
      for (int k = 0; k < 3; ++k) best.centre[k] = centre[k];
      bestMarker = mk;
    }
  }
  // The paired point is where the circle touches: the foot on the winning edge, or the winning
  // point itself. It is zeroed first, replacing whatever NearestAcross stored there.
  if (paired) {
    paired[0] = paired[1] = paired[2] = 0.0;
    if (bestMarker && bestMarker->GetKind() == 1) bestMarker->GetEdge()->FootPoint(best.centre, paired);
    else if (bestMarker)
      for (int k = 0; k < 3; ++k) paired[k] = bestMarker->GetPoint()[k];
  }
  return best;
}

int rwtklSectionFace::MeasureEdges(rwtklProgressCallback callback, int faceIndex, int mode, rwtklLoopList* loops,
                                   const rwtklRectangle& rect) {
  rwtkl2DGrid grid(rect.GetCorner(0)[0], rect.GetCorner(0)[1], rect.GetCorner(2)[0], rect.GetCorner(2)[1]);
  // All loops go into the grid before the first measurement, because the wall opposite an edge may
  // belong to another loop.
  for (int i = 0; i < loops->GetCount(); ++i) grid.AddLoop(loops->GetAt(i));
  int total = 0;
  for (int i = 0; i < loops->GetCount(); ++i) total += loops->GetAt(i)->GetEdgeCount();
  int done = 0;
  for (int i = 0; i < loops->GetCount(); ++i) {
    rwtklLoop* loop = loops->GetAt(i);
    for (int k = 0; k < loop->GetEdgeCount(); ++k) {
      ++done;
      // Each face takes up 100 units of progress: edge 100 of 200 on face 1 reports (0.5 + 1) *
      // 100 = 150. A return of 0 from the callback stops the work, and the result 1 tells
      // MeasureAcross so.
      if (callback && callback(3, static_cast<int>((static_cast<double>(done) / total + faceIndex) * 100.0)) == 0)
        return 1;
      rwtklEdge* e = loop->GetEdge(k);
      double paired[3] = {0.0, 0.0, 0.0};
      // Needed in both modes: it is the result in mode 0 and sets the search window for the circle
      // otherwise.
      const double d = NearestAcross(&grid, e, paired);
      if (mode == 0) {
        // The paired point is where the ray met the wall.
        const bool found = d < 1e9;
        e->SetValue(found ? d : -1.0);
        e->SetOppositeDistance(found ? d : -1.0);
        if (found) e->SetPairedPoint(paired);
      } else {
        rwtklCircle circle = InscribedCircle(&grid, e, d, paired);
        const bool found = circle.radius < 1e9;
        e->SetValue(found ? 2.0 * circle.radius : -1.0);
        double m[3];
        e->GetMidpoint(m);
        // In this mode the value is the circle's diameter, while the opposite distance is the
        // straight line from the midpoint to the touching point. For midpoint (5,0), radius 5 and
        // touching point (8,-1) they are 10 and about 3.16.
        e->SetOppositeDistance(found ? std::hypot(paired[0] - m[0], paired[1] - m[1]) : -1.0);
        if (found) e->SetPairedPoint(paired);
        delete[] circle.centre;
      }
    }
  }
  return 0;
}

int rwtklSectionFace::MeasureAcross(rwtklProgressCallback callback, int faceIndex, int mode, double step) {
  m_sectionValue = step;
  if (!m_outer || m_outer->GetPointCount() == 0) return 0;
  // Must come before the copies are made: it changes the points of the source loops and builds the
  // edges that receive the results.
  PrepareLoops(m_normal, step);
  const rwtklPlaneFrame frame(m_normal, m_outer->GetFirstPoint()->p);
  rwtklLoopList copies;
  std::vector<rwtklLoop*> sources;
  sources.push_back(m_outer);
  for (int i = 0; i < GetInnerLoopCount(); ++i) sources.push_back(GetInnerLoop(i));
  for (rwtklLoop* src : sources) {
    // The search runs on flat copies, so the source loops keep their positions in space. Copies
    // are added in the order of sources, which the copying back relies on.
    rwtklLoop* copy = new rwtklLoop();
    src->ProjectInto(frame, copy);
    copy->BuildEdges();
    copy->BuildMembers();
    copies.Add(copy);
  }
  const rwtklRectangle rect = copies.GetBoundingRectangle();
  int result = 0;
  if (rect.GetWidth() > 0.0 && rect.GetHeight() > 0.0) result = MeasureEdges(callback, faceIndex, mode, &copies, rect);
  // After a cancel nothing is copied, so the source edges keep their earlier results.
  if (result == 0) {
    for (size_t l = 0; l < sources.size(); ++l) {
      rwtklLoop* copy = copies.GetAt(static_cast<int>(l));
      rwtklLoop* src = sources[l];
      // Edges are matched by index, so a copy must have the same edge order as its source. The
      // double bound covers differing counts.
      for (int k = 0; k < copy->GetEdgeCount() && k < src->GetEdgeCount(); ++k) {
        rwtklEdge* ce = copy->GetEdge(k);
        rwtklEdge* se = src->GetEdge(k);
        se->SetValue(ce->GetStoredValue());
        se->SetOppositeDistance(ce->GetOppositeDistance());
        // Without a positive value there is no point to convert, and the source's previous paired
        // point stays.
        if (ce->GetStoredValue() > 0.0) {
          double world[3];
          frame.ToWorld(ce->GetPairedPoint(), world);
          se->SetPairedPoint(world);
        }
      }
    }
  }
  copies.DeleteAll();
  return result;
}

// --- triangulation ------------------------------------------------------------------------------

int rwtklSectionFace::BuildTriangulation(const rwtklPlaneFrame& frame, double elementSize, rwmshTriangulation2d* tri) {
  // 3001 reports an outer loop that is missing or has fewer than 3 points; -1 reports an element
  // size that is not a finite positive number.
  if (!m_outer || m_outer->GetPointCount() < 3) return 3001;
  if (!std::isfinite(elementSize) || !(elementSize > 0.0)) return -1;
  const std::vector<double> outer = PlanePoints(m_outer, frame);
  tri->SetOuterLoop(outer.data(), m_outer->GetPointCount());
  tri->SetHoleCount(GetInnerLoopCount());
  for (int i = 0; i < GetInnerLoopCount(); ++i) {
    const std::vector<double> hole = PlanePoints(GetInnerLoop(i), frame);
    tri->SetHole(hole.data(), GetInnerLoop(i)->GetPointCount(), i);
  }
  double box[6] = {0, 0, 0, 0, 0, 0};
  if (GetBody()) GetBody()->GetBox(box);
  const double D = std::fmax(box[3] - box[0], std::fmax(box[4] - box[1], box[5] - box[2]));
  // The second argument scales the element size by the body's largest extent: 0.05 on a body 200
  // long gives 10. Without a body the box stays zero, and so does this argument.
  return tri->Triangulate(elementSize, elementSize * D);
}

int rwtklSectionFace::Triangulate(int* facetCounter, double elementSize) {
  if (!std::isfinite(elementSize) || !(elementSize > 0.0)) return -1;
  if (!m_outer || m_outer->GetPointCount() < 3) return 3001;
  m_sectionValue = elementSize;
  // Stored hits are matched to facets by position and would not fit the facets made here.
  m_storedHits.clear();
  const rwtklPlaneFrame frame(m_normal, m_outer->GetFirstPoint()->p);
  rwmshTriangulation2d tri;
  const int code = BuildTriangulation(frame, elementSize, &tri);
  if (code != 0) return code;
  const std::vector<rwmshTriangle2d*>& triangles = tri.GetTriangles();
  rwmshTriangulation3d input;
  input.pointCount = 3 * static_cast<int>(triangles.size());
  input.triangleCount = static_cast<int>(triangles.size());
  // Corners are not shared at this stage: each triangle has three points of its own, hence nine
  // doubles and three indices.
  std::vector<double> points(9 * triangles.size());
  std::vector<int> indices(3 * triangles.size());
  for (size_t t = 0; t < triangles.size(); ++t) {
    for (int k = 0; k < 3; ++k) {
      const double xy[2] = {triangles[t]->corner[k]->x, triangles[t]->corner[k]->y};
      frame.ToWorld(xy, &points[9 * t + 3 * k]);
    }
    // The corner order is reversed for the refinement: triangle 1 gets 5, 4, 3. The loop over the
    // refined triangles reads the corners backwards again, so the two reversals must be changed
    // together.
    indices[3 * t] = static_cast<int>(3 * t + 2);
    indices[3 * t + 1] = static_cast<int>(3 * t + 1);
    indices[3 * t + 2] = static_cast<int>(3 * t);
  }
  input.points = points.data();
  input.triangles = indices.data();
  rwmshTriangulation3d* refined = nullptr;
  // With no triangles the refinement is not called, and ok = 0 leads to the plane refinement
  // below.
  const int ok = input.triangleCount > 0 ? rwmshRefineWithFallback(&input, elementSize * 60.0, &refined) : 0;
  int counter = facetCounter ? *facetCounter : 0;
  double normal[3] = {m_normal[0], m_normal[1], m_normal[2]};
  auto addFacet = [&](const double* a, const double* b, const double* c) {
    rwtklLibVertex* va = AddVertex(a[0], a[1], a[2], 0);
    rwtklLibVertex* vb = AddVertex(b[0], b[1], b[2], 0);
    rwtklLibVertex* vc = AddVertex(c[0], c[1], c[2], 0);
    rwtklLibFacet* f = AddFacet(va, vb, vc, counter, 0);
    // A rejected facet uses up no id, so the ids from this method stay consecutive.
    if (!f) return;
    ++counter;
    f->SetNormal(normal);
  };
  if (ok == 1 && refined) {
    for (int t = 0; t < refined->triangleCount; ++t) {
      const int* ix = refined->triangles + 3 * t;
      addFacet(refined->points + 3 * ix[2], refined->points + 3 * ix[1], refined->points + 3 * ix[0]);
    }
  } else {
    // Fallback when the refinement in space gives nothing: the flat triangles are refined in the
    // plane and lifted. Their corners were never reversed, so they are added in their own order.
    tri.RefineInterior();
    for (const rwmshTriangle2d* t : tri.GetTriangles()) {
      double w[3][3];
      for (int k = 0; k < 3; ++k) {
        const double xy[2] = {t->corner[k]->x, t->corner[k]->y};
        frame.ToWorld(xy, w[k]);
      }
      addFacet(w[0], w[1], w[2]);
    }
  }
  rwmshDeleteTriangulation(refined);
  if (facetCounter) *facetCounter = counter;
  LinkVertices();
  return 0;
}

// Unlike Triangulate, this skips the refinement, sets up the plane mapping and leaves
// m_sectionValue and m_storedHits alone.
int rwtklSectionFace::TriangulatePlain(double elementSize) {
  if (!std::isfinite(elementSize) || !(elementSize > 0.0)) return -1;
  if (!m_outer || m_outer->GetPointCount() < 3) return 3001;
  const rwtklPlaneFrame frame(m_normal, m_outer->GetFirstPoint()->p);
  rwmshTriangulation2d tri;
  const int code = BuildTriangulation(frame, elementSize, &tri);
  if (code != 0) return code;
  double box[4];
  tri.GetBox(box);
  delete m_mapping;
  m_mapping = new rwtklSectionMapping(m_normal, m_outer->GetFirstPoint()->p, box[0], box[1], box[2], box[3]);
  rwtklLibBody* body = GetBody();
  int N = 0;
  if (body) {
    N = body->GetFacetCount();
    // New ids start after the facets of the body and its section faces: 1000 body facets and
    // section faces with 50 and 30 give 1080 as the first. Without a body they start at 0.
    for (int i = 0; i < body->GetSectionFaceCount(); ++i) N += body->GetSectionFace(i)->GetFacetCount();
  }
  // The loop's own normal; the plane normal when the loop never turns.
  double normal[3] = {m_normal[0], m_normal[1], m_normal[2]};
  m_outer->GetNormal(normal);
  int k = 0;
  for (const rwmshTriangle2d* t : tri.GetTriangles()) {
    rwtklLibVertex* v[3];
    for (int c = 0; c < 3; ++c) {
      const double xy[2] = {t->corner[c]->x, t->corner[c]->y};
      double w[3];
      frame.ToWorld(xy, w);
      v[c] = AddVertex(w[0], w[1], w[2], 0);
    }
    rwtklLibFacet* f = AddFacet(v[0], v[1], v[2], N + k, 0);
    // Counts triangles, not facets, so a rejected facet leaves a gap in the ids.
    ++k;
    if (f) f->SetNormal(normal);
  }
  LinkVertices();
  return 0;
}

// --- exported-results record --------------------------------------------------------------------

void rwtklSectionFace::ToRecord(int kind, rwtklSectionFaceData* out) {
  *out = rwtklSectionFaceData();
  // Vertices and facets are written for kind 2 only; the loops are written for any kind.
  if (kind == 2) {
    for (int i = 0; i < GetFaceVertexCount(); ++i) {
      const double* p = GetFaceVertex(i)->Position();
      out->vertices.insert(out->vertices.end(), p, p + 3);
    }
    for (int i = 0; i < GetFacetCount(); ++i) {
      rwtklLibFacet* f = GetFacet(i);
      rwtklSectionFacetRecord r;
      // The record refers to vertices by index, and FromRecord reads that number as a position in
      // the vertex list, so both orders have to agree.
      for (int k = 0; k < 3; ++k) r.vertex[k] = f->GetVertices()[k]->GetIndex();
      r.value = f->GetValue();
      rwtklLibFacet* hit = f->GetHitFacet();
      r.hitFacet = hit ? hit->GetId() : -1;
      r.hitFace = hit && hit->GetFace() ? hit->GetFace()->GetId() : -1;
      // A face read from a file keeps the hit ids it was stored with.
      if (!hit && static_cast<size_t>(i) < m_storedHits.size()) {
        r.hitFacet = m_storedHits[static_cast<size_t>(i)].first;
        r.hitFace = m_storedHits[static_cast<size_t>(i)].second;
      }
      out->facets.push_back(r);
    }
  }
  if (m_outer) rwtklLoopToBlock(m_outer, kind, &out->outerLoop);
  out->innerLoops.resize(static_cast<size_t>(GetInnerLoopCount()));
  for (int i = 0; i < GetInnerLoopCount(); ++i) rwtklLoopToBlock(GetInnerLoop(i), kind, &out->innerLoops[static_cast<size_t>(i)]);
}

bool rwtklSectionFace::FromRecord(const rwtklSectionFaceData& data, int kind, double sectionValue, int* facetCounter) {
  // Only whole triples count: 7 stored numbers make 2 vertices. The indices are checked before
  // anything is changed, so a record with a bad index leaves the face as it was.
  const int vertexCount = static_cast<int>(data.vertices.size() / 3);
  for (const rwtklSectionFacetRecord& r : data.facets)
    for (int k = 0; k < 3; ++k)
      if (r.vertex[k] < 0 || r.vertex[k] >= vertexCount) return false;
  FreeLoops();
  rwtklLoop* outer = new rwtklLoop();
  rwtklLoopFromBlock(data.outerLoop, kind, outer);
  if (kind != 1) outer->SetIndex(data.outerLoop.loopId), outer->SetClosed(data.outerLoop.closed);
  // Loops of kind 1 are marked as prepared, so PrepareLoops will not simplify, densify or turn
  // them again.
  outer->SetPrepared(kind == 1 ? 1 : 0);
  SetOuterLoop(outer);
  for (const rwtklLoopBlock& block : data.innerLoops) {
    rwtklLoop* inner = new rwtklLoop();
    rwtklLoopFromBlock(block, kind, inner);
    if (kind != 1) inner->SetIndex(block.loopId), inner->SetClosed(block.closed);
    inner->SetPrepared(kind == 1 ? 1 : 0);
    AddInnerLoop(inner);
  }
  if (kind == 2) {
    std::vector<rwtklLibVertex*> vertices;
    for (int i = 0; i < vertexCount; ++i) {
      rwtklLibVertex* v = AppendFaceVertex(&data.vertices[3 * static_cast<size_t>(i)]);
      // By now the loops have already been replaced, so a false from here, unlike the one above,
      // leaves a changed face.
      if (!v) return false;
      vertices.push_back(v);
    }
    m_storedHits.clear();
    int counter = facetCounter ? *facetCounter : 0;
    for (const rwtklSectionFacetRecord& r : data.facets) {
      // An id that is already taken skips the facet, but the counter still advances, so later
      // facets keep the ids that follow from their place in the record.
      if (!GetFacetById(counter)) {
        rwtklLibFacet* f = AddFacet(vertices[static_cast<size_t>(r.vertex[0])], vertices[static_cast<size_t>(r.vertex[1])],
                                    vertices[static_cast<size_t>(r.vertex[2])], counter, 0);
        if (f) {
          double n[3] = {m_normal[0], m_normal[1], m_normal[2]};
          f->SetNormal(n);
          f->SetValue(r.value);
          // Entered only together with a facet, so entry i belongs to the i-th facet added here,
          // which is how ToRecord looks it up.
          m_storedHits.emplace_back(r.hitFacet, r.hitFace);
        }
      }
      ++counter;
    }
    if (facetCounter) *facetCounter = counter;
  }
  m_sectionValue = sectionValue;
  LinkVertices();
  return true;
}

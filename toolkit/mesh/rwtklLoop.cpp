/*
 * Edits and measures one polygon held as a list of points, then derives edges and markers from it.
 * Points enter through AddPoint, which also grows the box that Contains uses for a quick
 * rejection. BuildEdges makes the edges from the current points, and BuildMembers wraps those
 * edges and the concave corners into markers, so it runs second. Neither result follows later
 * changes to the points; the builders must be called again. The methods share the list's cursor:
 * SeekTo moves it, and inserting and removing act where it stands, so an edit has to seek first.
 */
#include "mesh/rwtklLoop.h"

#include <cmath>
#include <vector>

#include "core/rwtklBox.h"
#include "core/rwtklGeometry.h"
#include "core/rwtklPlaneFrame.h"
#include "mesh/rwtklEdge.h"

namespace {

// The list hands out the address of a stored pointer, so a null slot is caught before it is
// dereferenced. The null that GetPoint gives for an empty loop comes from here.
inline rwtklLoopPoint* PointAt(void** slot) { return slot ? static_cast<rwtklLoopPoint*>(*slot) : nullptr; }

// The coordinates of every point in list order; walks the cursor from the first node.
std::vector<const double*> Coordinates(rwtklList& list) {
  // Holds pointers into the points, not copies: the vector stays usable while the cursor moves
  // elsewhere, but an entry dangles once its point is deleted.
  std::vector<const double*> pts;
  pts.reserve(static_cast<size_t>(list.GetCount()));
  for (int i = 0; i < list.GetCount(); ++i) pts.push_back(PointAt(list.SeekTo(i))->p);
  return pts;
}

}  // namespace

rwtklLoop::rwtklLoop()
    : m_edges(nullptr),
      m_outer(nullptr),
      m_box{1e9, 1e9, 1e9, -1e9, -1e9, -1e9},
      m_index(0),
      m_closed(0),
      m_prepared(0) {}

rwtklLoop::~rwtklLoop() {
  for (int i = 0; i < m_points.GetCount(); ++i) delete PointAt(m_points.SeekTo(i));
  m_points.RemoveAll();
  m_inner.Clear();
  FreeMarkers();
  FreeEdges();
}

void rwtklLoop::FreeMarkers() {
  if (!m_markers) return;
  for (int i = 0; i < m_markers->GetCount(); ++i)
    delete static_cast<rwtklConcavePointOrEdge*>(m_markers->GetAt(i));
  delete m_markers;
  m_markers = nullptr;
}

rwtklConcavePointOrEdge* rwtklLoop::GetMarker(int index) const {
  if (!m_markers || index < 0 || index >= m_markers->GetCount()) return nullptr;
  return static_cast<rwtklConcavePointOrEdge*>(m_markers->GetAt(index));
}

void rwtklLoop::BuildMembers() {
  FreeMarkers();
  m_markers = new vdPtrArray();
  // Without a previous BuildEdges the edge count is 0 and only corner markers are made.
  for (int i = 0; i < GetEdgeCount(); ++i) m_markers->Add(new rwtklConcavePointOrEdge(GetEdge(i)));
  const std::vector<const double*> pts = Coordinates(m_points);
  const size_t n = pts.size();
  for (size_t i = 0; i < n && n >= 3; ++i) {
    // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero: with n = 4
    // and i = 0, the previous point is 3 and the next is 1. Fewer than three points have no
    // corners and skip the loop.
    const double* prev = pts[(i + n - 1) % n];
    const double* next = pts[(i + 1) % n];
    if (!rwtklIsConvexTurn(prev, pts[i], next)) m_markers->Add(new rwtklConcavePointOrEdge(pts[i]));
  }
}

void rwtklLoop::ClearEdgeResults() {
  static const double origin[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < GetEdgeCount(); ++i) {
    rwtklEdge* e = GetEdge(i);
    e->SetValue(-1.0);
    e->SetOppositeDistance(-1.0);
    e->SetPairedPoint(origin);
  }
}

void rwtklLoop::FreeEdges() {
  if (!m_edges) return;
  for (int i = 0; i < m_edges->GetCount(); ++i) delete static_cast<rwtklEdge*>(m_edges->GetAt(i));
  delete m_edges;
  m_edges = nullptr;
}

// The inverted start box makes the first point set both the minimum and the maximum on each axis.
// The box is never shrunk when points are deleted, so it may be larger than the points that
// remain.
void rwtklLoop::AddPoint(rwtklLoopPoint* point) {
  for (int i = 0; i < 3; ++i) {
    if (point->p[i] < m_box[i]) m_box[i] = point->p[i];
    if (point->p[i] > m_box[i + 3]) m_box[i + 3] = point->p[i];
  }
  m_points.SeekLast();
  m_points.Insert(point);
}

bool rwtklLoop::AddPointUnique(rwtklLoopPoint* point) {
  for (int i = 0; i < m_points.GetCount(); ++i) {
    const double* q = PointAt(m_points.SeekTo(i))->p;
    // Per axis, unlike the distance test in HasPointNear: a point offset by 0.9e-5 in both x and y
    // is a duplicate here, yet at about 1.27e-5 it is not near there.
    if (std::fabs(q[0] - point->p[0]) < 1e-5 && std::fabs(q[1] - point->p[1]) < 1e-5 &&
        std::fabs(q[2] - point->p[2]) < 1e-5) {
      return false;
    }
  }
  AddPoint(point);
  return true;
}

rwtklLoopPoint* rwtklLoop::GetFirstPoint() {
  m_points.SeekFirst();
  return PointAt(m_points.GetCurrent());
}

rwtklLoopPoint* rwtklLoop::GetLastPoint() {
  m_points.SeekLast();
  return PointAt(m_points.GetCurrent());
}

rwtklLoopPoint* rwtklLoop::GetPoint(int index) { return PointAt(m_points.SeekTo(index)); }

void rwtklLoop::GetBox(double* out) const {
  for (int i = 0; i < 6; ++i) out[i] = m_box[i];
}

bool rwtklLoop::HasPointNear(const double* p) {
  for (int i = 0; i < m_points.GetCount(); ++i) {
    if (rwtklDistance(PointAt(m_points.SeekTo(i))->p, p) < 1e-5) return true;
  }
  return false;
}

bool rwtklLoop::SharesPoint(rwtklLoop* other) {
  // Copy the other's coordinates first: the other loop may be this one.
  const std::vector<const double*> pts = Coordinates(other->m_points);
  for (const double* p : pts) {
    if (HasPointNear(p)) return true;
  }
  return false;
}

bool rwtklLoop::ContainsPoint(const double* p) {
  const std::vector<const double*> pts = Coordinates(m_points);
  return rwtklPointInPolygon(static_cast<int>(pts.size()), pts.data(), p);
}

bool rwtklLoop::Contains(rwtklLoop* other) {
  // Cheap rejection before the point tests, each of which walks this whole loop again. The areas
  // come from the stored boxes, not from the current points.
  if (rwtklBoxArea(m_box) < rwtklBoxArea(other->m_box)) return false;
  const std::vector<const double*> pts = Coordinates(other->m_points);
  for (const double* p : pts) {
    if (!ContainsPoint(p)) return false;
  }
  return true;
}

void rwtklLoop::GetNormal(double* out) {
  const std::vector<const double*> pts = Coordinates(m_points);
  // Takes the first usable corner of three consecutive points; straight and folded-back corners
  // are skipped because their cross product gives no direction. Corners that wrap round the end of
  // the list are not tried.
  for (size_t i = 0; i + 2 < pts.size(); ++i) {
    const double* p = pts[i];
    const double* q = pts[i + 1];
    const double* r = pts[i + 2];
    const double d1[3] = {r[0] - q[0], r[1] - q[1], r[2] - q[2]};
    const double d2[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    const double angle = rwtklAngleDegrees(d1, d2);
    if (!(angle > 1e-5 && angle < 179.99999)) continue;
    // The corner may be a reflex one; the centroid of its triangle tells which side is inside.
    double centroid[3];
    for (int k = 0; k < 3; ++k) centroid[k] = (p[k] + q[k] + r[k]) / 3.0;
    if (ContainsPoint(centroid)) {
      // For the corner (0,0), (1,0), (1,1) of a counter-clockwise square, d1 is (0,1), d2 is
      // (-1,0) and the cross product points along +z. At a reflex corner the centroid falls
      // outside and the operands are swapped.
      rwtklUnitCross(d1, d2, out);
    } else {
      rwtklUnitCross(d2, d1, out);
    }
    return;
  }
}

void rwtklLoop::Reverse() { m_points.Reverse(); }

namespace {

// Orientation of the first edge seen from a probe point just beside it inside the loop: > 0 when
// the loop runs counter-clockwise about n. Returns false when neither probe lies inside.
bool FirstEdgeTurn(rwtklLoop& loop, const double* n, double* t) {
  if (loop.GetPointCount() < 2) return false;
  const rwtklVector r(loop.GetPoint(0)->p);
  const rwtklVector s(loop.GetPoint(1)->p);
  const rwtklVector m = (r + s) / 2.0;
  // Perpendicular to the edge within the plane and as long as the edge when n is a unit vector, so
  // the probes stand off by a thousandth of the edge length. For r = (0,0), s = (1,0) and n = +z
  // they are (0.5, 0.001) and (0.5, -0.001).
  const rwtklVector w = (r - s).Cross(rwtklVector(n));
  const rwtklVector cl = m + w * 0.001;
  const rwtklVector cr = m - w * 0.001;
  const rwtklVector* probe = nullptr;
  if (loop.ContainsPoint(cl.Data())) {
    probe = &cl;
  } else if (loop.ContainsPoint(cr.Data())) {
    probe = &cr;
  } else {
    return false;
  }
  // Plain normalising, not the flattening unit cross: the probe triangle is tiny on short edges.
  rwtklVector c = (r - *probe).Cross(s - *probe);
  rwtklNormalize(c.Data());
  *t = rwtklDot(c.Data(), n);
  return true;
}

}  // namespace

void rwtklLoop::OrientOuter(const double* n) {
  double t = 0.0;
  // When neither probe lies inside, the orientation is unknown and the order of the points is left
  // alone.
  if (FirstEdgeTurn(*this, n, &t) && t >= 0.0) Reverse();
}

void rwtklLoop::OrientInner(const double* n) {
  double t = 0.0;
  if (FirstEdgeTurn(*this, n, &t) && t < 0.0) Reverse();
}

void rwtklLoop::DeleteMarkedPoints() {
  // Runs backwards so that a removal does not shift the indices still to be visited. The point is
  // freed first, then its list entry is dropped at the cursor that SeekTo has just set.
  for (int i = m_points.GetCount() - 1; i >= 0; --i) {
    rwtklLoopPoint* pt = PointAt(m_points.SeekTo(i));
    if (pt && pt->mark) {
      delete pt;
      m_points.RemoveCurrent();
    }
  }
}

void rwtklLoop::RemoveClosePoints(double tol) {
  const int count = m_points.GetCount();
  // Clears old marks, as a point can be constructed with one and DeleteMarkedPoints would remove
  // it.
  for (int i = 0; i < count; ++i) PointAt(m_points.SeekTo(i))->mark = 0;
  bool any = false;
  // Consecutive pairs of the unchanged list: a run of close points collapses onto its first.
  for (int i = 0; i + 1 < count; ++i) {
    const double* a = PointAt(m_points.SeekTo(i))->p;
    rwtklLoopPoint* b = PointAt(m_points.SeekTo(i + 1));
    // Compares with the predecessor even if that one is already marked: at 0, 0.6 and 1.2 with tol
    // 1, both later points go, although 1.2 is farther than tol from 0. The last point is not
    // compared with the first.
    if (rwtklDistance(a, b->p) < tol) {
      b->mark = 1;
      any = true;
    }
  }
  if (any) DeleteMarkedPoints();
}

void rwtklLoop::Simplify(double tol) {
  if (m_points.GetCount() < 4) return;
  // Also resets every mark, which the scan below relies on, and separates neighbours so that two
  // of them can define a line.
  RemoveClosePoints(5e-5);
  std::vector<rwtklLoopPoint*> pts;
  for (int i = 0; i < m_points.GetCount(); ++i) pts.push_back(PointAt(m_points.SeekTo(i)));
  const int count = static_cast<int>(pts.size());
  if (count < 2) return;
  const int last = count - 1;

  const double* p = pts[0]->p;
  const double* q = pts[1]->p;
  int i = 1;
  while (i < count) {
    int j = i;
    int a = j + 1;
    bool absorbed = false;
    bool reachedEnd = false;
    for (;;) {
      if (j == last) {
        reachedEnd = true;
        break;
      }
      const double* pa = (a == last) ? pts[0]->p : pts[a]->p;
      // The line through p and q stays fixed during a run, so small deviations cannot add up along
      // a slow curve.
      if (rwtklDistanceToLine(p, q, pa) < tol) {
        ++j;
        ++a;
        absorbed = true;
      } else {
        break;
      }
    }
    if (absorbed || reachedEnd) {
      // Marks the inside of a run and keeps its final point as a corner. In a longer loop with
      // points 0, 1 and 2 in line and a turn at 3, i is 1 and a stops at 3: point 1 is marked, and
      // 2 and 3 define the next line. This scan never marks the first or the last point of the
      // list.
      for (int k = i; k <= a - 2; ++k) pts[k]->mark = 1;
      if (reachedEnd) break;
      p = pts[a - 1]->p;
      q = pts[a]->p;
      i = a;
    } else {
      ++i;
      if (i >= count) break;
      p = q;
      q = pts[i]->p;
    }
  }
  DeleteMarkedPoints();

  // The closing corner: drop point 0 when the last point continues the line of points 0 and 1.
  if (m_closed && m_points.GetCount() > 4) {
    rwtklLoopPoint* first = PointAt(m_points.SeekTo(0));
    const double* second = PointAt(m_points.SeekTo(1))->p;
    const double* lastPt = PointAt(m_points.SeekTo(m_points.GetCount() - 1))->p;
    if (rwtklDistanceToLine(first->p, second, lastPt) < tol) {
      // The cursor still stands on the last point from the lookup above, so it must return to 0
      // before RemoveCurrent.
      m_points.SeekTo(0);
      delete first;
      m_points.RemoveCurrent();
    }
  }
}

void rwtklLoop::Densify(double step) {
  // A step that is not positive would ask for endless points.
  if (m_points.GetCount() == 0 || !(step > 0.0)) return;
  rwtklLoopPoint* closing = nullptr;
  if (m_closed) {
    // A temporary copy of the first point turns the closing segment into an ordinary one for the
    // loop below. It is removed again at the end, and it bypasses AddPoint because the box already
    // covers it.
    closing = new rwtklLoopPoint(GetFirstPoint()->p);
    m_points.SeekLast();
    m_points.Insert(closing);
  }
  // From the end backwards, so the indices still to visit do not move.
  for (int n = m_points.GetCount() - 1; n >= 1; --n) {
    const rwtklVector from(PointAt(m_points.SeekTo(n - 1))->p);
    const rwtklVector to(PointAt(m_points.SeekTo(n))->p);
    const double c = rwtklDistance(from.Data(), to.Data());
    if (!(c > step)) continue;
    const int k = static_cast<int>(c / step);
    rwtklVector u = to - from;
    rwtklNormalize(u.Data());
    m_points.SeekTo(n - 1);
    for (int i = k - 1; i >= 1; --i) {
      const rwtklVector pt = to - u * (i * step);
      m_points.Insert(new rwtklLoopPoint(pt.Data()));
    }
  }
  if (closing) {
    m_points.SeekLast();
    delete closing;
    m_points.RemoveCurrent();
  }
}

void rwtklLoop::ProjectToPlane(const rwtklPlaneFrame& frame, double* out) {
  for (int i = 0; i < m_points.GetCount(); ++i) {
    double uv[3];
    frame.ToPlane(PointAt(m_points.SeekTo(i))->p, uv);
    out[2 * i] = uv[0];
    out[2 * i + 1] = uv[1];
  }
}

void rwtklLoop::ProjectInto(const rwtklPlaneFrame& frame, rwtklLoop* other) {
  // The count is read afresh on each pass, so other must be a different loop; appending to this
  // one would never end. Going through AddPoint grows the other loop's box in plane coordinates.
  for (int i = 0; i < m_points.GetCount(); ++i) {
    double uv[3];
    frame.ToPlane(PointAt(m_points.SeekTo(i))->p, uv);
    other->AddPoint(new rwtklLoopPoint(uv[0], uv[1], 0.0));
  }
}

void rwtklLoop::BuildEdges() {
  FreeEdges();
  m_edges = new vdPtrArray();
  const std::vector<const double*> pts = Coordinates(m_points);
  const int count = static_cast<int>(pts.size());
  for (int i = 0; i < count; ++i) {
    // The modulo closes the polygon: with four points, edge 3 runs from point 3 to point 0. A
    // single point gives one edge from itself to itself.
    const double* next = pts[(i + 1) % count];
    m_edges->Add(new rwtklEdge(pts[i], next, i));
  }
}

rwtklEdge* rwtklLoop::GetEdge(int index) const {
  if (!m_edges) return nullptr;
  return static_cast<rwtklEdge*>(m_edges->GetAt(index));
}

void rwtklLoop::AddEdge(rwtklEdge* edge) {
  if (!m_edges) m_edges = new vdPtrArray();
  m_edges->Add(edge);
}

void rwtklLoop::Scale(double factor) {
  for (int i = 0; i < GetEdgeCount(); ++i) GetEdge(i)->Scale(factor);
  for (int i = 0; i < m_points.GetCount(); ++i) {
    rwtklLoopPoint* pt = PointAt(m_points.SeekTo(i));
    for (double& v : pt->p) v *= factor;
  }
  // Keep the box with its points, or a later containment test compares areas of two scales.
  if (m_box[0] <= m_box[3]) {
    // Skipped for an empty loop, whose inverted box would be swapped by the code below into a huge
    // real one.
    for (int k = 0; k < 3; ++k) {
      double lo = m_box[k] * factor;
      double hi = m_box[k + 3] * factor;
      // A negative factor exchanges the ends: 1 to 3 times -2 gives lo = -2 and hi = -6, stored as
      // -6 to -2.
      m_box[k] = lo < hi ? lo : hi;
      m_box[k + 3] = lo < hi ? hi : lo;
    }
  }
}

void rwtklLoop::ScaleValues(double factor) {
  for (int i = 0; i < GetEdgeCount(); ++i) GetEdge(i)->ScaleValues(factor);
}

void rwtklLoop::PrependPoints(rwtklLoop* other) {
  const std::vector<const double*> pts = Coordinates(other->m_points);
  std::vector<rwtklLoopPoint*> copies;
  for (const double* p : pts) copies.push_back(new rwtklLoopPoint(p));
  for (rwtklLoopPoint* copy : copies) {
    // Seeking the front each time is what reverses the order: a, b, c put before x gives c, b, a,
    // x. An empty list has no node to insert before, so the first copy goes in by a plain Insert.
    m_points.SeekFirst();
    if (m_points.GetCount() == 0) {
      m_points.Insert(copy);
    } else {
      m_points.InsertBefore(copy);
    }
  }
}

void rwtklLoop::AppendPoints(rwtklLoop* other) {
  // The source points are gathered before anything is inserted, so a loop appended to itself is
  // doubled once and the walk ends.
  const std::vector<const double*> pts = Coordinates(other->m_points);
  std::vector<rwtklLoopPoint*> copies;
  for (const double* p : pts) copies.push_back(new rwtklLoopPoint(p));
  for (rwtklLoopPoint* copy : copies) {
    m_points.SeekLast();
    m_points.Insert(copy);
  }
}

// rwtklLoop: a closed polygon or open polyline of a section, with its points, its edges and its
// nesting links.
//
// Points (rwtklLoopPoint, allocated one by one) are kept in list order in an rwtklList and are
// owned by the loop, as are the edges built from them. The outer loop and the inner loops are
// links only, never owned. Coordinates are in model units, or plane coordinates (z = 0) for the
// projected loops of a measurement. Section loops are oriented about the plane normal: outer
// loops clockwise, holes counter-clockwise, so the material lies to the right of every edge.
// Operations that walk the points move the point list's cursor. Not thread-safe.
#pragma once

#include "core/rwtklList.h"
#include "core/vdPtrArray.h"
#include "sections/rwtklLoopList.h"

class rwtklEdge;
class rwtklPlaneFrame;

// A loop point: x, y, z and a mark (1 when marked for deletion).
struct rwtklLoopPoint {
  double p[3];
  int mark;

  rwtklLoopPoint() : p{0.0, 0.0, 0.0}, mark(0) {}
  rwtklLoopPoint(double x, double y, double z, int m = 0) : p{x, y, z}, mark(m) {}
  explicit rwtklLoopPoint(const double* xyz, int m = 0) : p{xyz[0], xyz[1], xyz[2]}, mark(m) {}
};

class rwtklLoop {
 public:
  // Empty: box inverted (mins 1e9, maxes -1e9), index 0, prepared 0, and open (closed 0) until
  // its maker says otherwise.
  rwtklLoop();
  // Frees the points and the edges; the inner loops are only unlinked.
  ~rwtklLoop();
  rwtklLoop(const rwtklLoop&) = delete;
  rwtklLoop& operator=(const rwtklLoop&) = delete;

  // Grows the box and appends the point; the loop owns it from now on.
  void AddPoint(rwtklLoopPoint* point);
  // False and nothing added (the caller keeps the point) when a point of the loop agrees with it
  // strictly within 1e-5 per coordinate; else AddPoint and true.
  bool AddPointUnique(rwtklLoopPoint* point);
  int GetPointCount() const { return m_points.GetCount(); }
  rwtklLoopPoint* GetFirstPoint();
  rwtklLoopPoint* GetLastPoint();
  // The point at the index (clamped to the ends, null when empty); moves the cursor there.
  rwtklLoopPoint* GetPoint(int index);
  rwtklList* GetPointList() { return &m_points; }
  void GetBox(double* out) const;

  void SetOuter(rwtklLoop* outer) { m_outer = outer; }
  rwtklLoop* GetOuter() const { return m_outer; }
  // The loops directly inside this one (not owned).
  rwtklLoopList* GetInnerLoops() { return &m_inner; }
  void AddInnerLoop(rwtklLoop* inner) { m_inner.Add(inner); }

  // Some point lies closer than 1e-5 to p.
  bool HasPointNear(const double* p);
  // Some point of the other loop passes HasPointNear.
  bool SharesPoint(rwtklLoop* other);
  // p inside the polygon of the points in list order (boundary inside).
  bool ContainsPoint(const double* p);
  // Box area not smaller than the other's and every point of the other inside this one.
  bool Contains(rwtklLoop* other);
  // The normal by the right-hand rule of the point order; out unchanged when no corner of the
  // loop is a real turn.
  void GetNormal(double* out);
  void Reverse();
  // Reverse when needed so that the loop runs clockwise (outer) or counter-clockwise (inner)
  // about the plane normal n.
  void OrientOuter(const double* n);
  void OrientInner(const double* n);
  // Deletes each point closer than tol to its predecessor in the list.
  void RemoveClosePoints(double tol);
  // Deletes points lying within tol of the line through their neighbours.
  void Simplify(double tol);
  // Inserts points so that no segment is longer than step.
  void Densify(double step);
  // The plane coordinates (u, v) of each point in list order, two doubles per point; out must
  // hold 2 * GetPointCount() doubles.
  void ProjectToPlane(const rwtklPlaneFrame& frame, double* out);
  // Appends to the other loop a new point (u, v, 0) for each point of this loop.
  void ProjectInto(const rwtklPlaneFrame& frame, rwtklLoop* other);

  // Replaces the edges by one edge per point: i to i + 1, the last back to the first (also for
  // an open loop); index i, value -1.
  void BuildEdges();
  int GetEdgeCount() const { return m_edges ? m_edges->GetCount() : 0; }
  // The edge at the index; null out of range or before BuildEdges.
  rwtklEdge* GetEdge(int index) const;
  vdPtrArray* GetEdges() { return m_edges; }
  // Appends an edge (the loop owns it from now on); creates the edge array when needed.
  void AddEdge(rwtklEdge* edge);

  // Replaces the markers: one edge marker per edge in edge order, then a concave-corner marker
  // (a copy of the point) at every point where the turn from the previous to the next point is
  // not convex (rwtklIsConvexTurn), the last point's next being the first.
  void BuildMembers();
  int GetMarkerCount() const { return m_markers ? m_markers->GetCount() : 0; }
  rwtklConcavePointOrEdge* GetMarker(int index) const;
  // Value -1, opposite distance -1 and paired point at the origin on every edge.
  void ClearEdgeResults();

  // Edges (ends and paired points), points and the box multiplied by the factor.
  void Scale(double factor);
  // rwtklEdge::ScaleValues on every edge.
  void ScaleValues(double factor);
  // Copies (mark 0) of the other loop's points put in front, one by one, so that they end up in
  // reverse order; the box is not grown.
  void PrependPoints(rwtklLoop* other);
  // Copies (mark 0) of the other loop's points appended in order; the box is not grown.
  void AppendPoints(rwtklLoop* other);

  int GetIndex() const { return m_index; }
  // The name the section displays use for the index.
  int GetId() const { return m_index; }
  void SetIndex(int index) { m_index = index; }
  int IsClosed() const { return m_closed; }
  void SetClosed(int closed) { m_closed = closed; }
  int IsPrepared() const { return m_prepared; }
  void SetPrepared(int prepared) { m_prepared = prepared; }

 private:
  void DeleteMarkedPoints();
  void FreeEdges();
  void FreeMarkers();

  rwtklList m_points;
  vdPtrArray* m_edges;
  rwtklLoop* m_outer;
  rwtklLoopList m_inner;
  vdPtrArray* m_markers = nullptr;  // rwtklConcavePointOrEdge*, owned
  double m_box[6];
  int m_index;
  int m_closed;
  int m_prepared;
};

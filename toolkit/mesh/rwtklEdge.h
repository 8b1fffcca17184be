// rwtklEdge: a straight edge of a section loop, in 3-D or in the plane coordinates of a section
// (z = 0), with the two-dimensional line algebra the section measurements use.
//
// The line a x + b y + c = 0 through the ends is kept only for plane edges (both ends with z
// exactly 0); otherwise all three coefficients are 0. Lengths in model units. The value is the
// thickness measured across from this edge (-1 not computed). An edge owns nothing; it lives in
// its loop's edge array. Not thread-safe.
//
// Virtual slots continue the entity's: 6 SetId, 7 GetId, 8 SharesEndPoint.
#pragma once

#include "mesh/rwtklEntity.h"

class rwtklEdge : public rwtklEntity {
 public:
  // Value -1, index -1, all geometry 0.
  rwtklEdge();
  // From 3-D end points; the line follows from the ends.
  rwtklEdge(const double* start, const double* end, int index);
  // From two plane points (x1, y1) and (x2, y2), z 0.
  rwtklEdge(double x1, double y1, double x2, double y2, int index);
  // A bare line a x + b y + c = 0; the ends stay at the origin.
  rwtklEdge(double a, double b, double c, int index);
  ~rwtklEdge() override;

  bool IsCoincident(rwtklEntity* other) override;
  bool IsInBox(const double* box) override;
  // The value, except that a stored -2 reads as -1.
  double GetValue() override;
  double GetDisplayValue() override;
  // Edges have no box of their own: does nothing.
  void GetBox(double* box) override;
  virtual void SetId(int id);
  virtual int GetId();
  // One of this edge's ends lies strictly within 1e-5 per coordinate of one of the other's.
  virtual bool SharesEndPoint(rwtklEdge* other);
  // The name the region detection uses for SharesEndPoint (not a slot).
  bool Intersect(rwtklEdge* other) { return SharesEndPoint(other); }

  // Copies every field of the other edge.
  void Assign(const rwtklEdge& other);
  void GetStart(double* out) const;
  void GetEnd(double* out) const;
  const double* GetStart() const { return m_start; }
  const double* GetEnd() const { return m_end; }
  void GetMidpoint(double* out) const;
  double GetLength() const;
  // unit(end - start)
  void GetDirection(double* out) const;
  // unit(end - start) x unit(n): for n = (0, 0, 1) the right-hand normal of the edge.
  void InPlaneNormal(const double* n, double* out) const;

  void SetValue(double value) { m_value = value; }
  // The value as stored (GetValue maps -2 to -1).
  double GetStoredValue() const { return m_value; }
  void SetDisplayValue(double value) { m_displayValue = value; }
  double GetOppositeDistance() const { return m_oppositeDistance; }
  void SetOppositeDistance(double value) { m_oppositeDistance = value; }
  void SetPairedPoint(const double* point);
  const double* GetPairedPoint() const { return m_paired; }
  int GetIndex() const { return m_index; }
  void SetIndex(int index) { m_index = index; }
  void GetLine(double* a, double* b, double* c) const;

  // Multiplies both ends and the paired point by the factor.
  void Scale(double factor);
  // Multiplies the value and the opposite distance by the factor, each only when above 0.
  void ScaleValues(double factor);

  // Intersection of the two lines; false and (0, 0) for (nearly) parallel lines.
  bool IntersectLine(const rwtklEdge& other, double* x, double* y) const;
  // Foot of the perpendicular from p onto the line (z 0).
  void FootPoint(const double* p, double* out) const;
  // A new default edge carrying only the line through p perpendicular to this one. The caller
  // owns it.
  rwtklEdge* PerpendicularThrough(const double* p) const;
  // p on the line through the ends (within the single-precision value of 1e-7).
  bool IsOnLine(const double* p) const;
  // p on the segment, in the plane (z taken as 0), within 1e-5 of length.
  bool ContainsPoint(const double* p) const;
  // The two bisectors of this line and the other's: 2 when the lines intersect (both set), 1
  // for parallel lines (only first set: the mid-parallel).
  int Bisectors(const rwtklEdge& other, rwtklEdge* first, rwtklEdge* second) const;

 private:
  void SetLineFromEnds();

  double m_value;
  double m_start[3];
  double m_end[3];
  double m_a;
  double m_b;
  double m_c;
  int m_index;
  double m_displayValue;
  double m_oppositeDistance;
  double m_paired[3];
  int m_id;
};

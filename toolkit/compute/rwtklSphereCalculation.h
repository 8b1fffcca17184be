// rwtklSphereCalculation: for a facet F being measured and one other facet P, the radius of the
// sphere that touches F at its ray origin R, has its centre on R + x n (n = F's unit normal,
// radius x) and first touches P's triangle: tangent to P's plane when the touching point falls
// inside P, else touching the nearest edge or vertex.
//
// Units: those of the facet positions (grid units). Made on the stack for one pair and thrown
// away after its one computation; owns nothing, frees nothing. Reads the two facets only, so it
// is safe on any thread.
#pragma once

class rwtklLibFacet;

class rwtklSphereCalculation {
public:
  rwtklSphereCalculation(rwtklLibFacet* facet, rwtklLibFacet* other);
  virtual ~rwtklSphereCalculation();

  // True with the radius in *outRadius when a sphere of the family touches other; else false and
  // *outRadius unchanged.
  bool Compute(double* outRadius, rwtklLibFacet* other);

  // Radius of the sphere tangent to the plane of the triangle with first vertex t0 and unit
  // normal m; when m . (m - n) is exactly 0 (P faces the way F does) half the distance from R to
  // that plane.
  static double PlaneRadius(const double* r, const double* n, const double* t0, const double* m);
  // Largest valid radius of a sphere of the family touching the segment p0-p1 (the touching point
  // must lie on the segment); -2 when there is none.
  static double EdgeRadius(const double* r, const double* n, const double* p0, const double* p1);
  // Radius of the sphere of the family through v; -2 when v lies at or behind F's plane.
  static double VertexRadius(const double* r, const double* n, const double* v);
  // Real roots of a x^2 + b x + c, smaller first; returns their number (0, 1 or 2).
  static int SolveQuadratic(double a, double b, double c, double* roots);
  // x lies on the segment p0-p1: |p0p1| - |p0x| - |p1x| strictly within 1e-5 of 0.
  static bool IsOnSegment(const double* p0, const double* p1, const double* x);
  // Smallest of the six values with negatives read as 999999; -1 when that is all there is.
  static double SmallestRadius(const double* values);

private:
  rwtklLibFacet* m_facet;
  rwtklLibFacet* m_other;
};

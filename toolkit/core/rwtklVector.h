// rwtklVector: the toolkit's three-double vector, and the free vector helpers on plain arrays.
//
// A vector is x, y, z in this order (model units, or plane coordinates with z = 0). It doubles as
// a point; the free helpers below take plain arrays of three doubles in the same order, and
// rwtklVector::Data() hands out such an array. The operators guard against nothing: dividing by
// zero or normalising a zero vector gives non-finite coordinates, as callers expect.
// Each helper carries its own tolerance on purpose (see the comments); they are not unified.
// Plain value type, no ownership, no state: safe to use from any thread.
#pragma once

class rwtklVector {
 public:
  double x;
  double y;
  double z;

  rwtklVector() : x(0.0), y(0.0), z(0.0) {}
  rwtklVector(const double& px, const double& py, const double& pz) : x(px), y(py), z(pz) {}
  // From a three-double array.
  explicit rwtklVector(const double* p) : x(p[0]), y(p[1]), z(p[2]) {}
  rwtklVector(const rwtklVector& other) = default;

  rwtklVector operator+(const rwtklVector& other) const;
  rwtklVector operator-(const rwtklVector& other) const;
  rwtklVector operator-(const double* other) const;
  rwtklVector operator*(double factor) const;
  rwtklVector operator/(const double& divisor) const;
  // Copies the other vector's coordinates and returns a copy (not a reference).
  rwtklVector operator=(const rwtklVector& other);

  rwtklVector& Set(double px, double py, double pz);
  rwtklVector Cross(const rwtklVector& other) const;
  // this . other
  double Dot(const rwtklVector& other) const { return x * other.x + y * other.y + z * other.z; }
  // The point plus this vector.
  rwtklVector OffsetPoint(const rwtklVector& point) const;
  // Divides by the length in place; a zero vector gives non-finite coordinates.
  rwtklVector Normalize();
  // As Normalize, but a length of exactly 0 leaves the vector as it is and returns false.
  bool NormalizeChecked();
  // Each coordinate strictly within 1e-5 of 0.
  bool IsZero() const;

  double* Data() { return &x; }
  const double* Data() const { return &x; }
};

static_assert(sizeof(rwtklVector) == 3 * sizeof(double), "rwtklVector must be three packed doubles");

// a.b (inline: the searches call it for every candidate)
inline double rwtklDot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// a.b; 0 when either is null.
double rwtklDotChecked(const double* a, const double* b);
// sqrt(a.a)
double rwtklLength(const double* a);
// |p - q|; 0 when either is null.
double rwtklDistance(const double* p, const double* q);
// 0 and a unchanged when the length is exactly 0; else a scaled to unit length and 1.
int rwtklNormalize(double* a);
// out = unit(a x b) after flattening components strictly within 1e-5 of 0; 0 with out untouched
// when nothing is left (parallel vectors), else 1.
int rwtklUnitCross(const double* a, const double* b, double* out);
// As rwtklUnitCross with a 1e-6 band (bounds included) for the flattening.
bool rwtklUnitCrossChecked(const double* a, const double* b, double* out);
// Angle between a and b in degrees; near-equal directions give exactly 0 or 180, a zero vector 0.
double rwtklAngleDegrees(const double* a, const double* b);
// Angle in radians between unit vectors, clamped to pi / 0 beyond a.b = -/+0.99999.
double rwtklAngleBetweenUnit(const double* a, const double* b);
// Direction angle of (x, y) in radians, in [0, 2 pi).
double rwtklPolarAngle(double x, double y);
// out = (a + b + c) / 3 per coordinate.
void rwtklTriangleCentroid(const double* a, const double* b, const double* c, double* out);
// 1 when the edges b - a and c - a are parallel by rwtklUnitCross, else 0.
int rwtklIsDegenerateTriangle(const double* a, const double* b, const double* c);
// Projects p onto the plane through q with normal n: out = p - d n; returns d (the signed distance
// for a unit normal).
double rwtklProjectOntoPlane(const double* p, const double* q, const double* n, double* out);
// out = q + ((p - q).u) u for a unit direction u.
void rwtklProjectOntoLine(const double* p, const double* q, const double* u, double* out);
// |distance of p from the plane through q with normal n| below 1e-5.
bool rwtklPointOnPlane(const double* p, const double* q, const double* n);
// r lies on the segment p-q: the two part lengths add up to the whole within 1e-5.
bool rwtklPointOnSegment(const double* p, const double* q, const double* r);
// Side of q against the plane through p0 with normal n: 0 within 1e-8, else -1 or 1 (inline: the
// sphere search asks it for every candidate's corners).
inline int rwtklSideOfPlane(const double* p0, const double* n, const double* q) {
  const double s = rwtklDot(n, q) - rwtklDot(n, p0);
  if (s > -1e-8 && s < 1e-8) return 0;
  return s < 0.0 ? -1 : 1;
}
// The two points get closer when each moves 0.001 along its direction (by more than 1e-5).
bool rwtklPointsApproach(const double* a, const double* na, const double* b, const double* nb);
// Distance of r from the line through p and q.
double rwtklDistanceToLine(const double* p, const double* q, const double* r);
// The corner b between a and c (in the z = 0 plane) is convex for a clockwise walk: the z of
// unit(a - b) x unit(c - b) is at least -1e-5 (right turns and straight runs pass).
bool rwtklIsConvexTurn(const double* a, const double* b, const double* c);

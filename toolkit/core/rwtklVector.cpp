/*
 * Vector arithmetic plus the small point, line, plane and angle tests built on it. The free
 * functions work on bare arrays of three doubles and lean on a few shared steps: difference, raw
 * cross product, length and normalization. Degenerate input mostly shows up as a zero length,
 * which the normalizing functions with a result value report instead of dividing by it. Tolerances
 * are absolute, so results depend on the scale of the coordinates.
 */
#include "core/rwtklVector.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

void Sub(const double* a, const double* b, double* out) {
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
}

void CrossRaw(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

rwtklVector rwtklVector::operator+(const rwtklVector& o) const { return {x + o.x, y + o.y, z + o.z}; }

rwtklVector rwtklVector::operator-(const rwtklVector& o) const { return {x - o.x, y - o.y, z - o.z}; }

rwtklVector rwtklVector::operator-(const double* o) const { return {x - o[0], y - o[1], z - o[2]}; }

rwtklVector rwtklVector::operator*(double f) const { return {x * f, y * f, z * f}; }

rwtklVector rwtklVector::operator/(const double& d) const { return {x / d, y / d, z / d}; }

rwtklVector rwtklVector::operator=(const rwtklVector& o) {
  x = o.x;
  y = o.y;
  z = o.z;
  return *this;
}

rwtklVector& rwtklVector::Set(double px, double py, double pz) {
  x = px;
  y = py;
  z = pz;
  return *this;
}

rwtklVector rwtklVector::Cross(const rwtklVector& o) const {
  return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
}

rwtklVector rwtklVector::OffsetPoint(const rwtklVector& p) const { return {p.x + x, p.y + y, p.z + z}; }

// Divides without testing the length, so the vector must not be zero; NormalizeChecked tests it
// and leaves a zero vector as it was.
rwtklVector rwtklVector::Normalize() {
  const double len = std::sqrt(x * x + y * y + z * z);
  x /= len;
  y /= len;
  z /= len;
  return *this;
}

bool rwtklVector::NormalizeChecked() {
  const double len = std::sqrt(x * x + y * y + z * z);
  if (len == 0.0) return false;
  x /= len;
  y /= len;
  z /= len;
  return true;
}

bool rwtklVector::IsZero() const {
  return x > -1e-5 && x < 1e-5 && y > -1e-5 && y < 1e-5 && z > -1e-5 && z < 1e-5;
}

double rwtklDotChecked(const double* a, const double* b) {
  if (!a || !b) return 0.0;
  return rwtklDot(a, b);
}

double rwtklLength(const double* a) { return std::sqrt(rwtklDot(a, a)); }

// A null point gives 0, which a caller cannot tell from two coinciding points.
double rwtklDistance(const double* p, const double* q) {
  if (!p || !q) return 0.0;
  double d[3];
  Sub(p, q, d);
  return rwtklLength(d);
}

int rwtklNormalize(double* a) {
  const double len = rwtklLength(a);
  if (len == 0.0) return 0;
  a[0] /= len;
  a[1] /= len;
  a[2] /= len;
  return 1;
}

// On failure out keeps its old values, and rwtklPlaneFrame::Set relies on that for its default u
// axis. The product is built in a local array, so out may be one of the inputs.
int rwtklUnitCross(const double* a, const double* b, double* out) {
  double c[3];
  CrossRaw(a, b, c);
  // Flattening tiny components makes nearly parallel pairs fail instead of giving a noisy axis.
  for (double& v : c) {
    if (v > -1e-5 && v < 1e-5) v = 0.0;
  }
  const double len = rwtklLength(c);
  if (len == 0.0) return 0;
  out[0] = c[0] / len;
  out[1] = c[1] / len;
  out[2] = c[2] / len;
  return 1;
}

// Same method as rwtklUnitCross with a band ten times narrower, so it still finds an axis for
// pairs that the other one rejects: a raw product of (0, 0, 5e-6) gives (0, 0, 1) here and a
// failure there.
bool rwtklUnitCrossChecked(const double* a, const double* b, double* out) {
  double c[3];
  CrossRaw(a, b, c);
  for (double& v : c) {
    if (v >= -1e-6 && v <= 1e-6) v = 0.0;
  }
  const double len = rwtklLength(c);
  if (len == 0.0) return false;
  out[0] = c[0] / len;
  out[1] = c[1] / len;
  out[2] = c[2] / len;
  return true;
}

// The two early exits compare components, so they catch only nearly equal or nearly opposite
// vectors. Parallel vectors of unequal length, such as (1, 0, 0) and (2, 0, 0), go on to the
// cosine, here 2 / (1 * 2) = 1, which gives 0 degrees.
double rwtklAngleDegrees(const double* a, const double* b) {
  // The x band is tighter than the y/z band; callers depend on exactly these bands.
  if (std::fabs(a[0] - b[0]) < 5e-5 && std::fabs(a[1] - b[1]) < 1e-4 && std::fabs(a[2] - b[2]) < 1e-4) {
    return 0.0;
  }
  if (std::fabs(a[0] + b[0]) < 5e-5 && std::fabs(a[1] + b[1]) < 1e-4 && std::fabs(a[2] + b[2]) < 1e-4) {
    return 180.0;
  }
  const double la = rwtklLength(a);
  const double lb = rwtklLength(b);
  if (std::fabs(la) < 1e-5 || std::fabs(lb) < 1e-5) return 0.0;
  // Parallel vectors of different lengths can round the cosine just past +-1; clamp so they
  // give 0 or 180 instead of a NaN.
  double cosine = rwtklDot(a, b) / (la * lb);
  if (cosine > 1.0) cosine = 1.0;
  if (cosine < -1.0) cosine = -1.0;
  return std::acos(cosine) * 180.0 / kPi;
}

// The result is in radians, unlike rwtklAngleDegrees. The cut-offs also keep rounded products
// beyond +-1 away from acos; they snap angles within about 0.0045 rad of 0 or pi.
double rwtklAngleBetweenUnit(const double* a, const double* b) {
  const double d = rwtklDot(a, b);
  if (d < -0.99999) return kPi;
  if (d > 0.99999) return 0.0;
  return std::acos(d);
}

double rwtklPolarAngle(double x, double y) {
  if (x == 0.0) {
    if (y > 0.0) return kPi / 2.0;
    if (y < 0.0) return 3.0 * kPi / 2.0;
    return 0.0;
  }
  if (y == 0.0) return x < 0.0 ? kPi : 0.0;
  // atan covers only the right half-plane, so the other quadrants are shifted: (-1, -1) gives pi/4
  // + pi = 5 pi/4, and (1, -1) gives -pi/4 + 2 pi = 7 pi/4.
  const double c = std::atan(y / x);
  if (x < 0.0) return c + kPi;
  if (y < 0.0) return c + 2.0 * kPi;
  return c;
}

void rwtklTriangleCentroid(const double* a, const double* b, const double* c, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = (a[i] + b[i] + c[i]) * 0.3333333333333333;
}

// The test inherits the absolute band of rwtklUnitCross: a right-angled triangle with
// axis-parallel legs of 0.003 has a cross product of 9e-6 and counts as degenerate.
int rwtklIsDegenerateTriangle(const double* a, const double* b, const double* c) {
  double e0[3], e1[3], n[3];
  Sub(b, a, e0);
  Sub(c, a, e1);
  return rwtklUnitCross(e0, e1, n) ? 0 : 1;
}

double rwtklProjectOntoPlane(const double* p, const double* q, const double* n, double* out) {
  double v[3];
  Sub(p, q, v);
  const double m = rwtklLength(n);
  const double d = m > 1e-5 ? rwtklDot(n, v) / m : rwtklDot(n, v);
  for (int i = 0; i < 3; ++i) out[i] = p[i] - d * n[i];
  // The distance is signed, positive on the side n points to, which is why rwtklPointOnPlane takes
  // its absolute value.
  return d;
}

void rwtklProjectOntoLine(const double* p, const double* q, const double* u, double* out) {
  double v[3];
  Sub(p, q, v);
  // s is a length along the line only when u is a unit vector; the foot is exact only then.
  const double s = rwtklDot(v, u);
  for (int i = 0; i < 3; ++i) out[i] = q[i] + s * u[i];
}

bool rwtklPointOnPlane(const double* p, const double* q, const double* n) {
  double foot[3];
  return std::fabs(rwtklProjectOntoPlane(p, q, n, foot)) < 1e-5;
}

// r lies between p and q when the detour through it adds nothing. Sideways this is looser than
// 1e-5: at the middle of a segment of length 10, r may be about 0.007 off the line.
bool rwtklPointOnSegment(const double* p, const double* q, const double* r) {
  return std::fabs(rwtklDistance(p, q) - (rwtklDistance(p, r) + rwtklDistance(q, r))) < 1e-5;
}

// Moves each point 0.001 along its direction and asks whether the gap shrank. Two points 1 apart
// with unit directions facing each other end 0.998 apart, which gives true; coinciding points give
// false, as no gap is below 0.
bool rwtklPointsApproach(const double* a, const double* na, const double* b, const double* nb) {
  double a1[3], b1[3];
  for (int i = 0; i < 3; ++i) {
    a1[i] = a[i] + 0.001 * na[i];
    b1[i] = b[i] + 0.001 * nb[i];
  }
  return rwtklDistance(a, b) > rwtklDistance(a1, b1) + 1e-5;
}

double rwtklDistanceToLine(const double* p, const double* q, const double* r) {
  double u[3], w[3], c[3];
  Sub(q, p, u);
  // When p and q coincide, u stays zero and the distance comes out as 0.
  rwtklNormalize(u);
  Sub(r, p, w);
  CrossRaw(u, w, c);
  return rwtklLength(c);
}

bool rwtklIsConvexTurn(const double* a, const double* b, const double* c) {
  double u[3], w[3];
  Sub(a, b, u);
  Sub(c, b, w);
  rwtklNormalize(u);
  rwtklNormalize(w);
  // Only x and y enter the product. For a = (0, 0), b = (1, 0), c = (1, -1) it is 1, so a
  // clockwise turn passes; c = (1, 1) gives -1 and fails, and a straight run gives 0 and passes.
  return u[0] * w[1] - u[1] * w[0] >= -1e-5;
}

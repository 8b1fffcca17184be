// Small inline helpers on three-double arrays used inside the refiner. Not part of its outside
// interface (rwmshSubtract and rwmshLength there are the plug-in's helpers).
#pragma once

#include <cmath>

namespace rwmshGeom {

constexpr double kPi = 3.14159265358979323846;
// The conversion factors the refiner uses everywhere (the first one is truncated on purpose: the
// crease and flatness tests were tuned with it).
constexpr double kDegToRad = 0.017453292519943;
constexpr double kRadToDeg = 57.29577951308232;

inline void Sub(const double* a, const double* b, double* out) {
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
}
inline double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline void Cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
inline double SquaredDistance(const double* a, const double* b) {
  double d[3];
  Sub(a, b, d);
  return Dot(d, d);
}

// Angle in radians at `apex` between the directions to p and to q. Each direction is normalised
// when longer than 1e-20 (a shorter one stays as it is, which makes the cosine 0); the cosine is
// clamped to [-1, 1], so the result lies in [0, pi].
inline double AngleAt(const double* apex, const double* p, const double* q) {
  double u[3], v[3];
  Sub(p, apex, u);
  Sub(q, apex, v);
  const double lu = std::sqrt(Dot(u, u));
  const double lv = std::sqrt(Dot(v, v));
  if (lu > 1e-20) {
    u[0] /= lu, u[1] /= lu, u[2] /= lu;
  }
  if (lv > 1e-20) {
    v[0] /= lv, v[1] /= lv, v[2] /= lv;
  }
  const double c = Dot(u, v);
  if (c < -1.0) return kPi;
  if (c > 1.0) return 0.0;
  return std::acos(c);
}

}  // namespace rwmshGeom

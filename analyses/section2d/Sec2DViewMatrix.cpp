/*
 * Turns a plane normal into camera axes: the unit normal, world z projected into the plane as the
 * up axis, and their cross product as the right axis.
 */
#include "section2d/Sec2DViewMatrix.h"

#include <cmath>

namespace {

bool Unit(double* v) {
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(l > 0.0) || !std::isfinite(l)) return false;
  for (int i = 0; i < 3; ++i) v[i] /= l;
  return true;
}

}  // namespace

bool Sec2DLookAlongNormal(const double normal[3], double matrix[16]) {
  double n[3] = {normal[0], normal[1], normal[2]};
  if (!Unit(n)) return false;
  double v[3] = {0, 1, 0};
  double u[3] = {1, 0, 0};
  const double d = n[2];  // dot((0, 0, 1), n)
  // Near z the projection shrinks to almost nothing, so the defaults stay; normal (0, 0, -1) gives
  // v = (0, 1, 0) and u = (-1, 0, 0).
  const bool alongZ = (d > 0.99999 && d < 1.00001) || (d > -1.00001 && d < -0.99999);
  if (!alongZ) {
    v[0] = -d * n[0];
    v[1] = -d * n[1];
    v[2] = 1.0 - d * n[2];
    Unit(v);
  }
  double c[3] = {v[1] * n[2] - v[2] * n[1], v[2] * n[0] - v[0] * n[2], v[0] * n[1] - v[1] * n[0]};
  if (Unit(c))
    for (int i = 0; i < 3; ++i) u[i] = c[i];
  for (int r = 0; r < 3; ++r) {
    matrix[4 * r + 0] = u[r];
    matrix[4 * r + 1] = v[r];
    matrix[4 * r + 2] = n[r];
  }
  matrix[12] = matrix[13] = matrix[14] = 0.0;
  return true;
}

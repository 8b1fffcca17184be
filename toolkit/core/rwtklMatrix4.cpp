/*
 * Builds a column-major 4x4 transform and applies its first three rows to a point.
 */
#include "core/rwtklMatrix4.h"

rwtklMatrix4::rwtklMatrix4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

rwtklMatrix4::rwtklMatrix4(const double* elements) {
  for (int i = 0; i < 16; ++i) m[i] = elements[i];
}

void rwtklMatrix4::TransformPoint(const double* p, double* out) const {
  // out[0] is stored before p[0] is read again for out[1], so the two arrays must be separate.
  out[0] = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
  out[1] = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
  out[2] = m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14];
}

// rwtklMatrix4: a 4x4 point transform of sixteen doubles in column-major order.
//
// Elements 0-2 are the first column, 12-14 the translation; the bottom row is not used by
// TransformPoint (affine transforms only). Plain value type; thread-safe for concurrent reads.
#pragma once

class rwtklMatrix4 {
 public:
  double m[16];

  // The identity.
  rwtklMatrix4();
  // From sixteen doubles in column-major order.
  explicit rwtklMatrix4(const double* elements);

  // out = M p (p taken as a point, w = 1); out may not alias p.
  void TransformPoint(const double* p, double* out) const;
};

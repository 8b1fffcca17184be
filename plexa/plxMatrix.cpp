/*
 * Does the matrix arithmetic behind the camera: building rotations and projections, multiplying,
 * inverting and applying them to points. Element (row, column) sits at index column x 4 + row
 * throughout. Failures come back as return values, and a point's w is returned so that the caller
 * can judge whether its position is usable.
 */
#include "plxMatrix.h"

#include <cmath>

void plxMatrix::Identity(double* m) {
  // Indices 0, 5, 10 and 15 are the diagonal.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

void plxMatrix::Copy(const double* src, double* dst) {
  for (int i = 0; i < 16; ++i) dst[i] = src[i];
}

void plxMatrix::Multiply(const double* a, const double* b, double* out) {
  // The product is gathered in a temporary because out may be a or b, whose elements are still
  // being read.
  double r[16];
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  Copy(r, out);
}

double plxMatrix::TransformPoint(const double* m, const double* p, double* out) {
  double v[4];
  for (int row = 0; row < 4; ++row)
    v[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
  // With w = 0 out is left unwritten, so callers must test the result before using it. A negative
  // w still divides; for a perspective projection it marks a point behind the eye.
  if (v[3] != 0.0) {
    out[0] = v[0] / v[3];
    out[1] = v[1] / v[3];
    out[2] = v[2] / v[3];
  }
  return v[3];
}

void plxMatrix::TransformDirection(const double* m, const double* v, double* out) {
  double r[3];
  for (int row = 0; row < 3; ++row) r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2];
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
}

// Builds the transposed cofactors in inv, then divides by the determinant.
bool plxMatrix::Invert(const double* m, double* out) {
  double inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // The determinant is the first row of inv times the first column of m, which reuses cofactors
  // already computed.
  const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (det == 0.0 || !std::isfinite(det)) return false;
  for (int i = 0; i < 16; ++i) inv[i] /= det;
  // A tiny determinant passes the zero test but can overflow the division; checking before the
  // copy keeps out untouched on failure.
  if (!IsFinite(inv)) return false;
  Copy(inv, out);
  return true;
}

bool plxMatrix::Rotation(double degrees, double x, double y, double z, double* out) {
  // Starting from identity supplies the result for a null axis and the last row and column of a
  // real rotation.
  Identity(out);
  const double len = std::sqrt(x * x + y * y + z * z);
  if (!(len > 0.0) || !std::isfinite(len)) return false;
  x /= len;
  y /= len;
  z /= len;
  const double a = degrees * M_PI / 180.0;
  const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
  // Axis-angle formula, counter-clockwise when the axis points at the viewer. For 90 degrees about
  // z, c is about 0 and s is 1, so (1, 0, 0) goes to (0, 1, 0).
  out[0] = t * x * x + c;
  out[1] = t * x * y + s * z;
  out[2] = t * x * z - s * y;
  out[4] = t * x * y - s * z;
  out[5] = t * y * y + c;
  out[6] = t * y * z + s * x;
  out[8] = t * x * z + s * y;
  out[9] = t * y * z - s * x;
  out[10] = t * z * z + c;
  return true;
}

void plxMatrix::Translation(double x, double y, double z, double* out) {
  Identity(out);
  out[12] = x;
  out[13] = y;
  out[14] = z;
}

bool plxMatrix::Ortho(double l, double r, double b, double t, double n, double f, double* out) {
  // n and f are distances along negative z and may be negative or in either order; only equal ends
  // are refused, before out is touched.
  if (r == l || t == b || f == n) return false;
  Identity(out);
  out[0] = 2.0 / (r - l);
  out[5] = 2.0 / (t - b);
  out[10] = -2.0 / (f - n);
  // Moves the middle of the range to 0. For l = 0 and r = 10 the scale is 0.2 and the offset -1,
  // so 0 maps to -1 and 10 to 1.
  out[12] = -(r + l) / (r - l);
  out[13] = -(t + b) / (t - b);
  out[14] = -(f + n) / (f - n);
  // A false result here leaves out already overwritten, unlike the range test above.
  return IsFinite(out);
}

bool plxMatrix::Frustum(double l, double r, double b, double t, double n, double f, double* out) {
  // The near distance must be positive because points are divided by their distance from the eye.
  if (r == l || t == b || f == n || !(n > 0.0)) return false;
  for (int i = 0; i < 16; ++i) out[i] = 0.0;
  out[0] = 2.0 * n / (r - l);
  out[5] = 2.0 * n / (t - b);
  out[8] = (r + l) / (r - l);
  out[9] = (t + b) / (t - b);
  out[10] = -(f + n) / (f - n);
  // Makes w equal to minus eye z, the distance in front of the eye, so the later division by w
  // gives the perspective.
  out[11] = -1.0;
  // Together with element 10 this maps the near plane to -1 and the far plane to 1. For n = 1 and
  // f = 7, z = -7 gives 7 with w = 7, hence 1.
  out[14] = -2.0 * f * n / (f - n);
  return IsFinite(out);
}

bool plxMatrix::IsFinite(const double* m) {
  for (int i = 0; i < 16; ++i)
    if (!std::isfinite(m[i])) return false;
  return true;
}

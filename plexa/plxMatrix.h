// 4 x 4 matrix and vector helpers for the camera and the scene graph.
//
// Matrices are 16 doubles in OpenGL's column-major order (element 12, 13, 14 the translation);
// products are a x b with b applied first, as glMultMatrix does. No GL calls, no state:
// thread-safe. Out arguments may not alias inputs unless said so.
#pragma once

class plxMatrix {
 public:
  static void Identity(double* m);
  static void Copy(const double* src, double* dst);
  // out = a x b; out may alias a or b.
  static void Multiply(const double* a, const double* b, double* out);
  // out = m x (p, 1) divided by w; returns w (0 means the point cannot be placed).
  static double TransformPoint(const double* m, const double* p, double* out);
  // out = upper 3 x 3 of m times v (a direction: no translation).
  static void TransformDirection(const double* m, const double* v, double* out);
  // General inverse; false (out untouched) when the matrix is singular.
  static bool Invert(const double* m, double* out);
  // Rotation by degrees about axis (normalised here); false and identity for a null axis.
  static bool Rotation(double degrees, double x, double y, double z, double* out);
  static void Translation(double x, double y, double z, double* out);
  // glOrtho / glFrustum matrices; false when a range is empty.
  static bool Ortho(double l, double r, double b, double t, double n, double f, double* out);
  static bool Frustum(double l, double r, double b, double t, double n, double f, double* out);
  // True when every element is finite.
  static bool IsFinite(const double* m);
};

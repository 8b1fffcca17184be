/*
 * Builds, merges, measures and compares boxes one axis at a time. The boxes of entity lists and
 * triangles are put together from rwtklBoxUnion and rwtklMinMax, and results go into memory the
 * caller provides.
 */
#include "core/rwtklBox.h"

#include <cmath>

#include "mesh/rwtklEntity.h"

bool rwtklPointInBox(const double* p, const double* box) {
  for (int i = 0; i < 3; ++i) {
    // The negated form makes a NaN coordinate count as outside.
    if (!(box[i] - 1e-5 < p[i] && p[i] < box[i + 3] + 1e-5)) return false;
  }
  return true;
}

void rwtklBoxUnion(const double* a, const double* b, double* out) {
  for (int i = 0; i < 3; ++i) {
    // Both ends are read before either is written, which is what lets out be a or b.
    const double lo = a[i] < b[i] ? a[i] : b[i];
    const double hi = a[i + 3] > b[i + 3] ? a[i + 3] : b[i + 3];
    out[i] = lo;
    out[i + 3] = hi;
  }
}

void rwtklBoxOfEntities(rwtklEntity* const* entities, int count, double* out) {
  entities[0]->GetBox(out);
  for (int i = 1; i < count; ++i) {
    double box[6];
    entities[i]->GetBox(box);
    rwtklBoxUnion(out, box, out);
  }
}

double rwtklBoxArea(const double* box) {
  const double dx = box[3] - box[0];
  const double dy = box[4] - box[1];
  const double dz = box[5] - box[2];
  return 2.0 * (dx * dy + dy * dz + dz * dx);
}

bool rwtklBoxesOverlap(const double* a, const double* b) {
  for (int i = 0; i < 3; ++i) {
    const double ca = (a[i] + a[i + 3]) * 0.5;
    const double cb = (b[i] + b[i + 3]) * 0.5;
    const double ha = (a[i + 3] - a[i]) * 0.5;
    const double hb = (b[i + 3] - b[i]) * 0.5;
    // Boxes are apart on an axis when their centres are farther apart than the half sizes
    // together. For 0 to 2 and 2 to 5 both sides are 2.5, so they overlap.
    if (ha + hb < std::fabs(ca - cb)) return false;
  }
  return true;
}

void rwtklMinMax(int n, const double* values, double* outMin, double* outMax) {
  double lo = values[0];
  double hi = values[0];
  for (int i = 1; i < n; ++i) {
    if (values[i] < lo) lo = values[i];
    if (values[i] > hi) hi = values[i];
  }
  *outMin = lo;
  *outMax = hi;
}

void rwtklTriangleBox(const double* a, const double* b, const double* c, double* out) {
  for (int i = 0; i < 3; ++i) {
    const double v[3] = {a[i], b[i], c[i]};
    rwtklMinMax(3, v, &out[i], &out[i + 3]);
  }
}

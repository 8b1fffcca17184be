/*
 * Grows an axis-aligned box from points and other boxes. The corners count only once the empty
 * flag is cleared; until then the readers give zeros. Growing always goes through AddPoint, so its
 * finite check covers added boxes too.
 */
#include "plxBox.h"

#include <cmath>

#include "plxMatrix.h"

plxBox::plxBox(const double* minMax) {
  if (!minMax) return;
  // All axes are checked before any is copied; equal bounds pass, so a flat box is valid.
  for (int i = 0; i < 3; ++i)
    if (!(minMax[i] <= minMax[i + 3])) return;  // also rejects NaN
  for (int i = 0; i < 3; ++i) {
    m_min[i] = minMax[i];
    m_max[i] = minMax[i + 3];
  }
  m_empty = false;
}

void plxBox::AddPoint(const double* p) {
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return;
  if (m_empty) {
    for (int i = 0; i < 3; ++i) m_min[i] = m_max[i] = p[i];
    m_empty = false;
    return;
  }
  for (int i = 0; i < 3; ++i) {
    if (p[i] < m_min[i]) m_min[i] = p[i];
    if (p[i] > m_max[i]) m_max[i] = p[i];
  }
}

void plxBox::AddBox(const plxBox& other) {
  if (other.m_empty) return;
  AddPoint(other.m_min);
  AddPoint(other.m_max);
}

void plxBox::AddTransformedBox(const plxBox& other, const double* m) {
  if (other.m_empty) return;
  // A rotation can make any corner the extreme one, so all eight are transformed. Bits 1, 2 and 4
  // pick the maximum of x, y and z: corner 5 is maximum x, minimum y, maximum z.
  for (int corner = 0; corner < 8; ++corner) {
    const double p[3] = {(corner & 1) ? other.m_max[0] : other.m_min[0],
                         (corner & 2) ? other.m_max[1] : other.m_min[1],
                         (corner & 4) ? other.m_max[2] : other.m_min[2]};
    double q[3];
    if (plxMatrix::TransformPoint(m, p, q) != 0.0) AddPoint(q);
  }
}

void plxBox::Get(double* out) const {
  for (int i = 0; i < 3; ++i) {
    out[i] = m_empty ? 0.0 : m_min[i];
    out[i + 3] = m_empty ? 0.0 : m_max[i];
  }
}

void plxBox::Centre(double* out) const {
  for (int i = 0; i < 3; ++i) out[i] = m_empty ? 0.0 : 0.5 * (m_min[i] + m_max[i]);
}

double plxBox::HalfDiagonal() const {
  if (m_empty) return 0.0;
  double s = 0.0;
  for (int i = 0; i < 3; ++i) s += (m_max[i] - m_min[i]) * (m_max[i] - m_min[i]);
  return 0.5 * std::sqrt(s);
}

bool plxBox::operator==(const plxBox& o) const {
  // Two empty boxes are equal whatever their corners hold.
  if (m_empty || o.m_empty) return m_empty == o.m_empty;
  for (int i = 0; i < 3; ++i)
    if (m_min[i] != o.m_min[i] || m_max[i] != o.m_max[i]) return false;
  return true;
}

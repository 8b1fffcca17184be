/*
 * Keeps facets in flat arrays of nine floats per slot, allocated once at construction. AddData
 * marks a slot, extends the leading run of filled slots and invalidates the cached box; GetBox and
 * both ray tests look only at that run. Picking works in the leaf's own coordinates, so callers
 * transform the ray first.
 */
#include "plxSmoothFacets.h"

#include <cmath>

plxSmoothFacets::plxSmoothFacets(int facetCapacity) : m_capacity(facetCapacity > 0 ? facetCapacity : 0) {
  m_positions.assign(static_cast<size_t>(m_capacity) * 9, 0.0f);
  m_normals.assign(static_cast<size_t>(m_capacity) * 9, 0.0f);
  m_set.assign(static_cast<size_t>(m_capacity), 0);
}

// m_filled is the first unfilled slot; once it equals the capacity, the range check in the indexed
// overload refuses the call.
bool plxSmoothFacets::AddData(const float* positions, const float* normals) {
  return AddData(m_filled, positions, normals);
}

// With capacity 4, filling slots 0 and 2 gives a count of 1; filling slot 1 then moves it to 3.
// Writing a filled slot again replaces its data and leaves the count alone.
bool plxSmoothFacets::AddData(int index, const float* positions, const float* normals) {
  if (!positions || !normals || index < 0 || index >= m_capacity) return false;
  const size_t at = static_cast<size_t>(index) * 9;
  for (int i = 0; i < 9; ++i) {
    m_positions[at + i] = positions[i];
    m_normals[at + i] = normals[i];
  }
  m_set[static_cast<size_t>(index)] = 1;
  while (m_filled < m_capacity && m_set[static_cast<size_t>(m_filled)]) ++m_filled;
  m_boxValid = false;
  return true;
}

// Rebuilt on the first call after a write, so even this const method changes members.
const plxBox& plxSmoothFacets::GetBox() const {
  if (!m_boxValid) {
    m_box.Clear();
    for (int i = 0; i < m_filled * 3; ++i) {
      const double p[3] = {m_positions[i * 3], m_positions[i * 3 + 1], m_positions[i * 3 + 2]};
      m_box.AddPoint(p);
    }
    m_boxValid = true;
  }
  return m_box;
}

bool plxSmoothFacets::IntersectFacet(int facet, const double* o, const double* d, double* tOut) const {
  if (facet < 0 || facet >= m_filled) return false;
  const float* p = &m_positions[static_cast<size_t>(facet) * 9];
  // Moeller-Trumbore; the determinant test is relative to the edge lengths so that tiny and
  // huge models behave alike, and degenerate facets (zero area) are never hit.
  const double e1[3] = {double(p[3]) - p[0], double(p[4]) - p[1], double(p[5]) - p[2]};
  const double e2[3] = {double(p[6]) - p[0], double(p[7]) - p[1], double(p[8]) - p[2]};
  const double h[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
  const double a = e1[0] * h[0] + e1[1] * h[1] + e1[2] * h[2];
  const double scale = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]) *
                       std::sqrt(e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]) *
                       std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // With both edges and the direction of length 1, a determinant up to 1e-12 counts as parallel.
  // The negated comparison also rejects a NaN scale.
  if (!(scale > 0.0) || std::fabs(a) <= 1e-12 * scale) return false;
  const double inv = 1.0 / a;
  const double s[3] = {o[0] - p[0], o[1] - p[1], o[2] - p[2]};
  // u and v weigh the second and third corners; the hit is inside when both are at least 0 and
  // their sum is at most 1, edges included.
  const double u = inv * (s[0] * h[0] + s[1] * h[1] + s[2] * h[2]);
  if (u < 0.0 || u > 1.0) return false;
  const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
  const double v = inv * (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]);
  if (v < 0.0 || u + v > 1.0) return false;
  // t counts in lengths of d, which need not be a unit vector.
  const double t = inv * (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]);
  if (!(t > 0.0)) return false;
  if (tOut) *tOut = t;
  return true;
}

// Tests every filled facet in turn. With hits at t = 5, 2 and 2 on facets 0, 1 and 2 it returns 1,
// as a tie keeps the lower index. On a miss tOut is left untouched.
int plxSmoothFacets::IntersectRay(const double* o, const double* d, double* tOut) const {
  int best = -1;
  double bestT = 0.0;
  for (int f = 0; f < m_filled; ++f) {
    double t = 0.0;
    if (IntersectFacet(f, o, d, &t) && (best < 0 || t < bestT)) {
      best = f;
      bestT = t;
    }
  }
  if (best >= 0 && tOut) *tOut = bestT;
  return best;
}

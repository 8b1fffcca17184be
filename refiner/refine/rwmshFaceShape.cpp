// Shape measures of a face: area, the sliver test and the equiangle skew.
#include <algorithm>
#include <cmath>

#include "mesh/rwmshFace.h"
#include "mesh/rwmshGeometry.h"
#include "mesh/rwmshVertex.h"

using namespace rwmshGeom;

double rwmshFace::Area() const {
  double u[3], v[3], n[3];
  Sub(m_c[1]->m_pos, m_c[0]->m_pos, u);
  Sub(m_c[2]->m_pos, m_c[0]->m_pos, v);
  Cross(u, v, n);
  return std::sqrt(Dot(n, n)) / 2.0;
}

// All three angles at once, from the three unit edge directions. The direction from corner j to
// corner i is exactly the negated direction from i to j, and so is every dot product with it, so
// each angle is bit for bit the one AngleAt gives at that corner.
double rwmshFace::CornerAngle(int i) {
  if (!std::isnan(m_angle[i])) return m_angle[i];
  double d[3][3];  // d[k]: from corner k to corner k + 1, normalised when longer than 1e-20
  for (int k = 0; k < 3; ++k) {
    Sub(m_c[(k + 1) % 3]->m_pos, m_c[k]->m_pos, d[k]);
    const double len = std::sqrt(Dot(d[k], d[k]));
    if (len > 1e-20) {
      d[k][0] /= len, d[k][1] /= len, d[k][2] /= len;
    }
  }
  for (int k = 0; k < 3; ++k) {
    // At corner k: towards k + 1 along d[k], towards k + 2 against d[k + 2].
    const double* u = d[k];
    const double* w = d[(k + 2) % 3];
    const double c = -(u[0] * w[0] + u[1] * w[1] + u[2] * w[2]);
    m_angle[k] = c < -1.0 ? kPi : (c > 1.0 ? 0.0 : std::acos(c));
  }
  return m_angle[i];
}

int rwmshFace::IsSliver() const {
  const double area = Area();
  const double l2 =
      std::max({SquaredDistance(m_c[0]->m_pos, m_c[1]->m_pos), SquaredDistance(m_c[1]->m_pos, m_c[2]->m_pos),
                SquaredDistance(m_c[2]->m_pos, m_c[0]->m_pos)});
  if (area == 0.0) return l2 > 0.0 ? 1 : 0;
  return l2 / area > 60.0 ? 1 : 0;
}

double rwmshFace::EquiangleSkew() const {
  double lo = 180.0;
  double hi = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double a = AngleAt(m_c[i]->m_pos, m_c[(i + 2) % 3]->m_pos, m_c[(i + 1) % 3]->m_pos) * kRadToDeg;
    lo = std::min(lo, a);
    hi = std::max(hi, a);
  }
  constexpr double kEquilateral = 60.0;
  return std::max((hi - kEquilateral) / (180.0 - kEquilateral), (kEquilateral - lo) / kEquilateral);
}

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

int rwmshFace::IsSliver() const {
  const double area = Area();
  const double l2 = std::max({SquaredDistance(m_c[0]->m_pos, m_c[1]->m_pos),
                              SquaredDistance(m_c[1]->m_pos, m_c[2]->m_pos),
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

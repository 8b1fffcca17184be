#include "api/rwtklSession.h"

#include <cmath>

#include "compute/rwtklSnapshot.h"
#include "mesh/rwtklLibBody.h"

rwtklSession::rwtklSession() : m_bodies(10, 1), m_snapshots(10, 1) {}

rwtklSession::~rwtklSession() {
  for (int i = 0; i < m_bodies.GetCount(); ++i) delete static_cast<rwtklLibBody*>(m_bodies[i]);
  for (int i = 0; i < m_snapshots.GetCount(); ++i) delete static_cast<rwtklReserveData*>(m_snapshots[i]);
  m_bodies.RemoveAll();
  m_snapshots.RemoveAll();
}

rwtklLibBody* rwtklSession::GetBody(int index) const {
  if (index < 0 || index >= m_bodies.GetCount()) return nullptr;
  return static_cast<rwtklLibBody*>(m_bodies[index]);
}

double rwtklUnitScaleForExtents(double ex, double ey, double ez) {
  // Smallest and largest extent; a difference of 1e-8 or less counts as equal, so the earlier
  // axis keeps its place.
  double d = ex;
  double D = ex;
  if (ex - ey > 1e-8) d = ey;
  if (ey - ex > 1e-8) D = ey;
  if (d - ez > 1e-8) d = ez;
  if (ez - D > 1e-8) D = ez;

  if (d > 1e-5 && d < 8.99999) {
    // 10^(k+1) with k the number of multiplications by 10 that bring |d| to at least 1: the
    // scaled smallest extent lies in [10, 100).
    int k = 0;
    double a = std::fabs(d);
    while (a < 1.0) {
      a *= 10.0;
      ++k;
    }
    double scale = 1.0;
    for (int i = 0; i < k + 1; ++i) scale *= 10.0;
    return scale;
  }
  if (D > 999.99999) {
    // 10^(2-k) with k the number of divisions by 10 that bring |D| to at most 10, only when the
    // exponent is negative: the scaled largest extent lies in (100, 1000].
    int k = 0;
    double a = std::fabs(D);
    while (a > 10.0) {
      a /= 10.0;
      ++k;
    }
    const int exponent = 2 - k;
    if (exponent < 0) {
      double divisor = 1.0;
      for (int i = 0; i < -exponent; ++i) divisor *= 10.0;
      return 1.0 / divisor;
    }
  }
  return 1.0;
}

double rwtklSession::ComputeUnitScale() {
  if (m_unitScale > 0.0) return m_unitScale;
  double box[6] = {1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
  bool any = false;
  for (int i = 0; i < m_bodies.GetCount(); ++i) {
    double b[6];
    static_cast<rwtklLibBody*>(m_bodies[i])->GetBox(b);
    for (int a = 0; a < 3; ++a) {
      if (b[a] < box[a]) box[a] = b[a];
      if (b[a + 3] > box[a + 3]) box[a + 3] = b[a + 3];
    }
    any = true;
  }
  if (!any) {
    m_unitScale = 1.0;
    return m_unitScale;
  }
  m_unitScale = rwtklUnitScaleForExtents(box[3] - box[0], box[4] - box[1], box[5] - box[2]);
  return m_unitScale;
}

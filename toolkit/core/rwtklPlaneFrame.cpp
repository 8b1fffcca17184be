/*
 * Derives two in-plane axes from a normal, then maps points by dot products with those axes and
 * back by a weighted sum of them. Both mappings use the axes as Set left them.
 */
#include "core/rwtklPlaneFrame.h"

rwtklPlaneFrame::rwtklPlaneFrame() : m_u(1.0, 0.0, 0.0), m_v(0.0, 1.0, 0.0), m_n(0.0, 0.0, 1.0), m_o() {}

rwtklPlaneFrame::rwtklPlaneFrame(const double* normal, const double* origin) : rwtklPlaneFrame() {
  Set(normal, origin);
}

void rwtklPlaneFrame::Set(const double* normal, const double* origin) {
  m_o = rwtklVector(origin);
  m_n = rwtklVector(normal);
  m_u.Set(1.0, 0.0, 0.0);
  m_v.Set(0.0, 1.0, 0.0);
  const double a = m_n.z;
  const bool facesZ = (a > 0.99999 && a < 1.00001) || (a > -1.00001 && a < -0.99999);
  // For n = (1, 0, 0), a is 0, so v becomes (0, 0, 1) and u = v x n = (0, 1, 0).
  if (!facesZ) {
    // World Z projected into the plane.
    m_v.Set(-a * m_n.x, -a * m_n.y, 1.0 - a * m_n.z);
    rwtklNormalize(m_v.Data());
  }
  // Leaves u at (1, 0, 0) when v and n are parallel.
  rwtklUnitCross(m_v.Data(), m_n.Data(), m_u.Data());
}

void rwtklPlaneFrame::ToPlane(const double* p, double* out) const {
  const rwtklVector d = rwtklVector(p) - m_o;
  // The part of d along n is dropped, so ToWorld gives back the point's foot on the plane, not the
  // point.
  out[0] = rwtklDot(d.Data(), m_u.Data());
  out[1] = rwtklDot(d.Data(), m_v.Data());
  out[2] = 0.0;
}

void rwtklPlaneFrame::ToWorld(const double* xy, double* out) const {
  for (int i = 0; i < 3; ++i) out[i] = m_o.Data()[i] + xy[0] * m_u.Data()[i] + xy[1] * m_v.Data()[i];
}

// rwtklPlaneFrame: orthonormal frame of a plane (axes u, v, normal n, origin o) that maps 3-D
// points to plane coordinates and back.
//
// v is world Z projected into the plane (world Y for a plane facing +Z or -Z) and u completes a
// right-handed frame (u x v = n). The normal is expected to be a unit vector and is stored as
// given. Plain value type; thread-safe for concurrent reads.
#pragma once

#include "core/rwtklVector.h"

class rwtklPlaneFrame {
 public:
  // u = (1, 0, 0), v = (0, 1, 0), n = (0, 0, 1), o = (0, 0, 0).
  rwtklPlaneFrame();
  rwtklPlaneFrame(const double* normal, const double* origin);
  void Set(const double* normal, const double* origin);

  // out = ((p - o).u, (p - o).v, 0)
  void ToPlane(const double* p, double* out) const;
  // out = o + x u + y v for the plane point (x, y).
  void ToWorld(const double* xy, double* out) const;

  const rwtklVector& GetU() const { return m_u; }
  const rwtklVector& GetV() const { return m_v; }
  const rwtklVector& GetNormal() const { return m_n; }
  const rwtklVector& GetOrigin() const { return m_o; }

 private:
  rwtklVector m_u;
  rwtklVector m_v;
  rwtklVector m_n;
  rwtklVector m_o;
};

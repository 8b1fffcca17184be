/*
 * Builds a cutting plane from a point, a normal and the model's box, and answers geometric
 * questions about it. The constructor derives the drawing size and the enlarged cube once; later
 * changes of origin or normal leave both as they are. GetCorners depends on ProjectPoint, which
 * reads the current origin and normal, and on the cube for its centre.
 */
#include "plane/vdSectionPlane.h"

#include <cmath>
#include <new>

#include "vdMessageBox.h"

namespace {

double LargestHalfExtent(const double* box) {
  double h = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double e = 0.5 * (box[i + 3] - box[i]);
    if (i == 0 || e > h + 1e-5) h = e;
  }
  return h;
}

// A zero vector stays zero instead of becoming NaN, which is what lets GetCorners recognise a zero
// normal.
void Unit(double* v) {
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (l > 0.0)
    for (int i = 0; i < 3; ++i) v[i] /= l;
}

}  // namespace

void vdSectionPlane::Create(vdSectionPlane** out, const double point[3], const double normal[3], const double box[6]) {
  if (out) *out = new (std::nothrow) vdSectionPlane(point, normal, box);
}

void vdSectionPlane::Delete(vdSectionPlane*& plane) {
  delete plane;
  plane = nullptr;
}

vdSectionPlane::vdSectionPlane(const double point[3], const double normal[3], const double box[6])
    : m_origin(point) {
  double n[3] = {normal[0], normal[1], normal[2]};
  Unit(n);
  m_normal = rwtklVector(n);
  const double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
  // GetCorners uses this as the distance from the centre to a corner, not as half an edge. A 3 x 4
  // x 12 box has diagonal 13, giving 8.67.
  m_halfSize = std::sqrt(dx * dx + dy * dy + dz * dz) / 1.5;
  // A box of 10 x 4 x 2 gives h = 5.05 on all three axes, so flat models still get a full cube.
  const double h = LargestHalfExtent(box) * 1.01;
  for (int i = 0; i < 3; ++i) {
    const double c = 0.5 * (box[i] + box[i + 3]);
    m_cube[i] = c - h;
    m_cube[i + 3] = c + h;
  }
}

void vdSectionPlane::GetOriginXYZ(double out[3]) const {
  out[0] = m_origin.x;
  out[1] = m_origin.y;
  out[2] = m_origin.z;
}

void vdSectionPlane::GetNormal(double out[3]) const {
  out[0] = m_normal.x;
  out[1] = m_normal.y;
  out[2] = m_normal.z;
}

double vdSectionPlane::GetCubeHalfEdge() const { return LargestHalfExtent(m_cube); }

bool vdSectionPlane::IsInsideModelBox(const double point[3]) const {
  const double limit = 2.5 * GetCubeHalfEdge();
  for (int i = 0; i < 3; ++i) {
    const double c = 0.5 * (m_cube[i] + m_cube[i + 3]);
    // Written as a negated comparison so that a NaN coordinate counts as outside.
    if (!(std::fabs(point[i] - c) <= limit)) return false;
  }
  return true;
}

double vdSectionPlane::ProjectPoint(const double point[3], double out[3]) const {
  const double o[3] = {m_origin.x, m_origin.y, m_origin.z};
  const double n[3] = {m_normal.x, m_normal.y, m_normal.z};
  return rwtklProjectOntoPlane(point, o, n, out);
}

int vdSectionPlane::GetCorners(double c0[3], double c1[3], double c2[3], double c3[3]) const {
  const double axes[4][3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
  double p[4][3];
  for (int i = 0; i < 4; ++i) ProjectPoint(axes[i], p[i]);
  const double centre[3] = {0.5 * (m_cube[0] + m_cube[3]), 0.5 * (m_cube[1] + m_cube[4]),
                            0.5 * (m_cube[2] + m_cube[5])};
  double q[3];
  // The square is centred on the projected cube centre, so sliding the origin within the plane
  // does not move it.
  ProjectPoint(centre, q);
  int chosen = -1;
  for (int i = 1; i < 4 && chosen < 0; ++i)
    if (rwtklDistance(p[0], p[i]) > 1e-5) chosen = i;
  // A zero normal spans no plane: its "projections" are the points themselves.
  const bool noNormal = m_normal.x == 0.0 && m_normal.y == 0.0 && m_normal.z == 0.0;
  if (chosen < 0 || noNormal) {
    vdMessageBoxId(61562);
    return -1;
  }
  double u[3] = {p[0][0] - p[chosen][0], p[0][1] - p[chosen][1], p[0][2] - p[chosen][2]};
  Unit(u);
  const double n[3] = {m_normal.x, m_normal.y, m_normal.z};
  double v[3] = {u[1] * n[2] - u[2] * n[1], u[2] * n[0] - u[0] * n[2], u[0] * n[1] - u[1] * n[0]};
  Unit(v);
  double d1[3] = {u[0] + v[0], u[1] + v[1], u[2] + v[2]};
  double d2[3] = {v[0] - u[0], v[1] - u[1], v[2] - u[2]};
  Unit(d1);
  Unit(d2);
  const double s = m_halfSize;
  // The diagonals d1 and d2 are perpendicular, so c0 to c3 run round the square and c0 lies
  // opposite c2.
  for (int i = 0; i < 3; ++i) {
    c0[i] = q[i] - s * d1[i];
    c1[i] = q[i] - s * d2[i];
    c2[i] = q[i] + s * d1[i];
    c3[i] = q[i] + s * d2[i];
  }
  return 0;
}

void vdSectionPlane::Assign(const vdISectionPlane& other) {
  const auto* o = dynamic_cast<const vdSectionPlane*>(&other);
  // Another implementation of the interface is ignored without notice.
  if (!o || o == this) return;
  m_halfSize = o->m_halfSize;
  for (int i = 0; i < 4; ++i) m_points[i] = o->m_points[i];
  for (int i = 0; i < 6; ++i) m_cube[i] = o->m_cube[i];
}

// 2-D segment intersection and the polygon tests of the geometry kernel.
#include <cmath>

#include "core/rwtklGeometry.h"

namespace {

inline double Cross2(double px, double py, double qx, double qy) { return px * qy - py * qx; }

// Point in polygon on the two coordinates i0 (across) and i1 (along the test line) of each point.
bool PointInPolygonOnAxes(int n, const double* const* pts, double px, double py, int i0, int i1) {
  if (n <= 0) return false;
  const double e = 1e-9;
  enum { kBelow = -1, kOn = 0, kAbove = 1 };
  auto sideOf = [&](double y) { return y >= py + e ? kAbove : (y <= py - e ? kBelow : kOn); };

  int start = 0;
  int s = kOn;
  for (int k = 0; k < n; ++k) {
    const int sk = sideOf(pts[k][i1]);
    if (sk != kOn) {
      start = k;
      s = sk;
      break;
    }
  }

  int before = kOn;  // the side the walk came from before it reached the line
  int crossings = 0;
  for (int k = 0; k < n; ++k) {
    const double* v = pts[(start + k) % n];
    const double* w = pts[(start + k + 1) % n];
    const double xv = v[i0], yv = v[i1];
    const double xw = w[i0], yw = w[i1];
    const int t = sideOf(yw);

    if (t == s && s != kOn) continue;
    if (t == kOn && px - e < xw && xw < px + e) return true;  // on a vertex
    if (s == kOn) {
      if (t == kOn) {
        // p on a horizontal edge lying in the line.
        if ((xv <= px - e && px + e <= xw) || (xw <= px - e && px + e <= xv)) return true;
      } else {
        s = t;
        // Leaving the line to the other side than we came from is one crossing, counted at the
        // vertex where the walk left the line; a touch of the line is not.
        if (t != before && px < xv) ++crossings;
      }
      continue;
    }
    before = s;
    if (t == kOn) {
      s = kOn;
      continue;
    }
    s = t;
    if (xv <= px - e && xw <= px - e) continue;
    if (xv >= px + e && xw >= px + e) {
      ++crossings;
      continue;
    }
    const double x = xv + (xw - xv) * (py - yv) / (yw - yv);
    if (x <= px - e) continue;
    if (x < px + e) return true;  // on the edge
    ++crossings;
  }
  return (crossings % 2) == 1;
}

}  // namespace

bool rwtklBetweenOnSegment(const double* p, const double* s0, const double* s1) {
  const int k = std::fabs(s0[0] - s1[0]) > 1e-5 ? 0 : 1;
  const double lo = s0[k] < s1[k] ? s0[k] : s1[k];
  const double hi = s0[k] < s1[k] ? s1[k] : s0[k];
  return p[k] >= lo - 1e-5 && p[k] <= hi + 1e-5;
}

int rwtklSegmentIntersect2d(const double* a, const double* b, const double* c, const double* d, double* out,
                            double* outSecond) {
  // The zero of this test is far below the toolkit's 1e-5: it must tell crossing segments of
  // tiny section features apart.
  const double z0 = std::pow(1e-5, 2.4);
  const double abx = b[0] - a[0], aby = b[1] - a[1];
  const double cdx = d[0] - c[0], cdy = d[1] - c[1];
  const double acx = c[0] - a[0], acy = c[1] - a[1];
  const double den = Cross2(abx, aby, cdx, cdy);
  const double sn = Cross2(acx, acy, cdx, cdy);
  const double tn = Cross2(acx, acy, abx, aby);

  auto setPoint = [](double* o, double x, double y) {
    o[0] = x;
    o[1] = y;
    o[2] = 0.0;
  };

  if (std::fabs(den) >= z0) {
    const double s = sn / den;
    const double t = tn / den;
    if (s < -z0 || s > 1.0 + z0 || t < -z0 || t > 1.0 + z0) return 0;
    setPoint(out, a[0] + s * abx, a[1] + s * aby);
    return 1;
  }

  // Parallel: only collinear segments can meet.
  if (!(std::fabs(sn) < z0 && std::fabs(tn) < z0)) return 0;
  const double la = abx * abx + aby * aby;
  const double lc = cdx * cdx + cdy * cdy;
  if (la < z0 && lc < z0) {
    if (std::fabs(a[0] - c[0]) < 1e-5 && std::fabs(a[1] - c[1]) < 1e-5) {
      setPoint(out, a[0], a[1]);
      return 1;
    }
    return 0;
  }
  if (la < z0) {
    if (!rwtklBetweenOnSegment(a, c, d)) return 0;
    setPoint(out, a[0], a[1]);
    return 1;
  }
  if (lc < z0) {
    if (!rwtklBetweenOnSegment(c, a, b)) return 0;
    setPoint(out, c[0], c[1]);
    return 1;
  }
  double pa, pb;
  if (std::fabs(d[0] - c[0]) < z0) {
    pa = (a[1] - c[1]) / cdy;
    pb = (b[1] - c[1]) / cdy;
  } else {
    pa = (a[0] - c[0]) / cdx;
    pb = (b[0] - c[0]) / cdx;
  }
  double p0 = pa < pb ? pa : pb;
  double p1 = pa < pb ? pb : pa;
  if (p0 > 1.0 + z0 || p1 < -z0) return 0;
  if (p0 < 0.0) p0 = 0.0;
  if (p1 > 1.0) p1 = 1.0;
  setPoint(out, c[0] + p0 * cdx, c[1] + p0 * cdy);
  if (p0 != p1) {
    setPoint(outSecond, c[0] + p1 * cdx, c[1] + p1 * cdy);
    return 2;
  }
  return 1;
}

int rwtklPolygonNormal(int n, const double* const* points, double* out) {
  if (n < 3) return 0;
  const double* p1 = points[1];
  const double q[3] = {points[0][0] - p1[0], points[0][1] - p1[1], points[0][2] - p1[2]};
  for (int i = 2; i < n; ++i) {
    const double v[3] = {points[i][0] - p1[0], points[i][1] - p1[1], points[i][2] - p1[2]};
    const double angle = rwtklAngleDegrees(v, q);
    if (angle > 1e-5 && angle < 179.99999 && rwtklUnitCross(v, q, out)) return 1;
  }
  return 0;
}

bool rwtklPointInPolygon(int n, const double* const* points, const double* p) {
  double normal[3];
  if (!rwtklPolygonNormal(n, points, normal)) return false;
  const double ax = std::fabs(normal[0]), ay = std::fabs(normal[1]), az = std::fabs(normal[2]);
  int k = ax <= ay ? 1 : 0;
  const double ak = k == 1 ? ay : ax;
  if (az > ak) k = 2;
  // Drop the dominant axis; keep the other two in their order.
  const int i0 = k == 0 ? 1 : 0;
  const int i1 = k == 2 ? 1 : 2;
  return PointInPolygonOnAxes(n, points, p[i0], p[i1], i0, i1);
}

bool rwtklPointInPolygon2d(int n, const double* const* points, const double* p) {
  return PointInPolygonOnAxes(n, points, p[0], p[1], 0, 1);
}

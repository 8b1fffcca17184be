// Ray, triangle, sphere, plane and box primitives. The 2-D segment and polygon tests are in
// rwtklGeometryPolygon.cpp.
#include "core/rwtklGeometry.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kTwoPi = 6.283185307179586;

inline void Sub(const double* a, const double* b, double* out) {
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
}

inline void CrossRaw(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// Rounding can push the product of two unit vectors just past 1 or -1, where acos would return
// NaN.
inline double Clamp1(double v) { return v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v); }

}  // namespace

bool rwtklRayPlane(const double* o, const double* u, const double* n, double k, double* t) {
  const double den = rwtklDot(n, u);
  // A ray almost parallel to the plane is refused before the division and leaves *t alone. A hit
  // behind or within 1e-5 of the origin also returns false, but *t has been written by then.
  if (den > -1e-5 && den < 1e-5) return false;
  *t = -(rwtklDot(n, o) + k) / den;
  return *t > 1e-5;
}

int rwtklRayTriangle(const double* o, const double* u, const double* a, const double* b, const double* c,
                     const double* n, double* outSquaredDistance) {
  double t = 0.0;
  if (!rwtklRayPlane(o, u, n, -rwtklDot(n, a), &t)) return 0;
  double hit[3];
  for (int i = 0; i < 3; ++i) hit[i] = o[i] + t * u[i];
  if (!rwtklPointInTriangle(hit, a, b, c)) return 0;
  // The step is measured as t * u, so the squared distance is right even when u is not of unit
  // length.
  double tu[3] = {t * u[0], t * u[1], t * u[2]};
  *outSquaredDistance = rwtklDot(tu, tu);
  return 1;
}

bool rwtklPointInTriangle(const double* p, const double* a, const double* b, const double* c) {
  double box[6];
  rwtklTriangleBox(a, b, c, box);
  if (!rwtklPointInBox(p, box)) return false;
  for (const double* v : {a, b, c}) {
    // At a vertex one of the directions below would be the zero vector and have no angle, so the
    // angle sum could not accept the point.
    if (p[0] == v[0] && p[1] == v[1] && p[2] == v[2]) return true;
  }
  double ua[3], ub[3], uc[3];
  Sub(p, a, ua);
  Sub(p, b, ub);
  Sub(p, c, uc);
  rwtklNormalize(ua);
  rwtklNormalize(ub);
  rwtklNormalize(uc);
  const double sum = std::acos(Clamp1(rwtklDot(ua, ub))) + std::acos(Clamp1(rwtklDot(ub, uc))) +
                     std::acos(Clamp1(rwtklDot(uc, ua)));
  // Seen from inside, the three corners span a full turn; from outside or off the plane they span
  // less. A point on an edge sees its ends at half a turn and the third corner completes the other
  // half, so edges count as inside.
  return std::fabs(sum - kTwoPi) < 0.01;
}

double rwtklClosestPointOnTriangle(const double* p, const double* a, const double* b, const double* c,
                                   double* out) {
  double e0[3], e1[3], w[3];
  Sub(b, a, e0);
  Sub(c, a, e1);
  Sub(a, p, w);
  const double A = rwtklDot(e0, e0);
  const double B = rwtklDot(e0, e1);
  const double C = rwtklDot(e1, e1);
  const double D = rwtklDot(e0, w);
  const double E = rwtklDot(e1, w);
  const double F = rwtklDot(w, w);
  // The foot is a + s e0 + t e1, with s and t still multiplied by det until region 0 divides them.
  // For a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,1,3), det is 256 and s and t are 64, so
  // both become 0.25: the foot is (1,1,0) and the squared distance 9.
  const double det = A * C - B * B;
  double s = B * E - C * D;
  double t = B * D - A * E;

  if (s + t <= det) {
    if (s < 0.0) {
      if (t < 0.0) {
        // Region 4: nearest to the vertex a or one of its two edges.
        if (D < 0.0) {
          // D is half the slope of the squared distance at a towards b. When it is negative the
          // distance falls along a-b, so the minimum is on that edge, at -D / A but no farther
          // than b.
          t = 0.0;
          s = (-D >= A) ? 1.0 : -D / A;
        } else {
          s = 0.0;
          t = (E >= 0.0) ? 0.0 : ((-E >= C) ? 1.0 : -E / C);
        }
      } else {
        // Region 3: the edge a-c.
        s = 0.0;
        t = (E >= 0.0) ? 0.0 : ((-E >= C) ? 1.0 : -E / C);
      }
    } else if (t < 0.0) {
      // Region 5: the edge a-b.
      t = 0.0;
      s = (D >= 0.0) ? 0.0 : ((-D >= A) ? 1.0 : -D / A);
    } else {
      // Region 0: inside.
      const double inv = 1.0 / det;
      s *= inv;
      t *= inv;
    }
  } else if (s < 0.0) {
    // Region 2: the vertex c or its edges.
    const double t0 = B + D;
    const double t1 = C + E;
    // t0 and t1 are half slopes taken at c. If t1 is the larger, the distance falls when moving
    // from c towards b, so the minimum is on b-c; otherwise it is on a-c. Region 6 does the same
    // from b.
    if (t1 > t0) {
      const double num = t1 - t0;
      const double den = A - 2.0 * B + C;
      s = (num >= den) ? 1.0 : num / den;
      t = 1.0 - s;
    } else {
      s = 0.0;
      t = (t1 <= 0.0) ? 1.0 : ((E >= 0.0) ? 0.0 : -E / C);
    }
  } else if (t < 0.0) {
    // Region 6: the vertex b or its edges.
    const double t0 = B + E;
    const double t1 = A + D;
    if (t1 > t0) {
      const double num = t1 - t0;
      const double den = A - 2.0 * B + C;
      if (num >= den) {
        t = 1.0;
        s = 0.0;
      } else {
        t = num / den;
        s = 1.0 - t;
      }
    } else {
      t = 0.0;
      s = (t1 <= 0.0) ? 1.0 : ((D >= 0.0) ? 0.0 : -D / A);
    }
  } else {
    // Region 1: the edge b-c.
    const double num = C + E - B - D;
    // With t = 1 - s the distance depends on s alone and is least at num / den. In the triangle
    // above, p = (4,4,0) gives 16 / 32 = 0.5 and the foot (2,2,0).
    if (num <= 0.0) {
      s = 0.0;
    } else {
      const double den = A - 2.0 * B + C;
      s = (num >= den) ? 1.0 : num / den;
    }
    t = 1.0 - s;
  }

  for (int i = 0; i < 3; ++i) out[i] = a[i] + s * e0[i] + t * e1[i];
  return A * s * s + 2.0 * B * s * t + C * t * t + 2.0 * D * s + 2.0 * E * t + F;
}

bool rwtklSphereTriangleOverlap(const double* centre, double r, const double* a, const double* b,
                                const double* c) {
  double foot[3];
  // The slack is on the squared distance, so with r = 0 a triangle about 0.003 away still counts.
  return rwtklClosestPointOnTriangle(centre, a, b, c, foot) < r * r + 1e-5;
}

bool rwtklCloserToTriangle(const double* p, const double* a, const double* b, const double* c, double* best,
                           double slack) {
  double foot[3];
  // The squared distance may come out a tiny negative number; its absolute value is used.
  const double d = std::sqrt(std::fabs(rwtklClosestPointOnTriangle(p, a, b, c, foot)));
  // With a positive slack a near tie keeps the earlier best.
  if (d < *best - slack) {
    *best = d;
    return true;
  }
  return false;
}

bool rwtklPlaneBoxOverlap(const double* n, double k, const double* h) {
  double nearCorner[3], farCorner[3];
  for (int i = 0; i < 3; ++i) {
    // The box is centred on the origin, and these are its corners farthest against and along n.
    // The plane cuts it when they are not on the same side: with n = (0,0,1), k = -3 and h =
    // (1,1,2) they give -5 and -1, so it misses.
    if (n[i] > 1e-8) {
      nearCorner[i] = -h[i];
      farCorner[i] = h[i];
    } else {
      nearCorner[i] = h[i];
      farCorner[i] = -h[i];
    }
  }
  if (rwtklDot(n, nearCorner) + k > 1e-8) return false;
  return rwtklDot(n, farCorner) + k > -1e-8;
}

bool rwtklPlaneCutsBox(const double* q, const double* n, const double* box) {
  double m[3], h[3];
  for (int i = 0; i < 3; ++i) {
    m[i] = (box[i] + box[i + 3]) * 0.5;
    h[i] = (box[i + 3] - box[i]) * 0.5;
  }
  // r is how far the box reaches from its centre along n, so the plane cuts when the centre is no
  // farther away than that.
  const double r = std::fabs(h[0] * n[0]) + std::fabs(h[1] * n[1]) + std::fabs(h[2] * n[2]);
  double foot[3];
  const double d = rwtklProjectOntoPlane(m, q, n, foot);
  return r + 1e-5 > std::fabs(d);
}

namespace {

// Min and max of two projections; the first counts as the larger only when it exceeds the
// second by more than 1e-8.
inline void MinMax2(double p, double q, double& lo, double& hi) {
  if (p - q > 1e-8) {
    lo = q;
    hi = p;
  } else {
    lo = p;
    hi = q;
  }
}

inline void MinMax3(double p, double q, double r, double& lo, double& hi) {
  double l, h;
  MinMax2(p, q, l, h);
  lo = (l - r > 1e-8) ? r : l;
  hi = (r - h > 1e-8) ? r : h;
}

inline bool Separates(double lo, double hi, double rad) { return lo > rad + 1e-8 || hi < -rad - 1e-8; }

// Axis e x (one box axis): the projections of the two triangle vertices that differ on it.
// ax is the axis index (0 x, 1 y, 2 z) of the box axis crossed with the edge e.
bool AxisTest(int ax, const double* e, const double* va, const double* vb, const double* h) {
  double pa, pb, rad;
  const double fx = std::fabs(e[0]), fy = std::fabs(e[1]), fz = std::fabs(e[2]);
  // The projections below are taken on the reverse of each axis named. Both change sign together
  // and the box spans -rad to rad, so the outcome is the same.
  switch (ax) {
    case 0:  // (1,0,0) x e = (0, -ez, ey)
      pa = e[2] * va[1] - e[1] * va[2];
      pb = e[2] * vb[1] - e[1] * vb[2];
      rad = fz * h[1] + fy * h[2];
      break;
    case 1:  // (0,1,0) x e = (ez, 0, -ex)
      pa = -e[2] * va[0] + e[0] * va[2];
      pb = -e[2] * vb[0] + e[0] * vb[2];
      rad = fz * h[0] + fx * h[2];
      break;
    default:  // (0,0,1) x e = (-ey, ex, 0)
      pa = e[1] * va[0] - e[0] * va[1];
      pb = e[1] * vb[0] - e[0] * vb[1];
      rad = fy * h[0] + fx * h[1];
      break;
  }
  double lo, hi;
  MinMax2(pa, pb, lo, hi);
  return !Separates(lo, hi, rad);
}

}  // namespace

bool rwtklTriangleBoxOverlap(const double* box, const double* a, const double* b, const double* c) {
  double centre[3], h[3];
  for (int i = 0; i < 3; ++i) {
    centre[i] = (box[i] + box[i + 3]) * 0.5;
    h[i] = std::fabs(box[i + 3] - box[i]) * 0.5;
  }
  double v0[3], v1[3], v2[3];
  Sub(a, centre, v0);
  Sub(b, centre, v1);
  Sub(c, centre, v2);
  double e0[3], e1[3], e2[3];
  Sub(v1, v0, e0);
  Sub(v2, v1, e1);
  Sub(v0, v2, e2);

  // Nine edge-cross-axis tests. For each edge two of the three vertices project alike, so the
  // interval is spanned by the other two.
  if (!AxisTest(0, e0, v0, v2, h) || !AxisTest(1, e0, v0, v2, h) || !AxisTest(2, e0, v1, v2, h)) return false;
  if (!AxisTest(0, e1, v0, v2, h) || !AxisTest(1, e1, v0, v2, h) || !AxisTest(2, e1, v0, v1, h)) return false;
  if (!AxisTest(0, e2, v0, v1, h) || !AxisTest(1, e2, v0, v1, h) || !AxisTest(2, e2, v1, v2, h)) return false;

  // The three box axes against the triangle's extent.
  for (int i = 0; i < 3; ++i) {
    double lo, hi;
    MinMax3(v0[i], v1[i], v2[i], lo, hi);
    if (Separates(lo, hi, h[i])) return false;
  }

  double normal[3];
  // The triangle's plane is the last of the 13 possible separating axes; once none separates,
  // triangle and box overlap.
  CrossRaw(e0, e1, normal);
  return rwtklPlaneBoxOverlap(normal, -rwtklDot(normal, v0), h);
}

bool rwtklRayHitsBox(const double* o, const double* u, const double* box) {
  double tmin = -1e9;
  double tmax = 1e9;
  for (int i = 0; i < 3; ++i) {
    const double c = (box[i] + box[i + 3]) * 0.5;
    const double h = (box[i + 3] - box[i]) * 0.5;
    const double e = c - o[i];
    // Each axis narrows the stretch of the ray that is inside the box; an empty stretch, or one
    // that ends behind the origin, is a miss. A direction of almost 0 cannot be divided by, so
    // there the origin itself must lie between the two faces.
    if (std::fabs(u[i]) > 1e-5) {
      double t1 = (e + h) / u[i];
      double t2 = (e - h) / u[i];
      if (t1 > t2) {
        const double s = t1;
        t1 = t2;
        t2 = s;
      }
      if (t1 > tmin) tmin = t1;
      if (t2 < tmax) tmax = t2;
      if (tmin > tmax || tmax < 0.0) return false;
    } else if (-e - h > 1e-5 || h - e < -1e-5) {
      return false;
    }
  }
  return true;
}

int rwtklSegmentPlane(const double* a, const double* b, const double* q, const double* n, double* out,
                      double tol) {
  double ab[3];
  Sub(b, a, ab);
  const double den = rwtklDot(n, ab);
  // Both ends are almost equally far from the plane, so no crossing is computed and each end is
  // tested by its distance. The result is 4 for a segment in the plane, 2 or 3 for a touching a or
  // b; 0 and 4 leave out unwritten.
  if (-tol < den && den < tol) {
    double foot[3];
    const double da = std::fabs(rwtklProjectOntoPlane(a, q, n, foot));
    const double db = std::fabs(rwtklProjectOntoPlane(b, q, n, foot));
    if (da < tol && db < tol) return 4;
    if (da < tol && db > tol) {
      for (int i = 0; i < 3; ++i) out[i] = a[i];
      return 2;
    }
    if (da > tol && db < tol) {
      for (int i = 0; i < 3; ++i) out[i] = b[i];
      return 3;
    }
    return 0;
  }
  double qa[3];
  Sub(q, a, qa);
  // u is the crossing as a fraction of the way from a to b: for a = (0,0,0), b = (0,0,4) and the
  // plane z = 1 it is 1 / 4. From here tol is a fraction too, and a crossing that close to an end
  // returns the end's exact coordinates.
  const double u = rwtklDot(n, qa) / den;
  if (!(-tol < u && u < 1.0 + tol)) return 0;
  if (u < tol) {
    for (int i = 0; i < 3; ++i) out[i] = a[i];
    return 2;
  }
  if (u > 1.0 - tol) {
    for (int i = 0; i < 3; ++i) out[i] = b[i];
    return 3;
  }
  for (int i = 0; i < 3; ++i) out[i] = a[i] + u * ab[i];
  return 1;
}

/*
 * Solves in closed form for the sphere that grows out of R along the measured facet's normal until
 * it meets the other triangle. Compute first takes the sphere tangent to the triangle's plane,
 * then uses the sign of that radius and the place of the touching point to choose between it and
 * the edge and vertex solutions. The helpers mark a missing sphere with a negative value, which
 * Compute turns into false. The formulas hold only for normals of unit length.
 */
#include "compute/rwtklSphereCalculation.h"

#include <cmath>

#include "core/rwtklGeometry.h"
#include "grids/rwtklGridFacet.h"

namespace {

// The distance and normalising helpers of core/rwtklVector without their null checks, with the
// same arithmetic in the same order, here where the compiler can have them inline: the
// calculation runs for every candidate of every search.
inline double Distance(const double* p, const double* q) {
  const double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
  return std::sqrt(rwtklDot(d, d));
}

// Scales a to unit length and returns its former length; 0 (a unchanged) for the zero vector.
inline double NormalizeInPlace(double* a) {
  const double len = std::sqrt(rwtklDot(a, a));
  if (len == 0.0) return 0.0;
  a[0] /= len;
  a[1] /= len;
  a[2] /= len;
  return len;
}

// IsOnSegment with |p0p1| known: the length of p1 - p0 has the bits of that of p0 - p1.
inline bool OnSegment(const double* p0, const double* p1, double length, const double* x) {
  // A point off the line or past an end makes the two legs longer than the segment, so one
  // comparison covers both: ends 0 and 10 with x at 12 give 10 - 12 - 2 = -4.
  return std::fabs(length - Distance(p0, x) - Distance(p1, x)) < 1e-5;
}

}  // namespace

rwtklSphereCalculation::rwtklSphereCalculation(rwtklLibFacet* facet, rwtklLibFacet* other)
    : m_facet(facet), m_other(other) {}

rwtklSphereCalculation::~rwtklSphereCalculation() = default;

double rwtklSphereCalculation::PlaneRadius(const double* r, const double* n, const double* t0,
                                           const double* m) {
  const double mn[3] = {m[0] - n[0], m[1] - n[1], m[2] - n[2]};
  // The centre R + x n must lie x from the plane on the side m points to: (w + x n) . m = x. With
  // m of unit length, x = w . m / (1 - n . m), and m . (m - n) is that divisor.
  const double d = rwtklDot(m, mn);
  if (d != 0.0) {
    const double w[3] = {r[0] - t0[0], r[1] - t0[1], r[2] - t0[2]};
    return rwtklDot(w, m) / d;
  }
  double foot[3];
  return std::fabs(rwtklProjectOntoPlane(r, t0, m, foot)) / 2.0;
}

double rwtklSphereCalculation::VertexRadius(const double* r, const double* n, const double* v) {
  const double w[3] = {v[0] - r[0], v[1] - r[1], v[2] - r[2]};
  // Setting |w - x n| = x cancels the square of x. For R at the origin, n = (0,0,1) and v =
  // (3,0,1) the radius is 10 / 2 = 5, and the centre (0,0,5) is 5 from v.
  const double k = rwtklDot(w, n);
  if (k <= 0.0) return -2.0;
  return rwtklDot(w, w) / (2.0 * k);
}

int rwtklSphereCalculation::SolveQuadratic(double a, double b, double c, double* roots) {
  // EdgeRadius passes mu * mu as a, which vanishes for an edge perpendicular to n; the equation is
  // then solved as linear instead of dividing by a.
  if (a > 1e-5) {
    const double disc = b * b - 4.0 * a * c;
    if (disc == 0.0) {
      roots[0] = -b / (2.0 * a);
      return 1;
    }
    if (disc > 0.0) {
      const double root = std::sqrt(disc);
      roots[0] = (-b - root) / (2.0 * a);
      roots[1] = (root - b) / (2.0 * a);
      return 2;
    }
    return 0;
  }
  if (b > 1e-5) {
    roots[0] = -c / b;
    return 1;
  }
  return 0;
}

bool rwtklSphereCalculation::IsOnSegment(const double* p0, const double* p1, const double* x) {
  return std::fabs(Distance(p0, p1) - Distance(p0, x) - Distance(p1, x)) < 1e-5;
}

double rwtklSphereCalculation::EdgeRadius(const double* r, const double* n, const double* p0,
                                          const double* p1) {
  double e[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  // A segment of zero length has no direction and gives no sphere.
  const double length = NormalizeInPlace(e);
  if (length == 0.0) return -2.0;
  const double w[3] = {p0[0] - r[0], p0[1] - r[1], p0[2] - r[2]};
  const double mu = rwtklDot(n, e);
  const double tau = rwtklDot(w, e);
  double roots[2];
  // The equation sets the centre's distance from the edge's line equal to x. With R at the origin,
  // n = (0,0,1) and the edge (2,-1,2) to (2,1,2), b is 4 and c is -8, so x = 2 and the touching
  // point is (2,0,2).
  const int count = SolveQuadratic(mu * mu, 2.0 * rwtklDot(n, w) - 2.0 * mu * tau,
                                   tau * tau - rwtklDot(w, w), roots);
  double value = -2.0;
  for (int i = 0; i < count; ++i) {
    const double x = roots[i];
    if (!(x > 0.0)) continue;
    const double along = x * mu - tau;
    const double touch[3] = {p0[0] + along * e[0], p0[1] + along * e[1], p0[2] + along * e[2]};
    if (!OnSegment(p0, p1, length, touch)) continue;
    // Roots come smaller first, so a later valid root is the larger one.
    value = x;
  }
  return value;
}

double rwtklSphereCalculation::SmallestRadius(const double* values) {
  double smallest = 999999.0;
  for (int i = 0; i < 6; ++i) {
    // Keeps a helper's -2 from winning as the smallest. A real radius of 999999 or more cannot be
    // told from none and also ends as -1.
    const double v = values[i] < 0.0 ? 999999.0 : values[i];
    if (v < smallest) smallest = v;
  }
  return smallest == 999999.0 ? -1.0 : smallest;
}

bool rwtklSphereCalculation::Compute(double* outRadius, rwtklLibFacet* other) {
  if (!other) other = m_other;
  if (!m_facet || !other) return false;
  double r[3];
  m_facet->GetRayOrigin(r);
  const double* n = m_facet->Normal();
  const double* m = other->Normal();
  const double *t0, *t1, *t2;
  rwtklGridFacetCorners(other, &t0, &t1, &t2);

  const double t = PlaneRadius(r, n, t0, m);
  if (t == -1.0) return false;
  double result;
  if (t < 0.0) {
    const double values[6] = {VertexRadius(r, n, t0), VertexRadius(r, n, t1), VertexRadius(r, n, t2),
                              EdgeRadius(r, n, t0, t1), EdgeRadius(r, n, t1, t2), EdgeRadius(r, n, t0, t2)};
    result = SmallestRadius(values);
  } else {
    const double centre[3] = {r[0] + t * n[0], r[1] + t * n[1], r[2] + t * n[2]};
    // q is where the sphere touches the plane. With equal normals it is R itself, off the plane,
    // but the products with e0 and e1 drop an offset along m, so the region is that of its
    // projection.
    const double q[3] = {centre[0] - t * m[0], centre[1] - t * m[1], centre[2] - t * m[2]};
    const double e0[3] = {t1[0] - t0[0], t1[1] - t0[1], t1[2] - t0[2]};
    const double e1[3] = {t2[0] - t0[0], t2[1] - t0[1], t2[2] - t0[2]};
    const double w[3] = {t0[0] - q[0], t0[1] - q[1], t0[2] - q[2]};
    const double a = rwtklDot(e0, e0), b = rwtklDot(e0, e1), c = rwtklDot(e1, e1);
    const double dd = rwtklDot(e0, w), e = rwtklDot(e1, w);
    const double s = b * e - c * dd, s2 = b * dd - a * e, det = a * c - b * b;
    // Regions of the closest-point scheme: 0 inside, 1/3/5 beyond an edge, 2/4/6 at a vertex.
    int region;
    if (s + s2 <= det) {
      if (s < 0.0 && s2 < 0.0) region = 4;
      else if (s < 0.0) region = 3;
      else if (s2 < 0.0) region = 5;
      else region = 0;
    } else {
      if (s < 0.0) region = 2;
      else if (s2 < 0.0) region = 6;
      else region = 1;
    }
    switch (region) {
      case 0: result = t; break;
      case 1: result = EdgeRadius(r, n, t1, t2); break;
      case 3: result = EdgeRadius(r, n, t0, t2); break;
      case 5: result = EdgeRadius(r, n, t0, t1); break;
      case 2:
        // The two edges that meet at the vertex are tried with it; fmax lets a solution that
        // exists outweigh the -2 of one that does not.
        result = std::fmax(VertexRadius(r, n, t2), std::fmax(EdgeRadius(r, n, t1, t2), EdgeRadius(r, n, t0, t2)));
        break;
      case 4:
        result = std::fmax(VertexRadius(r, n, t0), std::fmax(EdgeRadius(r, n, t0, t1), EdgeRadius(r, n, t0, t2)));
        break;
      default:
        result = std::fmax(VertexRadius(r, n, t1), std::fmax(EdgeRadius(r, n, t0, t1), EdgeRadius(r, n, t1, t2)));
        break;
    }
  }
  // Written as a negation so that NaN is refused together with 0, -1 and -2.
  if (!(result > 0.0)) return false;
  *outRadius = result;
  return true;
}

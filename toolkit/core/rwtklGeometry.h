// Geometric primitives of the toolkit: ray, segment, triangle, box, plane and polygon tests.
//
// Every function is pure: no state, no allocation, no failure beyond its result value. Points and
// directions are arrays of three doubles (x, y, z), boxes six doubles (mins then maxes). Each test
// carries its own tolerance and they differ on purpose: the callers' results depend on them.
// Including this header also brings in the vector, box and matrix helpers. Thread-safe.
#pragma once

#include "core/rwtklBox.h"
#include "core/rwtklMatrix4.h"
#include "core/rwtklVector.h"

// Ray o + t u against the plane n.x + k = 0. False when parallel (|n.u| < 1e-5); otherwise t is
// stored and the result is t > 1e-5 (hits at or behind the origin are rejected).
bool rwtklRayPlane(const double* o, const double* u, const double* n, double k, double* t);
// Ray against the triangle a, b, c with normal n: 1 with the squared hit distance |t u|^2 in
// outSquaredDistance, else 0.
int rwtklRayTriangle(const double* o, const double* u, const double* a, const double* b, const double* c,
                     const double* n, double* outSquaredDistance);
// Inside test by the angle sum (within 0.01 rad of 2 pi), after a box test widened by 1e-5.
bool rwtklPointInTriangle(const double* p, const double* a, const double* b, const double* c);
// Closest point of the triangle to p into out; returns the squared distance (may be a tiny
// negative number through rounding).
double rwtklClosestPointOnTriangle(const double* p, const double* a, const double* b, const double* c,
                                   double* out);
// The triangle comes closer to the centre than r (squared, with 1e-5 slack).
bool rwtklSphereTriangleOverlap(const double* centre, double r, const double* a, const double* b,
                                const double* c);
// When the triangle's distance to p is below best - slack, best takes it and the result is true.
bool rwtklCloserToTriangle(const double* p, const double* a, const double* b, const double* c, double* best,
                           double slack);
// Squared distance from the point p to the box (minimum x, y, z, maximum x, y, z); 0 inside
// (inline: the kd-tree searches measure every node they meet).
inline double rwtklBoxDistanceSquared(const double* p, const double* box) {
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double e = p[i] < box[i] ? box[i] - p[i] : (p[i] > box[i + 3] ? p[i] - box[i + 3] : 0.0);
    sum += e * e;
  }
  return sum;
}
// Solid sphere against solid box: the square distance from the centre to the box is at most r^2
// (inline: the sphere walk tests every node it meets).
inline bool rwtklSphereBoxOverlap(const double* centre, double r, const double* box) {
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    if (centre[i] < box[i]) {
      const double e = centre[i] - box[i];
      sum += e * e;
    } else if (centre[i] > box[i + 3]) {
      const double e = centre[i] - box[i + 3];
      sum += e * e;
    }
  }
  return sum <= r * r;
}
// Plane n.x + k = 0 against the box of half-extents h centred at the origin (1e-8 slack).
bool rwtklPlaneBoxOverlap(const double* n, double k, const double* h);
// Plane through q with normal n against the box (1e-5 slack).
bool rwtklPlaneCutsBox(const double* q, const double* n, const double* box);
// Separating-axis test of the triangle against the box, every comparison with 1e-8 slack.
bool rwtklTriangleBoxOverlap(const double* box, const double* a, const double* b, const double* c);
// Ray o + t u (t >= 0) against the box by the slab method; a ray starting inside hits.
bool rwtklRayHitsBox(const double* o, const double* u, const double* box);
// Segment a-b against the plane through q with normal n. 0 none, 1 proper (out set), 2 at a,
// 3 at b (out set to that end), 4 the segment lies in the plane. Callers pass tol = 1e-5.
int rwtklSegmentPlane(const double* a, const double* b, const double* q, const double* n, double* out,
                      double tol);
// 2-D segments a-b and c-d (x and y only). 0 none, 1 one point (out), 2 a collinear overlap
// (out and outSecond). Points are three doubles; the outputs get z = 0.
int rwtklSegmentIntersect2d(const double* a, const double* b, const double* c, const double* d, double* out,
                            double* outSecond);
// p, collinear with s0-s1, lies between the ends (1e-5 slack), in x or, for a vertical segment, y.
bool rwtklBetweenOnSegment(const double* p, const double* s0, const double* s1);
// Normal of the polygon of n points (right-hand rule); 1 when found, 0 otherwise.
int rwtklPolygonNormal(int n, const double* const* points, double* out);
// p inside the planar 3-D polygon (boundary counts as inside); false without a normal.
bool rwtklPointInPolygon(int n, const double* const* points, const double* p);
// p inside the 2-D polygon (x and y of each point; boundary counts as inside, 1e-9 band).
bool rwtklPointInPolygon2d(int n, const double* const* points, const double* p);

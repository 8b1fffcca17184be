/*
 * Finds the nearest facet along a ray by testing the triangles of all bodies in parallel. The
 * faces are first gathered into one flat list, whose index serves as the tie-breaking order. Each
 * thread then keeps its own best candidate, and these are merged one at a time, so the result does
 * not depend on how the faces were shared out. Clip planes are applied to each hit before it can
 * become a candidate.
 */
#include "thickness/tckFacetPick.h"

#include <cmath>
#include <limits>

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {

// The start values stand for no hit: any finite distance beats infinity, and order stays -1 until
// a hit is accepted.
struct Candidate {
  double t = std::numeric_limits<double>::infinity();
  long order = -1;  // face index in session order
  int facetIndex = -1;
  bool backFace = false;
};

// Two-sided ray-triangle test: t of the hit, or a negative number without one.
double Intersect(const double* o, const double* d, const double* p0, const double* p1, const double* p2) {
  const double e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const double e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
  const double q[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
  // Zero means that the ray runs parallel to the triangle or that the triangle has no area.
  const double det = e1[0] * q[0] + e1[1] * q[1] + e1[2] * q[2];
  if (det == 0.0 || !std::isfinite(det)) return -1.0;
  const double inv = 1.0 / det;
  const double s[3] = {o[0] - p0[0], o[1] - p0[1], o[2] - p0[2]};
  // u and v are the hit's weights along e1 and e2. For the triangle (0,0,0), (1,0,0), (0,1,0) and
  // a ray from (0.25,0.25,-2) along +z, det is -1, u and v are 0.25 and t is 2. The small
  // tolerance keeps a ray through a shared edge from slipping between two facets.
  const double u = (s[0] * q[0] + s[1] * q[1] + s[2] * q[2]) * inv;
  if (u < -1e-12 || u > 1.0 + 1e-12) return -1.0;
  const double r[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
  const double v = (d[0] * r[0] + d[1] * r[1] + d[2] * r[2]) * inv;
  if (v < -1e-12 || u + v > 1.0 + 1e-12) return -1.0;
  const double t = (e2[0] * r[0] + e2[1] * r[1] + e2[2] * r[2]) * inv;
  return t;
}

// A point exactly on a plane is kept, and an empty list keeps every point.
bool Kept(const std::vector<double>& planes, const double* p) {
  for (size_t i = 0; i + 3 < planes.size(); i += 4) {
    if (planes[i] * p[0] + planes[i + 1] * p[1] + planes[i + 2] * p[2] + planes[i + 3] < 0.0) return false;
  }
  return true;
}

}  // namespace

tckFacetPick tckPickFacet(rwtklHandle session, const double origin[3], const double direction[3],
                          const std::vector<double>& clipPlanes, bool capShown) {
  tckFacetPick result;
  if (!session || !origin || !direction) return result;
  std::vector<rwtklLibFace*> faces;
  std::vector<int> faceBody;
  const int bodyCount = rwtklGetBodyCount(session);
  for (int b = 0; b < bodyCount; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    if (!body) continue;
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      faces.push_back(body->GetFace(i));
      // Runs parallel to faces, so a face's list index also gives its body's session index, even
      // after a null body was skipped.
      faceBody.push_back(b);
    }
  }
  const long n = static_cast<long>(faces.size());
  Candidate best;
#pragma omp parallel
  {
    Candidate mine;
#pragma omp for schedule(dynamic, 4) nowait
    for (long f = 0; f < n; ++f) {
      rwtklLibFace* face = faces[static_cast<size_t>(f)];
      const int count = face->GetFacetCount();
      for (int j = 0; j < count; ++j) {
        rwtklLibFacet* facet = face->GetFacet(j);
        const double* p0 = facet->Vertex(0)->Position();
        const double* p1 = facet->Vertex(1)->Position();
        const double* p2 = facet->Vertex(2)->Position();
        const double t = Intersect(origin, direction, p0, p1, p2);
        // Written as a negation so that a NaN distance is dropped together with hits behind the
        // origin.
        if (!(t > 0.0)) continue;
        // Ties go to the earlier facet: the candidates are visited in order per face, and faces
        // compare by their order below.
        if (t > mine.t || (t == mine.t && f >= mine.order)) continue;
        const double hit[3] = {origin[0] + t * direction[0], origin[1] + t * direction[1],
                               origin[2] + t * direction[2]};
        // Tested before the candidate is stored: a hit that is clipped away must not hide a kept
        // one farther along the ray.
        if (!Kept(clipPlanes, hit)) continue;
        const double* nrm = facet->Normal();
        mine.t = t;
        mine.order = f;
        mine.facetIndex = j;
        // The normal points into the material: a ray from outside meets a facet along its
        // normal; a ray against the normal comes from within the material.
        mine.backFace = direction[0] * nrm[0] + direction[1] * nrm[1] + direction[2] * nrm[2] < 0.0;
      }
    }
#pragma omp critical
    {
      // Threads finish in no fixed order, so equal distances are settled by face order here as
      // well.
      if (mine.order >= 0 && (mine.t < best.t || (mine.t == best.t && mine.order < best.order))) best = mine;
    }
  }
  if (best.order < 0) return result;
  rwtklLibFace* face = faces[static_cast<size_t>(best.order)];
  result.body = faceBody[static_cast<size_t>(best.order)];
  result.t = best.t;
  for (int i = 0; i < 3; ++i) result.point[i] = origin[i] + best.t * direction[i];
  if (capShown && best.backFace) {
    result.kind = tckFacetPick::kBackFace;
    return result;
  }
  result.kind = tckFacetPick::kFacet;
  result.facet = face->GetFacet(best.facetIndex);
  return result;
}

/*
 * Collects, as plain points and triangles, what can be drawn for one picked facet. Build works in
 * two halves: the first needs only the facet and its value and yields a ray or a sphere, the
 * second needs the facet's face and yields triangle lists through TriangleOf. Each half fills its
 * part only when its switch is on, so a result can stay empty.
 */
#include "thickness/tckDebugDrawing.h"

#include "mesh/rwtklFacetRayRecord.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "thickness/tckRenderer.h"

namespace {

// 1e9 marks a point the operation did not fill.
bool IsFilled(const double* p) { return p[0] != 1e9 || p[1] != 1e9 || p[2] != 1e9; }

// Shifts the corners along the facet's own normal, so neighbouring facets with different normals
// come apart at their shared edge. With normal (0, 0, -1) and offset 1.5 a corner at z = 10 lands
// at z = 8.5.
tckDebugDrawing::Triangle TriangleOf(const rwtklLibFacet* facet, double offset) {
  tckDebugDrawing::Triangle t{};
  const double* n = facet->Normal();
  for (int corner = 0; corner < 3; ++corner) {
    const double* p = facet->Vertex(corner)->Position();
    for (int a = 0; a < 3; ++a) t[static_cast<size_t>(corner)][static_cast<size_t>(a)] = p[a] + offset * n[a];
  }
  return t;
}

}  // namespace

tckDebugDrawing tckDebugDrawing::Build(const rwtklLibFacet* facet, int method, double sag,
                                       const Switches& switches) {
  tckDebugDrawing d;
  if (!facet) return d;
  const double v = facet->Value();
  if (switches.raySphere && v > 0.0) {
    if (method == 2) {
      double centre[3], radius = 0.0;
      if (tckRenderer::SphereOf(facet, sag, centre, &radius) && radius > 0.0) {
        d.hasSphere = true;
        d.sphereCentre = {centre[0], centre[1], centre[2]};
        d.sphereRadius = radius;
      }
    } else {
      const rwtklFacetRayRecord* record = facet->GetRayRecord();
      if (record && record->rayIndex >= 0 && IsFilled(record->start) && IsFilled(record->end)) {
        // The ray the computation accepted (for five rays not necessarily along the normal).
        d.rayStart = {record->start[0], record->start[1], record->start[2]};
        d.rayEnd = {record->end[0], record->end[1], record->end[2]};
      } else {
        // Origin (0, 0, 5), normal (0, 0, -1) and value 3 give the end (0, 0, 2).
        const double* o = facet->RayOrigin();
        const double* n = facet->Normal();
        d.rayStart = {o[0], o[1], o[2]};
        d.rayEnd = {o[0] + v * n[0], o[1] + v * n[1], o[2] + v * n[2]};
      }
      d.hasRay = true;
    }
  }
  const rwtklLibFace* face = facet->GetFace();
  // Without a face the ray or sphere found above is still returned.
  if (!face) return d;
  const int count = face->GetFacetCount();
  if (switches.tessellation) {
    d.faceTriangles.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
      if (const rwtklLibFacet* f = face->GetFacet(i)) d.faceTriangles.push_back(TriangleOf(f, 0.0));
  }
  if (switches.midSurface) {
    for (int i = 0; i < count; ++i) {
      const rwtklLibFacet* f = face->GetFacet(i);
      // A facet without an opposite wall has no middle.
      if (f && f->Value() > 0.0) d.midSurface.push_back(TriangleOf(f, f->Value() / 2.0));
    }
  }
  return d;
}

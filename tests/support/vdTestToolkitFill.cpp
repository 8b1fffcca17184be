/*
 * Copies a test body into a toolkit body, face by face and triangle by triangle. Each face gets
 * its surface record before its facets, and each triangle's corners are looked up in the face's
 * own point list. Topology comes last, once the facets of all faces are in, since neighbours can
 * lie on different faces.
 */
#include "vdTestToolkitFill.h"

#include "mesh/rwtklFaceSurface.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"

namespace vdtest {
namespace {

rwtklFaceSurface ToToolkit(const SurfaceRecord& s) {
  rwtklFaceSurface r;
  for (int i = 0; i < 3; ++i) {
    r.axis[i] = s.axis[i];
    r.origin[i] = s.origin[i];
  }
  r.radius = s.radius;
  r.secondRadius = s.secondRadius;
  r.type = s.type;
  r.surfaceId = s.surfaceId;
  r.analysisFlag = s.analysisFlag;
  r.convexity = s.convexity;
  return r;
}

void Position(const Point& p, bool asFloats, double* out) {
  if (asFloats) {
    // The float goes back into a double, so 0.1 arrives as about 0.1000000015.
    out[0] = static_cast<float>(p.x);
    out[1] = static_cast<float>(p.y);
    out[2] = static_cast<float>(p.z);
  } else {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
  }
}

}  // namespace

int FillBody(rwtklLibBody* target, const Body& body, int* nextFacetId, const FillOptions& options) {
  if (!target || !nextFacetId) return 0;
  int made = 0;
  long long points = 0;
  for (const Face& f : body.faces) points += static_cast<long long>(f.points.size());
  target->ReserveVertices(static_cast<int>(points < 0x7fffffff ? points : 0x7fffffff));
  for (std::size_t j = 0; j < body.faces.size(); ++j) {
    const Face& f = body.faces[j];
    rwtklLibFace* face = target->AddFace(static_cast<int>(j), 0);
    if (!face) continue;
    const rwtklFaceSurface surface = ToToolkit(f.surface);
    face->SetSurface(&surface);
    for (const Triangle& t : f.triangles) {
      double p0[3], p1[3], p2[3];
      Position(f.points[t.a], options.asFloats, p0);
      Position(f.points[t.b], options.asFloats, p1);
      Position(f.points[t.c], options.asFloats, p2);
      // A refused triangle uses up no id: starting at 12, three triangles with the second refused
      // get 12 and 13, leave *nextFacetId at 14 and return 2.
      if (target->AddTriangle(face, p0, p1, p2, *nextFacetId)) {
        ++*nextFacetId;
        ++made;
      }
    }
  }
  if (options.buildTopology) target->BuildTopology();
  if (options.buildTopology && options.checkOrientation) target->CheckOrientations();
  return made;
}

}  // namespace vdtest

// tckComputation: the edge marks of the sphere method.
//
// A facet at the edge of its face whose sphere value is below the ignore threshold and whose
// sphere touched a neighbouring face (a concave corner, a fillet's run-out) measures no wall: it
// gets the exclusion mark and drops out of the statistics and the region search.
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "thickness/tckComputation.h"
#include "thickness/tckIComputationClient.h"

namespace {

// Cylinder or torus face: a hit on the same concave surface is a real wall.
bool IsCurvedFace(const rwtklLibFace* face) { return face->GetSurfaceType() == 2; }

bool IsThinCandidate(rwtklLibFacet* facet, float threshold, bool curvedFace) {
  const float value = static_cast<float>(facet->GetDisplayValue());
  if (!(value > 0.0f && value < threshold)) return false;
  rwtklLibFacet* hit = facet->GetHitFacet();
  if (!hit) return false;
  const rwtklLibFace* face = facet->GetFace();
  if (curvedFace && face->IsConvex() == 0 && hit->GetFace()->GetSiblingId() == face->GetSiblingId())
    return false;
  return true;
}

// Every facet of the seed's face that is thin and measured its own face's neighbours.
int FlagFaceFacets(rwtklLibFacet* seed, float threshold) {
  rwtklLibFace* face = seed->GetFace();
  const bool curved = IsCurvedFace(face);
  int marked = 0;
  for (int j = 0; j < face->GetFacetCount(); ++j) {
    rwtklLibFacet* facet = face->GetFacet(j);
    if (facet->IsExcluded() || !IsThinCandidate(facet, threshold, curved)) continue;
    if (facet->HitTouchesFace(face)) {
      facet->SetExcluded(1);
      ++marked;
    }
  }
  return marked;
}

}  // namespace

int tckComputation::FlagEdgeFacets(float threshold) {
  rwtklHandle session = m_client->GetSession();
  int marked = 0;
  const int bodyCount = rwtklGetBodyCount(session);
  for (int b = 0; b < bodyCount; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      const bool curved = IsCurvedFace(face);
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        rwtklLibFacet* facet = face->GetFacet(j);
        if (facet->IsExcluded() || !facet->IsOnFaceBoundary()) continue;
        if (!IsThinCandidate(facet, threshold, curved)) continue;
        if (facet->IsRayOriginAtCentroid()) {
          if (facet->HitTouchesFace(face)) {
            facet->SetExcluded(1);
            ++marked;
            marked += FlagFaceFacets(facet, threshold);
          }
          continue;
        }
        rwtklLibVertex* origin = facet->GetRayOriginVertex();
        if (!origin) continue;
        for (int k = 0; k < origin->GetFacetCount(); ++k) {
          rwtklLibFacet* around = origin->GetFacet(k);
          if (around && facet->HitTouchesFace(around->GetFace())) {
            facet->SetExcluded(1);
            ++marked;
            break;
          }
        }
      }
    }
  }
  return marked;
}

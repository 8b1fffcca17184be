/*
 * Finds the reference facets whose gap value passes the filter and leaves the grouping into
 * regions to the base class. Without a host, or without reference bodies, the candidate list is
 * simply empty.
 */
#include "regions/gaCriticalRegionList.h"

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "regions/gaCriticalRegion.h"
#include "regions/vdIRegionHost.h"

vdCriticalRegion* gaCriticalRegionList::CreateRegion(const std::string& name) {
  return new gaCriticalRegion(name, GetHost());
}

void gaCriticalRegionList::CollectAndCreate(Filter filter, double low, double high) {
  std::vector<rwtklLibFacet*> candidates;
  const std::vector<rwtklLibBody*> bodies = GetHost() ? GetHost()->GetReferenceBodies() : std::vector<rwtklLibBody*>();
  for (rwtklLibBody* body : bodies) {
    if (!body) continue;
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      if (!face) continue;
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        rwtklLibFacet* f = face->GetFacet(j);
        if (f && Passes(f->GetValue(), filter, low, high)) candidates.push_back(f);
      }
    }
  }
  // The callback's index is ignored because a gap region needs only its name and host, unlike
  // section regions, which also record where their seed lies.
  CreateFacetRegions(candidates, [this](const std::string& name, std::size_t) { return CreateRegion(name); });
}

/*
 * Gathers the section facets whose displayed value passes the filter and has the base class form
 * regions from them. Facets go to the base as bare pointers, so their face and body indices travel
 * in a second vector that the creation callback consults.
 */
#include "regions/sec3dCriticalRegionList.h"

#include "mesh/rwtklLibFacet.h"
#include "regions/sec3dCriticalRegion.h"
#include "regions/vdIRegionHost.h"
#include "regions/vdISectionFaces.h"

vdCriticalRegion* sec3dCriticalRegionList::CreateSec3DRegion(const std::string& name, const vdSec3DCandidate& candidate) {
  return new sec3dCriticalRegion(name, GetHost(), candidate.face, candidate.body);
}

vdCriticalRegion* sec3dCriticalRegionList::CreateForImport(const std::string& name) {
  return new sec3dCriticalRegion(name, GetHost(), -1, -1);
}

void sec3dCriticalRegionList::CollectAndCreate(Filter filter, double low, double high) {
  vdISectionFaces* faces = GetHost() ? GetHost()->GetSectionFaces() : nullptr;
  std::vector<vdSec3DCandidate> records;
  std::vector<rwtklLibFacet*> candidates;
  const int bodies = faces ? faces->GetBodyCount() : 0;
  for (int b = 0; b < bodies; ++b) {
    for (int s = 0; s < faces->GetSectionFaceCount(b); ++s) {
      for (int i = 0; i < faces->GetFacetCount(b, s); ++i) {
        rwtklLibFacet* f = faces->GetFacet(b, s, i);
        if (!f || !Passes(f->GetDisplayValue(), filter, low, high)) continue;
        // Both vectors grow together, so records[i] describes candidates[i]; adding to one alone
        // would give regions the wrong face or body.
        records.push_back({f, s, b});
        candidates.push_back(f);
      }
    }
  }
  // Index i picks the matching record: for candidate 7 the region takes its face and body from
  // records[7]. The callback holds records by reference, so it is valid only during this call.
  CreateFacetRegions(candidates, [this, &records](const std::string& name, std::size_t i) {
    return CreateSec3DRegion(name, records[i]);
  });
}

#include "regions/tckCriticalRegionList.h"

#include <climits>

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "regions/tckCriticalRegion.h"
#include "regions/vdIRegionHost.h"

vdCriticalRegion* tckCriticalRegionList::CreateRegion(const std::string& name) {
  return new tckCriticalRegion(name, GetHost());
}

void tckCriticalRegionList::CollectAndCreate(Filter filter, double low, double high) {
  rwtklHandle session = GetHost() ? GetHost()->GetSession() : nullptr;
  std::vector<rwtklLibFacet*> candidates;
  const int bodies = rwtklGetBodyCount(session);
  for (int b = 0; b < bodies; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    if (!body) continue;
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      if (!face) continue;
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        rwtklLibFacet* f = face->GetFacet(j);
        if (!f || f->IsExcluded() || f->IsSuppressed()) continue;
        if (Passes(f->GetDisplayValue(), filter, low, high)) candidates.push_back(f);
      }
    }
  }
  CreateFacetRegions(candidates, [this](const std::string& name, std::size_t) { return CreateRegion(name); });
}

void tckCriticalRegionList::MergeRegions(int start, int operation) {
  std::vector<vdCriticalRegion*>& regions = Regions();
  if (start >= static_cast<int>(regions.size())) return;

  // "Region B holds facet f" is asked for every pair of regions. Instead of searching B's items,
  // every facet of the new regions carries its region's tag in its exclusion mark for the time
  // of the merge (the new regions' facets all had a clear mark: they were candidates). Tags lie
  // far below any mark the edge filter writes; every mark is cleared again at the end.
  const int tagBase = INT_MIN + 1;
  std::vector<vdCriticalRegion*> byTag;
  for (std::size_t i = start; i < regions.size(); ++i) {
    const int tag = tagBase + static_cast<int>(byTag.size());
    byTag.push_back(regions[i]);
    for (rwtklEntity* e : regions[i]->GetItems()) static_cast<rwtklLibFacet*>(e)->SetExcluded(tag);
  }
  auto owner = [&](rwtklLibFacet* f) -> vdCriticalRegion* {
    if (!f) return nullptr;
    const long long k = static_cast<long long>(f->IsExcluded()) - tagBase;
    return k >= 0 && k < static_cast<long long>(byTag.size()) ? byTag[static_cast<std::size_t>(k)] : nullptr;
  };

  for (std::size_t i = start; i < regions.size(); ++i) {
    vdCriticalRegion* a = regions[i];
    std::size_t j = i + 1;
    while (j < regions.size()) {
      vdCriticalRegion* b = regions[j];
      rwtklLibFacet* fa = static_cast<rwtklLibFacet*>(a->GetExtremeItem());
      rwtklLibFacet* fb = static_cast<rwtklLibFacet*>(b->GetExtremeItem());
      bool merge = false;
      if (fa && fb) {
        if (owner(fa->GetHitFacet()) == b && owner(fb->GetHitFacet()) == a)
          merge = true;
        else if (fa->GetFace() == fb->GetFace() && fa->HitsSameFacesAs(fb))
          merge = true;
      }
      if (!merge) {
        ++j;
        continue;
      }
      static_cast<tckCriticalRegion*>(a)->MergeDetected(*static_cast<tckCriticalRegion*>(b), operation);
      // B's facets belong to A from now on; A is never merged into another region later.
      for (vdCriticalRegion*& r : byTag)
        if (r == b) r = a;
      DeleteAt(static_cast<int>(j));
    }
  }

  for (std::size_t i = start; i < regions.size(); ++i) {
    for (rwtklEntity* e : regions[i]->GetItems()) static_cast<rwtklLibFacet*>(e)->SetExcluded(0);
    regions[i]->SetName(AreaName(static_cast<int>(i)));
  }
}

// Region growth of the detection road: facets by the facets around their vertices, section
// edges by shared end points.
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "regions/vdCriticalRegion.h"
#include "regions/vdCriticalRegionList.h"

void vdCriticalRegionList::CreateFacetRegions(const std::vector<rwtklLibFacet*>& candidates, const MakeRegion& make) {
  for (rwtklLibFacet* f : candidates) f->SetExcluded(kCandidateMark);
  // Numbering continues from the present count: an empty list starts at "Area.0", one with three
  // regions at "Area.3".
  int number = GetCount();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    rwtklLibFacet* seed = candidates[i];
    // Already taken into an earlier region, so it must not seed another.
    if (seed->IsExcluded() != kCandidateMark) continue;
    vdCriticalRegion* region = make(AreaName(number), i);
    if (!region) break;
    ++number;
    region->AddItem(seed);
    seed->SetExcluded(0);
    // Breadth first: the region's items are the queue, in the order they joined.
    for (std::size_t head = 0; head < region->GetItems().size(); ++head) {
      // Read by index because AddItem lengthens the list while it is being walked.
      rwtklLibFacet* f = static_cast<rwtklLibFacet*>(region->GetItems()[head]);
      rwtklLibVertex* const* v = f->GetVertices();
      for (int k = 0; k < 3; ++k) {
        const int n = v[k]->GetFacetCount();
        for (int j = 0; j < n; ++j) {
          rwtklLibFacet* g = v[k]->GetFacet(j);
          // Skips facets that are no candidates as well as those already taken. Sharing one vertex
          // is enough to join.
          if (g->IsExcluded() != kCandidateMark) continue;
          region->AddItem(g);
          // Cleared on joining, not on being visited, since the same facet is met again through
          // its other vertices.
          g->SetExcluded(0);
        }
      }
    }
    // Area and drawing need the complete item list, so they wait until growth has ended.
    region->ComputeArea();
    region->PrepareDraw();
    Append(region);
  }
  // Only reached when a region could not be made: no candidate keeps the mark.
  for (rwtklLibFacet* f : candidates)
    if (f->IsExcluded() == kCandidateMark) f->SetExcluded(0);
}

void vdCriticalRegionList::CreateEdgeRegions(const std::vector<vdSec2DCandidate>& candidates) {
  // Overwrites the edge's id, which is not restored: candidates end the pass with 0.
  for (const vdSec2DCandidate& c : candidates) c.edge->SetId(kCandidateMark);
  int number = GetCount();
  for (const vdSec2DCandidate& seed : candidates) {
    if (seed.edge->GetId() != kCandidateMark) continue;
    vdCriticalRegion* region = CreateSec2DRegion(AreaName(number), seed);
    if (!region) break;
    ++number;
    region->AddItem(seed.edge);
    seed.edge->SetId(0);
    for (std::size_t head = 0; head < region->GetItems().size(); ++head) {
      rwtklEdge* e = static_cast<rwtklEdge*>(region->GetItems()[head]);
      // Each queued edge is tested against every candidate, so the cost grows with the square of
      // their number.
      for (const vdSec2DCandidate& c : candidates) {
        // The id is tested first, which spares the geometric test for edges already taken.
        if (c.edge->GetId() == 0 || !c.edge->Intersect(e)) continue;
        region->AddItem(c.edge);
        c.edge->SetId(0);
      }
    }
    region->ComputeArea();
    region->PrepareDraw();
    Append(region);
  }
  for (const vdSec2DCandidate& c : candidates)
    if (c.edge->GetId() == kCandidateMark) c.edge->SetId(0);
}

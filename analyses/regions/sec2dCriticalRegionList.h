// sec2dCriticalRegionList: the Section 2D region list (kind 1). Candidates are the edges of the
// loops of every section face of every body (outer loop first, then the inner loops), valued by
// their displayed value; a region grows over candidate edges that share an end point, and
// records the loop, section face and body of its seed.
#pragma once

#include "regions/vdSectionCriticalRegionList.h"

class sec2dCriticalRegionList : public vdSectionCriticalRegionList {
 public:
  explicit sec2dCriticalRegionList(vdIRegionHost* host) : vdSectionCriticalRegionList(vdKindSection2D, host) {}

  vdCriticalRegion* CreateSec2DRegion(const std::string& name, const vdSec2DCandidate& candidate) override;

 protected:
  void CollectAndCreate(Filter filter, double low, double high) override;
  vdCriticalRegion* CreateForImport(const std::string& name) override;
};

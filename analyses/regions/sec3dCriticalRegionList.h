// sec3dCriticalRegionList: the Section Thickness region list (kind 2). Candidates are the facets
// of every section face of every body (the host's section faces), valued by their displayed
// value; each region lies on one section face.
#pragma once

#include "regions/vdSectionCriticalRegionList.h"

class sec3dCriticalRegionList : public vdSectionCriticalRegionList {
 public:
  explicit sec3dCriticalRegionList(vdIRegionHost* host) : vdSectionCriticalRegionList(vdKindSection3D, host) {}

  vdCriticalRegion* CreateSec3DRegion(const std::string& name, const vdSec3DCandidate& candidate) override;

 protected:
  void CollectAndCreate(Filter filter, double low, double high) override;
  vdCriticalRegion* CreateForImport(const std::string& name) override;
};

// gaCriticalRegionList: the Gap Analysis' region list (kind 3). Candidates are the facets of the
// reference bodies (the bodies that receive the gap values), valued by their computed gap; no
// flags are examined and no regions are merged. Draws blended, with the view's cap flag.
#pragma once

#include "regions/vdCriticalRegionList.h"

class gaCriticalRegionList : public vdCriticalRegionList {
 public:
  explicit gaCriticalRegionList(vdIRegionHost* host) : vdCriticalRegionList(vdKindGap, host) {}

  vdCriticalRegion* CreateRegion(const std::string& name) override;
  void Draw() override { DrawBlended(false); }
  void DrawForPicking() override { DrawBlended(true); }

 protected:
  void CollectAndCreate(Filter filter, double low, double high) override;
  vdCriticalRegion* CreateForImport(const std::string& name) override { return CreateRegion(name); }
};

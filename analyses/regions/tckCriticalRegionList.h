// tckCriticalRegionList: the Thickness Checker's region list (kind 0). Candidates are the
// facets of every body of the host's session, except excluded and suppressed ones, valued by
// their displayed value. After each pass the two opposite walls of one thin spot, found as two
// regions, are merged into one. Draws blended, with the view's cap flag.
#pragma once

#include "regions/vdCriticalRegionList.h"

class tckCriticalRegionList : public vdCriticalRegionList {
 public:
  explicit tckCriticalRegionList(vdIRegionHost* host) : vdCriticalRegionList(vdKindThickness, host) {}

  vdCriticalRegion* CreateRegion(const std::string& name) override;
  void Draw() override { DrawBlended(false); }
  void DrawForPicking() override { DrawBlended(true); }

 protected:
  void CollectAndCreate(Filter filter, double low, double high) override;
  // Two regions stand for one thin spot when each holds the opposite-wall facet of the other's
  // extreme facet, or when their extreme facets lie on one face and hit one face. The later one
  // is merged into the earlier; then the regions from the start are renamed by their index.
  void MergeRegions(int start, int operation) override;
  vdCriticalRegion* CreateForImport(const std::string& name) override { return CreateRegion(name); }
};

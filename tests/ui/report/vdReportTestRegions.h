// A thickness region list for the report tests (kept apart from the panel headers: the region and
// panel headers each define their own colour helper).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "regions/vdICriticalRegionList.h"

struct vdTestRegion {
  std::string name;
  bool selected = false;
  float minimum = 0.0f, maximum = 0.0f;
  double area = 0.0;
  std::string comment;
};
std::unique_ptr<vdICriticalRegionList> vdMakeTestRegionList(const std::vector<vdTestRegion>& regions);

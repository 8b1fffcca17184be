// vdCriticalRegionState: where a section region's items lie, by index, so that the region can be
// bound again to a rebuilt section (the section lists save one per region before a rebuild and
// restore from it afterwards).
//
// Plain value. Indices: body, section face, loop (Section 2D; -1 the outer loop), the extreme
// item (facet id for Section Thickness, edge index in its loop for Section 2D; -1 none) and
// every item the same way, in the region's order.
#pragma once

#include <cstdint>
#include <vector>

struct vdCriticalRegionState {
  int32_t body = -1;
  int32_t face = -1;
  int32_t loop = -1;
  int32_t extreme = -1;
  std::vector<int32_t> items;
};

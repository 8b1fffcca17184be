// vdFacetCriticalRegion: what the regions made of facets share (thickness, gap and Section
// Thickness regions): the box of the facet corners, the area as the sum of facet areas, and the
// location at the extreme facet's ray origin with its normal.
//
// Items are rwtklLibFacet pointers (stored as entities). Ownership and threads as the base.
#pragma once

#include "regions/vdCriticalRegion.h"

class rwtklLibFacet;

class vdFacetCriticalRegion : public vdCriticalRegion {
 public:
  void Select(double* normal) override;
  bool GetLocation(double* point, double* normal) override;
  void ComputeArea() override;

  rwtklLibFacet* GetExtremeFacet() const;
  rwtklLibFacet* GetFacet(int index) const;

 protected:
  using vdCriticalRegion::vdCriticalRegion;
  void GrowBoxBy(rwtklEntity* item) override;
};

/*
 * Derives a region's area, location and box from the geometry of its facets. The items are held as
 * general entities and cast back without a check, so every item added, and the extreme item too,
 * must be an rwtklLibFacet.
 */
#include "regions/vdFacetCriticalRegion.h"

#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

rwtklLibFacet* vdFacetCriticalRegion::GetExtremeFacet() const { return static_cast<rwtklLibFacet*>(GetExtremeItem()); }

rwtklLibFacet* vdFacetCriticalRegion::GetFacet(int index) const { return static_cast<rwtklLibFacet*>(GetItems()[index]); }

// Without an extreme item the region is still selected, but normal keeps the caller's values.
void vdFacetCriticalRegion::Select(double* normal) {
  SetSelectedFlag();
  ApplyColor();
  if (rwtklLibFacet* f = GetExtremeFacet()) f->GetNormal(normal);
}

bool vdFacetCriticalRegion::GetLocation(double* point, double* normal) {
  rwtklLibFacet* f = GetExtremeFacet();
  if (!f) return false;
  f->GetRayOrigin(point);
  f->GetNormal(normal);
  return true;
}

// Sums afresh and replaces the stored area, so it can be repeated after items change; no items
// give 0.
void vdFacetCriticalRegion::ComputeArea() {
  double area = 0.0;
  for (rwtklEntity* item : GetItems()) area += static_cast<rwtklLibFacet*>(item)->GetArea();
  SetArea(area);
}

// The three corners suffice, because a flat triangle never reaches beyond them.
void vdFacetCriticalRegion::GrowBoxBy(rwtklEntity* item) {
  rwtklLibVertex* const* v = static_cast<rwtklLibFacet*>(item)->GetVertices();
  double p[3];
  for (int k = 0; k < 3; ++k) {
    v[k]->GetPosition(p);
    GrowBox(p);
  }
}

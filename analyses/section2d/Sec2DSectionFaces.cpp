/*
 * Finds a facet by comparing ids one by one, so an id is never used as an index.
 */
#include "section2d/Sec2DSectionFaces.h"

#include "mesh/rwtklLibFacet.h"

rwtklLibFacet* Sec2DSectionFaces::FindFacet(int body, int face, int id) const {
  rwtklSectionFace* f = Face(body, face);
  for (int i = 0; f && i < f->GetFacetCount(); ++i)
    if (rwtklLibFacet* facet = f->GetFacet(i); facet && facet->GetId() == id) return facet;
  return nullptr;
}

// Inline part of gaResults.h.
#pragma once

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"

template <typename Visit>
void gaForEachFacet(const gaBodyList& bodies, Visit&& visit) {
  for (rwtklLibBody* body : bodies) {
    if (!body) continue;
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      if (!face) continue;
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        rwtklLibFacet* facet = face->GetFacet(j);
        if (facet) visit(facet);
      }
    }
  }
}

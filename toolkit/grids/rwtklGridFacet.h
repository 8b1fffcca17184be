// Facet access of the search grids: the few facts a grid reads of a facet (box, the three vertex
// positions, unit normal, centroid), gathered here so that the grid code reads them one way and
// without virtual calls in its inner loops.
//
// Positions are in the units the facets have while the grid is in use (see rwtklGrid.h). The
// functions only read the facet; they are safe to call from several threads at once.
#pragma once

#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

// Minima then maxima of the three vertex positions.
inline void rwtklGridFacetBox(rwtklLibFacet* facet, double* box) { facet->GetBox(box); }

// The three vertex positions in stored order.
inline void rwtklGridFacetTriangle(const rwtklLibFacet* facet, double* a, double* b, double* c) {
  const double* p0 = facet->Vertex(0)->Position();
  const double* p1 = facet->Vertex(1)->Position();
  const double* p2 = facet->Vertex(2)->Position();
  for (int i = 0; i < 3; ++i) {
    a[i] = p0[i];
    b[i] = p1[i];
    c[i] = p2[i];
  }
}

// Pointers to the three vertex positions (no copy).
inline void rwtklGridFacetCorners(const rwtklLibFacet* facet, const double** a, const double** b,
                                  const double** c) {
  *a = facet->Vertex(0)->Position();
  *b = facet->Vertex(1)->Position();
  *c = facet->Vertex(2)->Position();
}

inline void rwtklGridFacetNormal(const rwtklLibFacet* facet, double* normal) {
  const double* n = facet->Normal();
  normal[0] = n[0];
  normal[1] = n[1];
  normal[2] = n[2];
}

inline void rwtklGridFacetCentroid(const rwtklLibFacet* facet, double* centroid) {
  const double* c = facet->Centroid();
  centroid[0] = c[0];
  centroid[1] = c[1];
  centroid[2] = c[2];
}

// The facet's own box test (triangle against the box grown by 5e-6).
inline bool rwtklGridFacetInBox(rwtklLibFacet* facet, const double* box) { return facet->IsInBox(box); }

// Sec2DSectionFaces: the section faces of a toolkit session as the section region lists and
// regions see them (vdISectionFaces): bodies and section faces by index, the loops of a face
// (-1 the outer loop, 0.. the inner loops) and, for the facet-based section, its facets.
//
// Holds the session handle only; every answer is read from the session at the call, so it stays
// right across new cuts. Null for anything that does not exist. User-interface thread only.
#pragma once

#include "section/SecSectionFaces.h"

class Sec2DSectionFaces : public SecSessionSectionFaces {
 public:
  explicit Sec2DSectionFaces(rwtklHandle session = nullptr) : SecSessionSectionFaces(session) {}

  // The facet of that id among the face's facets, whatever order their ids run in.
  rwtklLibFacet* FindFacet(int body, int face, int id) const override;
};

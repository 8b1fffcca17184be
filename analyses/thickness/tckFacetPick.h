// tckFacetPick: the facet of the session under a pick ray, for the Thickness Checker's probe.
//
// The ray (origin, direction, model units) comes from the view's camera through a window pixel;
// every facet of every body is tested on both sides, and the nearest hit in front of the origin
// that every clip plane keeps wins (a plane (a, b, c, d) keeps the points with
// a x + b y + c z + d >= 0, as GL clips). With the cap shown, the clipped model shows its back
// faces as the cap: when the nearest hit is a facet seen from inside the material, the pick says
// so (kBackFace) and gives no facet. Equal distances go to the first facet in body, face and
// facet order, so a pick is reproducible.
//
// What was hit is told by the kind, never by a facet id: ids repeat across bodies and any id is
// a valid facet, so no id value can stand for "nothing" or "a back face".
//
// Pure arithmetic on the session (no GL); the face pass runs in parallel. The session's facets
// must not change meanwhile.
#pragma once

#include <vector>

#include "api/rwtklInterface.h"

class rwtklLibFacet;

struct tckFacetPick {
  enum Kind { kNothing = 0, kFacet = 1, kBackFace = 2 };
  Kind kind = kNothing;
  rwtklLibFacet* facet = nullptr;  // kFacet only
  int body = -1;                   // body index of the hit (kFacet and kBackFace)
  double t = 0.0;                  // ray parameter of the hit: origin + t * direction
  double point[3] = {0, 0, 0};     // model point of the hit
};

// clipPlanes: four doubles per plane, may be empty.
tckFacetPick tckPickFacet(rwtklHandle session, const double origin[3], const double direction[3],
                          const std::vector<double>& clipPlanes, bool capShown);

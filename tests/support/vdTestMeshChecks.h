// Checks of a Body's triangle shell: closedness, orientation, volume, triangle quality.
//
// Positions are compared exactly (bit for bit) across the faces of the body, as the fixtures make
// shared positions identical; a caller that perturbed points should expect open edges. Pure
// functions, thread-safe.
#pragma once

#include "vdTestPart.h"

namespace vdtest {

struct EdgeReport {
  long long edges = 0;          // distinct undirected edges
  long long notTwice = 0;       // edges used by one triangle or by more than two
  long long sameDirection = 0;  // edges used twice in the same direction (inconsistent winding)
  long long degenerate = 0;     // triangles with two equal positions
};

EdgeReport CheckEdges(const Body& body);

// True when every edge is shared by exactly two triangles running it in opposite directions.
bool IsClosedAndConsistent(const Body& body);

// Volume enclosed by the body's triangles (divergence theorem); positive for outward winding.
double SignedVolume(const Body& body);

// Area of all triangles of the body.
double SurfaceArea(const Body& body);

// Triangles whose longest edge squared exceeds `ratio` times their area (the toolkit's sliver
// test uses 60), or that have no area.
long long BadTriangleCount(const Body& body, double ratio = 60.0);

// Outward unit normal (right-handed over the stored order) of triangle t of face f.
Point TriangleNormal(const Face& f, const Triangle& t);

}  // namespace vdtest

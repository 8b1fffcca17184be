// Fills toolkit bodies and sessions from a test Part, the way the .vd model loader does: one
// toolkit body per part body (ids from 0), one face per face with its surface record, one facet
// per triangle with facet ids running across the whole part (a triangle that collapses when its
// points merge takes no id), then the body's topology and the facets' orientation check.
// By default points are rounded to float first, so a filled session holds exactly the geometry
// of the part written as a .vd file and read back. The toolkit objects belong to the session
// (or to the caller for a body it made); call on one thread.
#pragma once

#include "api/rwtklInterface.h"
#include "vdTestPart.h"

class rwtklLibBody;

namespace vdtest {

struct FillOptions {
  bool asFloats = true;          // round points to float32 as a .vd file stores them
  bool buildTopology = true;     // neighbours and neighbour faces
  bool checkOrientation = true;  // the loader's orientation check (needs the topology)
};

// Adds the faces and facets of `body` to `target`. Facet ids start at *nextFacetId, which is
// advanced past the facets made. Returns the number of facets made.
int FillBody(rwtklLibBody* target, const Body& body, int* nextFacetId,
             const FillOptions& options = FillOptions());

// Adds every body of the part to the session (rwtklAddBody with id = index, user value 0, no
// mesh file, scale 1). Returns the number of facets made, or -1 when the session gave no body.
int FillSession(rwtklHandle h, const Part& part, const FillOptions& options = FillOptions());

}  // namespace vdtest

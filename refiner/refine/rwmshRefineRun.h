// rwmshRunRefinement: one whole refinement of a triangulation record, as rwmshRefineTriangulation
// does it, with the refiner's observer and element cap open to tests.
//
// Checks the input, builds the refiner's mesh, marks the edges, refines (again with the crease
// marks beside slivers relaxed within 5, then 10 degrees while more than 5 % of the faces are
// slivers) and copies the result out. Returns 1 and the refined record in *output, or 0 with
// *output untouched. Allocation failures propagate as exceptions (the outside interface catches
// them).
#pragma once

#include "api/rwmshTriangulation3d.h"
#include "refine/rwmshRefiner.h"

int rwmshRunRefinement(const rwmshTriangulation3d& input, double target, rwmshTriangulation3d** output,
                       int mode, const rwmshRefiner::Observer& observer = {},
                       int elementLimit = rwmshMaxElements);

// rwmshInterface: the mesh refiner's outside interface.
//
// The refiner takes one triangulated surface patch and returns a copy in which every edge at least
// 1.25 times the target length has been split at its midpoint, level by level, with edge swaps
// after every level that keep the triangles well shaped. Boundary edges and creases (faces more
// than 2 degrees apart) are split first and never swapped, so the patch keeps its outline.
//
// Plain functions: no exception leaves them (an allocation failure inside a run makes it fail),
// nothing is shared between calls, any thread may call them for its own records. Each run
// writes its progress lines to standard output ("Refinement level N", "Swapping edges", and the
// sliver count), each followed by a line end and a flush.
//
// Input that the refiner refuses (result 0, nothing allocated): no points or no triangles, a
// target below 1e-6 or not a number, a null array, a point index outside the record, a point
// coordinate that is not finite or beyond 1e150 in size, a triangle with two corners on one point
// (after merging points closer than 1e-6 on every axis), an edge with a third triangle, two
// triangles running along their shared edge in the same direction, and a run that would make
// 2^22 or more vertices, edges or triangles.
#pragma once

#include "api/rwmshTriangulation3d.h"

// Refines `input` to `target` (model units). Mode 0 needs a consistently oriented patch whose
// neighbouring triangles never turn by more than 90 degrees against each other; mode 1 accepts
// folded patches and lets edges beside badly shaped triangles be swapped. On success returns 1
// and leaves the refined triangulation in *output: a new record when *output is null, otherwise
// the caller's record, whose point and triangle pointers are replaced by new arrays (the old
// ones are not freed). The output lists every input point that did not merge into an earlier one
// first, in input order, then the new midpoints; triangles keep the input's orientation.
// Returns 0 on failure, with *output untouched.
int rwmshRefineTriangulation(const rwmshTriangulation3d* input, double target, rwmshTriangulation3d** output,
                             int mode);

// Mode 0, and mode 1 when mode 0 fails. *output must be null on entry. Returns 1 when *output
// holds a refined triangulation with more triangles than the input; 0 otherwise, where *output
// is either null or an unrefined copy that the caller still frees (rwmshDeleteTriangulation).
int rwmshRefineWithFallback(const rwmshTriangulation3d* input, double target, rwmshTriangulation3d** output);

// out = a - b on three doubles; returns out.
double* rwmshSubtract(double* out, const double* a, const double* b);

// The length of a three-double vector; 0 when its squared length lies within
// 2.220446049250313e-16 of 0.
double rwmshLength(const double* a);

// The one place where the plug-in calls the triangle-mesh refiner: a face's host triangulation
// in, the refined points and triangles out.
#pragma once

#include <vector>

// Refines the face so that its edges approach the step: mode 0 first, mode 1 when that fails.
// False when neither mode gave a triangulation (the caller then writes the host's own). A step
// that is not positive means no limit: nothing is refined and the answer is false.
bool vdRefineFace(const double* points, int pointCount, const int* triangles, int triangleCount, double step,
                  std::vector<double>* outPoints, std::vector<int>* outTriangles);

/*
 * Hands a face's arrays to the rwmsh refiner, trying two modes, and copies the result into the
 * caller's vectors before freeing it.
 */
#include "tessellation/vdFaceRefiner.h"

#include "api/rwmshInterface.h"

bool vdRefineFace(const double* points, int pointCount, const int* triangles, int triangleCount, double step,
                  std::vector<double>* outPoints, std::vector<int>* outTriangles) {
  if (!(step > 0.0)) return false;
  rwmshTriangulation3d in{const_cast<double*>(points), pointCount, const_cast<int*>(triangles), triangleCount};
  rwmshTriangulation3d* out = nullptr;
  int ok = rwmshRefineTriangulation(&in, step, &out, 0);
  if (!ok) {
    // Whatever the first try left in out is released and the pointer cleared before mode 1 uses it
    // again.
    rwmshDeleteTriangulation(out);
    out = nullptr;
    ok = rwmshRefineTriangulation(&in, step, &out, 1);
  }
  if (!ok || !out) {
    rwmshDeleteTriangulation(out);
    return false;
  }
  outPoints->assign(out->points, out->points + 3 * static_cast<long long>(out->pointCount));
  outTriangles->assign(out->triangles, out->triangles + 3 * static_cast<long long>(out->triangleCount));
  rwmshDeleteTriangulation(out);
  return true;
}

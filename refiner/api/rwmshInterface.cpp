/*
 * Guards the refinement run with null checks and a catch-all, and adds a two-step retry on top,
 * along with record disposal and two small vector helpers.
 */
#include "api/rwmshInterface.h"

#include <cmath>

#include "refine/rwmshRefineRun.h"

void rwmshDeleteTriangulation(rwmshTriangulation3d* record) {
  if (record == nullptr) return;
  delete[] record->points;
  delete[] record->triangles;
  delete record;
}

int rwmshRefineTriangulation(const rwmshTriangulation3d* input, double target, rwmshTriangulation3d** output,
                             int mode) {
  if (input == nullptr || output == nullptr) return 0;
  // Nothing may leave the refiner as an exception: running out of memory fails the run.
  try {
    return rwmshRunRefinement(*input, target, output, mode);
  } catch (...) {
    return 0;
  }
}

int rwmshRefineWithFallback(const rwmshTriangulation3d* input, double target, rwmshTriangulation3d** output) {
  // A non-null *output is refused because the retry below deletes whatever it holds.
  if (input == nullptr || output == nullptr || *output != nullptr) return 0;
  int result = rwmshRefineTriangulation(input, target, output, 0);
  if (result == 0) {
    rwmshDeleteTriangulation(*output);
    *output = nullptr;
    result = rwmshRefineTriangulation(input, target, output, 1);
  }
  // A run that added no triangles counts as failure: 12 in and 12 out returns 0, with the record
  // left in *output for the caller to free.
  if (*output != nullptr && input->triangleCount >= (*output)->triangleCount) return 0;
  return result;
}

// Works per component, so out may be the same array as a or b.
double* rwmshSubtract(double* out, const double* a, const double* b) {
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
  return out;
}

double rwmshLength(const double* a) {
  const double squared = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
  // The limit applies to the square, so lengths up to about 1.49e-8 become 0: 1e-8 gives 0, 2e-8
  // is kept.
  if (std::fabs(squared) <= 2.220446049250313e-16) return 0.0;
  return std::sqrt(squared);
}

#include "grids/rwtklGrid.h"

#include <cmath>

#include "core/rwtklVector.h"

rwtklGrid::~rwtklGrid() = default;

int rwtklGrid::IsValid() { return 1; }

rwtklLibFacet* rwtklGrid::LastHit(const double*, const double*, double*) { return nullptr; }

bool rwtklGrid::NearestFacetWithin(const double*, double*, rwtklLibFacet**, double) { return false; }

double rwtklGrid::GetCellSize() { return 0.0; }

int rwtklGrid::SlicePlane(const double*, const double*, rwtklLoopList*) { return -1; }

rwtklLibFacet* rwtklGrid::NearestFacetAt(const double*, double*) { return nullptr; }

void rwtklGrid::CollectCellsAt(const double*, vdPtrArray*) {}

// Bisection between the ray origin A and the end point B. The first sphere is shrunk by half the
// minimum thickness so that a wall exactly at B does not touch it; every later sphere passes
// through A, its centre moving towards B while the spheres stay empty and back while they touch.
double rwtklGrid::LargestFreeSegment(rwtklOperationParams* params, rwtklLibFacet* facet,
                                     const double* rayOrigin, double* endPoint) {
  const double m = params ? params->m_minThickness : 0.0;
  const double* a = rayOrigin;
  double lower[3] = {a[0], a[1], a[2]};
  double centre[3] = {(a[0] + endPoint[0]) * 0.5, (a[1] + endPoint[1]) * 0.5,
                      (a[2] + endPoint[2]) * 0.5};
  double r = rwtklDistance(a, endPoint) / 2.0 - m / 2.0;
  const double tolerance = m / 2.0 - 1e-5;
  double next = r;
  for (int tests = 1;; ++tests) {
    if (IsSphereEmpty(facet, a, centre, r)) {
      for (int i = 0; i < 3; ++i) lower[i] = centre[i];
    } else {
      for (int i = 0; i < 3; ++i) endPoint[i] = centre[i];
    }
    for (int i = 0; i < 3; ++i) centre[i] = (lower[i] + endPoint[i]) * 0.5;
    next = rwtklDistance(centre, a);
    if (std::fabs(r - next) > tolerance && tests < 21) {
      r = next;
      continue;
    }
    return next;
  }
}

void rwtklDeleteGrid(rwtklGrid** grid) {
  if (grid && *grid) {
    delete *grid;
    *grid = nullptr;
  }
}

void rwtklGridPointFromModel(const double* modelPoint, double unitScale, double* gridPoint) {
  const double s = unitScale > 0.0 ? unitScale : 1.0;
  for (int i = 0; i < 3; ++i) gridPoint[i] = modelPoint[i] * s;
}

double rwtklGridDistanceToModel(double gridDistance, double unitScale) {
  const double s = unitScale > 0.0 ? unitScale : 1.0;
  return gridDistance / s;
}

// The grid factory and the constructors that take their geometry from a body.
#include "grids/rwtklGrid.h"
#include "grids/rwtklKdTreeGrid.h"
#include "grids/rwtklMultiGrid.h"
#include "grids/rwtklTwoLevelGrid.h"
#include "grids/rwtklUniformGrid.h"
#include "mesh/rwtklLibBody.h"

#include <omp.h>

#include <vector>

#include "compute/rwtklCompute.h"
#include "grids/rwtklDefaultInit.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"

namespace {
// The body's box, or the empty box (mins 1e9, maxes -1e9) without a body.
void BodyBox(rwtklLibBody* body, double* box) {
  for (int i = 0; i < 6; ++i) box[i] = i < 3 ? 1e9 : -1e9;
  // Without a body the box stays inverted, minima above maxima, which only the kd-tree constructor
  // below lets through.
  if (body) body->GetBox(box);
}
}  // namespace

rwtklUniformGrid::rwtklUniformGrid(rwtklLibBody* body, double cellSize) {
  if (!body) return;
  double box[6];
  BodyBox(body, box);
  // The body supplies only box and facet count here; its facets still have to be filed through
  // Insert.
  Build(box, cellSize, body->GetFacetCount());
}

rwtklTwoLevelGrid::rwtklTwoLevelGrid(rwtklLibBody* body, double cellSize) {
  if (!body) return;
  double box[6];
  BodyBox(body, box);
  InitTop(box, body->GetTotalArea(), cellSize);
}

rwtklKdTreeGrid::rwtklKdTreeGrid(rwtklLibBody* body) {
  double box[6];
  BodyBox(body, box);
  // Init runs even without a body, so the root node exists; the mean size 0.0 then leaves the
  // minimum node volume to the box extent alone.
  Init(box, body ? rwtklBodyMeanFacetSize(body) : 0.0);
}

double rwtklBodyMeanFacetSize(rwtklLibBody* body) {
  if (!body) return 0.0;
  std::vector<rwtklLibFacet*> facets;
  facets.reserve(static_cast<size_t>(body->GetFacetCount()));
  // Face by face order fixes the order of the later sum, and with it the last bits of the mean.
  for (int i = 0; i < body->GetFaceCount(); ++i) {
    rwtklLibFace* face = body->GetFace(i);
    for (int k = 0; k < face->GetFacetCount(); ++k) facets.push_back(face->GetFacet(k));
  }
  return rwtklMeanFacetSize(facets);
}

double rwtklMeanFacetSize(const std::vector<rwtklLibFacet*>& facets) {
  const long n = static_cast<long>(facets.size());
  // Avoids dividing zero by zero for an empty list.
  if (n == 0) return 0.0;
  rwtklFillVector<double> longest(facets.size());  // every entry set below
  const bool serial = rwtklSerialRequested();
#pragma omp parallel for schedule(static) if (!serial)
  // Each iteration writes only its own slot, so the threads need no lock.
  for (long i = 0; i < n; ++i) longest[static_cast<size_t>(i)] = facets[static_cast<size_t>(i)]->GetLongestEdge();
  // Summed in body order, as facet by facet.
  double sum = 0.0;
  // Kept on one thread because floating-point addition depends on order; a parallel reduction
  // could change the result with the thread count. Edges 3, 4 and 5 give 12 / 3 = 4.
  for (double l : longest) sum += l;
  return sum / static_cast<double>(n);
}

rwtklMultiGrid::rwtklMultiGrid(rwtklLibBody* body, double cellSize) {
  if (!body) return;
  double box[6];
  BodyBox(body, box);
  Build(box, cellSize);
}

rwtklGrid* rwtklCreateGrid(rwtklLibBody* body, double cellSize, int type) {
  switch (type) {
    case 0: return new rwtklUniformGrid(body, cellSize);
    case 1: return new rwtklTwoLevelGrid(body, cellSize);
    // Cell size is dropped: splitting is bounded by the mean facet size instead, so a mean of 0.1
    // allows nodes down to a volume of 8 * 0.001 = 0.008.
    case 2: return new rwtklKdTreeGrid(body);
    case 3: return new rwtklMultiGrid(body, cellSize);
    default: return nullptr;
  }
}

// The grid factory and the constructors that take their geometry from a body.
#include "grids/rwtklGrid.h"
#include "grids/rwtklKdTreeGrid.h"
#include "grids/rwtklMultiGrid.h"
#include "grids/rwtklTwoLevelGrid.h"
#include "grids/rwtklUniformGrid.h"
#include "mesh/rwtklLibBody.h"

namespace {
// The body's box, or the empty box (mins 1e9, maxes -1e9) without a body.
void BodyBox(rwtklLibBody* body, double* box) {
  for (int i = 0; i < 6; ++i) box[i] = i < 3 ? 1e9 : -1e9;
  if (body) body->GetBox(box);
}
}  // namespace

rwtklUniformGrid::rwtklUniformGrid(rwtklLibBody* body, double cellSize) {
  if (!body) return;
  double box[6];
  BodyBox(body, box);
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
  Init(box, body ? body->GetMeanFacetSize() : 0.0);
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
    case 2: return new rwtklKdTreeGrid(body);
    case 3: return new rwtklMultiGrid(body, cellSize);
    default: return nullptr;
  }
}

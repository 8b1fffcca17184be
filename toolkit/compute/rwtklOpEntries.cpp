// The per-facet operation entries, the concave-corner pass and the grid each operation needs.
#include <cmath>

#include "api/rwtklInterface.h"
#include "compute/rwtklOperation.h"
#include "grids/rwtklGrid.h"
#include "mesh/rwtkl3DEdge.h"
#include "mesh/rwtklFacetRayRecord.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {

rwtklLibBody* BodyOf(rwtklLibFacet* facet) {
  rwtklLibFace* face = facet ? facet->GetFace() : nullptr;
  return face ? face->GetBody() : nullptr;
}

// Runs one operation object on the facet against its body's current grid.
template <typename Op>
int RunOperation(rwtklLibFacet* facet, rwtklOperationParams* params) {
  rwtklLibBody* body = BodyOf(facet);
  if (!body) return -1;
  rwtklGrid* grid = body->GetCurrentGrid();
  if (!grid) return -1;
  rwtklOperationParams defaults;
  Op op;
  return op.Compute(params ? params : &defaults, grid, facet);
}

}  // namespace

int rwtklOp1Ray(rwtklHandle, rwtklLibFacet* facet, rwtklOperationParams* params) {
  return RunOperation<rwtkl1RayThickness>(facet, params);
}

int rwtklOp5Ray(rwtklHandle, rwtklLibFacet* facet, rwtklOperationParams* params) {
  return RunOperation<rwtkl5RayThickness>(facet, params);
}

int rwtklOpClearance(rwtklHandle, rwtklLibFacet* facet, rwtklOperationParams* params) {
  return RunOperation<rwtklSphereClearance>(facet, params);
}

int rwtklOpSphere(rwtklHandle, rwtklLibFacet* facet, rwtklOperationParams* params) {
  const int result = RunOperation<rwtklSphereThickness>(facet, params);
  if (result != 0) return result;
  // The facet's value is a starting guess for the open neighbours of the same face in this run,
  // and of the same block when the face is walked in blocks (same work-list mark); they belong to
  // the same worker, so the write is safe in the parallel pass.
  const double value = facet->GetValue();
  // Only a found wall seeds the neighbours: a -2 copied to them would stick through every later
  // reset and computation (it marks a facet with no result for good), and the sphere search
  // ignores seeds below the tolerance anyway.
  if (!(value >= 1e-5)) return result;
  rwtklLibFace* face = facet->GetFace();
  for (int i = 0; i < 3; ++i) {
    rwtklLibFacet* n = facet->GetNeighbour(i);
    if (!n || n->GetFace() != face || n->GetWorkListMark() != facet->GetWorkListMark()) continue;
    if (n->GetValue() == -2.0 || !n->GetWorkListMark() || n->IsDone()) continue;
    n->SetValue(value);
  }
  return result;
}

int rwtklOpSection(rwtklHandle, rwtklLibFacet* facet, rwtklOperationParams* params) {
  rwtklLibBody* body = BodyOf(facet);
  rwtklGrid* grid = body ? body->GetCurrentGrid() : nullptr;
  if (!grid) return -1;
  rwtklOperationParams defaults;
  rwtklSectionThickness op;
  const int result = op.ComputeSection(params ? params : &defaults, grid, facet);
  // The value is a starting guess for every neighbour not yet done, on any face.
  const double value = facet->GetValue();
  for (int i = 0; i < 3; ++i) {
    rwtklLibFacet* n = facet->GetNeighbour(i);
    if (n && !n->IsDone()) n->SetValue(value);
  }
  return result;
}

rwtklFacetOperation rwtklGetThicknessOperation(int method) {
  switch (method) {
    case 0: return rwtklOp1Ray;
    case 1: return rwtklOp5Ray;
    case 2: return rwtklOpSphere;
    case 3: return rwtklOpClearance;
    default: return nullptr;
  }
}

int rwtklConcaveCornerPass(rwtklHandle h, rwtklLibFacet* facet, rwtklOperationParams* params) {
  if (!facet->GetHitFacet() || !facet->HitsAcrossBorder()) return 0;
  rwtklOperationParams defaults;
  if (!params) params = &defaults;
  int result = 0;
  for (int i = 0; i < 3; ++i) {
    rwtklLibFacet* n = facet->GetNeighbour(i);
    if (!n || !facet->CanSee(n)) continue;
    facet->SetConcave(1);
    rwtkl3DEdge* edge = facet->GetSharedEdge(n);
    if (!edge) continue;
    rwtklLibVertex* ends[2] = {edge->GetVertexA(), edge->GetVertexB()};
    for (rwtklLibVertex* v : ends) {
      if (!v || !v->HasOnlyGoodFacets()) continue;
      // From the corner the sphere may fit the concave edge better; keep only a smaller value.
      const double before = facet->GetValue();
      double origin[3];
      facet->GetRayOrigin(origin);
      rwtklLibFacet* hit = facet->GetHitFacet();
      facet->SetRayOriginAtVertex(v);
      result = rwtklOpSphere(h, facet, params);
      const double after = facet->GetValue();
      if (after >= 1e-5 && after <= before) continue;
      facet->SetValue(before);
      facet->SetRayOrigin(origin);
      facet->SetHitFacet(hit);
      if (params->m_recordRays) {
        rwtklFacetRayRecord* record = new rwtklFacetRayRecord();
        rwtklLibFace* face = facet->GetFace();
        record->faceId = face ? face->GetId() : -1;
        record->facetId = facet->GetId();
        record->rayIndex = -1;
        record->reserved = -1;
        record->length = before;
        record->angle = -1.0;
        facet->GetCentroid(record->start);
        double nn[3];
        facet->GetNormal(nn);
        for (int a = 0; a < 3; ++a) {
          record->end[a] = 1e9;
          record->centre[a] = origin[a] + 0.5 * before * nn[a];
          record->normal[a] = nn[a];
        }
        facet->SetRayRecord(record);
      }
    }
  }
  return result;
}

int rwtklGridType(rwtklFacetOperation op) {
  if (op == rwtklOp1Ray || op == rwtklOp5Ray) return 0;
  return 2;
}

double rwtklGridFactor(rwtklFacetOperation op) {
  if (op == rwtklOp1Ray) return 0.45;
  if (op == rwtklOp5Ray) return 0.5;
  if (op == rwtklOpSphere || op == rwtklOpClearance) return 1.1;
  return 1.0;
}

bool rwtklIsOrderIndependent(rwtklFacetOperation op) {
  return op == rwtklOp1Ray || op == rwtklOp5Ray || op == rwtklOpClearance;
}

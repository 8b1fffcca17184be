// The session handle functions: sessions, bodies, unit scaling, resets, display values, picking
// and the sphere-grid preparation.
#include "api/rwtklInterface.h"

#include <omp.h>

#include "api/rwtklSession.h"
#include "compute/rwtklCompute.h"
#include "core/rwtklVector.h"
#include "grids/rwtklGrid.h"
#include "io/rwtklMeshFile.h"
#include "mesh/rwtklFacetRayRecord.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"

rwtklHandle rwtklCreateSession(rwtklSession** sessionVar) {
  if (!sessionVar) return nullptr;
  *sessionVar = new rwtklSession();
  return sessionVar;
}

void rwtklDestroySession(rwtklHandle h) {
  if (!h || !*h) return;
  delete *h;
  *h = nullptr;
}

rwtklLibBody* rwtklAddBody(rwtklHandle h, int id, intptr_t userValue, const char* meshPath, double factor) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session) return nullptr;
  rwtklLibBody* body = new rwtklLibBody(id, userValue);
  session->AddBody(body);
  if (!meshPath) return body;
  if (rwtklReadMeshFile(body, meshPath, factor)) return body;
  // A refused file leaves the session as it was: the half-read body goes again.
  session->m_bodies.RemoveAt(session->GetBodyCount() - 1);
  delete body;
  return nullptr;
}

rwtklLibBody* rwtklGetBody(rwtklHandle h, int index) {
  rwtklSession* session = rwtklSessionOf(h);
  return session ? session->GetBody(index) : nullptr;
}

int rwtklGetBodyCount(rwtklHandle h) {
  rwtklSession* session = rwtklSessionOf(h);
  return session ? session->GetBodyCount() : 0;
}

void rwtklSetProgressCallback(rwtklHandle h, rwtklProgressCallback callback) {
  rwtklSession* session = rwtklSessionOf(h);
  if (session) session->m_progress = callback;
}

double rwtklGetUnitScale(rwtklHandle h) {
  rwtklSession* session = rwtklSessionOf(h);
  return session ? session->GetUnitScale() : -1.0;
}

namespace {

// Scales one body by the factor; its grids were built at the scaled size, so queries from model
// units convert by gridScale (1 while the body is scaled, the unit scale while it is not).
// With values, the facets' ray records are scaled along with the values they record.
void ScaleBody(rwtklLibBody* body, int withValues, double factor, double gridScale) {
  body->Scale(withValues, factor);
  body->SetGridScale(gridScale);
  if (!withValues) return;
  auto scalePoint = [factor](double* p) {
    if (p[0] == 1e9 && p[1] == 1e9 && p[2] == 1e9) return;  // the record's "unused" mark
    for (int a = 0; a < 3; ++a) p[a] *= factor;
  };
  // Each facet's record is its own: shared among the workers on a large body.
  const int faces = body->GetFaceCount();
  const bool serial = rwtklSerialRequested() || body->GetFacetCount() <= 16384;
#pragma omp parallel for schedule(dynamic, 1) if (!serial && faces > 1)
  for (int i = 0; i < faces; ++i) {
    rwtklLibFace* face = body->GetFace(i);
    const int count = face->GetFacetCount();
#pragma omp parallel for schedule(static) if (!serial && !omp_in_parallel())
    for (int j = 0; j < count; ++j) {
      rwtklFacetRayRecord* record = face->GetFacet(j)->GetRayRecord();
      if (!record) continue;
      if (record->length > 0.0) record->length *= factor;
      scalePoint(record->start);
      scalePoint(record->end);
      scalePoint(record->centre);
    }
  }
}

}  // namespace

void rwtklScaleUp(rwtklHandle h, rwtklLibBody* body) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session) return;
  const double scale = session->ComputeUnitScale();
  if (scale == 1.0) return;
  if (body) {
    ScaleBody(body, 0, scale, 1.0);
    return;
  }
  for (int i = 0; i < session->GetBodyCount(); ++i) ScaleBody(session->GetBody(i), 0, scale, 1.0);
}

void rwtklScaleBack(rwtklHandle h, rwtklLibBody* body, int withValues) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session) return;
  const double scale = session->GetUnitScale();
  if (scale <= 0.0 || scale == 1.0) return;
  if (body) {
    ScaleBody(body, withValues, 1.0 / scale, scale);
    return;
  }
  for (int i = 0; i < session->GetBodyCount(); ++i) ScaleBody(session->GetBody(i), withValues, 1.0 / scale, scale);
}

void rwtklResetResults(rwtklHandle h) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session) return;
  for (int i = 0; i < session->GetBodyCount(); ++i) session->GetBody(i)->ResetFacets();
}

void rwtklApplyDisplayValues(rwtklHandle h, const rwtklOperationParams* params) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session) return;
  const rwtklOperationParams defaults;
  if (!params) params = &defaults;
  for (int b = 0; b < session->GetBodyCount(); ++b) {
    rwtklLibBody* body = session->GetBody(b);
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        rwtklLibFacet* f = face->GetFacet(j);
        double shown;
        if (params->m_alternativeValues) {
          // The alternative values are the largest jumps to the facets around.
          shown = params->m_contactDistance ? f->GetThirdValueJump() : f->GetValueJump();
          f->SetDisplayValue(shown);
        } else if (params->m_contactDistance) {
          shown = f->GetThirdValue();
          f->SetDisplayValue(shown);
          f->SetFlagC((params->m_hitMarking && f->GetFlagA()) ? 1 : 0);
        } else {
          shown = f->GetValue();
          f->SetDisplayValue(shown);
          f->SetFlagC((params->m_hitMarking && (f->GetFlagA() || f->GetFlagB())) ? 1 : 0);
        }
      }
    }
  }
}

int rwtklPrepareSphereGrids(rwtklHandle h) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session || session->GetBodyCount() == 0) return -1;
  rwtklScaleUp(h, nullptr);
  int result = 0;
  for (int i = 0; i < session->GetBodyCount() && result == 0; ++i) {
    if (session->GetBody(i)->PrepareGrid(rwtklOpSphere, 0.0) == -1) result = -1;
  }
  rwtklScaleBack(h, nullptr, 0);
  return result;
}

rwtklLibFacet* rwtklFindNearestFacet(rwtklHandle h, const double* point) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session || !point) return nullptr;
  rwtklLibFacet* best = nullptr;
  double bestDistance = 1e11;
  vdPtrArray near;
  for (int b = 0; b < session->GetBodyCount(); ++b) {
    rwtklLibBody* body = session->GetBody(b);
    if (!body->IsPickGridBuilt()) {
      // The pick grid is built at the scaled size like every other grid of the body.
      rwtklScaleUp(h, body);
      body->BuildPickGrid();
      rwtklScaleBack(h, body, 0);
    }
    near.RemoveAll();
    body->CollectPickFacets(point, &near);  // converts the model point to grid units
    for (int i = 0; i < near.GetCount(); ++i) {
      rwtklLibFacet* f = static_cast<rwtklLibFacet*>(near[i]);
      double c[3];
      f->GetCentroid(c);
      const double d = rwtklDistance(c, point);
      // Not greater: of equally near facets the last one scanned wins.
      if (d <= bestDistance) {
        bestDistance = d;
        best = f;
      }
    }
  }
  return best;
}

// The section handle functions: both section runs, the section picks and the section value
// selections.
#include <cmath>

#include "api/rwtklInterface.h"
#include "api/rwtklSession.h"
#include "core/rwtklVector.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLoop.h"
#include "sections/rwtklSectionFace.h"

namespace {

double ScaleInPlace(rwtklSession* session, double* point, double* normal, double* length) {
  const double scale = session->GetUnitScale() > 0.0 ? session->GetUnitScale() : 1.0;
  for (int a = 0; a < 3; ++a) {
    point[a] *= scale;
    normal[a] *= scale;
  }
  *length *= scale;
  return scale;
}

template <typename Fn>
void ForEachSectionEdge(rwtklSession* session, Fn fn) {
  for (int b = 0; b < session->GetBodyCount(); ++b) {
    rwtklLibBody* body = session->GetBody(b);
    for (int i = 0; i < body->GetSectionFaceCount(); ++i) {
      rwtklSectionFace* face = body->GetSectionFace(i);
      auto loop = [&fn](rwtklLoop* l) {
        if (!l) return;
        for (int k = 0; k < l->GetEdgeCount(); ++k) fn(l->GetEdge(k));
      };
      loop(face->GetOuterLoop());
      for (int k = 0; k < face->GetInnerLoopCount(); ++k) loop(face->GetInnerLoop(k));
    }
  }
}

template <typename Fn>
void ForEachSectionFacet(rwtklSession* session, Fn fn) {
  for (int b = 0; b < session->GetBodyCount(); ++b) {
    rwtklLibBody* body = session->GetBody(b);
    for (int i = 0; i < body->GetSectionFaceCount(); ++i) {
      rwtklSectionFace* face = body->GetSectionFace(i);
      for (int k = 0; k < face->GetFacetCount(); ++k) fn(face->GetFacet(k));
    }
  }
}

// The run's result from the last code and the misses.
int Outcome(int result, int missed, int bodies) {
  if (result == rwtklErrPlaneMissesBody && missed < bodies) return 0;
  return result;
}

// What both section runs share: the session and the plane (point, normal and the run's length)
// scaled into the toolkit's units; then for every body its last sections dropped, the kd-tree grid
// brought up to date (the cut needs it; after a ray run the uniform grid is the current one), the
// cut, and `measure(body, index)` on a body the plane cuts (one it misses is passed over). The
// first failure ends the run; the session is scaled back in every case.
template <typename Fn>
int CutEveryBody(rwtklHandle h, rwtklSession* session, double* point, double* normal, double* length,
                 Fn measure) {
  rwtklScaleUp(h, nullptr);
  ScaleInPlace(session, point, normal, length);
  int result = 0, missed = 0;
  const int count = session->GetBodyCount();
  for (int b = 0; b < count; ++b) {
    rwtklLibBody* body = session->GetBody(b);
    body->RemoveSectionFaces();
    if (body->PrepareKdTreeGrid() != 0) {
      result = -1;
      break;
    }
    result = body->CutWithPlane(point, normal);
    if (result == rwtklErrPlaneMissesBody) {
      ++missed;
      continue;
    }
    if (result != 0) break;
    result = measure(body, b);
    if (result != 0) break;
  }
  rwtklScaleBack(h, nullptr, 1);
  return Outcome(result, missed, count);
}

}  // namespace

int rwtklRunSection2D(rwtklHandle h, double* planePoint, double* planeNormal, double step, int mode,
                      rwtklProgressCallback callback) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session || !planePoint || !planeNormal) return -1;
  return CutEveryBody(h, session, planePoint, planeNormal, &step,
                      [&](rwtklLibBody* body, int) { return body->MeasureSections(step, mode, callback); });
}

int rwtklRunSection3D(rwtklHandle h, double* planePoint, double* planeNormal, double elementSize,
                      rwtklProgressCallback callback) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session || !planePoint || !planeNormal) return -1;
  rwtklOperationParams params;
  session->m_progress = callback;
  int facetCounter = 0;
  return CutEveryBody(h, session, planePoint, planeNormal, &elementSize, [&](rwtklLibBody* body, int b) {
    // Facet ids count on over all bodies: one id, one section facet.
    int result = body->TriangulateSections(callback, elementSize, &facetCounter);
    if (result == 0)
      result = rwtklComputeThickness(h, &params, rwtklOpSection, b, body->GetSectionFaceCount(), nullptr, nullptr);
    return result;
  });
}

void rwtklStoreSectionValues(rwtklHandle h) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session) return;
  ForEachSectionFacet(session, [](rwtklLibFacet* f) { f->SetDisplayValue(f->GetValue()); });
}

rwtklLibFacet* rwtklFindNearestSectionFacet(rwtklHandle h, const double* point) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session || !point) return nullptr;
  rwtklLibFacet* best = nullptr;
  double bestDistance = 1e11;
  ForEachSectionFacet(session, [&](rwtklLibFacet* f) {
    double c[3];
    f->GetCentroid(c);
    const double d = rwtklDistance(c, point);
    if (!(d > bestDistance)) {
      bestDistance = d;
      best = f;
    }
  });
  return best;
}

rwtklEdge* rwtklFindNearestSectionEdge(rwtklHandle h, const double* point) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session || !point) return nullptr;
  rwtklEdge* best = nullptr;
  double bestDistance = 1e11;
  ForEachSectionEdge(session, [&](rwtklEdge* e) {
    double m[3];
    e->GetMidpoint(m);
    const double d = rwtklDistance(m, point);
    if (!(d > bestDistance)) {
      bestDistance = d;
      best = e;
    }
  });
  return best;
}

void rwtklComputeSectionEdgeDistances(rwtklHandle h) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session) return;
  ForEachSectionEdge(session, [](rwtklEdge* e) {
    // An edge without a value has no paired point: its distance would name the frame origin.
    if (!(e->GetValue() > 0.0)) {
      e->SetOppositeDistance(-1.0);
      return;
    }
    double m[3];
    e->GetMidpoint(m);
    e->SetOppositeDistance(rwtklDistance(m, e->GetPairedPoint()));
  });
}

void rwtklSelectSectionEdgeValues(rwtklHandle h, int flag, rwtklFacetOperation op) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session) return;
  const bool opposite = flag && op == rwtklOpSphere;
  ForEachSectionEdge(session, [opposite](rwtklEdge* e) {
    e->SetDisplayValue(opposite ? e->GetOppositeDistance() : e->GetValue());
  });
}

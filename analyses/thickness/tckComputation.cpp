// tckComputation: the body loop, Finish and Release.
#include "thickness/tckComputation.h"

#include <vector>

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "thickness/tckIComputationClient.h"
#include "thickness/tckProgress.h"

namespace {

tckComputation::ComputeFn g_compute = &rwtklComputeThickness;

// Every face of every body, in order.
std::vector<rwtklLibFace*> AllFaces(rwtklHandle session) {
  // Flattening the bodies into one list gives the parallel loops a single index range, so a body
  // with many faces is still spread over the threads. The pointers are not owned and hold only
  // while the session's bodies stay unchanged.
  std::vector<rwtklLibFace*> faces;
  const int bodyCount = rwtklGetBodyCount(session);
  for (int b = 0; b < bodyCount; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int i = 0; i < body->GetFaceCount(); ++i) faces.push_back(body->GetFace(i));
  }
  return faces;
}

}  // namespace

tckComputation::ComputeFn tckComputation::SetComputeFunction(ComputeFn fn) {
  // The pointer is shared by every tckComputation, so a test has to put the returned value back.
  ComputeFn previous = g_compute;
  g_compute = fn ? fn : &rwtklComputeThickness;
  return previous;
}

tckComputation::tckComputation(tckIComputationClient* client) : m_client(client) {}

bool tckComputation::Run() {
  const bool import = m_client->IsImportMode();
  // Import mode keeps the values already on the facets and skips the computation; otherwise old
  // results go first, so a failed run cannot leave them behind.
  if (!import) ResetResults();
  rwtklHandle session = m_client->GetSession();
  rwtklSetProgressCallback(session, tckProgressCallback);
  int code = rwtklErrDone;
  if (!import) {
    tckProgress* progress = tckProgress::Current();
    code = progress ? progress->Run([this] { return ComputeBodies(); }) : ComputeBodies();
    // A cancel during the set-up leaves the body without a grid, which the toolkit reports as
    // 3001; the user asked for it, so it is a cancel.
    if (code != rwtklErrDone && (!progress || progress->IsCancelled())) code = rwtklErrCancelled;
  }
  // Removed before the result is checked, so success and failure both leave the session without
  // the callback.
  rwtklSetProgressCallback(session, nullptr);
  m_lastCode = code;
  if (code != rwtklErrDone) return false;
  // Finish derives everything from the displayed values, so these must be set first.
  tckApplyDisplayValues(session, m_client->GetMethod(), m_client->IsContactDistance());
  Finish();
  m_client->SetProbeModeDefault();
  return true;
}

int tckComputation::ComputeBodies() {
  rwtklHandle session = m_client->GetSession();
  rwtklOperationParams params;
  params.m_minThickness = 0.01;
  params.m_maxAngle = 75.0;
  params.m_sphereDiameter = 2.0;
  params.m_recordRays = m_client->IsDetail() ? 1 : 0;
  params.m_reserved = 0;
  params.m_secondTolerance = 0.0;
  const int method = m_client->GetMethod();
  const rwtklFacetOperation op = rwtklGetThicknessOperation(method);
  if (method == 2) params.m_contactDistance = m_client->IsContactDistance() ? 1 : 0;
  const int bodyCount = rwtklGetBodyCount(session);
  for (int b = 0; b < bodyCount; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    const int id = body->GetId();
    // A body without facets can have no search grid; the toolkit would answer 3001 for it, but
    // its grid set-up does not survive an empty body today, so the answer is given here.
    if (body->GetFacetCount() == 0) {
      // This also drops the results of bodies done earlier in the loop: with the second of three
      // bodies empty, the first is computed and then wiped, and the third is never reached.
      rwtklResetResults(session);
      return rwtklErrNoSearchGrid;
    }
    const int selected = tckCountSelectedFaces(session, id);
    // With faces 1 and 3 of four selected, the toolkit gets a count of 2 and the indices {1, 3}.
    // With none selected it gets 0 and an explicit null, because data() of an empty vector need
    // not be null.
    std::vector<int> indices(static_cast<size_t>(selected));
    if (selected > 0) tckGetSelectedFaces(session, id, indices.data(), selected);
    const int code = g_compute(session, &params, op, id, selected, selected > 0 ? indices.data() : nullptr,
                               nullptr, nullptr);
    if (code != rwtklErrDone) return code;
  }
  return rwtklErrDone;
}

void tckComputation::Finish() {
  // Starting without marks makes Finish repeatable: marks set under an ignore value of 0.5 do not
  // linger when it is lowered to 0.2 or the method changes.
  ClearExclusionMarks();
  if (m_client->GetMethod() == 2) {
    const float ignore = m_client->GetIgnoreValue();
    if (ignore > 1e-5f) FlagEdgeFacets(ignore);
  }
  m_client->BuildDisplayMesh();
  // Needs the final exclusion marks, since excluded facets do not count, and must precede the
  // tables, which print the minimum and maximum it stores.
  ComputeRange();
  WriteFacetTable();
  m_client->ShowResultColors();
}

void tckComputation::Release() { ResetResults(); }

void tckComputation::ResetResults() {
  ClearExclusionMarks();
  rwtklResetResults(m_client->GetSession());
}

void tckComputation::ClearExclusionMarks() {
  // Each face's facets are its own: the faces are cleared in parallel.
  const std::vector<rwtklLibFace*> faces = AllFaces(m_client->GetSession());
  const long n = static_cast<long>(faces.size());
#pragma omp parallel for schedule(static)
  for (long i = 0; i < n; ++i) {
    rwtklLibFace* face = faces[static_cast<size_t>(i)];
    for (int j = 0; j < face->GetFacetCount(); ++j) face->GetFacet(j)->SetExcluded(0);
  }
}

rwtklLibFacet* tckComputation::FindFacet(rwtklLibBody* body, int facetId) {
  if (!body) return nullptr;
  for (int i = 0; i < body->GetFaceCount(); ++i) {
    if (rwtklLibFacet* facet = body->GetFace(i)->FindFacet(facetId)) return facet;
  }
  return nullptr;
}

// ---- helpers ----------------------------------------------------------------------------

int tckCountSelectedFaces(rwtklHandle session, int bodyId) {
  rwtklLibBody* body = rwtklGetBody(session, bodyId);
  if (!body) return 0;
  int count = 0;
  for (int i = 0; i < body->GetFaceCount(); ++i) {
    if (body->GetFace(i)->IsSelected()) ++count;
  }
  return count;
}

void tckGetSelectedFaces(rwtklHandle session, int bodyId, int* indices, int capacity) {
  rwtklLibBody* body = rwtklGetBody(session, bodyId);
  if (!body || !indices) return;
  int n = 0;
  // The capacity test ends the loop before a write past the array: with three selected faces and a
  // capacity of 2, only the first two indices are stored.
  for (int i = 0; i < body->GetFaceCount() && n < capacity; ++i) {
    if (body->GetFace(i)->IsSelected()) indices[n++] = i;
  }
}

void tckApplyDisplayValues(rwtklHandle session, int method, bool contactDistance) {
  rwtklOperationParams params;
  if (method == 2) params.m_contactDistance = contactDistance ? 1 : 0;
  rwtklApplyDisplayValues(session, &params);
}

int tckCountFacets(rwtklHandle session) {
  int total = 0;
  const int bodyCount = rwtklGetBodyCount(session);
  for (int b = 0; b < bodyCount; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int i = 0; i < body->GetFaceCount(); ++i) total += body->GetFace(i)->GetFacetCount();
  }
  return total;
}

void tckMarkUncolouredFacets(rwtklHandle session) {
  const std::vector<rwtklLibFace*> faces = AllFaces(session);
  const long n = static_cast<long>(faces.size());
#pragma omp parallel for schedule(static)
  for (long i = 0; i < n; ++i) {
    rwtklLibFace* face = faces[static_cast<size_t>(i)];
    for (int j = 0; j < face->GetFacetCount(); ++j) {
      rwtklLibFacet* facet = face->GetFacet(j);
      // This is a copy taken at the time of the call: a later change of the exclusion marks does
      // not reach the done marks until this runs again. Facets without an exclusion mark get 0,
      // which wipes a done mark left by a run.
      facet->SetDone(facet->IsExcluded() ? 1 : 0);
    }
  }
}

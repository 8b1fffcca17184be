// The gap run: for every open facet of set A the distance to the nearest facet of set B,
// measured against one kd-tree grid over all of set B.
#include <atomic>
#include <vector>

#include "api/rwtklSession.h"
#include "compute/rwtklCompute.h"
#include "compute/rwtklOperation.h"
#include "grids/rwtklGrid.h"
#include "grids/rwtklKdTreeGrid.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"

namespace {

int FacetCountOf(rwtklLibBody** bodies, int count) {
  int total = 0;
  for (int b = 0; b < count; ++b) {
    if (!bodies[b]) continue;
    for (int i = 0; i < bodies[b]->GetFaceCount(); ++i) total += bodies[b]->GetFace(i)->GetFacetCount();
  }
  return total;
}

}  // namespace

int rwtklRunGap(rwtklHandle h, rwtklLibBody** bodiesA, int countA, rwtklLibBody** bodiesB,
                int countB, double gapTolerance) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session) return rwtklErrNoSearchGrid;
  if (!bodiesB || countB <= 0 || !bodiesB[0]) return rwtklErrNoSearchGrid;
  if (!bodiesA) countA = 0;
  std::atomic<int> cancel(0);
  const rwtklProgress progress(session->m_progress, &cancel);

  progress.Report(0, FacetCountOf(bodiesB, countB));

  // The tree's root box covers every compare body, so none of their facets is dropped when the
  // root splits; the mean facet size is the mean over all of set B.
  double box[6] = {1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
  double sizeSum = 0.0;
  int sizeCount = 0;
  for (int b = 0; b < countB; ++b) {
    rwtklLibBody* body = bodiesB[b];
    if (!body || body->GetFaceCount() == 0) continue;
    double bb[6];
    body->GetBox(bb);
    for (int a = 0; a < 3; ++a) {
      if (bb[a] < box[a]) box[a] = bb[a];
      if (bb[a + 3] > box[a + 3]) box[a + 3] = bb[a + 3];
    }
    const int n = body->GetFacetCount();
    sizeSum += body->GetMeanFacetSize() * n;
    sizeCount += n;
  }
  if (box[0] > box[3]) {
    for (double& v : box) v = 0.0;
  }
  rwtklGrid* grid = new rwtklKdTreeGrid(box, sizeCount > 0 ? sizeSum / sizeCount : 0.0);

  // Every facet of set B (copies too), filed in one go into the empty tree: the tree the
  // facet-by-facet insertion builds, its subtrees on several threads. The stage-1 report follows.
  std::vector<rwtklLibFacet*> facetsB;
  for (int b = 0; b < countB; ++b) {
    rwtklLibBody* body = bodiesB[b];
    if (!body) continue;
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      for (int j = 0; j < face->GetFacetCount(); ++j) facetsB.push_back(face->GetFacet(j));
    }
  }
  if (!progress.Cancelled()) {
    static_cast<rwtklKdTreeGrid*>(grid)->InsertMany(facetsB.data(), facetsB.size(), rwtklSerialRequested());
    progress.Report(1, static_cast<int>(facetsB.size()));
  }
  // Once, after the last compare body: the kd-tree shrinks its leaf boxes to their facets, so
  // nothing may be inserted afterwards.
  if (!progress.Cancelled()) grid->Finalize(nullptr);
  if (progress.Cancelled()) {
    rwtklDeleteGrid(&grid);
    return rwtklErrCancelled;
  }

  progress.Report(2, FacetCountOf(bodiesA, countA));
  rwtklOperationParams params;
  params.m_minThickness = gapTolerance;
  rwtklSectionThickness op;
  int counter = 0;
  for (int b = 0; b < countA && !progress.Cancelled(); ++b) {
    rwtklLibBody* body = bodiesA[b];
    if (!body) continue;
    for (int i = 0; i < body->GetFaceCount() && !progress.Cancelled(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        rwtklLibFacet* f = face->GetFacet(j);
        ++counter;
        if (progress.Cancelled()) break;
        if (f->IsDone()) continue;
        op.ComputeSection(&params, grid, f);
        f->SetDone(1);
        // The value bounds the search of the open neighbours.
        const double value = f->GetValue();
        for (int k = 0; k < 3; ++k) {
          rwtklLibFacet* n = f->GetNeighbour(k);
          if (n && !n->IsDone()) n->SetValue(value);
        }
        progress.Report(3, counter);
      }
    }
  }
  rwtklDeleteGrid(&grid);
  if (!progress.Cancelled()) return rwtklErrDone;
  // A facet left open by the cancel may carry a neighbour's value, which only bounded its search:
  // it has no value of its own.
  for (int b = 0; b < countA; ++b) {
    rwtklLibBody* body = bodiesA[b];
    if (!body) continue;
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        rwtklLibFacet* f = face->GetFacet(j);
        if (f->IsDone()) continue;
        f->SetValue(-1.0);
        f->SetHitFacet(nullptr);
      }
    }
  }
  return rwtklErrCancelled;
}

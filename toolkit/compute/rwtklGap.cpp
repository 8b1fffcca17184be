// The gap run: for every open facet of set A the distance to the nearest facet of set B,
// measured against one kd-tree grid over all of set B.
//
// Every facet's value comes from the section measurement (rwtklSectionThickness), facet after
// facet in body, face and facet order, each value presetting the open neighbours, whose search
// it then bounds. That order makes a facet's value depend on the facets before it (through the
// preset: its bound and its zero threshold), so it is kept; what is costly is the tree search,
// and its answer does not depend on the bound. So the run has two passes:
//  1. On every worker, each open facet's nearest facet in the tree, found by a search that starts
//     close above it (from what the facet before found) or as the measurement would first make
//     it, within half its body's diagonal, and when that finds nothing also without a bound; the
//     same searches whichever worker makes them.
//  2. On the caller's thread, the measurements in order, with the presets, answered from those
//     searches: the tree's nearest-facet search walks its nodes in an order fixed by the point
//     alone and passes by only nodes that cannot hold a facet nearer than the radius so far, so
//     any bound above the nearest facet's distance finds that same facet at that same distance,
//     and a bound at or below it finds nothing. (Only a node whose box test rounds the other way
//     than the distance of a facet inside it, both equal to the last bits, could tell two starts
//     apart; the facet-by-facet reference in the tests and the benchmark's digests have not met
//     one.)
// The values and hit facets are those of the measurements made one by one; the first pass's runs
// and starts do not depend on the number of threads, so neither do the results.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "api/rwtklSession.h"
#include "compute/rwtklCompute.h"
#include "compute/rwtklOperation.h"
#include "core/rwtklGeometry.h"
#include "grids/rwtklGrid.h"
#include "grids/rwtklGridFacet.h"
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

// The radius the measurement's first search starts from: half the diagonal of the facet's body.
double HalfDiagonal(rwtklLibBody* body) {
  double box[6] = {0, 0, 0, 0, 0, 0};
  if (body) body->GetBox(box);
  return 0.5 * std::sqrt((box[3] - box[0]) * (box[3] - box[0]) + (box[4] - box[1]) * (box[4] - box[1]) +
                         (box[5] - box[2]) * (box[5] - box[2]));
}

// One open facet of set A and what the tree search found for it in the first pass.
struct GapFacet {
  enum State : uint8_t {
    kPending,     // not searched (the run was cancelled first)
    kUnsearched,  // the body is smaller than the tolerance: the measurement makes no first search
    kSearched,
  };
  rwtklLibFacet* facet = nullptr;
  double reach = 0.0;            // the first search's radius
  double distance = 0.0;         // of the nearest facet found, within reach or (near false) beyond
  rwtklLibFacet* hit = nullptr;  // null when the tree holds no facet at all
  bool near = false;             // the nearest facet lies within reach
  State state = kPending;
};

// The first pass for one facet. The search starts just above the distance to the facet that
// `before` (the facet searched just before it, when there is one) found nearest: on a tessellated
// surface that is close above this facet's own nearest distance, and the walk then passes by
// nearly all of the tree, while any start above the nearest distance ends with the same facet
// and distance (see the top of the file). When that finds nothing, or without `before`, the
// search the measurement makes without a preset (the same call with the same point, radius and
// slack); when that finds nothing, the nearest facet at any distance, which answers the larger
// bounds that presets may ask for later.
void SearchAhead(rwtklKdTreeGrid* tree, double slack, double minimum, const GapFacet* before, GapFacet* g) {
  if (!(g->reach >= minimum)) {
    g->state = GapFacet::kUnsearched;
    return;
  }
  double point[3];
  g->facet->GetCentroid(point);
  double r = g->reach;
  rwtklLibFacet* hit = nullptr;
  g->near = false;
  if (before && before->state == GapFacet::kSearched && before->hit) {
    const double *a, *b, *c;
    rwtklGridFacetCorners(before->hit, &a, &b, &c);
    double foot[3];
    const double bound = std::sqrt(std::fabs(rwtklClosestPointOnTriangle(point, a, b, c, foot)));
    // Far enough above that distance that rounding cannot put the start on it. A start below
    // the slack would return at once, without a search (a radius that already counts as zero).
    const double start = bound * (1.0 + 1e-6) + 1e-6;
    if (start < r && start >= slack) {
      r = start;
      g->near = tree->NearestFacetWithin(point, &r, &hit, slack);
      if (!g->near) r = g->reach;
    }
  }
  if (!g->near) g->near = tree->NearestFacetWithin(point, &r, &hit, slack);
  if (!g->near) {
    r = std::numeric_limits<double>::infinity();
    hit = nullptr;
    if (!tree->NearestFacetWithin(point, &r, &hit, slack)) hit = nullptr;
  }
  g->distance = r;
  g->hit = hit;
  g->state = GapFacet::kSearched;
}

// The grid the second pass measures against: answers one facet's nearest-facet searches from its
// first-pass search as the tree would answer them, and hands every other question to the tree.
class rwtklGapAnswers final : public rwtklGrid {
public:
  explicit rwtklGapAnswers(rwtklKdTreeGrid* tree) : m_tree(tree) {}
  // The facet whose centre the next searches are about; null hands every search to the tree.
  void Use(const GapFacet* facet) { m_facet = facet; }

  int GetType() override { return m_tree->GetType(); }
  void Finalize(rwtklProgressCallback*) override {}
  bool Insert(rwtklLibFacet*) override { return false; }
  rwtklLibFacet* FirstHit(const double* origin, const double* direction, rwtklOperationParams* params,
                          double* outSquaredDistance, rwtklLibFacet* skip) override {
    return m_tree->FirstHit(origin, direction, params, outSquaredDistance, skip);
  }
  bool IsSphereEmpty(rwtklLibFacet* facet, const double* origin, const double* centre, double radius) override {
    return m_tree->IsSphereEmpty(facet, origin, centre, radius);
  }
  bool NearestFacetWithin(const double* point, double* radius, rwtklLibFacet** outFacet, double slack) override {
    const GapFacet* g = m_facet;
    // A radius below the slack returns at once in the tree; a facet the first pass did not
    // search, or an odd radius (NaN), goes to the tree as well.
    if (!g || g->state != GapFacet::kSearched || !point || !radius || !(*radius >= slack))
      return m_tree->NearestFacetWithin(point, radius, outFacet, slack);
    // Nothing within reach: nothing within a smaller radius either.
    if (!g->near && *radius <= g->reach) return false;
    if (g->hit && g->distance < *radius) {
      *radius = g->distance;
      if (outFacet) *outFacet = g->hit;
      return true;
    }
    return false;
  }

private:
  rwtklKdTreeGrid* m_tree;
  const GapFacet* m_facet = nullptr;
};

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
    // The body's mean facet size, its facets' longest edges found on every worker and summed
    // in the body's order (as GetMeanFacetSize sums them).
    const int n = body->GetFacetCount();
    sizeSum += rwtklBodyMeanFacetSize(body) * n;
    sizeCount += n;
  }
  if (box[0] > box[3]) {
    for (double& v : box) v = 0.0;
  }
  rwtklGrid* grid = new rwtklKdTreeGrid(box, sizeCount > 0 ? sizeSum / sizeCount : 0.0);

  // Every facet of set B (copies too), filed in one go into the empty tree: the tree the
  // facet-by-facet insertion builds, its subtrees on several threads. The stage-1 report follows.
  std::vector<rwtklLibFacet*> facetsB;
  facetsB.reserve(static_cast<size_t>(FacetCountOf(bodiesB, countB)));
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
  if (!progress.Cancelled()) {
    // The gap run asks the tree for nearest facets and sphere tests only: no slabs.
    static_cast<rwtklKdTreeGrid*>(grid)->SetSphereSlabs(false);
    grid->Finalize(nullptr);
    static_cast<rwtklKdTreeGrid*>(grid)->PrepareNearestSearch(rwtklSerialRequested());
  }
  if (progress.Cancelled()) {
    rwtklDeleteGrid(&grid);
    return rwtklErrCancelled;
  }

  progress.Report(2, FacetCountOf(bodiesA, countA));
  rwtklOperationParams params;
  params.m_minThickness = gapTolerance;
  const double minimum = params.m_minThickness + 1e-5;

  // The open facets in measuring order (a body listed twice is measured once, as its facets are
  // done the second time), each with its body's first search radius. Facets already done count
  // for the progress as they are passed.
  std::vector<GapFacet> work;
  work.reserve(static_cast<size_t>(FacetCountOf(bodiesA, countA)));
  std::vector<rwtklLibBody*> seen;
  int passed = 0;
  for (int b = 0; b < countA; ++b) {
    rwtklLibBody* body = bodiesA[b];
    if (!body) continue;
    if (std::find(seen.begin(), seen.end(), body) != seen.end()) {
      passed += FacetCountOf(&body, 1);
      continue;
    }
    seen.push_back(body);
    rwtklLibBody* owner = nullptr;
    double reach = 0.0;
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        rwtklLibFacet* f = face->GetFacet(j);
        if (f->IsDone()) {
          ++passed;
          continue;
        }
        // The body the measurement takes the radius from (the box is worked out here, on one
        // thread: the body keeps it once known).
        rwtklLibFace* own = f->GetFace();
        rwtklLibBody* ownBody = own ? own->GetBody() : nullptr;
        if (ownBody != owner || work.empty()) {
          owner = ownBody;
          reach = HalfDiagonal(owner);
        }
        GapFacet g;
        g.facet = f;
        g.reach = reach;
        work.push_back(g);
      }
    }
  }

  // First pass: the searches in runs of kRun facets, on every worker unless serial; within a run
  // each search starts from what the one before found. The runs are the same for any number of
  // threads. Progress goes by the searches made.
  constexpr long kRun = 64;
  rwtklKdTreeGrid* tree = static_cast<rwtklKdTreeGrid*>(grid);
  const long count = static_cast<long>(work.size());
  const long runs = (count + kRun - 1) / kRun;
  const bool reporting = progress.Callback() != nullptr;
  std::atomic<int> searched(passed);
#pragma omp parallel for schedule(dynamic, 1) if (!rwtklSerialRequested())
  for (long run = 0; run < runs; ++run) {
    const long end = std::min(count, (run + 1) * kRun);
    for (long i = run * kRun; i < end; ++i) {
      if (progress.Cancelled()) break;
      const GapFacet* before = i > run * kRun ? &work[static_cast<size_t>(i - 1)] : nullptr;
      SearchAhead(tree, params.m_minThickness, minimum, before, &work[static_cast<size_t>(i)]);
      if (reporting) progress.Report(3, searched.fetch_add(1, std::memory_order_relaxed) + 1);
    }
  }

  // Second pass: the measurements in order. After a cancel the facets up to the first one not
  // searched are measured; the rest stay open.
  rwtklGapAnswers answers(tree);
  rwtklSectionThickness op;
  for (GapFacet& g : work) {
    if (g.state == GapFacet::kPending) break;
    rwtklLibFacet* f = g.facet;
    answers.Use(&g);
    op.ComputeSection(&params, &answers, f);
    f->SetDone(1);
    // The value bounds the search of the open neighbours.
    const double value = f->GetValue();
    for (int k = 0; k < 3; ++k) {
      rwtklLibFacet* n = f->GetNeighbour(k);
      if (n && !n->IsDone()) n->SetValue(value);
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

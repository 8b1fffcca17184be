// The thickness computation road: scale, set up the search grid, walk the faces (in parallel
// over faces, or over facets for the operations whose values do not depend on the visiting
// order), visit what the face pass left over, scale back, classify the hits.
#include "compute/rwtklCompute.h"

#include <omp.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "api/rwtklSession.h"
#include "compute/rwtklOperation.h"
#include "core/rwtklBox.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "sections/rwtklSectionFace.h"

bool rwtklSerialRequested() {
  const char* value = std::getenv("VD_NUM_PROCESSORS");
  return value && std::strcmp(value, "1") == 0;
}

namespace {

// What every facet step of one run needs; shared read-only by the workers, except the atomic
// done counter and cancel flag (inside progress).
struct rwtklRunContext {
  rwtklHandle h;
  rwtklOperationParams* params;
  rwtklFacetOperation op;
  const double* clipBox;  // in the units of the facets (scaled), or null
  const rwtklProgress* progress;
  std::atomic<int>* doneCounter;
};

void FacetStep(const rwtklRunContext& ctx, rwtklLibFacet* f) {
  if (ctx.clipBox) {
    double box[6];
    f->GetBox(box);
    if (!rwtklBoxesOverlap(box, ctx.clipBox)) return;
  }
  ctx.op(ctx.h, f, ctx.params);
  if (ctx.op == rwtklOpSphere) rwtklConcaveCornerPass(ctx.h, f, ctx.params);
}

// One facet of the face pass: slivers are skipped, a facet that kept -2 is counted but not
// computed.
void VisitFacet(const rwtklRunContext& ctx, rwtklLibFacet* f) {
  if (f->IsBad()) {
    f->SetValue(-3.0);
    return;
  }
  if (f->GetValue() != -2.0) FacetStep(ctx, f);
  // Without a callback nobody reads the counter; the shared increment would only cost time.
  if (!ctx.progress->Callback()) return;
  const int count = ctx.doneCounter->fetch_add(1, std::memory_order_relaxed) + 1;
  ctx.progress->Report(3, count);
}

// Breadth-first walk over the connected piece of the face that holds its first open facet.
// queue is the worker's own buffer, reused from face to face (no allocation per facet).
void FaceWalk(const rwtklRunContext& ctx, rwtklLibFace* face, std::vector<rwtklLibFacet*>& queue) {
  if (ctx.progress->Cancelled()) return;
  const int count = face->GetFacetCount();
  rwtklLibFacet* seed = nullptr;
  for (int i = 0; i < count && !seed; ++i) {
    rwtklLibFacet* f = face->GetFacet(i);
    if (!f->IsDone()) seed = f;
  }
  if (!seed) return;
  queue.clear();
  queue.push_back(seed);
  seed->SetDone(1);
  for (size_t head = 0; head < queue.size(); ++head) {
    rwtklLibFacet* f = queue[head];
    VisitFacet(ctx, f);
    if (ctx.progress->Cancelled()) continue;  // queued facets are still finished, no new ones
    for (int i = 0; i < 3; ++i) {
      rwtklLibFacet* n = f->GetNeighbour(i);
      // The face is tested first: marks of other faces belong to other workers.
      if (!n || n->GetFace() != face) continue;
      if (!n->GetWorkListMark() || n->IsDone()) continue;
      n->SetDone(1);
      queue.push_back(n);
    }
  }
}

void FacePass(const rwtklRunContext& ctx, const std::vector<rwtklLibFace*>& work, bool serial) {
  const int faceCount = static_cast<int>(work.size());
  const int threads = serial ? 1 : omp_get_max_threads();
  if (serial || threads <= 1) {
    std::vector<rwtklLibFacet*> queue;
    for (rwtklLibFace* face : work) FaceWalk(ctx, face, queue);
    return;
  }

  if (faceCount < threads && rwtklIsOrderIndependent(ctx.op)) {
    // Too few faces to keep every worker busy (a mesh-file body is one face). These operations
    // give each facet a value that depends only on the facet and the grid, so the facets are
    // split into contiguous blocks instead; every work-list facet is visited exactly once, as
    // in the face walks, and the values are those of the serial run.
    std::vector<rwtklLibFacet*> facets;
    size_t total = 0;
    for (rwtklLibFace* face : work) total += static_cast<size_t>(face->GetFacetCount());
    facets.reserve(total);
    for (rwtklLibFace* face : work) {
      for (int i = 0; i < face->GetFacetCount(); ++i) {
        rwtklLibFacet* f = face->GetFacet(i);
        if (f->IsDone()) continue;
        f->SetDone(1);
        facets.push_back(f);
      }
    }
    // Static chunks dealt out in turn: fixed ownership as in the face pass, but facets of
    // different cost (thin walls next to long rays) spread evenly over the workers.
    const long n = static_cast<long>(facets.size());
#pragma omp parallel for schedule(static, 512)
    for (long i = 0; i < n; ++i) {
      if (ctx.progress->Cancelled()) continue;
      VisitFacet(ctx, facets[static_cast<size_t>(i)]);
    }
    return;
  }

  // The faces are divided into contiguous blocks, one per worker; a worker owns whole faces.
#pragma omp parallel
  {
    std::vector<rwtklLibFacet*> queue;
#pragma omp for schedule(static)
    for (int i = 0; i < faceCount; ++i) FaceWalk(ctx, work[static_cast<size_t>(i)], queue);
  }
}

// The facets of the work list that no face walk reached (pieces of a face not connected to its
// first open facet), walked across faces on the caller's thread.
void LeftoverPass(const rwtklRunContext& ctx, const std::vector<rwtklLibFace*>& work) {
  std::vector<rwtklLibFacet*> left;
  for (rwtklLibFace* face : work) {
    for (int i = 0; i < face->GetFacetCount(); ++i) {
      rwtklLibFacet* f = face->GetFacet(i);
      if (!f->IsDone()) left.push_back(f);
    }
  }
  ctx.progress->Report(2, static_cast<int>(left.size()));
  if (ctx.progress->Cancelled()) return;

  std::vector<rwtklLibFacet*> queue;
  int running = 0;
  for (rwtklLibFacet* start : left) {
    if (ctx.progress->Cancelled()) return;
    if (start->IsDone()) continue;
    queue.clear();
    queue.push_back(start);
    start->SetDone(1);
    for (size_t head = 0; head < queue.size(); ++head) {
      rwtklLibFacet* f = queue[head];
      if (f->IsBad()) {
        // A sliver has no usable normal to fire along, wherever it is reached.
        f->SetValue(-3.0);
      } else {
        if (f->GetValue() != -2.0) FacetStep(ctx, f);
        if (ctx.progress->Cancelled()) return;
        ctx.progress->Report(3, ++running);
      }
      if (ctx.progress->Cancelled()) return;
      for (int i = 0; i < 3; ++i) {
        rwtklLibFacet* n = f->GetNeighbour(i);
        if (!n || !n->GetWorkListMark() || n->IsDone()) continue;
        n->SetDone(1);
        queue.push_back(n);
      }
    }
  }
}

}  // namespace

int rwtklComputeThickness(rwtklHandle h, rwtklOperationParams* params, rwtklFacetOperation op,
                          int bodyIndex, int faceCount, const int* faceIndices,
                          const double* clipBox, void*) {
  rwtklSession* session = rwtklSessionOf(h);
  rwtklLibBody* body = session ? session->GetBody(bodyIndex) : nullptr;
  if (!body || !op) return rwtklErrNoSearchGrid;
  rwtklOperationParams defaults;
  if (!params) params = &defaults;

  // The section operation runs inside a section run, which has scaled every body already, made
  // the kd-tree grid current and built the section faces; it works on those faces, serially.
  const bool section = op == rwtklOpSection;
  if (!section) rwtklScaleUp(h, body);
  // The lengths of the record are model units, like the caller's clip box: the run compares
  // them with the scaled facets, so they are scaled too (on a copy; the caller's stays).
  const double unitScale = session->GetUnitScale() > 0.0 ? session->GetUnitScale() : 1.0;
  rwtklOperationParams scaledParams = *params;
  scaledParams.m_minThickness *= unitScale;
  scaledParams.m_sphereDiameter *= unitScale;
  params = &scaledParams;

  std::atomic<int> cancel(0);
  const rwtklProgress progress(session->m_progress, &cancel);
  int result = rwtklErrDone;

  if (!section) {
    body->ResetFacets();
    body->SetUpGrid(op, progress.Callback(), &cancel);
  }
  if (!body->IsGridValid()) {
    rwtklResetResults(h);
    result = rwtklErrNoSearchGrid;
  } else {
    double scaledClip[6];
    const double* clip = nullptr;
    if (clipBox) {
      for (int a = 0; a < 6; ++a) scaledClip[a] = clipBox[a] * unitScale;
      clip = scaledClip;
    }

    // The work list, each face once (a face walked by two workers would be written by both).
    std::vector<rwtklLibFace*> work;
    const int bodyFaces = body->GetFaceCount();
    std::vector<unsigned char> listed(static_cast<size_t>(bodyFaces > 0 ? bodyFaces : 0), 0);
    auto addFace = [&](int index) {
      rwtklLibFace* face = body->GetFace(index);
      if (!face || listed[static_cast<size_t>(index)]) return;
      listed[static_cast<size_t>(index)] = 1;
      work.push_back(face);
    };
    if (section) {
      const int sectionFaces = body->GetSectionFaceCount();
      std::vector<unsigned char> listedSection(static_cast<size_t>(sectionFaces > 0 ? sectionFaces : 0), 0);
      auto addSection = [&](int index) {
        rwtklSectionFace* face = body->GetSectionFace(index);
        if (!face || listedSection[static_cast<size_t>(index)]) return;
        listedSection[static_cast<size_t>(index)] = 1;
        work.push_back(face);
      };
      if (faceIndices) {
        for (int i = 0; i < faceCount; ++i) addSection(faceIndices[i]);
      } else {
        for (int i = 0; i < sectionFaces; ++i) addSection(i);
      }
    } else if (faceIndices) {
      for (int i = 0; i < faceCount; ++i) addFace(faceIndices[i]);
    } else {
      for (int i = 0; i < bodyFaces; ++i) addFace(i);
    }
    int total = 0;
    for (rwtklLibFace* face : work) {
      // Section facets carry no work-list mark: each of them is walked on its own.
      if (!section) face->SetWorkListMarks(1);
      total += face->GetFacetCount();
    }

    std::atomic<int> doneCounter(0);
    const rwtklRunContext ctx{h, params, op, clip, &progress, &doneCounter};
    progress.Report(2, total);
    FacePass(ctx, work, section || rwtklSerialRequested());
    if (progress.Cancelled()) {
      rwtklResetResults(h);
      result = rwtklErrCancelled;
    } else {
      LeftoverPass(ctx, work);
      if (progress.Cancelled()) {
        rwtklResetResults(h);
        result = rwtklErrCancelled;
      }
    }
    if (!section) body->ClearWorkListMarks();
  }

  if (section) return result;
  rwtklScaleBack(h, body, 1);
  // Classifying hits of a reset model would give its facets flags again from stale hit links.
  if (result == rwtklErrDone) rwtklSetDisplayFlags(h, op == rwtklOp1Ray ? 0 : 2);
  return result;
}

void rwtklSetDisplayFlags(rwtklHandle h, int mode) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session) return;
  // Each facet's third value and classification depend only on its own result and on the
  // geometry around it, so the facets are independent of each other and split over workers
  // (serially under "VD_NUM_PROCESSORS" = "1"); the result is the same either way.
  std::vector<rwtklLibFacet*> facets;
  std::vector<unsigned char> sameSurface;
  for (int b = 0; b < session->GetBodyCount(); ++b) {
    rwtklLibBody* body = session->GetBody(b);
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      // Faces of a concave cylinder or torus: a hit on the same surface is a true wall.
      const unsigned char same = (face->GetSurfaceType() == 2 && face->GetConvexity() == 0) ? 1 : 0;
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        facets.push_back(face->GetFacet(j));
        sameSurface.push_back(same);
      }
    }
  }
  const long n = static_cast<long>(facets.size());
  const bool serial = rwtklSerialRequested();
#pragma omp parallel for schedule(static) if (!serial)
  for (long i = 0; i < n; ++i) {
    rwtklLibFacet* f = facets[static_cast<size_t>(i)];
    f->ComputeThirdValue(sameSurface[static_cast<size_t>(i)]);
    f->ClassifyHit(mode, sameSurface[static_cast<size_t>(i)]);
  }
}

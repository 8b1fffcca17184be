// The thickness computation road: scale, set up the search grid, walk the faces (in parallel
// over faces, or over facets for the operations whose values do not depend on the visiting
// order), visit what the face pass left over, scale back, classify the hits.
//
// The sphere method presets each open neighbour with the value just found (a start for its
// search), so its values depend on the order a face is walked in, and a face is walked by one
// worker. A face holding most of the work list (a mesh-file body is one face) would keep every
// other worker idle; it is cut into blocks instead: its facets in the order of a space-filling
// curve through their centroids, cut into runs of equal size. Each block is walked on its own
// (breadth-first from each of its open facets in that order, presets passed only within the
// block), so a block's values depend on the block alone, never on the thread count or timing.
// The cut depends only on the geometry and the facet order.
#include "compute/rwtklCompute.h"

#include <omp.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "api/rwtklSession.h"
#include "compute/rwtklOperation.h"
#include "core/rwtklBox.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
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

// One block of a face cut into blocks: breadth-first walks from each open facet in block order,
// each reaching only the facets of the same block (same face, same work-list mark).
void BlockWalk(const rwtklRunContext& ctx, rwtklLibFace* face, rwtklLibFacet* const* facets, size_t count,
               std::vector<rwtklLibFacet*>& queue) {
  for (size_t s = 0; s < count; ++s) {
    if (ctx.progress->Cancelled()) return;
    rwtklLibFacet* seed = facets[s];
    if (seed->IsDone()) continue;
    const int mark = seed->GetWorkListMark();
    queue.clear();
    queue.push_back(seed);
    seed->SetDone(1);
    for (size_t head = 0; head < queue.size(); ++head) {
      rwtklLibFacet* f = queue[head];
      VisitFacet(ctx, f);
      if (ctx.progress->Cancelled()) continue;
      for (int i = 0; i < 3; ++i) {
        rwtklLibFacet* n = f->GetNeighbour(i);
        if (!n || n->GetFace() != face || n->GetWorkListMark() != mark || n->IsDone()) continue;
        n->SetDone(1);
        queue.push_back(n);
      }
    }
  }
}

// Faces of the work list that the order-dependent operations walk in blocks.
struct rwtklFaceBlocks {
  // A unit of the face pass: a whole face (count 0) or a block of the facets array.
  struct Unit {
    rwtklLibFace* face;
    size_t first;
    size_t count;
  };
  std::vector<Unit> units;
  std::vector<rwtklLibFacet*> facets;
};

// Blocks hold at least this many facets, and a face is cut into about kBlocksPerFace of them.
constexpr size_t kMinBlockFacets = 512;
constexpr size_t kBlocksPerFace = 256;

// Interleaves the low 10 bits of x, y and z (x lowest): the cell's place on a Morton curve.
uint32_t MortonKey(uint32_t x, uint32_t y, uint32_t z) {
  auto spread = [](uint32_t v) {
    v &= 0x3ffu;
    v = (v | (v << 16)) & 0x030000ffu;
    v = (v | (v << 8)) & 0x0300f00fu;
    v = (v | (v << 4)) & 0x030c30c3u;
    v = (v | (v << 2)) & 0x09249249u;
    return v;
  };
  return spread(x) | (spread(y) << 1) | (spread(z) << 2);
}

// Cuts the face into blocks: its facets sorted (stably) by the Morton key of their centroids on a
// 1024^3 lattice over the centroids' box, cut into runs of equal size; block b's facets get the
// work-list mark firstMark + b. Returns the number of blocks.
int CutIntoBlocks(rwtklLibFace* face, int firstMark, rwtklFaceBlocks* blocks) {
  const size_t n = static_cast<size_t>(face->GetFacetCount());
  const long count = static_cast<long>(n);
  const bool serial = rwtklSerialRequested();
  std::vector<rwtklLibFacet*> facets(n);
  double lo0 = 1e300, lo1 = 1e300, lo2 = 1e300, hi0 = -1e300, hi1 = -1e300, hi2 = -1e300;
  // Minima and maxima are exact in any order.
#pragma omp parallel for schedule(static) if (!serial) reduction(min : lo0, lo1, lo2) reduction(max : hi0, hi1, hi2)
  for (long i = 0; i < count; ++i) {
    rwtklLibFacet* f = face->GetFacet(static_cast<int>(i));
    facets[static_cast<size_t>(i)] = f;
    const double* c = f->Centroid();
    lo0 = std::min(lo0, c[0]);
    lo1 = std::min(lo1, c[1]);
    lo2 = std::min(lo2, c[2]);
    hi0 = std::max(hi0, c[0]);
    hi1 = std::max(hi1, c[1]);
    hi2 = std::max(hi2, c[2]);
  }
  const double lo[3] = {lo0, lo1, lo2};
  const double hi[3] = {hi0, hi1, hi2};
  double scale[3];
  for (int a = 0; a < 3; ++a) scale[a] = hi[a] > lo[a] ? 1023.0 / (hi[a] - lo[a]) : 0.0;
  std::vector<uint32_t> keys(n);
#pragma omp parallel for schedule(static) if (!serial)
  for (long k = 0; k < count; ++k) {
    const size_t i = static_cast<size_t>(k);
    const double* c = facets[i]->Centroid();
    uint32_t q[3];
    for (int a = 0; a < 3; ++a) {
      const double v = (c[a] - lo[a]) * scale[a];
      q[a] = v > 0.0 ? static_cast<uint32_t>(std::min(v, 1023.0)) : 0u;
    }
    keys[i] = MortonKey(q[0], q[1], q[2]);
  }
  // Sorted by key, facets of one key in the face's order: spread by the key's upper 15 bits
  // (stable), then each of those buckets sorted by key and position on its own.
  std::vector<uint64_t> sorted(n);
  std::vector<size_t> start((size_t(1) << 15) + 1, 0);
  for (size_t i = 0; i < n; ++i) ++start[(keys[i] >> 15) + 1];
  for (size_t b = 0; b + 1 < start.size(); ++b) start[b + 1] += start[b];
  {
    std::vector<size_t> cursor(start.begin(), start.end() - 1);
    for (size_t i = 0; i < n; ++i) sorted[cursor[keys[i] >> 15]++] = (uint64_t(keys[i]) << 32) | i;
  }
  const long bucketCount = static_cast<long>(start.size() - 1);
#pragma omp parallel for schedule(dynamic, 256) if (!serial)
  for (long b = 0; b < bucketCount; ++b)
    std::sort(sorted.begin() + static_cast<long>(start[static_cast<size_t>(b)]),
              sorted.begin() + static_cast<long>(start[static_cast<size_t>(b) + 1]));
  std::vector<uint32_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(sorted[i] & 0xffffffffu);
  const size_t size = std::max(kMinBlockFacets, (n + kBlocksPerFace - 1) / kBlocksPerFace);
  const size_t runs = (n + size - 1) / size;
  const size_t base = blocks->facets.size();
  for (size_t i = 0; i < n; ++i) blocks->facets.push_back(facets[order[i]]);
  for (size_t b = 0; b < runs; ++b) {
    // Runs as equal as whole facets allow.
    const size_t first = n * b / runs;
    const size_t last = n * (b + 1) / runs;
    for (size_t i = first; i < last; ++i) blocks->facets[base + i]->SetWorkListMark(firstMark + static_cast<int>(b));
    blocks->units.push_back({face, base + first, last - first});
  }
  return static_cast<int>(runs);
}

// The face pass of an order-dependent operation: whole faces and blocks, each unit walked by
// one worker (units are independent, so any worker may take any).
void UnitPass(const rwtklRunContext& ctx, const rwtklFaceBlocks& blocks, bool serial) {
  const long count = static_cast<long>(blocks.units.size());
  auto walk = [&](const rwtklFaceBlocks::Unit& unit, std::vector<rwtklLibFacet*>& queue) {
    if (unit.count == 0)
      FaceWalk(ctx, unit.face, queue);
    else
      BlockWalk(ctx, unit.face, blocks.facets.data() + unit.first, unit.count, queue);
  };
  if (serial || omp_get_max_threads() <= 1) {
    std::vector<rwtklLibFacet*> queue;
    for (const rwtklFaceBlocks::Unit& unit : blocks.units) walk(unit, queue);
    return;
  }
#pragma omp parallel
  {
    std::vector<rwtklLibFacet*> queue;
#pragma omp for schedule(dynamic, 1)
    for (long i = 0; i < count; ++i) walk(blocks.units[static_cast<size_t>(i)], queue);
  }
}

// Runs of this many facets of one face are the facet split's work units.
constexpr int kRunFacets = 512;

// A run of up to a given number of facets of one face, from facet first on.
struct rwtklFaceRun {
  rwtklLibFace* face;
  int first;
};

// The faces of the work list cut into runs of size facets, in work-list order.
std::vector<rwtklFaceRun> CutIntoRuns(const std::vector<rwtklLibFace*>& work, int size) {
  std::vector<rwtklFaceRun> runs;
  for (rwtklLibFace* face : work)
    for (int first = 0; first < face->GetFacetCount(); first += size) runs.push_back({face, first});
  return runs;
}

// Returns true when it visited every facet of the work list (the facet split), so that no
// leftover pass is needed. The facet split also clears each facet's work-list mark once it is
// visited (nothing reads the marks of the operations it runs), so the run need not clear them.
bool FacePass(const rwtklRunContext& ctx, const std::vector<rwtklLibFace*>& work, int total, bool serial) {
  const int faceCount = static_cast<int>(work.size());
  const int threads = serial ? 1 : omp_get_max_threads();
  if (serial || threads <= 1) {
    std::vector<rwtklLibFacet*> queue;
    for (rwtklLibFace* face : work) FaceWalk(ctx, face, queue);
    return false;
  }

  // The operations whose values depend only on the facet and the grid are split into runs of
  // facets when there are too few faces to keep every worker busy (a mesh-file body is one face)
  // or when the faces are large: whole faces of a few thousand facets as work units leave a long
  // tail where a few workers finish the last faces. Every work-list facet is visited exactly
  // once, as in the face walks, and the values are those of the serial run.
  if (rwtklIsOrderIndependent(ctx.op) &&
      (faceCount < threads || static_cast<long>(total) >= static_cast<long>(kRunFacets) * faceCount)) {
    // Runs of a face taken by the workers as they become free: facets of different cost (thin
    // walls next to long rays) spread evenly over the workers, and a worker held up by a busy
    // machine takes fewer runs. A facet belongs to one run, so its worker alone marks and visits it.
    const std::vector<rwtklFaceRun> runs = CutIntoRuns(work, kRunFacets);
    const long n = static_cast<long>(runs.size());
#pragma omp parallel for schedule(dynamic, 1)
    for (long r = 0; r < n; ++r) {
      const rwtklFaceRun& run = runs[static_cast<size_t>(r)];
      const int last = std::min(run.face->GetFacetCount(), run.first + kRunFacets);
      for (int i = run.first; i < last; ++i) {
        if (ctx.progress->Cancelled()) break;
        rwtklLibFacet* f = run.face->GetFacet(i);
        if (f->IsDone()) continue;
        f->SetDone(1);
        VisitFacet(ctx, f);
        f->SetWorkListMark(0);
      }
    }
    return true;
  }

  // A worker owns whole faces, taken one at a time as it becomes free (faces differ in size and
  // cost; which worker walks a face does not change its values).
#pragma omp parallel
  {
    std::vector<rwtklLibFacet*> queue;
#pragma omp for schedule(dynamic, 1)
    for (int i = 0; i < faceCount; ++i) FaceWalk(ctx, work[static_cast<size_t>(i)], queue);
  }
  return false;
}

// The facets of the work list that no face walk reached (pieces of a face not connected to its
// first open facet), walked across faces on the caller's thread.
void LeftoverPass(const rwtklRunContext& ctx, const std::vector<rwtklLibFace*>& work) {
  // Looked for in pieces of the faces on several threads, gathered in work-list order.
  constexpr int kPiece = 8192;
  const std::vector<rwtklFaceRun> pieces = CutIntoRuns(work, kPiece);
  std::vector<std::vector<rwtklLibFacet*>> found(pieces.size());
  const long pieceCount = static_cast<long>(pieces.size());
#pragma omp parallel for schedule(dynamic, 4) if (pieceCount > 1 && !rwtklSerialRequested())
  for (long p = 0; p < pieceCount; ++p) {
    const rwtklFaceRun& piece = pieces[static_cast<size_t>(p)];
    const int last = std::min(piece.face->GetFacetCount(), piece.first + kPiece);
    for (int i = piece.first; i < last; ++i) {
      rwtklLibFacet* f = piece.face->GetFacet(i);
      if (!f->IsDone()) found[static_cast<size_t>(p)].push_back(f);
    }
  }
  std::vector<rwtklLibFacet*> left;
  for (const std::vector<rwtklLibFacet*>& piece : found) left.insert(left.end(), piece.begin(), piece.end());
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

// A run of at most kPieceFacets facets of one face: the unit in which the steps around the face
// pass share a body's facets among the workers (a one-face body is split as finely as one of
// many faces).
struct rwtklFacetPiece {
  rwtklLibFace* face;
  int first;
  int last;
  int mark;         // the work-list mark the run gives these facets
  int sameSurface;  // the face's flag for the hit classification (see rwtklSetDisplayFlags)
};
constexpr int kPieceFacets = 4096;

// A hit on the same surface is a true wall on the faces of a concave cylinder or torus.
int SameSurfaceFlag(rwtklLibFace* face) { return (face->GetSurfaceType() == 2 && face->GetConvexity() == 0) ? 1 : 0; }

// The pieces of every face of the body, in body order, appended to pieces; mark is 1 for the
// faces listed.
void AppendBodyPieces(rwtklLibBody* body, const std::vector<unsigned char>& listed,
                      std::vector<rwtklFacetPiece>* pieces) {
  for (int i = 0; i < body->GetFaceCount(); ++i) {
    rwtklLibFace* face = body->GetFace(i);
    if (!face) continue;
    const int count = face->GetFacetCount();
    const int mark = static_cast<size_t>(i) < listed.size() && listed[static_cast<size_t>(i)] ? 1 : 0;
    const int same = SameSurfaceFlag(face);
    for (int first = 0; first < count; first += kPieceFacets)
      pieces->push_back({face, first, std::min(count, first + kPieceFacets), mark, same});
  }
}

// Every facet of the body back to "not computed" (rwtklLibFacet::Reset), and the facets of the
// listed faces given work-list mark 1, the others 0. Facets share vertices, so the vertex values
// are reset from the vertex lists (the body's and, for faces read from XML meshes, the faces'
// own) rather than facet by facet; a vertex no facet uses only ever holds the -1 it was made with.
// The facets and the body's vertices are reset in one parallel region: each run step is a wait
// for the slowest worker, and a body's run has several.
void ResetForRun(rwtklLibBody* body, const std::vector<rwtklFacetPiece>& pieces, bool serial) {
  const long count = static_cast<long>(pieces.size());
  const long vertices = body->GetVertexCount();
#pragma omp parallel if (!serial && (count > 1 || vertices > 4096))
  {
#pragma omp for schedule(dynamic, 1) nowait
    for (long p = 0; p < count; ++p) {
      const rwtklFacetPiece& piece = pieces[static_cast<size_t>(p)];
      for (int i = piece.first; i < piece.last; ++i) {
        rwtklLibFacet* f = piece.face->GetFacet(i);
        f->ResetOwnResults();
        f->SetWorkListMark(piece.mark);
      }
    }
#pragma omp for schedule(static) nowait
    for (long v = 0; v < vertices; ++v) body->GetVertex(static_cast<int>(v))->SetValue(-1.0);
  }
  for (int i = 0; i < body->GetFaceCount(); ++i) {
    rwtklLibFace* face = body->GetFace(i);
    if (!face) continue;
    const long faceVertices = face->GetFaceVertexCount();
#pragma omp parallel for schedule(static) if (faceVertices > 4096 && !serial)
    for (long v = 0; v < faceVertices; ++v) face->GetFaceVertex(static_cast<int>(v))->SetValue(-1.0);
  }
}

// The step after the run, piece by piece: the work-list marks cleared (unless the face pass did
// so already) and, when classify is set, each facet's third value computed and its hit
// classified with the mode, as rwtklSetDisplayFlags does. Each facet's classification depends
// only on its own result and the geometry around it, so the pieces are independent.
void FinishPieces(const std::vector<rwtklFacetPiece>& pieces, bool clearMarks, bool classify, int mode,
                  bool serial) {
  if (!clearMarks && !classify) return;
  const long count = static_cast<long>(pieces.size());
#pragma omp parallel for schedule(dynamic, 1) if (count > 1 && !serial)
  for (long p = 0; p < count; ++p) {
    const rwtklFacetPiece& piece = pieces[static_cast<size_t>(p)];
    for (int i = piece.first; i < piece.last; ++i) {
      rwtklLibFacet* f = piece.face->GetFacet(i);
      if (clearMarks) f->SetWorkListMark(0);
      if (!classify) continue;
      f->ComputeThirdValue(piece.sameSurface);
      f->ClassifyHit(mode, piece.sameSurface);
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
  const bool serial = rwtklSerialRequested();

  // The work list, each face once (a face walked by two workers would be written by both): the
  // listed faces, or all of them, of the body or of its sections; the answer marks the faces
  // taken by their index.
  std::vector<rwtklLibFace*> work;
  auto listOnce = [&](int count, auto faceAt) {
    std::vector<unsigned char> listed(static_cast<size_t>(count > 0 ? count : 0), 0);
    auto add = [&](int index) {
      rwtklLibFace* face = faceAt(index);
      if (!face || listed[static_cast<size_t>(index)]) return;
      listed[static_cast<size_t>(index)] = 1;
      work.push_back(face);
    };
    if (faceIndices) {
      for (int i = 0; i < faceCount; ++i) add(faceIndices[i]);
    } else {
      for (int i = 0; i < count; ++i) add(i);
    }
    return listed;
  };
  const std::vector<unsigned char> listed =
      section ? listOnce(body->GetSectionFaceCount(), [&](int i) -> rwtklLibFace* { return body->GetSectionFace(i); })
              : listOnce(body->GetFaceCount(), [&](int i) { return body->GetFace(i); });

  // The body's facets in pieces, for the reset before the run and the clearing and hit
  // classification after it; the reset also gives the facets of the work list their mark
  // (section facets carry none: each of them is walked on its own).
  std::vector<rwtklFacetPiece> pieces;
  if (!section) {
    AppendBodyPieces(body, listed, &pieces);
    ResetForRun(body, pieces, serial);
    rwtklSetUpSearchGrid(body, op, progress);
  }
  bool marksLeft = false;  // marks of the work list still to clear after the run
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

    int total = 0;
    for (rwtklLibFace* face : work) total += face->GetFacetCount();
    // An order-dependent operation cuts a face holding more than half of the work list into
    // blocks (marks from 2 up; whole faces keep mark 1).
    rwtklFaceBlocks blocks;
    bool cut = false;
    if (!section && !rwtklIsOrderIndependent(op)) {
      int nextMark = 2;
      for (rwtklLibFace* face : work) {
        const size_t n = static_cast<size_t>(face->GetFacetCount());
        if (2 * n > static_cast<size_t>(total) && n >= 2 * kMinBlockFacets) {
          nextMark += CutIntoBlocks(face, nextMark, &blocks);
          cut = true;
        } else {
          blocks.units.push_back({face, 0, 0});
        }
      }
    }

    std::atomic<int> doneCounter(0);
    const rwtklRunContext ctx{h, params, op, clip, &progress, &doneCounter};
    progress.Report(2, total);
    bool everyFacet = false;
    if (cut)
      UnitPass(ctx, blocks, serial);
    else
      everyFacet = FacePass(ctx, work, total, section || serial);
    if (progress.Cancelled()) {
      rwtklResetResults(h);
      result = rwtklErrCancelled;
    } else {
      if (everyFacet)
        progress.Report(2, 0);  // nothing left over
      else
        LeftoverPass(ctx, work);
      if (progress.Cancelled()) {
        rwtklResetResults(h);
        result = rwtklErrCancelled;
      }
    }
    marksLeft = !everyFacet;
  }

  if (section) return result;
  rwtklScaleBack(h, body, 1);
  // The marks cleared and the hits classified in one step. Only this body's facets are
  // classified: the other bodies' results are not touched by this run, so their flags stand as
  // their own runs left them (mode and all), and a body reset since would otherwise get flags and
  // third values again from its stale hit links; likewise nothing is classified after a failed
  // or cancelled run.
  FinishPieces(pieces, marksLeft, result == rwtklErrDone, op == rwtklOp1Ray ? 0 : 2, serial);
  return result;
}

void rwtklSetDisplayFlags(rwtklHandle h, int mode) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session) return;
  // Each facet's third value and classification depend only on its own result and on the
  // geometry around it, so the facets are independent of each other and split over workers
  // (serially under "VD_NUM_PROCESSORS" = "1"); the result is the same either way.
  std::vector<rwtklFacetPiece> pieces;
  for (int b = 0; b < session->GetBodyCount(); ++b) AppendBodyPieces(session->GetBody(b), {}, &pieces);
  FinishPieces(pieces, false, true, mode, rwtklSerialRequested());
}

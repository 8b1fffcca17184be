/*
 * Walks bodies, section faces and loops, and gathers the edges whose displayed value passes the
 * filter, each with the indices of its loop, face and body. The base class grows regions from
 * these candidates, and CreateSec2DRegion passes the candidate's indices to the new region.
 */
#include "regions/sec2dCriticalRegionList.h"

#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLoop.h"
#include "regions/sec2dCriticalRegion.h"
#include "regions/vdIRegionHost.h"
#include "regions/vdISectionFaces.h"

vdCriticalRegion* sec2dCriticalRegionList::CreateSec2DRegion(const std::string& name, const vdSec2DCandidate& candidate) {
  return new sec2dCriticalRegion(name, GetHost(), candidate.loop, candidate.face, candidate.body);
}

vdCriticalRegion* sec2dCriticalRegionList::CreateForImport(const std::string& name) {
  // The -1 values are placeholders until ImportFrom reads the real indices from the record.
  return new sec2dCriticalRegion(name, GetHost(), -1, -1, -1);
}

void sec2dCriticalRegionList::CollectAndCreate(Filter filter, double low, double high) {
  vdISectionFaces* faces = GetHost() ? GetHost()->GetSectionFaces() : nullptr;
  std::vector<vdSec2DCandidate> candidates;
  auto collect = [&](rwtklLoop* loop, int l, int s, int b) {
    if (!loop) return;
    for (int i = 0; i < loop->GetEdgeCount(); ++i) {
      rwtklEdge* e = loop->GetEdge(i);
      if (e && Passes(e->GetDisplayValue(), filter, low, high)) candidates.push_back({e, l, s, b});
    }
  };
  const int bodies = faces ? faces->GetBodyCount() : 0;
  for (int b = 0; b < bodies; ++b) {
    for (int s = 0; s < faces->GetSectionFaceCount(b); ++s) {
      // The outer loop goes in as -1 because inner loops count from 0; a face with two holes
      // yields loops -1, 0 and 1.
      collect(faces->GetOuterLoop(b, s), -1, s, b);
      for (int l = 0; l < faces->GetInnerLoopCount(b, s); ++l) collect(faces->GetInnerLoop(b, s, l), l, s, b);
    }
  }
  CreateEdgeRegions(candidates);
}

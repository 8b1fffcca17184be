// Sec2DRegionPainter: the critical-region painter of a Section 2D view. The loop-edge regions
// (kind 1) draw through their view's Sec2DSectionRenderer, so they get the line width, blending
// and depth set-up of the loop edges; everything else goes to the program's GL painter.
//
// Ownership: owned by its renderer, which it must not outlive. User-interface thread only, inside
// the view's paint or a pick.
#pragma once

#include "regions/vdIRegionPainter.h"

class Sec2DSectionRenderer;

class Sec2DRegionPainter : public vdIRegionPainter {
 public:
  explicit Sec2DRegionPainter(Sec2DSectionRenderer* renderer) : m_renderer(renderer) {}

  void BeginBlendedRegions() override;
  void EndBlendedRegions() override;
  void LoadPickName(int index) override;
  void DrawFacetRegion(const float* vertices, const float* normals, int facetCount, const float rgb[3],
                       float regionAlpha, bool cap, bool highlighted) override;
  void DrawSectionFacets(const std::vector<rwtklLibFacet*>& facets, const float rgb255[3],
                         float alpha) override;
  void DrawSectionEdges(const std::vector<rwtklEdge*>& edges, const float rgb[3], float alpha) override;

 private:
  Sec2DSectionRenderer* m_renderer;  // not owned
};

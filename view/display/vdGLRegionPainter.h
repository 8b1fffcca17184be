// vdGLRegionPainter: the 3-D view's drawing of critical regions in fixed-function OpenGL.
//
// Facet regions are drawn from their vertex and normal arrays, one triangle per facet, in two
// passes (back faces, then front faces lit by the region light), blended with the region's
// alpha; with the view's cap flag the second pass is unlit in the cap colour. A highlighted
// region (the marked one, in its blink colour while it blinks) is drawn opaque, and through
// the model when the regions are mostly transparent (alpha below 0.5). Regions lie on the model's
// own facets, so their depth test lets equal depths pass. Section facets and loop
// edges are drawn plainly in their renderer's colours.
//
// Stateless apart from what it is told; every call needs the view's GL context current, inside
// the view's paint. One object serves every view. User-interface thread only.
#pragma once

#include "regions/vdIRegionPainter.h"

class vdGLRegionPainter : public vdIRegionPainter {
 public:
  static constexpr unsigned kBlendedAttribMask = 0x2B50;

  void BeginBlendedRegions() override;
  void EndBlendedRegions() override;
  void LoadPickName(int index) override;
  void DrawFacetRegion(const float* vertices, const float* normals, int facetCount, const float rgb[3],
                       float regionAlpha, bool cap, bool highlighted) override;
  void DrawSectionFacets(const std::vector<rwtklLibFacet*>& facets, const float rgb255[3],
                         float alpha) override;
  void DrawSectionEdges(const std::vector<rwtklEdge*>& edges, const float rgb[3], float alpha) override;

  // The program's painter.
  static vdGLRegionPainter* Get();
};

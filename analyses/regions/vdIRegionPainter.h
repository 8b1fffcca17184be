// vdIRegionPainter: what the critical regions draw with. The regions and their lists decide what
// is drawn, in which order and in which colour; a painter turns that into OpenGL (the view's
// painter) or records it (tests). Regions without a painter draw nothing.
//
// Colours are red, green, blue in 0..1 with an alpha. The drawing arrays of facet regions hold
// nine floats per facet: the three corner positions, or the outward unit normal three times.
// Called on the user-interface thread only, inside the view's paint.
#pragma once

#include <vector>

class rwtklEdge;
class rwtklLibFacet;

class vdIRegionPainter {
 public:
  virtual ~vdIRegionPainter() = default;

  // The thickness and gap lists wrap their regions in one blended pass: the attribute state is
  // pushed (mask 0x2B50), blending set to source alpha / one minus source alpha; End pops it.
  virtual void BeginBlendedRegions() = 0;
  virtual void EndBlendedRegions() = 0;
  // Loads the selection name of the region drawn next (picking only).
  virtual void LoadPickName(int index) = 0;

  // One facet region of the part. Plain drawing (highlighted false) uses the colour with the
  // region's alpha and the cap flag; highlighted drawing uses the highlight colour with alpha 1
  // and shows through the model when the region's alpha is below 0.5.
  virtual void DrawFacetRegion(const float* vertices, const float* normals, int facetCount, const float rgb[3],
                               float regionAlpha, bool cap, bool highlighted) = 0;
  // The facets of a section region, in the section renderer's colour (0..255) and alpha.
  virtual void DrawSectionFacets(const std::vector<rwtklLibFacet*>& facets, const float rgb255[3], float alpha) = 0;
  // The edges of a section-loop region in the colour (0..1) and alpha.
  virtual void DrawSectionEdges(const std::vector<rwtklEdge*>& edges, const float rgb[3], float alpha) = 0;
};

/*
 * Splits the painting calls between two targets: blending brackets, pick names and facets are
 * passed on unchanged to the shared vdGLRegionPainter, and section edges go to the renderer that
 * was given at construction.
 */
#include "section2d/Sec2DRegionPainter.h"

#include "display/vdGLRegionPainter.h"
#include "section2d/Sec2DSectionRenderer.h"

void Sec2DRegionPainter::BeginBlendedRegions() { vdGLRegionPainter::Get()->BeginBlendedRegions(); }

void Sec2DRegionPainter::EndBlendedRegions() { vdGLRegionPainter::Get()->EndBlendedRegions(); }

void Sec2DRegionPainter::LoadPickName(int index) { vdGLRegionPainter::Get()->LoadPickName(index); }

void Sec2DRegionPainter::DrawFacetRegion(const float* vertices, const float* normals, int facetCount,
                                         const float rgb[3], float regionAlpha, bool cap, bool highlighted) {
  vdGLRegionPainter::Get()->DrawFacetRegion(vertices, normals, facetCount, rgb, regionAlpha, cap,
                                            highlighted);
}

void Sec2DRegionPainter::DrawSectionFacets(const std::vector<rwtklLibFacet*>& facets, const float rgb255[3],
                                           float alpha) {
  vdGLRegionPainter::Get()->DrawSectionFacets(facets, rgb255, alpha);
}

void Sec2DRegionPainter::DrawSectionEdges(const std::vector<rwtklEdge*>& edges, const float rgb[3],
                                          float alpha) {
  // Without a renderer the edges are not drawn at all; there is no fallback to the shared painter.
  if (m_renderer) m_renderer->DrawRegionEdges(edges, rgb, alpha);
}

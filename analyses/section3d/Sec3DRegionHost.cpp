#include "section3d/Sec3DRegionHost.h"

#include <GL/gl.h>

#include "CTarvixView.h"
#include "display/vdGLRegionPainter.h"
#include "framework/pmMetaTool.h"
#include "mesh/rwtklLibFacet.h"
#include "section3d/Sec3DDoc.h"
#include "section3d/Sec3DSectionRenderer.h"
#include "section3d/Sec3DView.h"

// The view's GL painter, with section facets drawn by the active view part's section renderer.
class Sec3DRegionHost::Painter : public vdGLRegionPainter {
 public:
  explicit Painter(pmMetaTool* tool) : m_tool(tool) {}

  void DrawSectionFacets(const std::vector<rwtklLibFacet*>& facets, const float rgb255[3],
                         float alpha) override {
    pmMetaDoc* part = m_tool ? m_tool->GetActiveDoc() : nullptr;
    auto* view = part ? dynamic_cast<Sec3DView*>(part->GetActiveView()) : nullptr;
    if (!view) {
      vdGLRegionPainter::DrawSectionFacets(facets, rgb255, alpha);
      return;
    }
    const double rgba[4] = {rgb255[0], rgb255[1], rgb255[2], alpha};
    view->GetRenderer()->DrawRegionFacets(facets, rgba);
  }

 private:
  pmMetaTool* m_tool;
};

Sec3DRegionHost::Sec3DRegionHost(pmMetaTool* tool)
    : SecRegionHost(tool), m_painter(std::make_unique<Painter>(tool)) {}

Sec3DRegionHost::~Sec3DRegionHost() = default;

vdISectionFaces* Sec3DRegionHost::GetSectionFaces() { return GetSession() ? &m_faces : nullptr; }

vdIRegionPainter* Sec3DRegionHost::GetPainter() {
  // Regions are drawn only inside a GL view's paint; without GL nothing draws them.
  return CTarvixView::IsGlAvailable() ? m_painter.get() : nullptr;
}

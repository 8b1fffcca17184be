#include "section3d/Sec3DRegionHost.h"

#include <GL/gl.h>

#include "CTarvixView.h"
#include "display/vdGLRegionPainter.h"
#include "framework/pmMetaTool.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "regions/vdISectionFaces.h"
#include "section3d/Sec3DDoc.h"
#include "section3d/Sec3DSectionRenderer.h"
#include "section3d/Sec3DView.h"
#include "sections/rwtklSectionFace.h"

// The session's section faces, addressed by body and face index.
class Sec3DRegionHost::Faces : public vdISectionFaces {
 public:
  explicit Faces(Sec3DRegionHost* host) : m_host(host) {}

  int GetBodyCount() const override {
    rwtklHandle s = m_host->GetSession();
    return s ? rwtklGetBodyCount(s) : 0;
  }
  int GetSectionFaceCount(int body) const override {
    rwtklLibBody* b = Body(body);
    return b ? b->GetSectionFaceCount() : 0;
  }
  int GetFacetCount(int body, int face) const override {
    rwtklSectionFace* f = Face(body, face);
    return f ? f->GetFacetCount() : 0;
  }
  rwtklLibFacet* GetFacet(int body, int face, int index) const override {
    rwtklSectionFace* f = Face(body, face);
    return f && index >= 0 && index < f->GetFacetCount() ? f->GetFacet(index) : nullptr;
  }
  rwtklLibFacet* FindFacet(int body, int face, int id) const override {
    rwtklSectionFace* f = Face(body, face);
    return f ? f->FindFacet(id) : nullptr;
  }
  rwtklLoop* GetOuterLoop(int body, int face) const override {
    rwtklSectionFace* f = Face(body, face);
    return f ? f->GetOuterLoop() : nullptr;
  }
  int GetInnerLoopCount(int body, int face) const override {
    rwtklSectionFace* f = Face(body, face);
    return f ? f->GetInnerLoopCount() : 0;
  }
  rwtklLoop* GetInnerLoop(int body, int face, int index) const override {
    rwtklSectionFace* f = Face(body, face);
    return f && index >= 0 && index < f->GetInnerLoopCount() ? f->GetInnerLoop(index) : nullptr;
  }
  bool GetPlaneNormal(int body, int face, double* normal) const override {
    rwtklSectionFace* f = Face(body, face);
    if (!f || !normal) return false;
    f->GetPlaneNormal(normal);
    return true;
  }

 private:
  rwtklLibBody* Body(int body) const {
    rwtklHandle s = m_host->GetSession();
    return s && body >= 0 && body < rwtklGetBodyCount(s) ? rwtklGetBody(s, body) : nullptr;
  }
  rwtklSectionFace* Face(int body, int face) const {
    rwtklLibBody* b = Body(body);
    return b && face >= 0 && face < b->GetSectionFaceCount() ? b->GetSectionFace(face) : nullptr;
  }

  Sec3DRegionHost* m_host;
};

// The view's GL painter, with section facets drawn by the active view part's section renderer.
class Sec3DRegionHost::Painter : public vdGLRegionPainter {
 public:
  explicit Painter(pmMetaTool* tool) : m_tool(tool) {}

  void DrawSectionFacets(const std::vector<rwtklLibFacet*>& facets, const float rgb255[3], float alpha) override {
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
    : tckRegionHost(tool),
      m_sectionTool(tool),
      m_faces(std::make_unique<Faces>(this)),
      m_painter(std::make_unique<Painter>(tool)) {}

Sec3DRegionHost::~Sec3DRegionHost() = default;

vdISectionFaces* Sec3DRegionHost::GetSectionFaces() { return GetSession() ? m_faces.get() : nullptr; }

bool Sec3DRegionHost::GetSectionPlaneNormal(double* normal) {
  pmMetaDoc* part = m_sectionTool ? m_sectionTool->GetActiveDoc() : nullptr;
  vdIPanelDlgSectionPlane* panel = part ? part->GetSectionPlanePanel() : nullptr;
  if (!panel || !normal) return false;
  double n[3] = {0.0, 0.0, 0.0};
  panel->GetPlaneNormal(n);  // left alone without a current plane
  if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0) return false;
  for (int i = 0; i < 3; ++i) normal[i] = n[i];
  return true;
}

vdIRegionPainter* Sec3DRegionHost::GetPainter() {
  // Regions are drawn only inside a GL view's paint; without GL nothing draws them.
  return CTarvixView::IsGlAvailable() ? m_painter.get() : nullptr;
}

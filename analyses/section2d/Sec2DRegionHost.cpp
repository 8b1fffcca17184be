#include "section2d/Sec2DRegionHost.h"

#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "mesh/rwtklLibBody.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "section2d/Sec2DSectionRenderer.h"
#include "section2d/Sec2DView.h"
#include "sections/rwtklSectionFace.h"

rwtklSectionFace* Sec2DSessionSectionFaces::Face(int body, int face) const {
  if (body < 0 || body >= rwtklGetBodyCount(m_session)) return nullptr;
  rwtklLibBody* b = rwtklGetBody(m_session, body);
  return b ? b->GetSectionFace(face) : nullptr;  // null out of range
}

int Sec2DSessionSectionFaces::GetBodyCount() const { return m_session ? rwtklGetBodyCount(m_session) : 0; }

int Sec2DSessionSectionFaces::GetSectionFaceCount(int body) const {
  if (body < 0 || body >= GetBodyCount()) return 0;
  rwtklLibBody* b = rwtklGetBody(m_session, body);
  return b ? b->GetSectionFaceCount() : 0;
}

int Sec2DSessionSectionFaces::GetFacetCount(int body, int face) const {
  rwtklSectionFace* f = Face(body, face);
  return f ? f->GetFacetCount() : 0;
}

rwtklLibFacet* Sec2DSessionSectionFaces::GetFacet(int body, int face, int index) const {
  rwtklSectionFace* f = Face(body, face);
  return f && index >= 0 && index < f->GetFacetCount() ? f->GetFacet(index) : nullptr;
}

rwtklLibFacet* Sec2DSessionSectionFaces::FindFacet(int body, int face, int id) const {
  rwtklSectionFace* f = Face(body, face);
  return f ? f->FindFacet(id) : nullptr;
}

rwtklLoop* Sec2DSessionSectionFaces::GetOuterLoop(int body, int face) const {
  rwtklSectionFace* f = Face(body, face);
  return f ? f->GetOuterLoop() : nullptr;
}

int Sec2DSessionSectionFaces::GetInnerLoopCount(int body, int face) const {
  rwtklSectionFace* f = Face(body, face);
  return f ? f->GetInnerLoopCount() : 0;
}

rwtklLoop* Sec2DSessionSectionFaces::GetInnerLoop(int body, int face, int index) const {
  rwtklSectionFace* f = Face(body, face);
  return f ? f->GetInnerLoop(index) : nullptr;
}

bool Sec2DSessionSectionFaces::GetPlaneNormal(int body, int face, double* normal) const {
  rwtklSectionFace* f = Face(body, face);
  if (!f || !normal) return false;
  f->GetPlaneNormal(normal);
  return true;
}

vdISectionFaces* Sec2DRegionHost::GetSectionFaces() {
  m_faces.SetSession(GetSession());
  for (int b = 0; b < m_faces.GetBodyCount(); ++b)
    if (m_faces.GetSectionFaceCount(b) > 0) return &m_faces;
  return nullptr;
}

bool Sec2DRegionHost::GetSectionPlaneNormal(double* normal) {
  pmMetaDoc* part = m_tool ? m_tool->GetActiveDoc() : nullptr;
  vdIPanelDlgSectionPlane* panel = part ? part->GetSectionPlanePanel() : nullptr;
  if (!panel || !normal) return false;
  double n[3] = {0, 0, 0};
  panel->GetPlaneNormal(n);
  if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0) return false;  // no current plane
  for (int i = 0; i < 3; ++i) normal[i] = n[i];
  return true;
}

vdIRegionPainter* Sec2DRegionHost::GetPainter() {
  pmMetaDoc* part = m_tool ? m_tool->GetActiveDoc() : nullptr;
  auto* view = part ? dynamic_cast<Sec2DView*>(part->GetActiveView()) : nullptr;
  Sec2DSectionRenderer* renderer = view ? view->GetRenderer() : nullptr;
  vdIRegionPainter* painter = renderer ? renderer->GetRegionPainter() : nullptr;
  return painter ? painter : tckRegionHost::GetPainter();
}

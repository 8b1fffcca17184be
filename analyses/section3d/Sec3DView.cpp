#include "section3d/Sec3DView.h"

#include <GL/gl.h>

#include "CTarvixView.h"
#include "core/rwtklVector.h"
#include "document/CTarvixDoc.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "plane/vdPlaneWidget.h"
#include "section3d/Sec3DDoc.h"
#include "sections/rwtklSectionFace.h"

Sec3DView::Sec3DView(Sec3DDoc* doc, CTarvixView* view) : pmMetaView(doc, view) {}

void Sec3DView::ClearPick() {
  m_pickedId = -1;
  m_picked = nullptr;
  m_pickX = m_pickY = 0;
}

void Sec3DView::SetCurrentRegion(rwtklFacet* facet) {
  auto* f = dynamic_cast<rwtklLibFacet*>(facet);
  if (f) {
    m_picked = f;
    m_pickedId = f->GetId();
  } else {
    m_pickedId = -1;
    m_picked = nullptr;
  }
}

bool Sec3DView::GetRegionValues(rwtklVector* point, double* value, double* secondValue) {
  if (!m_picked) return false;
  double c[3];
  m_picked->GetCentroid(c);
  if (point) *point = rwtklVector(c);
  if (value) *value = m_picked->GetValue();
  if (secondValue) *secondValue = -1.0;
  return true;
}

void Sec3DView::ShowRegion(rwtklFacet* facet, const double* box) {
  if (CTarvixView* view = GetView()) view->ShowSection3DRegion(facet, box);
}

void Sec3DView::DrawTransparentModel() {
  CTarvixDoc* doc = GetDoc() ? GetDoc()->GetDocument() : nullptr;
  if (!doc) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  doc->DrawModel();
  glDisable(GL_BLEND);
}

void Sec3DView::DrawSectionFacets() {
  auto* doc = dynamic_cast<Sec3DDoc*>(GetDoc());
  if (!doc || !doc->HasResults()) return;
  vdIPanelDlgColorBand* band = doc->GetColorBandPanel();
  rwtklHandle session = doc->GetSession();
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT);
  // The section lies in the clip plane: it is drawn unclipped, unlit, in its band colours.
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glBegin(GL_TRIANGLES);
  for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int f = 0; body && f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      for (int t = 0; face && t < face->GetFacetCount(); ++t) {
        rwtklLibFacet* facet = face->GetFacet(t);
        double rgb[3] = {178, 178, 178};  // 0..255, as the band gives its colours
        int found = 0;
        if (band) band->GetColorForValue(facet->GetValue(), rgb, &found);
        if (!found && band) band->GetOutsideColor(facet->GetValue(), rgb, &found);
        if (facet == m_picked) rgb[0] = rgb[1] = rgb[2] = 255.0;
        glColor3d(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
        rwtklLibVertex* const* v = facet->GetVertices();
        for (int k = 0; k < 3; ++k) glVertex3dv(v[k]->Position());
      }
    }
  }
  glEnd();
  if (m_outline) {
    glColor3f(0.0f, 0.0f, 1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
    for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
      rwtklLibBody* body = rwtklGetBody(session, b);
      for (int f = 0; body && f < body->GetSectionFaceCount(); ++f) {
        rwtklSectionFace* face = body->GetSectionFace(f);
        for (int t = 0; face && t < face->GetFacetCount(); ++t) {
          rwtklLibVertex* const* v = face->GetFacet(t)->GetVertices();
          for (int k = 0; k < 3; ++k) glVertex3dv(v[k]->Position());
        }
      }
    }
    glEnd();
  }
  glPopAttrib();
}

void Sec3DView::DrawScene() {
  CTarvixDoc* doc = GetDoc() ? GetDoc()->GetDocument() : nullptr;
  if (!doc) return;
  // The view's plane follows the section plane, so the model is clipped where it is cut.
  if (vdIPanelDlgSectionPlane* panel = GetDoc()->GetSectionPlanePanel()) panel->DrawPlane();
  // Over results the quad would tint the band colours: it shows while the plane is defined.
  if (GetDoc()->HasResults() && GetView())
    if (vdPlaneWidget* widget = GetView()->GetPlaneWidget()) widget->SetVisible(false, false);
  glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  if (m_transparency < 1.0f)
    DrawTransparentModel();
  else
    doc->DrawModel();
  glPopAttrib();
  DrawSectionFacets();
}

void Sec3DView::DrawOverlay() {}

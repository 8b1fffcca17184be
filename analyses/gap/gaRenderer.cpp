/*
 * Draws the gap results in one view and finds the facet under the mouse. Rebuild turns the
 * document's bodies, band limits and opacities into three triangle surfaces; DrawOverlay then only
 * draws these, so a changed band or result needs a Rebuild before it shows. A pick, a facet set
 * from outside or the selected critical region chooses the current facet, from which the probe and
 * the label are drawn. The facet pointer and its id are set together, with null and -1 meaning
 * that none is chosen.
 */
#include "gap/gaRenderer.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <vector>

#include "CTarvixView.h"
#include "common/vdUtils.h"
#include "core/rwtklColorMap.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaTool.h"
#include "gap/gaDoc.h"
#include "gap/gaView.h"
#include "mesh/rwtklLibVertex.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgGaTransparency.h"
#include "regions/vdICriticalRegionList.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdGlSelection.h"
#include "vdPrintOverlay.h"

namespace {

// Without a transparency panel the reference part takes 0.9 and the compare part 0.7, so the
// compare part is the more translucent.
double ReferenceOpacity(gaDoc* doc) {
  vdIPanelDlgGaTransparency* p = doc ? doc->GetGapTransparencyPanel() : nullptr;
  return p ? p->GetReferenceOpacity() : 0.9;
}

double CompareOpacity(gaDoc* doc) {
  vdIPanelDlgGaTransparency* p = doc ? doc->GetGapTransparencyPanel() : nullptr;
  return p ? p->GetCompareOpacity() : 0.7;
}

}  // namespace

gaRenderer::gaRenderer(gaDoc* doc, gaView* view) : m_doc(doc), m_view(view), m_map(new rwtklColorMap) {}

gaRenderer::~gaRenderer() {
  m_surfaces.inRange.Free();
  m_surfaces.outOfRange.Free();
  m_surfaces.compare.Free();
}

// The limits are rounded to two decimals by printing and parsing them, so 0.004 and 1.237 become
// 0.00 and 1.24. With no values both stay at -1, and the smoothing widens them by the tolerance on
// each side.
void gaRenderer::UpdateColorMap() {
  double lo = -1.0, hi = -1.0;
  m_doc->GetResultRange(&lo, &hi);
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", lo);
  lo = vdParseDouble(QString::fromLatin1(text));
  std::snprintf(text, sizeof text, "%.2f", hi);
  hi = vdParseDouble(QString::fromLatin1(text));
  double a = 0.0, b = 0.0;
  gaSmoothRange(lo, hi, vdGetDisplayTolerance(), &a, &b);
  m_map->SetValueRange(a, b);
  m_map->SetHueRange(0, 165, 255, 100);
}

// With reload the map spans the whole result range; without it the map follows the band's current
// limits. The compare surface does not depend on the band and is left alone then. An empty
// reference list returns early and keeps the existing surfaces.
void gaRenderer::Rebuild(bool reload) {
  const gaBodyList reference = m_doc->GetReferenceBodies();
  if (reference.empty()) return;
  const double tol = vdGetDisplayTolerance();
  vdIPanelDlgColorBand* panel = m_doc->GetColorBandPanel();
  if (reload) {
    UpdateColorMap();
    gaBuildCompareSurface(m_doc->GetCompareBodies(), CompareOpacity(m_doc), &m_surfaces.compare);
  }
  gaBand band;
  if (panel) {
    panel->GetMinLimit(&band.minimum);
    panel->GetMaxLimit(&band.maximum);
    band.discrete = panel->IsDiscrete() != 0;
    // The panel's channels run from 0 to 255 and the surfaces take 0 to 1, so 51 becomes 0.2. The
    // capture of the panel is used only during this call, as the band is a local.
    band.colourFor = [panel](double value, double* rgb) {
      int found = 0;
      double c[3] = {0, 0, 0};
      panel->GetColorForValue(value, c, &found);
      for (int i = 0; i < 3; ++i) rgb[i] = c[i] / 255.0;
      return found != 0;
    };
  } else {
    // Without a panel the band is the full result range and continuous, so the empty colour
    // function is not needed.
    m_doc->GetResultRange(&band.minimum, &band.maximum);
    band.discrete = false;
  }
  if (!reload) {
    double a = 0.0, b = 0.0;
    gaSmoothRange(band.minimum, band.maximum, tol, &a, &b);
    m_map->SetValueRange(a, b);
  }
  if (band.discrete)
    gaBuildReferenceBanded(reference, band, ReferenceOpacity(m_doc), tol, &m_surfaces);
  else
    gaBuildReferenceSmooth(reference, band, ReferenceOpacity(m_doc), tol, *m_map, &m_surfaces);
}

void gaRenderer::SetOpacity(double reference, double compare) { gaSetOpacity(&m_surfaces, reference, compare); }

// All surfaces go through the front pass before the back pass starts, in the order given. The
// pushed attributes cover the culling, polygon mode, lights and colour material changed here, so
// the caller's state comes back at the end.
void gaRenderer::DrawSurfaces(const gaTriangleArray* const* surfaces, int count) {
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_CULL_FACE);
  // Front faces lit by light 3, back faces by lights 0 and 1.
  glCullFace(GL_BACK);
  glPolygonMode(GL_FRONT, GL_FILL);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT3);
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHT1);
  for (int i = 0; i < count; ++i) surfaces[i]->Draw();
  glCullFace(GL_FRONT);
  glPolygonMode(GL_BACK, GL_FILL);
  glDisable(GL_LIGHT3);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  for (int i = 0; i < count; ++i) surfaces[i]->Draw();
  glPopClientAttrib();
  glPopAttrib();
}

void gaRenderer::DrawOverlay() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The probe is drawn before the surfaces and again after them, so that it is blended both
  // beneath and over the translucent parts.
  if (m_current) DrawProbe();
  CTarvixApp* app = vdGetApp();
  // In critical mode the model, the compare surface and the region list take the place of the
  // coloured reference surfaces.
  if (app && app->GetCriticalMode()) {
    if (CTarvixDoc* doc = m_doc->GetDocument()) doc->DrawModel();
    const gaTriangleArray* only[1] = {&m_surfaces.compare};
    DrawSurfaces(only, 1);
    glDisable(GL_BLEND);
    if (vdICriticalRegionList* list = m_doc->GetTool() ? m_doc->GetTool()->GetCriticalRegionList() : nullptr)
      list->Draw();
  } else if (m_doc->GetGapTransparencyPanel()) {
    const gaTriangleArray* order[3];
    gaDrawOrder(m_surfaces, ReferenceOpacity(m_doc), CompareOpacity(m_doc), order);
    DrawSurfaces(order, 3);
  }
  if (m_current) DrawProbe();
  DrawLabel();
  glDisable(GL_BLEND);
}

void gaRenderer::DrawProbe() {
  rwtklLibFacet* f = m_current;
  if (!f) return;
  const double r = f->GetValue();
  if (r < 0.0) return;  // no value: no sphere, no triangle, no label
  double c[3];
  f->GetCentroid(c);
  // The matrix mode is saved by hand because the attribute groups pushed below do not include it.
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_MODELVIEW);
  glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glEnable(GL_LIGHTING);
  // With colour material on, the current colour would override the diffuse materials set for the
  // sphere.
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_DEPTH_TEST);
  glPushMatrix();
  glTranslated(c[0], c[1], c[2]);
  const GLfloat front[4] = {0.5f, 0.5f, 0.5f, 0.15f}, back[4] = {1.0f, 0.0f, 0.0f, 0.15f};
  glMaterialfv(GL_FRONT, GL_DIFFUSE, front);
  glMaterialfv(GL_BACK, GL_DIFFUSE, back);
  GLUquadric* q = gluNewQuadric();
  gluQuadricDrawStyle(q, GLU_FILL);
  gluSphere(q, r, 40, 40);
  gluDeleteQuadric(q);
  // The pop must come while the modelview matrix is still selected, before the saved mode is put
  // back.
  glPopMatrix();
  glPopAttrib();
  glMatrixMode(static_cast<GLenum>(mode));
  if (rwtklLibFacet* h = f->GetHitFacet()) {
    double n[3];
    h->GetNormal(n);
    glColor4d(0.0, 1.0, 1.0, 1.0);
    glBegin(GL_TRIANGLES);
    glNormal3d(-n[0], -n[1], -n[2]);
    for (int k = 0; k < 3; ++k) {
      double p[3];
      h->GetVertices()[k]->GetPosition(p);
      glVertex3dv(p);
    }
    glEnd();
  }
  glPointSize(5.0f);
  glColor3d(1.0, 0.0, 0.0);
  glBegin(GL_POINTS);
  glVertex3dv(c);
  glEnd();
}

// A precision of 2 and a value of 0.5 give 0.50, a space and the unit; shorter numbers are padded
// to four characters. The negated comparison also turns away a value that is not a number.
QString gaRenderer::GetLabelText() const {
  if (m_currentId < 0 || !m_current) return QString();
  const double v = m_current->GetValue();
  if (!(v > -1e-5)) return QString();
  return QString::asprintf("%4.*f ", vdGetDisplayPrecision(), v) + vdGetModelUnitName();
}

void gaRenderer::DrawLabel() {
  const QString text = GetLabelText();
  // GLUT's bitmap fonts, started once for every drawing of the program (without an X display
  // there are none, and no label).
  if (text.isEmpty() || !vdPrintOverlay::EnsureBitmapFonts()) return;
  double c[3];
  m_current->GetCentroid(c);
  glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  // The colour must be set before the raster position, because OpenGL fixes the colour of bitmaps
  // when that position is set.
  glColor4d(0.0, 0.0, 0.0, 1.0);
  glRasterPos3dv(c);
  const QByteArray bytes = text.toLatin1();
  for (char ch : bytes) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, ch);
  glEnable(GL_DEPTH_TEST);
  glPopAttrib();
}

// The old choice is cleared first, so that a pick without a view leaves no facet current.
void gaRenderer::ProbeAt(const QPoint& point) {
  m_pick = point;
  m_currentId = -1;
  m_current = nullptr;
  PickFacet();
}

// Draws the reference facets in selection mode, each under its running number, and takes the
// nearest hit. That number is then looked up as a facet id, so the pick relies on the ids counting
// from 0 in visiting order over all reference bodies.
void gaRenderer::PickFacet() {
  CTarvixView* view = m_view ? m_view->GetView() : nullptr;
  if (!view) return;
  view->makeCurrent();
  const gaBodyList reference = m_doc->GetReferenceBodies();
  const std::vector<vdGlSelectionHit> hits =
      vdGlSelect(m_pick.x(), m_pick.y(), 1.0, static_cast<uint32_t>(-1), [&reference] {
        GLuint name = 0;
        gaForEachFacet(reference, [&](rwtklLibFacet* f) {
          // The name has to be loaded outside glBegin and glEnd, where OpenGL does not accept it.
          glLoadName(name++);
          glBegin(GL_TRIANGLES);
          for (int k = 0; k < 3; ++k) {
            double p[3];
            f->GetVertices()[k]->GetPosition(p);
            glVertex3dv(p);
          }
          glEnd();
        });
      });
  m_currentId = -1;
  m_current = nullptr;
  const int nearest = vdNearestSelectionHit(hits);
  if (nearest < 0) return;
  // The last name of a hit is the top of the name stack, which is the entry glLoadName replaces
  // for each facet.
  const GLuint bestName = hits[static_cast<size_t>(nearest)].names.back();
  m_currentId = static_cast<int>(bestName);
  m_current = m_doc->FindReferenceFacet(m_currentId);
  // A number without a matching facet counts as no hit, which keeps id and pointer in step.
  if (!m_current) m_currentId = -1;
}

// Null or a facet of another type clears the choice.
void gaRenderer::SetCurrentFacet(rwtklFacet* facet) {
  m_current = dynamic_cast<rwtklLibFacet*>(facet);
  m_currentId = m_current ? m_current->GetId() : -1;
}

// A facet that is already current wins; the region's facet is used only when there is none.
void gaRenderer::UseSelectedRegion() {
  if (m_current) return;
  pmMetaTool* tool = m_doc->GetTool();
  vdICriticalRegionList* list = tool ? tool->GetCriticalRegionList() : nullptr;
  rwtklLibFacet* f = list ? dynamic_cast<rwtklLibFacet*>(list->GetSelectedFacet()) : nullptr;
  m_current = f;
  m_currentId = f ? f->GetId() : -1;
}

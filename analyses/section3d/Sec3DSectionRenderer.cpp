/*
 * Draws the model together with its section, as coloured triangles once results exist and as loop
 * outlines before that, and answers the probe, the region pick and the face-on camera. DrawSection
 * chooses among grey, smooth, banded and out-of-range colouring, and all four end in DrawFacets.
 * PickFacet repeats that drawing in GL selection mode with facet ids as names, then has the
 * document turn the nearest id into a facet. The pick is kept by the view part, where DrawLabels
 * reads it back on painting. Colour limits and the plane normal are read from the document's
 * panels when drawing, with fallbacks when a panel is absent.
 */
#include "section/SecSectionFaces.h"
#include "section/SecViewDraw.h"
#include "section3d/Sec3DSectionRenderer.h"

#include <GL/gl.h>

#include <cmath>

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "core/rwtklColorMap.h"
#include "core/rwtklVector.h"
#include "document/CTarvixDoc.h"
#include "frames/vdStatusBar.h"
#include "framework/pmMetaTool.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "mesh/rwtklLoop.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "plane/vdPlaneWidget.h"
#include "plxPointSelector.h"
#include "regions/vdICriticalRegionList.h"
#include "section3d/Sec3DDoc.h"
#include "section3d/Sec3DView.h"
#include "sections/rwtklSectionFace.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdGlSelection.h"

namespace {

// The neutral colour of a section triangle (0..1) and the alpha of every colouring.
constexpr double kGrey = 0.67;
// DrawSection turns blending off, so this alpha does not mix the triangles with what lies behind
// them.
constexpr double kAlpha = 0.5;
// The pick box of the probe and of the critical regions, in pixels.
constexpr double kPickBox = 5.0;

// Every facet of every section face of every body, in that order.
template <typename F>
void ForEachSectionFacet(rwtklHandle session, F&& f) {
  // Null facets are dropped here, so the callback may use its argument without a test.
  SecForEachSectionFace(session, [&](int, rwtklLibBody*, rwtklSectionFace* face) {
    for (int t = 0; t < face->GetFacetCount(); ++t)
      if (rwtklLibFacet* facet = face->GetFacet(t)) f(facet);
  });
}

// The normal OpenGL gets for a facet: its own, or the plane's when it has none, as absolute
// values (the section is seen from either side).
void FacetNormal(const rwtklLibFacet* facet, const double* planeNormal, double out[3]) {
  // Only an exactly zero normal counts as missing. A facet without one on a plane with normal (0,
  // -1, 0) is sent as (0, 1, 0).
  const double* n = facet->Normal();
  const bool zero = n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0;
  for (int i = 0; i < 3; ++i) out[i] = std::fabs(zero ? planeNormal[i] : n[i]);
}

// Call this only outside glBegin and glEnd, since it opens its own primitive. The push and pop
// keep the blue and the line width from reaching the next thing drawn.
void OutlineTriangle(rwtklLibVertex* const* v) {
  glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT);
  glLineWidth(1.5f);
  glColor3d(0.0, 0.0, 1.0);
  glBegin(GL_LINE_LOOP);
  for (int k = 0; k < 3; ++k) glVertex3dv(v[k]->Position());
  glEnd();
  glPopAttrib();
}

}  // namespace

// Null without a view or when the view's document is of another type, so callers test the result
// before using it.
Sec3DDoc* Sec3DSectionRenderer::Doc() const { return m_view ? dynamic_cast<Sec3DDoc*>(m_view->GetDoc()) : nullptr; }

void Sec3DSectionRenderer::ClearProbe() {
  if (m_view) m_view->ClearPick();
}

// ---- drawing -------------------------------------------------------------------------------------

void Sec3DSectionRenderer::DrawScene() {
  Sec3DDoc* doc = Doc();
  CTarvixDoc* model = doc ? doc->GetDocument() : nullptr;
  if (!model) return;
  vdIPanelDlgSectionPlane* panel = doc->GetSectionPlanePanel();
  // The plane first: the view's widget follows it, so the model is clipped where it is cut.
  if (panel) panel->DrawPlane();
  // Over results the plane's quad would tint the band colours.
  if (doc->HasResults() && m_view->GetView())
    if (vdPlaneWidget* widget = m_view->GetView()->GetPlaneWidget()) widget->SetVisible(false, false);
  glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
  // The tracked material properties are chosen before colour tracking is enabled, because enabling
  // it copies the current colour into the material at once.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  if (m_view->GetTransparency() < 1.0f)
    m_view->DrawTransparentModel();
  else
    model->DrawModel();
  // The lighting set up for the model ends here; the section and the loops set their own state.
  glPopAttrib();
  if (doc->HasResults())
    DrawSection();
  else
    DrawSectionLoops();
}

void Sec3DSectionRenderer::DrawOverlay() {
  Sec3DDoc* doc = Doc();
  if (!doc || !doc->HasResults() || !SecCriticalMode()) return;
  // The regions over the section triangles they lie on.
  pmMetaTool* tool = doc->GetTool();
  if (vdICriticalRegionList* list = tool ? tool->GetCriticalRegionList() : nullptr) list->Draw();
}

void Sec3DSectionRenderer::DrawSection(bool picking) {
  // The saved groups also cover what DrawFacets changes (lighting, culling, polygon mode, point
  // size), which does not save anything itself. The clip planes go off because the section lies in
  // the cutting plane, where rounding could clip away parts of its triangles.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT | GL_POINT_BIT);
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_CLIP_PLANE1);
  glDisable(GL_BLEND);
  // Below half opacity the section shows through the model.
  if (m_view->GetTransparency() < 0.5f)
    glDisable(GL_DEPTH_TEST);
  else
    glEnable(GL_DEPTH_TEST);
  if (m_view->IsResultsShown())
    DrawSectionColored(picking);
  else
    DrawSectionGrey(picking);
  glPopAttrib();
}

void Sec3DSectionRenderer::DrawSectionColored(bool picking) {
  Sec3DDoc* doc = Doc();
  vdIPanelDlgColorBand* band = doc ? doc->GetColorBandPanel() : nullptr;
  // A missing colour band counts as discrete. The banded drawing then finds no colour and leaves
  // the triangles grey. The out-of-range display takes precedence over both band styles.
  const bool discrete = !band || band->IsDiscrete() != 0;
  const bool outside = doc && doc->GetShowOutOfRange() != 0;
  if (outside)
    DrawSectionOutside(picking);
  else if (discrete)
    DrawSectionBanded(picking);
  else
    DrawSectionSmooth(picking);
}

void Sec3DSectionRenderer::DrawSectionGrey(bool picking) { DrawFacets(Colouring::kGrey, picking); }
void Sec3DSectionRenderer::DrawSectionSmooth(bool picking) { DrawFacets(Colouring::kSmooth, picking); }
void Sec3DSectionRenderer::DrawSectionBanded(bool picking) { DrawFacets(Colouring::kBanded, picking); }
void Sec3DSectionRenderer::DrawSectionOutside(bool picking) { DrawFacets(Colouring::kOutside, picking); }

// One loop serves all colourings: smooth sets a colour for each corner from the vertex values,
// banded and outside set one colour for the whole facet through found, and grey leaves the preset.
// State changes are undone by the pop in DrawSection.
void Sec3DSectionRenderer::DrawFacets(Colouring colouring, bool picking) {
  Sec3DDoc* doc = Doc();
  if (!doc) return;
  vdIPanelDlgColorBand* band = doc->GetColorBandPanel();
  double planeNormal[3] = {0.0, 0.0, 1.0};
  if (vdIPanelDlgSectionPlane* panel = doc->GetSectionPlanePanel()) panel->GetPlaneNormal(planeNormal);
  rwtklColorMap map;
  if (colouring == Colouring::kSmooth) {
    double lo = 0.0, hi = 0.0;
    if (band) {
      band->GetMinLimit(&lo);
      band->GetMaxLimit(&hi);
    }
    map.SetHueRange(0.0, 165.0, 255.0, 100.0);
    map.SetValueRange(lo, hi);
  }
  const bool outline = m_view->IsOutlineOn();
  glPointSize(1.0f);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  ForEachSectionFacet(doc->GetSession(), [&](rwtklLibFacet* facet) {
    const double value = facet->Value();
    // Written as a negated comparison so that NaN is skipped along with negative values. Such
    // facets are not drawn and so cannot be picked; a value of exactly 0 is drawn although the
    // range and the average leave it out.
    if (!(value >= 0.0)) return;
    double rgb[3][3];
    // Grey is filled in first, so a value or vertex for which no colour is found stays grey.
    for (auto& c : rgb) c[0] = c[1] = c[2] = kGrey;
    double one[3] = {0, 0, 0};
    int found = 0;
    switch (colouring) {
      case Colouring::kGrey:
        break;
      case Colouring::kSmooth:
        for (int k = 0; k < 3; ++k)
          if (map.GetColor(facet->Vertex(k)->GetSmoothedValue(), &one[0], &one[1], &one[2]))
            for (int i = 0; i < 3; ++i) rgb[k][i] = one[i] / 255.0;
        break;
      case Colouring::kBanded:
        if (band) band->GetColorForValue(value, one, &found);
        break;
      case Colouring::kOutside:
        if (band) band->GetOutsideColor(value, one, &found);
        break;
    }
    // Found stays 0 for grey and smooth, which keeps this copy from overwriting the corner
    // colours. Components are scaled from 0..255, so 255 becomes 1.0.
    if (found)
      for (auto& c : rgb)
        for (int i = 0; i < 3; ++i) c[i] = one[i] / 255.0;
    double n[3];
    FacetNormal(facet, planeNormal, n);
    rwtklLibVertex* const* v = facet->GetVertices();
    // The name has to be loaded before glBegin, as GL does not accept it inside a primitive.
    // PickFacet reads this id back from the hit.
    if (picking) glLoadName(static_cast<GLuint>(facet->GetId()));
    glBegin(GL_TRIANGLES);
    glNormal3dv(n);
    for (int k = 0; k < 3; ++k) {
      glColor4d(rgb[k][0], rgb[k][1], rgb[k][2], kAlpha);
      glVertex3dv(v[k]->Position());
    }
    glEnd();
    // Outlines are left out while picking, so only the filled triangles are tested against the
    // pick box.
    if (outline && !picking) OutlineTriangle(v);
  });
}

void Sec3DSectionRenderer::DrawSectionLoops() {
  Sec3DDoc* doc = Doc();
  rwtklHandle session = doc ? doc->GetSession() : nullptr;
  const int bodies = session ? rwtklGetBodyCount(session) : 0;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT);
  // Without the depth test the loops stay visible through the model.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glClearDepth(1.0);
  glLineWidth(3.0f);
  glColor4d(0.2, 0.2, 0.2, 1.0);
  for (int b = 0; b < bodies; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int s = 0; body && s < body->GetSectionFaceCount(); ++s) {
      rwtklSectionFace* face = body->GetSectionFace(s);
      if (!face) continue;
      // Index -1 stands for the outer loop, so a face with two inner loops runs through -1, 0 and
      // 1.
      for (int l = -1; l < face->GetInnerLoopCount(); ++l) {
        rwtklLoop* loop = l < 0 ? face->GetOuterLoop() : face->GetInnerLoop(l);
        // Fewer than three edges cannot enclose an area with straight sides, so such a loop is
        // skipped.
        if (!loop || loop->GetEdgeCount() < 3) continue;
        // Separate segments are used instead of a line loop, so a null edge leaves a gap and does
        // not join its neighbours.
        glBegin(GL_LINES);
        for (int e = 0; e < loop->GetEdgeCount(); ++e)
          if (rwtklEdge* edge = loop->GetEdge(e)) {
            glVertex3dv(edge->GetStart());
            glVertex3dv(edge->GetEnd());
          }
        glEnd();
      }
    }
  }
  glLineWidth(1.0f);
  glPopAttrib();
}

// Colour components come in as 0..255 but alpha as 0..1: (255, 0, 0, 0.5) is drawn as (1, 0, 0,
// 0.5). No pick name is loaded here, so in selection mode a hit carries whatever name the caller
// has set.
void Sec3DSectionRenderer::DrawRegionFacets(const std::vector<rwtklLibFacet*>& facets, const double rgba[4]) {
  Sec3DDoc* doc = Doc();
  double planeNormal[3] = {0.0, 0.0, 1.0};
  if (vdIPanelDlgSectionPlane* panel = doc ? doc->GetSectionPlanePanel() : nullptr) panel->GetPlaneNormal(planeNormal);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_CLIP_PLANE1);
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // The region lies on the section triangles drawn before: equal depths pass.
  glDepthFunc(GL_LEQUAL);
  // The same 0.5 limit as in DrawSection, so the regions show through the model exactly when the
  // section does.
  if (m_view && m_view->GetTransparency() < 0.5f)
    glDisable(GL_DEPTH_TEST);
  else
    glEnable(GL_DEPTH_TEST);
  const bool outline = m_view && m_view->IsOutlineOn();
  for (rwtklLibFacet* facet : facets) {
    if (!facet) continue;
    double n[3];
    FacetNormal(facet, planeNormal, n);
    rwtklLibVertex* const* v = facet->GetVertices();
    glBegin(GL_TRIANGLES);
    glNormal3dv(n);
    glColor4d(rgba[0] / 255.0, rgba[1] / 255.0, rgba[2] / 255.0, rgba[3]);
    for (int k = 0; k < 3; ++k) glVertex3dv(v[k]->Position());
    glEnd();
    if (outline) OutlineTriangle(v);
  }
  glPopAttrib();
}

// ---- probe -------------------------------------------------------------------------------------

QString Sec3DSectionRenderer::LabelText(double value) {
  // The small tolerance still labels a 0 that rounding made slightly negative, such as -0.000001,
  // while -1 and NaN give an empty text.
  if (!(value > -1e-5)) return QString();
  // The star takes the number of decimals from the argument before the value: with precision 2,
  // 3.14159 reads 3.14 followed by the unit.
  return QString::asprintf("%4.*f %s", vdGetDisplayPrecision(), value, vdGetModelUnitName().toLocal8Bit().constData());
}

QString Sec3DSectionRenderer::GetLabelText() const {
  rwtklLibFacet* facet = m_view ? m_view->GetPickedFacet() : nullptr;
  // Both parts of the pick are tested, as a negative id means no pick.
  if (!facet || m_view->GetPickedId() < 0) return QString();
  return LabelText(facet->Value());
}

void Sec3DSectionRenderer::DrawLabels() {
  rwtklLibFacet* facet = m_view ? m_view->GetPickedFacet() : nullptr;
  if (!facet || m_view->GetPickedId() < 0) return;
  const QString text = LabelText(facet->Value());
  double c[3];
  facet->GetCentroid(c);
  // The status bar is filled while painting, so a probe's value appears there with the repaint
  // that draws the label.
  if (vdStatusBar* bar = SecStatusBar()) bar->ShowThickness(facet->Value(), c);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POINT_BIT);
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_CLIP_PLANE1);
  glDisable(GL_LIGHTING);
  glPointSize(4.0f);
  glColor4d(0.2, 0.2, 0.2, 1.0);
  glBegin(GL_POINTS);
  glVertex3dv(c);
  glEnd();
  glPointSize(1.0f);
  glPopAttrib();
  vdDrawBitmapText(rwtklVector(c), text);
}

void Sec3DSectionRenderer::HandleMouse(const QPoint& point) {
  CTarvixView* view = m_view ? m_view->GetView() : nullptr;
  if (!view) return;
  const int mode = view->GetMouseMode();
  if (mode == 5) {
    plxPointSelector* selector = view->GetPointSelector();
    float p[3];
    // A non-zero return means there is no model point under the cursor, and the plane stays where
    // it is.
    if (!selector || selector->GetSelectionModelPoint(p) != 0) return;
    Sec3DDoc* doc = Doc();
    if (vdIPanelDlgSectionPlane* panel = doc ? doc->GetSectionPlanePanel() : nullptr) {
      const double model[3] = {p[0], p[1], p[2]};
      panel->SetPlanePoint(model, point.x(), point.y());
    }
  } else if (mode == 6) {
    // This drops the old pick and also stores the cursor position, which PickFacet reads from the
    // view; it has to come first. The status bar is emptied too, so a miss does not leave the
    // previous value standing.
    m_view->SetPick(-1, nullptr, point);
    if (vdStatusBar* bar = SecStatusBar()) bar->ClearValues();
    PickFacet();
  }
}

bool Sec3DSectionRenderer::PrepareSelection() {
  CTarvixView* view = m_view ? m_view->GetView() : nullptr;
  IPlexaCamera* camera = view ? view->GetCamera() : nullptr;
  // The context has to be current before the camera is applied, because its matrices go to
  // whichever context is current. On false the callers skip the GL selection.
  if (!camera || !CTarvixView::IsGlAvailable() || !view->MakeCurrent()) return false;
  camera->Apply();
  return true;
}

void Sec3DSectionRenderer::PickFacet() {
  const QPoint at = m_view->GetPickPoint();
  m_view->SetPick(-1, nullptr, at);
  Sec3DDoc* doc = Doc();
  rwtklLibFacet* facet = nullptr;
  int id = -1;
  if (doc && doc->HasResults() && PrepareSelection()) {
    glPushAttrib(GL_ENABLE_BIT);
    // Six is the number of clip planes every OpenGL implementation provides at least. With them
    // off, clipping cannot hide a triangle from the pick.
    for (int i = 0; i < 6; ++i) glDisable(GL_CLIP_PLANE0 + i);
    const std::vector<vdGlSelectionHit> hits =
        vdGlSelect(at.x(), at.y(), kPickBox, static_cast<uint32_t>(-1), [this] { DrawSection(true); });
    glPopAttrib();
    const int best = vdNearestSelectionHit(hits);
    if (best >= 0) {
      // The last name of a hit is the innermost one, here the id that DrawFacets loaded for the
      // facet.
      id = static_cast<int>(hits[static_cast<std::size_t>(best)].names.back());
      facet = doc->FindSectionFacet(id);
    }
  }
  // An id whose facet cannot be found is treated as a miss, so the id and the facet pointer are
  // stored together or not at all. A miss also resets the pick point to (0, 0).
  if (facet)
    m_view->SetPick(id, facet, at);
  else
    m_view->SetPick(-1, nullptr, QPoint(0, 0));
}

int Sec3DSectionRenderer::PickCriticalRegion(const QPoint& point) {
  Sec3DDoc* doc = Doc();
  pmMetaTool* tool = doc ? doc->GetTool() : nullptr;
  vdICriticalRegionList* list = tool ? tool->GetCriticalRegionList() : nullptr;
  if (!list || !PrepareSelection()) return -1;
  glPushAttrib(GL_ENABLE_BIT);
  for (int i = 0; i < 6; ++i) glDisable(GL_CLIP_PLANE0 + i);
  const std::vector<vdGlSelectionHit> hits =
      vdGlSelect(point.x(), point.y(), kPickBox, static_cast<uint32_t>(-1), [list] { list->DrawForPicking(); });
  glPopAttrib();
  const int best = vdNearestSelectionHit(hits);
  if (best < 0) return -1;
  const uint32_t name = hits[static_cast<std::size_t>(best)].names.back();
  // The start name of all one bits means that no region had loaded its own name, and is reported
  // as no region.
  return name == static_cast<uint32_t>(-1) ? -1 : static_cast<int>(name);
}

// ---- camera -----------------------------------------------------------------------------------

void Sec3DSectionRenderer::LookAlongPlaneNormal() {
  Sec3DDoc* doc = Doc();
  vdIPanelDlgSectionPlane* panel = doc ? doc->GetSectionPlanePanel() : nullptr;
  if (!panel || !m_view) return;
  // Starting from NaN makes an unfilled normal fail the length test below, so the camera stays as
  // it is; zeros would fail it too. A normal of (0, 0, 2) has length 2 and becomes (0, 0, 1).
  double n[3] = {NAN, NAN, NAN};
  panel->GetPlaneNormal(n);  // left alone without a current plane
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(length > 1e-12) || !std::isfinite(length)) return;
  for (double& c : n) c /= length;
  double record[16];
  // Indices 0, 5, 10 and 15 are the diagonal, so the record starts as the identity matrix.
  for (int i = 0; i < 16; ++i) record[i] = (i % 5 == 0) ? 1.0 : 0.0;
  // The current camera is read first and only then turned, so FaceOnRecord works on the view's own
  // record and not on the identity.
  m_view->SaveCamera(record);
  CTarvixView::FaceOnRecord(n, record);
  m_view->RestoreCamera(record);
}

// Sec2DSectionRenderer: the drawing passes, the loop edges and the probes.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "CTarvixView.h"
#include "core/rwtklColorMap.h"
#include "core/rwtklPlaneFrame.h"
#include "core/rwtklVector.h"
#include "frames/vdStatusBar.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/pmMetaView.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLoop.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "plane/vdPlaneWidget.h"
#include "regions/vdICriticalRegionList.h"
#include "section/SecViewDraw.h"
#include "section2d/Sec2DSectionRenderer.h"
#include "sections/rwtklSectionFace.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"

namespace {

constexpr double kNeutral = 0.2;  // grey of an edge without a colour (51 of 255)
// Opaque light green in 0..1 components for the sphere probe's disc. DrawArrow gives the shaft the
// same four numbers as literals, so a new probe colour has to be set in both places.
constexpr double kProbeColour[4] = {0.5, 1.0, 0.5, 1.0};

// Loop colours are kept on a 0..255 scale until Colour255 divides them, so the grey is scaled up
// here: 0.2 * 255 = 51, which becomes 0.2 again when drawn.
void Neutral(double rgb[3]) { rgb[0] = rgb[1] = rgb[2] = kNeutral * 255.0; }

void Colour255(const double rgb[3]) { glColor4d(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, 1.0); }

// Switches the enabled clip planes first..last off; the mask of those that were on.
unsigned ClipPlanesOff(int first, int last) {
  // Bit i stands for clip plane i, and both ends of the range are included: with planes 0 and 1
  // on, a call for 0..1 returns 3.
  unsigned mask = 0;
  for (int i = first; i <= last; ++i)
    if (glIsEnabled(GL_CLIP_PLANE0 + i)) {
      mask |= 1u << i;
      glDisable(GL_CLIP_PLANE0 + i);
    }
  return mask;
}

// Only the planes whose bit is set are enabled, so a plane that was already off before
// ClipPlanesOff stays off.
void ClipPlanesOn(unsigned mask) {
  for (int i = 0; i < 6; ++i)
    if (mask & (1u << i)) glEnable(GL_CLIP_PLANE0 + i);
}

}  // namespace

// ---- passes ---------------------------------------------------------------------------------

void Sec2DSectionRenderer::DrawScene() {
  // The pop at the end restores GL state such as lighting, colour material and the clear depth. It
  // does not bring back the depth values wiped by glClear.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  if (m_view) m_view->DrawTransparentModel();
  if (m_doc && m_doc->HasResults()) {
    // The edges carry their meaning in their colours, so lighting goes off before they are drawn;
    // left on, it would shade them.
    glDisable(GL_LIGHTING);
    CTarvixView* view = m_view ? m_view->GetView() : nullptr;
    if (vdPlaneWidget* widget = view ? view->GetPlaneWidget() : nullptr)
      widget->SetVisible(false, widget->AreHandlesShown());
    // The edges come before the probe because they may be depth-tested against the model, while
    // DrawProbe empties the depth buffer.
    DrawEdges();
    DrawProbe();
  }
  glPopAttrib();
}

void Sec2DSectionRenderer::DrawOverlay() {
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
  if (m_view) m_view->DrawTransparentModel();
  if (m_doc && m_doc->HasResults()) {
    CTarvixView* view = m_view ? m_view->GetView() : nullptr;
    if (vdPlaneWidget* widget = view ? view->GetPlaneWidget() : nullptr) widget->SetVisible(false, false);
    DrawEdges();
    const bool critical = SecCriticalMode();
    if (critical && m_doc->GetTool())
      if (vdICriticalRegionList* list = m_doc->GetTool()->GetCriticalRegionList()) list->Draw();
    // Unlike in DrawScene, the probe is drawn here only with a picked edge, so an overlay without
    // a pick does not make DrawProbe clear the status bar.
    if (m_picked) {
      DrawProbe();
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glEnable(GL_BLEND);
    } else if (critical) {
      glEnable(GL_BLEND);
    }
  } else if (vdIPanelDlgSectionPlane* panel = m_doc ? m_doc->GetSectionPlanePanel() : nullptr) {
    panel->DrawPlane();
  }
  DrawLabels();
  glPopAttrib();
}

void Sec2DSectionRenderer::DrawLabels() {
  const QString text = GetLabelText();
  if (text.isEmpty() || !m_picked) return;
  double m[3];
  m_picked->GetMidpoint(m);
  vdDrawBitmapText(rwtklVector(m), text);
}

// ---- loop edges -----------------------------------------------------------------------------

void Sec2DSectionRenderer::DrawEdges() {
  rwtklHandle session = m_doc ? m_doc->GetSession() : nullptr;
  // The names are rebuilt from the current session before any edge is drawn, because DrawLoop
  // encodes each edge through m_names.
  m_names.Build(session);
  const bool outside = m_doc && m_doc->GetShowOutOfRange() != 0;
  const int bodies = rwtklGetBodyCount(session);
  for (int b = 0; b < bodies; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int f = 0; body && f < body->GetSectionFaceCount(); ++f)
      DrawSectionFace(body->GetSectionFace(f), b, f, outside, m_resultsShown);
  }
}

void Sec2DSectionRenderer::DrawSectionFace(rwtklSectionFace* face, int body, int faceIndex, bool outside,
                                           bool resultsShown) {
  if (!face) return;
  // The enable bits include the clip planes, so the pop switches planes 0 and 1 back on if they
  // were on, and the mask ClipPlanesOff returns is not needed. The pop also undoes the fixed state
  // EndLines leaves and the shade model DrawLoop may set.
  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT);
  // The section lies in the view's clip plane: its edges are drawn unclipped.
  ClipPlanesOff(0, 1);
  vdIPanelDlgColorBand* band = m_doc ? m_doc->GetColorBandPanel() : nullptr;
  const bool discrete = !band || band->IsDiscrete() != 0;
  const LoopStyle style = ChooseLoopStyle(resultsShown, discrete, outside);
  // The index runs up to and including the inner loop count: with 2 inner loops it takes 0, 1 and
  // 2. The same number goes into the selection names, so drawing and decoding must count loops
  // alike.
  for (int l = 0; l <= face->GetInnerLoopCount(); ++l)
    DrawLoop(Sec2DGetLoop(face, l), body, faceIndex, l, style, band);
  glPopAttrib();
}

// Starts at width 4 and keeps it only when zoomed in on a model of transparency 0.45 or more; the
// other cases use 2.5. With a half size of 10, for example, a view narrower than 13 gets the wide,
// blended lines. Callers bracket this and EndLines with an attribute push and pop.
void Sec2DSectionRenderer::SetUpLines() {
  glLineWidth(4.0f);
  m_lastLineWidth = 4.0f;
  if (m_transparency < 0.45f) {
    // A see-through model: the edges show over it.
    glLineWidth(2.5f);
    m_lastLineWidth = 2.5f;
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    m_lastDepthTested = false;
    return;
  }
  // Zoomed in (the view volume narrower than 1.3 half sizes): wide, blended lines.
  if (ViewWidth() < 1.3 * CameraHalfSize()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glLineWidth(2.5f);
    m_lastLineWidth = 2.5f;
    glDisable(GL_BLEND);
  }
  glEnable(GL_LINE_SMOOTH);
  // This path leaves the depth test as the caller set it, so the flag is read back from GL.
  m_lastDepthTested = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
}

// Sets fixed values rather than the earlier ones; the caller's glPopAttrib restores what was there
// before.
void Sec2DSectionRenderer::EndLines() {
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

void Sec2DSectionRenderer::DrawLoop(rwtklLoop* loop, int body, int faceIndex, int loopNumber, LoopStyle style,
                                    vdIPanelDlgColorBand* band) {
  // Fewer than three edges cannot enclose an area, so such a loop is skipped whole.
  if (!loop || !loop->GetEdges() || loop->GetEdgeCount() < 3) return;
  SetUpLines();
  rwtklColorMap map;
  if (style == LoopStyle::kSmooth) {
    double lo = 0.0, hi = 0.0;
    if (band) {
      band->GetMinLimit(&lo);
      band->GetMaxLimit(&hi);
    }
    map.SetValueRange(lo, hi);
    map.SetHueRange(0, 165, 255, 100);
    // Smooth shading makes GL blend the two end colours along the edge; with flat shading the
    // whole line would take one of them.
    glShadeModel(GL_SMOOTH);
  }
  const int n = loop->GetEdgeCount();
  for (int i = 0; i < n; ++i) {
    rwtklEdge* e = loop->GetEdge(i);
    if (!e) continue;
    // GL ignores the name outside selection mode, so one routine serves both drawing and picking.
    // A name may not be loaded between glBegin and glEnd, which is why every edge has its own
    // pair.
    glLoadName(static_cast<GLuint>(m_names.Encode(body, faceIndex, loopNumber, i)));
    double first[3], second[3];
    Neutral(first);
    const double v = e->GetDisplayValue();
    int found = 0;
    switch (style) {
      case LoopStyle::kPlain:
        break;
      case LoopStyle::kBanded:
        if (band) band->GetColorForValue(v, first, &found);
        // A value for which the band reports no colour goes back to grey, whatever the call may
        // have left in the array.
        if (!found) Neutral(first);
        break;
      case LoopStyle::kOutside:
        if (band) band->GetOutsideColor(v, first, &found);
        if (!found) Neutral(first);
        break;
      case LoopStyle::kSmooth: {
        // The loop is closed: the first edge follows the last.
        rwtklEdge* prev = loop->GetEdge((i + n - 1) % n);
        rwtklEdge* next = loop->GetEdge((i + 1) % n);
        // The start colour depends on the previous edge and the end colour on the next, with -1
        // standing in for a missing neighbour. In a loop of 4, edge 0 looks back to (0 + 3) % 4 =
        // 3 and edge 3 looks ahead to 0; adding n - 1 keeps the index from going negative.
        const double a = Sec2DSmoothEndValue(v, prev ? prev->GetDisplayValue() : -1.0);
        const double b = Sec2DSmoothEndValue(v, next ? next->GetDisplayValue() : -1.0);
        Neutral(second);
        map.GetColor(a, &first[0], &first[1], &first[2]);
        map.GetColor(b, &second[0], &second[1], &second[2]);
        break;
      }
    }
    if (style != LoopStyle::kSmooth)
      for (int k = 0; k < 3; ++k) second[k] = first[k];
    glBegin(GL_LINES);
    Colour255(first);
    glVertex3dv(e->GetStart());
    Colour255(second);
    glVertex3dv(e->GetEnd());
    glEnd();
  }
  EndLines();
}

// No selection name is loaded here, so while picking, all these edges count under the name already
// on the stack. Alpha takes effect only where SetUpLines leaves blending on; in the zoomed-out
// case the lines are opaque.
void Sec2DSectionRenderer::DrawRegionEdges(const std::vector<rwtklEdge*>& edges, const double rgba[4]) {
  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  SetUpLines();
  glColor4dv(rgba);
  glBegin(GL_LINES);
  for (rwtklEdge* e : edges) {
    if (!e) continue;
    glVertex3dv(e->GetStart());
    glVertex3dv(e->GetEnd());
  }
  glEnd();
  EndLines();
  glPopAttrib();
}

void Sec2DSectionRenderer::DrawRegionEdges(const std::vector<rwtklEdge*>& edges, const float rgb[3],
                                           float alpha) {
  const double rgba[4] = {rgb[0], rgb[1], rgb[2], alpha};
  DrawRegionEdges(edges, rgba);
}

// ---- probes ---------------------------------------------------------------------------------

void Sec2DSectionRenderer::DrawProbe() {
  // Reset first, so that each early return below reports that no probe was drawn.
  m_lastProbe = 0;
  if (!m_picked || m_picked->GetValue() < 0.0) {
    if (vdStatusBar* bar = SecStatusBar()) bar->ClearValues();
    return;
  }
  double normal[3];
  if (!PlaneNormal(m_picked, normal)) return;
  glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glClearDepth(1.0);
  // The depth buffer is emptied so that what is drawn later in the pass is not hidden by the model
  // or the edges. This makes the order binding: anything to be tested against the model must be
  // drawn before the probe.
  glClear(GL_DEPTH_BUFFER_BIT);
  if (Method() != 0)
    ProbeSphere(m_picked, normal);
  else
    ProbeRay(m_picked, normal);
  DrawLabels();
  glPopAttrib();
}

void Sec2DSectionRenderer::ProbeRay(rwtklEdge* edge, const double normal[3]) {
  glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  double m[3], u[3];
  edge->GetMidpoint(m);
  edge->InPlaneNormal(normal, u);
  const double d = edge->GetValue();
  if (vdStatusBar* bar = SecStatusBar()) bar->ShowThickness(d, m);
  // The view height goes in along with the wall distance so that the head can be sized to the
  // current zoom.
  m_arrow = ComputeArrow(m, u, d, ViewHeight());
  m_lastProbe = 1;
  DrawArrow(m_arrow);
  glPopAttrib();
}

void Sec2DSectionRenderer::DrawArrow(const Arrow& arrow) {
  // All six planes go off so that no part of the arrow is cut. This happens before the pushes
  // below, so their pops do not restore the planes and the mask is needed at the end.
  const unsigned clips = ClipPlanesOff(0, 5);
  glPushAttrib(GL_LINE_BIT | GL_COLOR_BUFFER_BIT | GL_HINT_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glLineWidth(2.0f);
  glColor4d(0.5, 1.0, 0.5, 1.0);
  glBegin(GL_LINES);
  glVertex3dv(arrow.start);
  glVertex3dv(arrow.shaftEnd);
  glEnd();
  glPopAttrib();

  // The head: a lit cone from the shaft's end to the tip, its axis (the quadric's z) along the arrow.
  const double h = arrow.headLength;
  GLint mode = GL_MODELVIEW;
  // The matrix mode is saved by hand because the attribute push comes after the switch to the
  // model-view matrix and would only restore that one.
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_MODELVIEW);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
  // With colour material on, the current colour would replace the ambient and diffuse values set
  // below.
  glDisable(GL_COLOR_MATERIAL);
  glPushMatrix();
  glTranslated(arrow.shaftEnd[0], arrow.shaftEnd[1], arrow.shaftEnd[2]);
  const double* u = arrow.dir;
  const double dz = u[2];
  // Near either pole of z the construction in the last branch breaks down: w would have almost no
  // length and the division would blow up. Both cases are therefore taken out first.
  if (dz > 0.99999 && dz < 1.00001) {
    // Already along z.
  } else if (dz > -1.00001 && dz < -0.99999) {
    glRotated(180.0, 1.0, 0.0, 0.0);
  } else {
    // Removes from the z axis its part along u, leaving w perpendicular to the arrow; x = w cross
    // u and y = u cross x complete a right-handed frame. For u = (1, 0, 0), w is (0, 0, 1), x is
    // (0, 1, 0) and y is (0, 0, 1).
    double w[3] = {-dz * u[0], -dz * u[1], 1.0 - dz * u[2]};
    const double wl = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    for (double& c : w) c /= wl;
    double x[3] = {w[1] * u[2] - w[2] * u[1], w[2] * u[0] - w[0] * u[2], w[0] * u[1] - w[1] * u[0]};
    const double xl = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    for (double& c : x) c /= xl;
    double y[3] = {u[1] * x[2] - u[2] * x[1], u[2] * x[0] - u[0] * x[2], u[0] * x[1] - u[1] * x[0]};
    const double yl = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
    for (double& c : y) c /= yl;
    // GL reads the matrix by columns, so each group of four is the image of one axis; the third
    // sends the cone's z axis to u.
    const GLdouble r[16] = {x[0], x[1], x[2], 0, y[0], y[1], y[2], 0, u[0], u[1], u[2], 0, 0, 0, 0, 1};
    glMultMatrixd(r);
  }
  const GLfloat ambient[4] = {0.1745f, 0.01175f, 0.01175f, 1.0f};
  const GLfloat diffuse[4] = {0.61424f, 0.04136f, 0.04136f, 1.0f};
  const GLfloat specular[4] = {0.727811f, 0.626959f, 0.626959f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 76.8f);
  // A head without length, as for a wall distance of 0, gets no cone.
  if (h > 0.0) {
    GLUquadric* q = gluNewQuadric();
    gluQuadricDrawStyle(q, GLU_FILL);
    gluQuadricNormals(q, GLU_SMOOTH);
    // The radius falls from a quarter of the head length to 0 over that length: a head of 2 has a
    // base radius of 0.5.
    gluCylinder(q, 0.25 * h, 0.0, h, 10, 3);
    // The base, facing back along the arrow.
    gluQuadricOrientation(q, GLU_INSIDE);
    gluDisk(q, 0.0, 0.25 * h, 10, 1);
    gluDeleteQuadric(q);
  }
  // The pop must come while the model-view matrix is still selected, so the saved mode is restored
  // after it.
  glPopMatrix();
  glPopAttrib();
  glMatrixMode(static_cast<GLenum>(mode));
  ClipPlanesOn(clips);
}

void Sec2DSectionRenderer::ProbeSphere(rwtklEdge* edge, const double normal[3]) {
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_DEPTH_TEST);
  // The disc is drawn across the section plane like the edges, so the same two clip planes would
  // cut it.
  const unsigned clips = ClipPlanesOff(0, 1);
  double m[3], u[3];
  edge->GetMidpoint(m);
  edge->InPlaneNormal(normal, u);
  const double v = edge->GetValue();
  if (vdStatusBar* bar = SecStatusBar()) bar->ShowSphere(edge->GetOppositeDistance(), v, m);
  m_disc = ComputeDisc(m, u, v, normal);
  m_lastProbe = 2;
  DrawDisc(m_disc, kProbeColour);
  ClipPlanesOn(clips);
  glPopAttrib();
}

void Sec2DSectionRenderer::DrawDisc(const Disc& disc, const double rgba[4]) {
  const rwtklPlaneFrame frame(disc.normal, disc.centre);
  glPushAttrib(GL_POLYGON_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT);
  glDisable(GL_LIGHTING);
  glColor4dv(rgba);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // The disc must be visible from both sides of the section, whichever way its points run.
  glDisable(GL_CULL_FACE);
  constexpr int kPoints = 100;
  glBegin(GL_POLYGON);
  for (int k = 0; k < kPoints; ++k) {
    const double t = 2.0 * M_PI * k / kPoints;
    // Starts at (0, r) and reaches (r, 0) at k = 25, a quarter of the way round. The first point
    // is not repeated because GL_POLYGON closes itself.
    const double xy[2] = {disc.radius * std::sin(t), disc.radius * std::cos(t)};
    double p[3];
    frame.ToWorld(xy, p);
    glVertex3dv(p);
  }
  glEnd();
  glPopAttrib();
}

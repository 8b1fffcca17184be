// tckRenderer: drawing of the probe, the kept spheres, the model and the labels.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "core/rwtklVector.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "frames/vdStatusBar.h"
#include "framework/pmMetaTool.h"
#include "framework/pmMetaView.h"
#include "mesh/rwtklLibFacet.h"
#include "regions/vdICriticalRegionList.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "thickness/tckDoc.h"
#include "thickness/tckRenderer.h"
#include "thickness/tckView.h"
#include "vdGlSelection.h"

namespace {

vdStatusBar* StatusBar() {
  CTarvixApp* app = vdGetApp();
  CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
  return frame ? frame->GetStatusBar() : nullptr;
}

bool CriticalMode() {
  CTarvixApp* app = vdGetApp();
  return app && app->GetCriticalMode();
}

void SetMaterial(const float* ambient, const float* diffuse, const float* specular, float shininess) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

}  // namespace

// Sets one grey level for all three colour channels of the view's lights. The drawing methods
// raise it to 0.8 for the probe and put it back to 0 afterwards; both callers of DrawProbeGl draw
// the model next, which then gets no highlight from these lights.
void tckRenderer::SetLightsSpecular(float level) {
  CTarvixView* view = m_view ? m_view->GetView() : nullptr;
  if (!view) return;
  const float rgba[4] = {level, level, level, 1.0f};
  view->SetLightsSpecular(rgba);
}

void tckRenderer::DrawModel() {
  CTarvixDoc* doc = m_doc ? m_doc->GetDocument() : nullptr;
  // Lit as the plain view draws the model; the result texture modulates it.
  if (doc) doc->DrawModelLit();
}

void tckRenderer::DrawSphere(const double centre[3], double radius) {
  GLboolean clips[6];
  for (int i = 0; i < 6; ++i) clips[i] = glIsEnabled(GL_CLIP_PLANE0 + i);
  glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT);
  glMatrixMode(GL_MODELVIEW);
  // The attribute stack does not hold the matrices, so the translation to the centre needs its own
  // push and pop.
  glPushMatrix();
  glDisable(GL_BLEND);
  // With colour material on, the current glColor would replace the ambient or diffuse values that
  // SetMaterial loads below.
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_LIGHTING);
  const float ambient[4] = {0.05f, 0.05f, 0.05f, 1.0f};
  const float diffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  const float specular[4] = {0.7f, 0.7f, 0.7f, 1.0f};
  SetMaterial(ambient, diffuse, specular, 10.0f);
  glTranslated(centre[0], centre[1], centre[2]);
  if (GLUquadric* quadric = gluNewQuadric()) {
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    // gluSphere rejects a negative radius; the comparison turns that, and a NaN, into 0.
    gluSphere(quadric, radius > 0.0 ? radius : 0.0, 20, 20);
    gluDeleteQuadric(quadric);
  }
  glPopMatrix();
  glPopAttrib();
  for (int i = 0; i < 6; ++i) {
    if (clips[i])
      glEnable(GL_CLIP_PLANE0 + i);
    else
      glDisable(GL_CLIP_PLANE0 + i);
  }
}

// Draws the first point red and the second blue, the colours DrawRayProbe uses for the ray's
// origin and end. Clip plane 0 is switched off so that it cannot cut the points away; the other
// planes keep their state, and the pop restores them all.
void tckRenderer::DrawPointPair(const double first[3], const double second[3]) {
  glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POINT_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glEnable(GL_POINT_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glPointSize(6.0f);
  glBegin(GL_POINTS);
  glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
  glVertex3dv(first);
  glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
  glVertex3dv(second);
  glEnd();
  glPopAttrib();
}

void tckRenderer::DrawSpheres() {
  SetLightsSpecular(0.8f);
  if (Method() == 2)
    for (const KeptSphere& s : m_spheres) {
      DrawSphere(s.centre, s.radius);
      DrawPointPair(s.first, s.second);
    }
  SetLightsSpecular(0.0f);
}

// A solid cone of 10 slices and 3 stacks with its tip at the point, its axis along n.
void tckRenderer::DrawArrowHead(const double tip[3], const double n[3], double length) {
  // The base radius is a quarter of the length, so a head of length 12 has a base of radius 3.
  const double base = length / 4.0;
  // Two axes across n.
  double u[3];
  // The reference axis is x unless n lies close to x, then y, so the cross product cannot vanish
  // for a unit n. For n = (1, 0, 0) the reference is (0, 1, 0) and u becomes (0, 0, 1).
  const double ref[3] = {std::fabs(n[0]) < 0.9 ? 1.0 : 0.0, std::fabs(n[0]) < 0.9 ? 0.0 : 1.0, 0.0};
  u[0] = n[1] * ref[2] - n[2] * ref[1];
  u[1] = n[2] * ref[0] - n[0] * ref[2];
  u[2] = n[0] * ref[1] - n[1] * ref[0];
  const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  // A zero normal would divide by zero below, and a length of 0 leaves nothing to draw. The
  // negated comparisons catch NaN as well.
  if (!(ul > 0.0) || !(length > 0.0)) return;
  for (double& c : u) c /= ul;
  const double w[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
  constexpr int kSlices = 10, kStacks = 3;
  // The slant normal of a cone of base b and height l: (cos a u + sin a w) l - n b, normalised.
  const double slant = std::sqrt(length * length + base * base);
  // Stack 0 is the base rim, a full length behind the tip, and stack 3 is the tip itself with
  // radius 0. For length 12, stack 1 has h = 4 and r = 3 * (1 - 1/3) = 2, so its ring is centred 8
  // behind the tip.
  auto ring = [&](int stack, int slice, double* point, double* normal) {
    const double a = 2.0 * M_PI * slice / kSlices;
    const double h = length * stack / kStacks;  // from the base
    const double r = base * (1.0 - static_cast<double>(stack) / kStacks);
    for (int i = 0; i < 3; ++i) {
      const double radial = std::cos(a) * u[i] + std::sin(a) * w[i];
      point[i] = tip[i] - n[i] * (length - h) + r * radial;
      normal[i] = (radial * length - n[i] * base) / slant;
    }
  };
  glBegin(GL_QUADS);
  // In the last stack the two upper corners coincide at the tip, so those quads collapse to
  // triangles.
  for (int stack = 0; stack < kStacks; ++stack)
    for (int slice = 0; slice < kSlices; ++slice) {
      double p[3], q[3];
      const int corners[4][2] = {
          {stack, slice}, {stack, slice + 1}, {stack + 1, slice + 1}, {stack + 1, slice}};
      for (const auto& c : corners) {
        ring(c[0], c[1], p, q);
        glNormal3dv(q);
        glVertex3dv(p);
      }
    }
  glEnd();
  // The base disc faces back along the ray.
  glBegin(GL_TRIANGLE_FAN);
  glNormal3d(n[0], n[1], n[2]);
  const double centre[3] = {tip[0] - n[0] * length, tip[1] - n[1] * length, tip[2] - n[2] * length};
  glVertex3dv(centre);
  // Slices 10 and 0 are the same angle, so the eleven rim points close the disc.
  for (int slice = kSlices; slice >= 0; --slice) {
    double p[3], q[3];
    ring(0, slice, p, q);
    glVertex3dv(p);
  }
  glEnd();
}

// The end point is found by walking the facet's value along its normal from the ray origin: origin
// (0, 0, 0), normal (0, 0, 1) and value 2.5 end at (0, 0, 2.5). A negative or NaN value draws
// nothing and leaves the status bar as it is.
void tckRenderer::DrawRayProbe() {
  if (!m_facet || !(m_facet->Value() >= 0.0)) return;
  const double v = m_facet->Value();
  const double* o = m_facet->RayOrigin();
  const double* n = m_facet->Normal();
  const double e[3] = {o[0] + v * n[0], o[1] + v * n[1], o[2] + v * n[2]};
  // Saves everything, because line width, point size, blending and the arrow's red material must
  // all be undone before the model is drawn.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glLineWidth(2.0f);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0.5f, 1.0f, 0.5f, 1.0f);
  glBegin(GL_LINES);
  glVertex3dv(o);
  glVertex3dv(e);
  glEnd();
  glPointSize(5.0f);
  glBegin(GL_POINTS);
  glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
  glVertex3dv(o);
  glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
  glVertex3dv(e);
  glEnd();
  if (vdStatusBar* bar = StatusBar()) bar->ShowThickness(v, o);
  CTarvixView* view = m_view ? m_view->GetView() : nullptr;
  IPlexaCamera* camera = view ? view->GetCamera() : nullptr;
  // Without a camera the height is 0, which leaves the arrow head without a length; the line and
  // its two points are drawn all the same.
  const double height = camera ? camera->top - camera->bottom : 0.0;
  // The line and points above are unlit so that their colours come out exactly; only the solid
  // arrow head needs light and material.
  glEnable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  const float ambient[4] = {0.1745f, 0.01175f, 0.01175f, 1.0f};
  const float diffuse[4] = {0.61424f, 0.04136f, 0.04136f, 1.0f};
  const float specular[4] = {0.727811f, 0.626959f, 0.626959f, 1.0f};
  SetMaterial(ambient, diffuse, specular, 76.8f);
  // The head follows the view height but must fit on a short ray. With a height of 200, 3 percent
  // is 6; on a ray of 5 that exceeds 3.75, so the length becomes 3.
  DrawArrowHead(e, n, ArrowLength(height, v));
  glPopAttrib();
}

void tckRenderer::DrawSphereProbe() {
  if (!m_facet) {
    if (!m_spheres.empty()) DrawSpheres();
    return;
  }
  if (!(m_facet->Value() >= 0.0)) return;
  double c[3], r = 0.0;
  // Recomputed at each drawing: the flag is false while the live sphere's centre equals the stored
  // one, and the live sphere then stays hidden although its facet is still current.
  CurrentSphere(c, &r, &m_centreMoved);
  double first[3], second[3];
  const bool contacts = ContactPointsOf(m_facet, 2, first, second);
  for (const KeptSphere& s : m_spheres) {
    DrawSphere(s.centre, s.radius);
    DrawPointPair(s.first, s.second);
  }
  if (m_centreMoved) {
    DrawSphere(c, r);
    // Its label comes with the others, over the finished picture (DrawLabels).
    if (!HasKeptCentre(c) && contacts) DrawPointPair(first, second);
  }
  if (vdStatusBar* bar = StatusBar())
    bar->ShowSphere(m_facet->GetThirdValue(), m_facet->Value(), m_facet->RayOrigin());
}

// Method 1 matches neither branch, so five-ray results get no probe drawing.
void tckRenderer::DrawProbeGl() {
  SetLightsSpecular(0.8f);
  const int method = Method();
  if (method == 2) {
    DrawSphereProbe();
  } else if (method == 0) {
    DrawRayProbe();
  }
  SetLightsSpecular(0.0f);
}

// With the depth test off, drawing order alone decides what is on top: the face's triangles first,
// then the mid-surface, then the ray and the sphere.
void tckRenderer::DrawDebug() {
  const tckDebugDrawing d = GetDebugDrawing();
  if (d.IsEmpty()) return;
  // Exact colours over the finished picture: no light, texture, blend, smoothing or depth test.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_POINT_SMOOTH);
  glDisable(GL_CULL_FACE);
  glShadeModel(GL_FLAT);
  auto outlines = [](const std::vector<tckDebugDrawing::Triangle>& triangles, const unsigned char* rgb) {
    glColor3ub(rgb[0], rgb[1], rgb[2]);
    for (const tckDebugDrawing::Triangle& t : triangles) {
      glBegin(GL_LINE_LOOP);
      for (const tckDebugDrawing::Point& p : t) glVertex3dv(p.data());
      glEnd();
    }
  };
  glLineWidth(1.0f);
  outlines(d.faceTriangles, tckDebugDrawing::kTessellationColour);
  outlines(d.midSurface, tckDebugDrawing::kMidSurfaceColour);
  // Set once for both blocks below; the wire sphere is unlit and takes the current colour, which
  // is also why it needs no normals.
  const unsigned char* rgb = tckDebugDrawing::kRaySphereColour;
  glColor3ub(rgb[0], rgb[1], rgb[2]);
  if (d.hasRay) {
    glLineWidth(3.0f);
    glBegin(GL_LINES);
    glVertex3dv(d.rayStart.data());
    glVertex3dv(d.rayEnd.data());
    glEnd();
    glPointSize(7.0f);
    glBegin(GL_POINTS);
    glVertex3dv(d.rayStart.data());
    glVertex3dv(d.rayEnd.data());
    glEnd();
  }
  if (d.hasSphere) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(d.sphereCentre[0], d.sphereCentre[1], d.sphereCentre[2]);
    if (GLUquadric* quadric = gluNewQuadric()) {
      // A wire sphere: the walls it touches stay visible through it.
      gluQuadricDrawStyle(quadric, GLU_LINE);
      gluQuadricNormals(quadric, GLU_NONE);
      gluSphere(quadric, d.sphereRadius, 20, 20);
      gluDeleteQuadric(quadric);
    }
    glPopMatrix();
  }
  glPopAttrib();
}

// The probe is drawn before the model so that the model blends over it and a sphere or ray inside
// the wall shows through wherever the model is translucent. The critical regions follow unblended,
// and the debug drawing comes last so that nothing covers it.
void tckRenderer::DrawOverlay() {
  const int method = Method();
  // Only the sphere method refreshes this flag; under the other methods it keeps its last value.
  if (method == 2) m_showContactDistance = m_doc && m_doc->GetMethodDlg()->IsContactDistance();
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
  // Kept spheres count only under the sphere method. With no facet and nothing to show, the else
  // branch clears the values a former probe left in the status bar.
  if (m_facet || (!m_spheres.empty() && method == 2)) {
    DrawProbeGl();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
  } else {
    if (CriticalMode()) glEnable(GL_BLEND);
    if (vdStatusBar* bar = StatusBar()) bar->ClearValues();
  }
  DrawModel();
  glDisable(GL_BLEND);
  if (CriticalMode() && m_doc && m_doc->GetTool())
    if (vdICriticalRegionList* list = m_doc->GetTool()->GetCriticalRegionList()) list->Draw();
  DrawDebug();
  glPopAttrib();
}

// Unlike DrawOverlay this blends the model in every case, leaves the status bar alone when there
// is no facet, and draws neither critical regions nor the debug drawing.
void tckRenderer::DrawScene() {
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
  if (m_facet) {
    DrawProbeGl();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glEnable(GL_BLEND);
  glShadeModel(GL_SMOOTH);
  DrawModel();
  glPopAttrib();
}

void tckRenderer::DrawLabels() {
  std::vector<std::array<double, 3>> points;
  const std::vector<QString> texts = GetLabelTexts(&points);
  // GetLabelTexts fills both lists in step, so one index serves text and point.
  for (size_t i = 0; i < texts.size(); ++i)
    vdDrawBitmapText(rwtklVector(points[i][0], points[i][1], points[i][2]), texts[i]);
}

int tckRenderer::PickCriticalRegion(const QPoint& point) {
  if (!m_doc || !m_doc->GetTool()) return -1;
  vdICriticalRegionList* list = m_doc->GetTool()->GetCriticalRegionList();
  CTarvixView* view = m_view ? m_view->GetView() : nullptr;
  IPlexaCamera* camera = view ? view->GetCamera() : nullptr;
  // A camera exists only when the view does, so the order of these tests guards the call through
  // view. The selection pass below needs the view's context to be current.
  if (!list || !camera || !view->MakeCurrent()) return -1;
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  // Loads the view's own projection, so that the pixel meets the regions where they appear on
  // screen; the push and pop give the previous projection back.
  camera->Apply();
  glMatrixMode(GL_MODELVIEW);
  // The regions' own picking pass loads each region's index as its name.
  const std::vector<vdGlSelectionHit> hits =
      vdGlSelect(point.x(), point.y(), 1.0, 0, [list] { list->DrawForPicking(); });
  // Selects the projection stack again before the pop, whatever matrix mode the picking pass left
  // behind.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  const int nearest = vdNearestSelectionHit(hits);
  // The first name of the nearest hit is the region's index: if regions 1 and 4 both lie under the
  // pixel and 4 is nearer, the result is 4.
  return nearest < 0 ? -1 : static_cast<int>(hits[static_cast<size_t>(nearest)].names.front());
}

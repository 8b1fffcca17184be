// vdPlaneWidget: drawing the quad and the handles, and picking them by GL selection.
#include "plane/vdPlaneWidget.h"

#include "IPlexaCamera.h"
#include "shell/CTarvixApp.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

constexpr float kHighlight[4] = {0.85f, 0.85f, 0.05f, 1.0f};
// Colour of the outline, the normal handle and the rings while they are not held; kHighlight
// replaces it on the held part.
constexpr float kNormal[4] = {0.15f, 0.95f, 0.15f, 1.0f};
constexpr float kBlue[4] = {0.1175f, 0.1175f, 0.8745f, 1.0f};
constexpr float kHeldAmbient[4] = {0.8745f, 0.8745f, 0.1175f, 1.0f};
constexpr float kHeldSpecular[4] = {0.126959f, 0.8745f, 0.1175f, 1.0f};
constexpr float kShininess = 126.72f;

void Material(const float* ambient, const float* diffuse, const float* specular, float shininess) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

// Lighting is on for the sphere only, because the lines drawn between the solids take their colour
// from glColor, which lighting would override. Cone keeps the same rule.
void Sphere(GLUquadric* q, const double* at, double radius) {
  glEnable(GL_LIGHTING);
  glPushMatrix();
  glTranslated(at[0], at[1], at[2]);
  gluSphere(q, radius, 40, 40);
  glPopMatrix();
  glDisable(GL_LIGHTING);
}

// A cone with its base at `base`, pointing along the unit direction.
void Cone(GLUquadric* q, const double* base, const double* dir, double height) {
  glEnable(GL_LIGHTING);
  glPushMatrix();
  glTranslated(base[0], base[1], base[2]);
  // The quadric's cone runs along +z: turn +z onto the direction.
  const double ax = -dir[1], ay = dir[0];
  const double s = std::hypot(ax, ay);
  // The turn axis is z x dir = (-dir y, dir x, 0) and its length s is the sine of the angle, so
  // atan2 covers 0 to 180 degrees. For dir = (1, 0, 0) this is 90 degrees about +y. Along +z or -z
  // the axis vanishes: +z needs no turn, -z a half turn about x.
  const double angle = std::atan2(s, dir[2]) * 180.0 / 3.14159265358979323846;
  if (s > 1e-12)
    glRotated(angle, ax / s, ay / s, 0.0);
  else if (dir[2] < 0.0)
    glRotated(180.0, 1.0, 0.0, 0.0);
  // The base radius is a quarter of the height. gluCylinder adds no cap, so the cone is open at
  // its base; DrawHandles turns culling off, which keeps the inner faces drawn.
  gluCylinder(q, height / 4.0, 0.0, height, 10, 3);
  glPopMatrix();
  glDisable(GL_LIGHTING);
}

void Line(const double* a, const double* b) {
  glBegin(GL_LINES);
  glVertex3dv(a);
  glVertex3dv(b);
  glEnd();
}

// Owns one GLU quadric for a scope and frees it on every way out. q is null when GLU could not
// create it, so test it before use. Do not copy a Quadric: both copies would delete the same
// object.
struct Quadric {
  Quadric() : q(gluNewQuadric()) {
    if (q) gluQuadricNormals(q, GLU_SMOOTH);
  }
  ~Quadric() {
    if (q) gluDeleteQuadric(q);
  }
  GLUquadric* q;
};

}  // namespace

void vdPlaneWidget::Draw(bool scenePass) {
  if (m_radius <= 0.0) return;
  // Saves the states the drawing changes, materials and blend function included, so the scene's
  // own settings return at the pop. That also restores clip plane 0, which is off here so that the
  // plane does not cut its own manipulator.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT | GL_POINT_BIT |
               GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT);
  glDisable(GL_CLIP_PLANE0);
  if (m_planeShown) DrawQuad(scenePass, false);
  if (HandlesDrawn()) DrawHandles(false);
  glPopAttrib();
}

void vdPlaneWidget::DrawQuad(bool scenePass, bool select) const {
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_CULL_FACE);
  if (select) {
    glBegin(GL_POLYGON);
    for (const auto& corner : m_corners) glVertex3dv(corner);
    glEnd();
    return;
  }
  glEnable(GL_BLEND);
  // With the depth test off GL writes no depth either, so below 0.15 the quad neither is hidden by
  // the model nor hides anything.
  if (m_transparency < 0.15f) {
    glDisable(GL_DEPTH_TEST);
  } else {
    glEnable(GL_DEPTH_TEST);
  }
  // In the scene pass the quad only writes depth, so the model behind it is hidden in the
  // overlay pass where the quad is drawn in colour.
  if (scenePass) {
    glBlendFunc(GL_ZERO, GL_ONE);
  } else {
    // Additive blending: the fill only brightens what is behind it. An unheld quad adds 0.15 x 0.8
    // = 0.12 to green.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  }
  if (vdIsSectionToolRunning()) {
    if (m_quadHeld)
      glColor4f(0.99f, 0.05f, 0.01f, 0.1f);
    else
      glColor4f(0.88f, 0.05f, 0.01f, 0.1f);
  } else if (m_quadHeld) {
    glColor4f(0.2f, 0.8f, 0.2f, 0.15f);
  } else {
    glColor4f(0.4f, 0.8f, 0.5f, 0.15f);
  }
  glBegin(GL_POLYGON);
  for (const auto& corner : m_corners) glVertex3dv(corner);
  glEnd();
  glEnable(GL_LINE_SMOOTH);
  // The fill's blend function would not suit the edges, so ordinary alpha blending is set here. It
  // applies in both passes.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4fv(m_quadHeld ? kHighlight : kNormal);
  glLineWidth(1.7f);
  glBegin(GL_LINE_LOOP);
  for (const auto& corner : m_corners) glVertex3dv(corner);
  glEnd();
  glEnable(GL_POINT_SMOOTH);
  glPointSize(5.0f);
  glLineWidth(2.0f);
  glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
  glBegin(GL_POINTS);
  for (const auto& corner : m_corners) glVertex3dv(corner);
  glEnd();
}

void vdPlaneWidget::DrawHandles(bool select) {
  // Computed afresh for painting and for picking alike, so the handles are picked where the
  // current camera shows them. The Draw functions below read m_handles and must run after this.
  UpdateHandleGeometry();
  Quadric quadric;
  if (!quadric.q) return;
  glDisable(GL_TEXTURE_1D);
  // With colour material on, glColor could overwrite the materials set for the spheres and cones.
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_NORMALIZE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHT0);
  glDisable(GL_LIGHTING);
  if (!select) {
    DrawCentreSphere(quadric.q);
    DrawNormalHandle(quadric.q);
    DrawOriginSphere(quadric.q);
  } else {
    glPushName(vdPlanePartNormalHandle);
    DrawNormalHandle(quadric.q);
    glPopName();
    glPushName(vdPlanePartOriginSphere);
    DrawOriginSphere(quadric.q);
    glPopName();
    glPushName(vdPlanePartCentreSphere);
    DrawCentreSphere(quadric.q);
    glPopName();
    // Ring A's name stays on the stack until the select block after its DrawRing call; each push
    // here needs its pop, or later hits would carry the wrong names.
    glPushName(vdPlanePartRingA);
  }
  const vdPlaneHandles& h = m_handles;
  // 26 points 3.6 degrees apart span 90 degrees: ring A runs from 45 to 135, ring B from -45 to
  // -135. With perpendicular edges both arcs have their middle at ringCentre - ringRadius (axisA x
  // axisB), which is the plane origin when axisA x axisB is the normal.
  DrawRing(quadric.q, h.ringAStart, h.axisB, 45.0, 3.6, h.axisB, m_ringAHeld);
  if (select) {
    glPopName();
    glPushName(vdPlanePartRingB);
  }
  DrawRing(quadric.q, h.ringBStart, h.axisA, -45.0, -3.6, h.axisA, m_ringBHeld);
  if (select) glPopName();
}

void vdPlaneWidget::DrawCentreSphere(void* q) const {
  const vdPlaneHandles& h = m_handles;
  if (m_centreHeld) {
    Material(kHeldAmbient, kHeldAmbient, kHeldSpecular, kShininess);
  } else {
    const float diffuse[4] = {0.1136f, 0.1136f, 0.81424f, 1.0f};
    const float specular[4] = {0.126959f, 0.126959f, 0.827811f, 1.0f};
    Material(kBlue, diffuse, specular, kShininess);
  }
  Sphere(static_cast<GLUquadric*>(q), m_centre, h.size / 9.5);
  glLineWidth(1.0f);
  glColor4f(0.55f, 0.05f, 0.85f, 1.0f);
  Line(m_plane.origin, m_centre);
  // Each arm of the cross is 0.25 x 0.4 d = 0.1 d long, d being the base length of
  // vdComputeHandles, against a sphere radius of 0.2 d / 9.5, about 0.021 d, so the arms stand out
  // of the sphere.
  const double reach = 0.25 * h.ringRadius;
  double a0[3], a1[3], b0[3], b1[3];
  for (int i = 0; i < 3; ++i) {
    a0[i] = m_centre[i] - h.axisA[i] * reach;
    a1[i] = m_centre[i] + h.axisA[i] * reach;
    b0[i] = m_centre[i] - h.axisB[i] * reach;
    b1[i] = m_centre[i] + h.axisB[i] * reach;
  }
  Line(a0, a1);
  Line(b0, b1);
}

void vdPlaneWidget::DrawNormalHandle(void* q) const {
  const vdPlaneHandles& h = m_handles;
  const float* colour = m_normalHeld ? kHighlight : kNormal;
  glEnable(GL_LINE_SMOOTH);
  glLineWidth(1.6f);
  glColor4fv(colour);
  Line(h.base, h.tip);
  Material(colour, colour, colour, kShininess);
  Sphere(static_cast<GLUquadric*>(q), h.tip, h.size / 4.15);
}

void vdPlaneWidget::DrawOriginSphere(void* q) const {
  if (m_originHeld)
    Material(kHeldAmbient, kHeldAmbient, kHeldSpecular, kShininess);
  else
    Material(kBlue, kBlue, kBlue, kShininess);
  // Slightly larger than the centre sphere (size / 9.5), so it encloses that one when the quad is
  // centred on the plane origin.
  Sphere(static_cast<GLUquadric*>(q), m_plane.origin, m_handles.size / 7.5);
}

void vdPlaneWidget::DrawRing(void* q, const double* start, const double* axis, double firstDegrees,
                             double stepDegrees, const double* lineAxis, bool held) const {
  const vdPlaneHandles& h = m_handles;
  const float* colour = held ? kHighlight : kNormal;
  const double* o = m_plane.origin;
  // The held ring also shows its turning axis. It passes through the plane origin, not the ring's
  // centre, and is h.length long in all.
  if (held) {
    glLineWidth(1.0f);
    glColor4fv(kHighlight);
    double a[3], b[3];
    for (int i = 0; i < 3; ++i) {
      a[i] = o[i] - lineAxis[i] * h.length * 0.5;
      b[i] = o[i] + lineAxis[i] * h.length * 0.5;
    }
    Line(a, b);
  }
  double points[vdRingArcPoints][3];
  vdRingArc(h.ringCentre, start, axis, firstDegrees, stepDegrees, points);
  glLineWidth(3.15f);
  glColor4fv(colour);
  glBegin(GL_LINE_STRIP);
  for (const auto& p : points) glVertex3dv(p);
  glEnd();
  const int last = vdRingArcPoints - 1;
  double seg[3], segEnd[3];
  for (int i = 0; i < 3; ++i) {
    // Both directions point outwards from the arc, so the cones become arrow heads at its two
    // ends. Equal steps give equal chords, which is why one length normalises both.
    seg[i] = points[0][i] - points[1][i];
    segEnd[i] = points[last][i] - points[last - 1][i];
  }
  const double length = std::sqrt(seg[0] * seg[0] + seg[1] * seg[1] + seg[2] * seg[2]);
  // With zero handle sizes all arc points coincide and there is no direction for the cones.
  if (!(length > 0.0)) return;
  for (int i = 0; i < 3; ++i) {
    seg[i] /= length;
    segEnd[i] /= length;
  }
  const float shininess = 89.6f;
  Material(colour, colour, colour, shininess);
  Cone(static_cast<GLUquadric*>(q), points[0], seg, 4.0 * length);
  Cone(static_cast<GLUquadric*>(q), points[last], segEnd, 4.0 * length);
}

// True means that the selection ran, not that something was hit; the outcome is in the grab flags.
// The quad is drawn here whether or not it is shown, so the caller has to check visibility first.
bool vdPlaneWidget::Pick(const QPoint& point) {
  if (!m_makeCurrent || !m_makeCurrent()) {
    // Clears the flags so that a part held earlier is not dragged on after a failed pick.
    SetGrab(vdPlanePartNone);
    return false;
  }
  IPlexaCamera* camera = Camera();
  if (camera) camera->Apply();
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble projection[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  const bool handles = HandlesDrawn();
  std::size_t size = static_cast<std::size_t>(m_selectSize);
  GLint hits = -1;
  // A buffer too small for the hits overflows (-1): it grows and the pick runs again (up to 4M
  // entries; the manipulator's seven names never come near that).
  constexpr std::size_t kLargest = std::size_t(1) << 22;
  // From 4096 entries the size can double ten times. A first size above the limit skips the loop,
  // leaving hits at -1 and nothing held.
  while (hits < 0 && size <= kLargest) {
    m_selectBuffer.assign(size, 0u);
    // GL needs the buffer before it enters select mode and writes to it until
    // glRenderMode(GL_RENDER), so the vector must not be resized in between.
    glSelectBuffer(static_cast<GLsizei>(size), m_selectBuffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0xffffffffu);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The pick region is 2 x 2 pixels, with y flipped to GL's upward direction: in a viewport 600
    // high, client y 100 becomes 500. The pick matrix has to come before the saved projection in
    // the product, hence the identity and the multiplication.
    gluPickMatrix(point.x(), viewport[3] - point.y(), 2.0, 2.0, viewport);
    glMultMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT);
    // Clipping also applies to selection, so without this the parts on the cut side would be
    // visible but could not be picked.
    glDisable(GL_CLIP_PLANE0);
    glPushName(vdPlanePartQuad);
    DrawQuad(false, true);
    glPopName();
    if (handles) DrawHandles(true);
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    hits = glRenderMode(GL_RENDER);
    if (hits < 0) size *= 2;
  }
  SetGrab(vdChoosePickedPart(m_selectBuffer.data(), m_selectBuffer.size(), hits));
  return true;
}

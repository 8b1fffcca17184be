#include "plane/vdPlaneWidget.h"

#include "vdMessageBox.h"

#include <GL/gl.h>

#include <cmath>

namespace {
double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const double* a) { return std::sqrt(Dot(a, a)); }
bool Unit(double* a) {
  const double l = Length(a);
  if (!(l > 0.0) || !std::isfinite(l)) return false;
  for (int i = 0; i < 3; ++i) a[i] /= l;
  return true;
}
void Cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
// p + n (n . o - n . p): the point's projection onto the plane (o, n).
void Project(const double* p, const double* o, const double* n, double* out) {
  const double d = Dot(n, o) - Dot(n, p);
  for (int i = 0; i < 3; ++i) out[i] = p[i] + n[i] * d;
}
}  // namespace

vdPlaneWidget::vdPlaneWidget() = default;

vdPlaneWidget::~vdPlaneWidget() = default;

void vdPlaneWidget::Redraw() const {
  if (m_toolActive && m_toolActive()) return;
  if (m_redraw) m_redraw();
}

void vdPlaneWidget::SetBox(const double* box) {
  if (!box) return;
  double c[3], half[3];
  for (int i = 0; i < 3; ++i) {
    c[i] = (box[i] + box[i + 3]) * 0.5;
    half[i] = (box[i + 3] - box[i]) * 0.5;
  }
  m_radius = Length(half);
  double h = half[0];
  for (int i = 1; i < 3; ++i)
    if (half[i] > h + 1e-8) h = half[i];
  h *= 1.01;
  for (int i = 0; i < 3; ++i) {
    m_clamp[i] = c[i] - h;
    m_clamp[i + 3] = c[i] + h;
  }
}

void vdPlaneWidget::SetBoxAndDefaultPlane(const double* box) {
  if (!box) return;
  SetBox(box);
  const double origin[3] = {(box[0] + box[3]) * 0.5, (box[1] + box[4]) * 0.5, (box[2] + box[5]) * 0.5 + 0.005};
  const double normal[3] = {0.0, 0.0, 1.0};
  SetPlane(origin, normal);
}

void vdPlaneWidget::SetPlane(const double* origin, const double* normal) {
  if (!origin || !normal) return;
  double n[3] = {normal[0], normal[1], normal[2]};
  if (!Unit(n)) return;
  SetPlaneAndFrame(origin, n);
}

bool vdPlaneWidget::IsInsideClampBox(const double* p) const {
  for (int i = 0; i < 3; ++i) {
    const double centre = (m_clamp[i] + m_clamp[i + 3]) * 0.5;
    const double h = (m_clamp[i + 3] - m_clamp[i]) * 0.5;
    if (std::fabs(p[i] - centre) > 2.5 * h) return false;
  }
  return true;
}

void vdPlaneWidget::SetRecords(const double* o, const double* n) {
  double e = m_radius * 1e-6;
  if (std::fabs(e) <= 1e-5) e = 5e-6;
  for (int i = 0; i < 3; ++i) {
    m_plane.origin[i] = o[i];
    m_plane.normal[i] = n[i];
    m_clip.origin[i] = o[i] + n[i] * 2.0 * e;
    m_clip.normal[i] = n[i];
  }
}

bool vdPlaneWidget::BuildFrame(const double* chosen, const double* zero, const double* cube) {
  double u[3] = {zero[0] - chosen[0], zero[1] - chosen[1], zero[2] - chosen[2]};
  if (!Unit(u)) return false;
  double v[3];
  Cross(u, m_plane.normal, v);
  if (!Unit(v)) return false;
  double d1[3] = {u[0] + v[0], u[1] + v[1], u[2] + v[2]};
  double d2[3] = {v[0] - u[0], v[1] - u[1], v[2] - u[2]};
  Unit(d1);
  Unit(d2);
  const double a = m_radius * 1.35;
  for (int i = 0; i < 3; ++i) {
    m_corners[0][i] = cube[i] - a * d1[i];
    m_corners[1][i] = cube[i] - a * d2[i];
    m_corners[2][i] = cube[i] + a * d1[i];
    m_corners[3][i] = cube[i] + a * d2[i];
    m_centre[i] = (m_corners[0][i] + m_corners[1][i] + m_corners[2][i] + m_corners[3][i]) * 0.25;
  }
  return true;
}

void vdPlaneWidget::SetPlaneAndFrame(const double* origin, const double* n) {
  if (!origin || !n) return;
  double o[3] = {origin[0], origin[1], origin[2]};
  // Step 4 may restart once with the quad centre as the origin.
  for (int round = 0; round < 2; ++round) {
    SetRecords(o, n);
    static const double axisPoints[4][3] = {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}, {0, 0, 1000}};
    double projected[4][3];
    for (int i = 0; i < 4; ++i) Project(axisPoints[i], o, n, projected[i]);
    const double cubeCentre[3] = {(m_clamp[0] + m_clamp[3]) * 0.5, (m_clamp[1] + m_clamp[4]) * 0.5,
                                  (m_clamp[2] + m_clamp[5]) * 0.5};
    double cube[3];
    Project(cubeCentre, o, n, cube);
    int chosen = -1;
    for (int i = 1; i < 4 && chosen < 0; ++i) {
      const double d[3] = {projected[i][0] - projected[0][0], projected[i][1] - projected[0][1],
                           projected[i][2] - projected[0][2]};
      if (Length(d) > 1e-5) chosen = i;
    }
    if (chosen < 0 || !BuildFrame(projected[chosen], projected[0], cube)) {
      vdMessageBoxId(61562);
      return;
    }
    if (IsInsideClampBox(o)) return;
    if (round == 0 && IsInsideClampBox(m_centre)) {
      for (int i = 0; i < 3; ++i) o[i] = m_centre[i];
      continue;
    }
    return;
  }
}

void vdPlaneWidget::GetOrigin(double* out) const {
  for (int i = 0; i < 3; ++i) out[i] = m_plane.origin[i];
}

void vdPlaneWidget::GetNormal(double* out) const {
  for (int i = 0; i < 3; ++i) out[i] = m_plane.normal[i];
}

void vdPlaneWidget::GetCorners(double* a, double* b, double* c) const {
  for (int i = 0; i < 3; ++i) {
    if (a) a[i] = m_corners[2][i];
    if (b) b[i] = m_corners[1][i];
    if (c) c[i] = m_corners[0][i];
  }
}

void vdPlaneWidget::GetClipEquation(double* abcd) const {
  const double* n = m_clip.normal;
  abcd[0] = -n[0];
  abcd[1] = -n[1];
  abcd[2] = -n[2];
  abcd[3] = Dot(n, m_clip.origin);
}

void vdPlaneWidget::ApplyClipPlane() const {
  double equation[4];
  GetClipEquation(equation);
  glClipPlane(GL_CLIP_PLANE0, equation);
  glEnable(GL_CLIP_PLANE0);
}

void vdPlaneWidget::DisableClipPlanes() {
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_CLIP_PLANE1);
}

void vdPlaneWidget::ClearGrab() {
  m_grabbed = false;
  m_quadHeld = false;
  Redraw();
}

void vdPlaneWidget::Flip() {
  const double o[3] = {m_plane.origin[0], m_plane.origin[1], m_plane.origin[2]};
  const double n[3] = {-m_plane.normal[0], -m_plane.normal[1], -m_plane.normal[2]};
  SetPlaneAndFrame(o, n);
  ApplyClipPlane();
}

void vdPlaneWidget::ToggleVisible() {
  const bool show = !(m_planeShown && m_handlesShown);
  m_planeShown = m_handlesShown = show;
  m_grabbed = false;
}

void vdPlaneWidget::SetVisible(bool planeShown, bool handlesShown) {
  m_planeShown = planeShown;
  m_handlesShown = handlesShown;
}

void vdPlaneWidget::Draw(bool scenePass) const {
  if (!m_planeShown || m_radius <= 0.0) return;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT | GL_POINT_BIT |
               GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_CULL_FACE);
  glDisable(GL_CLIP_PLANE0);
  glEnable(GL_BLEND);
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
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  }
  if (m_quadHeld) {
    glColor4f(0.2f, 0.8f, 0.2f, 0.15f);
  } else {
    glColor4f(0.4f, 0.8f, 0.5f, 0.15f);
  }
  glBegin(GL_POLYGON);
  for (const auto& corner : m_corners) glVertex3dv(corner);
  glEnd();
  glEnable(GL_LINE_SMOOTH);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (m_quadHeld) {
    glColor4f(0.85f, 0.85f, 0.05f, 1.0f);
  } else {
    glColor4f(0.15f, 0.95f, 0.15f, 1.0f);
  }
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
  glPopAttrib();
}

bool vdPlaneWidget::OnLButtonDown(const QPoint& point) {
  m_mouse[2] = m_mouse[1] = m_mouse[0] = point;
  return false;
}

void vdPlaneWidget::OnLButtonUp(const QPoint& point) {
  m_mouse[0] = point;
  m_grabbed = false;
  m_quadHeld = false;
}

bool vdPlaneWidget::OnDrag(unsigned, const QPoint& point) {
  m_mouse[1] = m_mouse[0];
  m_mouse[0] = point;
  return m_grabbed;
}

void vdPlaneWidget::CentreQuadOnOrigin() {
  const double* o = m_plane.origin;
  const double shift[3] = {o[0] - m_centre[0], o[1] - m_centre[1], o[2] - m_centre[2]};
  for (auto& corner : m_corners)
    for (int i = 0; i < 3; ++i) corner[i] += shift[i];
  for (int i = 0; i < 3; ++i) m_centre[i] += shift[i];
}

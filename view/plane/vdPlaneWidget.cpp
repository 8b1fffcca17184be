/*
 * Holds a plane that cuts the model, with a square quad around it, and turns mouse steps into
 * shifts and turns of that plane. The state is the plane record, a clip copy shifted slightly
 * along the normal, the quad's corners and centre, and a cube around the model box that limits the
 * origin. SetBox has to run before a plane is set, because the quad size, the clip shift and the
 * limits come from it. A press calls Pick, drag steps then go through SetPlaneAndFrame or
 * RotateAboutAxis, and the release clears the grab. Camera, redraw and mouse mode come through
 * optional callbacks.
 */
#include "plane/vdPlaneWidget.h"

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"

#include <GL/gl.h>

#include <cmath>

namespace {
double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const double* a) { return std::sqrt(Dot(a, a)); }
// Scales the vector to length 1 in place: (0, 3, 4) becomes (0, 0.6, 0.8). A zero, infinite or NaN
// length returns false and leaves the vector as it was; the negated test is what catches NaN.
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
  // The signed distance from the point to the plane, correct for a unit n only. With o = (0, 0,
  // 5), n = (0, 0, 1) and p = (1, 2, 3), d is 2 and the result is (1, 2, 5).
  const double d = Dot(n, o) - Dot(n, p);
  for (int i = 0; i < 3; ++i) out[i] = p[i] + n[i] * d;
}
bool ToScreen(const IPlexaCamera* camera, const double* p, double* screen) {
  const float model[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
  float window[3];
  if (!camera->Project(model, window)) return false;
  for (int i = 0; i < 3; ++i) screen[i] = window[i];
  return true;
}

QString ActiveToolName() {
  CTarvixApp* app = vdGetApp();
  return app ? app->GetActiveToolName() : QString();
}

bool IsSectionToolName(const QString& name) {
  return name == QLatin1String(vdToolName::Section2D) || name == QLatin1String(vdToolName::SectionThickness);
}

// The section-plane panel of the active tool's document part; null without one.
vdIPanelDlgSectionPlane* ActiveSectionPanel() {
  CTarvixApp* app = vdGetApp();
  pmMetaTool* tool = app ? app->GetActiveTool() : nullptr;
  pmMetaDoc* part = tool ? tool->GetActiveDoc() : nullptr;
  return part ? part->GetSectionPlanePanel() : nullptr;
}
}  // namespace

bool vdIsSectionToolRunning() {
  CTarvixApp* app = vdGetApp();
  if (!app) return false;
  // Asks the section tools themselves whether they run, so the answer does not depend on which
  // tool is the active one; HandlesDrawn goes by the active tool's name instead.
  for (const char* name : {vdToolName::Section2D, vdToolName::SectionThickness}) {
    pmMetaTool* tool = app->FindTool(QString::fromLatin1(name));
    if (tool && tool->IsRunning()) return true;
  }
  return false;
}

double vdPixelsToAngle(double pixels) {
  CTarvixApp* app = vdGetApp();
  CTarvixView* view = app ? app->GetActive3DView() : nullptr;
  IPlexaCamera* camera = view ? view->GetCamera() : nullptr;
  if (!camera) return 0.0;
  return vdPixelsToAngleFor(camera->halfSize, camera->bottom, camera->top, pixels);
}

vdPlaneWidget::vdPlaneWidget() = default;

vdPlaneWidget::~vdPlaneWidget() = default;

// While the tool callback reports an active tool this does nothing. An unset callback counts as no
// tool.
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
  // Half the box diagonal. Quad size, clip shift and handle sizes scale with it. A box from (0, 0,
  // 0) to (10, 20, 40) has halves 5, 10 and 20, so the radius is about 22.9.
  m_radius = Length(half);
  double h = half[0];
  for (int i = 1; i < 3; ++i)
    if (half[i] > h + 1e-8) h = half[i];
  // The clamp box is a cube about the box centre, with the largest half extent plus one percent on
  // each axis. For halves 5, 10 and 20, h is 20.2, and with centre x = 5 the cube runs from -15.2
  // to 25.2 in x.
  h *= 1.01;
  for (int i = 0; i < 3; ++i) {
    m_clamp[i] = c[i] - h;
    m_clamp[i + 3] = c[i] + h;
  }
}

void vdPlaneWidget::SetBoxAndDefaultPlane(const double* box) {
  if (!box) return;
  // The box goes first: SetPlane builds the quad from the radius and the clamp cube set here.
  SetBox(box);
  const double origin[3] = {(box[0] + box[3]) * 0.5, (box[1] + box[4]) * 0.5, (box[2] + box[5]) * 0.5 + 0.005};
  const double normal[3] = {0.0, 0.0, 1.0};
  SetPlane(origin, normal);
}

void vdPlaneWidget::SetPlane(const double* origin, const double* normal) {
  if (!origin || !normal) return;
  double n[3] = {normal[0], normal[1], normal[2]};
  // SetPlaneAndFrame expects a unit normal. One that cannot be normalised is ignored, and the old
  // plane stays.
  if (!Unit(n)) return;
  SetPlaneAndFrame(origin, n);
}

bool vdPlaneWidget::IsInsideClampBox(const double* p) const {
  for (int i = 0; i < 3; ++i) {
    const double centre = (m_clamp[i] + m_clamp[i + 3]) * 0.5;
    const double h = (m_clamp[i + 3] - m_clamp[i]) * 0.5;
    // The limit is wider than the cube itself: with h = 20.2 a point may lie up to 50.5 from the
    // centre on each axis.
    if (std::fabs(p[i] - centre) > 2.5 * h) return false;
  }
  return true;
}

void vdPlaneWidget::SetRecords(const double* o, const double* n) {
  // The clip plane lies 2e beyond the plane along the normal, so that geometry lying exactly on
  // the plane is not cut away. A radius of 100 gives e = 1e-4 and a shift of 2e-4; a radius of 10
  // or less falls back to e = 5e-6, a shift of 1e-5.
  double e = m_radius * 1e-6;
  if (std::fabs(e) <= 1e-5) e = 5e-6;
  for (int i = 0; i < 3; ++i) {
    m_plane.origin[i] = o[i];
    m_plane.normal[i] = n[i];
    m_clip.origin[i] = o[i] + n[i] * 2.0 * e;
    m_clip.normal[i] = n[i];
  }
}

// Builds the quad from a direction u lying in the plane and v = u x normal. The normal is read
// from m_plane, so SetRecords has to run first. Returns false, with the corners untouched, when u
// or v has no usable length.
bool vdPlaneWidget::BuildFrame(const double* chosen, const double* zero, const double* cube) {
  double u[3] = {zero[0] - chosen[0], zero[1] - chosen[1], zero[2] - chosen[2]};
  if (!Unit(u)) return false;
  double v[3];
  Cross(u, m_plane.normal, v);
  if (!Unit(v)) return false;
  // u and v are perpendicular unit vectors, so their sum and difference are perpendicular too.
  // They serve as the quad's diagonals, which leaves its sides parallel to u and v.
  double d1[3] = {u[0] + v[0], u[1] + v[1], u[2] + v[2]};
  double d2[3] = {v[0] - u[0], v[1] - u[1], v[2] - u[2]};
  Unit(d1);
  Unit(d2);
  // Half the diagonal of the quad. Corners 0 and 2 lie opposite each other along d1, and 1 and 3
  // along d2, so the indices run round the square and the mean of the four is its centre.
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
    // Takes the first axis point whose projection differs from that of (0, 0, 0). For the normal
    // (1, 0, 0) the x point projects onto the same place and the y point is taken; for (0, 0, 1)
    // the x point will do.
    for (int i = 1; i < 4 && chosen < 0; ++i) {
      const double d[3] = {projected[i][0] - projected[0][0], projected[i][1] - projected[0][1],
                           projected[i][2] - projected[0][2]};
      if (Length(d) > 1e-5) chosen = i;
    }
    if (chosen < 0 || !BuildFrame(projected[chosen], projected[0], cube)) {
      vdMessageBoxId(61562);
      return;
    }
    // An origin near enough to the model is kept as given.
    if (IsInsideClampBox(o)) return;
    // A far origin is replaced by the quad centre, which lies on the same plane, so the cut does
    // not move. If that centre is too far away as well, the given origin stays.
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

// Gives three successive corners of the square, with b at the right angle, so a - b and c - b are
// its sides. Null outputs are skipped.
void vdPlaneWidget::GetCorners(double* a, double* b, double* c) const {
  for (int i = 0; i < 3; ++i) {
    if (a) a[i] = m_corners[2][i];
    if (b) b[i] = m_corners[1][i];
    if (c) c[i] = m_corners[0][i];
  }
}

// OpenGL keeps points where the equation is not negative, so the negated normal keeps the side
// behind the plane. With normal (0, 0, 1) and clip origin z = 5 the equation is (0, 0, -1, 5): z =
// 4 gives 1 and stays, z = 6 gives -1 and is cut.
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
  // OpenGL transforms the equation by the modelview matrix current at this call, so the model's
  // matrix must already be loaded.
  glClipPlane(GL_CLIP_PLANE0, equation);
  glEnable(GL_CLIP_PLANE0);
}

void vdPlaneWidget::DisableClipPlanes() {
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_CLIP_PLANE1);
}

void vdPlaneWidget::ClearGrab() {
  SetGrab(vdPlanePartNone);
  Redraw();
}

// Sets at most one held flag, and m_grabbed exactly when one is set. A value that matches none of
// the parts releases everything.
void vdPlaneWidget::SetGrab(int part) {
  m_quadHeld = part == vdPlanePartQuad;
  m_normalHeld = part == vdPlanePartNormalHandle;
  m_originHeld = part == vdPlanePartOriginSphere;
  m_ringAHeld = part == vdPlanePartRingA;
  m_ringBHeld = part == vdPlanePartRingB;
  m_centreHeld = part == vdPlanePartCentreSphere;
  m_grabbed = m_quadHeld || m_normalHeld || m_originHeld || m_ringAHeld || m_ringBHeld || m_centreHeld;
}

int vdPlaneWidget::GetHeldPart() const {
  if (m_quadHeld) return vdPlanePartQuad;
  if (m_normalHeld) return vdPlanePartNormalHandle;
  if (m_originHeld) return vdPlanePartOriginSphere;
  if (m_ringAHeld) return vdPlanePartRingA;
  if (m_ringBHeld) return vdPlanePartRingB;
  if (m_centreHeld) return vdPlanePartCentreSphere;
  return vdPlanePartNone;
}

void vdPlaneWidget::Flip() {
  // The flipped plane reaches GL with the next paint.
  const double o[3] = {m_plane.origin[0], m_plane.origin[1], m_plane.origin[2]};
  const double n[3] = {-m_plane.normal[0], -m_plane.normal[1], -m_plane.normal[2]};
  SetPlaneAndFrame(o, n);
}

void vdPlaneWidget::ToggleVisible() {
  // Hides both when both are shown, otherwise shows both: a plane shown without its handles gets
  // them back instead of disappearing.
  const bool show = !(m_planeShown && m_handlesShown);
  m_planeShown = m_handlesShown = show;
  // OnDrag moves nothing while this is false.
  m_grabbed = false;
}

void vdPlaneWidget::SetVisible(bool planeShown, bool handlesShown) {
  m_planeShown = planeShown;
  m_handlesShown = handlesShown;
}

void vdPlaneWidget::CentreQuadOnOrigin() {
  const double* o = m_plane.origin;
  // Moves the quad alone; the plane and clip records stay, so the cut does not change.
  const double shift[3] = {o[0] - m_centre[0], o[1] - m_centre[1], o[2] - m_centre[2]};
  for (auto& corner : m_corners)
    for (int i = 0; i < 3; ++i) corner[i] += shift[i];
  for (int i = 0; i < 3; ++i) m_centre[i] += shift[i];
}

void vdPlaneWidget::MoveOriginToCentre() {
  const double centre[3] = {m_centre[0], m_centre[1], m_centre[2]};
  const double n[3] = {m_plane.normal[0], m_plane.normal[1], m_plane.normal[2]};
  // The origin becomes the quad's centre, but the quad is built again around the projected cube
  // centre, so a shift made by CentreQuadOnOrigin is lost.
  SetPlaneAndFrame(centre, n);
  if (m_clipRefresh) m_clipRefresh();
}

void vdPlaneWidget::SetPlaneRecords(const double* origin, const double* unitNormal) {
  if (!origin || !unitNormal) return;
  // Leaves the corners alone, unlike SetPlaneAndFrame. The caller supplies a unit normal and
  // corners that already fit the plane; the centre is then taken from them.
  SetRecords(origin, unitNormal);
  for (int i = 0; i < 3; ++i)
    m_centre[i] = (m_corners[0][i] + m_corners[1][i] + m_corners[2][i] + m_corners[3][i]) * 0.25;
}

void vdPlaneWidget::RotateAboutAxis(const double* axis, double radians) {
  if (!axis || !std::isfinite(radians)) return;
  double n[3], corners[4][3];
  vdTurnPlane(m_plane.origin, m_plane.normal, m_corners, axis, radians, n, corners);
  // Checked before anything is stored, so a failed turn leaves plane and quad unchanged.
  if (!Unit(n)) return;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 3; ++i) m_corners[c][i] = corners[c][i];
  const double o[3] = {m_plane.origin[0], m_plane.origin[1], m_plane.origin[2]};
  // The turned corners are already in place, and SetPlaneRecords takes the centre from them.
  // SetPlaneAndFrame would derive new corners from the coordinate axes, and the quad would not
  // follow the turn.
  SetPlaneRecords(o, n);
}

IPlexaCamera* vdPlaneWidget::Camera() const { return m_camera ? m_camera() : nullptr; }

const vdPlaneHandles& vdPlaneWidget::UpdateHandleGeometry() {
  const IPlexaCamera* camera = Camera();
  const double bottom = camera ? camera->bottom : 0.0, top = camera ? camera->top : 0.0;
  vdPlaneHandles handles;
  // When the handles cannot be computed, the previous ones stay in use.
  if (vdComputeHandles(m_plane.origin, m_plane.normal, m_corners, m_radius, bottom, top, &handles))
    m_handles = handles;
  return m_handles;
}

bool vdPlaneWidget::HandlesDrawn() const {
  return m_handlesShown && !IsSectionToolName(ActiveToolName());
}

// The step between the last two mouse positions, with dy positive upward because Qt's y grows
// downward. From (100, 200) to (103, 196) it gives dx = 3 and dy = 4.
void vdPlaneWidget::MouseStep(double* dx, double* dy) const {
  *dx = m_mouse[0].x() - m_mouse[1].x();
  *dy = m_mouse[1].y() - m_mouse[0].y();
}

bool vdPlaneWidget::OnLButtonDown(const QPoint& point) {
  m_mouse[1] = m_mouse[0];
  // Slot 0 is the latest position and slot 1 the one before; slot 2 keeps the press point, which
  // OnLButtonUp measures from.
  m_mouse[0] = m_mouse[2] = point;
  const int mode = m_mouseMode ? m_mouseMode() : 5;
  if (mode != 5 || !m_planeShown) return false;
  CTarvixApp* app = vdGetApp();
  if (app && app->HasActiveTool())
    if (vdIPanelDlgSectionPlane* panel = ActiveSectionPanel(); panel && panel->IsPlaneDlgVisible()) return false;
  Pick(point);
  if (m_redraw) m_redraw();
  return m_grabbed;
}

void vdPlaneWidget::OnLButtonUp(const QPoint& point) {
  m_mouse[1] = m_mouse[0];
  m_mouse[0] = point;
  const QPoint moved = point - m_mouse[2];
  // Less than two pixels from the press counts as a click: (1, 1) is about 1.41 and counts, (2, 0)
  // does not. The held flags are read here, so the grab may be cleared only afterwards.
  if (std::hypot(moved.x(), moved.y()) < 2.0) {
    if (m_originHeld)
      CentreQuadOnOrigin();
    else if (m_centreHeld)
      MoveOriginToCentre();
  }
  SetGrab(vdPlanePartNone);
  Redraw();
}

// The origin and centre spheres have no branch here: dragging them returns true but moves nothing,
// as they act on a click in OnLButtonUp. The redraw callback is not called from here.
bool vdPlaneWidget::OnDrag(unsigned, const QPoint& point) {
  m_mouse[1] = m_mouse[0];
  m_mouse[0] = point;
  if (!m_grabbed) return false;
  if (m_quadHeld) {
    const double o[3] = {m_plane.origin[0], m_plane.origin[1], m_plane.origin[2]};
    const double n[3] = {m_plane.normal[0], m_plane.normal[1], m_plane.normal[2]};
    DragAlongNormal(o, n);
  } else if (m_normalHeld) {
    DragNormalHandle();
  } else if (m_ringAHeld) {
    // Handle geometry depends on the plane and the zoom, both of which may have changed since the
    // last step, and DragRing reads m_handles.ringCentre.
    UpdateHandleGeometry();
    const vdPlaneHandles h = m_handles;
    DragRing(h.ringAStart, h.axisB, -1.0);
  } else if (m_ringBHeld) {
    UpdateHandleGeometry();
    const vdPlaneHandles h = m_handles;
    DragRing(h.ringBStart, h.axisA, 1.0);
  }
  return true;
}

void vdPlaneWidget::DragAlongNormal(const double* origin, const double* normal) {
  const IPlexaCamera* camera = Camera();
  if (!camera || !origin || !normal) return;
  const double a = m_radius * 0.25;
  // A second point along the normal: its screen position against the origin's shows which way the
  // normal runs on the screen, so the mouse step can be turned into an offset w along it.
  const double tip[3] = {origin[0] + a * normal[0], origin[1] + a * normal[1], origin[2] + a * normal[2]};
  double so[3], st[3];
  if (!ToScreen(camera, origin, so) || !ToScreen(camera, tip, st)) return;
  double dx, dy;
  MouseStep(&dx, &dy);
  double w = 0.0;
  // A normal seen end-on has no screen direction to drag along: the plane stays.
  if (!vdNormalDragOffset(so, st, a, dx, dy, vdZoomFactor(m_radius, camera->bottom, camera->top), &w)) return;
  double p[3];
  for (int i = 0; i < 3; ++i) p[i] = origin[i] + w * normal[i];
  const bool inside = IsInsideClampBox(p);
  // A step that would leave the limits is refused whole, not shortened: the origin stays. With
  // normal (0, 0, 1), origin z = 5 and w = 2, the new origin has z = 7 if that is inside.
  const double* chosen = inside ? p : origin;
  CTarvixApp* app = vdGetApp();
  // The section panel hears of accepted steps only, with both the offset of this step and the new
  // origin.
  if (inside && app && app->HasActiveTool() && vdIsSectionToolRunning())
    if (vdIPanelDlgSectionPlane* panel = ActiveSectionPanel()) {
      const float offset = static_cast<float>(w);
      panel->MoveOffset(&offset, p);
    }
  double n[3] = {normal[0], normal[1], normal[2]};
  if (!Unit(n)) return;
  const double o[3] = {chosen[0], chosen[1], chosen[2]};
  SetPlaneAndFrame(o, n);
}

void vdPlaneWidget::DragNormalHandle() {
  const IPlexaCamera* camera = Camera();
  if (!camera) return;
  const double* o = m_plane.origin;
  const float model[3] = {static_cast<float>(o[0]), static_cast<float>(o[1]), static_cast<float>(o[2])};
  float window[3];
  if (!camera->Project(model, window)) return;
  // Two window points 25 units from the projected origin, at its depth, are taken back to model
  // space to give the screen's two directions there as a1 and a2.
  const float right[3] = {window[0] + 25.0f, window[1], window[2]};
  const float down[3] = {window[0], window[1] - 25.0f, window[2]};
  float mr[3], md[3];
  if (!camera->Unproject(right, mr) || !camera->Unproject(down, md)) return;
  double a1[3], a2[3];
  for (int i = 0; i < 3; ++i) {
    a1[i] = mr[i] - o[i];
    a2[i] = md[i] - o[i];
  }
  if (!Unit(a1) || !Unit(a2)) return;
  const double k = vdZoomFactor(m_radius, camera->bottom, camera->top);
  const double s = camera->halfSize;
  // A zero view volume or half size turns nothing.
  if (k == 0.0 || !(s > 0.0)) return;
  // Scales the pixel step for the turn: with top = 10, bottom = -10, k = 1 and s = 400, f is 10 /
  // 400 = 0.025.
  const double f = std::fabs(camera->top - camera->bottom) * 0.5 * k / s;
  const double dx = m_mouse[0].x() - m_mouse[1].x();
  // The opposite sign to MouseStep: dy is positive downward here, to pair with a2, which comes
  // from window y minus 25.
  const double dy = m_mouse[0].y() - m_mouse[1].y();
  double n[3];
  if (!vdFreeTurnNormal(m_plane.normal, a1, a2, dx, dy, f, n)) return;
  const double origin[3] = {o[0], o[1], o[2]};
  SetPlaneAndFrame(origin, n);
}

// Turns the plane by the angle that the mouse step makes around the ring's centre on the screen.
// The sign sets the sense of the turn, and OnDrag passes opposite signs for the two rings.
void vdPlaneWidget::DragRing(const double* start, const double* axis, double sign) {
  const IPlexaCamera* camera = Camera();
  if (!camera || !start || !axis) return;
  double sc[3], ss[3];
  if (!ToScreen(camera, m_handles.ringCentre, sc) || !ToScreen(camera, start, ss)) return;
  double dx, dy;
  MouseStep(&dx, &dy);
  double angle = 0.0;
  if (!vdRingTurnAngle(sc, ss, dx, dy, camera->halfSize, camera->bottom, camera->top, sign, &angle)) return;
  // Without a turn the corners and normal keep their exact values.
  if (angle == 0.0) return;
  const double a[3] = {axis[0], axis[1], axis[2]};
  RotateAboutAxis(a, angle);
}

/*
 * Paints fixed-function OpenGL extras around the model: backgrounds, axis triads, drag lines and a
 * trackball. The background functions hand colour stops to DrawGradient, which needs no camera.
 * The other drawing methods fetch the camera from the bound target first and return before
 * touching GL when there is none. Drag drawings work in window pixels through a WindowSpace
 * object, whose destructor puts matrices and state back even on an early return. Client points
 * count y downwards, so they are flipped against the window height. Spheres and cones share one
 * GLU quadric, so its orientation has to be outside again after use.
 */
#include "cad/vdCadOverlay.h"

#include "IPlexaCamera.h"
#include "vdPrintOverlay.h"
#include "vdStrings.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>

#include <GL/gl.h>

#include <cmath>

// Stops are taken in neighbouring pairs, so n stops give n - 1 quads that share an edge colour and
// meet without a step. Stops at 1, -0.5 and -1 give two quads that join at -0.5.
void vdCadOverlay::DrawGradient(const Stop* stops, int count) {
  // The clear comes before the check of the stops, so a null or too short list still leaves fresh
  // colour and depth buffers for the model.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!stops || count < 2) return;
  glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
  for (int i = 0; i < 6; ++i) glDisable(GL_CLIP_PLANE0 + i);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // With this projection z = -1 lies on the far plane. Switching the depth test off also stops
  // depth writes, so the cleared depth values survive and the model draws over the gradient.
  glOrtho(-1, 1, -1, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glBegin(GL_QUADS);
  for (int i = 0; i + 1 < count; ++i) {
    const Stop& a = stops[i];
    const Stop& b = stops[i + 1];
    glColor3ub(a.r, a.g, a.b);
    glVertex3f(-1.0f, a.y, -1.0f);
    glVertex3f(1.0f, a.y, -1.0f);
    glColor3ub(b.r, b.g, b.b);
    glVertex3f(1.0f, b.y, -1.0f);
    glVertex3f(-1.0f, b.y, -1.0f);
  }
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

void vdCadOverlay::DrawCatiaBackground() {
  // The first pair spans 1.5 of the 2 units of height, so the colour changes slowly over the upper
  // three quarters and lightens mostly in the bottom quarter.
  static const Stop stops[] = {{1.0f, 51, 51, 102}, {-0.5f, 73, 73, 119}, {-1.0f, 172, 172, 192}};
  DrawGradient(stops, 3);
}

void vdCadOverlay::DrawProEBackground() {
  static const Stop stops[] = {{1.0f, 60, 60, 60}, {-1.0f, 100, 100, 100}};
  DrawGradient(stops, 2);
}

// The centre goes to GL unchanged, so the caller must already have loaded the matrices that map
// the camera's model coordinates to the view.
void vdCadOverlay::DrawCentreTriad() const {
  const IPlexaCamera* c = m_target ? m_target->camera : nullptr;
  if (!c) return;
  // A view volume 200 units high gives axes 6 units long, so the triad keeps the same share of the
  // view at any zoom. The absolute value allows for top lying below bottom; the next check drops a
  // flat or non-finite volume.
  const double length = std::fabs(c->top - c->bottom) * 0.03;
  if (!std::isfinite(length) || length <= 0.0) return;
  const double* o = c->centre;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_1D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_POINT_SMOOTH);
  glLineWidth(1.0f);
  glPointSize(5.5f);
  glColor3f(0.1f, 0.25f, 0.95f);
  glBegin(GL_POINTS);
  glVertex3d(o[0], o[1], o[2]);
  glEnd();
  glBegin(GL_LINES);
  glColor3f(0.95f, 0.1f, 0.25f);
  glVertex3d(o[0], o[1], o[2]);
  glVertex3d(o[0] + length, o[1], o[2]);
  glColor3f(0.1f, 0.85f, 0.1f);
  glVertex3d(o[0], o[1], o[2]);
  glVertex3d(o[0], o[1] + length, o[2]);
  glColor3f(0.1f, 0.35f, 0.95f);
  glVertex3d(o[0], o[1], o[2]);
  glVertex3d(o[0], o[1], o[2] + length);
  glEnd();
  glPopAttrib();
}

// ---- drag feedback and the corner triad ---------------------------------------------------------

namespace {

// Created on first use and then kept. Since the callers share it, a setting changed for one shape
// carries over to the next unless it is put back.
GLUquadric* Quadric() {
  static GLUquadric* quadric = gluNewQuadric();
  return quadric;
}

// Window-pixel drawing: x right, y up from the bottom row, no depth test, no clip planes.
class WindowSpace {
 public:
  WindowSpace(int width, int height) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_COLOR_BUFFER_BIT |
                 GL_LIGHTING_BIT | GL_TRANSFORM_BIT);
    for (int i = 0; i < 6; ++i) glDisable(GL_CLIP_PLANE0 + i);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel. The depth range of 1000 either way leaves room for the sphere and the
    // cones, which reach in front of and behind z = 0.
    glOrtho(0.0, width, 0.0, height, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
  }
  // Undoes the constructor in reverse. glPushAttrib does not save matrices, so both stacks are
  // popped by hand; the attributes come last because they also bring back the caller's matrix
  // mode.
  ~WindowSpace() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
  }
};

// Without a depth test the later point covers the earlier one, so the sizes must fall: the 8 pixel
// white point leaves a black rim of the 10 pixel one, and the green point leaves a white ring.
void Marker(double x, double y) {
  const struct {
    float size, r, g, b;
  } layers[3] = {{10.0f, 0, 0, 0}, {8.0f, 1, 1, 1}, {6.5f, 0, 1, 0}};
  for (const auto& l : layers) {
    glPointSize(l.size);
    glColor3f(l.r, l.g, l.b);
    glBegin(GL_POINTS);
    glVertex2d(x, y);
    glEnd();
  }
}

void RedLine(double x1, double y1, double x2, double y2) {
  glColor3f(1.0f, 0.0f, 0.0f);
  glLineWidth(0.35f);
  glBegin(GL_LINES);
  glVertex2d(x1, y1);
  glVertex2d(x2, y2);
  glEnd();
}

// A cone along +z from the current origin, pointing away from it.
void Cone(double base, double height, int slices, int stacks) {
  gluCylinder(Quadric(), base, 0.0, height, slices, stacks);
  // A disk's normals point along +z by default, which is into the cone at its base. Turning the
  // orientation inside makes them face outwards for lighting; it is set back afterwards for the
  // next user of the quadric.
  gluQuadricOrientation(Quadric(), GLU_INSIDE);
  gluDisk(Quadric(), 0.0, base, slices, 1);
  gluQuadricOrientation(Quadric(), GLU_OUTSIDE);
}

// Turns +z onto the direction (x, y, z).
void AimZ(double x, double y, double z) {
  const double l = std::sqrt(x * x + y * y + z * z);
  if (l <= 0.0) return;
  x /= l, y /= l, z /= l;
  // Rounding can push z slightly past 1 or -1, where acos would give NaN; the clamp prevents that.
  const double angle = std::acos(std::max(-1.0, std::min(1.0, z))) * 180.0 / 3.14159265358979323846;
  const double ax = -y, ay = x;  // z x d
  // Along the z axis the cross product vanishes and gives no axis to turn about. Pointing up needs
  // no turn; pointing down takes a half turn about x.
  if (std::fabs(ax) + std::fabs(ay) < 1e-12) {
    if (z < 0) glRotated(180.0, 1, 0, 0);
    return;
  }
  glRotated(angle, ax, ay, 0.0);
}

}  // namespace

// The points may be any two opposite corners, in either order. In a window 600 high, client row 0
// becomes 599.5, the centre of the top pixel row.
void vdCadOverlay::DrawZoomOutline(const QPoint& a, const QPoint& b) const {
  const IPlexaCamera* c = m_target ? m_target->camera : nullptr;
  if (!c || c->width < 1 || c->height < 1) return;
  const int H = c->height;
  WindowSpace space(c->width, H);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LINE_SMOOTH);
  glLineWidth(0.2f);
  glColor3f(1.0f, 1.0f, 1.0f);
  // Pixel centres, so that the one-pixel outline lands on the rows and columns it names.
  glBegin(GL_LINE_LOOP);
  glVertex2d(a.x() + 0.5, H - a.y() - 0.5);
  glVertex2d(b.x() + 0.5, H - a.y() - 0.5);
  glVertex2d(b.x() + 0.5, H - b.y() - 0.5);
  glVertex2d(a.x() + 0.5, H - b.y() - 0.5);
  glEnd();
}

void vdCadOverlay::DrawProEFeedback(int mode, bool spin, const QPoint& press) const {
  const IPlexaCamera* c = m_target ? m_target->camera : nullptr;
  if (!c || c->width < 1 || c->height < 1) return;
  const double W = c->width, H = c->height;
  const QPoint pointer(c->pointer[0], c->pointer[1]);
  // The outline opens its own WindowSpace, so this mode leaves before one is made here.
  if (mode == 4) {
    DrawZoomOutline(press, pointer);
    return;
  }
  // Window coordinates with y from the bottom; pixel centres.
  auto wx = [](double x) { return x + 0.5; };
  auto wy = [H](double y) { return H - y - 0.5; };
  WindowSpace space(c->width, c->height);
  const double tick = 0.07 * std::fabs(W);
  if (mode == 1 && !spin) {
    const float centre[3] = {static_cast<float>(c->centre[0]), static_cast<float>(c->centre[1]),
                             static_cast<float>(c->centre[2])};
    float window[3];
    // If the rotation centre cannot be projected, nothing is drawn, and the destructor of space
    // still restores GL.
    if (!c->Project(centre, window)) return;
    const double dx = c->pointer[0] - c->lastPointer[0], dy = c->pointer[1] - c->lastPointer[1];
    double a = std::atan2(dx, dy);  // the polar angle of (dy, dx)
    if (a < 0) a += 2 * 3.14159265358979323846;
    // Each half of the line is 7 % of the window height, so 56 pixels in a window 800 high. With
    // no movement the angle is 0 and the line lies flat.
    const double e = std::fabs(H) * 0.07;
    const double cx = window[0], cy = window[1];
    RedLine(cx, cy, cx + e * std::cos(a), cy - e * std::sin(a));
    RedLine(cx, cy, cx - e * std::cos(a), cy + e * std::sin(a));
    Marker(cx, cy);
  } else if (mode == 1) {
    // Spin takes only the pointer's x: the line stays on the press row. The upright tick through
    // the press point reaches 7 % of the width to either side, 70 pixels at a width of 1000.
    RedLine(wx(press.x()), wy(press.y()), wx(pointer.x()), wy(press.y()));
    RedLine(wx(press.x()), wy(press.y() - tick), wx(press.x()), wy(press.y() + tick));
    Marker(wx(press.x()), wy(press.y()));
    Marker(wx(pointer.x()), wy(press.y()));
  } else if (mode == 2) {
    RedLine(wx(press.x()), wy(press.y()), wx(pointer.x()), wy(pointer.y()));
    Marker(wx(press.x()), wy(press.y()));
    Marker(wx(pointer.x()), wy(pointer.y()));
  } else if (mode == 3) {
    // Zoom is the counterpart of spin: only the pointer's y counts, the line stays in the press
    // column and the tick lies across it.
    RedLine(wx(press.x()), wy(press.y()), wx(press.x()), wy(pointer.y()));
    RedLine(wx(press.x() - tick), wy(press.y()), wx(press.x() + tick), wy(press.y()));
    Marker(wx(press.x()), wy(press.y()));
    Marker(wx(press.x()), wy(pointer.y()));
  }
}

void vdCadOverlay::DrawTrackball() const {
  const IPlexaCamera* c = m_target ? m_target->camera : nullptr;
  if (!c || c->width < 1 || c->height < 1) return;
  const double W = c->width, H = c->height;
  WindowSpace space(c->width, c->height);
  const double cx = W / 2, cy = H / 2;
  // r: the distance from the centre to (0.85 H / 2, 0.85 H / 2) off it, in pixels; the ball is
  // three quarters of it.
  const double r = std::hypot(0.85 * H / 2, 0.85 * H / 2);
  // A height of 1000 gives r = 601 and a ball radius of about 451, which fits the height. The
  // width plays no part, so a narrow window cuts off the sides.
  const double ball = 0.75 * r;
  constexpr double kTwoPi = 2 * 3.14159265358979323846;
  glEnable(GL_BLEND);
  glEnable(GL_LINE_SMOOTH);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glLineWidth(0.19f);
  glColor3f(0.5f, 0.2f, 0.2f);
  glBegin(GL_LINE_LOOP);
  for (int i = 0; i < 100; ++i) glVertex2d(cx + ball * std::cos(kTwoPi * i / 100), cy + ball * std::sin(kTwoPi * i / 100));
  glEnd();
  // Additive blending makes the fan brighten what is behind it, more at the centre than at the
  // rim. The usual blend function has to return before the lines that follow.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(GL_POLYGON_SMOOTH);
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < 100; ++i) {
    glColor4f(0.3f, 0.7f, 0.9f, 0.15f);
    glVertex2d(cx, cy);
    glColor4f(0.1f, 0.05f, 0.1f, 0.15f);
    glVertex2d(cx + ball * std::cos(kTwoPi * i / 100), cy + ball * std::sin(kTwoPi * i / 100));
    glVertex2d(cx + ball * std::cos(kTwoPi * (i + 1) / 100), cy + ball * std::sin(kTwoPi * (i + 1) / 100));
  }
  glEnd();
  glDisable(GL_POLYGON_SMOOTH);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The pointer on the ball.
  const double ox = c->pointer[0] - cx, oy = (H - c->pointer[1]) - cy;
  const double ol = std::hypot(ox, oy);
  // Distances beyond r are folded back by taking the reciprocal, so q stays within 0 to 1 and the
  // mark stays on the ball. At r the mark sits on the rim; at 2r, q is 0.5 and it is halfway out
  // again.
  double q = ol / r;
  if (q > 1.0) q = 1.0 / q;
  double vx = 0, vy = 0;
  if (ol > 0) {
    vx = ox / ol * ball * q;
    vy = oy / ol * ball * q;
  }
  const double vl = std::hypot(vx, vy);
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(1, 0x0101);
  glColor3f(0.99f, 0.0f, 0.3f);
  glBegin(GL_LINES);
  glVertex2d(cx, cy);
  glVertex2d(cx + vx, cy + vy);
  glEnd();
  glDisable(GL_LINE_STIPPLE);
  glPointSize(5.0f);
  glBegin(GL_POINTS);
  glVertex2d(cx + vx, cy + vy);
  glEnd();
  if (vl > 0) {
    const double ux = vx / vl, uy = vy / vl;
    // The cross is foreshortened as if it lay on the sphere: its radial arm shrinks linearly to
    // nothing at the rim, while the other arm keeps its length. Halfway out the arms reach 0.02 r
    // and 0.04 r.
    const double along = (1.0 - std::min(vl / ball, 1.0)) * 0.04 * r, across = 0.04 * r;
    glLineWidth(0.5f);
    glColor3f(0.9f, 0.9f, 0.0f);
    glBegin(GL_LINES);
    glVertex2d(cx + vx - ux * along, cy + vy - uy * along);
    glVertex2d(cx + vx + ux * along, cy + vy + uy * along);
    glVertex2d(cx + vx + uy * across, cy + vy - ux * across);
    glVertex2d(cx + vx - uy * across, cy + vy + ux * across);
    glEnd();
  }
  // The centre, and the rotation axis across the last movement: a drag by (dx, dy) turns about
  // (dy, dx) in eye space.
  glColor3f(0.0f, 0.0f, 0.0f);
  glPushMatrix();
  glTranslated(cx, cy, 0.0);
  gluSphere(Quadric(), std::max(1.0, 0.01 * r), 10, 10);
  glPopMatrix();
  // Client y grows downwards but this space has y up, so (dy, dx) is at right angles to the drag
  // as seen. A drag to the right, (5, 0), gives the upright axis (0, 1).
  const double mx = c->pointer[1] - c->lastPointer[1], my = c->pointer[0] - c->lastPointer[0];
  const double ml = std::hypot(mx, my);
  // Both lengths are needed: ml is divided by, and vl scales the axis, so a resting pointer or one
  // at the centre shows neither axis nor cones.
  if (ml > 0 && vl > 0) {
    const double ax = mx / ml, ay = my / ml, half = 0.1 * vl;
    glLineWidth(3.0f);
    glColor3f(0.0f, 0.2f, 0.99f);
    glBegin(GL_LINES);
    glVertex2d(cx - ax * half, cy - ay * half);
    glVertex2d(cx + ax * half, cy + ay * half);
    glEnd();
    const GLfloat ambient[4] = {0.1745f, 0.01175f, 0.01175f, 1.0f};
    const GLfloat diffuse[4] = {0.61424f, 0.04136f, 0.04136f, 1.0f};
    const GLfloat specular[4] = {0.727811f, 0.626959f, 0.626959f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 115.2f);
    // Lighting is turned on only here because the shapes before it take their colour from glColor.
    // The material and light settings are undone with the attributes when space is destroyed.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // Only the height follows q. With r = 601 the base radius is about 6.6 pixels, and the height
    // is about 26 at the rim and 13 halfway. The two cones stand base to base on the pointer mark,
    // pointing both ways along the axis.
    const double base = 0.35 * r * 0.125 * 0.25, height = 0.35 * r * 0.125 * q;
    for (int sign : {1, -1}) {
      glPushMatrix();
      glTranslated(cx + vx, cy + vy, 0.0);
      AimZ(sign * ax, sign * ay, 0.0);
      Cone(base, height, 20, 3);
      glPopMatrix();
    }
  }
}

// The projection gives the shorter window side the range -1 to 1 and stretches the other by the
// aspect ratio, so the triad is not distorted and its size follows the shorter side.
void vdCadOverlay::DrawCornerTriad() const {
  const IPlexaCamera* c = m_target ? m_target->camera : nullptr;
  if (!c || c->width < 1 || c->height < 1) return;
  const double a = static_cast<double>(c->width) / c->height;
  const bool wide = c->width > c->height;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT |
               GL_TRANSFORM_BIT);
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  if (wide)
    glOrtho(-a, a, -1, 1, -1, 1);
  else
    glOrtho(-1, 1, -1 / a, 1 / a, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  double m[16];
  for (int i = 0; i < 16; ++i) m[i] = c->orientation[i];
  // Puts the origin 0.15 units from the right and bottom edges. A 1600 by 800 window has a = 2 and
  // gives (1.85, -0.85); an 800 by 1600 one has a = 0.5 and gives (0.85, -1.85).
  m[12] = wide ? a - 0.15 : 0.85;
  m[13] = wide ? -0.85 : 0.15 - 1 / a;
  // Near the front of the volume, yet with room to spare: a label 1.6 * 0.08 = 0.128 towards the
  // viewer reaches 0.978, still inside the limit of 1. A raster position outside the volume would
  // lose its text.
  m[14] = 0.85;
  m[3] = m[7] = m[11] = 0.0;
  m[15] = 1.0;
  glLoadMatrixd(m);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LINE_SMOOTH);
  glLineWidth(2.0f);
  const double l = 0.08;
  const struct {
    double d[3];
    float rgb[3];
    unsigned label;
  } axes[3] = {{{1, 0, 0}, {0.95f, 0.1f, 0.25f}, 61633},
               {{0, 1, 0}, {0.25f, 0.95f, 0.1f}, 61634},
               {{0, 0, 1}, {0.1f, 0.25f, 0.95f}, 61635}};
  for (int i = 0; i < 3; ++i) {
    const double* d = axes[i].d;
    glColor3fv(axes[i].rgb);
    // The z line is left to a separate step after the loop, where it starts at 0.01, just clear of
    // the white sphere of radius 0.008.
    if (i < 2) {
      glBegin(GL_LINES);
      glVertex3d(0, 0, 0);
      glVertex3d(d[0] * l, d[1] * l, d[2] * l);
      glEnd();
    }
    glPushMatrix();
    glTranslated(d[0] * l, d[1] * l, d[2] * l);
    AimZ(d[0], d[1], d[2]);
    Cone(l / 7, l / 2.25, 10, 1);
    glPopMatrix();
  }
  glColor3f(0.0f, 0.0f, 1.0f);
  glBegin(GL_LINES);
  glVertex3d(0, 0, 0.125 * l);
  glVertex3d(0, 0, l);
  glEnd();
  // Without the fonts the triad is still drawn, only unlabelled.
  if (vdPrintOverlay::EnsureBitmapFonts()) {
    for (const auto& axis : axes) {
      glColor3fv(axis.rgb);
      // The raster position takes over the colour current at this call, so glColor has to come
      // first. At 1.6 l the label clears the cone, whose tip is at about 1.44 l. Each character
      // then moves the position on for the next.
      glRasterPos3d(axis.d[0] * 1.6 * l, axis.d[1] * 1.6 * l, axis.d[2] * 1.6 * l);
      const QByteArray text = vdLoadString(axis.label).toLatin1();
      for (char ch : text) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_12, static_cast<unsigned char>(ch));
    }
  }
  // With the depth test off, drawing the sphere last is what keeps it on top of the axes.
  glColor3f(1.0f, 1.0f, 1.0f);
  gluSphere(Quadric(), 0.008, 10, 10);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

/*
 * Moves the camera by rewriting its orientation matrix or the four edges of its view volume, then
 * redraws. The drag moves turn the step from *last to the pointer into a rotation, shift or resize
 * and then advance *last, so each call applies one increment. ZoomWindow and Fit work out a target
 * volume instead and leave the frames to MoveVolume. The private helpers RotateBy and MoveVolume
 * use the camera unchecked, so CanMove must have passed before they are called.
 */
#include "cad/vdProEViewTransformations.h"

#include "IPlexaCamera.h"
#include "plxMatrix.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Converts a step count to int without an out-of-range cast: NaN, infinity and negatives give the
// cap, 40 with a cap of 15 gives 15, and 3.7 gives 3.
int ClampSteps(double n, int cap) {
  if (!std::isfinite(n) || n < 0.0) return cap;
  return n > cap ? cap : static_cast<int>(n);
}

}  // namespace

bool vdProEViewTransformations::CanMove() const {
  const IPlexaCamera* c = m_target ? m_target->camera : nullptr;
  // The viewport size and the half size are divisors in the moves below, so zero must be refused
  // here.
  if (!c || c->width < 1 || c->height < 1) return false;
  const double w = c->right - c->left, h = c->top - c->bottom;
  return std::isfinite(w) && std::isfinite(h) && w > 0.0 && h > 0.0 && std::isfinite(c->halfSize) &&
         c->halfSize > 0.0;
}

void vdProEViewTransformations::RotateBy(double degreesY, double degreesX, double degreesZ) {
  IPlexaCamera* c = m_target->camera;
  // The model-view set to identity, then glRotate about Y, about X (or Z for a spin) and the
  // orientation multiplied on: the product R x M, in code.
  double r[16], step[16];
  plxMatrix::Identity(r);
  // A zero angle, or one Rotation refuses, leaves its factor out of the product.
  if (degreesY != 0.0 && plxMatrix::Rotation(degreesY, 0, 1, 0, step)) plxMatrix::Multiply(r, step, r);
  if (degreesX != 0.0 && plxMatrix::Rotation(degreesX, 1, 0, 0, step)) plxMatrix::Multiply(r, step, r);
  if (degreesZ != 0.0 && plxMatrix::Rotation(degreesZ, 0, 0, 1, step)) plxMatrix::Multiply(r, step, r);
  double m[16];
  plxMatrix::Multiply(r, c->orientation, m);
  // The product is formed in m first, so a non-finite result leaves the camera's orientation as it
  // was.
  if (plxMatrix::IsFinite(m)) plxMatrix::Copy(m, c->orientation);
}

void vdProEViewTransformations::Rotate(const QPoint& point, QPoint* last) {
  if (!CanMove()) return;
  const IPlexaCamera* c = m_target->camera;
  // Scales the turn with the zoom. With a volume height of twice the half size, k is 0.5 and a
  // drag of 100 pixels turns 25 degrees; at a tenth of that height it turns 2.5.
  const double k = (c->top - c->bottom) * 0.25 / c->halfSize;
  RotateBy((point.x() - last->x()) * k * 0.5, (point.y() - last->y()) * k * 0.5, 0.0);
  Redraw();
  *last = point;
}

void vdProEViewTransformations::Spin(const QPoint& point, QPoint* last) {
  if (!CanMove()) return;
  const IPlexaCamera* c = m_target->camera;
  RotateBy(0.0, 0.0, (c->top - c->bottom) * 0.25 / c->halfSize * (point.x() - last->x()) * 0.5);
  Redraw();
  *last = point;
}

void vdProEViewTransformations::Pan(const QPoint& point, QPoint* last) {
  if (!CanMove()) return;
  IPlexaCamera* c = m_target->camera;
  // Pixels become volume units: with a volume 200 wide on 800 pixels, a drag of 40 moves the edges
  // by 10. The volume moves against the pointer, so the model follows it; y has the opposite sign
  // because pixels count downwards.
  const double sx = std::fabs(c->right - c->left) / c->width * (point.x() - last->x());
  const double sy = std::fabs(c->top - c->bottom) / c->height * (point.y() - last->y());
  c->left -= sx;
  c->right -= sx;
  c->bottom += sy;
  c->top += sy;
  Redraw();
  *last = point;
}

void vdProEViewTransformations::Zoom(const QPoint& point, QPoint* last) {
  if (!CanMove()) return;
  IPlexaCamera* c = m_target->camera;
  const double width = c->right - c->left;
  // The step depends on the half size, not on the current width: with a half size of 100, dragging
  // down 10 pixels gives s = 4, and each edge moves inwards by 4.
  const double s = (point.y() - last->y()) * c->halfSize * 0.004;
  double d = -s;
  // Once the volume is wider than 0.6, a step larger than the whole width is cut to a tenth.
  if (std::fabs(s) > std::fabs(width) && std::fabs(width) > 0.6) d = std::copysign(std::fabs(width) / 10.0, d);
  // A step that would make the width zero or negative is dropped, though the pointer position
  // still advances.
  if (c->right + d > c->left - d) {
    c->left -= d;
    c->bottom -= d;
    c->right += d;
    c->top += d;
  }
  Redraw();
  *last = point;
}

void vdProEViewTransformations::WheelZoom(int delta, const QPoint& screenPoint, QPoint* last) {
  if (!CanMove()) return;
  IPlexaCamera* c = m_target->camera;
  const QPoint client = m_target->widget ? m_target->widget->mapFromGlobal(screenPoint) : screenPoint;
  const double px = client.x(), py = client.y();
  const double width = c->right - c->left, height = c->top - c->bottom;
  // Each edge moves by a tenth of the width, so a width of 100 becomes 120 or 80. Just the sign of
  // delta counts, and 0 counts as negative.
  double s = std::fabs(width) / 10.0;
  if (delta <= 0) s = -s;
  if (c->right + s > c->left - s) {
    c->left -= s;
    c->bottom -= s;
    c->right += s;
    c->top += s;
    // Zooming in moves the view a fifth of the way towards the cursor, out a fifth away.
    const double k = s > 0 ? -1.0 : 1.0;
    const double W = c->width, H = c->height;
    // Uses the width from before the resize. With a width of 100 on 800 pixels and the cursor at x
    // = 600, zooming in gives mx = -5: the volume shifts right by a fifth of the 25 units between
    // centre and cursor.
    const double mx = k * (W / 2 - px) * width / W / 5;
    const double my = k * (-height) * (H / 2 - py) / H / 5;
    c->left -= mx;
    c->right -= mx;
    c->bottom -= my;
    c->top -= my;
  }
  Redraw();
  *last = screenPoint;
}

void vdProEViewTransformations::ZoomWindow(const QPoint& point, QPoint* last) {
  const int x1 = std::min(point.x(), last->x()), x2 = std::max(point.x(), last->x());
  const int y1 = std::min(point.y(), last->y()), y2 = std::max(point.y(), last->y());
  // A rectangle of 5 pixels or less on either side is ignored. The sorted corners let the drag run
  // in any direction.
  if (x2 - x1 > 5 && y2 - y1 > 5 && CanMove()) {
    ZoomToRect(x1, y1, x2, y2);
    Redraw();
  }
  *last = point;
}

void vdProEViewTransformations::MoveVolume(const double* target, int steps) {
  IPlexaCamera* c = m_target->camera;
  double* edge[4] = {&c->left, &c->right, &c->bottom, &c->top};
  const double from[4] = {c->left, c->right, c->bottom, c->top};
  m_lastSteps = 0;
  steps = std::max(1, steps);
  for (int s = 1; s <= steps; ++s) {
    // Interpolates from the saved start, not from the previous frame, and assigns the target
    // itself last, so no rounding error remains. An edge going from -100 to -20 in 4 steps passes
    // -80, -60 and -40.
    for (int i = 0; i < 4; ++i) *edge[i] = s == steps ? target[i] : from[i] + (target[i] - from[i]) * s / steps;
    ++m_lastSteps;
    Redraw();
  }
}

void vdProEViewTransformations::ZoomToRect(int x1, int y1, int x2, int y2) {
  m_lastSteps = 0;
  if (!CanMove() || x2 <= x1 || y2 <= y1) return;
  IPlexaCamera* c = m_target->camera;
  const double W = c->width, H = c->height;
  // Widen the rectangle to the viewport's aspect about its centre.
  if ((x2 - x1) / W > (y2 - y1) / H) {
    // A 200 by 50 rectangle in an 800 by 600 viewport takes a quarter of the width, so its height
    // grows to 150.
    const int height = static_cast<int>((x2 - x1) / W * H);
    y1 = (y1 + y2 - height) / 2;
    y2 = y1 + height;
  } else {
    const int width = static_cast<int>((y2 - y1) / H * W);
    x1 = (x1 + x2 - width) / 2;
    x2 = x1 + width;
  }
  const double rw = x2 - x1, rh = y2 - y1;
  if (rw <= 0 || rh <= 0) return;
  const double px = (c->right - c->left) / W, py = (c->top - c->bottom) / H;
  // The larger side serves both directions, so the new volume is a square placed from the
  // rectangle's top left corner.
  const double L = std::max(rw * px, rh * py);
  double target[4];
  target[0] = c->left + x1 * px;  // left
  target[1] = target[0] + L;      // right
  target[3] = c->top - y1 * py;   // top
  target[2] = target[3] - L;      // bottom
  for (double v : target)
    if (!std::isfinite(v)) return;
  // The stronger the magnification, the more frames: a rectangle a quarter of the viewport's size
  // gives 4 / 0.45, so 8 steps. Models above kLargeModel facets jump in one frame.
  const int n = ClampSteps(std::max(W / rw, H / rh) / 0.45, kMaxZoomWindowSteps);
  MoveVolume(target, n < 2 || m_target->FacetCount() > kLargeModel ? 1 : n);
}

void vdProEViewTransformations::Fit() {
  m_lastSteps = 0;
  if (!CanMove()) return;
  IPlexaCamera* c = m_target->camera;
  const double h = c->halfSize;
  const double r = std::fabs(h / (std::max(c->right - c->left, c->top - c->bottom) * 0.5));
  // Ratios below 1 are inverted, so growing and shrinking by the same factor take equally many
  // steps. A ratio of 10 gives 22; a ratio of 4 gives 8, which is under 16 and becomes 30.
  int n = ClampSteps(r < 1.0 ? 1.0 / r / 0.45 : r / 0.45, 1000);
  if (n < 16 || n > kFitSteps) n = kFitSteps;
  if (m_target->FacetCount() > kLargeModel) n = 1;
  // The target is centred on the origin, which also undoes panning; the orientation stays.
  const double target[4] = {-h, h, -h, h};
  MoveVolume(target, n);
  Redraw();
}

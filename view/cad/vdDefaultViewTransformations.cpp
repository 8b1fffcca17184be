#include "cad/vdDefaultViewTransformations.h"

#include "IPlexaCamera.h"

#include <cmath>

bool vdDefaultViewTransformations::CanMove() const {
  const IPlexaCamera* c = m_target ? m_target->camera : nullptr;
  if (!c || c->width < 1 || c->height < 1) return false;
  const double w = c->right - c->left;
  const double h = c->top - c->bottom;
  return std::isfinite(w) && std::isfinite(h) && w > 0.0 && h > 0.0 && std::isfinite(c->halfSize) &&
         c->halfSize > 0.0;
}

void vdDefaultViewTransformations::Redraw() const {
  if (m_target && m_target->redraw) m_target->redraw();
}

void vdDefaultViewTransformations::Rotate(const QPoint& point, const QPoint& last) {
  if (!CanMove()) return;
  const double dx = point.x() - last.x();
  const double dy = point.y() - last.y();
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0.0) return;
  // A drag to the right turns the model about the screen's up axis; downwards about its right
  // axis (the axis lies across the movement, in eye space).
  m_target->camera->Rotate(length * kDegreesPerPixel, dy / length, dx / length, 0.0);
  Redraw();
}

void vdDefaultViewTransformations::Pan(const QPoint& point, const QPoint& last) {
  if (!CanMove()) return;
  IPlexaCamera* c = m_target->camera;
  // One pixel moves the model by one pixel: the drawn volume is the view volume widened to the
  // viewport's aspect, so take the larger of the two pixel sizes.
  const double px = (c->right - c->left) / c->width;
  const double py = (c->top - c->bottom) / c->height;
  const double pixel = std::max(px, py);
  c->orientation[12] += (point.x() - last.x()) * pixel;
  c->orientation[13] -= (point.y() - last.y()) * pixel;
  Redraw();
}

void vdDefaultViewTransformations::Zoom(const QPoint& point, const QPoint& last) {
  if (!CanMove()) return;
  IPlexaCamera* c = m_target->camera;
  // 1 % of the volume per pixel, never below a tenth of it in one step.
  const double factor = std::max(0.1, 1.0 - (point.y() - last.y()) * 0.01);
  const double cx = (c->left + c->right) * 0.5;
  const double cy = (c->bottom + c->top) * 0.5;
  const double hw = (c->right - c->left) * 0.5 * factor;
  const double hh = (c->top - c->bottom) * 0.5 * factor;
  if (!(hw > 0.0 && hh > 0.0)) return;
  c->left = cx - hw;
  c->right = cx + hw;
  c->bottom = cy - hh;
  c->top = cy + hh;
  Redraw();
}

void vdDefaultViewTransformations::WheelZoom(int delta) {
  if (!CanMove() || delta == 0) return;
  IPlexaCamera* c = m_target->camera;
  const double factor = delta > 0 ? 0.9 : 1.0 / 0.9;
  const double cx = (c->left + c->right) * 0.5;
  const double cy = (c->bottom + c->top) * 0.5;
  const double hw = (c->right - c->left) * 0.5 * factor;
  const double hh = (c->top - c->bottom) * 0.5 * factor;
  c->left = cx - hw;
  c->right = cx + hw;
  c->bottom = cy - hh;
  c->top = cy + hh;
  Redraw();
}

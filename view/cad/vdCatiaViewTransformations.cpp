/*
 * Turns pointer steps into changes of the bound camera. Rotate and Pan rewrite the orientation
 * matrix, Zoom shifts the edges of the view volume, and ZoomToRect and Fit do both. Pan also
 * records its inverse in panOffset, Rotate turns that record with the view, and Fit applies it to
 * cancel the pans, so these three must keep the same signs and frame.
 */
#include "cad/vdCatiaViewTransformations.h"

#include "IPlexaCamera.h"
#include "plxMatrix.h"

#include <algorithm>
#include <cmath>

// Rotate and Fit divide by halfSize, Pan and ZoomToRect by the viewport size, so a zero in either
// has to be refused here.
bool vdCatiaViewTransformations::CanMove() const {
  const IPlexaCamera* c = m_target ? m_target->camera : nullptr;
  if (!c || c->width < 1 || c->height < 1) return false;
  const double w = c->right - c->left, h = c->top - c->bottom;
  return std::isfinite(w) && std::isfinite(h) && w > 0.0 && h > 0.0 && std::isfinite(c->halfSize) &&
         c->halfSize > 0.0;
}

void vdCatiaViewTransformations::Rotate(const QPoint& point, QPoint* last) {
  if (!CanMove()) return;
  IPlexaCamera* c = m_target->camera;
  // Slows the turn as the view zooms in. With a volume height of 2 * halfSize, k is 1 and 40
  // pixels turn 10 degrees; at a quarter of that height k is 0.5 and they turn 5.
  const double k = std::sqrt((c->top - c->bottom) * 0.5 / c->halfSize);
  double r[16], step[16];
  plxMatrix::Identity(r);
  const double dy = (point.x() - last->x()) * k * 0.25;  // degrees about Y
  const double dx = (point.y() - last->y()) * k * 0.25;  // degrees about X
  if (dy != 0.0 && plxMatrix::Rotation(dy, 0, 1, 0, step)) plxMatrix::Multiply(r, step, r);
  if (dx != 0.0 && plxMatrix::Rotation(dx, 1, 0, 0, step)) plxMatrix::Multiply(r, step, r);
  double m[16], offset[3];
  plxMatrix::Multiply(r, c->orientation, m);
  // The offset is in eye space, so it needs the same turn as the matrix; otherwise Fit would shift
  // the model in a stale direction.
  plxMatrix::TransformDirection(r, c->panOffset, offset);
  if (plxMatrix::IsFinite(m)) {
    plxMatrix::Copy(m, c->orientation);
    std::copy(offset, offset + 3, c->panOffset);
  }
  Redraw();
  *last = point;
}

void vdCatiaViewTransformations::Pan(const QPoint& point, QPoint* last) {
  if (!CanMove()) return;
  IPlexaCamera* c = m_target->camera;
  // The horizontal step does not depend on the viewport width; the vertical one does.
  const double dx = std::fabs(c->right - c->left) * 0.5 * (point.x() - last->x()) * 0.0025;
  const double dy = std::fabs(c->top - c->bottom) / c->height * (point.y() - last->y());
  // Opposite in sign to the translation below: Fit adds panOffset as it stands to undo the pans.
  c->panOffset[0] -= dx;
  c->panOffset[1] += dy;
  double t[16], m[16];
  plxMatrix::Translation(dx, -dy, 0.0, t);
  plxMatrix::Multiply(t, c->orientation, m);
  if (plxMatrix::IsFinite(m)) plxMatrix::Copy(m, c->orientation);
  Redraw();
  *last = point;
}

void vdCatiaViewTransformations::Zoom(const QPoint& point, QPoint* last) {
  if (!CanMove()) return;
  IPlexaCamera* c = m_target->camera;
  // With halfSize 100, dragging 10 pixels down moves each edge out by 4; dragging up gives a
  // negative x and moves them in.
  const double x = (point.y() - last->y()) * c->halfSize * 0.004;
  // An upward step that would bring left and right together or past each other is dropped.
  if (c->right + x > c->left - x) {
    c->left -= x;
    c->bottom -= x;
    c->right += x;
    c->top += x;
  }
  Redraw();
  *last = point;
}

void vdCatiaViewTransformations::ZoomWindow(const QPoint& point, QPoint* last) {
  const int x1 = std::min(point.x(), last->x()), x2 = std::max(point.x(), last->x());
  const int y1 = std::min(point.y(), last->y()), y2 = std::max(point.y(), last->y());
  // A drag of 5 pixels or less in either direction counts as no rectangle. The corners are sorted
  // first, so the drag may run any way.
  if (x2 - x1 > 5 && y2 - y1 > 5 && CanMove()) {
    if (m_target->areaSelected) m_target->areaSelected(QPoint(x1, y1), QPoint(x2, y2));
    ZoomToRect(x1, y1, x2, y2);
    // ZoomToRect draws before it calls clipRefresh; this frame is drawn after it.
    Redraw();
  }
  *last = point;
}

void vdCatiaViewTransformations::ZoomToRect(int x1, int y1, int x2, int y2) {
  if (!CanMove() || x2 <= x1 || y2 <= y1) return;
  IPlexaCamera* c = m_target->camera;
  const int W = c->width, H = c->height;
  c->viewportCentre[0] = W / 2;
  c->viewportCentre[1] = H / 2;
  const int cx = W / 2, cy = H / 2;
  int rx = (x1 + x2) / 2, ry = (y1 + y2) / 2;
  double p[3];
  bool found = c->PickPoint(rx, ry, p);
  // With no model point under the rectangle's centre, the pick hint stands in, once: its flag is
  // cleared on use.
  if (!found && c->pickHintValid) {
    std::copy(c->pickHintPoint, c->pickHintPoint + 3, p);
    rx = static_cast<int>(c->pickHintWindow[0]);
    ry = static_cast<int>(c->pickHintWindow[1]);
    c->pickHintValid = false;
    found = true;
  }
  if (found) {
    // The model point under the viewport centre at the depth of the model origin; moving the
    // model by C - P brings P under the centre.
    const float origin[3] = {0, 0, 0};
    float window[3];
    float centre[3];
    if (c->Project(origin, window)) {
      // H - cy turns the client y, which runs down, into a y that runs up.
      const float at[3] = {static_cast<float>(cx), static_cast<float>(H - cy), window[2]};
      if (c->Unproject(at, centre)) {
        double t[16], m[16];
        plxMatrix::Translation(centre[0] - p[0], centre[1] - p[1], centre[2] - p[2], t);
        plxMatrix::Multiply(c->orientation, t, m);
        if (plxMatrix::IsFinite(m)) {
          plxMatrix::Copy(m, c->orientation);
          // Shift the rectangle by the same pixels as the model. In an 800 x 600 viewport a centre
          // at (200, 150) moves by (200, 150). If any step above fails, neither moves and the zoom
          // uses the rectangle where it was dragged.
          x1 += cx - rx;
          x2 += cx - rx;
          y1 += cy - ry;
          y2 += cy - ry;
        }
      }
    }
  }
  // The volume fits the rectangle at once, widened to the viewport's aspect about its centre.
  const double Wd = W, Hd = H;
  // In 800 x 600, a rectangle of 200 x 100 takes 0.25 of the width but 0.17 of the height, so its
  // height grows to 0.25 * 600 = 150.
  if ((x2 - x1) / Wd > (y2 - y1) / Hd) {
    const int height = static_cast<int>((x2 - x1) / Wd * Hd);
    y1 = (y1 + y2 - height) / 2;
    y2 = y1 + height;
  } else {
    const int width = static_cast<int>((y2 - y1) / Hd * Wd);
    x1 = (x1 + x2 - width) / 2;
    x2 = x1 + width;
  }
  const double px = (c->right - c->left) / Wd, py = (c->top - c->bottom) / Hd;
  // One length for both directions keeps the new volume square; the larger is taken because the
  // int truncation above can make the two differ slightly.
  const double L = std::max((x2 - x1) * px, (y2 - y1) * py);
  const double left = c->left + x1 * px, top = c->top - y1 * py;
  if (std::isfinite(left) && std::isfinite(top) && std::isfinite(L) && L > 0.0) {
    c->left = left;
    c->right = left + L;
    c->top = top;
    c->bottom = top - L;
  }
  Redraw();
  if (m_target->clipRefresh) m_target->clipRefresh();
}

void vdCatiaViewTransformations::CentreOnPoint(const QPoint& point) {
  // The active analysis is asked first; if it handles the point, the camera stays put.
  if (m_target->toolPick && m_target->toolPick(point)) return;
  if (!CanMove()) return;
  m_target->camera->CentreAtScreenPoint(point.x(), point.y());
  Redraw();
}

void vdCatiaViewTransformations::Fit() {
  // Reset before the check, so a refused fit reports 0 steps.
  m_lastSteps = 0;
  if (!CanMove()) return;
  IPlexaCamera* c = m_target->camera;
  // Undo every pan.
  double t[16], m[16];
  plxMatrix::Translation(c->panOffset[0], c->panOffset[1], c->panOffset[2], t);
  plxMatrix::Multiply(t, c->orientation, m);
  if (plxMatrix::IsFinite(m)) plxMatrix::Copy(m, c->orientation);
  c->panOffset[0] = c->panOffset[1] = c->panOffset[2] = 0.0;
  const bool clipped = m_target->clipEnabled && m_target->clipEnabled();
  if (!clipped) c->SetCentre(c->storedCentre[0], c->storedCentre[1], c->storedCentre[2]);
  const double h = c->halfSize;
  // One step per 5 % of halfSize between the present half extent and the fitted one: 150 against
  // 100 gives 10 steps. Only size counts, so a volume of the right size but off centre jumps in
  // one step.
  const double n = std::fabs(std::max(c->right - c->left, c->top - c->bottom) * 0.5 - h) / h / 0.05;
  // Clamp while still a double: converting an out-of-range value to int is undefined.
  const int steps = !std::isfinite(n) ? kMaxFitSteps : n > kMaxFitSteps ? kMaxFitSteps : static_cast<int>(n);
  double* edge[4] = {&c->left, &c->right, &c->bottom, &c->top};
  const double from[4] = {c->left, c->right, c->bottom, c->top};
  const double to[4] = {-h, h, -h, h};
  if (steps > 1) {
    for (int s = 1; s <= steps; ++s) {
      // Interpolates from the saved start values, as the edges themselves change each step; the
      // last step assigns the target exactly, free of rounding.
      for (int i = 0; i < 4; ++i) *edge[i] = s == steps ? to[i] : from[i] + (to[i] - from[i]) * s / steps;
      ++m_lastSteps;
      Redraw();
    }
  } else {
    for (int i = 0; i < 4; ++i) *edge[i] = to[i];
    ++m_lastSteps;
    Redraw();
  }
  Redraw();
}

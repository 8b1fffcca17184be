// vdDefaultViewTransformations: the plain camera moves of the view's own mouse modes: rotate
// about the view centre, pan, zoom by dragging and by the wheel.
//
// Units: pointer steps in client pixels; the camera's view volume and orientation in model
// units. Every move checks the camera first: without a viewport or with an empty or non-finite
// view volume (an empty scene) it does nothing, so nothing is ever divided by zero. Each move
// ends with the target's redraw. Not owned by anything but its adapter; the camera belongs to
// the bound view. User-interface thread only.
#pragma once

#include "cad/vdCadTarget.h"

#include <QPoint>

class vdDefaultViewTransformations {
 public:
  explicit vdDefaultViewTransformations(const vdCadTarget* target) : m_target(target) {}

  // Degrees per pixel of a rotate drag.
  static constexpr double kDegreesPerPixel = 0.5;

  void Rotate(const QPoint& point, const QPoint& last);
  void Pan(const QPoint& point, const QPoint& last);
  // Dragging downwards zooms in.
  void Zoom(const QPoint& point, const QPoint& last);
  // A notch forwards (delta > 0) zooms in by a tenth of the width.
  void WheelZoom(int delta);
  // True when the camera can be moved (viewport and view volume usable).
  bool CanMove() const;

 private:
  void Redraw() const;
  const vdCadTarget* m_target;
};

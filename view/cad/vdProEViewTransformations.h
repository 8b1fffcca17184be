// vdProEViewTransformations: the camera moves of the Creo adapter: rotate and spin, pan and
// zoom by dragging, zoom towards the cursor by the wheel, zoom to a dragged rectangle (animated
// in up to 15 steps) and fit (animated in 16 to 30 steps).
//
// Each move reads and writes the bound camera's view volume and orientation matrix in code (no
// GL), redraws the view and makes the pointer position its last point. Every move first checks
// the camera: without a viewport, with a half size of 0 or an empty, inverted or non-finite view
// volume it does nothing; step counts are clamped before they become ints. Units: pointer
// positions in client pixels (y down); volume in eye units. Owned by its adapter.
// User-interface thread only.
#pragma once

#include "cad/vdCadTarget.h"

#include <QPoint>

class vdProEViewTransformations {
 public:
  explicit vdProEViewTransformations(const vdCadTarget* target) : m_target(target) {}

  static constexpr int kMaxZoomWindowSteps = 15;
  static constexpr int kFitSteps = 30;
  static constexpr long long kLargeModel = 150000;

  void Rotate(const QPoint& point, QPoint* last);
  void Spin(const QPoint& point, QPoint* last);
  void Pan(const QPoint& point, QPoint* last);
  void Zoom(const QPoint& point, QPoint* last);
  // screenPoint: global pixels, turned into client pixels through the bound widget.
  void WheelZoom(int delta, const QPoint& screenPoint, QPoint* last);
  void ZoomWindow(const QPoint& point, QPoint* last);
  void ZoomToRect(int x1, int y1, int x2, int y2);
  void Fit();

  // The number of frames the last animated move drew (tests).
  int GetLastStepCount() const { return m_lastSteps; }
  bool CanMove() const;

 private:
  void Redraw() const { m_target->Redraw(); }
  void RotateBy(double degreesY, double degreesX, double degreesZ);
  void MoveVolume(const double* target, int steps);

  const vdCadTarget* m_target;
  int m_lastSteps = 0;
};

// vdCatiaViewTransformations: the camera moves of the CATIA, CATIA V6 and NX adapters: rotate
// (the pan offset turns with the view), pan (kept as the camera's pan offset so that fit can
// undo it), zoom by dragging (downwards zooms out), zoom to a dragged rectangle (re-centred on
// the model point under its centre, or on the active analysis' pick hint), centre on the point
// under the cursor, and fit (animated, at most 30 steps).
//
// Each move reads and writes the bound camera's view volume, orientation matrix and pan offset
// in code (no GL), redraws the view and makes the pointer position its last point. Every move
// first checks the camera: without a viewport, with a half size of 0 or an empty, inverted or
// non-finite view volume it does nothing; step counts are clamped before they become ints.
// Units: pointer positions in client pixels (y down); volume and offsets in eye units. Owned by
// its adapter. User-interface thread only.
#pragma once

#include "cad/vdCadTarget.h"

#include <QPoint>

class vdCatiaViewTransformations {
 public:
  explicit vdCatiaViewTransformations(const vdCadTarget* target) : m_target(target) {}
  virtual ~vdCatiaViewTransformations() = default;

  // A fit from far out would otherwise paint thousands of frames.
  static constexpr int kMaxFitSteps = 30;

  void Rotate(const QPoint& point, QPoint* last);
  void Pan(const QPoint& point, QPoint* last);
  void Zoom(const QPoint& point, QPoint* last);
  void ZoomWindow(const QPoint& point, QPoint* last);
  void ZoomToRect(int x1, int y1, int x2, int y2);
  void CentreOnPoint(const QPoint& point);
  void Fit();

  int GetLastStepCount() const { return m_lastSteps; }
  bool CanMove() const;

 private:
  void Redraw() const { m_target->Redraw(); }

  const vdCadTarget* m_target;
  int m_lastSteps = 0;
};

// NX moves the camera the same way.
class vdNXViewTransformations : public vdCatiaViewTransformations {
 public:
  using vdCatiaViewTransformations::vdCatiaViewTransformations;
};

// Sec2DView: the Section 2D analysis' part of one 3-D view. Drawing, probing and picking are its
// renderer's (Sec2DSectionRenderer), which also keeps the pick (edge, selection name, pick point,
// pending flag) and the results-shown flag; the view part routes the view's passes and mouse
// events to it and answers the region read-out from the picked edge.
//
// A probe click (mouse mode 6) picks the loop edge under the cursor; every probe event repaints the
// 5 x 5 pixel corner of the window at once. The left button reaches the renderer only while the
// tool "Section 2D" runs.
//
// Ownership: owned by its Sec2DDoc; owns its renderer; the 3-D view is not owned.
// User-interface thread only, with the view's GL context current while drawing.
#pragma once

#include <memory>

#include "framework/pmMetaView.h"
#include "regions/vdIRegionPicker.h"

class Sec2DDoc;
class Sec2DSectionRenderer;
class rwtklEdge;

class Sec2DView : public pmMetaView, public vdIRegionPicker {
 public:
  Sec2DView(Sec2DDoc* doc, CTarvixView* view);
  ~Sec2DView() override;

  void DrawOverlay() override;
  void OnProbe(const QPoint& point) override;
  void DrawLabels() override;
  void OnLButtonDown(const QPoint& point) override;
  void OnPointPicked(const QPoint&) override {}
  int OnAreaSelected(const QPoint&, const QPoint&) override { return 0; }
  void DrawScene() override;
  void SetSurfaceOpacity(float, float) override {}
  void SetTransparency(float transparency) override;
  void DrawTransparentModel() override;
  // While the tool runs: the camera looks along the section plane's normal.
  void ResetView() override;
  bool HasSelection() override { return false; }
  bool GetSelectionPlane(rwtklVector*, rwtklVector*) override { return false; }
  void SetCurrentRegion(rwtklFacet*) override {}
  // The region's extreme edge becomes the picked edge (null clears the pick).
  void SetCurrentSectionRegion(vdCriticalRegion* region) override;
  void UseSelectedRegion() override {}
  void GetSelectionBox(double*) override {}
  // With a picked edge of value 0 or above: its midpoint, its value and its distance to the
  // opposite wall; false otherwise (outputs unchanged).
  bool GetRegionValues(rwtklVector* point, double* value, double* secondValue) override;
  void ToggleAlternateDisplay() override {}
  void SetResultsShown(int shown) override;
  // The kind-1 region whose extreme edge is the given item, focused with the panel's plane.
  void ShowRegion(rwtklFacet* item, const double* box) override;
  void ClearRayRecords() override {}
  void DrawRayRecords() override {}
  void DrawProbe() override {}
  // The critical region whose edges lie under a window point (the critical-regions panel's clicks
  // in the view); -1 for none.
  int PickCriticalRegion(const QPoint& point) override;

  void ClearPick();
  // The edge the probe or a region selection picked; null for none.
  rwtklEdge* GetPickedEdge() const;
  // The picked edge without drawing (a probe result or a test's choice).
  void SetPickedEdge(rwtklEdge* edge);
  bool IsResultsShown() const;
  Sec2DSectionRenderer* GetRenderer() const { return m_renderer.get(); }

 private:
  std::unique_ptr<Sec2DSectionRenderer> m_renderer;
};

// tckView: the Thickness Checker's part of one 3-D view.
//
// It owns the checker's renderer (tckRenderer) and hands it the view's drawing passes, probes,
// labels, selection questions and the kept-sphere keys (F5, Backspace, Ctrl + left button up).
// A probe (hover, or a click in probe mode) repaints the view at once, so the probe shows while
// the pointer rests.
//
// Ownership: owned by its tckDoc; owns its renderer; the view is not owned. User-interface thread
// only, with the view's GL context current while drawing.
#pragma once

#include <memory>

#include "framework/pmMetaView.h"
#include "regions/vdIRegionPicker.h"

class tckDoc;
class tckRenderer;

class tckView : public pmMetaView, public vdIRegionPicker {
 public:
  tckView(tckDoc* doc, CTarvixView* view);
  ~tckView() override;

  void DrawScene() override;
  void DrawOverlay() override;
  void OnProbe(const QPoint& point) override;
  void DrawLabels() override;
  int OnAreaSelected(const QPoint& first, const QPoint& second) override;
  bool Pick(const QPoint& point) override;
  bool HasSelection() override;
  bool GetSelectionPlane(rwtklVector* point, rwtklVector* normal) override;
  void SetCurrentRegion(rwtklFacet* facet) override;
  void UseSelectedRegion() override;
  void GetSelectionBox(double* box) override;
  bool GetRegionValues(rwtklVector* point, double* value, double* secondValue) override;
  bool GetProbeSpheres(vdDoubleArray* diameters, vdDoubleArray* contactDistances, vdDoubleArray* centresX,
                       vdDoubleArray* centresY, vdDoubleArray* centresZ) override;
  void SetResultsShown(int shown) override;
  // A critical region brought into view: the 3-D view's own region focus.
  void ShowRegion(rwtklFacet* facet, const double* box) override;
  void ClearRayRecords() override;
  void DrawRayRecords() override;
  void DrawProbe() override;
  // The critical region under a window point (the critical-regions panel's clicks in the view).
  int PickCriticalRegion(const QPoint& point) override;

  // Forgets the probed facet (every scene switch).
  void ClearProbe();
  tckRenderer* GetRenderer() const { return m_renderer.get(); }

 private:
  std::unique_ptr<tckRenderer> m_renderer;
};

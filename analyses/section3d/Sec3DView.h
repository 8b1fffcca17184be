// Sec3DView: the Section Thickness analysis' part of one 3-D view: the picked section triangle
// (id and facet, the pick point in window pixels), the model's transparency, the outline switch
// (F7: the section triangles' edges in blue) and whether results are on show.
//
// Its drawing, probing, region picking and Reset View are its section renderer's
// (Sec3DSectionRenderer): with results the section triangles in their band colours and the model
// clipped at the plane; without results the plane with its loops. A probe click (mouse mode 6)
// picks a section triangle and shows its value; a click in select mode (5) hands the model
// point to the section-plane panel, which gives it to the Create Plane dialog while that takes
// picks.
//
// Ownership: owned by its Sec3DDoc; owns its renderer; the view is not owned. User-interface
// thread only, with the view's GL context current while drawing.
#pragma once

#include <memory>

#include "framework/pmMetaView.h"
#include "regions/vdIRegionPicker.h"

class Sec3DDoc;
class Sec3DSectionRenderer;
class rwtklLibFacet;

class Sec3DView : public pmMetaView, public vdIRegionPicker {
 public:
  Sec3DView(Sec3DDoc* doc, CTarvixView* view);
  ~Sec3DView() override;

  void DrawScene() override;
  void DrawOverlay() override;
  // Probe mode: the triangle under the point becomes the picked one (or none), then a repaint.
  void OnProbe(const QPoint& point) override;
  void DrawLabels() override;
  void OnLButtonDown(const QPoint& point) override;
  void OnPointPicked(const QPoint& point) override;
  // Face-on to the section plane while the tool runs.
  void ResetView() override;
  void SetTransparency(float transparency) override { m_transparency = transparency; }
  void DrawTransparentModel() override;
  bool HasSelection() override { return false; }
  void SetCurrentRegion(rwtklFacet* facet) override;
  bool GetRegionValues(rwtklVector* point, double* value, double* secondValue) override;
  void ToggleAlternateDisplay() override { m_outline = m_outline ? 0 : 1; }
  void SetResultsShown(int shown) override { m_resultsShown = shown ? 1 : 0; }
  void ShowRegion(rwtklFacet* facet, const double* box) override;

  // ---- vdIRegionPicker ---------------------------------------------------------------------------
  int PickCriticalRegion(const QPoint& point) override;

  void ClearPick();
  // The pick of the renderer: the facet's id, the facet and the pick point.
  void SetPick(int id, rwtklLibFacet* facet, const QPoint& point);
  QPoint GetPickPoint() const { return QPoint(m_pickX, m_pickY); }
  Sec3DSectionRenderer* GetRenderer() const { return m_renderer.get(); }
  // The analysis runs in the view's document.
  bool IsToolRunning() const;
  int GetPickedId() const { return m_pickedId; }
  rwtklLibFacet* GetPickedFacet() const { return m_picked; }
  float GetTransparency() const { return m_transparency; }
  bool IsOutlineOn() const { return m_outline != 0; }
  bool IsResultsShown() const { return m_resultsShown != 0; }

 private:
  std::unique_ptr<Sec3DSectionRenderer> m_renderer;
  int m_pickedId = -1;
  rwtklLibFacet* m_picked = nullptr;
  int m_pickX = 0, m_pickY = 0;
  float m_transparency = 1.0f;
  char m_outline = 0;
  char m_resultsShown = 0;
};

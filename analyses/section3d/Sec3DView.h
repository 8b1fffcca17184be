// Sec3DView: the Section Thickness analysis' part of one 3-D view: the picked section triangle
// (id and facet, the pick point in window pixels), the model's transparency, the outline switch
// (F7: the section triangles' edges in blue) and whether results are on show.
//
// While the analysis runs and has results the scene pass draws the section triangles in their
// band colours and the model clipped at the plane; without results the plane's quad is shown.
//
// Ownership: owned by its Sec3DDoc; the view is not owned. User-interface thread only, with the
// view's GL context current while drawing.
#pragma once

#include "framework/pmMetaView.h"

class Sec3DDoc;
class rwtklLibFacet;

class Sec3DView : public pmMetaView {
 public:
  Sec3DView(Sec3DDoc* doc, CTarvixView* view);

  void DrawScene() override;
  void DrawOverlay() override;
  void SetTransparency(float transparency) override { m_transparency = transparency; }
  void DrawTransparentModel() override;
  bool HasSelection() override { return false; }
  void SetCurrentRegion(rwtklFacet* facet) override;
  bool GetRegionValues(rwtklVector* point, double* value, double* secondValue) override;
  void ToggleAlternateDisplay() override { m_outline = m_outline ? 0 : 1; }
  void SetResultsShown(int shown) override { m_resultsShown = shown ? 1 : 0; }
  void ShowRegion(rwtklFacet* facet, const double* box) override;

  void ClearPick();
  int GetPickedId() const { return m_pickedId; }
  rwtklLibFacet* GetPickedFacet() const { return m_picked; }
  float GetTransparency() const { return m_transparency; }
  bool IsOutlineOn() const { return m_outline != 0; }
  bool IsResultsShown() const { return m_resultsShown != 0; }

 private:
  void DrawSectionFacets();

  int m_pickedId = -1;
  rwtklLibFacet* m_picked = nullptr;
  int m_pickX = 0, m_pickY = 0;
  float m_transparency = 1.0f;
  char m_outline = 0;
  char m_resultsShown = 0;
};

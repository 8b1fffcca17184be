// Sec3DSectionRenderer: the drawing and picking of the Section Thickness view part.
//
// It draws the section triangles of every body of the session coloured by their values (banded,
// smooth or out-of-range, after the colour-band panel; grey 0.67 before results are shown),
// the section loops and the plane before a computation, and the facets of critical regions in
// their colour. A probe click (mouse mode 6) picks the section triangle under the cursor by GL
// selection over a 5 by 5 pixel box, the nearest by depth; the picked value is drawn as a label
// at the triangle's centroid and shown in the status bar; a click on empty space clears both.
// In select mode (5) a click gives the model point under the cursor to the section-plane panel,
// which hands it to the Create Plane dialog while that dialog takes picks. Reset View turns the
// camera to look at the plane face-on.
//
// Triangles whose value is negative (not computed, no result) are neither drawn nor picked. The
// triangles are drawn unlit, so that they show the band's colours as the legend shows them.
//
// State: none of its own; it works on its Sec3DView's pick (id, facet, pick point), model
// transparency, outline switch and results-shown flag, and reaches the Sec3DDoc through it.
// Ownership: owned by its Sec3DView. User-interface thread only; drawing with the view's GL
// context current (the picks make it current themselves).
#pragma once

#include <QPoint>
#include <QString>
#include <vector>

#include "vdRenderer.h"

class Sec3DDoc;
class Sec3DView;
class rwtklLibFacet;

class Sec3DSectionRenderer : public vdRenderer {
 public:
  explicit Sec3DSectionRenderer(Sec3DView* view) : m_view(view) {}

  // ---- vdRenderer ----------------------------------------------------------------------------
  void DrawOverlay() override;
  void DrawScene() override;
  void ClearProbe() override;

  // ---- drawing -------------------------------------------------------------------------------
  // The section triangles; with picking, each under its facet id as selection name.
  void DrawSection(bool picking = false);
  void DrawSectionColored(bool picking);
  void DrawSectionGrey(bool picking);
  void DrawSectionSmooth(bool picking);
  void DrawSectionBanded(bool picking);
  void DrawSectionOutside(bool picking);
  void DrawSectionLoops();
  // The probed value's label and the status bar; nothing without a picked facet.
  void DrawLabels();
  // The facets of one critical region in one colour (red, green, blue 0..255, alpha).
  void DrawRegionFacets(const std::vector<rwtklLibFacet*>& facets, const double rgba[4]);

  // ---- mouse -------------------------------------------------------------------------------
  // Mode 5: the model point under the cursor to the section-plane panel; mode 6: the probe pick.
  void HandleMouse(const QPoint& point);
  // GL selection of the section triangle at the view part's pick point.
  void PickFacet();
  // The index of the critical region under the point in the active tool's list; -1 when none.
  int PickCriticalRegion(const QPoint& point);
  // Reset View: the camera looks along the section plane's normal, world Z (world Y for a
  // normal along Z) up. Nothing without a plane.
  void LookAlongPlaneNormal();

  // ---- texts (tests and DrawLabels) --------------------------------------------------------------
  // "%4.*f %s" with the display precision and the unit; empty for a value of -1e-5 or below.
  static QString LabelText(double value);
  // The label of the picked facet; empty without one.
  QString GetLabelText() const;

 private:
  enum class Colouring { kGrey, kSmooth, kBanded, kOutside };
  void DrawFacets(Colouring colouring, bool picking);
  Sec3DDoc* Doc() const;
  // Makes the view's context current and loads its camera; false without a view, camera or GL.
  bool PrepareSelection();

  Sec3DView* m_view;  // not owned
};

// pmMetaView: the per-view part of an analysis, one per 3-D view of a document.
//
// The 3-D view hands drawing passes, probes, mouse and key events of the active analysis to
// the per-view part of the active tool's part for the active document, through the virtual
// operations below, in this order. The base draws nothing and answers neutral values; a few
// operations act on the view itself (camera centring and reset, the stored clip plane).
//
// Screen points are window pixels (QPoint: x, then y). Model points and normals are in model
// units.
//
// Ownership: the per-document part owns its per-view parts; the part and the 3-D view are not
// owned. Thread-safety: user-interface thread only.
#pragma once

#include <QPoint>
#include <QString>

class CTarvixView;
class pmMetaDoc;
class pmMetaHost;
class rwtklFacet;
class rwtklVector;
class vdCriticalRegion;
class vdDoubleArray;

class pmMetaView {
 public:
  pmMetaView(pmMetaDoc* doc, CTarvixView* view);
  pmMetaView(const pmMetaView&) = delete;
  pmMetaView& operator=(const pmMetaView&) = delete;

  virtual ~pmMetaView();
  // The 3-D view's overlay pass while the tool is active.
  virtual void DrawOverlay();
  // Mouse hover and left-button release in probe mode. The form with the mouse flags hands the
  // point to the plain form in the base, so an analysis may override either.
  virtual void OnProbe(const QPoint& point);
  virtual void OnProbe(unsigned flags, int x, int y);
  // Texts over the finished picture.
  virtual void DrawLabels();
  // As OnProbe: the form with the mouse flags calls the plain form in the base.
  virtual void OnLButtonDown(const QPoint& point);
  virtual void OnLButtonDown(unsigned flags, const QPoint& point);
  virtual void OnPointPicked(const QPoint& point);
  // A rectangle spanned by two corners; the result code (0 in the base).
  virtual int OnAreaSelected(const QPoint& first, const QPoint& second);
  // Asks the view's camera to centre at the screen point; its answer.
  virtual bool Pick(const QPoint& point);
  // Draws in place of the plain model while the tool is active.
  virtual void DrawScene();
  // Two operations share the next place in the table: a deviation range (low, high) and the
  // gap analysis' surface opacities (reference, compare). Both do nothing in the base.
  virtual void SetDeviationRange(float low, float high);
  virtual void SetSurfaceOpacity(float referenceOpacity, float compareOpacity);
  // Model transparency 0 to 1 (section analyses).
  virtual void SetTransparency(float transparency);
  virtual void DrawTransparentModel();
  // Resets the view's camera.
  virtual void ResetView();
  virtual bool HasSelection();
  // The plane of the selection; false (outputs unchanged) in the base.
  virtual bool GetSelectionPlane(rwtklVector* point, rwtklVector* normal);
  // The current region's facet, or null to clear it.
  virtual void SetCurrentRegion(rwtklFacet* facet);
  virtual void SetCurrentSectionRegion(vdCriticalRegion* region);
  virtual void UseSelectedRegion();
  // The selection's box (six doubles); the base leaves it unchanged.
  virtual void GetSelectionBox(double* box);
  // The probed point with its value and second value; false (outputs unchanged) in the base.
  virtual bool GetRegionValues(rwtklVector* point, double* value, double* secondValue);
  // Appends the kept probe spheres (diameters, contact distances, centre x, y, z); false in the
  // base.
  virtual bool GetProbeSpheres(vdDoubleArray* diameters, vdDoubleArray* contactDistances,
                               vdDoubleArray* centresX, vdDoubleArray* centresY, vdDoubleArray* centresZ);
  // F7.
  virtual void ToggleAlternateDisplay();
  // Copies the origin and normal of the view's plane manipulator into the stored clip plane.
  virtual void SaveClipPlane();
  // Sets the plane manipulator to the stored origin and normal.
  virtual void RestoreClipPlane();
  virtual void SetResultsShown(int shown);
  // Focus on a region: its extreme facet and its box (six doubles).
  virtual void ShowRegion(rwtklFacet* facet, const double* box);
  // F5, Backspace, Ctrl with a left-button release.
  virtual void ClearRayRecords();
  virtual void DrawRayRecords();
  virtual void DrawProbe();

  // ---- helpers (not virtual) ----------------------------------------------------------------

  bool IsForView(const CTarvixView* view) const { return view == m_view; }
  pmMetaDoc* GetDoc() const { return m_doc; }
  CTarvixView* GetView() const { return m_view; }
  // The host of the part's tool; null without one.
  pmMetaHost* GetApp() const;

  // The view shows the document's bounds-only scene, or its model scene.
  void ShowResultScene();
  void ShowModelScene();
  // Copies the camera's orientation matrix (16 doubles) into the record; unchanged without a
  // camera.
  void SaveCamera(double* record);
  // Sets the camera's orientation from the record, redraws the scene, updates the clip-plane
  // manipulator and repaints the view.
  void RestoreCamera(const double* record);
  // Repaints the 3-D view at once.
  void Redraw();

  // The stored clip plane (origin 0, 0, 0 and normal 0, 0, 1 until saved).
  const double* GetStoredClipOrigin() const { return m_clipOrigin; }
  const double* GetStoredClipNormal() const { return m_clipNormal; }

 private:
  pmMetaDoc* m_doc;     // not owned
  CTarvixView* m_view;  // not owned
  double m_clipOrigin[3];
  double m_clipNormal[3];
};

// Draws the text as a label next to the model point (a pale yellow box with a black outline and
// black 18-point text), for the analyses' renderers while their DrawLabels runs. Needs a current
// GL context and the active 3-D view's camera; its body lives with the view's GL code.
void vdDrawBitmapText(const rwtklVector& point, const QString& text);

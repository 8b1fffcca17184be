// tckRenderer: the Thickness Checker's drawing in one 3-D view, and its probe.
//
// The probe takes the facet under a window point (hover or click in probe mode, or a critical
// region's extreme facet). For the ray methods it shows the ray from the facet to the opposite
// wall with an arrow head and the value as a label; for the sphere method the inscribed sphere
// with its two contact points and its diameter or contact distance. Sphere probes can be kept
// (Ctrl + click adds one, Backspace removes the last, F5 removes all); they are labelled with
// their number "(1)", "(2)", ... The status bar shows the probed value and its point.
//
// Picking is arithmetic: the pixel's ray from the view's camera meets the session's facets
// (tckFacetPick), honouring the clip planes of the last frame; with the cap shown, a pick that
// meets a back face first probes nothing. What was hit is a kind plus a facet pointer, so no
// facet id is ever mistaken for "back face" and ids that repeat across bodies land in the body
// that was hit.
//
// With the debug window open its checked boxes add, for its picked facet, the ray or sphere, the
// face's triangles and the face's mid-surface (tckDebugDrawing), drawn last in the overlay.
//
// Method: 0 ray, 1 five rays (no probe drawing, no labels), 2 sphere (the toolkit operation of
// the document part's method dialog). Values in model units.
//
// Ownership: owned by its tckView; owns the kept spheres. The document part and the view part
// are not owned. User-interface thread only; drawing with the view's GL context current.
#pragma once

#include <QPoint>
#include <QString>
#include <array>
#include <vector>

#include "thickness/tckDebugDrawing.h"
#include "vdRenderer.h"

class rwtklFacet;
class rwtklLibFacet;
class rwtklVector;
class tckDoc;
class tckView;
class vdDoubleArray;

class tckRenderer : public vdRenderer {
 public:
  tckRenderer(tckDoc* doc, tckView* view);
  ~tckRenderer() override;

  // ---- vdRenderer ----------------------------------------------------------------------------
  void DrawOverlay() override;
  void DrawScene() override;
  // Picked id -1, pick point (0, 0), no current facet.
  void ClearProbe() override;
  void ClearRayRecords() override { ClearSpheres(); }
  void DrawRayRecords() override { RemoveLastSphere(); }
  void DrawProbe() override { AddSphere(); }

  // ---- the probe -----------------------------------------------------------------------------
  // F5: every kept sphere goes, and the current facet.
  void ClearSpheres();
  // Backspace: the current facet's live sphere is no longer drawn; the last kept sphere goes.
  void RemoveLastSphere();
  // Ctrl + left button up: keeps the current facet's sphere (sphere method, value >= 0), unless
  // the pointer is over empty background or a kept sphere has the same centre.
  void AddSphere();
  // Hover or click in probe mode: the facet under the point becomes the current facet.
  void ProbeAt(const QPoint& point);
  // The model point under the screen point; false when nothing (or no computation) is there.
  bool PickPoint(const QPoint& point, rwtklVector* model);
  void DrawLabels();
  bool HasSelection();
  bool GetSelectionPlane(rwtklVector* point, rwtklVector* normal);
  void GetSelectionBox(double* box);
  void SetCurrentFacet(rwtklFacet* facet);
  void UseSelectedRegion();
  bool GetProbeValues(rwtklVector* point, double* value, double* thirdValue);
  bool GetProbeSpheres(vdDoubleArray* diameters, vdDoubleArray* contactDistances, vdDoubleArray* centresX,
                       vdDoubleArray* centresY, vdDoubleArray* centresZ);
  void SetResultsShown(int shown);
  // The critical region under the point (its index in the checker's list), -1 when none.
  int PickCriticalRegion(const QPoint& point);

  // ---- state (tests and the view part) --------------------------------------------------------
  rwtklLibFacet* GetCurrentFacet() const { return m_facet; }
  int GetPickedId() const { return m_pickedId; }
  // The last probe met a back face of the capped model.
  bool PickedBackFace() const { return m_backFace; }
  int GetSphereCount() const { return static_cast<int>(m_spheres.size()); }
  // The label texts DrawLabels shows, in order (the model point of each into points when given):
  // for the sphere method every kept sphere's, then the live sphere's (without a number); for
  // the ray method the probed facet's.
  std::vector<QString> GetLabelTexts(std::vector<std::array<double, 3>>* points = nullptr);
  // What the document part's debug window asks to be drawn for its picked facet (its boxes);
  // empty without a window, while it is hidden, without a picked facet or with no box checked.
  tckDebugDrawing GetDebugDrawing() const;

  // ---- geometry (no GL) ----------------------------------------------------------------------
  // The sphere of a facet with value v, ray origin o and inward normal n: radius v / 2 at
  // o + (v / 2) n; on a cylinder or torus face whose ray ends on the same surface and runs within
  // about 15 degrees of the axis point, centred on the axis with the radius less the sag.
  // False (outputs untouched) without a facet.
  static bool SphereOf(const rwtklLibFacet* facet, double sag, double centre[3], double* radius);
  // The two contact points of a facet for the method; false when there are none (no facet, a
  // value not above 0, the sphere method without a hit facet).
  static bool ContactPointsOf(const rwtklLibFacet* facet, int method, double first[3], double second[3]);
  // The length of the ray probe's arrow head for a ray of length v in a view volume of that
  // height: 3 percent of the height, but 0.6 v when that is more than 0.75 v.
  static double ArrowLength(double viewHeight, double v);

 private:
  struct KeptSphere {
    double centre[3];
    double radius;
    double first[3];
    double second[3];
    double contactDistance;
  };
  enum class PickResult { kNothing, kFacet, kBackFace };

  int Method() const;
  bool HasComputation() const;
  double Sag() const;
  // The facet under the client pixel (through the view's camera); point: the hit's model point.
  PickResult PickAt(int x, int y, rwtklLibFacet** facet, double* point);
  // The sphere of the current facet and whether its centre differs from the stored centre.
  bool CurrentSphere(double centre[3], double* radius, bool* moved) const;
  bool HasKeptCentre(const double centre[3]) const;

  void DrawProbeGl();
  void DrawRayProbe();
  void DrawSphereProbe();
  void DrawSpheres();
  void DrawSphere(const double centre[3], double radius);
  void DrawPointPair(const double first[3], const double second[3]);
  void DrawArrowHead(const double tip[3], const double n[3], double length);
  void SetLightsSpecular(float level);
  void DrawModel();
  // The debug window's drawing, over everything (no depth test), unlit in its own colours.
  void DrawDebug();
  QString ValueText(double value) const;

  tckDoc* m_doc;    // not owned
  tckView* m_view;  // not owned
  QPoint m_pickPoint;
  int m_pickedId = -1;
  rwtklLibFacet* m_facet = nullptr;
  bool m_backFace = false;
  double m_pickedPoint[3] = {0, 0, 0};
  double m_storedCentre[3] = {0, 0, 0};
  bool m_centreMoved = false;
  bool m_showContactDistance = false;
  std::vector<KeptSphere> m_spheres;
};

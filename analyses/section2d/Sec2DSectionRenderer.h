// Sec2DSectionRenderer: the Section 2D results in one 3-D view. Every edge of every loop of every
// section face is a thick line coloured by its displayed value (the colour band's interval colours,
// a smooth hue ramp over the band's limits, or only the values outside the band), grey 0.2 while
// the results are not shown. The picked edge shows its probe: for the ray method an arrow from the
// edge's midpoint across the wall, ending at the opposite wall; for the sphere method the disc of
// diameter equal to the value touching the edge at its midpoint. Its value is a label at the
// midpoint and goes to the status bar. Edges are picked by OpenGL selection with the names of
// Sec2DEdgeNames; critical regions (kind 1) are drawn as their edges in their colour and picked
// the same way.
//
// The renderer reads the analysis through its document part (pmMetaDoc): the toolkit session with
// its section faces, HasResults, the outside-range flag, the colour-band panel, the section-plane
// panel (plane normal, plane drawing, plane point), the method dialog (toolkit operation 0 ray,
// 2 sphere; any other non-zero one probes as the sphere) and the tool (critical mode and region
// list). Every one of them may be missing: without a colour-band panel the loops draw discrete
// with no band (grey), without a plane panel the normal is that of the picked edge's section face.
// Its view part gives the 3-D view (camera, mouse mode, plane widget, GL context) and
// DrawTransparentModel.
//
// The pick state (picked edge and name, pick point, pick-pending flag) and the results-shown flag
// are kept here for the view part: Sec2DView forwards ClearPick, SetResultsShown and
// SetCurrentSectionRegion, and reads GetPickedEdge for GetRegionValues.
//
// Values and points in model units; window points in pixels from the top-left corner.
//
// Ownership: owned by its view part; the document part and the view part are not owned and must
// outlive it. User-interface thread only; drawing and picking need the view's GL context current
// (picking makes it current itself).
#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "section2d/Sec2DEdgeNames.h"

class QWidget;
class pmMetaDoc;
class pmMetaView;
class rwtklEdge;
class vdIPanelDlgColorBand;
class vdIRegionPainter;

class Sec2DSectionRenderer {
 public:
  // How DrawSectionFace draws a loop.
  enum class LoopStyle { kPlain, kBanded, kSmooth, kOutside };

  // The arrow of the ray probe: from start along the unit direction, the shaft to shaftEnd, the
  // cone of headLength (base radius headLength / 4) from shaftEnd to tip = start + length * dir.
  struct Arrow {
    double start[3] = {0, 0, 0};
    double dir[3] = {0, 0, 0};
    double shaftEnd[3] = {0, 0, 0};
    double tip[3] = {0, 0, 0};
    double length = 0.0;
    double headLength = 0.0;
  };
  // The disc of the sphere probe: centre, radius and the plane normal it lies across.
  struct Disc {
    double centre[3] = {0, 0, 0};
    double radius = 0.0;
    double normal[3] = {0, 0, 1};
  };

  Sec2DSectionRenderer(pmMetaDoc* doc, pmMetaView* view, float transparency = 1.0f);
  ~Sec2DSectionRenderer();
  Sec2DSectionRenderer(const Sec2DSectionRenderer&) = delete;
  Sec2DSectionRenderer& operator=(const Sec2DSectionRenderer&) = delete;

  // ---- state --------------------------------------------------------------------------------
  void SetTransparency(float transparency) { m_transparency = transparency; }
  float GetTransparency() const { return m_transparency; }
  void SetResultsShown(bool shown) { m_resultsShown = shown; }
  bool IsResultsShown() const { return m_resultsShown; }
  // Pending flag cleared, name -1, edge null, pick point (0, 0).
  void ClearPick();
  // A critical region's edge becomes the picked edge (its name is looked up; -1 when the edge is
  // not a loop edge of the session).
  void SetPickedEdge(rwtklEdge* edge);
  rwtklEdge* GetPickedEdge() const { return m_picked; }
  int32_t GetPickedName() const { return m_pickedName; }
  QPoint GetPickPoint() const { return m_pickPoint; }
  bool IsPickPending() const { return m_pickPending; }

  // ---- drawing passes -------------------------------------------------------------------------
  // Scene pass: lit model through the view part's DrawTransparentModel, then with results the
  // loop edges and the probe, unlit.
  void DrawScene();
  // Overlay pass: the model, with results the edges, the critical regions in critical mode and
  // the probe; without results the section-plane panel's plane; then the label.
  void DrawOverlay();
  // Every loop edge of every section face, each with its selection name.
  void DrawEdges();
  // The probe of the picked edge (nothing, and the status bar's values cleared, without an edge or
  // for an edge whose value is below 0).
  void DrawProbe();
  // The picked edge's value label at its midpoint ("%4.*f <unit>"; nothing for a value not above
  // -1e-5).
  void DrawLabels();

  // ---- mouse and picking -------------------------------------------------------------------------
  // Left button: in select mode (5) the model point under the cursor goes to the section-plane
  // panel's SetPlanePoint; in probe mode (6) ProbeAt.
  void HandleMouse(const QPoint& point);
  // Probe click or hover: the pick is cleared, the point stored and PickEdge run.
  void ProbeAt(const QPoint& point);
  // GL selection of the edge in a 5 x 5 pixel box at the pick point; the nearest hit is the picked
  // edge, no hit (or a name that decodes to nothing) clears the pick. A selection buffer that
  // overflows is enlarged and the pick run again.
  void PickEdge();
  // The session's edge a selection name stands for; null when it names nothing.
  rwtklEdge* DecodeEdge(int32_t name) const;

  // ---- critical regions (kind 1) --------------------------------------------------------------
  // The edges in one colour (red, green, blue, alpha 0..1), with the loops' line set-up.
  void DrawRegionEdges(const std::vector<rwtklEdge*>& edges, const double rgba[4]);
  void DrawRegionEdges(const std::vector<rwtklEdge*>& edges, const float rgb[3], float alpha);
  // The index of the critical region under the window point (the tool's region list drawn for
  // picking in a 5 x 5 box), -1 for none.
  int PickCriticalRegion(const QPoint& point);
  // The painter the kind-1 region host hands its regions while this view draws: their edges come
  // to DrawRegionEdges. Owned by the renderer.
  vdIRegionPainter* GetRegionPainter() const;

  // ---- the 5 x 5 corner ---------------------------------------------------------------------------
  // Repaints the 5 x 5 pixel rectangle at the widget's top-left corner at once (after a probe).
  static void RepaintCorner(QWidget* widget);

  // ---- what was drawn (tests and the view part) ---------------------------------------------------
  // The style DrawSectionFace chooses for the flags.
  static LoopStyle ChooseLoopStyle(bool resultsShown, bool discrete, bool outside);
  // The arrow of a ray probe from m along unit u with length d, in a view volume of that height:
  // head 3 percent of the height, or 0.6 d when that exceeds 0.75 d.
  static Arrow ComputeArrow(const double m[3], const double u[3], double d, double viewHeight);
  // The disc of a sphere probe: centre m + (v / 2) u, radius v / 2.
  static Disc ComputeDisc(const double m[3], const double u[3], double v, const double normal[3]);
  // The probe last drawn: 0 none, 1 arrow, 2 disc; its geometry.
  int GetLastProbeKind() const { return m_lastProbe; }
  const Arrow& GetLastArrow() const { return m_arrow; }
  const Disc& GetLastDisc() const { return m_disc; }
  // The label DrawLabels shows for the picked edge (empty when none).
  QString GetLabelText() const;
  // Whether the last loop drawing tested depth (false below transparency 0.45: the edges are
  // drawn over the model).
  bool LastEdgesDepthTested() const { return m_lastDepthTested; }
  // The line width of the last loop drawing.
  float LastEdgeLineWidth() const { return m_lastLineWidth; }

 private:
  void DrawSectionFace(rwtklSectionFace* face, int body, int faceIndex, bool outside, bool resultsShown);
  void DrawLoop(rwtklLoop* loop, int body, int faceIndex, int loopNumber, LoopStyle style,
                vdIPanelDlgColorBand* band);
  // Line width, smoothing, blending and depth test of the loop and region drawings.
  void SetUpLines();
  void EndLines();
  void ProbeRay(rwtklEdge* edge, const double normal[3]);
  void ProbeSphere(rwtklEdge* edge, const double normal[3]);
  void DrawArrow(const Arrow& arrow);
  void DrawDisc(const Disc& disc, const double rgba[4]);
  bool PlaneNormal(rwtklEdge* edge, double normal[3]) const;
  int Method() const;
  double ViewHeight() const;
  double ViewWidth() const;
  double CameraHalfSize() const;
  // Runs the selection of draw() in a 5 x 5 box at the window point; the names of the nearest hit
  // (empty without a hit).
  template <typename Draw>
  std::vector<uint32_t> Select(const QPoint& point, Draw draw);

  pmMetaDoc* m_doc;    // not owned
  pmMetaView* m_view;  // not owned
  float m_transparency;
  bool m_resultsShown = false;
  Sec2DEdgeNames m_names;
  std::unique_ptr<vdIRegionPainter> m_painter;
  rwtklEdge* m_picked = nullptr;
  int32_t m_pickedName = -1;
  QPoint m_pickPoint{0, 0};
  bool m_pickPending = false;
  int m_lastProbe = 0;
  Arrow m_arrow;
  Disc m_disc;
  bool m_lastDepthTested = true;
  float m_lastLineWidth = 0.0f;
};

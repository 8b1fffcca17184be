// vdPlaneWidget: the clip plane of a 3-D view (GL clip plane 0) with its on-screen quad.
//
// The plane (origin o, unit normal n) lives in a clamp cube around the model: a cube about the
// model box centre whose half size is 1.01 x the largest half extent; origins more than 2.5 half
// sizes from its centre are refused. The quad is a square in the plane centred on the model
// centre's projection, 1.35 x the box's half diagonal from its centre to each corner. The plane
// given to GL is offset along n by 2e (e = half diagonal x 1e-6, 5e-6 when that is about 0) so
// that a facet lying in the plane stays visible. ApplyClipPlane keeps the model behind the plane
// (the side opposite to n).
//
// The manipulator: the quad (pick name 200), the normal handle (300), a sphere at the plane origin
// (400), two rings turning the plane about the quad's edge directions (500, 600) and a sphere at
// the quad centre (700). A left-button press in select mode picks them through GL selection; a
// drag moves the plane along its normal (quad), turns the normal freely (normal handle) or turns
// the plane about an edge direction (rings); clicks on the spheres re-centre quad or origin. The
// arithmetic is in vdPlaneWidgetMath.h. The plane reaches GL with the view's next paint: the
// operations here only change the records and ask for a redraw.
//
// Units: model units. Owned by its view; camera, mouse mode, context, clip state and redraw come
// through the view's hooks (none set: no camera, select mode, no clip). User-interface thread
// only; the GL operations need the view's context current (Pick makes it current itself).
#pragma once

#include "plane/vdPlaneRecord.h"
#include "plane/vdPlaneWidgetMath.h"

#include <QPoint>

#include <functional>
#include <vector>

class IPlexaCamera;

// True when the tool named "Section 2D" or "Section Thickness" runs.
bool vdIsSectionToolRunning();
// vdPixelsToAngleFor with the active 3-D view's camera; 0 without one.
double vdPixelsToAngle(double pixels);

class vdPlaneWidget {
 public:
  vdPlaneWidget();
  ~vdPlaneWidget();
  vdPlaneWidget(const vdPlaneWidget&) = delete;
  vdPlaneWidget& operator=(const vdPlaneWidget&) = delete;

  // What redraws the owning view's scene (called where the widget's state change shows).
  void SetRedraw(std::function<void()> redraw) { m_redraw = std::move(redraw); }
  // Whether an analysis is active (its display owns redraws then).
  void SetToolActiveQuery(std::function<bool()> query) { m_toolActive = std::move(query); }
  // The camera to project with (the view's).
  void SetCameraSource(std::function<IPlexaCamera*()> source) { m_camera = std::move(source); }
  // The view's mouse mode (5 select).
  void SetMouseModeSource(std::function<int()> source) { m_mouseMode = std::move(source); }
  // Makes the view's GL context current; false when it has none.
  void SetMakeCurrent(std::function<bool()> makeCurrent) { m_makeCurrent = std::move(makeCurrent); }
  // The view's clip refresh (CTarvixView::UpdateClipPlane).
  void SetClipRefresh(std::function<void()> refresh) { m_clipRefresh = std::move(refresh); }

  // Box: minimum x, y, z, maximum x, y, z.
  void SetBox(const double* box);
  // SetBox, then the plane through the box centre raised by 0.005 in z, normal +z.
  void SetBoxAndDefaultPlane(const double* box);
  // Normalises the normal (a zero normal is refused) and sets plane and quad.
  void SetPlane(const double* origin, const double* normal);
  void SetPlaneAndFrame(const double* origin, const double* unitNormal);
  void GetOrigin(double* out) const;
  void GetNormal(double* out) const;
  // a = corner 2, b = corner 1, c = corner 0.
  void GetCorners(double* a, double* b, double* c) const;
  const vdPlaneRecord& GetPlane() const { return m_plane; }
  const vdPlaneRecord& GetClipRecord() const { return m_clip; }
  double GetRadius() const { return m_radius; }
  // Minimum x, y, z, maximum x, y, z of the clamp cube.
  const double* GetClampCube() const { return m_clamp; }
  bool IsInsideClampBox(const double* point) const;
  const double* GetCorner(int i) const { return m_corners[i & 3]; }
  const double* GetQuadCentre() const { return m_centre; }

  // GL: enables clip plane 0 with (-n, n . o') of the clip record; disables planes 0 and 1.
  void ApplyClipPlane() const;
  static void DisableClipPlanes();
  // The clip-plane equation ApplyClipPlane gives GL.
  void GetClipEquation(double* abcd) const;

  // Clears the grabbed and held flags; without an active tool the view redraws.
  void ClearGrab();
  // Sets the grabbed flag and the held flag of one part (vdPlanePart); vdPlanePartNone clears
  // the grabbed flag and all six held flags.
  void SetGrab(int part);
  // The part held (vdPlanePartNone when none).
  int GetHeldPart() const;
  bool IsQuadHeld() const { return m_quadHeld; }
  bool IsNormalHandleHeld() const { return m_normalHeld; }
  bool IsOriginSphereHeld() const { return m_originHeld; }
  bool IsRingAHeld() const { return m_ringAHeld; }
  bool IsRingBHeld() const { return m_ringBHeld; }
  bool IsCentreSphereHeld() const { return m_centreHeld; }
  // The plane with the reversed normal and its quad built again (GL gets it at the next paint).
  void Flip();
  void ToggleVisible();
  void SetVisible(bool planeShown, bool handlesShown);
  bool IsPlaneShown() const { return m_planeShown; }
  bool AreHandlesShown() const { return m_handlesShown; }
  void ReleaseQuad() { m_quadHeld = false; }
  // Moves the quad (corners and centre) so that it is centred on the plane origin; the plane
  // stays.
  void CentreQuadOnOrigin();
  // The plane through the quad centre with the same normal, then the view's clip refresh.
  void MoveOriginToCentre();
  // Plane and clip records from o and the unit normal, keeping the corners; the quad centre is
  // their mean again.
  void SetPlaneRecords(const double* origin, const double* unitNormal);
  // Turns normal and quad about the unit axis (the quad keeps its size, centred at o).
  void RotateAboutAxis(const double* unitAxis, double radians);
  // The handles for the current camera (zero sizes without one).
  const vdPlaneHandles& UpdateHandleGeometry();
  const vdPlaneHandles& GetHandles() const { return m_handles; }
  bool IsGrabbed() const { return m_grabbed; }
  void SetTransparency(float transparency) { m_transparency = transparency; }
  float GetTransparency() const { return m_transparency; }

  // Draws the quad with its outline and corners (scene pass: depth only) and, unless a section
  // tool is active, the handles.
  void Draw(bool scenePass);
  // Press: picks in select mode with the plane shown (not while the active tool's create-plane
  // dialog is shown); true when a part was grabbed.
  bool OnLButtonDown(const QPoint& point);
  // Release: a click (under 2 pixels from the press) on a sphere re-centres; the grab ends.
  void OnLButtonUp(const QPoint& point);
  // A drag step of the held part; true when a part is held.
  bool OnDrag(unsigned flags, const QPoint& point);
  // The GL selection at the client point: the part under it becomes the held one (none: every
  // flag cleared). Makes the view's context current; false without a context.
  bool Pick(const QPoint& point);
  // The selection buffer's first size (4096); an overflowing pick grows it and runs again.
  void SetSelectBufferSize(int entries) { m_selectSize = entries > 0 ? entries : 1; }

  // The drags' steps, with the current and previous mouse positions.
  void DragAlongNormal(const double* origin, const double* unitNormal);
  void DragNormalHandle();
  void DragRing(const double* start, const double* unitAxis, double sign);

 private:
  bool BuildFrame(const double* chosenProjection, const double* originProjection, const double* cubeCentre);
  void SetRecords(const double* origin, const double* unitNormal);
  void Redraw() const;
  IPlexaCamera* Camera() const;
  // The mouse step from the previous to the current position in window coordinates (y up).
  void MouseStep(double* dx, double* dy) const;
  bool HandlesDrawn() const;
  void DrawQuad(bool scenePass, bool select) const;
  void DrawHandles(bool select);
  void DrawCentreSphere(void* quadric) const;
  void DrawNormalHandle(void* quadric) const;
  void DrawOriginSphere(void* quadric) const;
  void DrawRing(void* quadric, const double* start, const double* axis, double firstDegrees, double stepDegrees,
                const double* lineAxis, bool held) const;

  bool m_planeShown = false;
  bool m_handlesShown = false;
  vdPlaneRecord m_plane;
  vdPlaneRecord m_clip;
  double m_clamp[6] = {0, 0, 0, 0, 0, 0};
  double m_radius = 0.0;
  QPoint m_mouse[3];
  float m_transparency = 1.0f;
  bool m_grabbed = false;
  bool m_quadHeld = false;
  bool m_normalHeld = false;
  bool m_originHeld = false;
  bool m_ringAHeld = false;
  bool m_ringBHeld = false;
  bool m_centreHeld = false;
  double m_corners[4][3] = {};
  double m_centre[3] = {0, 0, 0};
  vdPlaneHandles m_handles;
  int m_selectSize = 4096;
  std::vector<unsigned> m_selectBuffer;
  std::function<void()> m_redraw;
  std::function<bool()> m_toolActive;
  std::function<IPlexaCamera*()> m_camera;
  std::function<int()> m_mouseMode;
  std::function<bool()> m_makeCurrent;
  std::function<void()> m_clipRefresh;
};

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
// Units: model units. Owned by its view; the redraw hook is the view's. User-interface thread
// only; the GL operations need the view's context current.
#pragma once

#include "plane/vdPlaneRecord.h"

#include <QPoint>

#include <functional>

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

  void ClearGrab();
  void Flip();
  void ToggleVisible();
  void SetVisible(bool planeShown, bool handlesShown);
  bool IsPlaneShown() const { return m_planeShown; }
  bool AreHandlesShown() const { return m_handlesShown; }
  void ReleaseQuad() { m_quadHeld = false; }
  // Moves the quad (corners and centre) so that it is centred on the plane origin; the plane
  // stays.
  void CentreQuadOnOrigin();
  bool IsGrabbed() const { return m_grabbed; }
  void SetTransparency(float transparency) { m_transparency = transparency; }
  float GetTransparency() const { return m_transparency; }

  // Draws the quad with its outline and corners (scene pass: depth only).
  void Draw(bool scenePass) const;
  // Manipulator handling; the handles are not pickable yet, so nothing is grabbed.
  bool OnLButtonDown(const QPoint& point);
  void OnLButtonUp(const QPoint& point);
  bool OnDrag(unsigned flags, const QPoint& point);

 private:
  bool BuildFrame(const double* chosenProjection, const double* originProjection, const double* cubeCentre);
  void SetRecords(const double* origin, const double* unitNormal);
  void Redraw() const;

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
  double m_corners[4][3] = {};
  double m_centre[3] = {0, 0, 0};
  std::function<void()> m_redraw;
  std::function<bool()> m_toolActive;
};

// vdCadOverlay: what an adapter draws over or under the model: the background gradients, the
// axis triads and the zoom-window rectangle it keeps for the drag feedback.
//
// The gradients are quads from the top edge down with 8-bit RGB stops, drawn with identity
// matrices at z = -1 after clearing colour and depth; every drawing saves and restores the GL
// state it changes. Owned by its adapter; reads the camera of the adapter's bound view.
// User-interface thread only, with the view's GL context current.
#pragma once

#include "cad/vdCadTarget.h"

#include <QPoint>

class vdCadOverlay {
 public:
  struct Stop {
    float y;  // -1 bottom edge .. 1 top edge
    unsigned char r, g, b;
  };

  explicit vdCadOverlay(const vdCadTarget* target) : m_target(target) {}

  // Clears colour and depth, then paints the stops (top first) over the viewport; clip planes 0
  // to 5, depth test, lighting and blending are off while it paints.
  static void DrawGradient(const Stop* stops, int count);
  // The three-stop gradient of the CATIA look (also the default adapter's background).
  static void DrawCatiaBackground();
  // The two-stop grey gradient of the Creo look.
  static void DrawProEBackground();
  // The triad at the camera's rotation centre: three lines 3 % of the volume height long.
  void DrawCentreTriad() const;
  // The triad in the lower-right corner: the camera's rotation, axes with cones and labels.
  void DrawCornerTriad() const;

  // The Creo drag feedback of a mode (1 rotate or, with spin, spin; 2 pan; 3 zoom; 4 zoom
  // window), from the press point to the camera's pointer, in window pixels: red lines, markers
  // (black, white and green points on top of each other) and the white zoom-window outline.
  void DrawProEFeedback(int mode, bool spin, const QPoint& press) const;
  // The white outline of a zoom window between two client points.
  void DrawZoomOutline(const QPoint& a, const QPoint& b) const;
  // The trackball of a CATIA or NX rotation: ball, pointer on the ball, rotation axis and cones.
  void DrawTrackball() const;

  void SetRectangle(const QPoint& a, const QPoint& b) {
    m_rect[0] = a;
    m_rect[1] = b;
  }
  QPoint GetRectangle(int corner) const { return m_rect[corner & 1]; }

 private:
  const vdCadTarget* m_target;
  QPoint m_rect[2];
};

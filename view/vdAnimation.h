// vdAnimation: the camera moves that bring a critical region (or a clipped selection) into view:
// turn towards a direction, pan a point to the middle, zoom to a box; each either at once or as a
// short sequence of frames whose number falls with the model's size.
//
// The moves write the camera's orientation matrix and view volume directly and call the redraw
// after every step (the owning view paints each step at once); there is no timer. Every move
// first checks the camera: without a viewport, with a half size of 0 or an empty, inverted or
// non-finite view volume it does nothing, and step counts are clamped before they become ints,
// so no move divides by zero or converts a huge double.
//
// Units: model units for points and boxes; angles in radians. One per 3-D view, owned by it.
// User-interface thread only.
#pragma once

#include <functional>

class IPlexaCamera;

class vdAnimation {
 public:
  // The most frames any one move takes (a far-out zoom of a tiny model would otherwise paint
  // thousands).
  static constexpr int kMaxSteps = 250;

  // facetCount > 0 derives the pan frames and the turn granularity from it; otherwise the
  // defaults (10 frames, 0.05) stay.
  explicit vdAnimation(int facetCount);
  virtual ~vdAnimation();

  // Called after every step; empty: nothing is redrawn.
  void SetRedraw(std::function<void()> redraw) { m_redraw = std::move(redraw); }
  // The facet count of the active document (zoom frames are cut to 6 above 120,000); empty: the
  // count given at construction.
  void SetFacetCountSource(std::function<long long()> source) { m_facets = std::move(source); }

  int GetSteps() const { return m_steps; }
  double GetStep() const { return m_step; }
  const double* GetDirection() const { return m_direction; }
  // x, y, z, w.
  const double* GetRotation() const { return m_rotation; }
  void SetDirection(double x, double y, double z);

  // Turns the camera so that the current direction becomes d (unit).
  void Turn(IPlexaCamera* camera, const double* d, bool animate);
  // As Turn, with the half angle a/2 replaced by a/2 + pi/2 (a/2 <= pi/4) or a/2 - pi/2; the
  // current direction stays.
  void TurnToRegion(IPlexaCamera* camera, const double* d, bool animate);
  // Moves point c to the middle of the view.
  void Pan(IPlexaCamera* camera, const double* c, bool animate);
  // Moves every edge of the view volume the fraction of the way to +-a, a half the box
  // diagonal (box: minimum x, y, z, maximum x, y, z).
  void Zoom(IPlexaCamera* camera, const double* box, double fraction, bool animate);

  // The number of frames the last move drew (tests).
  int GetLastStepCount() const { return m_lastSteps; }

  // True when the camera can be moved at all.
  static bool CanMove(const IPlexaCamera* camera);

 private:
  void TurnBy(IPlexaCamera* camera, const double* d, double half, bool animate);
  void Redraw();
  long long FacetCount() const;

  int m_steps = 10;
  double m_step = 0.05;
  double m_direction[3] = {0, 0, 1};
  double m_rotation[4] = {0, 0, 0, 1};
  int m_facetCount = 0;
  int m_lastSteps = 0;
  std::function<void()> m_redraw;
  std::function<long long()> m_facets;
};

// The camera of a view: orientation, view volume, projection, and the pointer and pick state
// that the navigation code shares with it.
//
// Units: model units for the orientation's translation, the view volume, the half size and the
// centres; pixels for width, height and pointer positions. Coordinate conventions:
// - orientation: the model-view matrix, 16 doubles column-major (elements 0, 4, 8 the screen's
//   right axis in model coordinates, 1, 5, 9 its up axis, 2, 6, 10 the axis towards the eye,
//   12, 13, 14 the translation); the eye space origin is the middle of the view volume;
// - Project and Unproject use OpenGL window coordinates: x to the right, y upwards from the
//   bottom row, depth 0 (near) to 1 (far);
// - operations taking a mouse position (PickPoint, CentreAtScreenPoint, TrackPointer) use
//   client pixels: y downwards from the top row.
// The public fields may be read and written directly; the next Apply, Project or render uses
// them. Owned by its view. Not thread-safe.
#pragma once

class IPlexaCamera {
 public:
  virtual ~IPlexaCamera() = default;

  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;

  // useRecord false (or a null record): the default isometric orientation around the rotation
  // centre, seen from (1, 1, 1) with +Z up and +Y towards the right (a proper rotation). Otherwise the 16 doubles are the new orientation; a record whose translation is
  // exactly zero names a rotation only and gets the translation that keeps the rotation centre
  // in the middle of the view. A record with a non-finite element is refused.
  virtual void SetOrientation(bool useRecord, const double* record16 = nullptr) = 0;
  virtual void GetOrientation(double* record16) const = 0;

  virtual void TogglePerspective() = 0;
  virtual bool IsPerspective() const = 0;

  // Model point to window coordinates (x, y, depth); false when the camera has no valid
  // projection (empty view volume or viewport) or the point lies at the eye.
  virtual bool Project(const float* model, float* window) const = 0;
  // Window coordinates (x, y, depth) to the model point; false as for Project.
  virtual bool Unproject(const float* window, float* model) const = 0;

  // Loads viewport, projection and model-view into the current GL context; does nothing when
  // the camera has no valid projection.
  virtual void Apply() = 0;

  // Makes (x, y, z) the rotation centre and moves it to the middle of the view, keeping the
  // rotation and the view volume.
  virtual void SetCentre(double x, double y, double z) = 0;
  // Picks the model point under the client pixel and centres on it; false when nothing is hit.
  virtual bool CentreAtScreenPoint(int x, int y) = 0;
  // Model point of the nearest visible facet under the client pixel; false when none.
  virtual bool PickPoint(int x, int y, double* model) = 0;

  // flag 0: point holds the window position (x, y) of a pick to come and any held hint is
  // dropped; flag 1: point is the model point found there and the hint becomes valid. False
  // for a null point or another flag.
  virtual bool SetPickHint(int flag, const double* point) = 0;

  // Remembers the pointer position (client pixels); the previous one moves to lastPointer.
  virtual void TrackPointer(int x, int y) = 0;
  // Turns the view by degrees about an axis in eye space through the middle of the view; a null
  // axis does nothing.
  virtual void Rotate(double degrees, double ax, double ay, double az) = 0;

  // --- state shared with the navigation code ---
  double orientation[16];
  // View volume in eye units; the drawn volume is widened about its middle to the viewport's
  // aspect so the model is never distorted.
  double left = -1.0, right = 1.0, bottom = -1.0, top = 1.0;
  // Half the model's extent the camera was set up with (half the scene box diagonal).
  double halfSize = 1.0;
  double centre[3] = {0, 0, 0};        // rotation centre (model units)
  double storedCentre[3] = {0, 0, 0};  // the scene box centre at set-up
  int width = 0, height = 0;           // viewport in pixels
  int pointer[2] = {0, 0};             // last tracked pointer (client pixels)
  int lastPointer[2] = {0, 0};         // the one before
  double panOffset[3] = {0, 0, 0};     // accumulated pan in eye space, kept by the navigation
  int viewportCentre[2] = {0, 0};      // stored by the navigation code
  bool pickHintValid = false;
  double pickHintPoint[3] = {0, 0, 0};  // model point of the hint
  double pickHintWindow[2] = {0, 0};    // its window position (client pixels)
};

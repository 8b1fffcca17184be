// The library's camera (IPlexaCamera): projection arithmetic, set-up from the scene's box,
// picking by casting a ray into the scene.
//
// No GL calls here, so every operation but Apply is testable without a context; Apply hands
// the matrices to plxGl. A camera whose scene is empty, or whose box is a single point, keeps
// its state: nothing is divided by a zero extent. Owned by its view; keeps a non-owning pointer
// to the view's current scene. Not thread-safe.
#pragma once

#include <vector>

#include "IPlexaCamera.h"
#include "PlexaTypes.h"
#include "plxBox.h"

class IPlexaScene;
struct plxSceneHit;

class plxCamera : public IPlexaCamera {
 public:
  plxCamera();

  int GetWidth() const override { return width; }
  int GetHeight() const override { return height; }
  void SetOrientation(bool useRecord, const double* record16 = nullptr) override;
  void GetOrientation(double* record16) const override;
  void TogglePerspective() override { m_perspective = !m_perspective; }
  bool IsPerspective() const override { return m_perspective; }
  bool Project(const float* model, float* window) const override;
  bool Unproject(const float* window, float* model) const override;
  void Apply() override;
  void SetCentre(double x, double y, double z) override;
  bool CentreAtScreenPoint(int x, int y) override;
  bool PickPoint(int x, int y, double* model) override;
  bool SetPickHint(int flag, const double* point) override;
  void TrackPointer(int x, int y) override;
  void Rotate(double degrees, double ax, double ay, double az) override;

  // --- used by the view and the selectors ---
  // Viewport size; sizes below 1 are ignored.
  void SetViewport(int w, int h);
  // The scene to set up from and pick in (not owned; null allowed). Sets up at once.
  void SetScene(const IPlexaScene* scene);
  // Sets the camera up again when the scene's box changed since the last set-up: centre and
  // stored centre at the box centre, half size half its diagonal, view volume +-half size,
  // default orientation, no pan. An empty or single-point box changes nothing.
  void Sync();
  // Clip planes in model coordinates (four doubles each) that picking honours.
  void SetClipPlanes(const double* planes, int count);
  const std::vector<double>& GetClipPlanes() const { return m_clipPlanes; }
  // Projection and model-view as loaded by Apply; false when no valid projection exists.
  bool BuildMatrices(double* projection, double* modelview) const;
  // Pick under the client pixel: shaded modes hit facets; in point mode the nearest vertex
  // drawn within a few pixels of it.
  bool PickNode(int x, int y, int drawMode, plxSceneHit* hit) const;
  // Pick ray through the client pixel in model coordinates.
  bool PixelRay(double x, double y, double* origin, double* direction) const;

 private:
  bool EffectiveVolume(double* l, double* r, double* b, double* t) const;
  void DepthRange(const double* modelview, double* zMin, double* zMax, double* span) const;
  bool Combined(double* pm) const;

  bool m_perspective = false;
  const IPlexaScene* m_scene = nullptr;
  plxBox m_setupBox;
  std::vector<double> m_clipPlanes;
};

// Draw callbacks of a view, called while it renders a frame.
//
// OnDrawScene runs in the scene pass, before the scene's own nodes (which its clip planes
// also cut), with the camera's matrices loaded and depth testing on; OnDrawOverlay runs in the pass after it,
// with the camera's matrices loaded again. A listener restores the GL state it changes. Registered listeners
// are not owned by the view.
#pragma once

class IPlexaViewListener {
 public:
  virtual ~IPlexaViewListener() = default;
  virtual void OnDrawScene() = 0;
  virtual void OnDrawOverlay() = 0;
};

// What a view needs of the window it draws for: making that window's GL context current.
//
// Implemented by the caller (for example over a QOpenGLWidget); not owned by the view. A view
// created without a window draws into whatever context is current.
#pragma once

class IPlexaWindow {
 public:
  virtual ~IPlexaWindow() = default;
  // True when the window's context is current afterwards.
  virtual bool MakeCurrent() = 0;
};

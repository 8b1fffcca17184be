// A viewer: draws one scene through its camera and lights into a window's GL context, calls
// its listeners while it does, and can keep the frame as an image.
//
// Created by IPlexaApi::CreateView; the caller owns it. The scene, lights, listeners and the
// window are not owned. Render passes: 0 the scene pass (OnDrawScene, then the
// scene's nodes), 1 the overlay pass (OnDrawOverlay). The colour buffer is never cleared (the
// caller paints the background); the depth buffer is cleared before the scene pass.
// User-interface thread only.
#pragma once

#include "PlexaTypes.h"

class IPlexaCamera;
class IPlexaLight;
class IPlexaScene;
class IPlexaViewListener;

class IPlexaView {
 public:
  virtual ~IPlexaView() = default;

  virtual EnumPlexaError Initialize() = 0;
  virtual void SetScene(IPlexaScene* scene) = 0;
  virtual IPlexaScene* GetScene() const = 0;

  // Makes the window's context current, then draws passes firstPass to lastPass (0, 1 for a
  // whole frame). skipNodes true leaves the scene's own nodes out (the callbacks still run).
  // In off-screen mode the finished frame is read back into the view's image.
  virtual void Render(bool skipNodes, int firstPass, int lastPass) = 0;
  // The same into whatever context is current (printing), without read-back.
  virtual void RenderToCurrentContext(bool skipNodes, int firstPass, int lastPass) = 0;

  // Lights take the GL light numbers 0, 1, ... in the order added; a light added twice counts
  // once. Callers that set a GL light themselves use a number above the view's lights.
  virtual void AddLight(IPlexaLight* light) = 0;
  virtual void RemoveLight(IPlexaLight* light) = 0;
  virtual void AddViewListener(IPlexaViewListener* listener) = 0;
  virtual void RemoveViewListener(IPlexaViewListener* listener) = 0;

  virtual IPlexaCamera* GetCamera() = 0;
  // Viewport size in pixels; a width or height below 1 is ignored.
  virtual void Resize(int width, int height) = 0;

  // EnumPlexaDrawWhat; other values are ignored. Shaded at creation.
  virtual void SetDrawMode(int mode) = 0;
  virtual int GetDrawMode() const = 0;
  // Off at creation.
  virtual void ToggleBackFaceCulling() = 0;
  virtual bool IsBackFaceCulling() const = 0;
  // Whether Render draws the scene's own nodes (on at creation). A caller whose listener draws
  // the model itself (with its own colours or transparency) switches them off; the scene then
  // still gives bounds and picking.
  virtual void SetNodesDrawn(bool drawn) = 0;
  virtual bool AreNodesDrawn() const = 0;

  // True when the window's context (or, without a window, some context) is current.
  virtual bool MakeCurrent() = 0;

  // Off-screen mode: every Render also reads the frame back into the view's image.
  virtual void SetOffscreen(bool offscreen) = 0;
  virtual bool IsOffscreen() const = 0;
  // The last frame read back: width x height pixels of red, green, blue, alpha bytes, bottom
  // row first; valid until ReleaseImage or the next read-back. Null when there is none.
  virtual const unsigned char* GetImage(int* width, int* height) const = 0;
  virtual void ReleaseImage() = 0;
  // Reads the lower-left width x height pixels of the current context into a caller's buffer of
  // width x height x 3 bytes: red, green, blue, bottom row first.
  virtual EnumPlexaError ReadImage(unsigned char* rgb, int width, int height) const = 0;
};

// The library's viewer (IPlexaView) over OpenGL 1.1.
//
// Owns its camera and the read-back image; the scene, lights, listeners and window are the
// caller's. GL work happens only inside Render, RenderToCurrentContext and ReadImage, on the
// context current then. User-interface thread only.
#pragma once

#include <vector>

#include "IPlexaView.h"
#include "plxCamera.h"

class IPlexaWindow;

// Render makes the window's context current, draws, and in offscreen mode copies the frame into
// m_image; RenderToCurrentContext draws the same passes on whatever context is current and never
// touches m_image.
class plxView : public IPlexaView {
 public:
  explicit plxView(IPlexaWindow* window);
  ~plxView() override;

  EnumPlexaError Initialize() override;
  void SetScene(IPlexaScene* scene) override;
  IPlexaScene* GetScene() const override { return m_scene; }
  void Render(bool skipNodes, int firstPass, int lastPass) override;
  void RenderToCurrentContext(bool skipNodes, int firstPass, int lastPass) override;
  void AddLight(IPlexaLight* light) override;
  void RemoveLight(IPlexaLight* light) override;
  void AddViewListener(IPlexaViewListener* listener) override;
  void RemoveViewListener(IPlexaViewListener* listener) override;
  IPlexaCamera* GetCamera() override;
  void Resize(int width, int height) override { m_camera.SetViewport(width, height); }
  // Values other than the three known modes are ignored and the current mode stays.
  void SetDrawMode(int mode) override;
  int GetDrawMode() const override { return m_drawMode; }
  void ToggleBackFaceCulling() override { m_cullBackFaces = !m_cullBackFaces; }
  bool IsBackFaceCulling() const override { return m_cullBackFaces; }
  void SetNodesDrawn(bool drawn) override { m_nodesDrawn = drawn; }
  bool AreNodesDrawn() const override { return m_nodesDrawn; }
  bool MakeCurrent() override;
  void SetOffscreen(bool offscreen) override { m_offscreen = offscreen; }
  bool IsOffscreen() const override { return m_offscreen; }
  const unsigned char* GetImage(int* width, int* height) const override;
  void ReleaseImage() override;
  // Reads three bytes per pixel from the current context into the caller's buffer, independent of
  // m_image, which holds four.
  EnumPlexaError ReadImage(unsigned char* rgb, int width, int height) const override;

  // Unlike GetCamera, does not sync with the scene; call GetCamera first when the scene may have
  // changed.
  plxCamera* GetPlxCamera() { return &m_camera; }

 private:
  // Pass 0 is the scene, pass 1 the overlay; the range is clamped to these, so 0 to 5 runs both.
  void DrawPasses(bool skipNodes, int firstPass, int lastPass);
  void LoadLights() const;

  // May be null; drawing then needs a context that is already current.
  IPlexaWindow* m_window;
  IPlexaScene* m_scene = nullptr;
  plxCamera m_camera;
  // Without nulls or duplicates; only the first eight are used.
  std::vector<IPlexaLight*> m_lights;
  std::vector<IPlexaViewListener*> m_listeners;
  int m_drawMode = PLX_DRAW_SHADED;
  bool m_cullBackFaces = false;
  bool m_nodesDrawn = true;
  bool m_offscreen = false;
  bool m_initialized = false;
  std::vector<unsigned char> m_image;
  // 0 means no image is held, and GetImage then returns null.
  int m_imageWidth = 0;
  int m_imageHeight = 0;
};

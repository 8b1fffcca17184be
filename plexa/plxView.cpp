#include "plxView.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>

#include "IPlexaLight.h"
#include "IPlexaScene.h"
#include "IPlexaViewListener.h"
#include "IPlexaWindow.h"
#include "plxGl.h"
#include "plxSceneRenderer.h"

namespace {
// GL guarantees eight lights.
constexpr int kMaxLights = 8;
}  // namespace

plxView::plxView(IPlexaWindow* window) : m_window(window) {}

plxView::~plxView() = default;

EnumPlexaError plxView::Initialize() {
  m_initialized = true;
  return PLX_OK;
}

void plxView::SetScene(IPlexaScene* scene) {
  m_scene = scene;
  m_camera.SetScene(scene);
}

IPlexaCamera* plxView::GetCamera() {
  // The scene may have grown since the last frame (a model loaded after the view was shown).
  m_camera.Sync();
  return &m_camera;
}

void plxView::AddLight(IPlexaLight* light) {
  if (!light || std::find(m_lights.begin(), m_lights.end(), light) != m_lights.end()) return;
  m_lights.push_back(light);
}

void plxView::RemoveLight(IPlexaLight* light) {
  m_lights.erase(std::remove(m_lights.begin(), m_lights.end(), light), m_lights.end());
}

void plxView::AddViewListener(IPlexaViewListener* listener) {
  if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return;
  m_listeners.push_back(listener);
}

void plxView::RemoveViewListener(IPlexaViewListener* listener) {
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void plxView::SetDrawMode(int mode) {
  if (mode == PLX_DRAW_POINTS || mode == PLX_DRAW_WIREFRAME || mode == PLX_DRAW_SHADED) m_drawMode = mode;
}

bool plxView::MakeCurrent() {
  if (m_window && !m_window->MakeCurrent()) return false;
  return plxGl::HasContext();
}

void plxView::LoadLights() const {
  // Light parameters stay set after the frame, so the listeners and the caller's own drawing
  // (which switch lights 0 and 1 on themselves) find them configured. Positions are given
  // with an identity model-view: the lights are fixed to the viewer.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const int count = std::min<int>(static_cast<int>(m_lights.size()), kMaxLights);
  for (int i = 0; i < count; ++i) {
    const GLenum id = GL_LIGHT0 + i;
    float v[4];
    m_lights[i]->GetAmbient(v);
    glLightfv(id, GL_AMBIENT, v);
    m_lights[i]->GetDiffuse(v);
    glLightfv(id, GL_DIFFUSE, v);
    m_lights[i]->GetSpecular(v);
    glLightfv(id, GL_SPECULAR, v);
    m_lights[i]->GetPosition(v);
    glLightfv(id, GL_POSITION, v);
  }
  glPopMatrix();
}

void plxView::DrawPasses(bool skipNodes, int firstPass, int lastPass) {
  m_camera.Sync();
  double projection[16], modelview[16];
  if (!m_camera.BuildMatrices(projection, modelview)) return;  // empty volume or viewport
  LoadLights();
  for (int pass = std::max(firstPass, 0); pass <= std::min(lastPass, 1); ++pass) {
    plxGl::LoadCamera(projection, modelview, m_camera.width, m_camera.height);
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    if (m_cullBackFaces) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
    } else {
      glDisable(GL_CULL_FACE);
    }
    if (pass == 0) {
      glClear(GL_DEPTH_BUFFER_BIT);
      for (IPlexaViewListener* l : m_listeners) l->OnDrawScene();
      // Picking honours the clip planes the frame was drawn with.
      std::vector<double> planes;
      plxGl::ReadClipPlanes(modelview, &planes);
      m_camera.SetClipPlanes(planes.data(), static_cast<int>(planes.size() / 4));
      // The nodes come after the listeners, so that the clip planes they enabled cut the
      // nodes too and geometry a listener drew already keeps its colours (depth test "less").
      if (!skipNodes && m_nodesDrawn && m_scene) {
        // The view's lights are switched for its own nodes only; listeners keep the caller's.
        const int count = std::min<int>(static_cast<int>(m_lights.size()), kMaxLights);
        bool lit = false;
        for (int i = 0; i < count; ++i) {
          if (m_lights[i]->IsOn()) {
            glEnable(GL_LIGHT0 + i);
            lit = true;
          } else {
            glDisable(GL_LIGHT0 + i);
          }
        }
        plxSceneRenderer::Draw(*m_scene, m_drawMode, lit);
      }
    } else {
      for (IPlexaViewListener* l : m_listeners) l->OnDrawOverlay();
    }
    glPopAttrib();
  }
  // Leave the camera's matrices loaded: callers unproject with the current matrices.
  plxGl::LoadCamera(projection, modelview, m_camera.width, m_camera.height);
}

void plxView::Render(bool skipNodes, int firstPass, int lastPass) {
  if (!MakeCurrent()) return;
  DrawPasses(skipNodes, firstPass, lastPass);
  glFlush();
  if (!m_offscreen) return;
  const int w = m_camera.width, h = m_camera.height;
  if (w < 1 || h < 1) return;
  try {
    m_image.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  } catch (const std::bad_alloc&) {
    ReleaseImage();
    return;
  }
  if (plxGl::ReadPixels(w, h, 4, m_image.data())) {
    m_imageWidth = w;
    m_imageHeight = h;
  } else {
    ReleaseImage();
  }
}

void plxView::RenderToCurrentContext(bool skipNodes, int firstPass, int lastPass) {
  if (!plxGl::HasContext()) return;
  DrawPasses(skipNodes, firstPass, lastPass);
  glFlush();
}

const unsigned char* plxView::GetImage(int* width, int* height) const {
  if (width) *width = m_imageWidth;
  if (height) *height = m_imageHeight;
  return m_imageWidth > 0 ? m_image.data() : nullptr;
}

void plxView::ReleaseImage() {
  std::vector<unsigned char>().swap(m_image);
  m_imageWidth = m_imageHeight = 0;
}

EnumPlexaError plxView::ReadImage(unsigned char* rgb, int width, int height) const {
  if (!rgb) return PLX_ERR_NULL_ARGUMENT;
  if (width < 1 || height < 1) return PLX_ERR_BAD_SIZE;
  if (!plxGl::HasContext()) return PLX_ERR_NO_CONTEXT;
  return plxGl::ReadPixels(width, height, 3, rgb) ? PLX_OK : PLX_ERR_NO_CONTEXT;
}

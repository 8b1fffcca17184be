// Rendering through a real GL context (Mesa under Xvfb): an off-screen frame of a shaded plate
// read back as an image, the listener passes, the matrices the camera loads, clip planes seen by
// picking, back-face culling, and frames of cameras that cannot project.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Plexa.h"
#include "plxMatrix.h"
#include "plxTestScenes.h"
#include "plxView.h"
#include "vdTestApp.h"

namespace {

const double kLookDownZ[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const double kLookUpZ[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
constexpr int kW = 160, kH = 120;
const unsigned char kBackground[3] = {25, 50, 200};

// A compatibility-profile context on an off-screen surface, drawing into a framebuffer object
// of kW x kH with a depth buffer; it is also the window the views make current.
class GlWindow : public IPlexaWindow {
 public:
  GlWindow() {
    vdtest::EnsureApp();
    QSurfaceFormat fmt;
    fmt.setRenderableType(QSurfaceFormat::OpenGL);
    fmt.setProfile(QSurfaceFormat::CompatibilityProfile);
    fmt.setDepthBufferSize(24);
    // Both need the application object, so they are made only now.
    m_surface = std::make_unique<QOffscreenSurface>();
    m_context = std::make_unique<QOpenGLContext>();
    m_surface->setFormat(fmt);
    m_surface->create();
    m_context->setFormat(fmt);
    if (!m_context->create() || !m_context->makeCurrent(m_surface.get())) return;
    m_fbo = std::make_unique<QOpenGLFramebufferObject>(kW, kH, QOpenGLFramebufferObject::Depth);
    m_ok = m_fbo->isValid() && m_fbo->bind();
  }
  ~GlWindow() override {
    if (m_context->makeCurrent(m_surface.get())) m_fbo.reset();
    m_context->doneCurrent();
  }
  bool ok() const { return m_ok; }
  bool MakeCurrent() override {
    ++makeCurrentCalls;
    return m_context->makeCurrent(m_surface.get()) && m_fbo && m_fbo->bind();
  }
  void ClearToBackground() {
    glClearColor(kBackground[0] / 255.0f, kBackground[1] / 255.0f, kBackground[2] / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  int makeCurrentCalls = 0;

 private:
  std::unique_ptr<QOffscreenSurface> m_surface;
  std::unique_ptr<QOpenGLContext> m_context;
  std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
  bool m_ok = false;
};

class Listener : public IPlexaViewListener {
 public:
  void OnDrawScene() override {
    calls.push_back("scene");
    if (onScene) onScene();
  }
  void OnDrawOverlay() override {
    calls.push_back("overlay");
    if (onOverlay) onOverlay();
  }
  std::vector<std::string> calls;
  std::function<void()> onScene, onOverlay;
};

// The program's two shared lights.
void AddProgramLights(IPlexaApi* api, IPlexaView* view, std::vector<std::unique_ptr<IPlexaLight>>* keep) {
  const float ambient[4] = {0.22f, 0.22f, 0.22f, 0.6f}, diffuse[4] = {0.53f, 0.53f, 0.53f, 1};
  const float specular[4] = {0.3f, 0.3f, 0.3f, 1};
  const float pos[2][4] = {{10, 20, 30, 0}, {-10, -20, -30, 0}};
  for (const auto& p : pos) {
    keep->emplace_back(api->CreateLight());
    IPlexaLight* l = keep->back().get();
    l->SetAmbient(ambient);
    l->SetDiffuse(diffuse);
    l->SetSpecular(specular);
    l->SetPosition(p);
    view->AddLight(l);
  }
}

class plxRenderGl : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<GlWindow>();
    ASSERT_TRUE(window->ok()) << "no GL context with a framebuffer object";
    ASSERT_EQ(PlexaInit(&api), PLX_OK);
    view.reset(api->CreateView(window.get()));
    ASSERT_EQ(view->Initialize(), PLX_OK);
    view->Resize(kW, kH);
    scene.reset(plxtest::MakePlateScene(10, 2));
    view->SetScene(scene.get());
    view->AddViewListener(&listener);
    AddProgramLights(api, view.get(), &lights);
    view->GetCamera()->SetOrientation(true, kLookDownZ);
  }
  void TearDown() override {
    view.reset();
    window.reset();
  }
  // Pixel (x, y) in GL window coordinates of an RGBA image, bottom row first.
  static const unsigned char* At(const unsigned char* rgba, int x, int y) {
    return rgba + 4 * (static_cast<size_t>(y) * kW + x);
  }
  static bool IsBackground(const unsigned char* px) {
    return std::abs(px[0] - kBackground[0]) <= 1 && std::abs(px[1] - kBackground[1]) <= 1 &&
           std::abs(px[2] - kBackground[2]) <= 1;
  }
  static bool IsGreyPlate(const unsigned char* px) {
    return px[0] > 60 && std::abs(px[0] - px[1]) <= 2 && std::abs(px[1] - px[2]) <= 2;
  }
  // Renders one off-screen frame over the background; the image stays in the view.
  const unsigned char* RenderFrame() {
    EXPECT_TRUE(view->MakeCurrent());
    window->ClearToBackground();
    view->SetOffscreen(true);
    view->Render(false, 0, 1);
    int w = 0, h = 0;
    const unsigned char* img = view->GetImage(&w, &h);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    return img;
  }
  // Window pixel (GL coordinates) of a model point, through the camera.
  void WindowPixel(float x, float y, float z, int* px, int* py) {
    const float m[3] = {x, y, z};
    float w[3];
    ASSERT_TRUE(view->GetCamera()->Project(m, w));
    *px = static_cast<int>(std::floor(w[0]));
    *py = static_cast<int>(std::floor(w[1]));
  }

  std::unique_ptr<GlWindow> window;
  IPlexaApi* api = nullptr;
  std::unique_ptr<IPlexaView> view;
  std::unique_ptr<plxScene> scene;
  std::vector<std::unique_ptr<IPlexaLight>> lights;
  Listener listener;
};

TEST_F(plxRenderGl, ShadedPlateOffscreenImage) {
  const unsigned char* img = RenderFrame();
  ASSERT_NE(img, nullptr);
  EXPECT_GE(window->makeCurrentCalls, 2);

  // The plate covers exactly what the camera projects: points just inside its top face are
  // grey and lit, points just outside show the background.
  struct Probe {
    const char* name;
    float x, y;
    bool plate;
  } probes[] = {
      {"middle", 5, 5, true},
      {"near corner (0, 0)", 0.4f, 0.4f, true},
      {"near corner (10, 10)", 9.6f, 9.6f, true},
      {"left of plate", -0.6f, 5, false},
      {"above plate", 5, 10.6f, false},
      {"beyond corner", 10.6f, -0.6f, false},
  };
  for (const Probe& p : probes) {
    int px = 0, py = 0;
    WindowPixel(p.x, p.y, 2, &px, &py);
    ASSERT_TRUE(px >= 0 && px < kW && py >= 0 && py < kH) << p.name;
    const unsigned char* c = At(img, px, py);
    if (p.plate)
      EXPECT_TRUE(IsGreyPlate(c)) << p.name << " " << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
    else
      EXPECT_TRUE(IsBackground(c)) << p.name << " " << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
  }
  EXPECT_TRUE(IsBackground(At(img, 0, 0)));
  EXPECT_TRUE(IsBackground(At(img, kW - 1, kH - 1)));

  // The caller's RGB read-back holds the same frame.
  std::vector<unsigned char> rgb(static_cast<size_t>(kW) * kH * 3);
  ASSERT_EQ(view->ReadImage(rgb.data(), kW, kH), PLX_OK);
  for (int i = 0; i < kW * kH; ++i)
    for (int c = 0; c < 3; ++c) ASSERT_EQ(rgb[3 * i + c], img[4 * i + c]) << "pixel " << i;

  // Saved for a look: rows turned top-down as image files expect.
  QImage picture(img, kW, kH, kW * 4, QImage::Format_RGBA8888);
  const QString path = QString(vdtest::OutputDir()) + "/plexa_shaded_plate.png";
  ASSERT_TRUE(picture.mirrored(false, true).save(path));
  EXPECT_TRUE(QImage(path).size() == QSize(kW, kH));

  view->ReleaseImage();
  EXPECT_EQ(view->GetImage(nullptr, nullptr), nullptr);
  // Back on screen: a frame is drawn but not kept.
  view->SetOffscreen(false);
  view->Render(false, 0, 1);
  EXPECT_EQ(view->GetImage(nullptr, nullptr), nullptr);
}

TEST_F(plxRenderGl, DrawModesAndLights) {
  // (7, 3) lies on no edge of the plate seen from above (the quads' diagonals run along x = y),
  // so only a filled drawing covers it; the corner (10, 10) is a vertex and drawn in every mode.
  struct Case {
    const char* name;
    int mode;
    bool interiorDrawn;
  } cases[] = {
      {"shaded", PLX_DRAW_SHADED, true},
      {"wireframe", PLX_DRAW_WIREFRAME, false},
      {"points", PLX_DRAW_POINTS, false},
  };
  for (const Case& c : cases) {
    view->SetDrawMode(c.mode);
    const unsigned char* img = RenderFrame();
    ASSERT_NE(img, nullptr) << c.name;
    int px = 0, py = 0;
    WindowPixel(7, 3, 2, &px, &py);
    EXPECT_EQ(!IsBackground(At(img, px, py)), c.interiorDrawn) << c.name;
    // The vertex at (10, 10, 2) is drawn on the pixel it projects to, or a neighbour of it.
    WindowPixel(10, 10, 2, &px, &py);
    bool drawn = false;
    for (int dy = -1; dy <= 0; ++dy)
      for (int dx = -1; dx <= 0; ++dx) drawn = drawn || !IsBackground(At(img, px + dx, py + dy));
    EXPECT_TRUE(drawn) << c.name;
  }

  // Shading follows the light: one light head-on lights the top face brighter than the same
  // light grazing it.
  view->SetDrawMode(PLX_DRAW_SHADED);
  lights[1]->SwitchOff();
  const float headOn[4] = {0, 0, 1, 0}, grazing[4] = {1, 0, 0.05f, 0};
  lights[0]->SetPosition(headOn);
  const int bright = RenderFrame()[4 * (kH / 2 * kW + kW / 2)];
  lights[0]->SetPosition(grazing);
  const int dim = RenderFrame()[4 * (kH / 2 * kW + kW / 2)];
  EXPECT_GT(bright, dim + 50) << bright << " vs " << dim;
}

TEST_F(plxRenderGl, PassesAndLoadedMatrices) {
  // In the scene pass the camera's matrices are loaded: GLU's projection of a model point
  // with them agrees with the camera's own Project.
  double glProjection[16] = {}, glModelview[16] = {};
  int glViewport[4] = {};
  listener.onScene = [&] {
    glGetDoublev(GL_PROJECTION_MATRIX, glProjection);
    glGetDoublev(GL_MODELVIEW_MATRIX, glModelview);
    glGetIntegerv(GL_VIEWPORT, glViewport);
  };
  view->GetCamera()->Rotate(20, 1, 1, 0);
  view->GetCamera()->TogglePerspective();
  RenderFrame();
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"scene", "overlay"}));
  EXPECT_EQ(glViewport[2], kW);
  EXPECT_EQ(glViewport[3], kH);
  const float points[][3] = {{5, 5, 1}, {0, 0, 0}, {10, 10, 2}, {3, 8, 0}};
  for (const auto& p : points) {
    double gx, gy, gz;
    ASSERT_EQ(gluProject(p[0], p[1], p[2], glModelview, glProjection, glViewport, &gx, &gy, &gz), GL_TRUE);
    float w[3];
    ASSERT_TRUE(view->GetCamera()->Project(p, w));
    EXPECT_NEAR(w[0], gx, 1e-3);
    EXPECT_NEAR(w[1], gy, 1e-3);
    EXPECT_NEAR(w[2], gz, 1e-5);
  }

  listener.calls.clear();
  view->Render(false, 1, 1);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"overlay"}));
  listener.calls.clear();
  view->RenderToCurrentContext(false, 0, 0);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"scene"}));
}

TEST_F(plxRenderGl, ListenerDrawingAndSceneNodes) {
  // A listener that draws the model itself keeps its colours where the nodes lie too, and a
  // caller can leave the nodes out altogether.
  auto drawRedTop = [] {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex3f(0, 0, 2);
    glVertex3f(10, 0, 2);
    glVertex3f(10, 10, 2);
    glVertex3f(0, 10, 2);
    glEnd();
    glPopAttrib();
  };
  struct Case {
    const char* name;
    bool nodes;
    bool listenerDraws;
    const char* expect;  // "red", "grey" or "background"
  } cases[] = {
      {"nodes only", true, false, "grey"},
      {"listener and nodes", true, true, "red"},
      {"listener only", false, true, "red"},
      {"neither", false, false, "background"},
  };
  for (const Case& c : cases) {
    view->SetNodesDrawn(c.nodes);
    listener.onScene = c.listenerDraws ? std::function<void()>(drawRedTop) : nullptr;
    const unsigned char* img = RenderFrame();
    ASSERT_NE(img, nullptr);
    int px = 0, py = 0;
    WindowPixel(7, 3, 2, &px, &py);
    const unsigned char* p = At(img, px, py);
    const std::string e = c.expect;
    if (e == "red")
      EXPECT_TRUE(p[0] > 200 && p[1] < 30 && p[2] < 30) << c.name;
    else if (e == "grey")
      EXPECT_TRUE(IsGreyPlate(p)) << c.name;
    else
      EXPECT_TRUE(IsBackground(p)) << c.name;
  }
  // Skipping the nodes for one frame does not switch them off.
  view->SetNodesDrawn(true);
  listener.onScene = nullptr;
  window->ClearToBackground();
  view->Render(true, 0, 1);
  int w = 0, h = 0;
  const unsigned char* img = view->GetImage(&w, &h);
  ASSERT_NE(img, nullptr);
  EXPECT_TRUE(IsBackground(At(img, kW / 2, kH / 2)));
  EXPECT_TRUE(view->AreNodesDrawn());
}

TEST_F(plxRenderGl, ClipPlanesOfTheFrameCutNodesAndPicking) {
  // The listener clips away z > 1 in the scene pass, as the clip-plane widget does.
  listener.onScene = [] {
    const double keepBelowOne[4] = {0, 0, -1, 1};
    glClipPlane(GL_CLIP_PLANE0, keepBelowOne);
    glEnable(GL_CLIP_PLANE0);
  };
  RenderFrame();
  plxPointSelector picker;
  picker.SetWindowForSelection(view.get());
  ASSERT_TRUE(picker.Select(kW / 2, kH / 2, view->GetDrawMode(), 255));
  float p[3];
  ASSERT_EQ(picker.GetSelectionModelPoint(p), 0);
  EXPECT_NEAR(p[2], 0.0f, 1e-5);  // through the cut to the bottom face
  // The frame's own state is restored afterwards.
  EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));

  // Cutting away x < 5 as well leaves the left half of the plate undrawn and unpickable.
  listener.onScene = [] {
    const double keepRight[4] = {1, 0, 0, -5};
    glClipPlane(GL_CLIP_PLANE1, keepRight);
    glEnable(GL_CLIP_PLANE1);
  };
  const unsigned char* img = RenderFrame();
  ASSERT_NE(img, nullptr);
  int px = 0, py = 0;
  WindowPixel(3, 5, 2, &px, &py);
  EXPECT_TRUE(IsBackground(At(img, px, py)));
  EXPECT_FALSE(picker.Select(px, kH - 1 - py, view->GetDrawMode(), 255));
  WindowPixel(7, 5, 2, &px, &py);
  EXPECT_TRUE(IsGreyPlate(At(img, px, py)));
  EXPECT_TRUE(picker.Select(px, kH - 1 - py, view->GetDrawMode(), 255));

  listener.onScene = nullptr;
  RenderFrame();
  ASSERT_TRUE(picker.Select(kW / 2, kH / 2, view->GetDrawMode(), 255));
  ASSERT_EQ(picker.GetSelectionModelPoint(p), 0);
  EXPECT_NEAR(p[2], 2.0f, 1e-5);
}

TEST_F(plxRenderGl, BackFaceCullingHidesFacetsSeenFromBehind) {
  // One square facing +Z, looked at from below.
  auto* root = new plxBranchNode();
  root->AddChild(plxtest::MakeLeaf({{0, 0, 0, 10, 0, 0, 10, 10, 0}, {0, 0, 0, 10, 10, 0, 0, 10, 0}}));
  scene->SetRoot(root);
  view->GetCamera()->SetOrientation(true, kLookUpZ);
  const unsigned char* img = RenderFrame();
  ASSERT_NE(img, nullptr);
  EXPECT_TRUE(IsGreyPlate(At(img, kW / 2, kH / 2)));
  view->ToggleBackFaceCulling();
  img = RenderFrame();
  ASSERT_NE(img, nullptr);
  EXPECT_TRUE(IsBackground(At(img, kW / 2, kH / 2)));
}

TEST_F(plxRenderGl, DegenerateCamerasDrawNothingHarmful) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    bool listenersRun;
  } cases[] = {
      {"empty scene", [this] { scene->SetRoot(nullptr); }, true},
      {"zero-width volume", [this] { view->GetCamera()->left = view->GetCamera()->right; }, false},
      {"NaN volume", [this] { view->GetCamera()->top = std::nan(""); }, false},
  };
  for (const Case& c : cases) {
    SetUp();
    c.spoil();
    listener.calls.clear();
    const unsigned char* img = RenderFrame();
    ASSERT_NE(img, nullptr) << c.name;
    EXPECT_EQ(!listener.calls.empty(), c.listenersRun) << c.name;
    for (int y = 0; y < kH; y += 7)
      for (int x = 0; x < kW; x += 7) ASSERT_TRUE(IsBackground(At(img, x, y))) << c.name;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
    TearDown();
  }
}

}  // namespace

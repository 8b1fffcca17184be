// The display mesh drawn into a real GL context: the step plate's thin and thick halves in their
// band colours, an excluded face grey, and the GL objects' life across contexts.
#include "display/vdDisplayMesh.h"
#include "display/vdDisplayMeshBuilder.h"
#include "display/vdDisplayMeshFeed.h"
#include "vdDisplayPrecision.h"
#include "vdGLObj.h"
#include "vdTestApp.h"
#include "vdViewTestScene.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A compatibility-profile context on an off-screen surface with a 640 x 480 framebuffer.
struct GlTarget {
  QOpenGLContext context;
  QOffscreenSurface surface;
  std::unique_ptr<QOpenGLFramebufferObject> fbo;

  bool Make() {
    QSurfaceFormat format;
    vdGLObj().SetupPixelFormat(&format, 0);
    context.setFormat(format);
    if (!context.create()) return false;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface)) return false;
    fbo = std::make_unique<QOpenGLFramebufferObject>(640, 480, QOpenGLFramebufferObject::Depth);
    return fbo->bind();
  }
};

// Looks at the step plate from above, tilted towards +x so the riser (x = 20) shows.
void SetUpCamera() {
  glViewport(0, 0, 640, 480);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-32, 32, -24, 24, -200, 200);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(20 - 30, 10, 3 + 60, 20, 10, 3, 0, 1, 0);
}

QPoint ToPixel(double x, double y, double z) {
  GLdouble mv[16], pr[16];
  GLint vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  glGetIntegerv(GL_VIEWPORT, vp);
  GLdouble wx, wy, wz;
  gluProject(x, y, z, mv, pr, vp, &wx, &wy, &wz);
  return QPoint(static_cast<int>(wx), 480 - 1 - static_cast<int>(wy));
}

class vdDisplayMeshGl : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    vdSetDisplayPrecision(2);
    m_h = rwtklCreateSession(&m_session);
  }
  void TearDown() override { rwtklDestroySession(m_h); }
  rwtklSession* m_session = nullptr;
  rwtklHandle m_h = nullptr;
};

}  // namespace

TEST_F(vdDisplayMeshGl, StepPlateShowsBothWallsInTheirBandColours) {
  ASSERT_GT(vdviewtest::FillComputedStepPlate(m_h), 0);
  vdviewtest::ExcludeFace(vdviewtest::FindFace(m_h, 20, 10, 3.5, 1, 0, 0));  // the riser
  GlTarget gl;
  ASSERT_TRUE(gl.Make()) << "no GL context";
  vdDisplayMeshBuilder builder(1e-5f, 90.0f);
  std::unique_ptr<vdDisplayMesh> mesh = vdBuildSessionDisplayMesh(m_h, builder);
  ASSERT_GT(mesh->GetTriangleCount(), 0);
  ASSERT_TRUE(mesh->SetColorBand(vdviewtest::kBandTexels, 2, vdviewtest::kBand, 3, false, false, 0, 0));
  EXPECT_NE(mesh->GetTexture(), -1);
  mesh->SetResultColors(true);

  vdGLObj glObj;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glObj.InitGLState();
  glClearColor(0.0f, 0.5f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SetUpCamera();
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  mesh->Draw();
  mesh->Draw();  // the second frame replays the lists
  EXPECT_TRUE(mesh->IsListBuilt(2));
  glFinish();
  const QPoint thin = ToPixel(10, 10, 2), thick = ToPixel(30, 10, 5), riser = ToPixel(20, 10, 3.5);
  const QImage image = gl.fbo->toImage();
  vdviewtest::SaveShot(image.convertToFormat(QImage::Format_RGB32), "display_mesh_step_plate.png");
  const QColor thinColour = image.pixelColor(thin), thickColour = image.pixelColor(thick);
  EXPECT_GE(vdviewtest::HueDistance(thinColour, vdviewtest::kRedHue), 0) << thinColour.name().toStdString();
  EXPECT_LE(vdviewtest::HueDistance(thinColour, vdviewtest::kRedHue), 20) << thinColour.name().toStdString();
  EXPECT_GE(vdviewtest::HueDistance(thickColour, vdviewtest::kBlueHue), 0) << thickColour.name().toStdString();
  EXPECT_LE(vdviewtest::HueDistance(thickColour, vdviewtest::kBlueHue), 20) << thickColour.name().toStdString();
  EXPECT_TRUE(vdviewtest::IsGrey(image.pixelColor(riser))) << image.pixelColor(riser).name().toStdString();
  EXPECT_EQ(image.pixelColor(2, 2), QColor(0, 128, 0));

  // The plain passes: both walls in the one lit grey of the skin (their tops face the same way).
  mesh->SetResultColors(false);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  mesh->Draw();
  glFinish();
  const QImage plain = gl.fbo->toImage();
  const QColor plainThin = plain.pixelColor(thin), plainThick = plain.pixelColor(thick);
  EXPECT_TRUE(vdviewtest::IsGrey(plainThin)) << plainThin.name().toStdString();
  EXPECT_TRUE(vdviewtest::IsGrey(plainThick)) << plainThick.name().toStdString();
  EXPECT_NEAR(plainThin.value(), plainThick.value(), 3) << plainThin.name().toStdString() << " "
                                                        << plainThick.name().toStdString();
  EXPECT_EQ(plain.pixelColor(2, 2), QColor(0, 128, 0));

  // The edge overlay draws black lines over the grey skin and nothing beside the model.
  mesh->DrawEdges();
  glFinish();
  const QImage edged = gl.fbo->toImage();
  int black = 0;
  for (int y = 0; y < edged.height(); ++y)
    for (int x = 0; x < edged.width(); ++x)
      if (edged.pixelColor(x, y).value() < 40) ++black;
  EXPECT_GT(black, 100) << "the triangle edges are drawn";
  EXPECT_EQ(edged.pixelColor(2, 2), QColor(0, 128, 0));
  gl.fbo->release();
}

// A list range that cannot be had (glGenLists answers 0) is not taken as built: the frame is drawn
// directly, without a GL error, and the next frame asks for lists again.
TEST_F(vdDisplayMeshGl, NoListNamesMeansDrawnDirectlyAndAskedForAgain) {
  ASSERT_GT(vdviewtest::FillComputedStepPlate(m_h), 0);
  GlTarget gl;
  ASSERT_TRUE(gl.Make()) << "no GL context";
  vdDisplayMeshBuilder builder(1e-5f, 90.0f);
  std::unique_ptr<vdDisplayMesh> mesh = vdBuildSessionDisplayMesh(m_h, builder);
  ASSERT_TRUE(mesh->SetColorBand(vdviewtest::kBandTexels, 2, vdviewtest::kBand, 3, false, false, 0, 0));
  mesh->SetResultColors(true);
  vdGLObj glObj;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glObj.InitGLState();
  glClearColor(0.0f, 0.5f, 0.0f, 1.0f);
  SetUpCamera();
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  const QPoint thin = ToPixel(10, 10, 2), thick = ToPixel(30, 10, 5);
  static int asked = 0;
  asked = 0;
  const vdDisplayMesh::ListNameSource previous = vdDisplayMesh::SetListNameSource([](int) {
    ++asked;
    return 0u;
  });
  struct Frame {
    QColor thin, thick;
    GLenum error;
  };
  auto drawFrame = [&] {
    while (glGetError() != GL_NO_ERROR) {
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mesh->Draw();
    glFinish();
    const GLenum error = glGetError();
    const QImage image = gl.fbo->toImage();
    return Frame{image.pixelColor(thin), image.pixelColor(thick), error};
  };
  const Frame without = drawFrame();
  vdDisplayMesh::SetListNameSource(previous);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(mesh->IsListBuilt(2));
  EXPECT_EQ(without.error, static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_LE(vdviewtest::HueDistance(without.thin, vdviewtest::kRedHue), 20) << without.thin.name().toStdString();
  EXPECT_GE(vdviewtest::HueDistance(without.thin, vdviewtest::kRedHue), 0) << without.thin.name().toStdString();
  EXPECT_LE(vdviewtest::HueDistance(without.thick, vdviewtest::kBlueHue), 20) << without.thick.name().toStdString();
  EXPECT_GE(vdviewtest::HueDistance(without.thick, vdviewtest::kBlueHue), 0) << without.thick.name().toStdString();

  const Frame with = drawFrame();
  EXPECT_TRUE(mesh->IsListBuilt(2)) << "asked again and built";
  EXPECT_EQ(with.error, static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(with.thin, without.thin);
  EXPECT_EQ(with.thick, without.thick);
  const Frame replayed = drawFrame();
  EXPECT_EQ(replayed.thin, without.thin);
  EXPECT_EQ(replayed.thick, without.thick);
  gl.fbo->release();
}

// Lists and texture made in one context are freed there, and drawing in a second context builds
// its own; deleting a context or the mesh in any order must not touch foreign GL objects.
TEST_F(vdDisplayMeshGl, GlObjectsFollowTheirContext) {
  ASSERT_GT(vdviewtest::FillComputedStepPlate(m_h), 0);
  vdDisplayMeshBuilder builder(1e-5f, 90.0f);
  std::unique_ptr<vdDisplayMesh> mesh = vdBuildSessionDisplayMesh(m_h, builder);
  // Coloured before any context exists: the texture waits for the first textured draw.
  ASSERT_TRUE(mesh->SetColorBand(vdviewtest::kBandTexels, 2, vdviewtest::kBand, 3, false, false, 0, 0));
  EXPECT_EQ(mesh->GetTexture(), -1);
  mesh->SetResultColors(true);
  auto first = std::make_unique<GlTarget>();
  ASSERT_TRUE(first->Make());
  mesh->Draw();
  EXPECT_NE(mesh->GetTexture(), -1);
  EXPECT_TRUE(mesh->IsListBuilt(2));
  {
    GlTarget second;
    ASSERT_TRUE(second.Make());
    mesh->DrawWithCap();
    EXPECT_TRUE(mesh->IsListBuilt(3));
    EXPECT_FALSE(mesh->IsListBuilt(2));  // freed in the first context
    second.fbo.reset();
    second.context.doneCurrent();
  }
  // The second context is gone: its objects went with it.
  EXPECT_FALSE(mesh->IsListBuilt(3));
  EXPECT_EQ(mesh->GetTexture(), -1);
  ASSERT_TRUE(first->context.makeCurrent(&first->surface));
  mesh->Draw();
  EXPECT_TRUE(mesh->IsListBuilt(2));
  first->context.doneCurrent();
  mesh.reset();  // frees its objects in the first context, made current for it
  first->fbo.reset();
  first.reset();
}

// Three-pass drawing of a clipped model: where the clip plane opens the part, its inside shows
// in the flat cap colour; where the skin is whole it hides the inside.
TEST_F(vdDisplayMeshGl, CapColourFillsTheOpenedPart) {
  ASSERT_GT(vdviewtest::FillComputedStepPlate(m_h), 0);
  GlTarget gl;
  ASSERT_TRUE(gl.Make()) << "no GL context";
  vdDisplayMeshBuilder builder(1e-5f, 90.0f);
  std::unique_ptr<vdDisplayMesh> mesh = vdBuildSessionDisplayMesh(m_h, builder);
  vdGLObj glObj;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glObj.InitGLState();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SetUpCamera();
  // Keep z <= 3.5: the thick half (top at 5) is cut open, the thin half (top at 2) is not.
  const GLdouble plane[4] = {0, 0, -1, 3.5};
  glClipPlane(GL_CLIP_PLANE0, plane);
  glEnable(GL_CLIP_PLANE0);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  mesh->DrawWithCap();
  glFinish();
  EXPECT_TRUE(mesh->IsListBuilt(1));
  const QImage image = gl.fbo->toImage().convertToFormat(QImage::Format_RGB32);
  vdviewtest::SaveShot(image, "display_mesh_cap.png");
  const QColor opened = image.pixelColor(ToPixel(30, 10, 3.5));
  const QColor whole = image.pixelColor(ToPixel(10, 10, 2));
  EXPECT_NEAR(opened.red(), 61, 3) << opened.name().toStdString();  // (0.24, 0.48, 0.48)
  EXPECT_NEAR(opened.green(), 122, 3) << opened.name().toStdString();
  EXPECT_NEAR(opened.blue(), 122, 3) << opened.name().toStdString();
  EXPECT_TRUE(vdviewtest::IsGrey(whole)) << whole.name().toStdString();
  glDisable(GL_CLIP_PLANE0);
  gl.fbo->release();
}

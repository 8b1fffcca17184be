// The printing overlays drawn into a real GL context: the legend's band in its interval colours
// at the left edge and the model name's bitmap text in black near the bottom.
#include "vdGLObj.h"
#include "vdPrintOverlay.h"
#include "vdTestApp.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

// Overlay coordinates to image pixels (y down) for the frame of a kW x kH camera.
QPoint ToPixel(float x, float y) {
  double f[6];
  vdPrintOverlay::Projection(kW, kH, f);
  const int px = static_cast<int>((x - f[0]) / (f[1] - f[0]) * kW);
  const int py = static_cast<int>((f[3] - y) / (f[3] - f[2]) * kH);
  return QPoint(px, py);
}

TEST(vdPrintOverlayGl, LegendBandAndModelNameAreDrawnOverThePicture) {
  vdtest::EnsureApp();
  QSurfaceFormat format;
  vdGLObj().SetupPixelFormat(&format, 0);
  QOpenGLContext context;
  context.setFormat(format);
  ASSERT_TRUE(context.create());
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  ASSERT_TRUE(context.makeCurrent(&surface));
  auto fbo = std::make_unique<QOpenGLFramebufferObject>(kW, kH, QOpenGLFramebufferObject::Depth);
  ASSERT_TRUE(fbo->bind());
  glViewport(0, 0, kW, kH);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A lit scene state left behind by the model pass must not tint the overlay.
  glEnable(GL_LIGHTING);

  vdLegendData data;
  data.hasResults = true;
  data.minLimit = 0.0;
  data.maxLimit = 10.0;
  data.discrete = true;
  data.intervalCount = 2;
  data.intervalColors = {{1, 0, 0}, {0, 0, 1}};
  data.intervalUpper = {5.0, 10.0};
  data.unitName = "mm";
  vdPrintOverlay::Draw(vdPrintOverlay::BuildLegend(data), kW, kH);
  vdPrintOverlay::Draw(vdPrintOverlay::BuildModelName("WWWWWWWWWW"), kW, kH);
  const QImage image = fbo->toImage();
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << "the caller's state is restored";
  fbo->release();
  context.doneCurrent();

  const QPoint top = ToPixel(-9.0f, -3.7f - 20 * 6.0f / 120);
  const QPoint bottom = ToPixel(-9.0f, -3.7f - 100 * 6.0f / 120);
  EXPECT_EQ(QColor(image.pixel(top)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(image.pixel(bottom)), QColor(0, 0, 255));

  // The name starts at x = -1.5 on the line y = -8.7: some pixels just above it are black.
  const QPoint origin = ToPixel(-1.5f, -8.7f);
  int black = 0;
  for (int y = origin.y() - 14; y <= origin.y(); ++y)
    for (int x = origin.x(); x < origin.x() + 120; ++x)
      if (QColor(image.pixel(x, y)) == QColor(0, 0, 0)) ++black;
  EXPECT_GT(black, 20) << "the model name's bitmap text is missing";
}

}  // namespace

namespace {

// The gap renderer starts GLUT for its labels on its own; the overlays' fonts must then take the
// running GLUT instead of starting it again (which ends the program).
TEST(vdPrintOverlayGl, BitmapFontsAfterAnotherDrawingStartedGlut) {
  vdtest::EnsureApp();
  if (!glutGet(GLUT_INIT_STATE)) {
    int argc = 1;
    char name[] = "other";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
  }
  EXPECT_TRUE(vdPrintOverlay::EnsureBitmapFonts());
  EXPECT_TRUE(vdPrintOverlay::EnsureBitmapFonts());
}

}  // namespace

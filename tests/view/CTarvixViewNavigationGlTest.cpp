// Navigation in the running program: Creo and CATIA documents under synthetic mouse events
// move their cameras as the adapters' tables say, with the drag feedback drawn (the Creo pan
// markers, the CATIA trackball's rotation axis); a focus on a region animates the camera to the
// region's box.
#include "vdViewAppFixture.h"

#include "cad/vdICadSys.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "plxMatrix.h"
#include "vdAnimation.h"
#include "vdViewTestScene.h"

#include <QMouseEvent>


namespace {

using vdviewapp::ViewApp;

class CTarvixViewNavigationGl : public ViewApp {
 protected:
  void Press(CTarvixView* view, Qt::MouseButton button, QPoint at, Qt::MouseButtons held,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(QEvent::MouseButtonPress, at, view->mapToGlobal(at), button, held, mods);
    QApplication::sendEvent(view, &e);
  }
  void Move(CTarvixView* view, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, held, mods);
    QApplication::sendEvent(view, &e);
  }
  void Release(CTarvixView* view, Qt::MouseButton button, QPoint at, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), button, held, mods);
    QApplication::sendEvent(view, &e);
  }
};

}  // namespace

TEST_F(CTarvixViewNavigationGl, CreoMiddleDragRotatesAndShiftPansWithMarkers) {
  CTarvixView* view = OpenBox("CREO");
  ASSERT_NE(view, nullptr);
  IPlexaCamera* camera = view->GetCamera();
  double m0[16];
  camera->GetOrientation(m0);
  const double h = camera->halfSize;
  const double height = camera->top - camera->bottom;
  // Middle alone: rotate; 20 px right turn by 20 x (height x 0.25 / h) x 0.5 degrees about Y.
  Press(view, Qt::MiddleButton, QPoint(300, 200), Qt::MiddleButton);
  Move(view, QPoint(320, 200), Qt::MiddleButton);
  EXPECT_EQ(view->GetMouseMode(), 1);
  double r[16], expected[16];
  plxMatrix::Rotation(20 * (height * 0.25 / h) * 0.5, 0, 1, 0, r);
  plxMatrix::Multiply(r, m0, expected);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(camera->orientation[i], expected[i], 1e-9) << i;
  // The rotation bar across the movement, with a marker at the rotation centre.
  const QImage rotating = view->grabFramebuffer();
  vdviewtest::SaveShot(rotating, QStringLiteral("view_creo_rotate_feedback.png"));
  const float rc[3] = {static_cast<float>(camera->centre[0]), static_cast<float>(camera->centre[1]),
                       static_cast<float>(camera->centre[2])};
  float rw[3];
  ASSERT_TRUE(camera->Project(rc, rw));
  const QPoint centre(static_cast<int>(rw[0]), camera->GetHeight() - 1 - static_cast<int>(rw[1]));
  EXPECT_EQ(rotating.pixelColor(centre), QColor(0, 255, 0));
  // A sideways drag: the bar stands upright, red above and below the marker.
  const int e = static_cast<int>(camera->GetHeight() * 0.07);
  for (int dy : {-e + 3, e - 3}) {
    // The one-pixel line lies in the column of the centre or next to it.
    QColor bar = rotating.pixelColor(centre + QPoint(0, dy));
    for (int dx : {-1, 1}) {
      const QColor c = rotating.pixelColor(centre + QPoint(dx, dy));
      if (c.red() - c.green() > bar.red() - bar.green()) bar = c;
    }
    EXPECT_GT(bar.red(), 150) << dy << " " << bar.name().toStdString();
    EXPECT_LT(bar.green(), 120) << dy << " " << bar.name().toStdString();
  }
  Release(view, Qt::MiddleButton, QPoint(320, 200), Qt::NoButton);
  EXPECT_EQ(view->GetMouseMode(), 5);

  // Middle with Shift: pan, with the markers at the press point and the pointer.
  const double left = camera->left, bottom = camera->bottom, width = camera->right - camera->left;
  Press(view, Qt::MiddleButton, QPoint(200, 150), Qt::MiddleButton, Qt::ShiftModifier);
  Move(view, QPoint(260, 190), Qt::MiddleButton, Qt::ShiftModifier);
  EXPECT_EQ(view->GetMouseMode(), 2);
  EXPECT_NEAR(camera->left, left - width / camera->width * 60, 1e-9);
  EXPECT_NEAR(camera->bottom, bottom + (camera->top - camera->bottom) / camera->height * 40, 1e-9);
  const QImage shot = view->grabFramebuffer();
  vdviewtest::SaveShot(shot, QStringLiteral("view_creo_pan_feedback.png"));
  // A marker: black 10, white 8, green 6.5 px on top of each other.
  EXPECT_EQ(shot.pixelColor(200, 150), QColor(0, 255, 0));
  EXPECT_EQ(shot.pixelColor(260, 190), QColor(0, 255, 0));
  EXPECT_EQ(shot.pixelColor(200 + 4, 150), QColor(255, 255, 255));
  Release(view, Qt::MiddleButton, QPoint(260, 190), Qt::NoButton, Qt::ShiftModifier);
  const QImage after = view->grabFramebuffer();
  EXPECT_NE(after.pixelColor(200, 150), QColor(0, 255, 0));  // no feedback once the drag ended
  // The wheel zooms: a notch backwards narrows the volume by a fifth of its width.
  const double before = camera->right - camera->left;
  QWheelEvent wheel(QPointF(320, 240), view->mapToGlobal(QPointF(320, 240)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
  EXPECT_NEAR(camera->right - camera->left, before * 0.8, 1e-9);
}

TEST_F(CTarvixViewNavigationGl, CatiaChordsPanRotateAndDrawTheTrackball) {
  CTarvixView* view = OpenBox("CATIA");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetCadSys()->GetCadName(), QStringLiteral("CATIA"));
  IPlexaCamera* camera = view->GetCamera();
  // Middle alone moved: pan in eye space.
  double m0[16];
  camera->GetOrientation(m0);
  const double dx = std::fabs(camera->right - camera->left) * 0.5 * 40 * 0.0025;
  Press(view, Qt::MiddleButton, QPoint(320, 240), Qt::MiddleButton);
  Move(view, QPoint(360, 240), Qt::MiddleButton);
  EXPECT_EQ(view->GetMouseMode(), 2);
  EXPECT_NEAR(camera->orientation[12], m0[12] + dx, 1e-9);
  EXPECT_NEAR(camera->orientation[13], m0[13], 1e-9);
  EXPECT_NEAR(camera->panOffset[0], -dx, 1e-9);
  // Then the left button: rotate, with the trackball; its rotation axis runs across the
  // movement (a sideways drag turns about the vertical axis).
  Press(view, Qt::LeftButton, QPoint(360, 240), Qt::MiddleButton | Qt::LeftButton);
  Move(view, QPoint(380, 240), Qt::MiddleButton | Qt::LeftButton);
  EXPECT_EQ(view->GetMouseMode(), 1);
  const QImage shot = view->grabFramebuffer();
  vdviewtest::SaveShot(shot, QStringLiteral("view_catia_trackball.png"));
  const QColor axis = shot.pixelColor(320, 240 - 4);
  EXPECT_LT(axis.red(), 40) << axis.name().toStdString();
  EXPECT_GT(axis.blue(), 200) << axis.name().toStdString();
  // Releasing the left button zooms; releasing the middle one goes back to select.
  Release(view, Qt::LeftButton, QPoint(380, 240), Qt::MiddleButton);
  const double width = camera->right - camera->left;
  Move(view, QPoint(380, 250), Qt::MiddleButton);
  EXPECT_EQ(view->GetMouseMode(), 3);
  EXPECT_NEAR(camera->right - camera->left, width + 2 * 10 * camera->halfSize * 0.004, 1e-9);
  Release(view, Qt::MiddleButton, QPoint(380, 250), Qt::NoButton);
  EXPECT_EQ(view->GetMouseMode(), 5);
  // Losing the focus in the middle of a chord forgets it.
  Press(view, Qt::MiddleButton, QPoint(100, 100), Qt::MiddleButton);
  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(view, &out);
  EXPECT_EQ(view->GetMouseMode(), 5);
  camera->GetOrientation(m0);
  Move(view, QPoint(150, 150), Qt::NoButton);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(camera->orientation[i], m0[i]);
}

TEST_F(CTarvixViewNavigationGl, RegionFocusAnimatesTheCameraToTheRegionsBox) {
  CTarvixView* view = OpenBox("CREO");
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetAnimation(), nullptr);
  sheet->m_criticalThicknessPage.m_animation = 1;
  sheet->m_criticalThicknessPage.m_regionView = 0;
  sheet->m_criticalThicknessPage.m_viewAngle = 0;
  rwtklHandle h = doc->GetSession();
  rwtklLibFacet* facet = rwtklGetBody(h, 0)->GetFace(0)->GetFacet(0);
  double n[3], p[3];
  facet->GetNormal(n);
  facet->GetCentroid(p);
  // The region: a small box around the facet's centroid, off the model's centre.
  const double box[6] = {p[0] - 1, p[1] - 1, p[2] - 1, p[0] + 1, p[1] + 1, p[2] + 1};
  const int paints = view->GetPaintCount();
  view->ShowRegion(facet, box);
  IPlexaCamera* camera = view->GetCamera();
  // The region's centre ends in the middle of the view...
  const float centre[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
  float window[3];
  ASSERT_TRUE(camera->Project(centre, window));
  EXPECT_NEAR(window[0], camera->GetWidth() / 2.0, 0.5);
  EXPECT_NEAR(window[1], camera->GetHeight() / 2.0, 0.5);
  // ...looked at along the facet's inward direction (d = -n towards the eye), clipped there.
  EXPECT_NEAR(camera->orientation[2], -n[0], 1e-9);
  EXPECT_NEAR(camera->orientation[6], -n[1], 1e-9);
  EXPECT_NEAR(camera->orientation[10], -n[2], 1e-9);
  EXPECT_TRUE(view->IsClipOn());
  // Each animated step was painted at once: the pan alone takes the animation's frame count.
  EXPECT_GE(view->GetPaintCount() - paints, view->GetAnimation()->GetSteps());
  // The zoom went three quarters of the way to the region's half diagonal.
  EXPECT_LT(camera->right - camera->left, 2 * camera->halfSize);

  // Without a facet, or with a box of no extent, nothing happens.
  double before[16];
  camera->GetOrientation(before);
  const double flat[6] = {1, 1, 1, 1, 1, 1};
  view->ShowRegion(nullptr, box);
  view->ShowRegion(facet, flat);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(camera->orientation[i], before[i]);
}

TEST_F(CTarvixViewNavigationGl, CatiaCornerTriadShowsTheAxesInTheLowerRightCorner) {
  sheet->m_displayPage.m_displayOrigin = 1;
  CTarvixView* view = OpenBox("CATIA", 640, 480);
  ASSERT_NE(view, nullptr);
  QImage shot;
  ASSERT_TRUE(view->CaptureImage(&shot));
  vdviewtest::SaveShot(shot, QStringLiteral("view_catia_triad.png"));
  // The triad's origin: 0.15 from the right and bottom edges of a frame 2 units high, so
  // 0.075 x 480 = 36 pixels in from both; a white sphere marks it.
  const QColor origin = shot.pixelColor(640 - 36, 480 - 36);
  EXPECT_GT(origin.value(), 200) << origin.name().toStdString();
  EXPECT_LT(origin.saturation(), 60) << origin.name().toStdString();
  // The three axes (lines and cones) in their colours around it.
  int red = 0, green = 0, blue = 0;
  for (int y = 480 - 80; y < 480; ++y)
    for (int x = 640 - 80; x < 640; ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.red() > 180 && c.green() < 80) ++red;
      if (c.green() > 180 && c.red() < 120 && c.blue() < 80) ++green;
      if (c.blue() > 180 && c.red() < 80 && c.green() < 120) ++blue;
    }
  EXPECT_GT(red, 5);
  EXPECT_GT(green, 5);
  EXPECT_GT(blue, 5);
  // Without the option there is none.
  sheet->m_displayPage.m_displayOrigin = 0;
  ASSERT_TRUE(view->CaptureImage(&shot));
  EXPECT_LT(shot.pixelColor(640 - 36, 480 - 36).value(), 200);
}

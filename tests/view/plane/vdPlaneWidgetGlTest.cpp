// The plane widget in the running program: each part of the manipulator picked by a left press
// at its projected position, a miss, a selection buffer too small for the hits, sphere clicks, a
// quad drag under a section tool, and the clip plane cutting the plain model (Clip, Flip).
#include "vdViewAppFixture.h"
#include "vdViewTestScene.h"

#include "IPlexaCamera.h"
#include "plane/vdPlaneWidget.h"

#include <QImage>
#include <QMouseEvent>

#include <cmath>

namespace {

using vdviewapp::ViewApp;

class vdPlaneWidgetGl : public ViewApp {
 protected:
  // The box open in select mode with clip on, the plane origin moved off the quad centre so
  // that the two spheres stand apart.
  CTarvixView* OpenClipped() {
    CTarvixView* view = OpenBox("DEFAULT", 1000, 800);
    if (!view) return nullptr;
    Command(32777);  // select
    Command(32993);  // clip
    const double o[3] = {12, 6, 2.505}, n[3] = {0, 0, 1};
    view->GetPlaneWidget()->SetPlane(o, n);
    WaitForFrame(view);
    return view;
  }
  // The client pixel of a model point.
  static QPoint Client(CTarvixView* view, const double* p) {
    const float model[3] = {float(p[0]), float(p[1]), float(p[2])};
    float window[3] = {0, 0, 0};
    EXPECT_TRUE(view->GetCamera()->Project(model, window));
    return QPoint(int(std::lround(window[0])), int(std::lround(view->GetCamera()->GetHeight() - window[1])));
  }
  static void Press(CTarvixView* view, QPoint at) {
    QMouseEvent e(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  }
  static void Move(CTarvixView* view, QPoint at) {
    QMouseEvent e(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  }
  static void Release(CTarvixView* view, QPoint at) {
    QMouseEvent e(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  }
  // A point of each part, away from the others.
  struct Target {
    const char* name;
    int part;
    double at[3];
  };
  static std::vector<Target> Targets(vdPlaneWidget* w) {
    const vdPlaneHandles h = w->UpdateHandleGeometry();
    double o[3];
    w->GetOrigin(o);
    const double* c = w->GetQuadCentre();
    // On the quad, towards the corner farthest from the origin.
    int far = 0;
    double best = 0;
    for (int i = 0; i < 4; ++i) {
      const double* k = w->GetCorner(i);
      const double d = std::hypot(k[0] - o[0], k[1] - o[1]);
      if (d > best) best = d, far = i;
    }
    Target quad{"quad", vdPlanePartQuad, {}};
    for (int i = 0; i < 3; ++i) quad.at[i] = c[i] + 0.3 * (w->GetCorner(far)[i] - c[i]);
    double ringA[vdRingArcPoints][3], ringB[vdRingArcPoints][3];
    vdRingArc(h.ringCentre, h.ringAStart, h.axisB, 45.0, 3.6, ringA);
    vdRingArc(h.ringCentre, h.ringBStart, h.axisA, -45.0, -3.6, ringB);
    std::vector<Target> targets = {quad};
    targets.push_back({"normal handle", vdPlanePartNormalHandle, {h.tip[0], h.tip[1], h.tip[2]}});
    targets.push_back({"origin sphere", vdPlanePartOriginSphere, {o[0], o[1], o[2]}});
    targets.push_back({"ring A", vdPlanePartRingA, {ringA[5][0], ringA[5][1], ringA[5][2]}});
    targets.push_back({"ring B", vdPlanePartRingB, {ringB[5][0], ringB[5][1], ringB[5][2]}});
    targets.push_back({"centre sphere", vdPlanePartCentreSphere, {c[0], c[1], c[2]}});
    return targets;
  }
};

}  // namespace

TEST_F(vdPlaneWidgetGl, EachPartPickedAtItsProjectedPositionIsHeldAndAMissClearsAll) {
  CTarvixView* view = OpenClipped();
  ASSERT_NE(view, nullptr);
  vdPlaneWidget* w = view->GetPlaneWidget();
  ASSERT_TRUE(w->IsPlaneShown());
  ASSERT_TRUE(w->AreHandlesShown());
  vdviewtest::SaveShot(view->grabFramebuffer(), QStringLiteral("plane_widget_handles.png"));
  for (const Target& t : Targets(w)) {
    SCOPED_TRACE(t.name);
    Press(view, Client(view, t.at));
    EXPECT_TRUE(w->IsGrabbed());
    EXPECT_EQ(w->GetHeldPart(), t.part);
    // A press where nothing of the manipulator is clears every flag.
    Press(view, QPoint(4, 4));
    EXPECT_FALSE(w->IsGrabbed());
    EXPECT_EQ(w->GetHeldPart(), vdPlanePartNone);
    EXPECT_FALSE(w->IsQuadHeld() || w->IsNormalHandleHeld() || w->IsOriginSphereHeld() || w->IsRingAHeld() ||
                 w->IsRingBHeld() || w->IsCentreSphereHeld());
  }
  // Only the select mode picks.
  Command(32773);  // rotate
  Press(view, Client(view, Targets(w)[1].at));
  EXPECT_FALSE(w->IsGrabbed());
}

TEST_F(vdPlaneWidgetGl, ASelectionBufferTooSmallGrowsAndPicksAgain) {
  CTarvixView* view = OpenClipped();
  ASSERT_NE(view, nullptr);
  vdPlaneWidget* w = view->GetPlaneWidget();
  // One hit takes five entries: two do not hold it.
  w->SetSelectBufferSize(2);
  for (const Target& t : Targets(w)) {
    SCOPED_TRACE(t.name);
    Press(view, Client(view, t.at));
    EXPECT_EQ(w->GetHeldPart(), t.part);
    w->ClearGrab();
  }
}

TEST_F(vdPlaneWidgetGl, ClicksOnTheSpheresRecentreQuadOrOrigin) {
  CTarvixView* view = OpenClipped();
  ASSERT_NE(view, nullptr);
  vdPlaneWidget* w = view->GetPlaneWidget();
  double o[3];
  w->GetOrigin(o);
  const QPoint origin = Client(view, o);
  Press(view, origin);
  ASSERT_EQ(w->GetHeldPart(), vdPlanePartOriginSphere);
  Release(view, origin + QPoint(1, 0));
  EXPECT_FALSE(w->IsGrabbed());
  EXPECT_NEAR(w->GetQuadCentre()[0], 12, 1e-9);
  EXPECT_NEAR(w->GetQuadCentre()[1], 6, 1e-9);
  double now[3];
  w->GetOrigin(now);
  EXPECT_DOUBLE_EQ(now[0], 12);

  // Back to a quad about the box centre (20, 10); a click on its centre sphere moves the origin.
  const double n[3] = {0, 0, 1};
  w->SetPlane(o, n);
  WaitForFrame(view);
  const QPoint centre = Client(view, w->GetQuadCentre());
  Press(view, centre);
  ASSERT_EQ(w->GetHeldPart(), vdPlanePartCentreSphere);
  Release(view, centre);
  w->GetOrigin(now);
  EXPECT_NEAR(now[0], 20, 1e-9);
  EXPECT_NEAR(now[1], 10, 1e-9);
  EXPECT_NEAR(now[2], 2.505, 1e-9);
}

TEST_F(vdPlaneWidgetGl, UnderASectionToolTheHandlesAreNotPickedAndTheQuadDragReportsItsOffsets) {
  CTarvixView* view = OpenClipped();
  ASSERT_NE(view, nullptr);
  vdPlaneWidget* w = view->GetPlaneWidget();
  const std::vector<Target> targets = Targets(w);
  ASSERT_TRUE(Command(32883));  // the scripted Section 2D runs
  ASSERT_TRUE(vdIsSectionToolRunning());
  w->SetVisible(true, true);
  Press(view, Client(view, targets[1].at));  // the normal handle's tip
  EXPECT_NE(w->GetHeldPart(), vdPlanePartNormalHandle);
  w->ClearGrab();
  WaitForFrame(view);
  vdviewtest::SaveShot(view->grabFramebuffer(), QStringLiteral("plane_widget_section_tool.png"));

  // Nothing is picked while the tool's create-plane dialog is shown.
  const QPoint start = Client(view, targets[0].at);
  section2d->panel.planeDlgVisible = true;
  Press(view, start);
  EXPECT_FALSE(w->IsGrabbed());
  section2d->panel.planeDlgVisible = false;
  // The quad dragged up the screen: each step moves the plane along +z and tells the panel.
  Press(view, start);
  ASSERT_EQ(w->GetHeldPart(), vdPlanePartQuad);
  Move(view, start + QPoint(0, -6));
  Move(view, start + QPoint(0, -12));
  double o[3];
  w->GetOrigin(o);
  const std::vector<float>& offsets = section2d->panel.offsets;
  ASSERT_EQ(offsets.size(), 2u);
  EXPECT_GT(offsets[0], 0.0f);
  EXPECT_GT(offsets[1], 0.0f);
  EXPECT_NEAR(o[2], 2.505 + offsets[0] + offsets[1], 1e-5);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(section2d->panel.lastOrigin[i], o[i]);
  Release(view, start + QPoint(0, -12));
  EXPECT_FALSE(w->IsGrabbed());
}

TEST_F(vdPlaneWidgetGl, ClipCutsThePlainModelAndFlipKeepsTheOtherSide) {
  CTarvixView* view = OpenBox("DEFAULT");
  ASSERT_NE(view, nullptr);
  Command(32849);  // top view: looking down -z onto the 40 x 20 x 5 box
  WaitForFrame(view);
  const QPoint middle(view->width() / 2, view->height() / 2);
  auto Pixel = [&](QPoint p) { return view->grabFramebuffer().pixelColor(p); };
  const QColor solid = Pixel(middle);
  // Clip on with the plane hidden: the top half is cut away and the box is looked into, onto
  // the inner side of its bottom, which is lit as a back face.
  ASSERT_TRUE(Command(32993));
  ASSERT_TRUE(Command(32994));
  WaitForFrame(view);
  vdviewtest::SaveShot(view->grabFramebuffer(), QStringLiteral("plane_widget_clipped_top.png"));
  EXPECT_NE(Pixel(middle), solid);
  // Flip keeps the top half: the top face is back.
  ASSERT_TRUE(Command(32995));
  WaitForFrame(view);
  EXPECT_EQ(Pixel(middle), solid);
  // Clip off: the whole model.
  ASSERT_TRUE(Command(32995));
  ASSERT_TRUE(Command(32993));
  WaitForFrame(view);
  EXPECT_EQ(Pixel(middle), solid);
}

TEST_F(vdPlaneWidgetGl, TheQuadIsGreenishAndReddishWhileASectionToolRuns) {
  CTarvixView* view = OpenClipped();
  ASSERT_NE(view, nullptr);
  vdPlaneWidget* w = view->GetPlaneWidget();
  // A point of the quad beside the model, near its corner farthest from the origin.
  const double* c = w->GetQuadCentre();
  double o[3];
  w->GetOrigin(o);
  int far = 0;
  double best = 0;
  for (int i = 0; i < 4; ++i) {
    const double d = std::hypot(w->GetCorner(i)[0] - o[0], w->GetCorner(i)[1] - o[1]);
    if (d > best) best = d, far = i;
  }
  double at[3];
  for (int i = 0; i < 3; ++i) at[i] = c[i] + 0.85 * (w->GetCorner(far)[i] - c[i]);
  const QPoint p = Client(view, at);
  // What the quad adds to the background there, per channel.
  auto Added = [&](bool sectionTool) {
    w->SetVisible(false, false);
    WaitForFrame(view);
    const QColor back = view->grabFramebuffer().pixelColor(p);
    w->SetVisible(true, !sectionTool);
    WaitForFrame(view);
    const QColor shown = view->grabFramebuffer().pixelColor(p);
    return std::make_pair(shown.red() - back.red(), shown.green() - back.green());
  };
  const auto plain = Added(false);
  EXPECT_GT(plain.second, 20);  // green x 0.15
  EXPECT_GT(plain.second, plain.first);
  ASSERT_TRUE(Command(32883));
  ASSERT_TRUE(vdIsSectionToolRunning());
  const auto section = Added(true);
  EXPECT_GT(section.first, 15);  // red x 0.1
  EXPECT_LT(section.second, 5);
}

TEST_F(vdPlaneWidgetGl, BackToTheThicknessCheckerTheClipStateIsItsOwnAgain) {
  CTarvixView* view = OpenBox("DEFAULT");
  ASSERT_NE(view, nullptr);
  vdPlaneWidget* w = view->GetPlaneWidget();
  ASSERT_TRUE(Command(32993));  // clip on without a tool: the checker's clip too
  ASSERT_TRUE(Command(32883));  // Section 2D
  ASSERT_TRUE(Command(32993));  // its clip off; the plane stays, without handles
  EXPECT_FALSE(view->IsClipOn());
  EXPECT_TRUE(w->IsPlaneShown());
  EXPECT_FALSE(w->AreHandlesShown());
  ASSERT_TRUE(Command(32790));  // the Thickness Checker takes over
  ASSERT_EQ(m_app->GetActiveToolName(), QStringLiteral("Thickness Checker"));
  EXPECT_TRUE(view->IsClipOn());
  EXPECT_TRUE(w->IsPlaneShown());
  EXPECT_TRUE(w->AreHandlesShown());
}

TEST_F(vdPlaneWidgetGl, PixelsToAngleReadsTheActiveViewsCamera) {
  CTarvixView* view = OpenBox("DEFAULT");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(m_app->GetActive3DView(), view);
  IPlexaCamera* camera = view->GetCamera();
  camera->bottom = -camera->halfSize;
  camera->top = camera->halfSize;
  EXPECT_NEAR(vdPixelsToAngle(30), 15 * 3.14159265358979323846 / 180, 1e-12);
  camera->bottom = -camera->halfSize * 0.5;
  camera->top = camera->halfSize * 0.5;
  EXPECT_NEAR(vdPixelsToAngle(30), std::pow(2.0, 0.035) * 0.5 * 15 * 3.14159265358979323846 / 180, 1e-12);
}

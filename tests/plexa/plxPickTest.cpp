// Picking on a plate of known size without a GL context: which point lies under a pixel, with
// clip planes, transforms, perspective and point mode, through the camera and the selectors.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Plexa.h"
#include "PlexaInit.h"
#include "plxCamera.h"
#include "plxMatrix.h"
#include "plxMultiNodeSelector.h"
#include "plxPointSelector.h"
#include "plxTestScenes.h"
#include "plxView.h"

namespace {

const double kLookDownZ[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Plate [0, 10]^2 x [0, 2] seen from +Z in a 100 x 100 viewport: the view is centred on
// (5, 5, 1) and spans +-h with h = sqrt(10^2 + 10^2 + 2^2) / 2, so client pixel (px, py)
// lies over model x = 5 + (2 px / 100 - 1) h, y = 5 + (1 - 2 py / 100) h.
struct PlateView {
  explicit PlateView(const double* transform = nullptr) : scene(plxtest::MakePlateScene(10, 2, transform)) {
    cam.SetViewport(100, 100);
    cam.SetScene(scene.get());
    cam.SetOrientation(true, kLookDownZ);
  }
  static double ModelX(int px) { return 5 + (2.0 * px / 100 - 1) * H(); }
  static double ModelY(int py) { return 5 + (1 - 2.0 * py / 100) * H(); }
  static double H() { return std::sqrt(204.0) / 2; }
  std::unique_ptr<plxScene> scene;
  plxCamera cam;
};

TEST(plxPick, PointsOnPlateFromAbove) {
  struct Case {
    const char* name;
    int px, py;
    bool hit;
  } cases[] = {
      {"centre", 50, 50, true},
      {"towards lower left", 30, 70, true},
      {"towards upper right", 80, 20, true},
      {"just inside the edge", 85, 50, true},  // x = 5 + 0.7 h = 9.9994...
      {"just outside the edge", 86, 50, false},
      {"corner of the window", 2, 2, false},
  };
  for (const Case& c : cases) {
    PlateView v;
    double p[3] = {0, 0, 0};
    ASSERT_EQ(v.cam.PickPoint(c.px, c.py, p), c.hit) << c.name;
    if (!c.hit) continue;
    EXPECT_NEAR(p[0], PlateView::ModelX(c.px), 1e-9) << c.name;
    EXPECT_NEAR(p[1], PlateView::ModelY(c.py), 1e-9) << c.name;
    EXPECT_NEAR(p[2], 2.0, 1e-9) << c.name;  // the top face is nearer than the bottom
  }
}

TEST(plxPick, ClipPlanesSkipTheCutAwayPart) {
  PlateView v;
  // Keep z <= 1: the top face is cut away, the ray reaches the bottom face.
  const double keepBelowOne[4] = {0, 0, -1, 1};
  v.cam.SetClipPlanes(keepBelowOne, 1);
  double p[3];
  ASSERT_TRUE(v.cam.PickPoint(50, 50, p));
  EXPECT_NEAR(p[2], 0.0, 1e-9);
  // Also cut away x < 5: the left half gives nothing any more.
  const double two[8] = {0, 0, -1, 1, 1, 0, 0, -5};
  v.cam.SetClipPlanes(two, 2);
  EXPECT_FALSE(v.cam.PickPoint(30, 50, p));
  ASSERT_TRUE(v.cam.PickPoint(70, 50, p));
  EXPECT_NEAR(p[0], PlateView::ModelX(70), 1e-9);
  v.cam.SetClipPlanes(nullptr, 0);
  ASSERT_TRUE(v.cam.PickPoint(30, 50, p));
  EXPECT_NEAR(p[2], 2.0, 1e-9);
}

TEST(plxPick, TransformedPlateAndCentring) {
  double t[16];
  plxMatrix::Translation(100, 0, -7, t);
  PlateView v(t);
  // The camera set itself up on the moved plate, so the same pixels hit the moved points.
  double p[3];
  ASSERT_TRUE(v.cam.PickPoint(30, 70, p));
  EXPECT_NEAR(p[0], 100 + PlateView::ModelX(30), 1e-9);
  EXPECT_NEAR(p[1], PlateView::ModelY(70), 1e-9);
  EXPECT_NEAR(p[2], -5.0, 1e-9);
  // Centring on that pixel brings the picked point to the middle of the viewport.
  ASSERT_TRUE(v.cam.CentreAtScreenPoint(30, 70));
  const float fp[3] = {float(p[0]), float(p[1]), float(p[2])};
  float w[3];
  ASSERT_TRUE(v.cam.Project(fp, w));
  EXPECT_NEAR(w[0], 50.0f, 1e-3);
  EXPECT_NEAR(w[1], 50.0f, 1e-3);
  EXPECT_FALSE(v.cam.CentreAtScreenPoint(1, 1));  // a miss leaves the camera where it was
  EXPECT_NEAR(v.cam.centre[0], p[0], 1e-9);
}

TEST(plxPick, PerspectiveAndTiltedViews) {
  PlateView v;
  v.cam.TogglePerspective();
  double p[3];
  ASSERT_TRUE(v.cam.PickPoint(50, 50, p));
  EXPECT_NEAR(p[0], 5.0, 1e-9);
  EXPECT_NEAR(p[1], 5.0, 1e-9);
  EXPECT_NEAR(p[2], 2.0, 1e-9);
  // Whatever the view, the picked point projects back onto the pixel it was picked at.
  v.cam.Rotate(35, 1, 0.2, 0);
  for (int px : {35, 50, 62}) {
    ASSERT_TRUE(v.cam.PickPoint(px, 45, p)) << px;
    const float fp[3] = {float(p[0]), float(p[1]), float(p[2])};
    float w[3];
    ASSERT_TRUE(v.cam.Project(fp, w));
    EXPECT_NEAR(w[0], px, 1e-3);
    EXPECT_NEAR(w[1], 100 - 45, 1e-3);
    EXPECT_TRUE(std::fabs(p[2] - 2.0) < 1e-6 || std::fabs(p[2]) < 1e-6 || p[0] < 1e-6 || p[1] < 1e-6 ||
                p[0] > 10 - 1e-6 || p[1] > 10 - 1e-6);  // on the plate's skin
  }
}

TEST(plxPick, PointModeTakesNearestDrawnVertex) {
  PlateView v;
  // The corner (10, 10, 2) is drawn at client pixel (50 + 50 * 5 / h, 50 - 50 * 5 / h).
  const double off = 50 * 5 / PlateView::H();
  const int px = int(std::lround(50 + off)), py = int(std::lround(50 - off));
  plxSceneHit hit;
  ASSERT_TRUE(v.cam.PickNode(px + 2, py - 1, PLX_DRAW_POINTS, &hit));
  EXPECT_DOUBLE_EQ(hit.point[0], 10.0);
  EXPECT_DOUBLE_EQ(hit.point[1], 10.0);
  EXPECT_DOUBLE_EQ(hit.point[2], 2.0);                          // the top corner hides the bottom one
  EXPECT_FALSE(v.cam.PickNode(50, 50, PLX_DRAW_POINTS, &hit));  // no vertex in the middle
}

TEST(plxPick, SelectorsThroughTheView) {
  IPlexaApi* api = nullptr;
  ASSERT_EQ(PlexaInit(&api), PLX_OK);
  std::unique_ptr<IPlexaView> view(api->CreateView(nullptr));
  // Two plates side by side, each its own body branch and leaf.
  std::unique_ptr<plxScene> scene(new plxScene());
  auto* root = new plxBranchNode();
  for (int body = 0; body < 2; ++body) {
    auto* branch = new plxBranchNode();
    branch->AddChild(plxtest::MakePlate(body * 12.0f, 0, 10, 2, body));
    root->PushChild(branch);
  }
  scene->SetRoot(root);
  view->Resize(220, 100);
  view->SetScene(scene.get());
  view->GetCamera()->SetOrientation(true, kLookDownZ);

  plxPointSelector picker;
  float p[3];
  EXPECT_FALSE(picker.Select(50, 50, PLX_DRAW_SHADED, 255));  // not bound yet
  picker.SetWindowForSelection(view.get());
  EXPECT_FALSE(picker.Select(110, 50, PLX_DRAW_SHADED, 0));  // nothing selectable
  EXPECT_EQ(picker.GetSelectionModelPoint(p), 1);
  // The view spans x = 11 +- 2.2 h (h = sqrt(588) / 2) over 220 pixels: pixel 110 lies over
  // the gap between the plates (x = 11), 85 over the first plate, 135 over the second.
  EXPECT_FALSE(picker.Select(110, 50, PLX_DRAW_SHADED, 255));
  EXPECT_EQ(picker.GetSelectionModelPoint(p), 1);
  EXPECT_EQ(picker.GetSelectedNode(), nullptr);
  const double halfWidth = 2.2 * std::sqrt(588.0) / 2;
  struct Case {
    int px;
    int body;
  } cases[] = {{85, 0}, {135, 1}};
  for (const Case& c : cases) {
    ASSERT_TRUE(picker.Select(c.px, 50, PLX_DRAW_SHADED, 255)) << c.px;
    ASSERT_EQ(picker.GetSelectionModelPoint(p), 0);
    EXPECT_NEAR(p[0], 11 + (2.0 * c.px / 220 - 1) * halfWidth, 1e-4);
    EXPECT_NEAR(p[1], 5.0, 1e-4);
    EXPECT_NEAR(p[2], 2.0, 1e-6);
    ASSERT_NE(picker.GetSelectedNode(), nullptr);
    EXPECT_EQ(picker.GetSelectedNode()->GetUserData(), c.body);
    EXPECT_GE(picker.GetSelectedFacet(), 0);
  }

  plxMultiNodeSelector nodes;
  nodes.SetWindowForSelection(view.get());
  EXPECT_TRUE(nodes.Select(85, 50, PLX_DRAW_SHADED, 255));
  EXPECT_TRUE(nodes.Select(135, 50, PLX_DRAW_SHADED, 255));
  EXPECT_TRUE(nodes.Select(80, 40, PLX_DRAW_SHADED, 255));  // the first plate again
  EXPECT_FALSE(nodes.Select(110, 50, PLX_DRAW_SHADED, 255));
  ASSERT_EQ(nodes.GetSelectionCount(), 2);
  EXPECT_EQ(nodes.GetSelectedNode(0)->GetUserData(), 0);
  EXPECT_EQ(nodes.GetSelectedNode(1)->GetUserData(), 1);
  nodes.ClearSelection();
  EXPECT_EQ(nodes.GetSelectionCount(), 0);
  EXPECT_EQ(nodes.GetSelectedNode(0), nullptr);
}

TEST(plxPick, ViewCameraFollowsSceneBuiltAfterShowing) {
  // The view is set up on the still-empty model scene; the model arrives afterwards.
  IPlexaApi* api = nullptr;
  ASSERT_EQ(PlexaInit(&api), PLX_OK);
  std::unique_ptr<IPlexaView> view(api->CreateView(nullptr));
  std::unique_ptr<plxScene> scene(new plxScene());
  view->Resize(100, 100);
  view->SetScene(scene.get());
  auto* root = new plxBranchNode();
  root->AddChild(plxtest::MakePlate(0, 0, 10, 2));
  scene->SetRoot(root);
  IPlexaCamera* cam = view->GetCamera();
  EXPECT_DOUBLE_EQ(cam->halfSize, PlateView::H());
  EXPECT_DOUBLE_EQ(cam->centre[2], 1.0);
  plxPointSelector picker;
  picker.SetWindowForSelection(view.get());
  cam->SetOrientation(true, kLookDownZ);
  EXPECT_TRUE(picker.Select(50, 50, view->GetDrawMode(), 255));
}

}  // namespace

// Camera arithmetic without a GL context: projection conventions, round trips, set-up from the
// scene, centring, and the degenerate scenes that must leave the camera alone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plxCamera.h"
#include "plxMatrix.h"
#include "plxTestScenes.h"

namespace {

// Looks along -Z: screen right +X, up +Y; zero translation keeps the rotation centre centred.
const double kLookDownZ[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The front view of the program: from +X, screen right +Y, up +Z.
const double kFront[16] = {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};

struct CubeScene {
  // Cube [0, 10]^3: centre (5, 5, 5), half size 5 sqrt(3).
  CubeScene() : scene(std::make_unique<plxScene>()) { scene->AddBoundingBox(0, 0, 0, 10, 10, 10); }
  std::unique_ptr<plxScene> scene;
};

void ExpectFinite(const plxCamera& c) {
  for (double v : c.orientation) EXPECT_TRUE(std::isfinite(v));
  for (double v : {c.left, c.right, c.bottom, c.top, c.halfSize, c.centre[0], c.centre[1], c.centre[2]})
    EXPECT_TRUE(std::isfinite(v));
}

TEST(plxCamera, SetsUpFromSceneBox) {
  CubeScene s;
  plxCamera cam;
  cam.SetViewport(200, 100);
  cam.SetScene(s.scene.get());
  const double h = 5.0 * std::sqrt(3.0);
  EXPECT_DOUBLE_EQ(cam.halfSize, h);
  EXPECT_DOUBLE_EQ(cam.left, -h);
  EXPECT_DOUBLE_EQ(cam.right, h);
  EXPECT_DOUBLE_EQ(cam.bottom, -h);
  EXPECT_DOUBLE_EQ(cam.top, h);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(cam.centre[i], 5.0);
    EXPECT_DOUBLE_EQ(cam.storedCentre[i], 5.0);
  }
  // The default orientation looks from (1, 1, 1) with +Z up, at the box centre.
  const float c[3] = {5, 5, 5}, towardsEye[3] = {6, 6, 6}, away[3] = {4, 4, 4};
  float wc[3], we[3], wa[3];
  ASSERT_TRUE(cam.Project(c, wc));
  ASSERT_TRUE(cam.Project(towardsEye, we));
  ASSERT_TRUE(cam.Project(away, wa));
  EXPECT_NEAR(wc[0], 100.0f, 1e-3);
  EXPECT_NEAR(wc[1], 50.0f, 1e-3);
  EXPECT_NEAR(we[0], 100.0f, 1e-3);
  EXPECT_NEAR(we[1], 50.0f, 1e-3);
  EXPECT_LT(we[2], wc[2]);
  EXPECT_LT(wc[2], wa[2]);
  const float up[3] = {5, 5, 6};
  float wu[3];
  ASSERT_TRUE(cam.Project(up, wu));
  EXPECT_NEAR(wu[0], 100.0f, 1e-3);
  EXPECT_GT(wu[1], 50.0f);
}

// The default isometric orientation must be a proper rotation (right = up x towards-eye): a
// mirrored one turns every triangle's winding around, so the far walls' insides would be drawn
// instead of the skin. Seen from (1, 1, 1) with +Z up, +Y lies to the right and +X to the left.
TEST(plxCamera, DefaultOrientationIsProperRotation) {
  struct Case {
    const char* name;
    std::function<void(plxCamera&)> reach;
  };
  const std::vector<Case> cases = {
      {"constructed", [](plxCamera&) {}},
      {"reset after another orientation",
       [](plxCamera& c) {
         c.SetOrientation(true, kFront);
         c.SetOrientation(false);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CubeScene s;
    plxCamera cam;
    cam.SetViewport(200, 100);
    cam.SetScene(s.scene.get());
    cam.Sync();
    k.reach(cam);
    const double* m = cam.orientation;
    const double det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                       m[8] * (m[1] * m[6] - m[5] * m[2]);
    EXPECT_NEAR(det, 1.0, 1e-12);
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        const double dot = m[a] * m[b] + m[4 + a] * m[4 + b] + m[8 + a] * m[8 + b];
        EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-12) << "rows " << a << ", " << b;
      }
    const float centre[3] = {5, 5, 5}, plusY[3] = {5, 6, 5}, plusX[3] = {6, 5, 5};
    float wc[3], wy[3], wx[3];
    ASSERT_TRUE(cam.Project(centre, wc));
    ASSERT_TRUE(cam.Project(plusY, wy));
    ASSERT_TRUE(cam.Project(plusX, wx));
    EXPECT_GT(wy[0], wc[0] + 1.0f);
    EXPECT_LT(wx[0], wc[0] - 1.0f);
    // Both sit level and below the centre: the horizontal axes tilt away from the eye.
    EXPECT_NEAR(wy[1], wx[1], 1e-3);
    EXPECT_LT(wy[1], wc[1]);
  }
}

TEST(plxCamera, ProjectsInWindowPixelsWithAspectWidening) {
  // Front view of the cube in a 200 x 100 viewport: the square volume +-h is widened to
  // +-2h across, so a point h/2 to the right lands a quarter of the half width right of centre.
  CubeScene s;
  plxCamera cam;
  cam.SetViewport(200, 100);
  cam.SetScene(s.scene.get());
  cam.SetOrientation(true, kFront);
  const double h = cam.halfSize;
  struct Case {
    const char* name;
    float model[3];
    float x, y;
  } cases[] = {
      {"centre", {5, 5, 5}, 100, 50},
      {"right (+Y)", {5, float(5 + h / 2), 5}, 125, 50},
      {"left (-Y)", {5, float(5 - h), 5}, 50, 50},
      {"up (+Z)", {5, 5, float(5 + h / 2)}, 100, 75},
      {"down and right", {5, float(5 + h), float(5 - h)}, 150, 0},
      {"depth does not move it", {9, 5, 5}, 100, 50},
  };
  for (const Case& c : cases) {
    float w[3];
    ASSERT_TRUE(cam.Project(c.model, w)) << c.name;
    EXPECT_NEAR(w[0], c.x, 1e-3) << c.name;
    EXPECT_NEAR(w[1], c.y, 1e-3) << c.name;
    EXPECT_GT(w[2], 0.0f) << c.name;
    EXPECT_LT(w[2], 1.0f) << c.name;
  }
}

struct View {
  const char* name;
  bool perspective;
  const double* record;  // null: default isometric
  int width, height;
  double zoom;        // the view volume scaled by this
  double panX, panY;  // the view volume shifted by these (eye units)
  double turnDegrees;
};

TEST(plxCamera, ProjectUnprojectRoundTrip) {
  const View views[] = {
      {"default ortho square", false, nullptr, 100, 100, 1.0, 0, 0, 0},
      {"default ortho wide", false, nullptr, 640, 480, 1.0, 0, 0, 0},
      {"front ortho tall", false, kFront, 300, 700, 1.0, 0, 0, 0},
      {"look down zoomed and panned", false, kLookDownZ, 640, 480, 0.25, 3.0, -2.0, 0},
      {"turned about eye axis", false, nullptr, 500, 400, 1.0, 0, 0, 37.0},
      {"default perspective", true, nullptr, 640, 480, 1.0, 0, 0, 0},
      {"front perspective zoomed", true, kFront, 800, 600, 0.5, 1.0, 1.0, 0},
      {"perspective turned and panned", true, kLookDownZ, 333, 222, 2.0, -4.0, 0.5, 12.5},
  };
  const float points[][3] = {{5, 5, 5},   {0, 0, 0},   {10, 10, 10}, {10, 0, 3},
                             {2, 9, 7.5}, {-3, 12, 1}, {5, 5, 14}};
  for (const View& v : views) {
    CubeScene s;
    plxCamera cam;
    cam.SetViewport(v.width, v.height);
    cam.SetScene(s.scene.get());
    cam.SetOrientation(v.record != nullptr, v.record);
    if (v.perspective) cam.TogglePerspective();
    cam.left = cam.left * v.zoom + v.panX;
    cam.right = cam.right * v.zoom + v.panX;
    cam.bottom = cam.bottom * v.zoom + v.panY;
    cam.top = cam.top * v.zoom + v.panY;
    if (v.turnDegrees != 0) cam.Rotate(v.turnDegrees, 0.3, -0.5, 1.0);
    for (const auto& p : points) {
      float w[3], back[3];
      ASSERT_TRUE(cam.Project(p, w)) << v.name;
      EXPECT_GE(w[2], 0.0f) << v.name;
      EXPECT_LE(w[2], 1.0f) << v.name;
      ASSERT_TRUE(cam.Unproject(w, back)) << v.name;
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], p[i], 2e-3)
            << v.name << " point " << p[0] << "," << p[1] << "," << p[2] << " axis " << i;
    }
  }
}

TEST(plxCamera, PerspectiveShowsNearerPointsFartherOut) {
  CubeScene s;
  plxCamera cam;
  cam.SetViewport(400, 400);
  cam.SetScene(s.scene.get());
  cam.SetOrientation(true, kLookDownZ);
  cam.TogglePerspective();
  ASSERT_TRUE(cam.IsPerspective());
  const float nearPt[3] = {8, 5, 9}, farPt[3] = {8, 5, 1}, centre[3] = {5, 5, 5};
  float wn[3], wf[3], wc[3];
  ASSERT_TRUE(cam.Project(nearPt, wn));
  ASSERT_TRUE(cam.Project(farPt, wf));
  ASSERT_TRUE(cam.Project(centre, wc));
  EXPECT_NEAR(wc[0], 200.0f, 1e-3);
  EXPECT_GT(wn[0], wf[0]);
  EXPECT_LT(wn[2], wf[2]);
  // In the plane of the rotation centre, perspective frames like the orthographic view.
  const float mid[3] = {8, 5, 5};
  float wm[3];
  ASSERT_TRUE(cam.Project(mid, wm));
  cam.TogglePerspective();
  float wo[3];
  ASSERT_TRUE(cam.Project(mid, wo));
  EXPECT_NEAR(wm[0], wo[0], 1e-3);
}

TEST(plxCamera, OrientationRecordsRoundTripAndCentre) {
  CubeScene s;
  plxCamera cam;
  cam.SetViewport(300, 200);
  cam.SetScene(s.scene.get());
  cam.Rotate(25.0, 1, 2, 0);
  double saved[16];
  cam.GetOrientation(saved);
  cam.SetOrientation(false);  // somewhere else
  cam.SetOrientation(true, saved);
  double again[16];
  cam.GetOrientation(again);
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(again[i], saved[i]) << i;

  // A rotation-only record (zero translation) keeps the rotation centre in the middle.
  for (const double* record : {kFront, kLookDownZ}) {
    cam.SetOrientation(true, record);
    const float c[3] = {5, 5, 5};
    float w[3];
    ASSERT_TRUE(cam.Project(c, w));
    EXPECT_NEAR(w[0], 150.0f, 1e-3);
    EXPECT_NEAR(w[1], 100.0f, 1e-3);
  }

  // A record with a NaN is refused.
  double bad[16];
  plxMatrix::Copy(kFront, bad);
  bad[5] = std::nan("");
  cam.SetOrientation(true, bad);
  ExpectFinite(cam);
}

TEST(plxCamera, SetCentreAndRotateAboutTheMiddle) {
  CubeScene s;
  plxCamera cam;
  cam.SetViewport(200, 200);
  cam.SetScene(s.scene.get());
  cam.SetOrientation(true, kLookDownZ);
  cam.SetCentre(10, 0, 3);
  EXPECT_DOUBLE_EQ(cam.centre[0], 10.0);
  const float p[3] = {10, 0, 3};
  float w[3];
  ASSERT_TRUE(cam.Project(p, w));
  EXPECT_NEAR(w[0], 100.0f, 1e-3);
  EXPECT_NEAR(w[1], 100.0f, 1e-3);
  // A quarter turn about the eye axis keeps the centre and turns "right" into "up".
  const float right[3] = {12, 0, 3};
  float before[3], after[3];
  ASSERT_TRUE(cam.Project(right, before));
  cam.Rotate(90.0, 0, 0, 1);
  ASSERT_TRUE(cam.Project(p, w));
  ASSERT_TRUE(cam.Project(right, after));
  EXPECT_NEAR(w[0], 100.0f, 1e-3);
  EXPECT_NEAR(w[1], 100.0f, 1e-3);
  EXPECT_NEAR(after[0] - 100.0f, 0.0f, 1e-3);
  EXPECT_NEAR(after[1] - 100.0f, before[0] - 100.0f, 1e-3);
}

TEST(plxCamera, PickHintAndPointerState) {
  plxCamera cam;
  const double window[2] = {40, 60};
  const double model[3] = {1, 2, 3};
  EXPECT_TRUE(cam.SetPickHint(1, model));
  EXPECT_TRUE(cam.pickHintValid);
  EXPECT_TRUE(cam.SetPickHint(0, window));  // a new pick drops the old hint
  EXPECT_FALSE(cam.pickHintValid);
  EXPECT_DOUBLE_EQ(cam.pickHintWindow[0], 40.0);
  EXPECT_DOUBLE_EQ(cam.pickHintWindow[1], 60.0);
  EXPECT_TRUE(cam.SetPickHint(1, model));
  EXPECT_TRUE(cam.pickHintValid);
  EXPECT_DOUBLE_EQ(cam.pickHintPoint[2], 3.0);
  EXPECT_FALSE(cam.SetPickHint(1, nullptr));
  EXPECT_FALSE(cam.SetPickHint(7, model));

  cam.TrackPointer(10, 20);
  cam.TrackPointer(13, 18);
  EXPECT_EQ(cam.pointer[0], 13);
  EXPECT_EQ(cam.pointer[1], 18);
  EXPECT_EQ(cam.lastPointer[0], 10);
  EXPECT_EQ(cam.lastPointer[1], 20);
}

TEST(plxCamera, KeepsUserViewWhenSceneBoxIsUnchanged) {
  // The views switch between the model scene and a bounds-only scene of the same box; that
  // must not reset a rotated, zoomed camera. A different box sets the camera up again.
  CubeScene model, bounds;
  plxCamera cam;
  cam.SetViewport(100, 100);
  cam.SetScene(model.scene.get());
  cam.Rotate(30, 0, 1, 0);
  cam.left = -2;
  double before[16];
  cam.GetOrientation(before);
  cam.SetScene(bounds.scene.get());
  double after[16];
  cam.GetOrientation(after);
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(after[i], before[i]);
  EXPECT_DOUBLE_EQ(cam.left, -2.0);

  bounds.scene->AddBoundingBox(0, 0, 0, 20, 10, 10);
  cam.Sync();
  EXPECT_DOUBLE_EQ(cam.centre[0], 10.0);
  EXPECT_DOUBLE_EQ(cam.left, -cam.halfSize);
}

// Scenes without extent: the camera must keep its (finite) state and every operation must
// either work on that state or report failure; nothing may divide by the zero extent.
TEST(plxCamera, DegenerateScenesLeaveCameraAlone) {
  struct Case {
    const char* name;
    std::function<plxScene*()> make;
  } cases[] = {
      {"no scene", [] { return nullptr; }},
      {"empty scene", [] { return new plxScene(); }},
      {"single-point box",
       [] {
         auto* s = new plxScene();
         s->AddBoundingBox(3, 4, 5, 3, 4, 5);
         return s;
       }},
      {"inverted box",
       [] {
         auto* s = new plxScene();
         s->AddBoundingBox(1, 1, 1, 0, 0, 0);
         return s;
       }},
      {"one collapsed facet",
       [] {
         auto* s = new plxScene();
         auto* root = new plxBranchNode();
         root->AddChild(plxtest::MakeLeaf({{2, 2, 2, 2, 2, 2, 2, 2, 2}}));
         s->SetRoot(root);
         return s;
       }},
      {"empty branches",
       [] {
         auto* s = new plxScene();
         auto* root = new plxBranchNode();
         root->AddChild(new plxBranchNode());
         root->AddChild(new plxSingleDataLeafNode());
         s->SetRoot(root);
         return s;
       }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<plxScene> scene(c.make());
    plxCamera cam;
    cam.SetViewport(120, 80);
    cam.SetScene(scene.get());
    const plxCamera fresh = cam;
    cam.Sync();
    cam.SetOrientation(false);
    cam.TogglePerspective();
    cam.TogglePerspective();
    cam.Rotate(15, 0, 0, 1);
    cam.Rotate(15, 0, 0, 0);
    double p[3] = {7, 7, 7};
    EXPECT_FALSE(cam.PickPoint(60, 40, p)) << c.name;
    EXPECT_FALSE(cam.CentreAtScreenPoint(60, 40)) << c.name;
    EXPECT_DOUBLE_EQ(cam.halfSize, fresh.halfSize) << c.name;
    EXPECT_DOUBLE_EQ(cam.left, fresh.left) << c.name;
    EXPECT_DOUBLE_EQ(cam.right, fresh.right) << c.name;
    EXPECT_DOUBLE_EQ(cam.top, fresh.top) << c.name;
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(cam.centre[i], fresh.centre[i]) << c.name;
    ExpectFinite(cam);
    const float m[3] = {0.5f, 0.5f, 0.5f};
    float w[3], back[3];
    ASSERT_TRUE(cam.Project(m, w)) << c.name;
    ASSERT_TRUE(cam.Unproject(w, back)) << c.name;
    EXPECT_NEAR(back[0], 0.5f, 1e-4) << c.name;
  }
}

TEST(plxCamera, DegenerateVolumeOrViewportReportsFailure) {
  struct Case {
    const char* name;
    std::function<void(plxCamera&)> spoil;
  } cases[] = {
      {"zero-width volume", [](plxCamera& c) { c.left = c.right = 0.0; }},
      {"zero-height volume", [](plxCamera& c) { c.bottom = c.top = 2.0; }},
      {"NaN volume edge", [](plxCamera& c) { c.right = std::nan(""); }},
      {"no viewport yet", [](plxCamera& c) { c.width = 0; }},
      {"singular orientation",
       [](plxCamera& c) {
         for (double& v : c.orientation) v = 0.0;
       }},
  };
  for (const Case& c : cases) {
    CubeScene s;
    plxCamera cam;
    cam.SetViewport(120, 80);
    cam.SetScene(s.scene.get());
    c.spoil(cam);
    const float m[3] = {5, 5, 5};
    float w[3] = {-1, -1, -1}, back[3] = {-1, -1, -1};
    EXPECT_FALSE(cam.Project(m, w)) << c.name;
    EXPECT_FALSE(cam.Unproject(m, back)) << c.name;
    double p[3];
    EXPECT_FALSE(cam.PickPoint(60, 40, p)) << c.name;
    EXPECT_FALSE(cam.CentreAtScreenPoint(60, 40)) << c.name;
    double proj[16], mv[16];
    EXPECT_FALSE(cam.BuildMatrices(proj, mv)) << c.name;
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(cam.centre[i], 5.0) << c.name;
  }
}

}  // namespace

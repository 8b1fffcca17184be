// Camera animation: frame counts from the facet count, the zoom's frame limits, turns and pans
// that end with the region's centre in the middle of the view, and moves that do nothing on a
// camera that cannot be moved.
#include "IPlexaCamera.h"
#include "plxCamera.h"
#include "vdAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A camera of known volume: viewport 800 x 600, half size 10, volume +-10, default orientation.
struct KnownCamera {
  KnownCamera() {
    camera.SetViewport(800, 600);
    camera.halfSize = 10.0;
    camera.left = camera.bottom = -10.0;
    camera.right = camera.top = 10.0;
  }
  plxCamera camera;
};

// Eye-space position of a model point under the camera's orientation.
void Eye(const IPlexaCamera& c, const double* p, double* e) {
  const double* m = c.orientation;
  for (int i = 0; i < 3; ++i) e[i] = m[i] * p[0] + m[4 + i] * p[1] + m[8 + i] * p[2] + m[12 + i];
}

}  // namespace

TEST(vdAnimation, FrameCountsFollowTheFacetCount) {
  struct Case {
    int facets;
    int steps;
    double step;
  } cases[] = {{1000, 37, 0.02856}, {100000, 23, 0.04468}, {0, 10, 0.05}, {-5, 10, 0.05}};
  for (const Case& c : cases) {
    vdAnimation a(c.facets);
    EXPECT_EQ(a.GetSteps(), c.steps) << c.facets;
    EXPECT_NEAR(a.GetStep(), c.step, 5e-6) << c.facets;
  }
  // 3n does not fit an int for the largest counts: 1.5e9 facets give int(0.3 / ln(4.5e9) x 1000).
  vdAnimation large(1500000000);
  EXPECT_EQ(large.GetSteps(), 13);
}

TEST(vdAnimation, ZoomFramesAreCutAboveTheLargeModelLimit) {
  // Half diagonal a = 1 (a box of 2/sqrt(3) per side), volume side m = 24.4: d = 11.2 x 0.375 =
  // 4.2, so 100,000 facets (step 0.04468) take int(9.4) = 9 frames and 200,000 (8 by their
  // step 0.0471) are cut to 6.
  const double s = 1.0 / std::sqrt(3.0);
  const double box[6] = {-s, -s, -s, s, s, s};
  struct Case {
    int facets;
    int frames;
  } cases[] = {{100000, 9}, {200000, 6}};
  for (const Case& c : cases) {
    KnownCamera k;
    k.camera.left = k.camera.bottom = -12.2;
    k.camera.right = k.camera.top = 12.2;
    vdAnimation a(c.facets);
    int redraws = 0;
    a.SetRedraw([&] { ++redraws; });
    a.Zoom(&k.camera, box, 0.75, true);
    EXPECT_EQ(a.GetLastStepCount(), c.frames) << c.facets;
    EXPECT_EQ(redraws, c.frames) << c.facets;
    // After the last step each edge lies at (1 - x) x old +- x x a.
    EXPECT_NEAR(k.camera.left, 0.25 * -12.2 - 0.75, 1e-12);
    EXPECT_NEAR(k.camera.top, 0.25 * 12.2 + 0.75, 1e-12);
  }
}

TEST(vdAnimation, ZoomToABoxAsLargeAsTheVolumeSetsItAtOnce) {
  KnownCamera k;
  const double box[6] = {-5, -5, 0, 5, 5, 0};  // a = sqrt(50); m / 2 = a gives d = 0
  const double a = std::sqrt(50.0);
  k.camera.left = k.camera.bottom = -a;
  k.camera.right = k.camera.top = a;
  vdAnimation anim(1000);
  anim.Zoom(&k.camera, box, 0.75, true);
  EXPECT_EQ(anim.GetLastStepCount(), 1);
  EXPECT_DOUBLE_EQ(k.camera.right, a);
  EXPECT_DOUBLE_EQ(k.camera.bottom, -a);
}

TEST(vdAnimation, WithoutAnimationEveryMoveIsOneFrame) {
  KnownCamera k;
  vdAnimation a(1000);
  int redraws = 0;
  a.SetRedraw([&] { ++redraws; });
  const double d[3] = {1, 0, 0};
  a.Turn(&k.camera, d, false);
  EXPECT_EQ(a.GetLastStepCount(), 1);
  const double c[3] = {3, 4, 5};
  a.Pan(&k.camera, c, false);
  EXPECT_EQ(a.GetLastStepCount(), 1);
  const double box[6] = {0, 0, 0, 1, 1, 1};
  a.Zoom(&k.camera, box, 0.75, false);
  EXPECT_EQ(a.GetLastStepCount(), 1);
  EXPECT_EQ(redraws, 3);
}

TEST(vdAnimation, TurnAndPanBringTheRegionCentreToTheMiddle) {
  KnownCamera k;
  vdAnimation a(1000);
  const double d[3] = {0, -1, 0};
  a.Turn(&k.camera, d, true);
  // A quarter turn: half angle pi/4, (0.25 / 0.02856) = 8 frames.
  EXPECT_EQ(a.GetLastStepCount(), 8);
  EXPECT_DOUBLE_EQ(a.GetDirection()[1], -1.0);
  // The written rotation is orthonormal.
  const double* m = k.camera.orientation;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double dot = 0;
      for (int r = 0; r < 3; ++r) dot += m[4 * i + r] * m[4 * j + r];
      EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12);
    }
  const double centre[3] = {7, -3, 12};
  a.Pan(&k.camera, centre, true);
  EXPECT_EQ(a.GetLastStepCount(), 37);
  double eye[3];
  Eye(k.camera, centre, eye);
  EXPECT_NEAR(eye[0], 0.0, 1e-12);
  EXPECT_NEAR(eye[1], 0.0, 1e-12);
  EXPECT_NEAR(eye[2], 0.0, 1e-12);
}

TEST(vdAnimation, TurningToTheCurrentDirectionStillWritesOnce) {
  KnownCamera k;
  vdAnimation a(1000);
  int redraws = 0;
  a.SetRedraw([&] { ++redraws; });
  const double d[3] = {0, 0, 1};
  a.Turn(&k.camera, d, true);
  EXPECT_EQ(redraws, 1);
  EXPECT_DOUBLE_EQ(k.camera.orientation[0], 1.0);
  EXPECT_DOUBLE_EQ(k.camera.orientation[10], 1.0);
  // Opposite directions turn about a fixed axis: (1, 0, 0) for -Y ... here about the frame of -Z.
  const double back[3] = {0, 0, -1};
  a.Turn(&k.camera, back, false);
  EXPECT_NEAR(k.camera.orientation[10], -1.0, 1e-12);
}

TEST(vdAnimation, MovesOnACameraThatCannotMoveDoNothing) {
  struct Case {
    const char* name;
    void (*spoil)(plxCamera&);
  } cases[] = {
      {"no viewport", [](plxCamera& c) { c.width = 0; }},
      {"half size 0", [](plxCamera& c) { c.halfSize = 0.0; }},
      {"empty volume", [](plxCamera& c) { c.right = c.left; }},
      {"inverted volume", [](plxCamera& c) { c.top = -20.0; }},
      {"non-finite volume", [](plxCamera& c) { c.left = std::numeric_limits<double>::quiet_NaN(); }},
      {"huge volume", [](plxCamera& c) { c.right = std::numeric_limits<double>::infinity(); }},
  };
  for (const Case& cs : cases) {
    KnownCamera k;
    cs.spoil(k.camera);
    double before[16];
    k.camera.GetOrientation(before);
    const double l = k.camera.left, r = k.camera.right;
    vdAnimation a(1000);
    int redraws = 0;
    a.SetRedraw([&] { ++redraws; });
    const double d[3] = {1, 0, 0}, c[3] = {1, 2, 3}, box[6] = {0, 0, 0, 1, 1, 1};
    a.Turn(&k.camera, d, true);
    a.TurnToRegion(&k.camera, d, true);
    a.Pan(&k.camera, c, true);
    a.Zoom(&k.camera, box, 0.75, true);
    EXPECT_EQ(redraws, 0) << cs.name;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(k.camera.orientation[i], before[i]) << cs.name;
    EXPECT_TRUE(std::isnan(l) ? std::isnan(k.camera.left) : k.camera.left == l) << cs.name;
    EXPECT_EQ(k.camera.right, r) << cs.name;
  }
  // A box of no extent, inverted or non-finite: no zoom.
  KnownCamera k;
  vdAnimation a(1000);
  const double point[6] = {1, 1, 1, 1, 1, 1}, inverted[6] = {1, 1, 1, 0, 0, 0};
  const double nan[6] = {0, 0, 0, std::numeric_limits<double>::quiet_NaN(), 1, 1};
  for (const double* box : {point, inverted, nan}) {
    a.Zoom(&k.camera, box, 0.75, true);
    EXPECT_EQ(a.GetLastStepCount(), 0);
    EXPECT_EQ(k.camera.right, 10.0);
  }
}

TEST(vdAnimation, FarOutZoomsAreClampedToTheFrameCap) {
  KnownCamera k;
  k.camera.left = k.camera.bottom = -1e12;
  k.camera.right = k.camera.top = 1e12;
  vdAnimation a(1);
  const double box[6] = {0, 0, 0, 1, 1, 1};
  a.Zoom(&k.camera, box, 0.75, true);
  EXPECT_EQ(a.GetLastStepCount(), vdAnimation::kMaxSteps);
}

// The manipulator's arithmetic on its own: pixels to an angle, handle placement, the quad drag's
// offset by the angle between mouse and normal, ring turns, the arcs and the choice among
// selection hits.
#include "plane/vdPlaneWidgetMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
double Length(const double* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
}  // namespace

// The angle is pixels x 0.5 degrees x (half height / half size) x (half size / half height)^0.035.
// At a matching volume both ratios are 1, so 40 pixels give 20 degrees. A zero half size or a
// volume without positive height has to give 0 rather than a division by zero.
TEST(vdPlaneWidgetMath, PixelsToAngleIsHalfADegreePerPixelAtAMatchingVolume) {
  struct Case {
    const char* name;
    double halfSize, bottom, top, pixels, radians;
  };
  // 2^0.035 is about 1.0246, so 10 pixels at this zoom turn about 2.56 degrees instead of 5.
  const double k2 = std::pow(2.0, 0.035);  // zoomed in twice: half height = half size / 2
  const Case cases[] = {
      {"matching volume", 10, -10, 10, 1, 0.5 * kDeg},
      {"forty pixels", 10, -10, 10, 40, 20 * kDeg},
      {"backwards", 5, -5, 5, -6, -3 * kDeg},
      {"zoomed in", 10, -5, 5, 10, k2 * 0.5 * 10 * 0.5 * kDeg},
      {"zero volume", 10, 3, 3, 10, 0},
      {"zero half size", 0, -10, 10, 10, 0},
      {"upside-down volume", 10, 10, -10, 10, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(vdPixelsToAngleFor(c.halfSize, c.bottom, c.top, c.pixels), c.radians, 1e-12) << c.name;
}

// The origin (5, 10) is deliberately not the quad's centre (5, 5): the expected positions show
// that handles are anchored at the origin and take only their directions from the quad's edges.
TEST(vdPlaneWidgetMath, HandlesSitOnTheNormalAndTheQuadEdges) {
  const double o[3] = {5, 10, 15};
  const double n[3] = {0, 0, 1};
  const double corners[4][3] = {{0, 0, 15}, {10, 0, 15}, {10, 10, 15}, {0, 10, 15}};
  struct Case {
    const char* name;
    double radius, bottom, top, d;
  };
  // All sizes derive from one length d. In the first case d = 7, so the normal handle is 7.35 long
  // with its tip at z = 22.35, and the rings have radius 2.8. Zoomed in, d becomes 17% of the view
  // height (10 x 0.17 = 1.7), which keeps the handles at a fixed share of the view.
  const Case cases[] = {
      // k = 1 (not above 1.0005): d = 0.35 radius
      {"view fits the model", 20, -20, 20, 0.35 * 20},
      // zoomed out four times: k = 0.25^0.035
      {"zoomed out", 20, -80, 80, std::pow(0.25, 0.035) * 0.35 * 20},
      // zoomed in: k > 1.0005, d = |h| x 0.17
      {"zoomed in", 20, -5, 5, 10 * 0.17},
      {"zero volume", 20, 1, 1, 0},
      {"zero radius", 0, -20, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vdPlaneHandles h;
    // Zero volume and zero radius still count as success: d is 0 and the checked handle points
    // collapse onto the origin.
    ASSERT_TRUE(vdComputeHandles(o, n, corners, c.radius, c.bottom, c.top, &h));
    EXPECT_NEAR(h.length, 1.05 * c.d, 1e-12);
    EXPECT_NEAR(h.size, 0.2 * c.d, 1e-12);
    EXPECT_NEAR(h.ringRadius, 0.4 * c.d, 1e-12);
    // The ring centre lies one ring radius above the origin along the normal, and each ring starts
    // one more radius out along its own edge axis.
    const double w = 0.4 * c.d;
    EXPECT_NEAR(h.tip[2], 15 + 1.05 * c.d, 1e-12);
    EXPECT_DOUBLE_EQ(h.base[0], 5);
    EXPECT_DOUBLE_EQ(h.axisA[0], 1);
    EXPECT_DOUBLE_EQ(h.axisB[1], 1);
    EXPECT_NEAR(h.ringCentre[2], 15 + w, 1e-12);
    EXPECT_NEAR(h.ringAStart[0], 5 + w, 1e-12);
    EXPECT_NEAR(h.ringAStart[2], 15 + w, 1e-12);
    EXPECT_NEAR(h.ringBStart[1], 10 + w, 1e-12);
  }
  // Four equal corners leave no edge to take an axis from, so the call reports failure.
  const double flat[4][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  vdPlaneHandles h;
  EXPECT_FALSE(vdComputeHandles(o, n, flat, 20, -20, 20, &h));
}

// The share along the normal counts by its absolute value up to 150 degrees and as negative
// beyond. The offset therefore jumps: a 10 pixel step gives about +0.346 at 149.9 degrees and
// about -0.350 at 151.
TEST(vdPlaneWidgetMath, QuadDragFollowsTheNormalUpTo150DegreesAndGoesBackBeyond) {
  // The normal points straight up the screen, 50 pixels long for a = 2 model units.
  const double so[3] = {100, 100, 0.5}, st[3] = {100, 150, 0.5};
  // One pixel along the normal is 2 / 50 = 0.04 model units, so 10 pixels straight up move the
  // plane by 0.4.
  const double a = 2.0, perPixel = a / 50.0;
  struct Case {
    const char* name;
    double dx, dy, offset;  // window step; expected offset
  };
  // Angles are measured from the normal, which points up the screen, hence the sine goes into dx
  // and the cosine into dy.
  const double c120 = std::cos(120 * kDeg), s120 = std::sin(120 * kDeg);
  const double c150 = std::cos(149.9 * kDeg), s150 = std::sin(149.9 * kDeg);
  const double c151 = std::cos(151 * kDeg), s151 = std::sin(151 * kDeg);
  const Case cases[] = {
      {"along the normal", 0, 10, 10 * perPixel},
      {"at 60 degrees", 10 * std::sin(60 * kDeg), 10 * std::cos(60 * kDeg), 5 * perPixel},
      {"across", 10, 0, 0},
      {"at 120 degrees still forwards", 10 * s120, 10 * c120, 5 * perPixel},
      {"at 149.9 degrees still forwards", 10 * s150, 10 * c150, -10 * c150 * perPixel},
      {"at 151 degrees backwards", 10 * s151, 10 * c151, 10 * c151 * perPixel},
      {"against the normal", 0, -10, -10 * perPixel},
      {"no step", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The start value 99 proves that a zero or sideways step really writes 0 and does not just
    // leave the output alone.
    double w = 99;
    ASSERT_TRUE(vdNormalDragOffset(so, st, a, c.dx, c.dy, 1.0, &w)) << c.name;
    EXPECT_NEAR(w, c.offset, 1e-9) << c.name;
  }
  // The zoom factor scales the step.
  double w = 0;
  ASSERT_TRUE(vdNormalDragOffset(so, st, a, 0, 10, 1.5, &w));
  EXPECT_NEAR(w, 15 * perPixel, 1e-9);
  // A normal seen end-on, or a zero zoom factor, moves nothing.
  const double endOn[3] = {100, 100 + 5e-6, 0.2};
  // 7 marks the output: a refused drag must return false and leave the caller's value untouched.
  w = 7;
  EXPECT_FALSE(vdNormalDragOffset(so, endOn, a, 0, 10, 1.0, &w));
  EXPECT_FALSE(vdNormalDragOffset(so, st, a, 0, 10, 0.0, &w));
  EXPECT_EQ(w, 7);
}

TEST(vdPlaneWidgetMath, RingTurnTakesTheStepAlongTheRingsScreenDirection) {
  const double centre[3] = {200, 200, 0.5}, start[3] = {240, 200, 0.5};
  struct Case {
    const char* name;
    double dx, dy, sign, radians;
  };
  const Case cases[] = {
      {"along", 10, 0, 1, 5 * kDeg},
      {"along, sign -1", 10, 0, -1, -5 * kDeg},
      {"against", -8, 0, 1, -4 * kDeg},
      {"at 60 degrees", 10 * std::cos(60 * kDeg), 10 * std::sin(60 * kDeg), 1, 2.5 * kDeg},
      {"across", 0, 12, 1, 0},
      {"no step", 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    double r = 99;
    ASSERT_TRUE(vdRingTurnAngle(centre, start, c.dx, c.dy, 10, -10, 10, c.sign, &r)) << c.name;
    EXPECT_NEAR(r, c.radians, 1e-12) << c.name;
  }
  double r = 3;
  // Centre and start almost coincide on the screen, so there is no direction to project on; the
  // differing depth does not help.
  const double onTop[3] = {200, 200 + 1e-6, 0.1};
  EXPECT_FALSE(vdRingTurnAngle(centre, onTop, 10, 0, 10, -10, 10, 1, &r));
  EXPECT_EQ(r, 3);
  // A zero view volume or half size turns nothing.
  ASSERT_TRUE(vdRingTurnAngle(centre, start, 10, 0, 10, 2, 2, 1, &r));
  // Unlike the missing direction above, this is a success that overwrites the earlier 3 with 0.
  EXPECT_EQ(r, 0);
  ASSERT_TRUE(vdRingTurnAngle(centre, start, 10, 0, 0, -10, 10, 1, &r));
  EXPECT_EQ(r, 0);
}

TEST(vdPlaneWidgetMath, PlaneTurnKeepsTheQuadsSizeAndCentresItOnTheOrigin) {
  const double o[3] = {5, 10, 15};
  const double n[3] = {0, 0, 1};
  // A square of half diagonal 5 about (5, 10, 15), and one shifted off the origin.
  const double square[4][3] = {{5, 5, 15}, {10, 10, 15}, {5, 15, 15}, {0, 10, 15}};
  // Measured from the origin these corners are unevenly far away (7 and 3 along x), so the
  // distance of 5 expected below holds only if the quad is recentred as well as turned.
  const double shifted[4][3] = {{7, 5, 15}, {12, 10, 15}, {7, 15, 15}, {2, 10, 15}};
  const double axis[3] = {1, 0, 0};
  for (const auto* corners : {square, shifted}) {
    double n2[3], c2[4][3];
    vdTurnPlane(o, n, corners, axis, 30 * kDeg, n2, c2);
    EXPECT_NEAR(n2[0], 0, 1e-12);
    EXPECT_NEAR(n2[1], -std::sin(30 * kDeg), 1e-12);
    EXPECT_NEAR(n2[2], std::cos(30 * kDeg), 1e-12);
    double g[3] = {0, 0, 0};
    for (int c = 0; c < 4; ++c) {
      const double d[3] = {c2[c][0] - o[0], c2[c][1] - o[1], c2[c][2] - o[2]};
      EXPECT_NEAR(Length(d), 5, 1e-12) << c;
      EXPECT_NEAR(d[0] * n2[0] + d[1] * n2[1] + d[2] * n2[2], 0, 1e-12) << c;  // in the new plane
      // The mean of the four corners is the quad's centre, compared with the origin after the
      // loop.
      for (int i = 0; i < 3; ++i) g[i] += c2[c][i] * 0.25;
    }
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(g[i], o[i], 1e-12);
  }
}

// dy turns about the first axis passed and dx about the second, each by pixels x 0.5 degrees x
// factor.
TEST(vdPlaneWidgetMath, FreeTurnGoesAboutTheFirstAxisThenTheSecond) {
  const double n[3] = {0, 0, 1};
  const double a1[3] = {1, 0, 0}, a2[3] = {0, 1, 0};
  double out[3];
  // dy = 20 at f = 1: 10 degrees about x; then dx = 0.
  ASSERT_TRUE(vdFreeTurnNormal(n, a1, a2, 0, 20, 1.0, out));
  EXPECT_NEAR(out[1], -std::sin(10 * kDeg), 1e-12);
  EXPECT_NEAR(out[2], std::cos(10 * kDeg), 1e-12);
  // 90 degrees about x (n becomes -y), then 90 about y leaves -y alone.
  ASSERT_TRUE(vdFreeTurnNormal(n, a1, a2, 90, 90, 2.0, out));
  EXPECT_NEAR(out[0], 0, 1e-12);
  EXPECT_NEAR(out[1], -1, 1e-12);
  // Order matters: about y first would give +x.
  ASSERT_TRUE(vdFreeTurnNormal(n, a2, a1, 0, 180, 1.0, out));
  EXPECT_NEAR(out[0], 1, 1e-12);
  // A factor that is not a number must be reported as failure, not returned as a normal full of
  // NaN.
  EXPECT_FALSE(vdFreeTurnNormal(n, a1, a2, 1, 1, std::nan(""), out));
}

// The angle counts from the start direction about the axis. The last point at 135 degrees fixes
// the count: 90 / 3.6 = 25 steps, so 26 points.
TEST(vdPlaneWidgetMath, RingArcRunsFrom45To135DegreesInStepsOf3Point6) {
  const double m[3] = {1, 2, 3}, start[3] = {3, 2, 3};  // radius 2 along +x
  const double axis[3] = {0, 1, 0};
  double points[vdRingArcPoints][3];
  vdRingArc(m, start, axis, 45.0, 3.6, points);
  for (int p = 0; p < vdRingArcPoints; ++p) {
    const double a = (45.0 + 3.6 * p) * kDeg;
    // About +y: x turns towards -z.
    EXPECT_NEAR(points[p][0], 1 + 2 * std::cos(a), 1e-12) << p;
    EXPECT_NEAR(points[p][1], 2, 1e-12) << p;
    EXPECT_NEAR(points[p][2], 3 - 2 * std::sin(a), 1e-12) << p;
  }
  EXPECT_NEAR(points[vdRingArcPoints - 1][0], 1 + 2 * std::cos(135 * kDeg), 1e-12);
}

TEST(vdPlaneWidgetMath, NearestHitDecidesAndTheQuadYieldsToAHandle) {
  // Each record holds its name count, nearest depth, farthest depth and then the names. The root
  // name leads every record here and stands for no part.
  const unsigned root = 0xffffffffu;
  struct Case {
    const char* name;
    std::vector<unsigned> buffer;
    int hits, part;
  };
  // Only the nearest depth ranks the hits, and a record without a part is passed over even when it
  // is nearer. Within one record a handle's name beats the quad's. A negative hit count gives no
  // part although the buffer holds a record, and a name count reaching past the buffer's end must
  // not be followed.
  const Case cases[] = {
      {"no hit", {}, 0, vdPlanePartNone},
      {"overflow", {2, 5, 9, root, 300}, -1, vdPlanePartNone},
      {"quad only", {2, 5, 9, root, 200}, 1, vdPlanePartQuad},
      {"nearer handle wins", {2, 50, 90, root, 200, 2, 10, 20, root, 400}, 2, vdPlanePartOriginSphere},
      {"nearer quad wins", {2, 5, 90, root, 200, 2, 10, 20, root, 400}, 2, vdPlanePartQuad},
      {"equal depths: the first", {2, 7, 9, root, 500, 2, 7, 8, root, 600}, 2, vdPlanePartRingA},
      {"a handle name beside the quad's", {3, 7, 9, root, 200, 700}, 1, vdPlanePartCentreSphere},
      {"record past the buffer", {5, 7, 9, root, 300}, 1, vdPlanePartNone},
      {"root only", {1, 1, 2, root, 2, 9, 9, root, 300}, 2, vdPlanePartNormalHandle},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vdChoosePickedPart(c.buffer.data(), c.buffer.size(), c.hits), c.part) << c.name;
}

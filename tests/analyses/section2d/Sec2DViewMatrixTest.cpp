// The camera orientation of Reset View while Section 2D runs: looking along the plane normal with
// the world z axis (or y, for a plane across z) upwards.
#include <gtest/gtest.h>

#include <cmath>

#include "section2d/Sec2DViewMatrix.h"

namespace {

// Runs Sec2DLookAlongNormal on a prefilled 16-element matrix. A usable normal must fill the upper
// 3x3 block with the view axes as columns and zero elements 12 to 14; an unusable one must return
// false and change nothing. The distinct prefill values expose any element wrongly kept or
// overwritten.
TEST(Sec2DViewMatrix, TheAxesFollowTheNormalAndTheTranslationIsDropped) {
  const struct {
    const char* name;
    // u is screen right and v is up, both unit length, with u x v the unit normal: for (0, -4, 0),
    // (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
    double n[3], u[3], v[3];
  } cases[] = {
      {"along +z", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"along -z", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {"along +x", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"along +y", {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {"along -y, not unit", {0, -4, 0}, {1, 0, 0}, {0, 0, 1}},
      {"tilted", {0, -std::sqrt(0.5), std::sqrt(0.5)}, {1, 0, 0}, {0, std::sqrt(0.5), std::sqrt(0.5)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double m[16];
    for (int i = 0; i < 16; ++i) m[i] = 100.0 + i;
    ASSERT_TRUE(Sec2DLookAlongNormal(c.n, m));
    const double len = std::sqrt(c.n[0] * c.n[0] + c.n[1] * c.n[1] + c.n[2] * c.n[2]);
    for (int r = 0; r < 3; ++r) {
      EXPECT_NEAR(m[4 * r + 0], c.u[r], 1e-12) << r;
      EXPECT_NEAR(m[4 * r + 1], c.v[r], 1e-12) << r;
      EXPECT_NEAR(m[4 * r + 2], c.n[r] / len, 1e-12) << r;
      EXPECT_EQ(m[4 * r + 3], 100.0 + 4 * r + 3);  // kept
    }
    EXPECT_EQ(m[12], 0.0);
    EXPECT_EQ(m[13], 0.0);
    EXPECT_EQ(m[14], 0.0);
    // Still the prefill, 100 + 15.
    EXPECT_EQ(m[15], 115.0);
  }
}

TEST(Sec2DViewMatrix, AZeroOrNonFiniteNormalLeavesTheMatrixAlone) {
  // NaN compares unequal to zero, so a plain zero-length test would let the second row through.
  const double bad[][3] = {{0, 0, 0}, {NAN, 0, 1}, {INFINITY, 0, 0}};
  for (const auto& n : bad) {
    double m[16];
    for (int i = 0; i < 16; ++i) m[i] = i;
    EXPECT_FALSE(Sec2DLookAlongNormal(n, m));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], double(i));
  }
}

}  // namespace

// Texture layout, value table and value-to-coordinate lookups of the colour-band texture.
#include "display/vdBandTextureMap.h"
#include "vdDisplayPrecision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// n distinct colours: texel i is (i + 1, 0, 0, 102).
std::vector<uint8_t> Colours(int n) {
  std::vector<uint8_t> t;
  for (int i = 0; i < n; ++i) {
    // Red is i + 1, so ColourAt can read the index back. This holds only below 200 colours: texel
    // 199 would carry red 200, the padding grey.
    t.push_back(static_cast<uint8_t>(i + 1));
    t.push_back(0);
    t.push_back(0);
    t.push_back(102);
  }
  return t;
}

// The texel a coordinate selects with nearest filtering; -1 for grey padding.
int ColourAt(const std::vector<uint8_t>& tex, float s) {
  const int size = static_cast<int>(tex.size() / 4);
  int i = static_cast<int>(std::floor(s * size));
  // Keeps s = 1 in range, which would otherwise give the index one past the last texel.
  i = std::clamp(i, 0, size - 1);
  return tex[4 * i] == vdBandTextureMap::kPaddingGrey ? -1 : tex[4 * i] - 1;
}

class vdBandTextureMapTest : public ::testing::Test {
 protected:
  void SetUp() override { vdSetDisplayPrecision(2); }
};

}  // namespace

TEST_F(vdBandTextureMapTest, LayoutPadsToAPowerOfTwo) {
  struct Case {
    int colours, size, front;
  };
  // The size is the smallest power of two that leaves a padding texel on each side: 6 + 2 fits 8,
  // but 7 + 2 needs 16. Half the padding, rounded down, goes in front: 16 - 7 = 9 gives 4.
  for (const Case& c : {Case{3, 8, 2}, Case{1, 4, 1}, Case{6, 8, 1}, Case{7, 16, 4}, Case{10, 16, 3}}) {
    SCOPED_TRACE(c.colours);
    std::vector<uint8_t> colours = Colours(c.colours);
    std::vector<double> values;
    for (int i = 0; i <= c.colours; ++i) values.push_back(i);
    vdBandTextureMap map;
    const std::vector<uint8_t> tex =
        map.Build(colours.data(), c.colours, values.data(), static_cast<int>(values.size()), false, 0, 0);
    ASSERT_EQ(static_cast<int>(tex.size()), 4 * c.size);
    EXPECT_FLOAT_EQ(map.GetFirst(), static_cast<float>(c.front) / c.size);
    EXPECT_FLOAT_EQ(map.GetEnd(), static_cast<float>(c.front + c.colours) / c.size);
    for (int i = 0; i < c.size; ++i) {
      const bool colour = i >= c.front && i < c.front + c.colours;
      EXPECT_EQ(tex[4 * i], colour ? i - c.front + 1 : 200) << i;
      EXPECT_EQ(tex[4 * i + 3], 102);
    }
  }
}

TEST_F(vdBandTextureMapTest, DiscreteTableAndLookups) {
  std::vector<uint8_t> colours = Colours(3);
  const double values[] = {0, 1, 2, 3};
  vdBandTextureMap map;
  const std::vector<uint8_t> tex = map.Build(colours.data(), 3, values, 4, false, 0, 0);
  EXPECT_FLOAT_EQ(map.GetLowest(), 0.0f);
  EXPECT_FLOAT_EQ(map.GetHighest(), 3.0f);
  ASSERT_EQ(map.GetTable().size(), 4u);
  // Every pair points at a texel centre, the first included.
  EXPECT_FLOAT_EQ(map.GetTable()[0].second, 0.3125f);
  const double tol = vdGetDisplayTolerance();
  struct Case {
    float value;
    int colour;  // -1 grey
  };
  // A value on a boundary belongs to the interval below, up to the tolerance: 1.004 is still
  // colour 0, 1.006 is colour 1. The lowest value has no interval below it and takes colour 0.
  // Further out than the tolerance at either end is grey.
  const Case cases[] = {
      {0.0f, 0},   {0.5f, 0},  {1.0f, 0},       {1.004f, 0}, {1.006f, 1}, {2.0f, 1}, {2.5f, 2}, {3.0f, 2},
      {3.004f, 2}, {3.006f, -1}, {-0.004f, 0}, {-0.006f, -1}, {-1.0f, -1}, {-2.0f, -1}, {100.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ColourAt(tex, map.Lookup(c.value, tol)), c.colour);
    // Compared exactly: both lookups must return the same float, not just the same texel.
    EXPECT_EQ(map.LookupBlocks(c.value, tol), map.Lookup(c.value, tol));
  }
}

TEST_F(vdBandTextureMapTest, ContinuousBlockLookupMatchesThePlainOne) {
  const int n = 120;
  std::vector<uint8_t> colours = Colours(n);
  const double values[] = {0.5, 1.75, 2.0, 7.25};
  vdBandTextureMap map;
  const std::vector<uint8_t> tex = map.Build(colours.data(), n, values, 4, false, 0, 0);
  EXPECT_GT(map.GetTable().size(), 100u);
  const double tol = vdGetDisplayTolerance();
  int previous = -1;
  for (int i = 0; i <= 800; ++i) {
    // Runs from 0.4 to 8.4, past both ends of 0.5 .. 7.25, so values outside the band go through
    // both lookups too.
    const float x = 0.4f + 0.01f * static_cast<float>(i);
    const float s = map.Lookup(x, tol);
    ASSERT_EQ(map.LookupBlocks(x, tol), s) << x;
    const int colour = ColourAt(tex, s);
    if (x > 0.5f + tol && x < 7.25f - tol) {
      // Inside the band the colour never goes grey and never steps back.
      EXPECT_GE(colour, previous) << x;
      EXPECT_GE(colour, 0) << x;
      previous = colour;
    }
  }
  EXPECT_EQ(ColourAt(tex, map.Lookup(0.5f, tol)), 0);
  EXPECT_EQ(ColourAt(tex, map.Lookup(7.25f, tol)), n - 1);
}

TEST_F(vdBandTextureMapTest, TwoColourMode) {
  vdBandTextureMap map;
  const double values[] = {2.0, 4.0};
  const uint32_t red = 0x0000ff, blue = 0xff0000;
  // Two-colour mode takes no colour array: two colours and a padding texel on each side make 4
  // texels, 16 bytes. Red is the low byte of the packed colour, so it fills byte 4, and blue byte
  // 10.
  const std::vector<uint8_t> tex = map.Build(nullptr, 0, values, 2, true, red, blue);
  ASSERT_EQ(tex.size(), 16u);
  EXPECT_EQ(tex[0], 200);
  EXPECT_EQ(tex[4], 255);  // colour1 red
  EXPECT_EQ(tex[10], 255);  // colour2 blue
  EXPECT_EQ(tex[12], 200);
  EXPECT_TRUE(map.GetTable().empty());
  const double tol = vdGetDisplayTolerance();
  struct Case {
    float value, s;
  };
  // In 4 texels, 0.35 selects texel 1, the first colour, for values below the band, and 0.65 texel
  // 2 for values above it. Values within 2 .. 4 and those at or below zero get 0, a grey texel.
  for (const Case& c : {Case{0.0f, 0.0f}, Case{-1.0f, 0.0f}, Case{1.0f, 0.35f}, Case{3.0f, 0.0f},
                        Case{2.0f, 0.0f}, Case{4.004f, 0.0f}, Case{5.0f, 0.65f}}) {
    SCOPED_TRACE(c.value);
    EXPECT_FLOAT_EQ(map.LookupTwoColour(c.value, tol), c.s);
  }
}

TEST_F(vdBandTextureMapTest, SingleValueAndEmptyInputs) {
  std::vector<uint8_t> colours = Colours(1);
  const double one[] = {2.5};
  vdBandTextureMap map;
  EXPECT_FALSE(map.Build(colours.data(), 1, one, 1, false, 0, 0).empty());
  ASSERT_EQ(map.GetTable().size(), 1u);
  EXPECT_FLOAT_EQ(map.GetTable()[0].first, 2.5f);
  EXPECT_TRUE(vdBandTextureMap().Build(colours.data(), 1, nullptr, 0, false, 0, 0).empty());
  // Outside two-colour mode a missing colour array gives no texture, even with a value present.
  EXPECT_TRUE(vdBandTextureMap().Build(nullptr, 0, one, 1, false, 0, 0).empty());
}

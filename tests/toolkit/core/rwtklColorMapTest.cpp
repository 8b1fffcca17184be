/*
 * Pins the exact channel values a color map returns for chosen values, hues and lightnesses. A map
 * takes a value range and a hue range, in either order, and then turns a value into red, green and
 * blue or refuses it. Hue, saturation, lightness and the channels all run from 0 to 255, so a
 * third of the hue circle is 85.
 */
#include <gtest/gtest.h>

#include "core/rwtklColorMap.h"

namespace {

struct Rgb {
  double r, g, b;
};

// The start values of -1 are no valid channel, so when the map refuses v the color comparison that
// follows fails too.
Rgb ColorOf(const rwtklColorMap& map, double v) {
  Rgb c{-1, -1, -1};
  EXPECT_TRUE(map.GetColor(v, &c.r, &c.g, &c.b)) << v;
  return c;
}

void ExpectRgb(const Rgb& c, double r, double g, double b, const char* what) {
  EXPECT_EQ(c.r, r) << what;
  EXPECT_EQ(c.g, g) << what;
  EXPECT_EQ(c.b, b) << what;
}

TEST(rwtklColorMap, RampEndsOfTheBandSettings) {
  rwtklColorMap map;
  map.SetValueRange(0, 100);
  map.SetHueRange(0, 165, 255, 150);
  // Lightness 150 and full saturation: q = 1, p = 2 l - 1, so the low channel is 300 - 255 = 45.
  ExpectRgb(ColorOf(map, 0), 255, 45, 45, "minimum: red");
  // Hue 165 lies 5 short of pure blue at 170, and a sixth of the circle is 42.5, so green is 45 +
  // 210 * 5 / 42.5 = 69.7, rounded to 70.
  ExpectRgb(ColorOf(map, 100), 45, 70, 255, "maximum: hue 165, a blue");
  ExpectRgb(ColorOf(map, 100.000005), 45, 70, 255, "just past the maximum");
  double r = -1, g = -1, b = -1;
  EXPECT_FALSE(map.GetColor(100.0001, &r, &g, &b));
  EXPECT_FALSE(map.GetColor(-0.0001, &r, &g, &b));
  EXPECT_EQ(r, -1);  // outputs untouched on refusal

  // Lightness 100 (the analysis renderers): q = l (1 + s) = 2 l, p = 0.
  map.SetHueRange(0, 165, 255, 100);
  ExpectRgb(ColorOf(map, 0), 200, 0, 0, "dark red");
  // The same hue with p = 0 and q = 200 gives green 200 * 5 / 42.5 = 23.5, rounded to 24.
  ExpectRgb(ColorOf(map, 100), 0, 24, 200, "dark blue");

  double lo, hi;
  map.GetValueRange(&lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);
}

TEST(rwtklColorMap, PrimaryHuesAndGrey) {
  const struct {
    const char* name;
    double hue, sat, light;
    Rgb expected;
  } cases[] = {
      {"red", 0, 255, 127.5, {255, 0, 0}},
      {"green", 85, 255, 127.5, {0, 255, 0}},
      {"blue", 170, 255, 127.5, {0, 0, 255}},
      {"yellow", 42.5, 255, 127.5, {255, 255, 0}},
      {"grey without saturation", 100, 0, 64, {64, 64, 64}},
      {"white", 30, 200, 255, {255, 255, 255}},
  };
  for (const auto& cs : cases) {
    rwtklColorMap map;
    map.SetValueRange(0, 1);
    // Both ends of the ramp get the same hue, so the value asked for below has no influence on the
    // color.
    map.SetHueRange(cs.hue, cs.hue, cs.sat, cs.light);
    ExpectRgb(ColorOf(map, 0.5), cs.expected.r, cs.expected.g, cs.expected.b, cs.name);
  }
}

TEST(rwtklColorMap, DegenerateRangesAndIgnoredSettings) {
  rwtklColorMap map;
  map.SetHueRange(0, 170, 255, 127.5);
  map.SetValueRange(5, 5);
  // One value: the middle of the ramp (hue 85, green).
  ExpectRgb(ColorOf(map, 5), 0, 255, 0, "single-value range");
  double r, g, b;
  EXPECT_FALSE(map.GetColor(5.00002, &r, &g, &b));
  EXPECT_FALSE(map.GetColor(4.99998, &r, &g, &b));

  map.SetValueRange(10, 1);
  EXPECT_FALSE(map.GetColor(5, &r, &g, &b));
  EXPECT_FALSE(map.GetColor(10, &r, &g, &b));

  map.SetValueRange(0, 1);
  const Rgb before = ColorOf(map, 0.25);
  // The hues and the saturation are valid here, so a map that took them over and dropped only the
  // lightness would change the color.
  map.SetHueRange(30, 60, 100, -0.5);  // a negative lightness: ignored altogether
  const Rgb after = ColorOf(map, 0.25);
  ExpectRgb(after, before.r, before.g, before.b, "after an ignored setting");
  map.SetHueRange(-1, 60, 100, 100);
  ExpectRgb(ColorOf(map, 0.25), before.r, before.g, before.b, "negative hue ignored");

  // A fresh map has everything at 0: black.
  rwtklColorMap fresh;
  ExpectRgb(ColorOf(fresh, 0), 0, 0, 0, "fresh map");
}

TEST(rwtklColorMap, RoundingGoesAwayFromZeroFromJustBelowOneHalf) {
  const struct {
    double scaled, rounded;
  } cases[] = {{127.49999, 128}, {127.4, 127}, {127.49998, 127}, {127.5, 128}, {0.2, 0},
               {254.9, 255},     {255, 255},   {-3.6, -4},       {-3.2, -3},   {0, 0}};
  // The switch lies between the fractions .49998 and .49999, so a half that arithmetic left
  // slightly low still moves outward. Negative numbers mirror this: -3.6 gives -4 and -3.2 gives
  // -3.
  for (const auto& cs : cases) EXPECT_EQ(rwtklColorMap::RoundScaled(cs.scaled), cs.rounded) << cs.scaled;
}

}  // namespace

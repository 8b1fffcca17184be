// The colour band's colours: the default ramp, growing and shrinking the table, the end colours
// and the texels handed to the display mesh.
#include <gtest/gtest.h>

#include "controls/vdColorBandColors.h"
#include "settings/vdColorBandPage.h"

namespace {
// Values run over 0 to 100 here, so a position in the range reads as a percentage.
vdColorRef Ramp(double v) { return vdColorBandColors::RampColor(v, 0, 100); }
const vdColorRef kRed = vdMakeColorRef(255, 0, 0);
const vdColorRef kGreen = vdMakeColorRef(0, 255, 0);
const vdColorRef kBlue = vdMakeColorRef(0, 0, 255);
}  // namespace

TEST(vdColorBandColorsTest, ANewBandHasFourRampColoursAtTheIntervalCentres) {
  vdColorBandColors c;
  ASSERT_EQ(c.GetTable().size(), 4u);
  // Four equal intervals of 0 to 100 are 25 wide, which puts their centres at 12.5, 37.5, 62.5 and
  // 87.5. The end colours checked below are the first and last of these, not Ramp(0) and
  // Ramp(100).
  EXPECT_EQ(c.GetTable(), (std::vector<vdColorRef>{Ramp(12.5), Ramp(37.5), Ramp(62.5), Ramp(87.5)}));
  // The same colours as the ColorBand options' defaults.
  EXPECT_EQ(c.GetTable(), vdColorBandPage::DefaultColors(4));
  EXPECT_EQ(c.GetEndColors(), (std::vector<vdColorRef>{Ramp(12.5), Ramp(87.5)}));
  EXPECT_EQ(c.IsDiscrete(), 1);
  EXPECT_EQ(c.GetBandCount(), 4);
  // Low values red, high values blue.
  EXPECT_GT(vdColorRefRed(Ramp(0)), 200);
  EXPECT_GT(vdColorRefBlue(Ramp(100)), 200);
}

TEST(vdColorBandColorsTest, GrowingInsertsShadesBeforeTheLastColour) {
  vdColorBandColors c;
  c.SetColors({kRed, kBlue});
  c.SetIntervalCount(5);
  const std::vector<vdColorRef>& t = c.GetTable();
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t.front(), kRed);
  EXPECT_EQ(t.back(), kBlue);
  // The three new colours step through HLS from red toward blue.
  int h0, l0, s0;
  vdColorBandColors::RgbToHls(kRed, &h0, &l0, &s0);
  int h2, l2, s2;
  vdColorBandColors::RgbToHls(kBlue, &h2, &l2, &s2);
  for (int k = 1; k <= 3; ++k) {
    // Five colours leave four gaps, hence the 4. The division comes before the multiplication by
    // k, so the integer step is truncated once and then repeated; k * (h2 - h0) / 4 could round
    // differently. With red at hue 0 and blue at 160 the step is 40, which gives hues 40, 80 and
    // 120.
    const vdColorRef want = vdColorBandColors::HlsToRgb(h0 + k * ((h2 - h0) / 4), l0 + k * ((l2 - l0) / 4),
                                                        s0 + k * ((s2 - s0) / 4));
    EXPECT_EQ(t[static_cast<size_t>(k)], want) << k;
  }
  EXPECT_NE(t[1], t[2]);
  EXPECT_EQ(c.GetBandCount(), 5);
}

TEST(vdColorBandColorsTest, GrowingFromOneIntervalUsesTheSecondEndColour) {
  vdColorBandColors c;
  c.SetColors({kRed, kGreen});
  c.SetIntervalCount(1);  // keeps red; the end colours still remember green
  ASSERT_EQ(c.GetTable(), std::vector<vdColorRef>{kRed});
  // With one colour in the table, the refresh must leave the second end colour alone: copying red
  // over it would lose the green that the next growth needs.
  c.RefreshEndColors();
  EXPECT_EQ(c.GetEndColors()[1], kGreen);
  // A single colour cannot serve as both first and last, so the remembered green becomes the last
  // one and the new shade goes between them.
  c.SetIntervalCount(3);
  ASSERT_EQ(c.GetTable().size(), 3u);
  EXPECT_EQ(c.GetTable().front(), kRed);
  EXPECT_EQ(c.GetTable().back(), kGreen);
}

TEST(vdColorBandColorsTest, ShrinkingKeepsTheFirstColoursAndTheLast) {
  vdColorBandColors c;
  c.Initialize(1, 6);
  const std::vector<vdColorRef> six = c.GetTable();
  c.SetIntervalCount(3);
  // Going from six to three keeps the first two colours and moves the old last one, index 5, into
  // the last place.
  EXPECT_EQ(c.GetTable(), (std::vector<vdColorRef>{six[0], six[1], six[5]}));
  c.SetIntervalCount(1);
  // At one interval the first colour wins over the last.
  EXPECT_EQ(c.GetTable(), (std::vector<vdColorRef>{six[0]}));
}

TEST(vdColorBandColorsTest, TwoColourModeEditsTheEndColoursWhichBecomeTheOuterIntervals) {
  vdColorBandColors c;
  c.SetTwoColorMode(true);
  EXPECT_EQ(c.GetBandCount(), 2);
  EXPECT_TRUE(c.SetBandColor(0, kGreen));  // the stripe at the top: below the minimum
  EXPECT_EQ(c.GetEndColors()[0], kGreen);
  EXPECT_EQ(c.GetTable().front(), kGreen);
  EXPECT_EQ(c.GetColors(), c.GetEndColors());
  // Two-colour mode has bands 0 and 1, so index 2 is refused although the table still holds four
  // colours.
  EXPECT_FALSE(c.SetBandColor(2, kGreen));
  c.SetTwoColorMode(false);
  EXPECT_EQ(c.GetBandCount(), 4);
}

TEST(vdColorBandColorsTest, DiscreteTexelsAreTheTableColours) {
  vdColorBandColors c;
  c.SetColors({kRed, kGreen, kBlue});
  const vdFacetColorBand band = c.DiscreteBand({0, 1, 2, 3}, false);
  ASSERT_EQ(band.ColourCount(), 3);
  // A texel is four bytes, red, green, blue and then 102, so three colours give twelve bytes.
  EXPECT_EQ(band.texels, (std::vector<uint8_t>{255, 0, 0, 102, 0, 255, 0, 102, 0, 0, 255, 102}));
  EXPECT_FALSE(band.continuous);
  EXPECT_FALSE(band.twoColour);
  EXPECT_EQ(band.values, (std::vector<double>{0, 1, 2, 3}));
  // Two-colour mode takes its pair from the end colours, here the table's first and last.
  const vdFacetColorBand outside = c.DiscreteBand({0, 3}, true);
  EXPECT_TRUE(outside.twoColour);
  EXPECT_EQ(outside.colour1, kRed);
  EXPECT_EQ(outside.colour2, kBlue);
  // The flag passed to DiscreteBand stays set on the object, so it also affects later calls.
  EXPECT_TRUE(c.IsTwoColorMode());
}

TEST(vdColorBandColorsTest, ContinuousTexelsFollowTheRampWithAtLeastOneTexel) {
  vdColorBandColors c;
  const vdFacetColorBand band = c.ContinuousBand({0, 1, 2, 3, 4}, 8);
  EXPECT_TRUE(band.continuous);
  ASSERT_EQ(band.ColourCount(), 8);
  // Eight texels over 0 to 4 are 0.5 wide, and a texel takes the ramp colour at its centre, so the
  // first is sampled at 0.25.
  const vdColorRef first = vdColorBandColors::RampColor(0.25, 0, 4);
  EXPECT_EQ(band.texels[0], vdColorRefRed(first));
  EXPECT_EQ(band.texels[3], 102);
  // A band whose control has no height yet still gives one texel, not an empty texture.
  const vdFacetColorBand flat = c.ContinuousBand({0, 1, 2, 3, 4}, 0);
  // The single texel spans the whole range 0 to 4, so its centre is 2.0.
  ASSERT_EQ(flat.ColourCount(), 1);
  const vdColorRef middle = vdColorBandColors::RampColor(2.0, 0, 4);
  EXPECT_EQ(flat.texels[0], vdColorRefRed(middle));
  EXPECT_EQ(flat.texels[2], vdColorRefBlue(middle));
}

TEST(vdColorBandColorsTest, BandIndexAndHlsRoundTrip) {
  // Four bands in 200 rows are 50 rows high. A band includes its first row but not the next
  // band's, so row 49 is in band 0 and row 50 in band 1; row 200 is already past the end.
  EXPECT_EQ(vdColorBandColors::BandIndexAt(0, 200, 4), 0);
  EXPECT_EQ(vdColorBandColors::BandIndexAt(49, 200, 4), 0);
  EXPECT_EQ(vdColorBandColors::BandIndexAt(50, 200, 4), 1);
  EXPECT_EQ(vdColorBandColors::BandIndexAt(199, 200, 4), 3);
  EXPECT_EQ(vdColorBandColors::BandIndexAt(200, 200, 4), -1);
  // Pure colours and white survive the 0..240 model exactly (greys may lose one step).
  for (vdColorRef c : {kRed, kGreen, kBlue, vdMakeColorRef(255, 255, 255)}) {
    int h, l, s;
    vdColorBandColors::RgbToHls(c, &h, &l, &s);
    EXPECT_EQ(vdColorBandColors::HlsToRgb(h, l, s), c) << std::hex << c;
  }
  int h, l, s;
  vdColorBandColors::RgbToHls(kBlue, &h, &l, &s);
  // Blue sits two thirds of the way round a 240-step hue circle, at 160, with half lightness and
  // full saturation.
  EXPECT_EQ(h, 160);
  EXPECT_EQ(l, 120);
  EXPECT_EQ(s, 240);
}

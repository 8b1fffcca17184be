// The printing overlays as plans (band lines and texts) and the picture's place on the page.
#include "vdDisplayPrecision.h"
#include "vdPrintOverlay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The range of 7 is cut into n equal intervals and the values are 1 to n. With n = 4 the upper
// limits are 2.25, 4, 5.75 and 7.5, and the total is 10, so the shares come out as 10, 20, 30 and
// 40 %. Red rises and blue falls with k, so a line taken from the wrong interval shows in both
// channels.
vdLegendData DiscreteData(int n) {
  vdLegendData d;
  d.hasResults = true;
  d.minLimit = 0.5;
  d.maxLimit = 7.5;
  d.discrete = true;
  d.intervalCount = n;
  for (int k = 0; k < n; ++k) {
    d.intervalColors.push_back({static_cast<float>(k) / n, 0.5f, 1.0f - static_cast<float>(k) / n});
    d.intervalUpper.push_back(0.5 + (k + 1) * 7.0 / n);
    d.intervalValues.push_back(k + 1.0);
    d.total += k + 1.0;
  }
  d.unitName = "mm";
  return d;
}

// Texts are looked up by position because the position is what the tests check; the tolerance
// absorbs float rounding in sums such as -3.7 - 4.5 - 0.75. The pointer leads into the plan's own
// list and is valid only as long as that plan exists.
const vdOverlayText* FindText(const vdOverlayPlan& plan, float x, float y) {
  for (const vdOverlayText& t : plan.texts)
    if (std::fabs(t.x - x) < 1e-4f && std::fabs(t.y - y) < 1e-4f) return &t;
  return nullptr;
}

// The display precision is shared by the whole program. Restoring it in the destructor also covers
// a test that a failed ASSERT leaves early.
struct PrecisionGuard {
  int saved = vdGetDisplayPrecision();
  ~PrecisionGuard() { vdSetDisplayPrecision(saved); }
};

TEST(vdPrintOverlay, DiscreteLegendGivesEachIntervalItsShareOfTheLinesFromTheTop) {
  struct Case {
    int intervals;
    int lines;
  };
  // 120 lines are shared by whole-number division and the remainder is dropped: 7 intervals get 17
  // lines each, 119 in all, and 9 get 13 each, 117 in all.
  for (const Case c : {Case{7, 119}, Case{5, 120}, Case{1, 120}, Case{9, 117}}) {
    SCOPED_TRACE(c.intervals);
    const vdLegendData data = DiscreteData(c.intervals);
    const vdOverlayPlan plan = vdPrintOverlay::BuildLegend(data);
    ASSERT_EQ(static_cast<int>(plan.lines.size()), c.lines);
    const int per = 120 / c.intervals;
    for (int i = 0; i < c.lines; ++i) {
      EXPECT_NEAR(plan.lines[i].y, -3.7f - i * 6.0f / 120, 1e-5f);
      EXPECT_FLOAT_EQ(plan.lines[i].rgb[0], data.intervalColors[i / per][0]);
      EXPECT_FLOAT_EQ(plan.lines[i].rgb[2], data.intervalColors[i / per][2]);
    }
  }
}

TEST(vdPrintOverlay, IntervalLimitsAndThicknessSharesSitBetweenTheBands) {
  PrecisionGuard guard;
  vdSetDisplayPrecision(3);
  vdLegendData data = DiscreteData(4);  // upper limits 2.25, 4, 5.75, 7.5; values 1..4 of 10
  data.toolName = "Thickness Checker";
  const vdOverlayPlan plan = vdPrintOverlay::BuildLegend(data);
  // Four intervals on a band 6 units high are 1.5 each, so the limit between the first two sits at
  // -5.2 and the one between the last two at -8.2.
  const vdOverlayText* limit1 = FindText(plan, -8.65f, -3.7f - 1.5f);
  const vdOverlayText* limit3 = FindText(plan, -8.65f, -3.7f - 4.5f);
  ASSERT_TRUE(limit1 && limit3);
  EXPECT_EQ(limit1->text, "2.250");
  EXPECT_EQ(limit3->text, "5.750");
  // Shares stand at the middle of their interval, half of 1.5 below its upper edge: -4.45 for the
  // first and -8.95 for the last.
  const vdOverlayText* share0 = FindText(plan, -10.5f, -3.7f - 0.75f);
  const vdOverlayText* share3 = FindText(plan, -10.5f, -3.7f - 4.5f - 0.75f);
  ASSERT_TRUE(share0 && share3);
  EXPECT_EQ(share0->text, "10.00%");
  EXPECT_EQ(share3->text, "40.00%");
  ASSERT_TRUE(FindText(plan, -8.65f, -3.6f));
  EXPECT_EQ(FindText(plan, -8.65f, -3.6f)->text.trimmed(), "0.500");
  EXPECT_EQ(FindText(plan, -8.65f, -9.6f)->text.trimmed(), "7.500");

  // Another analysis shows no shares; an empty total gives 0 % instead of dividing by it.
  data.toolName = "Draft Checker";
  EXPECT_EQ(FindText(vdPrintOverlay::BuildLegend(data), -10.5f, -3.7f - 0.75f), nullptr);
  data.toolName = "Thickness Checker";
  data.total = 0.0;
  ASSERT_TRUE(FindText(vdPrintOverlay::BuildLegend(data), -10.5f, -3.7f - 0.75f));
  EXPECT_EQ(FindText(vdPrintOverlay::BuildLegend(data), -10.5f, -3.7f - 0.75f)->text, "0.00%");
}

TEST(vdPrintOverlay, OutOfRangeLegendSplitsTheBandBetweenTheEndColours) {
  vdLegendData data = DiscreteData(3);
  data.showOutOfRange = true;
  data.endColors[0][0] = 1.0f;  // red below
  data.endColors[1][2] = 1.0f;  // blue above
  const vdOverlayPlan plan = vdPrintOverlay::BuildLegend(data);
  ASSERT_EQ(plan.lines.size(), 120u);
  EXPECT_EQ(plan.lines[59].rgb[0], 1.0f);
  EXPECT_EQ(plan.lines[59].rgb[2], 0.0f);
  EXPECT_EQ(plan.lines[60].rgb[0], 0.0f);
  EXPECT_EQ(plan.lines[60].rgb[2], 1.0f);
  ASSERT_TRUE(FindText(plan, -8.65f, -5.1f) && FindText(plan, -8.65f, -8.1f));
  EXPECT_TRUE(FindText(plan, -8.65f, -5.1f)->text.startsWith("< "));
  EXPECT_TRUE(FindText(plan, -8.65f, -8.1f)->text.startsWith("> "));
  // The lower limit that normally heads the band is absent in this mode.
  EXPECT_EQ(FindText(plan, -8.65f, -3.6f), nullptr);
}

TEST(vdPrintOverlay, ContinuousLegendRunsFromRedToBlue) {
  vdLegendData data = DiscreteData(4);
  data.discrete = false;
  const vdOverlayPlan plan = vdPrintOverlay::BuildLegend(data);
  ASSERT_EQ(plan.lines.size(), 120u);
  EXPECT_GT(plan.lines.front().rgb[0], 0.9f);
  EXPECT_LT(plan.lines.front().rgb[2], 0.25f);
  EXPECT_LT(plan.lines.front().rgb[1], 0.25f);
  EXPECT_GT(plan.lines.back().rgb[2], 0.9f);
  EXPECT_LT(plan.lines.back().rgb[0], 0.25f);
  // The ramp stops at hue 165 of 255 (blue, short of violet), and every line has a colour.
  for (const vdOverlayLine& line : plan.lines) EXPECT_GT(line.rgb[0] + line.rgb[1] + line.rgb[2], 0.5f);
}

TEST(vdPrintOverlay, LegendIsLeftOutWithoutResultsOrWithANegativeLimit) {
  // Each of the three data sets differs from a drawable legend in one field, so an empty plan can
  // be traced to that field.
  vdLegendData none = DiscreteData(3);
  none.hasResults = false;
  vdLegendData negMin = DiscreteData(3);
  negMin.minLimit = -1.0;
  vdLegendData negMax = DiscreteData(3);
  negMax.maxLimit = -0.1;
  for (const vdLegendData* d : {&none, &negMin, &negMax}) EXPECT_TRUE(vdPrintOverlay::BuildLegend(*d).Empty());
}

TEST(vdPrintOverlay, UnitLineAndModelNamePlacement) {
  vdLegendData data = DiscreteData(2);
  data.unitName.clear();
  const vdOverlayPlan legend = vdPrintOverlay::BuildLegend(data);
  const vdOverlayText* unit = FindText(legend, -2.0f, -9.7f);
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->text, "All units in ()");

  const vdOverlayPlan name = vdPrintOverlay::BuildModelName("bracket_10");
  ASSERT_EQ(name.texts.size(), 1u);
  EXPECT_FLOAT_EQ(name.texts[0].x, -1.5f);
  EXPECT_FLOAT_EQ(name.texts[0].y, -8.7f);
  EXPECT_EQ(name.texts[0].font, vdOverlayText::kHelvetica18);
  EXPECT_EQ(name.texts[0].text, "bracket_10");
}

TEST(vdPrintOverlay, ProjectionKeepsTwentyUnitsAcrossTheShorterSide) {
  struct Case {
    int w, h;
    double frame[4];
  };
  // The shorter side spans 20 units: 800 x 400 has 20 / 400 = 0.05 units per pixel, so its width
  // covers 40. A height of 0 has to give the frame of a height of 1, 10 x 300 = 3000 to each side,
  // and no division by zero.
  for (const Case& c : {Case{800, 400, {-20, 20, -10, 10}}, Case{400, 800, {-10, 10, -20, 20}},
                        Case{500, 500, {-10, 10, -10, 10}}, Case{300, 0, {-3000, 3000, -10, 10}}}) {
    SCOPED_TRACE(c.w * 10000 + c.h);
    double frame[6];
    vdPrintOverlay::Projection(c.w, c.h, frame);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(frame[i], c.frame[i], 1e-12);
    EXPECT_EQ(frame[4], -1.0);
    EXPECT_EQ(frame[5], 10.0);
  }
}

TEST(vdPrintOverlay, PictureIsFittedAndCentredOnThePage) {
  struct Case {
    int w, h, pageW, pageH;
    vdPagePlacement expected;
  };
  // 800 x 600 on 4800 x 6600 is scaled by 6 to the full width; the 3600 high picture leaves 3000,
  // half of it above. On 6600 x 4800 the full width would need a height of 4950, so the height
  // sets the scale of 8 and 200 of the width is left over.
  for (const Case& c : {Case{800, 600, 4800, 6600, {0, 1500, 4800, 3600}},
                        Case{600, 800, 6600, 4800, {1500, 0, 3600, 4800}},
                        // Neither may run off the page: the other side then sets the size.
                        Case{500, 500, 4800, 6600, {0, 900, 4800, 4800}},
                        Case{800, 600, 6600, 4800, {100, 0, 6400, 4800}},
                        Case{600, 800, 4800, 6600, {0, 100, 4800, 6400}}}) {
    SCOPED_TRACE(c.w * 10000 + c.h);
    const vdPagePlacement p = vdPrintOverlay::PlaceOnPage(c.w, c.h, c.pageW, c.pageH);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
  }
  // A picture without width has no aspect ratio to fit and gets an empty place.
  EXPECT_EQ(vdPrintOverlay::PlaceOnPage(0, 600, 4800, 6600).width, 0);
}

}  // namespace

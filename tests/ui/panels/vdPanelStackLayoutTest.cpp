// The panel stack's geometry: content height, scroll range and the step of each scroll request.
#include <gtest/gtest.h>

#include "panels/vdPanelStackLayout.h"

namespace L = vdPanelStackLayout;

TEST(vdPanelStackLayoutTest, ContentHeightAndScrollRange) {
  // Three expanded sub-panels of 60, 120 and 40 pixels.
  const int content = L::ContentHeight(3, 60 + 120 + 40);
  EXPECT_EQ(content, 359);
  const L::Scroll s = L::Update(content, 300, 0);
  EXPECT_EQ(s.overflow, 14);
  EXPECT_EQ(s.maximum, 14);
  // Content that fits: a negative overflow, no range; the position is held to it.
  const L::Scroll fits = L::Update(200, 300, 5);
  EXPECT_EQ(fits.overflow, -25);
  EXPECT_EQ(fits.maximum, 0);
  EXPECT_EQ(fits.position, 0);
  // Truncation toward zero: 3 pixels over is no step.
  EXPECT_EQ(L::Update(303, 300, 0).overflow, 0);
  EXPECT_EQ(L::Update(297, 300, 0).overflow, 0);
}

TEST(vdPanelStackLayoutTest, ScrollStepsAreClampedToTheRange) {
  const L::Scroll mid{14, 14, 5};
  struct Case {
    int code, track, step;
  };
  const Case cases[] = {
      {L::kLineUp, 0, -1},        {L::kLineDown, 0, 1},    {L::kPageUp, 0, -5},  // clamped at the top
      {L::kPageDown, 0, 9},       {L::kThumbTrack, 12, 7}, {L::kTop, 0, -5},        {L::kBottom, 0, 9},
      {L::kThumbPosition, 12, 0}, {L::kEndScroll, 0, 0},   {L::kThumbTrack, 40, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(L::Step(c.code, c.track, mid), c.step) << "code " << c.code;
  // Page down with no overflow does nothing.
  EXPECT_EQ(L::Step(L::kPageDown, 0, L::Scroll{0, 0, 0}), 0);
  EXPECT_EQ(L::Step(L::kPageDown, 0, L::Scroll{-20, 0, 0}), 0);
  EXPECT_EQ(L::Offset(359, 300, 7, 14), 29);
  EXPECT_EQ(L::Offset(359, 300, 7, 0), 0);
}

TEST(vdPanelStackLayoutTest, CaptionBarsSitInTheirSlots) {
  EXPECT_EQ(L::SlotOffset(0), -1);
  EXPECT_EQ(L::SlotOffset(2), 79);
  const QRect r = L::CaptionRect(0, 225, 0, L::SlotOffset(1));
  EXPECT_EQ(r.left(), 10);
  EXPECT_EQ(r.left() + r.width(), 215);
  EXPECT_EQ(r.top(), 59);
  EXPECT_EQ(r.height(), 20);
}

// The colour-band panel's boundary arithmetic: spreading, keeping boundaries across interval
// counts, moving an edited boundary and checking what the user typed.
#include <gtest/gtest.h>

#include <vector>

#include "panels/vdColorBandBoundaries.h"
#include "vdDisplayPrecision.h"

namespace B = vdColorBandBoundaries;

namespace {
constexpr double kTol = 0.005;

void ExpectValues(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "boundary " << i;
}
}  // namespace

TEST(vdColorBandBoundariesTest, SpreadsOverTheRangeWhenNothingIsStored) {
  ExpectValues(B::Respread({}, 3, 7, 4), {3, 4, 5, 6, 7});
  ExpectValues(B::Respread({}, 0, 1, 1), {0, 1});
  // A lone stored value gives no interval to split: the range is spread.
  ExpectValues(B::Respread({2.0}, 0, 4, 2), {0, 2, 4});
}

TEST(vdColorBandBoundariesTest, IntervalCountChangesKeepLowerBoundariesAndTheMaximum) {
  const std::vector<double> four = {0, 1, 2, 3, 4};
  const std::vector<double> six = B::Respread(four, 99, 99, 6);
  ExpectValues(six, {0, 1, 2, 3, 3 + 1.0 / 3, 3 + 2.0 / 3, 4});
  ExpectValues(B::Respread(six, 99, 99, 4), {0, 1, 2, 3, 4});
  ExpectValues(B::Respread(four, 99, 99, 2), {0, 1, 4});
  ExpectValues(B::Respread(four, 99, 99, 4), four);
}

TEST(vdColorBandBoundariesTest, AnEditedBoundaryReplacesOrRespreadsThoseItPasses) {
  const std::vector<double> b = {0, 1, 2, 3, 4};
  ExpectValues(B::UpdateStoredValue(b, 2, 2.5, kTol), {0, 1, 2.5, 3, 4});
  ExpectValues(B::UpdateStoredValue(b, 2, 3.5, kTol), {0, 1, 3.5, 3.75, 4});
  ExpectValues(B::UpdateStoredValue(b, 3, 0.5, kTol), {0, 0.5 / 3, 1.0 / 3, 0.5, 4});
  // The ends may move past the band.
  ExpectValues(B::UpdateStoredValue(b, 0, -0.0, kTol), {0, 1, 2, 3, 4});
  ExpectValues(B::UpdateStoredValue(b, 4, 9, kTol), {0, 1, 2, 3, 9});
  // A value on a boundary above the edited one counts as above it: boundary 1 moved onto 2 passes
  // it, and the passed boundary is spread between the new value and the next one.
  ExpectValues(B::UpdateStoredValue(b, 1, 2.0, kTol), {0, 2, 2.5, 3, 4});
}

TEST(vdColorBandBoundariesTest, EditChecksGiveTheMessageOfEachRefusal) {
  vdSetDisplayPrecision(2);
  struct Case {
    const char* text;
    int position;
    bool outside;
    bool accepted;
    unsigned message;
    double value;
  };
  // Band 1 .. 5.
  const Case cases[] = {
      {"2.5", 0, false, true, 0, 2.5},       // a middle boundary inside the band
      {"", 0, false, false, 144, 0},         // empty
      {"abc", 0, false, false, 144, 0},      // not a number
      {"-2", 0, false, false, 144, 0},       // negative
      {"2.5x", 0, false, false, 144, 0},     // trailing characters
      {"7", 0, false, false, 145, 0},        // a middle boundary outside the band
      {"7", 0, true, false, 145, 0},         // ... also with the outside-range display
      {"0.5", 1, false, true, 0, 0.5},       // the minimum may be lowered
      {"5", 1, false, false, 145, 0},        // the first boundary at the maximum
      {"5", 1, true, false, 185, 0},         // ... with the outside-range display
      {"9", -1, false, true, 0, 9},          // the maximum may be raised
      {"0.5", -1, false, false, 145, 0},     // the last boundary below the minimum
      {"0.5", -1, true, false, 186, 0},      // ... with the outside-range display
      {"100000", -1, false, false, 150, 0},  // the last boundary at 100000
      {"99999", -1, false, true, 0, 99999},  // 99999 is accepted
      {"2.456", 0, false, true, 0, 2.46},    // shown and taken with the display precision
  };
  for (const Case& c : cases) {
    const B::EditCheck check = B::CheckEdit(QString::fromLatin1(c.text), c.position, 1, 5, c.outside);
    EXPECT_EQ(check.accepted, c.accepted) << c.text << " at " << c.position;
    EXPECT_EQ(check.messageId, c.message) << c.text << " at " << c.position;
    if (c.accepted) {
      EXPECT_NEAR(check.value, c.value, 1e-9) << c.text;
    }
  }
  EXPECT_EQ(B::CheckEdit("2.456", 0, 1, 5, false).text, QString("2.46"));
}

TEST(vdColorBandBoundariesTest, AValueOnAnInnerBoundaryBelongsToTheIntervalBelow) {
  const std::vector<double> b = {0, 1, 2, 3};
  EXPECT_EQ(B::IntervalOf(b, 0.0, kTol), 0);
  EXPECT_EQ(B::IntervalOf(b, 1.0, kTol), 0);
  EXPECT_EQ(B::IntervalOf(b, 1.004, kTol), 0);
  EXPECT_EQ(B::IntervalOf(b, 1.006, kTol), 1);
  EXPECT_EQ(B::IntervalOf(b, 3.004, kTol), 2);
  EXPECT_EQ(B::IntervalOf(b, 3.006, kTol), -1);
  EXPECT_EQ(B::IntervalOf(b, -0.006, kTol), -1);
  EXPECT_EQ(B::IntervalOf({1.0}, 1.0, kTol), -1);
}

TEST(vdColorBandBoundariesTest, DegenerateRangesAndRowPositions) {
  EXPECT_TRUE(B::IsDegenerate(2.0, 2.004, kTol));
  EXPECT_FALSE(B::IsDegenerate(2.0, 2.006, kTol));
  EXPECT_EQ(B::RowPosition(0, 5), 1);
  EXPECT_EQ(B::RowPosition(4, 5), -1);
  EXPECT_EQ(B::RowPosition(2, 5), 0);
}

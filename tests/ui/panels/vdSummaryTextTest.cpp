// The summary panel's texts: the four summary lines, the no-result text and the result table rows.
#include <gtest/gtest.h>

#include "panels/vdSummaryText.h"
#include "vdStrings.h"

namespace S = vdSummaryText;

TEST(vdSummaryTextTest, FourLinesOfLabelsTabsValuesAndUnits) {
  EXPECT_EQ(S::Format(0.5, 3.25, 1.8, 12, 2, "mm"),
            "Min Thickness:\t0.50 mm\nMax Thickness:\t3.25 mm\nAvg Thickness:\t1.80 mm\nTotal Time:\t12 Sec");
  EXPECT_EQ(
      S::Format(0.5, 3.25, 1.8, 0, 3, "in"),
      "Min Thickness:\t0.500 in\nMax Thickness:\t3.250 in\nAvg Thickness:\t1.800 in\nTotal Time:\t0 Sec");
}

TEST(vdSummaryTextTest, NoResultsGiveTheGeometryText) {
  EXPECT_EQ(S::Format(-1, -1, 0, 3, 2, "mm"), "Analysis could not be performed due to geometry constraints");
  EXPECT_EQ(S::Format(-1, -1, 0, 3, 2, "mm"), vdLoadString(61573));
}

TEST(vdSummaryTextTest, TableColumnsAndIntervalRows) {
  EXPECT_EQ(S::ColumnTitles("mm"), (QStringList{"Range (mm)", "Area (mm2)", "Avg Thickness (mm)"}));
  const S::Row row = S::IntervalRow(1, 2.5, 12.25, 1.75, 2);
  EXPECT_EQ(row.range, " 1.00  -  2.50 ");
  EXPECT_EQ(row.area, " 12.25 ");
  EXPECT_EQ(row.average, " 1.75  ");
}

TEST(vdSummaryTextTest, OutsideRowsLeaveTheAverageEmptyWhenNoResultLiesOutside) {
  // Results reach below the band (0.5 < 1.00): the average is written.
  const S::Row below = S::OutsideRow(true, 1.0, 0.5, 3.0, 0.75, 2);
  EXPECT_EQ(below.range, "< 1.00 ");
  EXPECT_EQ(below.area, " 3.00  ");
  EXPECT_EQ(below.average, " 0.75  ");
  // The largest result is the band's maximum as displayed: no value for the cell.
  const S::Row above = S::OutsideRow(false, 5.0, 5.004, 0.0, 123.0, 2);
  EXPECT_EQ(above.range, "> 5.00 ");
  EXPECT_EQ(above.area, " 0.00  ");
  EXPECT_TRUE(above.average.isEmpty());
}

// vdSummaryText: the texts of the summary panel and of the result table, without widgets.
//
// Numbers are formatted in the C locale with the display precision p; u is the model unit name.
// Free functions, reentrant.
#pragma once

#include <QString>
#include <QStringList>

namespace vdSummaryText {

// Four lines "label:\tvalue unit" for minimum, maximum and average, then "Total Time:\tN Sec";
// with min = -1 (no results) the "could not be performed" text instead.
QString Format(double min, double max, double average, int seconds, int precision, const QString& unit);

// The result table's column titles: "Range (u)", "Area (u2)", "Avg Thickness (u)".
QStringList ColumnTitles(const QString& unit);

// One row of the table: the three cells.
struct Row {
  QString range;
  QString area;
  QString average;
};
// The row of interval lower..upper with its area and the average of the results in it.
Row IntervalRow(double lower, double upper, double area, double average, int precision);
// The row of the results below (below = true, "<" before bmin) or above (">" before bmax) the
// band. The average cell is written only when the results reach past the band on that side,
// that is when the extreme result and the band's end give different texts; otherwise no value
// exists for it and the cell stays empty.
Row OutsideRow(bool below, double bandEnd, double resultEnd, double area, double average, int precision);

}  // namespace vdSummaryText

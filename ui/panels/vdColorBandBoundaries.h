// vdColorBandBoundaries: the arithmetic of the colour-band panel's boundary values, without
// widgets: spreading boundaries over a range, keeping them when the interval count changes,
// moving one edited boundary (and re-spreading those it passes), checking an edited value, and
// finding the interval of a value.
//
// Boundaries are ascending doubles in model units, lowest first; n intervals have n + 1
// boundaries. tol is the display tolerance (half a unit of the last displayed decimal). Free
// functions, reentrant.
#pragma once

#include <QString>
#include <vector>

namespace vdColorBandBoundaries {

// Equal within the display tolerance: the band collapses to one interval.
bool IsDegenerate(double min, double max, double tol);

// The boundaries for `count` intervals: with nothing stored (fewer than two stored values) count +
// 1 boundaries spread evenly over min..max; otherwise the stored lower boundaries and the maximum
// are kept: more intervals split the top stored interval evenly, fewer drop the top boundaries
// below the maximum.
std::vector<double> Respread(const std::vector<double>& stored, double min, double max, int count);

// The stored boundaries after boundary k was edited to x. A value between two neighbours replaces
// it; a value past other boundaries re-spreads the passed ones evenly between the new value and
// the boundary beyond them; the first (last) boundary may move below (above) the band. The number
// of boundaries never changes.
std::vector<double> UpdateStoredValue(const std::vector<double>& stored, int k, double x, double tol);

// The position of an edited row: 1 the first row, -1 the last, 0 any other.
int RowPosition(int row, int rowCount);

// The check of an edited boundary text. On acceptance `text` is the text as it is shown (rewritten
// with the display precision) and `value` its number; otherwise `messageId` names the refusal:
// 144 not a non-negative number, 145 outside the band, 150 the last boundary at 100000 or above,
// 185 / 186 the first / last boundary past the other end with the outside-range display on.
struct EditCheck {
  bool accepted = false;
  unsigned messageId = 0;
  double value = 0.0;
  QString text;
};
EditCheck CheckEdit(const QString& typed, int position, double min, double max, bool outside);

// The interval (0-based) whose colour a value takes: the first boundary i >= 1 with value <
// boundary i + tol gives interval i - 1 (a value on an inner boundary belongs below it); -1
// outside min - tol .. max + tol or with fewer than two boundaries.
int IntervalOf(const std::vector<double>& boundaries, double value, double tol);

}  // namespace vdColorBandBoundaries

/*
 * Builds the summary text and the cells of the result table by combining loaded label strings with
 * numbers printed at the caller's precision. The functions share no state, and each returns a
 * finished text or row.
 */
#include "panels/vdSummaryText.h"

#include "vdStrings.h"

namespace vdSummaryText {

namespace {
// "%- 6.*f": left-justified, a blank for the sign, at least six characters.
QString Cell(double v, int p) { return QString::asprintf("%- 6.*f", p, v); }
}  // namespace

QString Format(double min, double max, double average, int seconds, int p, const QString& unit) {
  // The mark for no results is compared exactly, so it must arrive unrounded.
  if (min == -1.0) return vdLoadString(61573);
  auto line = [&](unsigned id, double v) {
    // asprintf reads %s as UTF-8, hence the conversions; the temporary byte arrays live until the
    // call has returned.
    return QString::asprintf("%s:\t%.*f %s\n", vdLoadString(id).toUtf8().constData(), p, v,
                             unit.toUtf8().constData());
  };
  QString text = line(61500, min) + line(61501, max) + line(61502, average);
  text += QString::asprintf("%s:\t%d %s", vdLoadString(61503).toUtf8().constData(), seconds,
                            vdLoadString(61514).toUtf8().constData());
  return text;
}

QStringList ColumnTitles(const QString& unit) {
  return {vdLoadString(62021) + " (" + unit + ")", vdLoadString(61515) + " (" + unit + "2)",
          vdLoadString(61502) + " (" + unit + ")"};
}

Row IntervalRow(double lower, double upper, double area, double average, int p) {
  Row row;
  row.range = QString::asprintf("%- 6.*f - %- 6.*f", p, lower, p, upper);
  row.area = Cell(area, p) + " ";
  row.average = Cell(average, p) + " ";
  return row;
}

Row OutsideRow(bool below, double bandEnd, double resultEnd, double area, double average, int p) {
  Row row;
  row.range = QString(below ? "<" : ">") + Cell(bandEnd, p);
  row.area = Cell(area, p) + " ";
  // The ends are compared as printed, not as numbers: with p = 2, 1.001 and 1.004 both read 1.00,
  // so the average stays empty.
  const bool sameText = QString::asprintf("%4.*f", p, resultEnd) == QString::asprintf("%4.*f", p, bandEnd);
  if (!sameText) row.average = Cell(average, p) + " ";
  return row;
}

}  // namespace vdSummaryText

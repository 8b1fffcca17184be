/*
 * Checks the date and time texts for each language against a clock that the test controls. A
 * vdScopedClock replaces the current time for as long as it lives, so the expected texts do not
 * depend on when the tests run. The combined text must equal the date, a space and the time, and
 * must come from a single clock reading.
 */
#include <gtest/gtest.h>

#include "common/vdUtils.h"
#include "vdSeams.h"

namespace {

QDateTime At(int y, int mo, int d, int h, int mi, int s) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

struct DateCase {
  const char* language;
  QDateTime when;
  const char* date;
  const char* time;
};

TEST(Dates, LanguagesTable) {
  // Language names match in any case, and an unknown one such as "Klingon" gets the English form.
  // In the twelve-hour forms midnight is 12am and noon 12pm. Japanese years count within an era:
  // 2017 - 1988 = 29, 2026 - 2018 = 08 and 1989 - 1925 = 64.
  const DateCase cases[] = {
      {"English", At(2017, 11, 5, 0, 5, 7), "11/05/2017", "00:05:07"},
      {"english", At(2017, 11, 5, 23, 59, 59), "11/05/2017", "23:59:59"},
      {"Klingon", At(2003, 1, 2, 9, 8, 7), "01/02/2003", "09:08:07"},
      {"Chinese", At(2017, 11, 5, 13, 0, 0), "11/05/2017", "13:00:00"},
      {"Korean", At(2017, 11, 5, 13, 0, 0), "11/05/2017", "13:00:00"},
      {"Chinese-Simplified", At(2017, 11, 5, 0, 5, 0), "2017/11/05", "12:05am"},
      {"Chinese-Simplified", At(2017, 11, 5, 12, 30, 0), "2017/11/05", "12:30pm"},
      {"German", At(2017, 11, 5, 0, 5, 0), "05.11.17", "12.05am"},
      {"German", At(2009, 3, 4, 13, 7, 0), "04.03.09", "1.07pm"},
      {"French", At(2017, 11, 5, 11, 59, 0), "05/11/17", "11.59am"},
      {"Spanish", At(2000, 12, 31, 12, 0, 0), "31/12/00", "12.00pm"},
      {"RUSSIAN", At(2017, 11, 5, 18, 45, 0), "05/11/17", "6.45pm"},
      {"Japanese", At(2017, 11, 5, 8, 1, 2), "29/11/05", "08:01:02"},
      // The era changed on 1 May 2019: the year restarts at 1 (Reiwa), not 2019 - 1988.
      {"Japanese", At(2019, 4, 30, 0, 0, 0), "31/04/30", "00:00:00"},
      {"Japanese", At(2019, 5, 1, 0, 0, 0), "01/05/01", "00:00:00"},
      {"Japanese", At(2026, 12, 18, 19, 0, 0), "08/12/18", "19:00:00"},
      {"Japanese", At(1989, 1, 7, 0, 0, 0), "64/01/07", "00:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.when.toString(Qt::ISODate).toStdString());
    vdScopedClock clock([&] { return c.when; });
    const QString language = QString::fromUtf8(c.language);
    EXPECT_EQ(vdFormatDate(language), QString::fromUtf8(c.date));
    EXPECT_EQ(vdFormatTime(language), QString::fromUtf8(c.time));
    EXPECT_EQ(vdFormatDateTime(language), QString::fromUtf8(c.date) + u' ' + QString::fromUtf8(c.time));
  }
}

TEST(Dates, UnreadableClock) {
  // Qt returns -1 for the hour, minute and second of an invalid time and 0 for the parts of an
  // invalid date, which explains the two kinds of text. The Japanese year must stay 00 here, with
  // no era offset subtracted.
  vdScopedClock clock([] { return QDateTime(); });
  EXPECT_EQ(vdFormatDate(QStringLiteral("English")), QStringLiteral("00/00/0000"));
  EXPECT_EQ(vdFormatTime(QStringLiteral("English")), QStringLiteral("-01:-01:-01"));
  EXPECT_EQ(vdFormatDate(QStringLiteral("Japanese")), QStringLiteral("00/00/00"));
}

TEST(Dates, DateTimeReadsTheClockOnce) {
  // A clock that moves past midnight between two readings must not give tomorrow's time with
  // today's date.
  int calls = 0;
  // The first reading is one second before midnight and each later one is on the next day, so a
  // second reading would show up as 02/29 or as 00:00:00.
  vdScopedClock clock([&] { return ++calls == 1 ? At(2020, 2, 28, 23, 59, 59) : At(2020, 2, 29, 0, 0, 0); });
  EXPECT_EQ(vdFormatDateTime(QStringLiteral("English")), QStringLiteral("02/28/2020 23:59:59"));
}

}  // namespace

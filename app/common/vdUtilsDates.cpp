// Localised date and time texts of the shared utilities, from the injected clock (vdNow).
#include <QDate>

#include "common/vdUtils.h"
#include "vdSeams.h"
#include "vdStrings.h"

namespace {

struct Parts {
  int year = 0, month = 0, day = 0;
  // -1 rather than 0, because 0 is a real hour, minute and second.
  int hour = -1, minute = -1, second = -1;
};

// When the clock cannot be read the date parts are 0 and the time parts -1.
Parts Split(const QDateTime& now) {
  Parts p;
  if (!now.isValid()) return p;
  const QDate d = now.date();
  const QTime t = now.time();
  p.year = d.year();
  p.month = d.month();
  p.day = d.day();
  p.hour = t.hour();
  p.minute = t.minute();
  p.second = t.second();
  return p;
}

// Compares the whole name, so "Chinese" does not match "Chinese-Simplified".
bool Is(const QString& language, const char* name) {
  return language.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Hour 0 becomes 12, 12 stays 12 and 13 becomes 1; the -1 of an unreadable clock passes through.
int TwelveHour(int hour) {
  if (hour == 0) return 12;
  return hour > 12 ? hour - 12 : hour;
}

QString AmPm(int hour) { return vdLoadString(hour < 12 ? 61595 : 61596); }

}  // namespace

// Packs the date into one number that sorts like the calendar, then tests the newest era first, so
// the first match wins. 30 April 2019 gives 20190430, below 20190501, and so year 31; the next day
// gives year 1.
int vdJapaneseEraYear(int year, int month, int day) {
  const int ymd = year * 10000 + month * 100 + day;
  if (ymd >= 20190501) return year - 2018;  // Reiwa
  if (ymd >= 19890108) return year - 1988;  // Heisei
  if (ymd >= 19261225) return year - 1925;  // Showa
  if (ymd >= 19120730) return year - 1911;  // Taisho
  return year - 1867;                       // Meiji
}

namespace {

QString DateAt(const QString& language, const QDateTime& when) {
  const Parts p = Split(when);
  if (Is(language, "Chinese") || Is(language, "Korean"))
    return QString::asprintf("%.2d/%.2d/%.4d", p.month, p.day, p.year);
  if (Is(language, "Chinese-Simplified")) return QString::asprintf("%.4d/%.2d/%.2d", p.year, p.month, p.day);
  if (Is(language, "Japanese")) {
    // Year 0 marks an unreadable clock; without this test the era year would come out as -1867.
    const int era = p.year == 0 ? 0 : vdJapaneseEraYear(p.year, p.month, p.day);
    return QString::asprintf("%.2d/%.2d/%.2d", era, p.month, p.day);
  }
  if (Is(language, "Russian") || Is(language, "Spanish") || Is(language, "French"))
    return QString::asprintf("%.2d/%.2d/%.2d", p.day, p.month, p.year % 100);
  if (Is(language, "German")) return QString::asprintf("%.2d.%.2d.%.2d", p.day, p.month, p.year % 100);
  // Languages not matched above, English among them, end here.
  return QString::asprintf("%.2d/%.2d/%.4d", p.month, p.day, p.year);
}

QString TimeAt(const QString& language, const QDateTime& when) {
  const Parts p = Split(when);
  // These two branches use the 12-hour clock without seconds, so 13:05 gives "1:05" or "1.05",
  // directly followed by string 61596.
  if (Is(language, "Chinese-Simplified"))
    return QString::asprintf("%d:%.2d", TwelveHour(p.hour), p.minute) + AmPm(p.hour);
  if (Is(language, "Russian") || Is(language, "Spanish") || Is(language, "French") || Is(language, "German"))
    return QString::asprintf("%d.%.2d", TwelveHour(p.hour), p.minute) + AmPm(p.hour);
  // The remaining languages get the 24-hour clock with seconds; an unreadable clock shows as
  // "-01:-01:-01".
  return QString::asprintf("%.2d:%.2d:%.2d", p.hour, p.minute, p.second);
}

}  // namespace

// Reads the clock separately from vdFormatTime; use vdFormatDateTime when both halves must belong
// to the same moment.
QString vdFormatDate(const QString& language) { return DateAt(language, vdNow()); }

QString vdFormatTime(const QString& language) { return TimeAt(language, vdNow()); }

QString vdFormatDateTime(const QString& language) {
  // One reading of the clock for both halves, so a date and time never straddle midnight.
  const QDateTime now = vdNow();
  return DateAt(language, now) + u' ' + TimeAt(language, now);
}

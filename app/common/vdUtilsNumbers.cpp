// Numbers of the shared utilities: C-locale parsing and formatting with the display precision,
// rounding and the colour-band interval centre.
#include <charconv>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>

#include "common/vdUtils.h"

namespace {

std::mutex g_lock;
std::function<int()> g_precisionSource;

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void vdSetDisplayPrecisionSource(std::function<int()> source) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_precisionSource = std::move(source);
}

int vdGetUtilsDisplayPrecision() {
  std::function<int()> source;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    source = g_precisionSource;
  }
  return source ? source() : 2;
}

int vdParseNumberPrefix(const QString& text, double* value) {
  // Only ASCII can be part of a number; the first other character ends it.
  const std::string s = text.toStdString();
  const size_t n = s.size();
  size_t i = 0;
  while (i < n && IsCSpace(s[i])) ++i;
  const size_t numberStart = i;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  const size_t mantissaStart = i;
  size_t digits = 0;
  while (i < n && IsDigit(s[i])) {
    ++i;
    ++digits;
  }
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) {
      ++i;
      ++digits;
    }
  }
  if (digits == 0) return 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < n && IsDigit(s[j])) {
      while (j < n && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  // from_chars takes no '+' sign; it is locale-independent, unlike strtod.
  double parsed = 0.0;
  const char* first = s.data() + mantissaStart;
  const char* last = s.data() + i;
  auto result = std::from_chars(first, last, parsed, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Same answer strtod gives: +-HUGE_VAL for overflow, 0 for underflow.
    bool big = false;
    for (size_t k = mantissaStart; k < i; ++k)
      if (s[k] == 'e' || s[k] == 'E') {
        big = s[k + 1] != '-';
        break;
      }
    parsed = big ? HUGE_VAL : 0.0;
  } else if (result.ec != std::errc()) {
    return 0;
  }
  if (s[numberStart] == '-') parsed = -parsed;
  if (value) *value = parsed;
  // Every character before the end is ASCII, so byte positions are QString positions.
  return static_cast<int>(i);
}

double vdParseDouble(const QString& text) {
  double value = 0.0;
  return vdParseNumberPrefix(text, &value) > 0 ? value : 0.0;
}

bool vdIsNumber(const QString& text) {
  if (text.isEmpty()) return true;
  double value = 0.0;
  const int used = vdParseNumberPrefix(text, &value);
  return used > 0 && used == text.size();
}

QString vdFormatFixed(double value, int precision, int width) {
  if (precision < 0) precision = 6;  // as printf does with a negative precision
  if (precision > 40) precision = 40;
  QString out;
  if (std::isnan(value)) {
    out = std::signbit(value) ? QStringLiteral("-nan") : QStringLiteral("nan");
  } else if (std::isinf(value)) {
    out = value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
  } else {
    char buffer[400];  // the largest double has 309 integer digits
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, precision);
    out = QString::fromLatin1(buffer, result.ptr - buffer);
  }
  if (out.size() < width) out = QString(width - out.size(), u' ') + out;
  return out;
}

QString vdFormatNumber(double value, int precision) { return vdFormatFixed(value, precision, 4); }
QString vdFormatNumber(double value) { return vdFormatNumber(value, vdGetUtilsDisplayPrecision()); }

bool vdNormalizeNumberText(QString* text, int precision) {
  if (!text) return false;
  if (!vdIsNumber(*text)) return false;
  const double value = vdParseDouble(*text);
  if (value < 0) return false;
  *text = vdFormatFixed(value + 0.0, precision, 0);  // "-0" becomes "0.00", not "-0.00"
  return true;
}

bool vdNormalizeNumberText(QString* text) {
  return vdNormalizeNumberText(text, vdGetUtilsDisplayPrecision());
}

double vdRoundToDisplay(double value, int precision) {
  return vdParseDouble(vdFormatNumber(value, precision));
}
double vdRoundToDisplay(double value) { return vdRoundToDisplay(value, vdGetUtilsDisplayPrecision()); }

double vdRoundToFiveDecimals(double value) {
  const double scaled = value * 100000.0 * 10.0;
  // Converting a value outside the 64-bit range is undefined; such values (and NaN) have no
  // sixth decimal to round at, so they pass unchanged.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) return value;
  const int64_t n = static_cast<int64_t>(scaled);
  int64_t q = n / 10;
  if (n - 10 * q >= 5) q += 1;
  return static_cast<double>(q) / 100000.0;
}

double vdGetBandCenter(double minimum, double maximum, int intervalCount, double value) {
  if (std::isnan(minimum) || std::isnan(maximum) || std::isnan(value)) return -1.0;
  if (value < minimum || value > maximum) return -1.0;
  if (intervalCount < 1) return -1.0;
  const double width = (maximum - minimum) / intervalCount;
  // A band of zero width (minimum equal to maximum) holds only the minimum.
  if (!(width > 0.0) || !std::isfinite(width)) return minimum;
  double k = std::ceil((value - minimum) / width);
  if (k < 1.0) k = 1.0;
  // Rounding can put the maximum just past the last interval.
  if (k > intervalCount) k = intervalCount;
  return minimum + (k - 1.0) * width + width / 2.0;
}

/*
 * Checks the conversion between numbers and text, the rounding functions and the search for the
 * centre of a value band. Parsing and formatting must use a decimal point whatever the locale, so
 * they are tried under a German Qt default and under a process locale with a decimal comma. Both
 * settings are global: the results are collected while they are in force and compared after they
 * are put back. The remaining tests are tables that concentrate on ties, limits, NaN and infinity.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "common/vdUtils.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Parsing takes the longest valid number at the start and ignores the rest: "1,5" gives 1 and "1e"
// gives 1, as the exponent has no digits. Text without a number gives 0, so the result alone
// cannot tell "abc" from "0".
TEST(Numbers, ParseDouble) {
  const std::pair<const char*, double> cases[] = {
      {"1.5", 1.5},  {"  -2.25xyz", -2.25}, {"+3", 3.0},    {".5", 0.5},     {"5.", 5.0},
      {"1e3", 1000}, {"1e", 1.0},           {"2E-2", 0.02}, {"abc", 0.0},    {"", 0.0},
      {"-", 0.0},    {"1,5", 1.0},          {"\t7", 7.0},   {"1e999", kInf},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(vdParseDouble(QString::fromUtf8(text)), value) << text;
}

// Here the whole text must be a number, unlike in vdParseDouble. Leading blanks are accepted and
// trailing ones are not; the empty text passes, but a lone blank does not.
TEST(Numbers, IsNumber) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},       {"1.5", true},  {" 1.5", true}, {"1.5 ", false}, {"-0.25", true}, {"1e-3", true},
      {"1.5.2", false}, {"abc", false}, {" ", false},   {"1,5", false},  {"+", false},    {"nan", false},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(vdIsNumber(QString::fromUtf8(text)), expected) << '"' << text << '"';
}

// 1.005 is stored slightly below its decimal value and so gives "1.00", while 0.125 is stored
// exactly and its tie goes to the even digit, "0.12". The text is at least four characters wide,
// hence "   3" and " nan".
TEST(Numbers, FormatWithThePrecision) {
  struct Case {
    double value;
    int precision;
    const char* text;
  };
  const Case cases[] = {
      {2.0, 2, "2.00"}, {1.005, 2, "1.00"},  {0.125, 2, "0.12"},          {123.456, 1, "123.5"},
      {3.0, 0, "   3"}, {-1.5, 3, "-1.500"}, {12345.6789, 2, "12345.68"}, {kNaN, 2, " nan"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vdFormatNumber(c.value, c.precision), QString::fromUtf8(c.text)) << c.value;
  EXPECT_EQ(vdFormatFixed(0.1, 6, 0), QStringLiteral("0.100000"));
}

TEST(Numbers, DisplayPrecisionComesFromItsSource) {
  EXPECT_EQ(vdFormatNumber(2.0), QStringLiteral("2.00"));  // default two places
  vdSetDisplayPrecisionSource([] { return 4; });
  EXPECT_EQ(vdFormatNumber(2.0), QStringLiteral("2.0000"));
  EXPECT_DOUBLE_EQ(vdRoundToDisplay(1.234567), 1.2346);
  // Clearing the source brings back two places, and keeps the four places from reaching later
  // tests.
  vdSetDisplayPrecisionSource(nullptr);
  EXPECT_DOUBLE_EQ(vdRoundToDisplay(1.234567), 1.23);
}

TEST(Numbers, CLocaleWhateverQtsDefaultLocale) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QString formatted = vdFormatNumber(1234.5, 2);
  const double parsed = vdParseDouble(QStringLiteral("2.75"));
  const bool comma = vdIsNumber(QStringLiteral("2,75"));
  QLocale::setDefault(before);
  EXPECT_EQ(formatted, QStringLiteral("1234.50"));
  EXPECT_EQ(parsed, 2.75);
  EXPECT_FALSE(comma);
}

// Switches the process to a locale with a decimal comma for the life of the object: de_DE
// compiled with localedef into a folder of the test's own and reached through LOCPATH, so the
// test needs only the locale sources (scripts/setup.sh installs them), no installed locale.
class CommaLocale {
 public:
  // Prepares the locale in a fixed order: save the current one, compile, set LOCPATH, switch. A
  // failed step leaves m_active false instead of raising an error, so the user must check Active()
  // before relying on the comma.
  CommaLocale() {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The name is copied because a later setlocale call may overwrite the string it points to.
    m_saved = previous ? previous : "C";
    if (!m_dir.isValid()) return;
    const QString target = m_dir.filePath(QStringLiteral("de_DE.UTF-8"));
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"), target});
    // Only a timeout or a crash gives up here. A nonzero exit code passes, and the switch below
    // decides whether the locale is usable.
    if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit) return;
    m_output = localedef.readAllStandardError().toStdString();
    setenv("LOCPATH", QFile::encodeName(m_dir.path()).constData(), 1);
    m_setPath = true;
    // LOCPATH must be set before this call, because that is when the C library looks for the
    // locale. The decimal point is tested too, so success means that a comma is really in use.
    m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") && std::localeconv()->decimal_point[0] == ',';
  }
  ~CommaLocale() {
    std::setlocale(LC_ALL, m_saved.c_str());
    if (m_setPath) unsetenv("LOCPATH");
  }
  bool Active() const { return m_active; }
  const std::string& Output() const { return m_output; }

 private:
  QTemporaryDir m_dir;
  std::string m_saved;
  std::string m_output;
  bool m_setPath = false;
  bool m_active = false;
};

TEST(Numbers, CLocaleWhateverTheProcessLocale) {
  QString formatted;
  double parsed = 0.0;
  bool isNumber = false, comma = true;
  {
    CommaLocale locale;
    // If this fails, the test returns at once and the destructor of locale still restores the
    // process locale.
    ASSERT_TRUE(locale.Active()) << "no locale with a decimal comma could be made: " << locale.Output();
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");  // the process really formats with a comma now
    formatted = vdFormatNumber(1.5, 2);
    parsed = vdParseDouble(QStringLiteral("2.75"));
    isNumber = vdIsNumber(QStringLiteral("2.75"));
    comma = vdIsNumber(QStringLiteral("2,75"));
  }
  EXPECT_EQ(formatted.toStdString(), "1.50");
  EXPECT_EQ(parsed, 2.75);
  EXPECT_TRUE(isNumber);
  EXPECT_FALSE(comma);
}

// On failure the text is left exactly as it was, with its trailing blank. Negative numbers are
// refused, but "-0" passes and loses its sign, and an empty text becomes zero. The result is not
// padded: "1e2" with no decimals gives "100", without the leading blank that a width of four would
// add.
TEST(Numbers, NormalizeNumberText) {
  struct Case {
    const char* in;
    int precision;
    bool ok;
    const char* out;
  };
  const Case cases[] = {
      {"2", 2, true, "2.00"},     {"-1", 2, false, "-1"},   {"", 2, true, "0.00"},
      {"1.5 ", 2, false, "1.5 "}, {"abc", 2, false, "abc"}, {" 3.14159", 3, true, "3.142"},
      {"-0", 1, true, "0.0"},     {"1e2", 0, true, "100"},
  };
  for (const auto& c : cases) {
    QString text = QString::fromUtf8(c.in);
    EXPECT_EQ(vdNormalizeNumberText(&text, c.precision), c.ok) << c.in;
    EXPECT_EQ(text, QString::fromUtf8(c.out)) << c.in;
  }
}

// The halves are not symmetric about zero. The results match adding 0.5 and dropping the fraction:
// 12345.65 becomes 12346, while -12345.69 becomes -12345.19 and then -12345.
TEST(Numbers, RoundToFiveDecimals) {
  const std::pair<double, double> cases[] = {
      {0.1234565, 0.12346},
      {-0.1234569, -0.12345},
      {0.1234564, 0.12346},
      {0.1234549, 0.12345},
      {1.0, 1.0},
      {0.0, 0.0},
      // Beyond the 64-bit range of the arithmetic: unchanged, never undefined behaviour.
      {1e300, 1e300},
      {-1e15, -1e15},
  };
  for (const auto& [in, out] : cases) EXPECT_NEAR(vdRoundToFiveDecimals(in), out, 1e-12) << in;
  EXPECT_TRUE(std::isnan(vdRoundToFiveDecimals(kNaN)));
  EXPECT_EQ(vdRoundToFiveDecimals(kInf), kInf);
}

// The range is cut into equal bands and the centre of the band holding the value is returned. For
// 0 to 10 in five bands the width is 2, so 2.1 lies in the second band with centre 3. A value on
// an inner border belongs to the lower band (2 gives 1), and the minimum belongs to the first.
// Values outside the range, NaN and counts below one give -1; a range of zero width gives its
// single value.
TEST(Numbers, BandCenter) {
  struct Case {
    double minimum, maximum;
    int count;
    double value, centre;
  };
  const Case cases[] = {
      {0, 10, 5, 0, 1},
      {0, 10, 5, 2, 1},
      {0, 10, 5, 2.1, 3},
      {0, 10, 5, 10, 9},
      {0, 10, 5, 10.5, -1},
      {0, 10, 5, -0.1, -1},
      {1, 2, 1, 1.7, 1.5},
      {0.3, 0.9, 3, 0.9, 0.8},
      // Degenerate bands: never a division by zero or a NaN.
      {0, 10, 0, 5, -1},
      {0, 10, -3, 5, -1},
      {4, 4, 5, 4, 4},
      {0, 10, 5, kNaN, -1},
  };
  for (const auto& c : cases) {
    const double got = vdGetBandCenter(c.minimum, c.maximum, c.count, c.value);
    EXPECT_FALSE(std::isnan(got));
    EXPECT_NEAR(got, c.centre, 1e-12)
        << c.minimum << ".." << c.maximum << " / " << c.count << " at " << c.value;
  }
}

}  // namespace

// The exchange file's version check before an import, in both layouts, and its messages.
#include "document/vdExchangeFileCheck.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "vdMessageBox.h"
#include "vdStrings.h"

namespace {

// Pads the text with zeros to a fixed width, as the header fields need: "2.5" becomes 3 characters
// and 12 zeros in a field of 15.
QByteArray Field(const char* text, int size) {
  QByteArray f(text);
  f.resize(size, '\0');
  return f;
}

// The current layout: version, "START VDX", then anything; the old one: 8 bytes, then the version.
QByteArray CurrentLayout(const char* version, const char* marker = "START VDX") {
  return Field(version, 15) + Field(marker, 15) + QByteArray(64, 'x');
}
// The version starts at offset 8 here instead of 0, and no marker follows it, so the check has to
// tell the two layouts apart before it can read the version.
QByteArray OldLayout(const char* version) { return QByteArray(8, '\x01') + Field(version, 15) + QByteArray(64, 'y'); }

// One row holds the file's bytes, the expected result code and the message for that code; name
// becomes part of the test's name.
struct VersionCase {
  const char* name;
  QByteArray bytes;
  int code;
  unsigned message;  // 0: none
};

class ExchangeVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ExchangeVersion, AnswersItsCodeAndMessage) {
  const VersionCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("r.vdx"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
  }
  EXPECT_EQ(vdCheckExchangeFileVersion(path), c.code);
  vdMessageRecorder messages;
  // The report returns true exactly when the code brings no message, which means that the import
  // may go on.
  EXPECT_EQ(vdReportExchangeFileCheck(c.code, QStringLiteral("/tmp")), c.message == 0);
  if (c.message == 0) {
    EXPECT_EQ(messages.Count(), 0u);
  } else {
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.LastText(), vdLoadString(c.message));
  }
}

// In the current layout 2.1 and 2.5 pass, 1.9 is too old and 2.6 too new. The marker is matched
// without regard to case. An old layout with 2.0 asks for conversion, but one with 3.0 is still
// refused as too new. A file of 3 bytes cannot hold the version field and counts as corrupt, as
// does an empty one.
INSTANTIATE_TEST_SUITE_P(
    Table, ExchangeVersion,
    ::testing::Values(VersionCase{"Current", CurrentLayout("2.5"), kExchangeOk, 0},
                      VersionCase{"TwoPointOne", CurrentLayout("2.1"), kExchangeOk, 0},
                      VersionCase{"MarkerInLowerCase", CurrentLayout("2.5", "start vdx"), kExchangeOk, 0},
                      VersionCase{"OldLayoutTwoPointZero", OldLayout("2.0"), kExchangeConvert, 0},
                      VersionCase{"OneNine", CurrentLayout("1.9"), kExchangeTooOld, 107},
                      VersionCase{"TwoSix", CurrentLayout("2.6"), kExchangeTooNew, 111},
                      // A text that is no number counts as 0.
                      VersionCase{"NotANumber", CurrentLayout("abc"), kExchangeTooOld, 107},
                      VersionCase{"OldLayoutTooNew", OldLayout("3.0"), kExchangeTooNew, 111},
                      VersionCase{"ShorterThanTheVersion", QByteArray("2.5"), kExchangeCorrupt, 106},
                      VersionCase{"Empty", QByteArray(), kExchangeCorrupt, 106}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

TEST(ExchangeVersion, MissingFileIsCorruptNotACrash) {
  EXPECT_EQ(vdCheckExchangeFileVersion(QStringLiteral("/nonexistent/folder/r.vdx")), kExchangeCorrupt);
}

TEST(ExchangeVersion, ConversionCodesShowTheirMessages) {
  const struct {
    int code;
    unsigned id;
  } cases[] = {{kExchangeInputMissing, 108}, {kExchangeNotReadable, 109}, {kExchangeCorrupt, 106}};
  for (const auto& c : cases) {
    // A new recorder for each code, so the last text cannot be left from the code before.
    vdMessageRecorder messages;
    EXPECT_FALSE(vdReportExchangeFileCheck(c.code));
    EXPECT_EQ(messages.LastText(), vdLoadString(c.id)) << c.code;
  }
  vdMessageRecorder messages;
  // Only this message uses the folder argument, which appears in quotes inside the text.
  EXPECT_FALSE(vdReportExchangeFileCheck(kExchangeNoSpace, QStringLiteral("/var/tmp")));
  EXPECT_EQ(messages.LastText(),
            QStringLiteral("Failed to import vdx file. There is insufficient space on \"/var/tmp\" drive"));
  // Codes without a message let the import continue, and that includes one the function does not
  // know, such as 42.
  EXPECT_TRUE(vdReportExchangeFileCheck(kExchangeConvert));
  EXPECT_TRUE(vdReportExchangeFileCheck(42));
}

}  // namespace

/*
 * Checks reading, writing and deleting registry texts against a file in a temporary folder instead
 * of the user's own settings. The fixture switches the registry to that file before each test and
 * back afterwards. Some values are prepared directly through vdRegistry, because the string
 * functions under test cannot write numbers or lists of texts.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>

#include "common/vdUtils.h"
#include "vdRegistry.h"

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Halvorn Software\\Vandrel");

class RegStrings : public ::testing::Test {
 protected:
  void SetUp() override { vdRegistry::UseFile(m_dir.filePath(QStringLiteral("reg.ini"))); }
  // TearDown runs before the members are destroyed, so the registry stops using the file before
  // its folder is deleted.
  void TearDown() override { vdRegistry::UseFile(QString()); }
  QTemporaryDir m_dir;
};

TEST_F(RegStrings, WriteAndReadBack) {
  EXPECT_EQ(vdRegWriteString(vdHKEY_CURRENT_USER, QStringLiteral("/home/u/tarnsettings.vdopt"), kKey,
                             QStringLiteral("SettingsPath")),
            1);
  QString text;
  EXPECT_TRUE(vdRegReadString(vdHKEY_CURRENT_USER, kKey, QStringLiteral("SettingsPath"), &text));
  EXPECT_EQ(text, QStringLiteral("/home/u/tarnsettings.vdopt"));
  // A root value the function does not accept makes the write return 0.
  EXPECT_EQ(vdRegWriteString(static_cast<vdRegRoot>(7), QStringLiteral("x"), kKey, QStringLiteral("Other")),
            0);
}

// The two kinds of failure differ in what they leave behind. A value of the wrong type empties the
// text, while a missing value or key leaves it as it was, so a caller can preset a default for the
// missing case. Of a list of texts, only the first is returned.
TEST_F(RegStrings, ReadRules) {
  vdRegistry::WriteNumber(kKey, QStringLiteral("Resolution"), 3);
  vdRegistry::WriteMultiString(kKey, QStringLiteral("Multi"),
                               {QStringLiteral("first"), QStringLiteral("second")});
  struct Case {
    QString key, name;
    bool ok;
    const char* text;  // what the text holds afterwards (it starts as "keep")
  };
  const Case cases[] = {
      {kKey, QStringLiteral("Resolution"), false, ""},  // a number is no text: emptied
      {kKey, QStringLiteral("Multi"), true, "first"},
      {kKey, QStringLiteral("Missing"), false, "keep"},
      {kKey + QStringLiteral("\\NoSuchKey"), QStringLiteral("X"), false, "keep"},  // key cannot be opened
  };
  for (const auto& c : cases) {
    QString text = QStringLiteral("keep");
    EXPECT_EQ(vdRegReadString(vdHKEY_CURRENT_USER, c.key, c.name, &text), c.ok) << c.name.toStdString();
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name.toStdString();
  }
}

// The size is the buffer's capacity in bytes on entry and, after a successful read, the bytes used
// with the closing zero: "abcdef" takes 6 + 1 = 7.
TEST_F(RegStrings, BufferFormNeverWritesPastTheBuffer) {
  vdRegWriteString(vdHKEY_CURRENT_USER, QStringLiteral("abcdef"), kKey, QStringLiteral("V"));
  char buffer[16];
  std::memset(buffer, 'Z', sizeof(buffer));
  uint32_t size = 7;  // exactly the text and its zero
  EXPECT_TRUE(vdRegReadString(vdHKEY_CURRENT_USER, kKey, QStringLiteral("V"), &size, buffer));
  EXPECT_STREQ(buffer, "abcdef");
  EXPECT_EQ(size, 7u);

  std::memset(buffer, 'Z', sizeof(buffer));
  // A text that does not fit is not cut short: the read fails and writes a single zero at the
  // start. The 'Z' filling shows that the other 15 bytes were not touched.
  size = 6;  // one byte short
  EXPECT_FALSE(vdRegReadString(vdHKEY_CURRENT_USER, kKey, QStringLiteral("V"), &size, buffer));
  EXPECT_EQ(buffer[0], '\0');
  for (int i = 1; i < 16; ++i) EXPECT_EQ(buffer[i], 'Z') << i;

  vdRegistry::WriteNumber(kKey, QStringLiteral("N"), 1);
  // Four bytes include the closing zero, so the buffer holds a proper old text that a failed read
  // may clear or keep.
  std::memcpy(buffer, "old", 4);
  size = sizeof(buffer);
  EXPECT_FALSE(vdRegReadString(vdHKEY_CURRENT_USER, kKey, QStringLiteral("N"), &size, buffer));
  EXPECT_EQ(buffer[0], '\0');
  std::memcpy(buffer, "old", 4);
  // A missing key leaves the buffer alone, whereas the number above emptied it, the same split as
  // in the QString form.
  EXPECT_FALSE(vdRegReadString(vdHKEY_CURRENT_USER, kKey + QStringLiteral("\\None"), QStringLiteral("N"),
                               &size, buffer));
  EXPECT_STREQ(buffer, "old");
}

// Deleting the subkey takes both of its values along but spares the value in the parent key. A
// second delete returns false because the subkey is gone, and so does a delete below a parent that
// does not exist.
TEST_F(RegStrings, DeleteTreeRemovesTheWarningsKey) {
  vdRegistry::WriteNumber(kKey + QStringLiteral("\\Warnings"), QStringLiteral("Continuous"), 0);
  vdRegistry::WriteNumber(kKey + QStringLiteral("\\Warnings"), QStringLiteral("CriticalReset"), 0);
  vdRegWriteString(vdHKEY_CURRENT_USER, QStringLiteral("1"), kKey, QStringLiteral("IgnoreEdges"));
  EXPECT_TRUE(vdRegDeleteTree(vdHKEY_CURRENT_USER, kKey, QStringLiteral("Warnings")));
  EXPECT_FALSE(vdRegistry::KeyExists(kKey + QStringLiteral("\\Warnings")));
  QString text;
  EXPECT_TRUE(vdRegReadString(vdHKEY_CURRENT_USER, kKey, QStringLiteral("IgnoreEdges"), &text));
  EXPECT_FALSE(vdRegDeleteTree(vdHKEY_CURRENT_USER, kKey, QStringLiteral("Warnings")));
  EXPECT_FALSE(
      vdRegDeleteTree(vdHKEY_CURRENT_USER, kKey + QStringLiteral("\\Nothing"), QStringLiteral("Warnings")));
}

}  // namespace

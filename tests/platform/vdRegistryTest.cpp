/*
 * Exercises a registry-like store of keys, named values and value types that is kept in a settings
 * file. Most tests run through a fixture that points the static vdRegistry functions at an INI
 * file in a temporary folder and undoes this afterwards, so each of them starts with an empty
 * store. They cover types, persistence, key deletion and the profile functions built on top. The
 * last test leaves the fixture aside and works on the per-user store, so it has to delete what it
 * writes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "vdRegistry.h"

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Halvorn Software\\Vandrel");
// A direct child of kKey, which lets the tests tell a key's own values from those of its subkeys.
const QString kWarnings = QStringLiteral("SOFTWARE\\Halvorn Software\\Vandrel\\Warnings");

// Gives a test its own empty store. The redirection is process-wide state inside vdRegistry, so
// TearDown must drop it before the temporary folder disappears with the fixture.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so no test writes to the
    // normal store when the folder could not be made.
    ASSERT_TRUE(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("registry.ini"));
    vdRegistry::UseFile(m_file);
  }
  void TearDown() override { vdRegistry::UseFile(QString()); }
  QTemporaryDir m_dir;
  QString m_file;
};

TEST_F(Registry, ValuesKeepTheirType) {
  ASSERT_TRUE(
      vdRegistry::WriteString(kKey, QStringLiteral("SettingsPath"), QStringLiteral("/home/u/a.vdopt")));
  ASSERT_TRUE(vdRegistry::WriteNumber(kWarnings, QStringLiteral("Continuous"), 0));
  // Texts that look like numbers or like the store's own tags stay texts.
  ASSERT_TRUE(vdRegistry::WriteString(kKey, QStringLiteral("OffSet"), QStringLiteral("12")));
  ASSERT_TRUE(vdRegistry::WriteString(kKey, QStringLiteral("Odd"), QStringLiteral("dword:5")));

  QString text;
  // Starts at a value other than the stored 0, so a reader that reports success without writing
  // the output is caught.
  uint32_t number = 99;
  EXPECT_TRUE(vdRegistry::ReadString(kKey, QStringLiteral("SettingsPath"), &text));
  EXPECT_EQ(text, QStringLiteral("/home/u/a.vdopt"));
  EXPECT_TRUE(vdRegistry::ReadNumber(kWarnings, QStringLiteral("Continuous"), &number));
  EXPECT_EQ(number, 0u);

  struct TypeCase {
    QString key, name;
    vdRegType type;
  };
  // A missing value has the type None, which sets it apart from an empty text or a zero.
  const TypeCase cases[] = {
      {kKey, QStringLiteral("SettingsPath"), vdRegType::String},
      {kKey, QStringLiteral("OffSet"), vdRegType::String},
      {kKey, QStringLiteral("Odd"), vdRegType::String},
      {kWarnings, QStringLiteral("Continuous"), vdRegType::Number},
      {kKey, QStringLiteral("Missing"), vdRegType::None},
  };
  for (const auto& c : cases) EXPECT_EQ(vdRegistry::ValueType(c.key, c.name), c.type) << c.name.toStdString();

  // Reading with the other type's reader fails and leaves the output alone.
  text = QStringLiteral("unchanged");
  EXPECT_FALSE(vdRegistry::ReadString(kWarnings, QStringLiteral("Continuous"), &text));
  EXPECT_EQ(text, QStringLiteral("unchanged"));
  number = 7;
  EXPECT_FALSE(vdRegistry::ReadNumber(kKey, QStringLiteral("OffSet"), &number));
  EXPECT_EQ(number, 7u);
}

TEST_F(Registry, TypesSurviveTheFile) {
  // Above 2147483647, the largest signed 32-bit number, so a detour through a signed type would
  // show as a changed value.
  ASSERT_TRUE(vdRegistry::WriteNumber(kKey, QStringLiteral("N"), 4000000000u));
  // Commas, semicolons and quotes have a meaning in INI syntax, and the last two characters are
  // outside ASCII; the text must come back unchanged through the file's escaping.
  ASSERT_TRUE(vdRegistry::WriteString(kKey, QStringLiteral("S"), QStringLiteral("a, b; \"c\" \xc3\xa9")));
  // The comma inside the second item must not be taken for a separator: two items go in and two
  // have to come out, in the same order.
  ASSERT_TRUE(vdRegistry::WriteMultiString(kKey, QStringLiteral("M"),
                                           {QStringLiteral("one"), QStringLiteral("two,2")}));
  // A fresh reader of the file (as the next run of the program) sees the same values and types.
  QSettings fresh(m_file, QSettings::IniFormat);
  // Shows that the values went to m_file; the reads below then check their contents through
  // vdRegistry.
  EXPECT_FALSE(fresh.allKeys().isEmpty());
  uint32_t n = 0;
  QString s;
  QStringList m;
  EXPECT_TRUE(vdRegistry::ReadNumber(kKey, QStringLiteral("N"), &n));
  EXPECT_EQ(n, 4000000000u);
  EXPECT_TRUE(vdRegistry::ReadString(kKey, QStringLiteral("S"), &s));
  EXPECT_EQ(s, QStringLiteral("a, b; \"c\" \xc3\xa9"));
  EXPECT_TRUE(vdRegistry::ReadMultiString(kKey, QStringLiteral("M"), &m));
  EXPECT_EQ(m, (QStringList{QStringLiteral("one"), QStringLiteral("two,2")}));
}

TEST_F(Registry, DeletingAKeyRemovesEverythingBelowIt) {
  vdRegistry::WriteString(kKey, QStringLiteral("SettingsPath"), QStringLiteral("x"));
  vdRegistry::WriteNumber(kWarnings, QStringLiteral("Continuous"), 0);
  // Two levels below kKey, so deleting the middle key has something underneath to remove.
  vdRegistry::WriteNumber(kWarnings + QStringLiteral("\\Deeper"), QStringLiteral("Level"), 3);
  ASSERT_TRUE(vdRegistry::KeyExists(kWarnings));
  // Lists direct children by their bare name: the deeper key appears neither as an entry nor as a
  // path.
  EXPECT_EQ(vdRegistry::SubKeys(kKey), QStringList{QStringLiteral("Warnings")});

  EXPECT_TRUE(vdRegistry::DeleteKey(kWarnings));
  EXPECT_FALSE(vdRegistry::KeyExists(kWarnings));
  EXPECT_FALSE(vdRegistry::KeyExists(kWarnings + QStringLiteral("\\Deeper")));
  EXPECT_EQ(vdRegistry::ValueType(kWarnings, QStringLiteral("Continuous")), vdRegType::None);
  // The parent and its own values stay.
  EXPECT_TRUE(vdRegistry::KeyExists(kKey));
  EXPECT_EQ(vdRegistry::ValueType(kKey, QStringLiteral("SettingsPath")), vdRegType::String);
  // A key that is not there cannot be deleted.
  EXPECT_FALSE(vdRegistry::DeleteKey(kWarnings));
}

TEST_F(Registry, KeysWithoutValuesAndValueDeletion) {
  // The fixture's file is new, so even the program's main key does not exist until it is created
  // or a value is written.
  EXPECT_FALSE(vdRegistry::KeyExists(kKey));
  ASSERT_TRUE(vdRegistry::CreateKey(kKey));
  EXPECT_TRUE(vdRegistry::KeyExists(kKey));
  // A key can exist without values, so KeyExists cannot be replaced by a look at the value names.
  EXPECT_TRUE(vdRegistry::ValueNames(kKey).isEmpty());

  vdRegistry::WriteString(kKey, QStringLiteral("A"), QStringLiteral("1"));
  EXPECT_EQ(vdRegistry::ValueNames(kKey), QStringList{QStringLiteral("A")});
  EXPECT_TRUE(vdRegistry::DeleteValue(kKey, QStringLiteral("A")));
  // The second deletion fails because the value is already gone; the result tells whether
  // something was removed.
  EXPECT_FALSE(vdRegistry::DeleteValue(kKey, QStringLiteral("A")));
  EXPECT_TRUE(vdRegistry::KeyExists(kKey));  // the key outlives its last value
}

TEST_F(Registry, ProfileValuesLiveUnderTheProfileKey) {
  // Nothing has been written yet, so the caller's default comes back.
  EXPECT_EQ(vdRegistry::GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"),
                                         QStringLiteral("none")),
            QStringLiteral("none"));
  ASSERT_TRUE(vdRegistry::WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"),
                                             QStringLiteral("/m/a.vd")));
  // A negative count checks the sign: the same 32 bits read as unsigned would be 4294967293.
  ASSERT_TRUE(vdRegistry::WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Count"), -3));
  EXPECT_EQ(vdRegistry::GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1")),
            QStringLiteral("/m/a.vd"));
  EXPECT_EQ(vdRegistry::GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Count"), 0), -3);
  QString direct;
  // Reads the profile string through the plain registry call, which pins down the key that a
  // profile section maps to. Changing that key would orphan values already stored.
  EXPECT_TRUE(vdRegistry::ReadString(
      QStringLiteral("Software\\Local AppWizard-Generated Applications\\Vandrel\\Recent File List"),
      QStringLiteral("File1"), &direct));
  EXPECT_EQ(direct, QStringLiteral("/m/a.vd"));
}

TEST(RegistryStore, PerUserStoreIsTheProgramsOwnFile) {
  // The test main enables the QStandardPaths test mode, so this is a private copy of the store.
  const QString path = vdRegistry::StorePath();
  EXPECT_TRUE(path.contains(QStringLiteral("Halvorn Software"))) << path.toStdString();
  EXPECT_TRUE(path.endsWith(QStringLiteral("Vandrel.conf"))) << path.toStdString();

  // A key of its own below the program's key, so the deletion at the end touches nothing else in
  // the per-user store.
  const QString scratch = vdRegistry::ProgramKey() + QStringLiteral("\\RegistryStoreScratch");
  ASSERT_TRUE(vdRegistry::WriteNumber(scratch, QStringLiteral("N"), 42));
  QSettings direct(QStringLiteral("Halvorn Software"), QStringLiteral("Vandrel"));
  EXPECT_EQ(direct.fileName(), path);
  // Registry backslashes become the slashes by which QSettings separates groups, and the value
  // name is the last part of the path.
  EXPECT_TRUE(direct.contains(QStringLiteral("SOFTWARE/Halvorn Software/Vandrel/RegistryStoreScratch/N")));
  uint32_t n = 0;
  EXPECT_TRUE(vdRegistry::ReadNumber(scratch, QStringLiteral("N"), &n));
  EXPECT_EQ(n, 42u);
  // This store is not a temporary file of the fixture, so the test removes its own key.
  EXPECT_TRUE(vdRegistry::DeleteKey(scratch));
  EXPECT_FALSE(vdRegistry::KeyExists(scratch));
}

}  // namespace

/*
 * Checks the program's text table and the optional string file that can override it. Lookups go by
 * numeric id: a loaded file answers first, then the compiled table, and an id unknown to both
 * gives an empty text. The loaded file is process-wide state, so the fixture frees it after each
 * of its tests. The start-up choice by locale is tested in child processes, which report their
 * result through the exit code.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "vdSeams.h"
#include "vdStrings.h"

namespace {

// The text is UTF-8 and is decoded as such before it is compared.
struct StringCase {
  unsigned id;
  const char* text;
};

// Texts other code compares against or shows verbatim: they must stay byte for byte.
const StringCase kQuoted[] = {
    {173, "Could not read the settings file."},
    {182, "Could not load the settings file .Do you wish to continue with default settings?"},
    {184,
     "Please check permissions of the file.\nYou may use command 'Save As...' to create a new settings "
     "file."},
    {61546, "Error! \n Invalid file extension"},
    {61574, "Could not generate report at :"},
    {61594, "Version :  "},
    {61595, "am"},
    {61596, "pm"},
    {62022, "English"},
    {61537, "Local AppWizard-Generated Applications"},
    {110, "Failed to import vdx file. There is insufficient space on \"%1\" drive"},
    {61538, "Less Than"},
    {61539, "Greater Than"},
};

TEST(StringTable, IsSortedWithoutDuplicates) {
  std::size_t count = 0;
  const vdStringEntry* table = vdStringTable(&count);
  // An empty table would pass the loop below without a single comparison.
  ASSERT_GT(count, 0u);
  // A strict comparison of neighbours covers both rules at once: an equal pair is a duplicate, a
  // falling pair is out of order.
  for (std::size_t i = 1; i < count; ++i) EXPECT_LT(table[i - 1].id, table[i].id) << "at " << table[i].id;
}

TEST(StringTable, QuotedTextsAreExact) {
  for (const auto& c : kQuoted) EXPECT_EQ(vdLoadString(c.id), QString::fromUtf8(c.text)) << c.id;
}

// The status bar's indicator strings: their length in blanks is the width of their pane, so a
// missing entry collapses the pane and a stray character shows in it.
TEST(StringTable, PaneIndicatorsAreRunsOfBlanks) {
  const struct {
    unsigned id;
    int blanks;
  } kPanes[] = {{104, 30}, {105, 33},   {61657, 17}, {61658, 33},
                {61659, 22}, {61660, 25}, {61663, 25}, {61664, 25}};
  for (const auto& c : kPanes) {
    // Tells a missing entry apart from one with the wrong number of blanks when the test fails.
    EXPECT_TRUE(vdHasString(c.id)) << c.id;
    EXPECT_EQ(vdLoadString(c.id), QString(c.blanks, QLatin1Char(' '))) << c.id;
  }
}

TEST(StringTable, UnknownIdGivesEmptyText) {
  EXPECT_TRUE(vdLoadString(1).isEmpty());
  EXPECT_TRUE(vdLoadString(65535).isEmpty());
  EXPECT_FALSE(vdHasString(1));
  EXPECT_TRUE(vdHasString(173));
}

class StringFile : public ::testing::Test {
 protected:
  void TearDown() override { vdFreeResourceModule(); }
  // Puts the bytes under the expected file name in the fixture's folder and returns the path.
  // QFile closes on leaving the function, so the contents are on disk before the caller loads
  // them.
  QString Write(const QByteArray& bytes) {
    const QString path = m_dir.filePath(QString::fromLatin1(vdJapaneseStringFileName));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QTemporaryDir m_dir;
};

TEST_F(StringFile, OverridesItsIdsAndFallsBackForOthers) {
  // An entry is an id, a tab and the text. The sample mixes in a comment, a blank line, a line
  // without a tab, and both CRLF and LF endings; none of these may stop the entries after them
  // from loading.
  const QString path = Write(
      "# comment\n"
      "173\t\xe8\xa8\xad\xe5\xae\x9a\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\r\n"
      "\n"
      "61546\tline one\\nline two\\ttab \\\\ end\n"
      "not an entry\n"
      "99999\textra\n");
  ASSERT_TRUE(vdLoadStringFile(path));
  EXPECT_TRUE(vdIsResourceModuleLoaded());
  EXPECT_EQ(vdLoadString(173),
            QString::fromUtf8("\xe8\xa8\xad\xe5\xae\x9a\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab"));
  // Backslash n, backslash t and a doubled backslash in the file turn into a line break, a tab and
  // one backslash.
  EXPECT_EQ(vdLoadString(61546), QStringLiteral("line one\nline two\ttab \\ end"));
  // The file may add ids as well as replace them: 99999 is not in the compiled table, as the empty
  // result after the unload shows.
  EXPECT_EQ(vdLoadString(99999), QStringLiteral("extra"));
  // Not in the file: the compiled text.
  EXPECT_EQ(vdLoadString(61574), QStringLiteral("Could not generate report at :"));

  vdFreeResourceModule();
  EXPECT_FALSE(vdIsResourceModuleLoaded());
  EXPECT_EQ(vdLoadString(173), QStringLiteral("Could not read the settings file."));
  EXPECT_TRUE(vdLoadString(99999).isEmpty());
}

TEST_F(StringFile, MissingFileLoadsNothing) {
  EXPECT_FALSE(vdLoadStringFile(m_dir.filePath(QStringLiteral("absent.dll"))));
  EXPECT_FALSE(vdIsResourceModuleLoaded());
}

// The locale is read once per process, so each start runs in a fresh child process with its own
// LC_ALL: the string file beside the program is loaded for a Japanese locale only.
TEST(StringFileDeathTest, LoadedAtStartOnlyWhenTheLocaleIsJapanese) {
  // The threadsafe style starts the test program anew for the child. A plain fork would inherit a
  // locale that the parent may already have read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QTemporaryDir dir;
  QFile f(dir.filePath(QString::fromLatin1(vdJapaneseStringFileName)));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("173\tjapanese text\n");
  f.close();
  const QString folder = dir.path();
  struct Case {
    const char* locale;
    bool japanese;
  };
  for (const Case& c : {Case{"ja_JP.UTF-8", true}, Case{"C", false}, Case{"en_US.UTF-8", false}}) {
    SCOPED_TRACE(c.locale);
    const QByteArray oldAll = qgetenv("LC_ALL");
    // Set before the child starts, so the child has this locale in its environment from its first
    // instruction.
    qputenv("LC_ALL", c.locale);
    // Expectations failing in the child would not count in the parent, so the conditions are
    // folded into one flag and passed back as exit code 0 or 1.
    EXPECT_EXIT(
        {
          vdSetProgramFolder(folder);
          const bool loaded = vdLoadResourceModule();
          const QString text = vdLoadString(173);
          const bool ok =
              c.japanese ? vdIsJapaneseLocale() && loaded && text == QStringLiteral("japanese text") &&
                               vdLoadString(61574) == QStringLiteral("Could not generate report at :")
                         : !vdIsJapaneseLocale() && !loaded && text == QStringLiteral("Could not read the settings file.");
          std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // A null array means the variable was not set at all, which differs from being set to an empty
    // value; each state is restored as it was.
    if (oldAll.isNull())
      qunsetenv("LC_ALL");
    else
      qputenv("LC_ALL", oldAll);
  }
}

}  // namespace

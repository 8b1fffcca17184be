// The recent-file list: newest first, four entries, a path added again moves to the front, and
// the list survives in the profile.
#include "shell/CTarvixAppRecentFiles.h"
#include "vdRegistry.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CTarvixAppRecentFiles, AddKeepsTheNewestFour) {
  struct Case {
    std::vector<const char*> adds;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {{"/a.vd"}, {"/a.vd"}},
      {{"/a.vd", "/b.vd"}, {"/b.vd", "/a.vd"}},
      {{"/a.vd", "/b.vd", "/a.vd"}, {"/a.vd", "/b.vd"}},  // moved to the front, not doubled
      {{"/a.vd", "/b.vd", "/c.vd", "/d.vd", "/e.vd"}, {"/e.vd", "/d.vd", "/c.vd", "/b.vd"}},
      {{"/a.vd", "/A.vd"}, {"/A.vd", "/a.vd"}},  // names are case-sensitive
      {{"/a.vd", ""}, {"/a.vd"}},
  };
  for (const Case& c : cases) {
    CTarvixAppRecentFiles list;
    for (const char* p : c.adds) list.Add(QString::fromUtf8(p));
    EXPECT_EQ(list.Entries(), c.expected) << c.adds.size();
  }
}

TEST(CTarvixAppRecentFiles, CommandsAndMenuTexts) {
  CTarvixAppRecentFiles list;
  list.Add("/x/second.vd");
  list.Add("/x/first.vd");
  EXPECT_EQ(list.EntryForCommand(57616), QStringLiteral("/x/first.vd"));
  EXPECT_EQ(list.EntryForCommand(57617), QStringLiteral("/x/second.vd"));
  EXPECT_TRUE(list.EntryForCommand(57618).isEmpty());
  EXPECT_TRUE(list.EntryForCommand(57615).isEmpty());
  EXPECT_EQ(list.MenuText(0), QStringLiteral("&1 /x/first.vd"));
  EXPECT_TRUE(list.MenuText(2).isEmpty());
  EXPECT_TRUE(list.Remove(0));
  EXPECT_FALSE(list.Remove(5));
  EXPECT_EQ(list.Entries(), QStringList{QStringLiteral("/x/second.vd")});
}

TEST(CTarvixAppRecentFiles, SurvivesInTheProfile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  vdRegistry::UseFile(dir.filePath(QStringLiteral("profile.ini")));
  CTarvixAppRecentFiles list;
  for (const char* p : {"/1.vd", "/2.vd", "/3.vd"}) list.Add(QString::fromUtf8(p));
  list.Save();
  CTarvixAppRecentFiles again;
  again.Load();
  EXPECT_EQ(again.Entries(), list.Entries());
  // A shorter list empties the entries it no longer uses.
  again.Remove(0);
  again.Save();
  CTarvixAppRecentFiles third;
  third.Load();
  EXPECT_EQ(third.Entries(), (QStringList{"/2.vd", "/1.vd"}));
  vdRegistry::UseFile(QString());
}

}  // namespace

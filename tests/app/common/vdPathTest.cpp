/*
 * Checks how a path is split into parts, how a file extension is taken, the fixed version texts,
 * and how a string is cut into tokens. Each table row holds an input with its expected results,
 * and SCOPED_TRACE or the streamed text names the row that failed. The path and token objects are
 * built afresh for each row, so no row depends on another.
 */
#include <gtest/gtest.h>

#include "common/vdPath.h"
#include "common/vdStrtok.h"
#include "common/vdUtils.h"

namespace {

struct PathCase {
  const char* path;
  const char* folder;
  const char* name;
  const char* fileName;
  const char* extension;
};

// The name ends at the last dot, and for exactly ".vd" one more suffix goes: "model.prt.vd"
// becomes "model.prt", then "model". The file name is that name plus the extension, hence
// "model.vd". ".hidden.vd" stops at ".hidden", whose one dot is its first character.
TEST(PathSplit, Table) {
  const PathCase cases[] = {
      {"/Temp/model.prt.vd", "/Temp/", "model", "model.vd", ".vd"},
      {"/Temp/model.prt.VD", "/Temp/", "model.prt", "model.prt.VD", ".VD"},  // only ".vd" cuts the name
      {"/Temp/model.prt.vdx", "/Temp/", "model.prt", "model.prt.vdx", ".vdx"},
      {".hidden.vd", "", ".hidden", ".hidden.vd", ".vd"},
      {"/m/a.b.c.vd", "/m/", "a.b", "a.b.vd", ".vd"},
      {"/models/bracket.vd", "/models/", "bracket", "bracket.vd", ".vd"},
      {"/a.b/file", "/a.b/", "file", "file", ""},
      {"/folder/", "/folder/", "", "", ""},
      {"relative/part.stl", "relative/", "part", "part.stl", ".stl"},
      {"archive", "", "archive", "archive", ""},
      {".vd", "", "", ".vd", ".vd"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    const vdPath p(QString::fromUtf8(c.path));
    SCOPED_TRACE(c.path);
    EXPECT_EQ(p.GetFolder(), QString::fromUtf8(c.folder));
    EXPECT_EQ(p.GetName(), QString::fromUtf8(c.name));
    EXPECT_EQ(p.GetFileName(), QString::fromUtf8(c.fileName));
    EXPECT_EQ(p.GetExtension(), QString::fromUtf8(c.extension));
    EXPECT_TRUE(p.GetDrive().isEmpty());
    // The full path stays as given, so for "/Temp/model.prt.vd" it differs from folder plus file
    // name.
    EXPECT_EQ(p.GetFullPath(), QString::fromUtf8(c.path));
  }
}

// The search does not stop at a slash, so "/a.b/file" yields "b/file", where vdPath gives an empty
// extension. The dot is left out here, while vdPath keeps it.
TEST(Extension, TakesEverythingAfterTheLastDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"archive", ""}, {"a.b.vdx", "vdx"},   {"/a.b/file", "b/file"},
      {"x.", ""},      {"/m/part.VD", "VD"}, {"", ""},
  };
  for (const auto& [path, ext] : cases)
    EXPECT_EQ(vdGetExtension(QString::fromUtf8(path)), QString::fromUtf8(ext)) << path;
}

TEST(VersionTexts, AreTheProgramsOwn) {
  EXPECT_EQ(vdGetVersionText(), QStringLiteral("Version :  2.5 SP1"));
  EXPECT_EQ(vdGetBarStateKey(), QStringLiteral("VandrelControlBarState-2.5"));
  EXPECT_FALSE(vdGetUserName().isEmpty());
}

struct TokenCase {
  const char* text;
  const char* delimiters;
  std::vector<const char*> tokens;
};

TEST(Strtok, SplitsAtRunsOfDelimiters) {
  const TokenCase cases[] = {
      {"1, 2,,3", ", ", {"1", "2", "3"}},
      {"  10.5 ,-2,  3e2  ", ", ", {"10.5", "-2", "3e2"}},
      {",,,", ",", {}},
      {"", ",", {}},
      {"whole", "", {"whole"}},
      {"a;b c", ";", {"a", "b c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    vdStrtok tok(QString::fromUtf8(c.text), QString::fromUtf8(c.delimiters));
    ASSERT_EQ(tok.GetCount(), static_cast<int32_t>(c.tokens.size()));
    // A new tokenizer already stands on its first token; -1 marks a text without tokens.
    EXPECT_EQ(tok.GetCurrentIndex(), c.tokens.empty() ? -1 : 0);
    for (size_t i = 0; i < c.tokens.size(); ++i)
      EXPECT_EQ(tok.GetToken(int32_t(i)), QString::fromUtf8(c.tokens[i]));
  }
}

// The text has three tokens, so 3 is the first index past the end. A refused index must leave the
// position at 1, where the last successful GetToken put it.
TEST(Strtok, OutOfRangeIndexGivesEmptyAndKeepsTheCurrentIndex) {
  vdStrtok tok(QStringLiteral("1, 2,,3"), QStringLiteral(", "));
  EXPECT_EQ(tok.GetToken(1), QStringLiteral("2"));
  EXPECT_EQ(tok.GetCurrentIndex(), 1);
  EXPECT_TRUE(tok.GetToken(3).isEmpty());
  EXPECT_TRUE(tok.GetToken(-1).isEmpty());
  EXPECT_EQ(tok.GetCurrentIndex(), 1);
  vdStrtok none(QString(), QStringLiteral(","));
  EXPECT_TRUE(none.GetToken(0).isEmpty());
  EXPECT_EQ(none.GetCurrentIndex(), -1);
}

}  // namespace

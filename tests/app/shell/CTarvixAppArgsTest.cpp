// The automation tokens of the command line: which tokens are flags, and what each sets.
#include "shell/CTarvixAppArgs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct TokenCase {
  const char* label;  // the case's name in the test list
  const char* token;
  bool flag;
  const char* name;  // when a flag
};

// Named by the label, so the test list reads the same in every build (the default would print
// the case's bytes, pointers included).
void PrintTo(const TokenCase& c, std::ostream* out) { *out << c.label; }

class CTarvixAppArgsTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(CTarvixAppArgsTokens, FlagOrParameter) {
  const TokenCase& c = GetParam();
  QString name;
  EXPECT_EQ(CTarvixAppArgs::IsFlagToken(QString::fromUtf8(c.token), &name), c.flag) << c.token;
  if (c.flag) {
    EXPECT_EQ(name, QString::fromUtf8(c.name));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CTarvixAppArgsTokens,
    ::testing::Values(TokenCase{"DashBatch", "-batch", true, "batch"},
                      TokenCase{"SlashBatch", "/batch", true, "batch"},
                      TokenCase{"SlashBatchUpperCase", "/BATCH", true, "batch"},
                      TokenCase{"DashMixedCase", "-NoToolBar", true, "notoolbar"},
                      // "-" always marks a flag, also one nobody knows.
                      TokenCase{"DashUnknown", "-frobnicate", true, "frobnicate"},
                      // "/" marks a flag only when it names one: absolute paths stay parameters.
                      TokenCase{"AbsolutePath", "/tmp/part.vd", false, ""},
                      TokenCase{"SlashTitle", "/title", true, "title"},
                      TokenCase{"SlashUnknownWord", "/titles", false, ""},
                      TokenCase{"PathEndingInAFlagName", "/home/user/batch", false, ""},
                      TokenCase{"RelativePath", "part.vd", false, ""}, TokenCase{"DashAlone", "-", false, ""},
                      TokenCase{"SlashAlone", "/", false, ""}, TokenCase{"Empty", "", false, ""}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.label); });

QStringList Args(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* a : list) out << QString::fromUtf8(a);
  return out;
}

TEST(CTarvixAppArgs, AutomationTokensSetTheirSwitches) {
  CTarvixAppArgs args;
  args.Parse(Args({"-gapcmd", "/NOTOOLBAR", "-nostatusbar", "/nomenubar", "-nohotkeys", "-VDONCATIAV6"}));
  EXPECT_TRUE(args.GapCommand());
  EXPECT_TRUE(args.NoToolBar());
  EXPECT_TRUE(args.NoStatusBar());
  EXPECT_TRUE(args.NoMenuBar());
  EXPECT_TRUE(args.NoHotKeys());
  EXPECT_TRUE(args.OnCatiaV6());
  EXPECT_FALSE(args.Batch());
  EXPECT_TRUE(args.FileName().isEmpty());

  CTarvixAppArgs none;
  none.Parse({});
  EXPECT_FALSE(none.GapCommand() || none.NoToolBar() || none.NoStatusBar() || none.NoMenuBar() ||
               none.NoHotKeys() || none.OnCatiaV6() || none.Batch() || none.HasTitle());
}

TEST(CTarvixAppArgs, ValuesAndTheFileToOpen) {
  CTarvixAppArgs args;
  args.Parse(Args({"-title", "My Part", "/tmp/part.vd", "-ref", "/tmp/a.vd", "-com", "/tmp/b.vd"}));
  EXPECT_TRUE(args.HasTitle());
  EXPECT_EQ(args.Title(), QStringLiteral("My Part"));
  // An absolute path after a flag's value is the file, not a flag.
  EXPECT_EQ(args.FileName(), QStringLiteral("/tmp/part.vd"));
  EXPECT_EQ(args.ReferencePath(), QStringLiteral("/tmp/a.vd"));
  EXPECT_EQ(args.ComparePath(), QStringLiteral("/tmp/b.vd"));
}

TEST(CTarvixAppArgs, BatchOptionsConsumeTheirValues) {
  CTarvixAppArgs args;
  args.Parse(Args({"-batch", "-tool", "tcray", "-threepoint", "#0,0,0", "#1,0,0", "#0,1,0", "-export",
                   "/tmp/out.vdx", "-input", "/tmp/in.vd"}));
  EXPECT_TRUE(args.Batch());
  EXPECT_EQ(args.InputPath(), QStringLiteral("/tmp/in.vd"));
  // None of the option values was taken for the file to open.
  EXPECT_TRUE(args.FileName().isEmpty());
}

TEST(CTarvixAppArgs, UnknownDashFlagsAreKeptAndTakeNoValue) {
  CTarvixAppArgs args;
  args.Parse(Args({"-weird", "part.vd"}));
  EXPECT_EQ(args.UnknownFlags(), QStringList{QStringLiteral("weird")});
  EXPECT_EQ(args.FileName(), QStringLiteral("part.vd"));
}

TEST(CTarvixAppArgs, BatchIsFoundOnTheRawArgumentVector) {
  struct Case {
    std::vector<const char*> argv;
    bool batch;
  };
  const std::vector<Case> cases = {
      {{"Vandrel"}, false},
      {{"Vandrel", "-batch"}, true},
      {{"Vandrel", "/Batch", "-input", "x.vd"}, true},
      {{"Vandrel", "/home/batch"}, false},
      {{"Vandrel", "batch"}, false},  // a plain parameter, not the flag
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTarvixAppArgs::IsBatchRequested(static_cast<int>(c.argv.size()), c.argv.data()), c.batch)
        << (c.argv.size() > 1 ? c.argv[1] : "(none)");
}

}  // namespace

// The hotkey dispatcher's rules, as a table over the program's state, plus the re-entrant case a
// modal dialog creates.
#include "shell/CMainFrameHotKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Key = CMainFrameHotKeys::Key;
using Action = CMainFrameHotKeys::Action;

struct State {
  bool view = true;
  bool noHotKeys = false;
  bool printPreview = false;
  const char* tool = "";  // empty: no active tool
  bool results = false;
  bool critical = false;
  bool ctrlD = false;
};

class FakeTarget : public CMainFrameHotKeys::Target {
 public:
  explicit FakeTarget(State s) : m_state(s) {}
  bool HasActive3DView() override { return m_state.view; }
  void ClearHeldInput() override { ++cleared; }
  bool NoHotKeys() override { return m_state.noHotKeys; }
  bool IsPrintPreview() override { return m_state.printPreview; }
  bool HasActiveTool() override { return *m_state.tool != 0; }
  QString GetActiveToolName() override { return QString::fromUtf8(m_state.tool); }
  bool ActiveToolDocHasResults() override { return m_state.results; }
  bool IsCriticalMode() override { return m_state.critical; }
  bool UsesCtrlDReset() override { return m_state.ctrlD; }
  void Run(Action a) override {
    actions.push_back(a);
    if (onRun) onRun(a);
  }

  State m_state;
  int cleared = 0;
  std::vector<Action> actions;
  std::function<void(Action)> onRun;
};

struct Case {
  std::string name;
  Key key;
  State state;
  std::vector<Action> expected;
  bool clearsHeldInput;
  Key lastIdAfter;
};

// Printed by its name, so the test list reads the same in every build (the default would print
// the case's bytes, pointers included).
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CMainFrameHotKeysTable : public ::testing::TestWithParam<Case> {};

TEST_P(CMainFrameHotKeysTable, Dispatch) {
  const Case& c = GetParam();
  CMainFrameHotKeys keys;
  FakeTarget target(c.state);
  EXPECT_EQ(keys.OnHotKey(c.key, target), 0);
  EXPECT_EQ(target.actions, c.expected);
  EXPECT_EQ(target.cleared, c.clearsHeldInput ? 1 : 0);
  EXPECT_EQ(keys.GetLastHotKeyId(), c.lastIdAfter);
  EXPECT_FALSE(keys.IsBusy());  // cleared once the command is done
}

State With(std::function<void(State&)> f) {
  State s;
  f(s);
  return s;
}

const Case kCases[] = {
    {"NoViewNothingAtAll", Key::kCtrlT, With([](State& s) { s.view = false; }), {}, false, Key::kNone},
    {"NoHotKeysStillClearsHeldInput", Key::kCtrlT, With([](State& s) { s.noHotKeys = true; }), {}, true, Key::kNone},
    {"PrintPreviewBlocksEveryKey", Key::kCtrlR, With([](State& s) { s.printPreview = true; }), {}, true, Key::kNone},
    {"CtrlTRunsTheThicknessChecker", Key::kCtrlT, State{}, {Action::ThicknessChecker}, true, Key::kCtrlT},
    {"CtrlMRunsSection2D", Key::kCtrlM, State{}, {Action::Section2D}, true, Key::kCtrlM},
    {"CtrlNRunsSectionThickness", Key::kCtrlN, State{}, {Action::SectionThickness}, true, Key::kCtrlN},
    {"CtrlHWithoutToolSendsNothing", Key::kCtrlH, State{}, {}, true, Key::kNone},
    {"CtrlHThicknessChecker", Key::kCtrlH, With([](State& s) { s.tool = "Thickness Checker"; }),
     {Action::ChangeMethod}, true, Key::kCtrlH},
    {"CtrlHSection2D", Key::kCtrlH, With([](State& s) { s.tool = "Section 2D"; }), {Action::ChangeMethod}, true,
     Key::kCtrlH},
    // The method change exists only for those two analyses; the name compares exactly.
    {"CtrlHSectionThicknessSendsNothing", Key::kCtrlH, With([](State& s) { s.tool = "Section Thickness"; }), {},
     true, Key::kCtrlH},
    {"CtrlHOtherCaseSendsNothing", Key::kCtrlH, With([](State& s) { s.tool = "thickness checker"; }), {}, true,
     Key::kCtrlH},
    {"CtrlAWithoutResults", Key::kCtrlA, With([](State& s) { s.tool = "Thickness Checker"; }), {}, true, Key::kNone},
    {"CtrlAWithResults", Key::kCtrlA, With([](State& s) {
       s.tool = "Thickness Checker";
       s.results = true;
     }),
     {Action::AddToReport}, true, Key::kNone},
    {"CtrlIPreview", Key::kCtrlI, State{}, {Action::PrintPreview}, true, Key::kNone},
    {"CtrlIInCriticalMode", Key::kCtrlI, With([](State& s) { s.critical = true; }), {}, true, Key::kNone},
    {"CtrlPPrint", Key::kCtrlP, State{}, {Action::Print}, true, Key::kNone},
    {"CtrlPInCriticalMode", Key::kCtrlP, With([](State& s) { s.critical = true; }), {}, true, Key::kNone},
    {"CtrlRResets", Key::kCtrlR, State{}, {Action::ResetView}, true, Key::kNone},
    {"CtrlDWithoutTheQuestion", Key::kCtrlD, State{}, {}, true, Key::kNone},
    {"CtrlDOnCreo", Key::kCtrlD, With([](State& s) { s.ctrlD = true; }), {Action::ResetView}, true, Key::kCtrlD},
};

INSTANTIATE_TEST_SUITE_P(Table, CMainFrameHotKeysTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// A hotkey whose command opens a modal dialog: the dialog's loop delivers further hotkeys.
TEST(CMainFrameHotKeys, AnotherKeyIsDroppedWhileOneRunsTheSameKeyPasses) {
  struct Nested {
    Key first;
    Key nested;
    std::vector<Action> expected;
  };
  const std::vector<Nested> cases = {
      // Ctrl+T keeps the busy flag while it runs: Ctrl+R is dropped, Ctrl+T passes.
      {Key::kCtrlT, Key::kCtrlR, {Action::ThicknessChecker}},
      {Key::kCtrlT, Key::kCtrlT, {Action::ThicknessChecker, Action::ThicknessChecker}},
      // Ctrl+I sets busy but not the last id: even the same key is dropped.
      {Key::kCtrlI, Key::kCtrlI, {Action::PrintPreview}},
      // Ctrl+M does not set the busy flag: another key passes.
      {Key::kCtrlM, Key::kCtrlR, {Action::Section2D, Action::ResetView}},
  };
  for (const Nested& n : cases) {
    CMainFrameHotKeys keys;
    FakeTarget target(State{});
    bool nestedOnce = false;
    target.onRun = [&](Action) {
      if (nestedOnce) return;
      nestedOnce = true;
      keys.OnHotKey(n.nested, target);
    };
    keys.OnHotKey(n.first, target);
    EXPECT_EQ(target.actions, n.expected) << CMainFrameHotKeys::KeyLetter(n.first) << " then "
                                          << CMainFrameHotKeys::KeyLetter(n.nested);
    EXPECT_FALSE(keys.IsBusy());
  }
}

}  // namespace

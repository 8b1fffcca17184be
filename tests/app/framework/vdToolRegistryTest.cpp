// Command routing over the tool list: which tool is active after a run of commands, what each
// tool was handed, what the windows were told, the command-update rules, critical-regions mode
// and the document-level commands.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/pmFakeHost.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

namespace {

using namespace vdToolCommand;

// A per-document part whose state the test sets; ResetAnalysis closes it like an analysis does
// (its results go into a snapshot, the part shows none until it runs again).
class ScriptDoc : public pmMetaDoc {
 public:
  using pmMetaDoc::pmMetaDoc;
  bool IsRunning() override { return running; }
  bool HasResults() override { return results; }
  // Counts each call, even one made while nothing runs, so a part closed twice shows as 2 in
  // Resets. Dropping running is also what lets the next run command start the part again, because
  // RunCommand returns early while it is set.
  void ResetAnalysis() override {
    ++resets;
    running = false;
    results = false;
  }
  // Answers at once with what the test chose; false stands for a cancelled question. The count
  // lets a test prove that the question was not asked at all.
  bool ConfirmMethod() override {
    ++confirms;
    return confirmAnswer;
  }
  // Every part hands out the same token, so the log reads "fit-width-stack0" whichever tool or
  // document is concerned.
  vdICollapsiblePanel* GetCollapsiblePanel() override { return pmFakeHost::PanelStack(0); }
  void ApplyTransparency() override { ++transparencies; }

  bool running = false;
  bool results = false;
  bool confirmAnswer = true;
  int resets = 0;
  int confirms = 0;
  int transparencies = 0;
};

// A tool that starts in the active document on its own run command (when `starts`), records
// every command it is handed, and has a critical panel in every child frame when it has a panel
// index.
class ScriptTool : public pmMetaTool {
 public:
  // A panel index of 0 means the tool has no critical panel, so 0 cannot be used as a panel's
  // token here. Only a command equal to runId can start the tool.
  ScriptTool(pmMetaHost* host, const char* name, int runId, int panelIndex)
      : pmMetaTool(host), m_name(QString::fromLatin1(name)), m_runId(runId), m_panelIndex(panelIndex) {}

  QString GetName() override { return m_name; }
  void RunCommand(int commandId) override {
    // Recorded before any check, so `received` also shows commands that started nothing: without a
    // document, sec3d still lists 32803 while no part runs.
    received.push_back(commandId);
    ScriptDoc* part = ActivePart();
    if (commandId != m_runId || !starts || !part || part->running) return;
    part->running = true;
    // Running and having results are separate: with resultsOnStart false the part runs but offers
    // nothing for critical-regions mode to work on.
    part->results = resultsOnStart;
  }
  pmMetaDoc* CreateToolDoc(CTarvixDoc* doc) override { return AddToolDoc(new ScriptDoc(this, doc)); }
  vdICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame) override {
    // The frame only decides between a panel and null; the token depends on the index alone. A
    // test can therefore make the panel disappear by clearing the host's active frame.
    return frame && m_panelIndex ? pmFakeHost::CriticalPanel(m_panelIndex) : nullptr;
  }
  int GetCriticalPanelIndex() override { return m_panelIndex; }

  // The cast holds because CreateToolDoc makes a ScriptDoc for every document. The result is null
  // when no document is active or the active one has no part, so callers check it or open a
  // document first.
  ScriptDoc* ActivePart() { return static_cast<ScriptDoc*>(GetActiveDoc()); }
  ScriptDoc* PartOf(CTarvixDoc* doc) { return static_cast<ScriptDoc*>(FindDoc(doc)); }
  // Ids in the order they arrived, with a blank only between two of them: 32790 twice gives "32790
  // 32790", and a tool that was handed nothing gives "".
  std::string Received() const {
    std::string text;
    for (int id : received) text += (text.empty() ? "" : " ") + std::to_string(id);
    return text;
  }

  bool starts = true;
  bool resultsOnStart = true;
  std::vector<int> received;

 private:
  QString m_name;
  int m_runId;
  int m_panelIndex;
};

// The application's side of routing: a host, the registry and the five tools in the
// application's order, with their run commands and critical views.
struct RoutingApp {
  RoutingApp() {
    checker = Add(vdToolName::ThicknessChecker, ThicknessCheckerRun, 2);
    voxel = Add(vdToolName::VoxelComparator, VoxelComparatorRun, 0);
    voxel->starts = false;  // it runs in a document of its own, never as a document's analysis
    sec3d = Add(vdToolName::SectionThickness, SectionThicknessRun, 4);
    gap = Add(vdToolName::GapAnalysis, GapAnalysisRun, 5);
    sec2d = Add(vdToolName::Section2D, Section2DRun, 3);
  }

  // The tool is handed to the registry and is not deleted here; the pointer returned is for
  // looking at it while the registry still holds it.
  ScriptTool* Add(const char* name, int runId, int panelIndex) {
    auto* tool = new ScriptTool(&host, name, runId, panelIndex);
    registry.AddTool(tool);
    return tool;
  }

  // The host is told first, so that it can list the document's view and name it as active by the
  // time the tools create their parts. The index picks both the document and its view. Opening a
  // second document makes that one active and leaves the first one's parts in place.
  void OpenDocument(int index) {
    host.Activate(pmFakeHost::Doc(index), {pmFakeHost::View(index)});
    registry.AddToolDocs(pmFakeHost::Doc(index));
  }

  // Checks only that the registry knows each id, not that a tool started: the checker command
  // without a document also passes here, although the checker is handed nothing.
  void Send(const std::vector<int>& commands) {
    for (int id : commands) EXPECT_TRUE(registry.OnCommand(id)) << id;
  }

  std::string ActiveName() const { return registry.GetActiveToolName().toStdString(); }

  // "checker:32790 sec3d:32803": what each tool was handed, tools in list order, idle ones left out.
  std::string Received() const {
    // Grouping by tool loses the order between tools. Checker, section thickness, checker reads
    // "checker:32790 32790 sec3d:32803", so a test that cares about the interleaving has to look
    // at the active tool or the host log as well.
    std::string text;
    for (const ScriptTool* tool : {checker, voxel, sec3d, gap, sec2d}) {
      if (tool->received.empty()) continue;
      text += (text.empty() ? "" : " ") + ShortName(tool) + ":" + tool->Received();
    }
    return text;
  }

  // "checker:1": the analysis resets in the document, idle tools left out.
  std::string Resets(int docIndex) {
    std::string text;
    for (ScriptTool* tool : {checker, voxel, sec3d, gap, sec2d}) {
      // Looked up by document, not through the active one. A part removed with its document takes
      // its count along and is skipped here like an idle one.
      ScriptDoc* part = tool->PartOf(pmFakeHost::Doc(docIndex));
      if (!part || part->resets == 0) continue;
      text += (text.empty() ? "" : " ") + ShortName(tool) + ":" + std::to_string(part->resets);
    }
    return text;
  }

  // Compares pointers, not display names, so the short text stays the same if a display name
  // changes. Both callers pass just the five tools listed there.
  std::string ShortName(const ScriptTool* tool) const {
    if (tool == checker) return "checker";
    if (tool == voxel) return "voxel";
    if (tool == sec3d) return "sec3d";
    if (tool == gap) return "gap";
    return "sec2d";
  }

  pmFakeHost host;
  // Declared after the host because it takes the host's address: members are built in this order
  // and destroyed in reverse, so the host outlives the registry.
  vdToolRegistry registry{&host};
  ScriptTool* checker = nullptr;
  ScriptTool* voxel = nullptr;
  ScriptTool* sec3d = nullptr;
  ScriptTool* gap = nullptr;
  ScriptTool* sec2d = nullptr;
};

// RoutingApp is kept apart from the fixture so that the table tests can build a new one for each
// row, while the tests here get one per test.
class vdToolRouting : public ::testing::Test, public RoutingApp {};

TEST_F(vdToolRouting, FindToolComparesDisplayNamesWithoutCase) {
  struct Case {
    const char* name;
    pmMetaTool* expected;
  };
  // The whole name has to match apart from case: a trailing blank or missing dots finds nothing,
  // and so does an empty name.
  const Case cases[] = {
      {"Thickness Checker", checker},
      {"thickness checker", checker},
      {"GAP ANALYSIS ...", gap},
      {"Gap Analysis", nullptr},  // the display name carries the blank and three dots
      {"Section 2D", sec2d},
      {"section thickness", sec3d},
      {"Voxel Comparator", voxel},
      {"", nullptr},
      {"Thickness Checker ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(registry.FindTool(QString::fromLatin1(c.name)), c.expected);
  }
  // The first of two tools of one name answers.
  ScriptTool* twin = Add(vdToolName::ThicknessChecker, ThicknessCheckerRun, 2);
  EXPECT_EQ(registry.FindTool(QStringLiteral("THICKNESS CHECKER")), checker);
  // The twin was added last, so it sits at count - 1. One index further answers null instead of
  // reading past the list.
  EXPECT_EQ(registry.GetToolAt(registry.GetToolCount() - 1), twin);
  EXPECT_EQ(registry.GetToolAt(registry.GetToolCount()), nullptr);
}

// Each row runs its commands in a fresh application and then compares three views of the outcome:
// the active name, the ids handed out and the resets. In "and back again" the checker starts, is
// reset once when section thickness takes over, and is handed 32790 a second time when it returns,
// which also resets sec3d once.
TEST(vdToolRoutingTable, CommandSequences) {
  struct Case {
    const char* name;
    std::vector<int> commands;
    bool document;
    const char* failingTool;  // a tool that does not start, or null
    const char* active;       // display name of the active tool afterwards, "" for none
    const char* received;     // what each tool was handed
    const char* resets;       // analysis resets in the document
  };
  const Case cases[] = {
      {"the checker starts", {ThicknessChecker}, true, nullptr, "Thickness Checker", "checker:32790", ""},
      {"both checker ids hand 32790",
       {ThicknessCheckerRun},
       true,
       nullptr,
       "Thickness Checker",
       "checker:32790",
       ""},
      {"the same command twice closes the tool",
       {ThicknessChecker, ThicknessChecker},
       true,
       nullptr,
       "",
       "checker:32790",
       "checker:1"},
      {"the other id of the same tool also closes it",
       {ThicknessChecker, ThicknessCheckerRun},
       true,
       nullptr,
       "",
       "checker:32790",
       "checker:1"},
      {"another tool closes the running one",
       {ThicknessChecker, SectionThickness},
       true,
       nullptr,
       "Section Thickness",
       "checker:32790 sec3d:32803",
       "checker:1"},
      {"and back again",
       {ThicknessChecker, SectionThickness, ThicknessChecker},
       true,
       nullptr,
       "Thickness Checker",
       "checker:32790 32790 sec3d:32803",
       "checker:1 sec3d:1"},
      {"a tool that does not start leaves none", {Section2D}, true, "Section 2D", "", "sec2d:32883", ""},
      {"a failed start after a running tool leaves none",
       {ThicknessChecker, Section2DRun},
       true,
       "Section 2D",
       "",
       "checker:32790 sec2d:32883",
       "checker:1"},
      {"Section 2D twice", {Section2D, Section2DRun}, true, nullptr, "", "sec2d:32883", "sec2d:1"},
      {"every gap id hands 175: start, close, start",
       {GapAnalysis, GapAnalysisAlt, GapAnalysisRun},
       true,
       nullptr,
       "Gap Analysis ...",
       "gap:175 175",
       "gap:1"},
      {"the voxel comparator is handed 32794 and never stays active",
       {VoxelComparator},
       true,
       nullptr,
       "",
       "voxel:32794",
       ""},
      {"advanced options with the checker running closes it",
       {ThicknessChecker, AdvancedOptions},
       true,
       nullptr,
       "",
       "checker:32790",
       "checker:1"},
      {"advanced options otherwise closes the analysis and hands 32792 to the checker",
       {SectionThicknessRun, AdvancedOptions},
       true,
       nullptr,
       "",
       "checker:32792 sec3d:32803",
       "sec3d:1"},
      {"without a document the checker command does nothing", {ThicknessChecker}, false, nullptr, "", "", ""},
      {"without a document a section tool is asked and does not start",
       {SectionThickness},
       false,
       nullptr,
       "",
       "sec3d:32803",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoutingApp app;  // a fresh application per case
    if (c.document) app.OpenDocument(0);
    // Done before the commands are sent, since RunCommand reads `starts` at the moment it is
    // called. The row's name has to be one that FindTool knows, as the result is used directly.
    if (c.failingTool)
      static_cast<ScriptTool*>(app.registry.FindTool(QString::fromLatin1(c.failingTool)))->starts = false;
    app.Send(c.commands);
    EXPECT_EQ(app.ActiveName(), c.active);
    EXPECT_EQ(app.Received(), c.received);
    // Rows without a document have no part for document 0, so their expected resets are empty.
    EXPECT_EQ(app.Resets(0), c.resets);
    // An active tool is a running one.
    if (pmMetaTool* active = app.registry.GetActiveTool()) {
      EXPECT_TRUE(active->IsRunning());
    }
  }
}

TEST_F(vdToolRouting, UnknownNameActivatesNothing) {
  OpenDocument(0);
  registry.ActivateTool(ThicknessCheckerRun, QStringLiteral("Wall Painter"));
  EXPECT_FALSE(registry.HasActiveTool());
  EXPECT_EQ(checker->Received(), "");
  // An id without a handler gives false, so Send, which expects true, cannot be used for it.
  EXPECT_FALSE(registry.OnCommand(12345));
}

TEST_F(vdToolRouting, CancelledMethodQuestionKeepsTheRunningAnalysis) {
  OpenDocument(0);
  Send({SectionThickness});
  // Drops what starting section thickness logged, so the empty log at the end speaks for the
  // cancelled command alone.
  host.TakeLog();
  checker->PartOf(pmFakeHost::Doc(0))->confirmAnswer = false;

  Send({ThicknessChecker});
  EXPECT_EQ(ActiveName(), "Section Thickness");
  EXPECT_EQ(sec3d->PartOf(pmFakeHost::Doc(0))->resets, 0);
  EXPECT_EQ(checker->PartOf(pmFakeHost::Doc(0))->confirms, 1);
  // The checker is asked before it is handed anything and before the running analysis is closed,
  // so a cancel leaves nothing to undo.
  EXPECT_EQ(checker->Received(), "");
  EXPECT_EQ(registry.GetPendingToolName(), QStringLiteral("Section Thickness"));
  EXPECT_EQ(host.TakeLog(), "");  // tool bars and views untouched
}

TEST_F(vdToolRouting, MethodQuestionIsAskedOnlyWhenTheCheckerIsNotRunning) {
  OpenDocument(0);
  Send({ThicknessChecker});
  EXPECT_EQ(checker->ActivePart()->confirms, 1);
  // With a refusal ready, asking again would show twice: the count would reach 2, and the checker
  // would stay active instead of closing.
  checker->ActivePart()->confirmAnswer = false;
  Send({ThicknessChecker});  // closes without asking
  EXPECT_EQ(checker->PartOf(pmFakeHost::Doc(0))->confirms, 1);
  EXPECT_FALSE(registry.HasActiveTool());
}

TEST_F(vdToolRouting, ClosingAnyDocumentClearsTheActiveTool) {
  OpenDocument(0);
  OpenDocument(1);
  Send({SectionThickness});  // runs in document 1
  ASSERT_EQ(ActiveName(), "Section Thickness");

  // Document 0 is not where the tool runs, yet its removal clears the registry's active tool. That
  // record and a part's running flag are separate, so the part in document 1 goes on running
  // without being reset.
  registry.RemoveToolDocs(pmFakeHost::Doc(0));
  EXPECT_FALSE(registry.HasActiveTool());
  EXPECT_EQ(sec3d->FindDoc(pmFakeHost::Doc(0)), nullptr);
  // The other document's part keeps its state.
  EXPECT_TRUE(sec3d->PartOf(pmFakeHost::Doc(1))->running);
  EXPECT_EQ(sec3d->PartOf(pmFakeHost::Doc(1))->resets, 0);
}

TEST_F(vdToolRouting, ToolWhoseDocumentClosedWhileRunningStartsAgain) {
  OpenDocument(0);
  Send({ThicknessChecker});
  ASSERT_TRUE(checker->IsRunning());

  // The running state disappears with the part. The host still names document 0 as active, but no
  // tool has a part for it until the next document is opened.
  registry.RemoveToolDocs(pmFakeHost::Doc(0));
  EXPECT_FALSE(checker->IsRunning());
  EXPECT_FALSE(registry.HasActiveTool());

  // The same command in the next document starts the tool rather than toggling it off.
  OpenDocument(1);
  Send({ThicknessChecker});
  EXPECT_EQ(ActiveName(), "Thickness Checker");
  // Two entries because the list belongs to the tool and outlives the parts: one start in each
  // document.
  EXPECT_EQ(checker->Received(), "32790 32790");
  EXPECT_TRUE(checker->PartOf(pmFakeHost::Doc(1))->running);
}

TEST_F(vdToolRouting, SwitchingTellsTheWindows) {
  OpenDocument(0);
  Send({ThicknessChecker});
  EXPECT_EQ(host.TakeLog(), "status-clear select-mode bars1 tool-changed");
  // The checker is running here, so this one command closes it and starts Section 2D. The windows
  // still hear of it once: status and mouse mode first, then the bars of the new tool, then the
  // change notice.
  Send({Section2D});
  EXPECT_EQ(host.TakeLog(), "status-clear select-mode bars2 tool-changed");
  Send({SectionThickness});
  EXPECT_EQ(host.TakeLog(), "status-clear select-mode bars3 tool-changed");
  Send({GapAnalysis});
  EXPECT_EQ(host.TakeLog(), "status-clear select-mode bars4 tool-changed");
  // The gap analysis is closed and the comparator does not become active, so the bars fall back to
  // group 0. The change notice is sent all the same.
  Send({VoxelComparator});
  EXPECT_EQ(host.TakeLog(), "status-clear select-mode bars0 tool-changed");

  // Without a child frame: no mouse mode to reset and no 3-D view to tell (and no document for
  // this gap tool to start in).
  host.DeactivateAll();
  Send({GapAnalysis});
  EXPECT_EQ(host.TakeLog(), "status-clear bars0");
}

TEST_F(vdToolRouting, CloseResetsTheMouseModeOnlyWithAFrameAndAView) {
  struct Case {
    const char* name;
    bool frame;
    bool view;
    const char* log;
  };
  const Case cases[] = {
      {"frame with a view", true, true, "status-clear select-mode"},
      {"frame without an active view", true, false, "status-clear"},
      {"no frame", false, false, "status-clear"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Frame and view are set directly, without opening a document, to vary them independently. No
    // tool is active in these cases, so the status values are cleared even when there is nothing
    // to close.
    host.activeFrame = c.frame ? pmFakeHost::Frame(0) : nullptr;
    host.hasActiveView = c.view;
    registry.CloseActiveTool();
    EXPECT_EQ(host.TakeLog(), c.log);
  }
}

// The group numbers do not follow the order of the tool list: Section 2D is added last but has
// group 2. Group 0 serves both the comparator and an empty name.
TEST(vdToolRegistryBars, GroupOfEachDisplayName) {
  struct Case {
    const char* name;
    int group;
  };
  const Case cases[] = {
      {"Thickness Checker", 1}, {"Section 2D", 2},       {"Section Thickness", 3},
      {"Gap Analysis ...", 4},  {"Voxel Comparator", 0}, {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vdToolRegistry::GetToolBarGroup(QString::fromLatin1(c.name)), c.group);
  }
}

TEST(vdToolRoutingTable, CommandUpdateRules) {
  struct Expect {
    int id;
    bool enabled;
    bool checked;
  };
  struct Scenario {
    const char* name;
    bool document;
    std::vector<int> commands;
    std::vector<Expect> expects;
  };
  // The gap ids change twice: enabled without a document, disabled with an idle document or a
  // running checker, and enabled again while the gap analysis itself runs. The "gap analysis
  // running" row sends a command whose state is disabled at that moment, and it still starts:
  // OnCommand does not go by these rules.
  const Scenario scenarios[] = {
      {"no document",
       false,
       {},
       {{ThicknessChecker, false, false},
        {ThicknessCheckerRun, false, false},
        {SectionThickness, false, false},
        {Section2DRun, false, false},
        {GapAnalysis, true, false},
        {GapAnalysisAlt, true, false},
        {VoxelComparator, true, false},
        {AdvancedOptions, true, false},
        {LocateCriticalRegions, false, false},
        {AddToReport, false, false},
        {ThicknessAtCoordinates, false, false}}},
      {"a document, nothing running",
       true,
       {},
       {{ThicknessChecker, true, false},
        {SectionThicknessRun, true, false},
        {Section2D, true, false},
        {GapAnalysis, false, false},
        {GapAnalysisAlt, false, false},
        {VoxelComparator, true, false},
        {LocateCriticalRegions, false, false},
        {AddToReport, false, false}}},
      {"the checker running with results",
       true,
       {ThicknessChecker},
       {{ThicknessChecker, true, true},
        {ThicknessCheckerRun, true, true},
        {SectionThickness, true, false},
        {Section2DRun, true, false},
        {GapAnalysis, false, false},
        {LocateCriticalRegions, true, false},
        {AddToReport, true, false},
        {ThicknessAtCoordinates, true, false}}},
      {"the gap analysis running",
       true,
       {GapAnalysis},
       {{ThicknessChecker, false, false},
        {SectionThickness, false, false},
        {Section2D, false, false},
        {GapAnalysis, true, false},
        {GapAnalysisAlt, true, false},
        {VoxelComparator, true, false},
        {AdvancedOptions, true, false}}},
      {"in critical-regions mode",
       true,
       {ThicknessChecker, LocateCriticalRegions},
       {{LocateCriticalRegions, true, true}}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    RoutingApp app;
    if (s.document) app.OpenDocument(0);
    app.Send(s.commands);
    for (const Expect& e : s.expects) {
      SCOPED_TRACE(e.id);
      vdCommandState state;
      // Both flags start as the opposite of what is expected, so a rule that leaves one unwritten
      // fails. For enabled and unchecked, the state goes in as disabled and checked.
      state.enabled = !e.enabled;
      state.checked = !e.checked;
      ASSERT_TRUE(app.registry.GetCommandState(e.id, &state));
      EXPECT_EQ(state.enabled, e.enabled);
      EXPECT_EQ(state.checked, e.checked);
    }
  }
}

TEST_F(vdToolRouting, LocateCriticalRegionsEnabledInCriticalModeEvenWithoutResults) {
  OpenDocument(0);
  checker->resultsOnStart = true;
  Send({ThicknessChecker, LocateCriticalRegions});
  // The mode stays on while the results are gone. The command has to remain enabled then, as it is
  // also the way out of the mode, whereas adding to the report does need results.
  checker->ActivePart()->results = false;  // the panel's detection cleared them, say
  vdCommandState state;
  ASSERT_TRUE(registry.GetCommandState(LocateCriticalRegions, &state));
  EXPECT_TRUE(state.enabled);
  EXPECT_TRUE(state.checked);
  ASSERT_TRUE(registry.GetCommandState(AddToReport, &state));
  EXPECT_FALSE(state.enabled);
  EXPECT_FALSE(registry.GetCommandState(ReportManager, &state));  // no rule of its own
}

TEST_F(vdToolRouting, CriticalModeEntersAndLeavesThroughThePanel) {
  OpenDocument(0);
  Send({ThicknessChecker});
  host.TakeLog();

  Send({LocateCriticalRegions});
  EXPECT_EQ(host.TakeLog(), "pane2 init-panel2 redraw");
  EXPECT_TRUE(registry.GetCriticalMode());
  // The mode is kept twice, in the registry and in the tool. Here they agree; after a switch to
  // another tool they can differ.
  EXPECT_EQ(checker->GetCriticalMode(), 1);
  EXPECT_EQ(registry.GetActiveCriticalPanel(), pmFakeHost::CriticalPanel(2));

  // The panel's inputs do not allow leaving: the panel stays.
  host.validateAnswer = false;
  Send({LocateCriticalRegions});
  // The panel is asked before anything changes. On a refusal its own view is shown again, and no
  // disable entry appears.
  EXPECT_EQ(host.TakeLog(), "validate-panel2 pane2 redraw");
  EXPECT_TRUE(registry.GetCriticalMode());

  host.validateAnswer = true;
  Send({LocateCriticalRegions});
  EXPECT_EQ(host.TakeLog(), "validate-panel2 pane1 fit-width-stack0 disable-panel2 redraw");
  EXPECT_FALSE(registry.GetCriticalMode());
  EXPECT_EQ(checker->GetCriticalMode(), 0);
  // The counter is not cleared during the test, so entering, the refused attempt and leaving add
  // up to a single call.
  EXPECT_EQ(checker->ActivePart()->transparencies, 1);
}

TEST_F(vdToolRouting, CriticalModeWithoutAPanelShowsTheAnalysisPanels) {
  OpenDocument(0);
  Send({ThicknessChecker, LocateCriticalRegions});
  // Only the frame is cleared. The document stays active, so the checker keeps its part and
  // remains the active tool, and the missing panel is the one thing that differs.
  host.activeFrame = nullptr;  // the panel cannot be found any more
  host.TakeLog();
  Send({LocateCriticalRegions});
  EXPECT_EQ(host.TakeLog(), "pane1 redraw");
  EXPECT_TRUE(registry.GetCriticalMode());  // not left without the panel's word
}

TEST_F(vdToolRouting, SwitchingBackReentersCriticalModeWhileResultsExist) {
  OpenDocument(0);
  Send({ThicknessChecker, LocateCriticalRegions});
  host.TakeLog();

  // Another tool: critical mode is left (the panel clears its selection first), the checker's
  // own flag survives.
  Send({SectionThickness});
  // No "validate-panel2" here: a switch to another tool does not ask the panel for permission,
  // unlike turning the mode off by its own command.
  EXPECT_EQ(
      host.TakeLog(),
      "clear-selection-panel2 fit-width-stack0 disable-panel2 status-clear select-mode bars3 tool-changed");
  EXPECT_FALSE(registry.GetCriticalMode());
  // This flag is how the checker can return to the mode later, although the registry has already
  // left it.
  EXPECT_EQ(checker->GetCriticalMode(), 1);

  Send({ThicknessChecker});
  EXPECT_EQ(ActiveName(), "Thickness Checker");
  EXPECT_TRUE(registry.GetCriticalMode());
  // The mode is entered again before the bars and the change notice, so the windows are told last,
  // when the panel is already in place.
  EXPECT_EQ(host.TakeLog(), "status-clear select-mode pane2 init-panel2 redraw bars1 tool-changed");

  // Without results on the way back the mode is not re-entered.
  Send({SectionThickness});
  // The next start runs without results, the one difference from the return above. The checker's
  // flag stays 1, which shows that the flag alone is not enough to enter the mode.
  checker->resultsOnStart = false;
  Send({ThicknessChecker});
  EXPECT_EQ(ActiveName(), "Thickness Checker");
  EXPECT_FALSE(registry.GetCriticalMode());
  EXPECT_EQ(checker->GetCriticalMode(), 1);
}

TEST_F(vdToolRouting, ClosingTheDocumentLeavesCriticalMode) {
  OpenDocument(0);
  Send({ThicknessChecker, LocateCriticalRegions});
  registry.RemoveToolDocs(pmFakeHost::Doc(0));
  EXPECT_FALSE(registry.HasActiveTool());
  EXPECT_FALSE(registry.GetCriticalMode());
  // Without an active tool the answer is 0, although the checker had been in the mode a moment
  // before.
  EXPECT_EQ(registry.GetActiveToolCriticalMode(), 0);
}

TEST_F(vdToolRouting, ChildFrameActivationReachesEveryTool) {
  // Counts the calls in place of the base behaviour. The inherited constructors let it be made
  // like any other script tool.
  struct ClearCounter : ScriptTool {
    using ScriptTool::ScriptTool;
    void ClearActiveDocs() override { ++clears; }
    int clears = 0;
  };
  // The registry takes the tool over; the pointer is only read while the registry still holds it.
  auto* counter = new ClearCounter(&host, "Counter", 1, 0);
  registry.AddTool(counter);
  registry.ClearActiveToolDocs();
  registry.ClearActiveToolDocs();
  // Two activations give two calls: a repeated one is passed on as well, not skipped.
  EXPECT_EQ(counter->clears, 2);
}

TEST_F(vdToolRouting, ReportManagerNeedsEntries) {
  // In place before the first call, so that it can also prove that no message appears without a
  // document.
  vdMessageRecorder messages;
  registry.OnReportManager();  // no document: nothing at all
  EXPECT_EQ(messages.Count(), 0u);
  EXPECT_EQ(host.TakeLog(), "");

  OpenDocument(0);
  host.reportListEmpty = true;
  Send({ReportManager});
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.LastText(), vdLoadString(201));
  // The comparison above would also hold if both texts were empty, so the wording itself is
  // checked too.
  EXPECT_TRUE(
      messages.LastText().startsWith(QStringLiteral("Report Manager does not contain any analysis data.")));
  EXPECT_EQ(host.TakeLog(), "");

  host.reportListEmpty = false;
  Send({ReportManager});
  // The count runs over the whole test: it is still 1, so opening the manager added no message.
  EXPECT_EQ(messages.Count(), 1u);
  EXPECT_EQ(host.TakeLog(), "report-manager-doc0");

  // No tool runs here, and the update rules would show both commands as disabled, yet each goes
  // straight to the host.
  Send({AddToReport, ThicknessAtCoordinates});
  EXPECT_EQ(host.TakeLog(), "add-to-report thickness-at-coordinates");
}

TEST_F(vdToolRouting, DeleteAllToolsEmptiesTheList) {
  OpenDocument(0);
  Send({ThicknessChecker});
  // The list is emptied while the checker is active and running, so the active tool has to be
  // forgotten as well. From here on the checks go through the registry and not through the
  // fixture's tool pointers.
  registry.DeleteAllTools();
  EXPECT_EQ(registry.GetToolCount(), 0);
  EXPECT_FALSE(registry.HasActiveTool());
  EXPECT_EQ(registry.FindTool(QStringLiteral("Thickness Checker")), nullptr);
}

}  // namespace

// The five analysis tools as the application sees them: created in the application's order with
// their display names and critical views, handed their commands through the tool list, and the
// start checks they show before anything else.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/pmMetaDoc.h"
#include "framework/vdToolRegistry.h"
#include "framework/vdToolRegistryHost.h"
#include "gap/gaTool.h"
#include "section2d/Sec2DTool.h"
#include "section3d/Sec3DTool.h"
#include "thickness/tckTool.h"
#include "vdAnalysisTools.h"
#include "vdMessageBox.h"
#include "vdStrings.h"
#include "voxel/tklToolVoxelComparator.h"

namespace {

using namespace vdToolCommand;

char g_docs[4];
CTarvixDoc* Doc(int index) { return reinterpret_cast<CTarvixDoc*>(g_docs + index); }

// The application as far as the tools ask: only the active document.
class ActiveDocHost : public vdToolRegistryHost {
 public:
  CTarvixDoc* GetActiveDoc() override { return activeDoc; }
  CTarvixDoc* activeDoc = nullptr;
};

// A part that has been started and closes on reset, as the analyses' parts will.
class StartedDoc : public pmMetaDoc {
 public:
  using pmMetaDoc::pmMetaDoc;
  bool IsRunning() override { return running; }
  void ResetAnalysis() override {
    running = false;
    ++resets;
  }
  bool running = true;
  int resets = 0;
};

// The real tool with parts that are already running, to reach the "already running" check.
template <typename Tool>
class StartedTool : public Tool {
 public:
  using Tool::Tool;
  pmMetaDoc* CreateToolDoc(CTarvixDoc* doc) override { return this->AddToolDoc(new StartedDoc(this, doc)); }
  StartedDoc* PartOf(CTarvixDoc* doc) { return static_cast<StartedDoc*>(this->FindDoc(doc)); }
};

class vdAnalysisTools : public ::testing::Test {
 protected:
  void SetUp() override { vdCreateAnalysisTools(&host, &registry); }

  ActiveDocHost host;
  vdToolRegistry registry{&host};
  vdMessageRecorder messages;
};

TEST_F(vdAnalysisTools, CreatedInTheApplicationsOrderWithTheirNames) {
  struct Expect {
    const char* name;
    int criticalView;
  };
  const Expect expected[] = {
      {"Thickness Checker", 2}, {"Voxel Comparator", 0}, {"Section Thickness", 4},
      {"Gap Analysis ...", 5},  {"Section 2D", 3},
  };
  ASSERT_EQ(registry.GetToolCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(expected[i].name);
    pmMetaTool* tool = registry.GetToolAt(i);
    EXPECT_EQ(tool->GetName(), QString::fromLatin1(expected[i].name));
    EXPECT_EQ(tool->GetCriticalPanelIndex(), expected[i].criticalView);
    EXPECT_EQ(registry.FindTool(QString::fromLatin1(expected[i].name).toUpper()), tool);
    EXPECT_FALSE(tool->IsRunning());
  }
  EXPECT_NE(dynamic_cast<tckTool*>(registry.GetToolAt(0)), nullptr);
  EXPECT_NE(dynamic_cast<tklToolVoxelComparator*>(registry.GetToolAt(1)), nullptr);
  EXPECT_NE(dynamic_cast<Sec3DTool*>(registry.GetToolAt(2)), nullptr);
  EXPECT_NE(dynamic_cast<gaTool*>(registry.GetToolAt(3)), nullptr);
  EXPECT_NE(dynamic_cast<Sec2DTool*>(registry.GetToolAt(4)), nullptr);
}

TEST_F(vdAnalysisTools, NoToolStaysActiveAndEachSaysWhy) {
  const QString openFirst = vdLoadString(61555);
  ASSERT_EQ(openFirst, QStringLiteral("Please open a part before running the tool"));
  struct Case {
    const char* name;
    int command;
    bool document;
    QString message;  // empty: none
  };
  const Case cases[] = {
      {"checker without a document", ThicknessChecker, false, QString()},  // the command itself does nothing
      {"advanced options", AdvancedOptions, true, QString()},
      {"section thickness without a document", SectionThickness, false, openFirst},
      {"section 2D without a document", Section2D, false, openFirst},
      // The gap analysis asks for its files first; here nobody answers, which is a Cancel.
      {"gap analysis needs no document", GapAnalysis, false, QString()},
      {"gap analysis with a document", GapAnalysisRun, true, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vdMessageRecorder recorder;
    ActiveDocHost app;
    vdToolRegistry tools(&app);
    vdCreateAnalysisTools(&app, &tools);
    tools.AddToolDocs(Doc(0));
    app.activeDoc = c.document ? Doc(0) : nullptr;
    // The checker runs for real on a document (tckToolGui); without one its command stops at once.
    EXPECT_TRUE(tools.OnCommand(c.command));
    EXPECT_FALSE(tools.HasActiveTool());
    if (c.message.isEmpty()) {
      EXPECT_EQ(recorder.Count(), 0u);
    } else {
      ASSERT_EQ(recorder.Count(), 1u);
      EXPECT_EQ(recorder.LastText(), c.message);
    }
  }
}

TEST_F(vdAnalysisTools, CheckerRunChecksTheDocumentFirst) {
  tckTool checker(&host);
  checker.RunCommand(ThicknessCheckerRun);
  EXPECT_EQ(messages.LastText(), vdLoadString(61555));
  checker.CreateToolDoc(Doc(0));
  messages.Clear();
  checker.RunCommand(AdvancedOptions);  // does nothing
  EXPECT_EQ(messages.Count(), 0u);
  EXPECT_FALSE(checker.IsRunning());
  checker.RemoveAllDocs();
}

TEST_F(vdAnalysisTools, AlreadyRunningInTheDocument) {
  const QString alreadyRunning = vdLoadString(61556);
  ASSERT_EQ(alreadyRunning, QStringLiteral("This tool is already running"));
  StartedTool<tckTool> checker(&host);
  StartedTool<Sec3DTool> sec3d(&host);
  StartedTool<Sec2DTool> sec2d(&host);
  StartedTool<gaTool> gap(&host);
  struct Case {
    pmMetaTool* tool;
    int command;
  };
  const Case cases[] = {{&checker, ThicknessCheckerRun},
                        {&sec3d, SectionThicknessRun},
                        {&sec2d, Section2DRun},
                        {&gap, GapAnalysisRun}};
  host.activeDoc = Doc(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool->GetName().toStdString());
    c.tool->CreateToolDoc(Doc(0));
    messages.Clear();
    c.tool->RunCommand(c.command);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.LastText(), alreadyRunning);
    c.tool->RemoveAllDocs();
  }
}

TEST_F(vdAnalysisTools, ClosedDocumentTakesTheRunningStateAlong) {
  StartedTool<tckTool> checker(&host);
  checker.CreateToolDoc(Doc(0));
  host.activeDoc = Doc(0);
  ASSERT_TRUE(checker.IsRunning());

  checker.RemoveDoc(Doc(0));
  EXPECT_FALSE(checker.IsRunning());

  // A new document's part has not run yet: the start goes past the "already running" check.
  checker.CreateToolDoc(Doc(1));
  checker.PartOf(Doc(1))->running = false;
  host.activeDoc = Doc(1);
  checker.RunCommand(ThicknessCheckerRun);
  EXPECT_EQ(messages.Count(), 0u);  // the stand-in part's method question is answered with no
  checker.RemoveAllDocs();
}

TEST_F(vdAnalysisTools, ChildFrameActivationClosesRunningPartsOfTheCheckerAndSection2D) {
  StartedTool<tckTool> checker(&host);
  StartedTool<Sec2DTool> sec2d(&host);
  StartedTool<Sec3DTool> sec3d(&host);
  StartedTool<gaTool> gap(&host);
  StartedTool<tklToolVoxelComparator> voxel(&host);
  struct Case {
    pmMetaTool* tool;
    bool closes;
  };
  const Case cases[] = {{&checker, true}, {&sec2d, true}, {&sec3d, false}, {&gap, false}, {&voxel, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool->GetName().toStdString());
    auto* running = static_cast<StartedDoc*>(c.tool->CreateToolDoc(Doc(0)));
    auto* idle = static_cast<StartedDoc*>(c.tool->CreateToolDoc(Doc(1)));
    idle->running = false;
    c.tool->ClearActiveDocs();
    EXPECT_EQ(running->resets, c.closes ? 1 : 0);
    EXPECT_EQ(idle->resets, 0);  // a part that does not run is left alone
    EXPECT_EQ(c.tool->IsRunning(), !c.closes);
    c.tool->RemoveAllDocs();
  }
}

}  // namespace

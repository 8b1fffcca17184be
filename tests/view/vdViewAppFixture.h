// The running program for the view's GL tests: the application started on a real display, the
// analysis tools replaced by scripted ones (a Thickness Checker with results and a Section 2D
// with a plane panel that records what it was told), and a box of 40 x 20 x 5 opened from a .vd
// file with the CAD name the test asks for.
#pragma once

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "dialogs/vdDialog.h"
#include "document/CTarvixDoc.h"
#include "frames/vdSplashScreen.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "cad/vdCadSysFactory.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdTestApp.h"
#include "vdTestAppWindow.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vdviewapp {

// The plane panel of the scripted section tools: records the plane types, applies and the
// offsets the plane widget's quad drag reports.
class FakeSectionPanel : public vdIPanelDlgSectionPlane {
 public:
  // Calls with an empty body here leave no trace, so a test can't tell whether they were made;
  // those that matter to the tests are recorded in the fields at the end.
  void AddToPanel(const QString&, int, int) override {}
  void ShowPanel(bool) override {}
  bool UpdateData(bool) override { return true; }
  void RebuildPlane() override {}
  void InitFromModel() override {}
  void SelectPlaneType(int command) override { types.push_back(command); }
  void Apply() override { ++applies; }
  void SetPlaneMode(int) override {}
  void RefreshPlaneDlg() override {}
  double GetResolutionStep() override { return 0; }
  void SetResolutionLevel(int) override {}
  void ClearOffsetTexts() override {}
  void DrawPlane() override {}
  void SetPlanePoint(const double[3], int, int) override {}
  void ShowPlane(int) override {}
  void DeletePlane() override {}
  void DrawPlaneLabel(const double[3], const QString&) override {}
  // The getters with output arguments write nothing, so the caller keeps whatever its variables
  // held before the call.
  void GetPlanePoint(double[3]) override {}
  void GetPlaneNormal(double[3]) override {}
  void SetPlaneNormal(const double[3]) override {}
  void ReversePlaneNormal() override {}
  // A null delta is recorded as 0 and a null origin as three zeros, so neither can be told from a
  // real zero afterwards. The offsets keep every call in order, the origin just the latest.
  void MoveOffset(const float* delta, const double origin[3]) override {
    offsets.push_back(delta ? *delta : 0.0f);
    for (int i = 0; i < 3; ++i) lastOrigin[i] = origin ? origin[i] : 0.0;
  }
  bool IsPlaneDlgVisible() override { return planeDlgVisible; }
  void GetPlaneTypeText(QString*) override {}
  void GetThreePoints(double[3], double[3], double[3]) override {}
  void GetResolutionName(QString*) override {}
  void GetOffset(float*) override {}
  void SaveState(rwtklImpExpData*) override {}
  void RestoreState(rwtklImpExpData*) override {}
  void SetOffsetStepText(const QString&) override {}
  float GetOffsetStep() override { return 0; }
  bool StepPlane(int) override { return false; }

  // Nothing in the panel empties these records; a test that checks a later step has to clear them
  // or compare with an earlier count.
  std::vector<int> types;
  int applies = 0;
  std::vector<float> offsets;
  // Set by the test alone: ShowPlane and DeletePlane do not change it.
  bool planeDlgVisible = false;
  double lastOrigin[3] = {0, 0, 0};
};

// A discrete colour band of three intervals (red, green, blue) over 0 to 6.
class FakeColorBand : public vdIPanelDlgColorBand {
 public:
  void AddToPanel(const QString&, int, int) override {}
  void ShowPanel(bool) override {}
  bool UpdateData(bool) override { return true; }
  void SetRange(double, double) override {}
  void RefreshBand() override {}
  void ValidateRange(double, double) override {}
  void ClearRange() override {}
  // The requested count is recorded but not applied; GetIntervalCount goes on answering 3.
  void SetIntervalCount(int count) override { rebuilt.push_back(count); }
  void ShowOutsideRangeOption(bool) override {}
  void ClearOutsideRange() override {}
  int IsDiscrete() override { return 1; }
  void GetMinLimit(double* min) override { *min = 0.0; }
  void GetMaxLimit(double* max) override { *max = 6.0; }
  int GetIntervalCount() override { return 3; }
  // Each interval is 2 wide, so i = 1 runs from 2 to 4 and the last one ends at 6, the upper limit
  // given above. The index is not checked.
  void GetInterval(int i, double* lower, double* upper) override {
    *lower = 2.0 * i;
    *upper = 2.0 * (i + 1);
  }
  // The values 10, 20 and 30 add up to the 60 of GetTotal, which makes the shares 1/6, 1/3 and
  // 1/2. Change the two together.
  double GetIntervalValue(int i) override { return 10.0 * (i + 1); }
  double GetTotal() override { return 60.0; }
  // Reports that no colour was found for any value, with black as the colour.
  void GetColorForValue(double, double rgb[3], int* found) override {
    rgb[0] = rgb[1] = rgb[2] = 0;
    *found = 0;
  }
  void GetOutsideColor(double, double rgb[3], int* found) override {
    rgb[0] = rgb[1] = rgb[2] = 0;
    *found = 0;
  }
  void SetIntervals(vdColorBandLegend*) override {}
  void FillLegend(vdColorBandLegend*) override {}
  // Channels run from 0 to 255 here, not from 0 to 1. An index beyond the three intervals gives
  // black.
  void GetIntervalColor(int i, double rgb[3]) override {
    rgb[0] = i == 0 ? 255 : 0;
    rgb[1] = i == 1 ? 255 : 0;
    rgb[2] = i == 2 ? 255 : 0;
  }
  void GetEndColor(int, double rgb[3]) override { rgb[0] = rgb[1] = rgb[2] = 128; }
  void ApplyRange(double, double) override {}
  void ComputeOutsideAmounts(double* below, double* above) override { *below = *above = 0; }
  void GetColors(std::vector<vdColorRef>*) override {}

  std::vector<int> rebuilt;
};

// An analysis document whose answers are plain flags: the tool sets running and results when a
// command starts it, ResetAnalysis clears both, and a test may set any of them directly.
class FakeDoc : public pmMetaDoc {
 public:
  FakeDoc(pmMetaTool* tool, CTarvixDoc* doc, FakeSectionPanel* panel) : pmMetaDoc(tool, doc), m_panel(panel) {}
  bool IsRunning() override { return running; }
  bool HasResults() override { return results; }
  void ResetAnalysis() override { running = results = false; }
  bool ConfirmMethod() override { return true; }
  vdIPanelDlgSectionPlane* GetSectionPlanePanel() override { return m_panel; }
  bool CanShowCap() override { return canShowCap; }
  vdIPanelDlgColorBand* GetColorBandPanel() override { return band; }
  // Null until a test supplies a band; the document does not delete it.
  vdIPanelDlgColorBand* band = nullptr;
  bool running = false;
  bool canShowCap = false;
  bool results = false;

 private:
  // Points to the panel inside the FakeTool that made this document, or is null for a tool without
  // one. It is not owned here.
  FakeSectionPanel* m_panel;
};

// Starts in the active document on any command it is handed.
class FakeTool : public pmMetaTool {
 public:
  FakeTool(pmMetaHost* host, const char* name, bool withPanel)
      : pmMetaTool(host), m_name(QString::fromLatin1(name)), m_withPanel(withPanel) {}
  QString GetName() override { return m_name; }
  // The command is recorded even when no document is active, but only an active one changes state.
  // The cast relies on CreateToolDoc, which makes nothing but FakeDoc objects. With resultsOnStart
  // false the document runs without having results.
  void RunCommand(int commandId) override {
    received.push_back(commandId);
    if (auto* part = static_cast<FakeDoc*>(GetActiveDoc())) {
      part->running = true;
      part->results = resultsOnStart;
    }
  }
  pmMetaDoc* CreateToolDoc(CTarvixDoc* doc) override {
    return AddToolDoc(new FakeDoc(this, doc, m_withPanel ? &panel : nullptr));
  }
  // One panel serves all documents of the tool, so what different documents report ends up in the
  // same records.
  FakeSectionPanel panel;
  std::vector<int> received;
  bool resultsOnStart = true;

 private:
  QString m_name;
  bool m_withPanel;
};

// A test first gets the scripted tools from SetUp, then calls OpenBox, and after that sends
// commands with Command or asks for their state with State. The tool pointers are there for the
// tests to read and set; the fixture never deletes them.
class ViewApp : public vdtest::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the lines below would run with an application that may not exist.
    if (HasFatalFailure()) return;
    // The scripted tools take the place of the program's.
    vdToolRegistry* tools = m_app->GetToolRegistry();
    // The program's own tools go first, so that the names registered below belong to the scripted
    // ones alone.
    tools->DeleteAllTools();
    checker = new FakeTool(m_app.get(), vdToolName::ThicknessChecker, false);
    section2d = new FakeTool(m_app.get(), vdToolName::Section2D, true);
    sectionThickness = new FakeTool(m_app.get(), vdToolName::SectionThickness, true);
    tools->AddTool(checker);
    tools->AddTool(section2d);
    tools->AddTool(sectionThickness);
    sheet = m_app->GetOptionsSheet();
    ASSERT_NE(sheet, nullptr);
  }

  // Opens the 40 x 20 x 5 box (corner at the origin) and gives its view the size.
  CTarvixView* OpenBox(const char* cadName, int width = 640, int height = 480) {
    // Every call writes to the same path, so a second box replaces the first file. Null is
    // returned when writing, opening or finding the frame or its view fails.
    const QString path = m_dir.path() + QStringLiteral("/box.vd");
    vdtest::VdHeader header;
    header.cadName = cadName;
    if (!vdtest::WriteVdFile(vdtest::MakeBox(40, 20, 5), path.toStdString(), header)) return nullptr;
    if (!m_app->OpenDocumentFile(path)) return nullptr;
    CChildFrame* frame = m_app->GetActiveChildFrame();
    doc = frame ? frame->GetDocument() : nullptr;
    CTarvixView* view = frame ? frame->Get3DView() : nullptr;
    if (!view) return nullptr;
    // The fixed size comes before the wait, so that the awaited frame belongs to the size the test
    // computes its pixel positions from.
    view->setFixedSize(width, height);
    WaitForFrame(view);
    return view;
  }
  static bool WaitForFrame(CTarvixView* view) { return vdtest::WaitForFrame(view); }

  bool Command(unsigned id) { return m_app->GetMainFrame()->OnCommand(id); }
  vdCommandState State(unsigned id) {
    vdCommandState state;
    const bool handled = m_app->GetMainFrame()->GetCommandState(id, &state);
    // A command nobody handles reads as disabled and unchecked, whatever the state object held at
    // the start.
    if (!handled) state.enabled = state.checked = false;
    return state;
  }

  vdOptionsSheet* sheet = nullptr;
  CTarvixDoc* doc = nullptr;
  FakeTool* checker = nullptr;
  FakeTool* section2d = nullptr;
  FakeTool* sectionThickness = nullptr;
};

}  // namespace vdviewapp

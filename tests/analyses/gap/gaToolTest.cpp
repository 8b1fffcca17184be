// The gap analysis in the application on the offscreen platform: a gap-command start on two plate
// files opens the compare file in a window titled after the reference and computes at once; the
// gap files dialog answered in code does the same from the menu command; missing paths, a
// reference that does not load and leaving the tool close or open nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "api/rwtklSession.h"
#include "common/vdProgressRun.h"
#include "dialogs/vdOpenGapFilesDlg.h"
#include "gap/gaRenderer.h"
#include "gap/gaView.h"
#include "regions/vdICriticalRegionList.h"
#include "thickness/tckTestSupport.h"
#include "document/CTarvixDoc.h"
#include "document/ModelLoader.h"
#include "frames/vdSplashScreen.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "gap/gaDoc.h"
#include "gap/gaTool.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgGaTransparency.h"
#include "frames/vdSplitterWnd.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdStrings.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestThreads.h"
#include "vdTestVdWriter.h"

namespace {

// Each test gets two plate files in a temporary folder and starts the application itself through
// Start. Messages go to a recorder and dialogs to a runner set by the test, so nothing waits for a
// user.
class gaToolGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    ASSERT_TRUE(m_dir.isValid());
    CTarvixApp::SetSplashDelay(0);
    // Removes a stored settings path, so that one left by an earlier run has no influence on the
    // test.
    vdRegistry::DeleteValue(vdRegistry::ProgramKey(), QStringLiteral("SettingsPath"));
    // The space in the name takes a path with a blank through the command line; the window title
    // is expected to be this name without its extension.
    m_reference = Path("lower plate.vd");
    m_compare = Path("upper.vd");
    vdtest::Part a = vdtest::MakePlate(10.0, 8.0, 1.0, 1.0);
    vdtest::Part b = vdtest::MakePlate(10.0, 8.0, 1.0, 1.0);
    // The reference plate ends at z = 1, so the compare plate starts at 1 + 1.5 = 2.5.
    vdtest::Translate(b, 0.0, 0.0, 1.0 + kGap);
    ASSERT_TRUE(vdtest::WriteVdFile(a, m_reference.toStdString()));
    ASSERT_TRUE(vdtest::WriteVdFile(b, m_compare.toStdString()));
  }
  void TearDown() override {
    // The application goes first, so that a dialog raised while it closes still meets the test's
    // runner and not the restored one.
    m_app.reset();
    vdDialog::SetModalRunner(m_runner);
  }
  // With gap-command arguments InitInstance also loads the files and runs the analysis, so results
  // can be read as soon as Start returns. Whatever has to watch the run, such as a progress
  // window, must be in place before the call.
  void Start(const QStringList& args) {
    m_app = std::make_unique<CTarvixApp>(args);
    ASSERT_TRUE(m_app->InitInstance());
    if (vdSplashScreen* splash = vdSplashScreen::GetCurrent()) splash->HideSplashScreen();
    // The label texts compared below, such as "1.50", depend on two decimals.
    vdSetDisplayPrecision(2);
    QApplication::processEvents();
  }
  QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
  // Null when the tool is missing, when it has no active document or when that document is not a
  // gaDoc. The tests use null as the sign that the analysis has been left.
  gaDoc* ActivePart() const {
    pmMetaTool* tool = m_app->FindTool(QStringLiteral("Gap Analysis ..."));
    return tool ? dynamic_cast<gaDoc*>(tool->GetActiveDoc()) : nullptr;
  }
  // The reference plate's face towards the compare plate (+z).
  static rwtklLibFace* FacingFace(gaDoc* part) {
    // Face 5 is the box's +z side, as in the run tests. Without a reference body the answer is
    // null, which callers check before use.
    const gaBodyList reference = part->GetReferenceBodies();
    return reference.empty() ? nullptr : reference[0]->GetFace(5);
  }

  static constexpr double kGap = 1.5;
  QTemporaryDir m_dir;
  // SetModalRunner returns the runner it replaces, so this initialiser clears the current one and
  // saves it for TearDown in one step.
  vdDialog::ModalRunner m_runner = vdDialog::SetModalRunner(nullptr);
  vdMessageRecorder m_messages;
  std::unique_ptr<CTarvixApp> m_app;
  QString m_reference, m_compare;
};

TEST_F(gaToolGui, GapCommandOpensTheCompareFileTitledAfterTheReferenceAndComputes) {
  Start({QStringLiteral("-gapcmd"), QStringLiteral("-nomodaldialogs"), QStringLiteral("-ref"), m_reference,
         QStringLiteral("-com"), m_compare});
  EXPECT_EQ(m_messages.Count(), 0u) << m_messages.LastText().toStdString();
  ASSERT_EQ(m_app->GetMainFrame()->GetChildFrames().size(), 1u);
  CChildFrame* frame = m_app->GetMainFrame()->GetChildFrames()[0];
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("lower plate"));
  gaDoc* part = ActivePart();
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(part->IsRunning());
  EXPECT_TRUE(part->HasResults());
  EXPECT_EQ(m_app->GetActiveToolName(), QStringLiteral("Gap Analysis ..."));
  rwtklLibFace* facing = FacingFace(part);
  ASSERT_NE(facing, nullptr);
  // Same values as in the run tests, but reached through files, loader and document.
  for (int j = 0; j < facing->GetFacetCount(); ++j) EXPECT_NEAR(facing->GetFacet(j)->GetValue(), kGap, 1e-6);
  double lo = -1, hi = -1;
  part->GetResultRange(&lo, &hi);
  EXPECT_NEAR(lo, kGap, 1e-6);
  // The band starts at the default minimum deviation 0; the panels exist.
  ASSERT_NE(part->GetColorBandPanel(), nullptr);
  double bandMin = -1;
  part->GetColorBandPanel()->GetMinLimit(&bandMin);
  EXPECT_EQ(bandMin, 0.0);
  ASSERT_NE(part->GetGapTransparencyPanel(), nullptr);
  EXPECT_DOUBLE_EQ(part->GetGapTransparencyPanel()->GetCompareOpacity(), 0.7);

  // Locate Critical Regions shows the gap's own critical-regions panel (view 5).
  m_app->GetMainFrame()->OnCommand(vdToolCommand::LocateCriticalRegions);
  QApplication::processEvents();
  EXPECT_TRUE(m_app->GetCriticalMode());
  pmMetaTool* tool = m_app->FindTool(QStringLiteral("Gap Analysis ..."));
  EXPECT_NE(tool->GetCriticalPanel(frame), nullptr);
  EXPECT_EQ(frame->GetSplitter()->GetCurrentViewId(), 5);

  // Leaving the tool closes the window.
  m_app->GetToolRegistry()->OnGapAnalysis();
  QApplication::processEvents();
  // A second pass handles events that were posted during the first, so the window is looked for
  // after both.
  QApplication::processEvents();
  EXPECT_TRUE(m_app->GetMainFrame()->GetChildFrames().empty());
  EXPECT_EQ(ActivePart(), nullptr);
}

// Each case leaves out one of the two paths and expects the message for that path, with no window
// opened.
TEST_F(gaToolGui, GapCommandWithoutAPathOpensNothing) {
  struct Case {
    const char* name;
    QStringList args;
    unsigned message;
  } const cases[] = {
      {"no ref", {QStringLiteral("-gapcmd"), QStringLiteral("-nomodaldialogs"), QStringLiteral("-com"), m_compare}, 61566},
      {"no com", {QStringLiteral("-gapcmd"), QStringLiteral("-nomodaldialogs"), QStringLiteral("-ref"), m_reference}, 61567},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder lives as long as the fixture, so messages of the previous case have to go.
    m_messages.Clear();
    Start(c.args);
    ASSERT_GE(m_messages.Count(), 1u);
    // The first message is compared, since others may follow it.
    EXPECT_EQ(m_messages.Messages()[0].text, vdLoadString(c.message));
    EXPECT_TRUE(m_app->GetMainFrame()->GetChildFrames().empty());
    // The old application must be gone before the next Start: make_unique builds the new one
    // before the assignment would destroy the old, and two would exist at once.
    m_app.reset();
  }
}

TEST_F(gaToolGui, AReferenceThatDoesNotLoadClosesTheCompareDocument) {
  const QString broken = Path("broken.vd");
  {
    // The block ends the QFile's life, which writes out and closes the file before the application
    // reads it.
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a model");
  }
  // The compare file is sound and can be opened; it is the reference that fails, so the window
  // already opened for the compare plate has to close again.
  Start({QStringLiteral("-gapcmd"), QStringLiteral("-nomodaldialogs"), QStringLiteral("-ref"), broken,
         QStringLiteral("-com"), m_compare});
  QApplication::processEvents();
  EXPECT_GE(m_messages.Count(), 1u);  // the loader's message
  EXPECT_TRUE(m_app->GetMainFrame()->GetChildFrames().empty());
  // An empty name means that no tool is active any more.
  EXPECT_EQ(m_app->GetActiveToolName(), QString());
}

TEST_F(gaToolGui, TheDialogFeedsThePathsAndTheMinimumDeviation) {
  Start({});
  // The runner takes the place of the dialog's own modal loop: it fills in the fields, presses the
  // button and returns the result that the caller would have got.
  vdDialog::SetModalRunner([this](vdDialog& d) {
    auto* dlg = dynamic_cast<vdOpenGapFilesDlg*>(&d);
    // Any other dialog is answered with 2, the same answer that stands for a cancel further down.
    if (!dlg) return 2;
    // The dialog has to be visible, because its visibility is read after the click.
    d.show();
    dlg->SetReferencePath(m_reference);
    dlg->SetComparePath(m_compare);
    // 1.6 lies just above the facing gap of 1.5, so the band starts above the smallest gap and not
    // at it.
    d.GetDlgItemAs<QLineEdit>(vdOpenGapFilesDlg::kMinDeviationId)->setText(QStringLiteral("1.6"));
    d.GetDlgItemAs<QPushButton>(1)->click();
    // A dialog that accepts its input closes and leaves its result; one still visible has refused
    // the input, which is reported as 2.
    const int result = d.isVisible() ? 2 : d.result();
    d.hide();
    return result;
  });
  ASSERT_TRUE(m_app->OnCommand(vdToolCommand::GapAnalysis));
  EXPECT_EQ(m_messages.Count(), 0u) << m_messages.LastText().toStdString();
  gaDoc* part = ActivePart();
  ASSERT_NE(part, nullptr);
  double deviation = -1;
  part->GetMinimumDeviation(&deviation);
  EXPECT_DOUBLE_EQ(deviation, 1.6);
  double bandMin = -1, bandMax = -1;
  part->GetColorBandPanel()->GetMinLimit(&bandMin);
  part->GetColorBandPanel()->GetMaxLimit(&bandMax);
  EXPECT_DOUBLE_EQ(bandMin, 1.6);
  EXPECT_GE(bandMax, bandMin);  // never descending
  EXPECT_EQ(m_app->GetMainFrame()->GetChildFrames()[0]->windowTitle(), QStringLiteral("lower plate"));

  // A cancelled dialog opens nothing more.
  vdDialog::SetModalRunner([](vdDialog&) { return 2; });
  m_app->GetToolRegistry()->OnGapAnalysis();  // leaves the running analysis
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(m_app->GetMainFrame()->GetChildFrames().empty());
  // With no analysis running the same command now asks for the files again. The runner answers 2,
  // so no window may appear.
  m_app->GetToolRegistry()->OnGapAnalysis();
  QApplication::processEvents();
  EXPECT_TRUE(m_app->GetMainFrame()->GetChildFrames().empty());
}

TEST_F(gaToolGui, AMinimumDeviationAboveTheLargestGapGivesADegenerateBand) {
  Start({});
  vdDialog::SetModalRunner([this](vdDialog& d) {
    auto* dlg = dynamic_cast<vdOpenGapFilesDlg*>(&d);
    if (!dlg) return 2;
    d.show();
    dlg->SetReferencePath(m_reference);
    dlg->SetComparePath(m_compare);
    // 100 lies far above the largest gap between the plates. The band then shrinks to the single
    // value 100, as gaBandRange does with 3.0 against 2.5 in the run tests.
    d.GetDlgItemAs<QLineEdit>(vdOpenGapFilesDlg::kMinDeviationId)->setText(QStringLiteral("100"));
    d.GetDlgItemAs<QPushButton>(1)->click();
    const int result = d.isVisible() ? 2 : d.result();
    d.hide();
    return result;
  });
  ASSERT_TRUE(m_app->OnCommand(vdToolCommand::GapAnalysis));
  gaDoc* part = ActivePart();
  ASSERT_NE(part, nullptr);
  double bandMin = -1, bandMax = -1;
  part->GetColorBandPanel()->GetMinLimit(&bandMin);
  part->GetColorBandPanel()->GetMaxLimit(&bandMax);
  EXPECT_DOUBLE_EQ(bandMin, 100.0);
  EXPECT_DOUBLE_EQ(bandMax, 100.0);
  // Every reference facet lies outside the band.
  auto* view = dynamic_cast<gaView*>(part->GetViewAt(0));
  ASSERT_NE(view, nullptr);
  // No gap reaches 100, so the in-range surface is empty and the other one holds as many triangles
  // as the reference has facets.
  EXPECT_EQ(view->GetRenderer()->GetSurfaces().inRange.GetCount(), 0);
  EXPECT_EQ(view->GetRenderer()->GetSurfaces().outOfRange.GetCount(), gaFacetCount(part->GetReferenceBodies()));
}

TEST_F(gaToolGui, AFailingRunSaysSoAndClosesTheDocument) {
  Start({QStringLiteral("-gapcmd"), QStringLiteral("-nomodaldialogs"), QStringLiteral("-ref"), m_reference,
         QStringLiteral("-com"), m_compare});
  gaDoc* part = ActivePart();
  ASSERT_NE(part, nullptr);
  // Fetched before the failing run so that its progress hook can be looked at afterwards.
  rwtklSession* session = *part->GetSession();
  // Without a compare part the toolkit has nothing to search and fails.
  part->GetDocument()->GetModelLoader()->GetCompareBodies().clear();
  // Drops whatever the start reported, so that the count of 1 below belongs to the failing run
  // alone.
  m_messages.Clear();
  EXPECT_FALSE(part->Compute());
  ASSERT_EQ(m_messages.Count(), 1u);
  EXPECT_EQ(m_messages.LastText(), vdLoadString(gaDoc::kFailedMessage));
  // The hook has to be taken off after a failure too, or the session would keep pointing at the
  // progress of a run that is over.
  EXPECT_EQ(session->m_progress, nullptr);
  // The results of the successful first run must not remain visible as if they came from the
  // failed one.
  EXPECT_FALSE(part->HasResults());
  // The same failure from the results road resets the analysis, which closes the window.
  part->ShowResults();
  QApplication::processEvents();
  EXPECT_TRUE(m_app->GetMainFrame()->GetChildFrames().empty());
  EXPECT_EQ(ActivePart(), nullptr);
}

TEST_F(gaToolGui, CancelAtHalfKeepsTheComputedFacetsAndLeavesNoCallback) {
  // A plate fine enough that the run posts many positions; the user cancels half way. The
  // window pumps (and so sees the Cancel) only when the caller's thread reports, and on several
  // workers the others may have searched every facet by then: the run stays on one thread so
  // that the cancel lands half way.
  const vdtest::ThreadScope oneThread(true);
  vdtest::Part a = vdtest::MakePlate(10.0, 8.0, 1.0, 0.25);
  // Overwrites the reference file alone; the compare file keeps the coarser plate written by
  // SetUp.
  ASSERT_TRUE(vdtest::WriteVdFile(a, m_reference.toStdString()));
  tcktest::WindowLog log;
  log.uiThread = std::this_thread::get_id();
  log.onPump = [](tcktest::WindowLog& l) {
    // Checked at each pump: there may be no run yet, and the list of positions is empty until the
    // first one is posted, so both are tested before the last position is read. The cancel comes
    // at the first pump that finds a position of 51 or more.
    if (l.run && !l.positions.empty() && l.positions.back() >= 51) l.run->Cancel();
  };
  // Must stand before Start, because the gap command computes while the application starts.
  tcktest::ScopedProgressWindow window(log);
  Start({QStringLiteral("-gapcmd"), QStringLiteral("-nomodaldialogs"), QStringLiteral("-ref"), m_reference,
         QStringLiteral("-com"), m_compare});
  ASSERT_GE(m_messages.Count(), 1u);
  EXPECT_EQ(m_messages.LastText(), vdLoadString(gaDoc::kCancelledMessage));
  gaDoc* part = ActivePart();
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(part->WasInterrupted());
  // A cancelled run keeps its partial results and its document, unlike a failed one, which drops
  // both.
  EXPECT_TRUE(part->HasResults());
  EXPECT_EQ(log.texts[vdMultiProgressIndicator::kFirstLeft], vdLoadString(61528));
  int done = 0, open = 0;
  gaForEachFacet(part->GetReferenceBodies(), [&](rwtklLibFacet* f) {
    if (f->IsDone()) {
      ++done;
      EXPECT_GE(f->GetValue(), 0.0);
    } else {
      ++open;
      EXPECT_LT(f->GetValue(), 0.0);
    }
  });
  // Both counts must be above 0 to show that the cancel fell inside the run.
  EXPECT_GT(done, 0);
  EXPECT_GT(open, 0);
  // The band and the average see only computed facets.
  double lo = -1, hi = -1;
  part->GetResultRange(&lo, &hi);
  EXPECT_GE(lo, 0.0);
  rwtklSession* session = *part->GetSession();
  // As after a failure, the cancelled run must not leave its hook in the session.
  EXPECT_EQ(session->m_progress, nullptr);
}

TEST_F(gaToolGui, RegionsFindTheSmallGapsAndAFacetWithoutValueShowsNoProbe) {
  Start({QStringLiteral("-gapcmd"), QStringLiteral("-nomodaldialogs"), QStringLiteral("-ref"), m_reference,
         QStringLiteral("-com"), m_compare});
  gaDoc* part = ActivePart();
  ASSERT_NE(part, nullptr);
  vdICriticalRegionList* list = part->GetTool()->GetCriticalRegionList();
  ASSERT_NE(list, nullptr);
  list->FindBelow(1.6f);
  EXPECT_GE(list->GetCount(), 1);  // the facing face, 1.5 away
  // Emptied before the next search, so that the second count holds nothing from the first: the
  // limit 1.6 takes in the facing gap of 1.5, the limit 1.0 does not.
  list->Clear();
  list->FindBelow(1.0f);
  EXPECT_EQ(list->GetCount(), 0);
  list->Clear();

  ASSERT_GE(part->GetViewCount(), 1);
  auto* view = dynamic_cast<gaView*>(part->GetViewAt(0));
  ASSERT_NE(view, nullptr);
  rwtklLibFacet* f = FacingFace(part)->GetFacet(0);
  view->SetCurrentRegion(f);
  EXPECT_EQ(view->GetRenderer()->GetCurrentId(), f->GetId());
  EXPECT_EQ(view->GetRenderer()->GetLabelText(), QStringLiteral("1.50 ") + vdGetModelUnitName());
  // The facet stays selected and just its value changes. The label must become empty without a new
  // selection, so it has to follow the facet's present value.
  f->SetValue(-1.0);
  EXPECT_TRUE(view->GetRenderer()->GetLabelText().isEmpty());
  // A null facet clears the selection, which the renderer shows as id -1.
  view->SetCurrentRegion(nullptr);
  EXPECT_EQ(view->GetRenderer()->GetCurrentId(), -1);
  // The surfaces hold every facet once; the compare part grey at 0.7.
  const gaSurfaceSet& s = view->GetRenderer()->GetSurfaces();
  EXPECT_EQ(s.inRange.GetCount() + s.outOfRange.GetCount(), gaFacetCount(part->GetReferenceBodies()));
  EXPECT_EQ(s.compare.GetCount(), gaFacetCount(part->GetCompareBodies()));
  ASSERT_GT(s.compare.GetCount(), 0);
  EXPECT_FLOAT_EQ(s.compare.Colours()[3], 0.7f);
  // The reference opacity comes first, the compare opacity second. The surface set fetched above
  // is the renderer's own, so the new alpha shows in it without asking for it again.
  view->SetSurfaceOpacity(0.5f, 0.25f);
  EXPECT_FLOAT_EQ(s.compare.Colours()[3], 0.25f);
}

}  // namespace

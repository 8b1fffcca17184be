// The Thickness Checker as the application runs it, without a 3-D view: the start checks, a run
// with the method dialog answered, reset with snapshot and the rerun that shows the stored
// results, cancel and failure that keep nothing, and a snapshot that cannot be put back.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "common/vdDebugLog.h"
#include "common/vdMultiProgressIndicator.h"
#include "common/vdProgressRun.h"
#include "core/rwtklVector.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "display/vdDisplayMesh.h"
#include "document/CTarvixDoc.h"
#include "framework/vdToolRegistry.h"
#include "framework/vdToolRegistryHost.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "tckTestSupport.h"
#include "thickness/tckComputation.h"
#include "thickness/tckDoc.h"
#include "thickness/tckProgress.h"
#include "thickness/tckTool.h"
#include "vdAnalysisTools.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdSeams.h"
#include "vdStrings.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

using namespace vdToolCommand;

class Host : public vdToolRegistryHost {
 public:
  CTarvixDoc* GetActiveDoc() override { return activeDoc; }
  rwtklHandle GetDocumentSession(CTarvixDoc* doc) override { return doc ? doc->GetSession() : nullptr; }
  CTarvixDoc* activeDoc = nullptr;
};

// A part whose stored snapshot can never be put back.
class NoRestoreDoc : public tckDoc {
 public:
  using tckDoc::tckDoc;
  bool RestoreStoredResults() override {
    ++restoreAttempts;
    return false;
  }
  int restoreAttempts = 0;
};
class NoRestoreTool : public tckTool {
 public:
  using tckTool::tckTool;
  pmMetaDoc* CreateToolDoc(CTarvixDoc* doc) override { return AddToolDoc(new NoRestoreDoc(this, doc)); }
};

// The displayed (or computed) value of every facet, in order.
std::vector<double> Values(rwtklHandle session, bool displayed = true) {
  std::vector<double> v;
  tcktest::ForEachFacet(session, [&](rwtklLibFace*, rwtklLibFacet* f) {
    v.push_back(displayed ? f->GetDisplayValue() : f->GetValue());
  });
  return v;
}

class tckToolGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    ASSERT_TRUE(dir.isValid());
    // Diagnostic mode, so the log shows which road a start took.
    vdSetProgramFolder(dir.path());
    QFile settings(dir.filePath("debug.hvs"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(dir.path().toUtf8() + "\n\n");
    settings.close();
    vdDialog::SetModalRunner([this](vdDialog& d) {
      ++dialogs;
      lastCaption = d.windowTitle();
      return user ? user(static_cast<vdSelectMethodDlg&>(d)) : dialogAnswer;
    });
  }
  void TearDown() override {
    tools.reset();
    doc.reset();
    vdLogClose();
    vdDialog::SetModalRunner(nullptr);
    vdSetProgramFolder(QString());
  }
  void Open(const vdtest::Part& part, bool noRestore = false) {
    const QString path = dir.filePath("plate.vd");
    ASSERT_TRUE(vdtest::WriteVdFile(part, path.toStdString()));
    doc = std::make_unique<CTarvixDoc>();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    vdLogOpen(path);
    tools = std::make_unique<vdToolRegistry>(&host);
    if (noRestore)
      tools->AddTool(new NoRestoreTool(&host));
    else
      vdCreateAnalysisTools(&host, tools.get());
    tools->AddToolDocs(doc.get());
    host.activeDoc = doc.get();
    checker = static_cast<tckDoc*>(tools->GetToolAt(0)->FindDoc(doc.get()));
    ASSERT_NE(checker, nullptr);
  }
  QString Log() {
    QFile f(vdLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  rwtklHandle Session() { return doc->GetSession(); }

  QTemporaryDir dir;
  Host host;
  std::unique_ptr<CTarvixDoc> doc;
  std::unique_ptr<vdToolRegistry> tools;
  tckDoc* checker = nullptr;
  vdMessageRecorder messages;
  int dialogs = 0;
  int dialogAnswer = 1;                         // Return: Calculate
  std::function<int(vdSelectMethodDlg&)> user;  // the user's actions in the dialog, when set
  QString lastCaption;
};

TEST_F(tckToolGui, WithoutAPartTheCheckerSaysSo) {
  tckTool tool(&host);
  tool.RunCommand(ThicknessCheckerRun);
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.LastText(), vdLoadString(61555));
}

TEST_F(tckToolGui, RunComputesWithTheChosenMethodThenSaysItIsRunning) {
  Open(vdtest::MakeBox(10.0, 10.0, 2.0));
  EXPECT_TRUE(tools->OnCommand(ThicknessChecker));
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(lastCaption, vdLoadString(61493));
  EXPECT_EQ(messages.Count(), 0u);
  EXPECT_TRUE(checker->IsRunning());
  EXPECT_TRUE(checker->HasResults());
  EXPECT_TRUE(tools->HasActiveTool());
  double lo = -1.0, hi = -1.0;
  checker->GetResultRange(&lo, &hi);
  EXPECT_NEAR(lo, 2.0, 1e-6);
  EXPECT_NEAR(hi, 10.0, 1e-6);
  // A point on the top face reads the wall; a point far off lies on no facet.
  EXPECT_NEAR(checker->GetValueAt(rwtklVector(5.0, 5.0, 2.0)), 2.0, 1e-6);
  EXPECT_EQ(checker->GetValueAt(rwtklVector(500.0, 500.0, 500.0)), -1.0);
  EXPECT_TRUE(Log().contains(QStringLiteral("Calculating Thickness Checker")));
  // Every facet got a colour: the display mesh gives each corner a band coordinate (0 is grey).
  ASSERT_NE(doc->GetDisplayMesh(), nullptr);
  EXPECT_TRUE(doc->GetDisplayMesh()->GetResultColors());
  int grey = 0, coloured = 0;
  for (int c = 0; c < doc->GetDisplayMesh()->GetChunkCount(); ++c)
    for (const vdDisplayVertex& v : doc->GetDisplayMesh()->GetChunk(c).GetVertices())
      (v.s > 0.0f ? coloured : grey)++;
  EXPECT_EQ(grey, 0);
  EXPECT_GT(coloured, 0);
  EXPECT_TRUE(Log().contains(QStringLiteral("Tck Computation Time")));
  EXPECT_TRUE(Log().contains(QStringLiteral("Method: Ray")));
  EXPECT_TRUE(Log().contains(QStringLiteral("Ignore Option: OFF")));
  EXPECT_TRUE(Log().contains(QStringLiteral("Display Option: Diameter")));

  // The tool's start once more in the same document: it runs already.
  tools->GetToolAt(0)->RunCommand(ThicknessCheckerRun);
  EXPECT_EQ(dialogs, 1);
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.LastText(), vdLoadString(61556));
  EXPECT_TRUE(checker->IsRunning());

  // Ctrl+T while it runs closes it.
  EXPECT_TRUE(tools->OnCommand(ThicknessChecker));
  EXPECT_FALSE(checker->IsRunning());
  EXPECT_FALSE(tools->HasActiveTool());
}

TEST_F(tckToolGui, CancelledMethodQuestionStartsNothing) {
  Open(vdtest::MakeBox(10.0, 10.0, 2.0));
  dialogAnswer = 2;
  EXPECT_TRUE(tools->OnCommand(ThicknessChecker));
  EXPECT_FALSE(checker->IsRunning());
  EXPECT_FALSE(tools->HasActiveTool());
  EXPECT_EQ(Values(Session()).front(), -1.0);
}

TEST_F(tckToolGui, ResetStoresTheResultsAndTheRerunShowsThemWithoutAsking) {
  Open(vdtest::MakeStepPlate());
  checker->GetMethodDlg()->SetMethodChoice(vdSelectMethodDlg::kSphere);
  ASSERT_TRUE(tools->OnCommand(ThicknessChecker));
  ASSERT_TRUE(checker->IsRunning());
  const std::vector<double> computed = Values(Session());
  double lo = 0, hi = 0;
  checker->GetResultRange(&lo, &hi);

  // Another frame becomes active: the checker resets and keeps its results as the snapshot.
  tools->GetToolAt(0)->ClearActiveDocs();
  EXPECT_FALSE(checker->IsRunning());
  EXPECT_FALSE(checker->HasResults());
  EXPECT_EQ(rwtklHasReserve(Session(), 0), 1);
  EXPECT_EQ(Values(Session(), false).front(), -1.0);

  // Ctrl+T: the tool list closes the (already reset) active tool, then starts it again.
  ASSERT_TRUE(tools->OnCommand(ThicknessChecker));
  EXPECT_EQ(dialogs, 1);  // the snapshot answers the method question
  EXPECT_TRUE(checker->IsRunning());
  EXPECT_TRUE(Log().contains(QStringLiteral("Toggling to Thickness Checker")));
  EXPECT_EQ(Values(Session()), computed);
  double lo2 = 0, hi2 = 0;
  checker->GetResultRange(&lo2, &hi2);
  EXPECT_EQ(lo2, lo);
  EXPECT_EQ(hi2, hi);
  EXPECT_EQ(rwtklHasReserve(Session(), 0), 0);  // restored and discarded

  // The results flag stays: the next reset stores them again.
  tools->GetToolAt(0)->ClearActiveDocs();
  EXPECT_EQ(rwtklHasReserve(Session(), 0), 1);
}

TEST_F(tckToolGui, SnapshotThatCannotBePutBackIsComputedAfreshAndNotOverwritten) {
  Open(vdtest::MakeBox(10.0, 10.0, 2.0), true);
  ASSERT_TRUE(tools->OnCommand(ThicknessChecker));
  const std::vector<double> computed = Values(Session());
  tools->GetToolAt(0)->ClearActiveDocs();
  ASSERT_EQ(rwtklHasReserve(Session(), 0), 1);

  ASSERT_TRUE(tools->OnCommand(ThicknessChecker));
  EXPECT_EQ(static_cast<NoRestoreDoc*>(checker)->restoreAttempts, 1);
  EXPECT_TRUE(checker->HasResults());
  EXPECT_EQ(Values(Session()), computed);  // computed again, not an empty model

  // Whatever the next reset stores holds the values, never an empty model.
  tools->GetToolAt(0)->ClearActiveDocs();
  ASSERT_EQ(rwtklRestoreReserve(Session(), 0, nullptr, nullptr, 0.0), 0);
  rwtklOperationParams params;
  rwtklApplyDisplayValues(Session(), &params);
  EXPECT_EQ(Values(Session()), computed);
}

// The toolkit stand-ins of the failure cases.
int ComputeUntilCancelled(rwtklHandle h, rwtklOperationParams*, rwtklFacetOperation, int, int, const int*,
                          const double*, void*) {
  if (!tckProgressCallback(0, 0) || !tckProgressCallback(2, 1000)) return rwtklErrCancelled;
  for (int n = 1; n < 100000; ++n) {
    if (!tckProgressCallback(3, n % 1000)) break;
    if (n == 99999) return rwtklErrDone;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  rwtklResetResults(h);
  return rwtklErrCancelled;
}

int ComputeWithoutGrid(rwtklHandle h, rwtklOperationParams*, rwtklFacetOperation, int, int, const int*,
                       const double*, void*) {
  rwtklResetResults(h);
  return rwtklErrNoSearchGrid;
}

struct ScopedCompute {
  explicit ScopedCompute(tckComputation::ComputeFn fn) : previous(tckComputation::SetComputeFunction(fn)) {}
  ~ScopedCompute() { tckComputation::SetComputeFunction(previous); }
  tckComputation::ComputeFn previous;
};

TEST_F(tckToolGui, CancelInTheFacetStageLeavesNoSnapshot) {
  Open(vdtest::MakeBox(10.0, 10.0, 2.0));
  tcktest::WindowLog log;
  log.onPump = [](tcktest::WindowLog& l) {
    if (l.run && l.texts[vdMultiProgressIndicator::kFirstLeft] == vdLoadString(61528)) l.run->Cancel();
  };
  {
    tcktest::ScopedProgressWindow windows(log);
    ScopedCompute cancelling(&ComputeUntilCancelled);
    ASSERT_TRUE(tools->OnCommand(ThicknessChecker));
  }
  EXPECT_EQ(log.created, 1);
  EXPECT_EQ(messages.Count(), 0u);  // a cancel is no failure to report
  EXPECT_FALSE(checker->IsRunning());
  EXPECT_FALSE(checker->HasResults());
  EXPECT_FALSE(checker->GetResultsFlag());
  tools->GetToolAt(0)->ClearActiveDocs();
  EXPECT_EQ(rwtklHasReserve(Session(), 0), 0);

  // The next start asks again and computes afresh.
  ASSERT_TRUE(tools->OnCommand(ThicknessChecker));
  EXPECT_EQ(dialogs, 2);
  EXPECT_TRUE(checker->HasResults());
}

// The toolkit cancelled while it sets up the search grid: the body is left without a grid, and
// the toolkit answers 3001 rather than 1.
int CancelInTheSetUp(rwtklHandle h, rwtklOperationParams*, rwtklFacetOperation, int, int, const int*,
                     const double*, void*) {
  if (tckProgressCallback(0, 100)) {
    for (int n = 1; n <= 100000 && tckProgressCallback(1, n % 100); ++n)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  rwtklResetResults(h);
  return rwtklErrNoSearchGrid;
}

TEST_F(tckToolGui, CancelInTheSetUpIsACancelNotAFailure) {
  Open(vdtest::MakeBox(10.0, 10.0, 2.0));
  tcktest::WindowLog log;
  log.onPump = [](tcktest::WindowLog& l) {
    if (l.run && l.texts[vdMultiProgressIndicator::kFirstLeft] == vdLoadString(61527)) l.run->Cancel();
  };
  {
    tcktest::ScopedProgressWindow windows(log);
    ScopedCompute cancelling(&CancelInTheSetUp);
    ASSERT_TRUE(tools->OnCommand(ThicknessChecker));
  }
  EXPECT_EQ(messages.Count(), 0u);  // no "could not be performed" for the user's own cancel
  EXPECT_FALSE(checker->IsRunning());
  EXPECT_FALSE(checker->HasResults());
}

TEST_F(tckToolGui, BodyWithoutSearchGridIsAFailureWithAMessageAndNoSnapshot) {
  Open(vdtest::MakeBox(10.0, 10.0, 2.0));
  {
    ScopedCompute noGrid(&ComputeWithoutGrid);
    ASSERT_TRUE(tools->OnCommand(ThicknessChecker));
  }
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.LastText(), vdLoadString(61573));
  EXPECT_FALSE(checker->IsRunning());
  EXPECT_FALSE(checker->HasResults());
  double lo = 3.0, hi = 7.0;
  checker->GetResultRange(&lo, &hi);
  EXPECT_EQ(lo, 3.0);
  tools->GetToolAt(0)->ClearActiveDocs();
  EXPECT_EQ(rwtklHasReserve(Session(), 0), 0);
}

TEST_F(tckToolGui, SecondStartWhileTheQuestionIsOpenClosesIt) {
  Open(vdtest::MakeBox(10.0, 10.0, 2.0));
  vdSelectMethodDlg* dlg = checker->GetMethodDlg();
  dlg->show();
  EXPECT_FALSE(checker->ConfirmMethod());
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->result(), 2);
  EXPECT_EQ(dialogs, 0);
}

TEST_F(tckToolGui, ChangeMethodComputesAnotherMethodOrOnlyDerivesAgain) {
  Open(vdtest::MakeStepPlate());
  ASSERT_TRUE(tools->OnCommand(ThicknessChecker));  // the ray method
  double lo = 0, hi = 0;
  checker->GetResultRange(&lo, &hi);
  ASSERT_NEAR(lo, 2.0, 1e-6);
  using Dlg = vdSelectMethodDlg;
  auto click = [](Dlg& d, int id) { d.GetDlgItemAs<QAbstractButton>(id)->click(); };
  auto calculate = [](Dlg& d) {
    d.GetDlgItemAs<QPushButton>(1)->click();
    return d.result();
  };

  // Calculate is off until something changes; the same method again changes nothing.
  user = [&](Dlg& d) {
    EXPECT_FALSE(d.GetDlgItem(1)->isEnabled());
    return 1;
  };
  checker->ChangeMethod();
  EXPECT_FALSE(Log().contains(QStringLiteral("Changing Thickness Checker Method")));

  // Another method: computed afresh.
  user = [&](Dlg& d) {
    click(d, Dlg::kSphereId);
    return calculate(d);
  };
  checker->ChangeMethod();
  EXPECT_TRUE(Log().contains(QStringLiteral("Changing Thickness Checker Method")));
  EXPECT_EQ(checker->GetMethodDlg()->GetMethod(), 2);
  checker->GetResultRange(&lo, &hi);
  EXPECT_LT(lo, 2.0);  // the sphere meets the neighbouring faces at the edges
  const std::vector<double> computed = Values(Session(), false);

  // The ignore option of the sphere method: marks and range again, nothing computed.
  user = [&](Dlg& d) {
    click(d, Dlg::kIgnoreEdgesId);
    d.GetDlgItemAs<QLineEdit>(Dlg::kThresholdId)->setText(QStringLiteral("1.9"));
    return calculate(d);
  };
  checker->ChangeMethod();
  EXPECT_EQ(Values(Session(), false), computed);
  checker->GetResultRange(&lo, &hi);
  EXPECT_GE(lo, 1.9);

  // Cancelled: everything stays.
  user = [&](Dlg& d) {
    click(d, Dlg::kRayId);
    return 2;
  };
  checker->ChangeMethod();
  EXPECT_EQ(checker->GetMethodDlg()->GetMethod(), 2);
  EXPECT_TRUE(checker->IsRunning());
}

// Counts the toolkit's thickness runs and runs them.
int g_computeCalls = 0;
int CountingCompute(rwtklHandle h, rwtklOperationParams* params, rwtklFacetOperation op, int body,
                    int faceCount, const int* faces, const double* clip, void* reserved) {
  ++g_computeCalls;
  return rwtklComputeThickness(h, params, op, body, faceCount, faces, clip, reserved);
}

// Changing the method or its options on computed results, from every start: another method
// computes afresh, a changed sphere result or ignore option of the sphere method only derives
// the displayed values, marks and range again, and everything else leaves the results alone.
TEST_F(tckToolGui, MethodChangeOnComputedResults) {
  using Dlg = vdSelectMethodDlg;
  struct Case {
    const char* what;
    int startId;                         // the method button of the first run
    std::function<void(Dlg&)> change;    // what the user does before Calculate
    int answer;                          // how the dialog ends: 1 Calculate, 2 Cancel
    int computeCalls;                    // toolkit runs the change makes (the part has one body)
    int method;                          // the toolkit operation afterwards
    std::function<void(tckDoc*)> check;  // the results afterwards
  };
  auto click = [](int id) { return [id](Dlg& d) { d.GetDlgItemAs<QAbstractButton>(id)->click(); }; };
  auto range = [](tckDoc* part) {
    double lo = 0.0, hi = 0.0;
    part->GetResultRange(&lo, &hi);
    return std::pair<double, double>(lo, hi);
  };
  const std::vector<Case> cases = {
      {"ray to sphere", Dlg::kRayId, click(Dlg::kSphereId), 1, 1, 2, nullptr},
      {"ray to five rays", Dlg::kRayId, click(Dlg::kMultiRayId), 1, 1, 1, nullptr},
      {"sphere to ray", Dlg::kSphereId, click(Dlg::kRayId), 1, 1, 0,
       [&](tckDoc* part) { EXPECT_NEAR(range(part).first, 2.0, 1e-6); }},
      {"ray again", Dlg::kRayId, [](Dlg&) {}, 1, 0, 0, nullptr},
      {"five rays again", Dlg::kMultiRayId, [](Dlg&) {}, 1, 0, 1, nullptr},
      {"sphere again", Dlg::kSphereId, [](Dlg&) {}, 1, 0, 2, nullptr},
      {"sphere, contact distance shown", Dlg::kSphereId, click(Dlg::kContactDistanceId), 1, 0, 2,
       [&](tckDoc* part) {
         // Every displayed value is now the facet's contact distance.
         int shown = 0;
         tcktest::ForEachFacet(part->GetDocument()->GetSession(), [&](rwtklLibFace*, rwtklLibFacet* f) {
           if (f->GetValue() > 0.0 && !f->IsSuppressed()) {
             ++shown;
             EXPECT_EQ(f->GetDisplayValue(), f->GetThirdValue());
           }
         });
         EXPECT_GT(shown, 0);
       }},
      {"sphere, edges ignored below 1.9", Dlg::kSphereId,
       [](Dlg& d) {
         d.GetDlgItemAs<QAbstractButton>(Dlg::kIgnoreEdgesId)->click();
         d.GetDlgItemAs<QLineEdit>(Dlg::kThresholdId)->setText(QStringLiteral("1.9"));
       },
       1, 0, 2, [&](tckDoc* part) { EXPECT_GE(range(part).first, 1.9); }},
      {"another method, cancelled", Dlg::kRayId, click(Dlg::kSphereId), 2, 0, 0, nullptr},
  };
  ScopedCompute counting(&CountingCompute);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The ignore-edges choice an earlier run stored is not this run's start.
    vdRegistry::DeleteValue(Dlg::RegistryKey(), QString::fromLatin1(Dlg::kRegistryValue));
    Open(vdtest::MakeStepPlate());
    user = [&](Dlg& d) {
      d.GetDlgItemAs<QAbstractButton>(c.startId)->click();
      d.GetDlgItemAs<QPushButton>(1)->click();
      return d.result();
    };
    ASSERT_TRUE(tools->OnCommand(ThicknessChecker));
    ASSERT_TRUE(checker->HasResults());
    const std::vector<double> before = Values(Session(), false);
    const auto rangeBefore = range(checker);
    g_computeCalls = 0;
    user = [&](Dlg& d) {
      c.change(d);
      if (c.answer != 1) return c.answer;
      // Calculate is enabled once something changed; unchanged, Return ends the dialog as OK.
      if (d.GetDlgItem(1)->isEnabled()) d.GetDlgItemAs<QPushButton>(1)->click();
      return 1;
    };
    checker->ChangeMethod();
    EXPECT_EQ(g_computeCalls, c.computeCalls);
    EXPECT_EQ(checker->GetMethodDlg()->GetMethod(), c.method);
    EXPECT_TRUE(checker->IsRunning());
    ASSERT_TRUE(checker->HasResults());
    EXPECT_EQ(Log().contains(QStringLiteral("Changing Thickness Checker Method")), c.computeCalls > 0);
    if (c.computeCalls == 0) {
      // Nothing was computed: the computed values are the first run's.
      EXPECT_EQ(Values(Session(), false), before);
    }
    if (c.check) c.check(checker);
    if (!c.check && c.computeCalls == 0) {
      EXPECT_EQ(range(checker), rangeBefore);
    }
  }
}

TEST_F(tckToolGui, AreaLabelNamesTheUnit) {
  tckTool tool(&host);
  QString label;
  tool.GetAreaLabel(&label);
  EXPECT_EQ(label, QStringLiteral("Area (sq. mm)"));
}

}  // namespace

// The model transparency the user chose (the critical-regions panel's "Model Visibility" puts it
// into the document's mesh) outlives every road that shows new values on the same model.
TEST_F(tckToolGui, TheChosenModelTransparencyOutlivesNewResults) {
  using Dlg = vdSelectMethodDlg;
  auto change = [this](std::function<void(Dlg&)> act) {
    return [this, act] {
      user = [act](Dlg& d) {
        act(d);
        d.GetDlgItemAs<QPushButton>(1)->click();
        return d.result();
      };
      checker->ChangeMethod();
    };
  };
  auto click = [](int id) { return [id](Dlg& d) { d.GetDlgItemAs<QAbstractButton>(id)->click(); }; };
  struct Road {
    const char* what;
    std::function<void()> go;
  };
  const std::vector<Road> roads = {
      {"another method, computed afresh", change(click(Dlg::kSphereId))},
      {"the sphere result, values derived again", change(click(Dlg::kContactDistanceId))},
      {"edges ignored, marks set again", change([](Dlg& d) {
         d.GetDlgItemAs<QAbstractButton>(Dlg::kIgnoreEdgesId)->click();
         d.GetDlgItemAs<QLineEdit>(Dlg::kThresholdId)->setText(QStringLiteral("1.9"));
       })},
      {"closed and started again, the stored results put back",
       [this] {
         ASSERT_TRUE(tools->OnCommand(ThicknessChecker));  // closes: the results are stored
         ASSERT_FALSE(checker->IsRunning());
         ASSERT_TRUE(tools->OnCommand(ThicknessChecker));
       }},
  };
  Open(vdtest::MakeStepPlate());
  ASSERT_TRUE(tools->OnCommand(ThicknessChecker));  // the ray method
  ASSERT_NE(doc->GetDisplayMesh(), nullptr);
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    doc->SetModelTransparency(0.3f);
    road.go();
    ASSERT_TRUE(checker->HasResults());
    ASSERT_NE(doc->GetDisplayMesh(), nullptr);
    EXPECT_TRUE(doc->GetDisplayMesh()->GetResultColors());
    EXPECT_EQ(doc->GetDisplayMesh()->GetAlpha(), 0.3f);
    doc->SetModelTransparency(1.0f);  // the slider at 100 percent
  }
  EXPECT_EQ(messages.Count(), 0u);
}

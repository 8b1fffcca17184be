// Section 2D as the application runs it, without a 3-D view: the start shows the plane at the
// resolution Fine and computes nothing; Calculate cuts the part and measures across every loop
// edge (plates and tubes of known wall); a plane outside the model, a failed run, a cancelled run;
// the method change, the tool switch with its snapshot; the statistics, the shown values, the log
// lines, the progress steps, the exchange block and the diagnostic tables.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <sys/resource.h>

#include <clocale>
#include <csignal>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../section/SecTestSupport.h"
#include "common/vdDebugLog.h"
#include "common/vdMultiProgressIndicator.h"
#include "common/vdProgressRun.h"
#include "dialogs/vdCreateSectionPlaneDlg.h"
#include "dialogs/vdDialog.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "framework/vdToolRegistry.h"
#include "framework/vdToolRegistryHost.h"
#include "core/rwtklVector.h"
#include "io/rwtklImpExpData.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLoop.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdPanelDlgSectionPlane.h"
#include "regions/sec2dCriticalRegion.h"
#include "regions/vdICriticalRegionList.h"
#include "section2d/Sec2DDoc.h"
#include "section2d/Sec2DTool.h"
#include "section2d/Sec2DView.h"
#include "sections/rwtklSectionFace.h"
#include "vdAnalysisTools.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdStrings.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

// The real part, counting the section runs it starts (each Compute is one rwtklRunSection2D)
// and the plane normals they were given; `fail` makes every run give no result.
class CountingDoc : public Sec2DDoc {
 public:
  using Sec2DDoc::Sec2DDoc;
  bool Compute() override {
    double n[3] = {0, 0, 0};
    if (GetSectionPlanePanel()) GetSectionPlanePanel()->GetPlaneNormal(n);
    normals.push_back({n[0], n[1], n[2]});
    if (fail) return false;
    return Sec2DDoc::Compute();
  }
  std::vector<std::vector<double>> normals;
  bool fail = false;
};

class CountingTool : public Sec2DTool {
 public:
  using Sec2DTool::Sec2DTool;
  pmMetaDoc* CreateToolDoc(CTarvixDoc* doc) override { return AddToolDoc(new CountingDoc(this, doc)); }
};

using sectest::LoopEdge;
using sectest::LoopEdges;

// The unit direction of an edge.
void Direction(rwtklEdge* e, double* d) { e->GetDirection(d); }

constexpr double kL = 40.0, kW = 30.0, kT = 2.5;

class Sec2DToolGui : public sectest::ToolTest {
 protected:
  void SetUp() override {
    sectest::ToolTest::SetUp();
    vdDialog::SetModalRunner([this](vdDialog& d) {
      auto* method = dynamic_cast<vdSelectMethodDlg*>(&d);
      if (!method) return 2;
      ++methodDialogs;
      lastCaption = method->GetAnalysisName();
      return user ? user(*method) : 2;
    });
  }
  void TearDown() override {
    sectest::ToolTest::TearDown();
    vdDialog::SetModalRunner(nullptr);
  }
  void Open(const vdtest::Part& model) {
    ASSERT_NO_FATAL_FAILURE(OpenDocument(model, QStringLiteral("part.vd")));
    tools->AddTool(new CountingTool(&host));
    ActivateDocument();
    tool = static_cast<Sec2DTool*>(tools->FindTool(QStringLiteral("Section 2D")));
    ASSERT_NE(tool, nullptr);
    part = static_cast<CountingDoc*>(tool->FindDoc(doc.get()));
    ASSERT_NE(part, nullptr);
  }
  void OpenPlate() { Open(vdtest::MakePlate(kL, kW, kT)); }
  void Start() {
    tool->Run();
    panel = dynamic_cast<vdPanelDlgSectionPlane*>(part->GetSectionPlanePanel());
    ASSERT_NE(panel, nullptr);
  }
  // Point 1 typed into the Create Plane dialog in the mode, then OK.
  bool SetPlane(int mode, const QString& point1) { return sectest::TypePlane(panel, mode, point1); }
  void SetMethod(int choice, bool contact = false) {
    part->GetMethodDlg()->SetMethodChoice(choice);
    part->GetMethodDlg()->SetContactDistance(contact);
  }
  // The method dialog answered with Calculate after the user's choice.
  void ChooseInDialog(int choice, bool contact) {
    user = [choice, contact](vdSelectMethodDlg& d) {
      d.SetMethodChoice(choice);
      d.SetContactDistance(contact);
      return 1;
    };
    part->ChangeMethod();
  }
  // The plate cut across its length at x = 20: a W x T rectangle in the y-z plane.
  void CutPlateAcross() {
    ASSERT_TRUE(SetPlane(vdCreateSectionPlaneDlg::kYZ, QStringLiteral("20, 0, 0")));
    panel->Apply();
    ASSERT_TRUE(part->HasResults()) << messages.LastText().toStdString();
  }
  std::vector<double> Shown() {
    std::vector<double> v;
    for (const LoopEdge& e : LoopEdges(doc->GetSession())) v.push_back(e.edge->GetDisplayValue());
    return v;
  }
  size_t Runs() const { return part->normals.size(); }

  Sec2DTool* tool = nullptr;
  CountingDoc* part = nullptr;
  std::function<int(vdSelectMethodDlg&)> user;
  int methodDialogs = 0;
  QString lastCaption;
};

TEST_F(Sec2DToolGui, TheFirstStartShowsTheResolutionFineAndComputesNothing) {
  OpenPlate();
  Start();
  EXPECT_TRUE(part->IsRunning());
  EXPECT_TRUE(tool->IsRunning());
  EXPECT_FALSE(part->HasResults());
  EXPECT_TRUE(LoopEdges(doc->GetSession()).empty());
  EXPECT_EQ(Runs(), 0u);
  QString resolution;
  panel->GetResolutionName(&resolution);
  EXPECT_EQ(resolution, QStringLiteral("Fine"));
  EXPECT_EQ(part->GetResolutionLabel(), QStringLiteral("Profile Resolution"));
  QString label;
  tool->GetAreaLabel(&label);
  EXPECT_EQ(label, QStringLiteral("Length (mm)"));
  EXPECT_NE(part->GetMethodPanel(), nullptr);
  EXPECT_NE(part->GetColorBandPanel(), nullptr);
  EXPECT_NE(part->GetTransparencyPanel(), nullptr);
  EXPECT_EQ(messages.Count(), 0u) << messages.LastText().toStdString();
  // A second start in the same document says that the tool runs already.
  tool->Run();
  EXPECT_EQ(messages.LastText(), vdLoadString(61556));
  EXPECT_EQ(Runs(), 0u);
}

TEST_F(Sec2DToolGui, APlateCutAcrossByRayGivesTheThicknessOnTheLongEdgesAndTheWidthOnTheShort) {
  OpenPlate();
  Start();
  SetMethod(vdSelectMethodDlg::kRay);
  CutPlateAcross();
  EXPECT_EQ(messages.Count(), 0u) << messages.LastText().toStdString();
  const std::vector<LoopEdge> edges = LoopEdges(doc->GetSession());
  ASSERT_GT(edges.size(), 8u);
  int longEdges = 0, shortEdges = 0;
  for (const LoopEdge& e : edges) {
    double d[3], m[3];
    Direction(e.edge, d);
    e.edge->GetMidpoint(m);
    EXPECT_NEAR(m[0], 20.0, 1e-9);
    EXPECT_EQ(e.loop, 0);
    if (std::fabs(d[1]) > 0.999) {  // along the width: across it lies the thickness
      EXPECT_NEAR(e.edge->GetValue(), kT, 1e-6) << m[1] << " " << m[2];
      EXPECT_NEAR(e.edge->GetOppositeDistance(), kT, 1e-6);
      ++longEdges;
    } else {
      ASSERT_GT(std::fabs(d[2]), 0.999);
      EXPECT_NEAR(e.edge->GetValue(), kW, 1e-6) << m[1] << " " << m[2];
      ++shortEdges;
    }
    EXPECT_EQ(e.edge->GetDisplayValue(), e.edge->GetValue());
  }
  EXPECT_GT(longEdges, 0);
  EXPECT_GT(shortEdges, 0);
  double lo = 0, hi = 0;
  part->GetResultRange(&lo, &hi);
  EXPECT_NEAR(lo, kT, 1e-6);
  EXPECT_NEAR(hi, kW, 1e-6);
  EXPECT_EQ(Runs(), 1u);
  // The probe read-out: the picked edge's midpoint, value and the distance to the opposite wall.
  auto* view = part->GetActiveSectionView();
  if (!view) view = static_cast<Sec2DView*>(part->CreateView(nullptr));
  ASSERT_NE(view, nullptr);
  rwtklVector point;
  double value = -5, second = -5;
  EXPECT_FALSE(view->GetRegionValues(&point, &value, &second));  // nothing picked
  EXPECT_EQ(value, -5.0);
  rwtklEdge* along = nullptr;
  for (const LoopEdge& e : edges) {
    double d[3];
    Direction(e.edge, d);
    if (std::fabs(d[1]) > 0.999) along = e.edge;
  }
  ASSERT_NE(along, nullptr);
  view->SetPickedEdge(along);
  ASSERT_TRUE(view->GetRegionValues(&point, &value, &second));
  double m[3];
  along->GetMidpoint(m);
  EXPECT_EQ(point.x, m[0]);
  EXPECT_EQ(point.y, m[1]);
  EXPECT_EQ(point.z, m[2]);
  EXPECT_NEAR(value, kT, 1e-6);
  EXPECT_NEAR(second, value, 1e-9);
  // A model point reads the shown value of the nearest loop edge.
  EXPECT_NEAR(part->GetValueAt(rwtklVector(m)), kT, 1e-6);
  EXPECT_NEAR(part->GetValueAt(rwtklVector(20.0, 0.0, kT / 2)), kW, 1e-6);  // on the short edge
  // An edge without a value answers nothing.
  along->SetValue(-1.0);
  EXPECT_FALSE(view->GetRegionValues(&point, &value, &second));
}

TEST_F(Sec2DToolGui, APlateCutAcrossBySphereGivesTheThicknessAwayFromTheCorners) {
  OpenPlate();
  Start();
  SetMethod(vdSelectMethodDlg::kSphere, false);
  CutPlateAcross();
  int checked = 0;
  for (const LoopEdge& e : LoopEdges(doc->GetSession())) {
    double m[3];
    e.edge->GetMidpoint(m);
    // Corners at y = 0, W and z = 0, T: a circle at least T away from both ends is bounded by
    // the two long walls alone.
    const double fromCorner = std::min(m[1], kW - m[1]);
    if (fromCorner < kT) continue;
    EXPECT_NEAR(e.edge->GetValue(), kT, 0.011) << m[1] << " " << m[2];
    EXPECT_EQ(e.edge->GetDisplayValue(), e.edge->GetValue());  // diameter shown
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

TEST_F(Sec2DToolGui, ATubeCutAcrossGivesTheWallOnEveryHoleEdge) {
  const double ri = 8.0, ro = 10.0;
  const int sides = 12;
  Open(vdtest::MakeTube(ri, ro, 40.0, sides));
  Start();
  SetMethod(vdSelectMethodDlg::kRay);
  ASSERT_TRUE(SetPlane(vdCreateSectionPlaneDlg::kXY, QStringLiteral("0, 0, 20")));
  panel->Apply();
  ASSERT_TRUE(part->HasResults()) << messages.LastText().toStdString();
  const double wall = (ro - ri) * std::cos(M_PI / sides);
  int hole = 0;
  for (const LoopEdge& e : LoopEdges(doc->GetSession())) {
    if (e.loop == 0) continue;
    EXPECT_NEAR(e.edge->GetValue(), wall, 1e-6);
    ++hole;
  }
  EXPECT_GT(hole, sides - 1);
  double lo = 0, hi = 0;
  part->GetResultRange(&lo, &hi);
  EXPECT_NEAR(lo, wall, 1e-6);
}

TEST_F(Sec2DToolGui, APlaneOutsideTheModelSays141AndShowsThePlaneDefinitionAgain) {
  OpenPlate();
  Start();
  ASSERT_TRUE(SetPlane(vdCreateSectionPlaneDlg::kXY, QStringLiteral("0, 0, 50")));
  panel->Apply();
  EXPECT_FALSE(part->HasResults());
  EXPECT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.LastText(), vdLoadString(141));
  EXPECT_EQ(Runs(), 1u);  // a miss is not retried reversed
  EXPECT_TRUE(panel->GetCalculateButton()->isVisibleTo(panel));
  ASSERT_TRUE(SetPlane(vdCreateSectionPlaneDlg::kXY, QStringLiteral("0, 0, 1")));
  panel->Apply();
  EXPECT_TRUE(part->HasResults());
}

TEST_F(Sec2DToolGui, ARunWithoutResultIsRetriedReversedThen61554) {
  OpenPlate();
  Start();
  CutPlateAcross();
  part->fail = true;
  ASSERT_TRUE(SetPlane(vdCreateSectionPlaneDlg::kYZ, QStringLiteral("20, 0, 0")));  // drops the results
  part->normals.clear();
  panel->Apply();
  ASSERT_EQ(Runs(), 2u);
  EXPECT_EQ(part->normals[0][0], 1.0);
  EXPECT_EQ(part->normals[1][0], -1.0);
  EXPECT_EQ(messages.LastText(), vdLoadString(61554));
  EXPECT_FALSE(part->HasResults());
  EXPECT_TRUE(panel->GetCalculateButton()->isVisibleTo(panel));
}

TEST_F(Sec2DToolGui, CancelInTheProgressIsSilentAndShowsThePlaneAgain) {
  OpenPlate();
  Start();
  // The user cancels once the section's edges are being measured.
  const int windows = sectest::ApplyCancellingInSecondStage(
      panel, [this] { ASSERT_TRUE(SetPlane(vdCreateSectionPlaneDlg::kYZ, QStringLiteral("20, 0, 0"))); });
  EXPECT_GE(windows, 1);
  EXPECT_EQ(messages.Count(), 0u) << messages.LastText().toStdString();
  EXPECT_FALSE(part->HasResults());
  EXPECT_EQ(Runs(), 1u);
  EXPECT_TRUE(panel->GetCalculateButton()->isVisibleTo(panel));
  panel->Apply();
  EXPECT_TRUE(part->HasResults());
}

TEST_F(Sec2DToolGui, TheSameMethodComputesNothingAnotherRecomputesTheSphereResultOnlyReselects) {
  OpenPlate();
  Start();
  SetMethod(vdSelectMethodDlg::kRay);
  CutPlateAcross();
  ASSERT_EQ(Runs(), 1u);
  const std::vector<double> byRay = Shown();
  struct Step {
    const char* name;
    int choice;
    bool contact;
    size_t runs;  // section runs after the step
  };
  const Step steps[] = {
      {"ray again", vdSelectMethodDlg::kRay, false, 1},
      {"sphere", vdSelectMethodDlg::kSphere, false, 2},
      {"sphere again, diameter", vdSelectMethodDlg::kSphere, false, 2},
      {"sphere, contact distance", vdSelectMethodDlg::kSphere, true, 2},
      {"sphere, diameter", vdSelectMethodDlg::kSphere, false, 2},
      {"back to ray", vdSelectMethodDlg::kRay, false, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    ChooseInDialog(s.choice, s.contact);
    EXPECT_EQ(lastCaption, vdLoadString(61494));
    EXPECT_EQ(Runs(), s.runs);
    ASSERT_TRUE(part->HasResults());
    double lo = 0, hi = 0;
    part->GetResultRange(&lo, &hi);
    double mn = 1e9, mx = -1e9;
    for (const LoopEdge& e : LoopEdges(doc->GetSession())) {
      const double shown = e.edge->GetDisplayValue();
      const double expected =
          s.choice == vdSelectMethodDlg::kSphere && s.contact ? e.edge->GetOppositeDistance() : e.edge->GetValue();
      EXPECT_EQ(shown, expected < -1.0 ? -1.0 : expected);
      if (shown > 0) mn = std::min(mn, shown), mx = std::max(mx, shown);
    }
    // The statistics follow what is shown.
    EXPECT_EQ(lo, mn);
    EXPECT_EQ(hi, mx);
  }
  EXPECT_EQ(Shown(), byRay);
  // Cancel changes nothing.
  user = [](vdSelectMethodDlg& d) {
    d.SetMethodChoice(vdSelectMethodDlg::kSphere);
    return 2;
  };
  part->ChangeMethod();
  EXPECT_EQ(Runs(), 3u);
  EXPECT_EQ(messages.Count(), 0u) << messages.LastText().toStdString();
}

TEST_F(Sec2DToolGui, WithoutResultsTheSameMethodComputes) {
  OpenPlate();
  Start();
  SetMethod(vdSelectMethodDlg::kRay);
  ASSERT_TRUE(SetPlane(vdCreateSectionPlaneDlg::kYZ, QStringLiteral("20, 0, 0")));
  ChooseInDialog(vdSelectMethodDlg::kRay, false);
  EXPECT_EQ(Runs(), 1u);
  EXPECT_TRUE(part->HasResults());
}

TEST_F(Sec2DToolGui, AChildFrameSwitchStoresTheResultsAndTheNextStartRestoresThem) {
  OpenPlate();
  Start();
  SetMethod(vdSelectMethodDlg::kSphere, true);
  CutPlateAcross();
  const std::vector<double> before = Shown();
  double lo0, hi0;
  part->GetResultRange(&lo0, &hi0);
  tool->ClearActiveDocs();
  EXPECT_FALSE(part->IsRunning());
  EXPECT_FALSE(tool->IsRunning());
  EXPECT_TRUE(part->HasResults());
  EXPECT_TRUE(rwtklHasReserve(doc->GetSession(), 1));
  tool->Run();
  EXPECT_TRUE(part->IsRunning());
  ASSERT_TRUE(part->HasResults());
  EXPECT_EQ(Runs(), 1u);  // restored, not computed
  EXPECT_EQ(Shown(), before);
  double lo1, hi1;
  part->GetResultRange(&lo1, &hi1);
  EXPECT_EQ(lo1, lo0);
  EXPECT_EQ(hi1, hi0);
  EXPECT_EQ(messages.Count(), 0u) << messages.LastText().toStdString();
}

TEST_F(Sec2DToolGui, MovingThePlaneDropsTheResultsAndTheSectionFaces) {
  OpenPlate();
  Start();
  CutPlateAcross();
  panel->SetOffsetStepText(QStringLiteral("0.5"));
  EXPECT_TRUE(panel->StepPlane(1));
  EXPECT_FALSE(part->HasResults());
  EXPECT_TRUE(LoopEdges(doc->GetSession()).empty());
}

// ---- statistics, shown values, log, exchange block ------------------------------------------

TEST_F(Sec2DToolGui, StatisticsLeaveAnOuterEdgeAtZeroOutAndCountAnInnerOne) {
  const double ri = 8.0, ro = 10.0;
  Open(vdtest::MakeTube(ri, ro, 40.0, 12));
  Start();
  SetMethod(vdSelectMethodDlg::kRay);
  ASSERT_TRUE(SetPlane(vdCreateSectionPlaneDlg::kXY, QStringLiteral("0, 0, 20")));
  panel->Apply();
  ASSERT_TRUE(part->HasResults());
  const std::vector<LoopEdge> edges = LoopEdges(doc->GetSession());
  rwtklEdge* outer = nullptr;
  rwtklEdge* inner = nullptr;
  for (const LoopEdge& e : edges) (e.loop == 0 ? outer : inner) = e.edge;
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  struct Case {
    const char* name;
    double outerValue, innerValue;
    bool zeroCounted;
  };
  const Case cases[] = {
      {"outer edge at 0", 0.0, -1, false},
      {"inner edge at 0", -1, 0.0, true},
      {"both at 0", 0.0, 0.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const LoopEdge& e : edges) e.edge->SetDisplayValue(e.edge->GetValue());
    if (c.outerValue >= 0) outer->SetDisplayValue(c.outerValue);
    if (c.innerValue >= 0) inner->SetDisplayValue(c.innerValue);
    double sum = 0.0, mn = 1e9;
    int count = 0;
    for (const LoopEdge& e : edges) {
      const double v = e.edge->GetDisplayValue();
      if (e.loop == 0 ? v > 0.0 : v >= 0.0) sum += v, ++count, mn = std::min(mn, v);
    }
    part->ComputeStatistics();
    double lo = -1, hi = -1;
    part->GetResultRange(&lo, &hi);
    EXPECT_EQ(lo == 0.0, c.zeroCounted);
    EXPECT_EQ(lo, mn);
    EXPECT_DOUBLE_EQ(part->GetAverageValue(), sum / count);
  }
}

TEST_F(Sec2DToolGui, WithoutACountedEdgeTheRangeIsEmpty) {
  OpenPlate();
  Start();
  part->ComputeStatistics();  // no section yet
  double lo = -1, hi = -1;
  part->GetResultRange(&lo, &hi);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 0.0);
  EXPECT_EQ(part->GetAverageValue(), 0.0);
  EXPECT_EQ(part->GetMinimum(), 1e9);
  EXPECT_EQ(part->GetMaximum(), -1e9);
}

TEST_F(Sec2DToolGui, SelectEdgeValuesShowsTheContactDistanceOnlyForTheSphere) {
  OpenPlate();
  Start();
  SetMethod(vdSelectMethodDlg::kSphere, false);
  CutPlateAcross();
  const std::vector<LoopEdge> edges = LoopEdges(doc->GetSession());
  // An edge whose contact distance differs from its diameter shows which one is chosen.
  bool differs = false;
  for (const LoopEdge& e : edges) differs |= std::fabs(e.edge->GetOppositeDistance() - e.edge->GetValue()) > 1e-3;
  ASSERT_TRUE(differs);
  struct Case {
    int choice;
    bool contact;
    bool showsContact;
  };
  const Case cases[] = {{vdSelectMethodDlg::kSphere, true, true},
                        {vdSelectMethodDlg::kSphere, false, false},
                        {vdSelectMethodDlg::kRay, true, false},
                        {vdSelectMethodDlg::kRay, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.choice << " " << c.contact);
    SetMethod(c.choice, c.contact);
    part->SelectEdgeValues();
    for (const LoopEdge& e : edges)
      EXPECT_EQ(e.edge->GetDisplayValue(), c.showsContact ? e.edge->GetOppositeDistance() : e.edge->GetValue());
  }
}

TEST_F(Sec2DToolGui, TheMethodAndDisplayOptionGoToTheLog) {
  vdSetProgramFolder(dir.path());
  {
    QFile settings(dir.filePath("debug.hvs"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(dir.path().toUtf8() + "\n\n");
  }
  OpenPlate();
  vdLogOpen(dir.filePath("part.vd"));
  Start();
  struct Case {
    int choice;
    bool contact;
    const char* lines;
  };
  const Case cases[] = {
      {vdSelectMethodDlg::kRay, false, "Method: Ray\nDisplay Option: Diameter\n"},
      {vdSelectMethodDlg::kSphere, true, "Method: Sphere\nDisplay Option: Contact Distance\n"},
      {vdSelectMethodDlg::kMultiRay, false, "Display Option: Diameter\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    SetMethod(c.choice, c.contact);
    QFile before(vdLogPath());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const qint64 from = before.size();
    before.close();
    part->LogParameters();
    QFile after(vdLogPath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Each entry is "<date>\t<time>\t<text>".
    QString added;
    for (const QString& line : QString::fromUtf8(after.readAll().mid(from)).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      added += line.section(QLatin1Char('\t'), 2) + QLatin1Char('\n');
    EXPECT_EQ(added, QString::fromLatin1(c.lines));
  }
  vdLogClose();
  vdSetProgramFolder(QString());
}

TEST_F(Sec2DToolGui, TheExchangeBlockHoldsThePlaneTheContactChoiceAndTheBand) {
  OpenPlate();
  Start();
  SetMethod(vdSelectMethodDlg::kSphere, true);
  CutPlateAcross();
  const auto i32 = [](const unsigned char* at) {
    return static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
  };
  for (const bool contact : {true, false}) {
    SCOPED_TRACE(contact);
    part->GetMethodDlg()->SetContactDistance(contact);
    rwtklImpExpData record;
    std::fill(std::begin(record.m_section->m_partA), std::end(record.m_section->m_partA), 0xAB);
    part->WriteExportParameters(&record);
    const unsigned char* a = record.m_section->m_partA;
    EXPECT_EQ(i32(a), contact ? 1 : 0);
    for (int i = 4; i < 20; ++i) EXPECT_EQ(a[i], 0) << i;
    EXPECT_EQ(i32(record.m_section->m_partB), vdCreateSectionPlaneDlg::kYZ);
    EXPECT_EQ(i32(record.m_section->m_partB + 40), 3);  // Fine
  }
}

}  // namespace

// ---- progress ----------------------------------------------------------------------------------

namespace {

TEST(Sec2DProgress, ThePercentIsTruncatedWithinTheRangeAndZeroForNoTotal) {
  const struct {
    int count, total, stage, processing;
  } cases[] = {
      {0, 0, 0, 0},      {5, 0, 0, 0},        {7, -3, 0, 0},     {0, 100, 0, 0},     {9, 100, 9, -1},
      {10, 100, 10, 10}, {19, 100, 19, -1},   {20, 100, 20, 20}, {99, 100, 99, -1},  {100, 100, 100, 100},
      {150, 100, 100, 100}, {1, 3, 33, -1},   {2, 3, 66, -1},    {3, 3, 100, 100},   {-4, 10, 0, 0},
      {1, 10, 10, 10},   {29, 290, 10, 10},   {30, 290, 10, 10}, {58, 290, 20, 20},  {57, 290, 19, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " of " << c.total);
    EXPECT_EQ(Sec2DStagePercent(c.count, c.total), c.stage);
    EXPECT_EQ(Sec2DProcessingPercent(c.count, c.total), c.processing);
  }
}

TEST(Sec2DProgress, WithoutARunTheCallbackStopsTheToolkit) {
  for (int stage = 0; stage < 4; ++stage) EXPECT_EQ(Sec2DProgressCallback(stage, 10), 0) << stage;
}

}  // namespace

// ---- diagnostic tables ------------------------------------------------------------------------

namespace {

QByteArray Golden(const char* name) {
  QFile f(QStringLiteral(VD_SEC2D_GOLDEN_DIR "/") + QString::fromLatin1(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing golden file");
}

using sectest::FileBytes;

// A loop through the points, one edge per side with the given values and ids 0, 1, ...; or,
// without values, points only (no edge list).
rwtklLoop* MakeLoop(int id, const std::vector<std::vector<double>>& points, const std::vector<double>& values) {
  auto* loop = new rwtklLoop();
  loop->SetIndex(id);
  loop->SetClosed(1);
  for (const auto& p : points) loop->AddPoint(new rwtklLoopPoint(p[0], p[1], p[2]));
  for (size_t i = 0; i < values.size(); ++i) {
    const auto& a = points[i];
    const auto& b = points[(i + 1) % points.size()];
    auto* edge = new rwtklEdge(a.data(), b.data(), static_cast<int>(i));
    edge->SetId(static_cast<int>(i));
    edge->SetValue(values[i]);
    loop->AddEdge(edge);
  }
  return loop;
}

class Sec2DTablesGui : public Sec2DToolGui {
 protected:
  // The plate with the plane z = 1 and, in place of a run, two section faces made by hand:
  // face 0 with an outer triangle (2.5, 0, not computed) and a hole triangle (1.25, 0, 3), face 1
  // with an outer loop of four points and no edges yet.
  void MakeSections() {
    OpenPlate();
    Start();
    SetMethod(vdSelectMethodDlg::kRay);
    ASSERT_TRUE(SetPlane(vdCreateSectionPlaneDlg::kXY, QStringLiteral("20, 15, 1")));
    rwtklLibBody* body = rwtklGetBody(doc->GetSession(), 0);
    ASSERT_NE(body, nullptr);
    rwtklSectionFace* face = body->AddSectionFace();
    face->SetOuterLoop(MakeLoop(0, {{0, 0, 1}, {10, 0, 1}, {0, 10, 1}}, {2.5, 0.0, -2.0}));
    face->AddInnerLoop(MakeLoop(1, {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}}, {1.25, 0.0, 3.0}));
    rwtklSectionFace* bare = body->AddSectionFace();
    bare->SetOuterLoop(MakeLoop(0, {{20, 0, 1}, {21, 0, 1}, {21, 1, 1}, {20, 1, 1}}, {}));
    part->SelectEdgeValues();
    part->ComputeStatistics();
  }
  // Debug mode with the dumps in the test folder, named after the model "plate".
  void DebugOn() {
    vdSetProgramFolder(dir.path());
    QFile settings(dir.filePath("debug.hvs"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(dir.path().toUtf8() + "\n\n");
    settings.close();
    vdSetActiveModelNameSource([] { return QStringLiteral("plate"); });
  }
  void TearDown() override {
    vdSetActiveModelNameSource(nullptr);
    vdSetProgramFolder(QString());
    Sec2DToolGui::TearDown();
  }
};

TEST_F(Sec2DTablesGui, BothTablesMatchTheirGoldenFilesInAnyLocale) {
  MakeSections();
  double lo = -1, hi = -1;
  part->GetResultRange(&lo, &hi);
  EXPECT_EQ(lo, 0.0);  // the hole's edge at 0 counts, the outer one does not
  EXPECT_EQ(hi, 3.0);
  EXPECT_EQ(part->GetAverageValue(), (2.5 + 1.25 + 0.0 + 3.0) / 4);
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  // A comma locale where the machine has one: the tables keep their points.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "de_DE");
  QByteArray edges, loops;
  part->BuildDebugTables(&edges, &loops);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(edges.toStdString(), Golden("plate.sec2d").toStdString());
  EXPECT_EQ(loops.toStdString(), Golden("plate.sec2dl").toStdString());
}

TEST_F(Sec2DTablesGui, WithTheDebugSwitchOnTheRunWritesBothTablesWhole) {
  DebugOn();
  MakeSections();
  const QString edgesPath = vdDebugSec2dPath(), loopsPath = vdDebugSec2dlPath();
  ASSERT_EQ(edgesPath, dir.filePath("plate.sec2d"));
  ASSERT_EQ(loopsPath, dir.filePath("plate.sec2dl"));
  part->WriteDebugTables();
  EXPECT_EQ(FileBytes(edgesPath).toStdString(), Golden("plate.sec2d").toStdString());
  EXPECT_EQ(FileBytes(loopsPath).toStdString(), Golden("plate.sec2dl").toStdString());
  // A real run writes them too, and no temporary file stays beside them.
  ASSERT_TRUE(SetPlane(vdCreateSectionPlaneDlg::kYZ, QStringLiteral("20, 0, 0")));
  panel->Apply();
  ASSERT_TRUE(part->HasResults());
  QByteArray edges, loops;
  part->BuildDebugTables(&edges, &loops);
  EXPECT_EQ(FileBytes(edgesPath), edges);
  EXPECT_EQ(FileBytes(loopsPath), loops);
  EXPECT_TRUE(edges.startsWith("Method\t\t\t: Ray-Method\nSphere Accuracy\t\t: 0.01000\nPlane Creation\t\t: YZ Plane\n"));
  QStringList names = QDir(dir.path()).entryList({QStringLiteral("plate*")}, QDir::Files);
  names.sort();
  EXPECT_EQ(names.join(QLatin1Char(' ')), QStringLiteral("plate.sec2d plate.sec2dl"));
}

TEST_F(Sec2DTablesGui, ATableThatCannotBeWrittenLeavesTheOtherAndTheRunAlone) {
  DebugOn();
  for (const char* blocked : {"plate.sec2d", "plate.sec2dl"}) {
    SCOPED_TRACE(blocked);
    QFile::remove(dir.filePath("plate.sec2d"));
    QFile::remove(dir.filePath("plate.sec2dl"));
    // A folder where the table should go: it cannot be replaced by a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(blocked)));
    tools.reset();
    doc.reset();
    OpenPlate();
    Start();
    ASSERT_TRUE(SetPlane(vdCreateSectionPlaneDlg::kYZ, QStringLiteral("20, 0, 0")));
    panel->Apply();
    EXPECT_TRUE(part->HasResults());
    EXPECT_EQ(messages.Count(), 0u) << messages.LastText().toStdString();
    QByteArray edges, loops;
    part->BuildDebugTables(&edges, &loops);
    const bool edgesBlocked = std::string(blocked) == "plate.sec2d";
    EXPECT_EQ(FileBytes(dir.filePath("plate.sec2dl")), edgesBlocked ? loops : QByteArray());
    EXPECT_EQ(FileBytes(dir.filePath("plate.sec2d")), edgesBlocked ? QByteArray() : edges);
    EXPECT_TRUE(QFileInfo(dir.filePath(QString::fromLatin1(blocked))).isDir());
    ASSERT_TRUE(QDir(dir.path()).rmdir(QString::fromLatin1(blocked)));
  }
}

}  // namespace

namespace {

// An import as the exchange reader leaves it: the section faces are in the session (here made by
// hand, cut with the plane x = const), the block holds an XY plane state and the contact choice.
TEST_F(Sec2DTablesGui, AnImportStartsWithTheStoredChoiceAndThePlaneNormalOfTheFirstSectionFace) {
  for (const int contact : {1, 0}) {
    SCOPED_TRACE(contact);
    tools.reset();
    doc.reset();
    OpenPlate();
    rwtklLibBody* body = rwtklGetBody(doc->GetSession(), 0);
    rwtklSectionFace* face = body->AddSectionFace();  // plane normal (1, 0, 0)
    face->SetOuterLoop(MakeLoop(0, {{20, 0, 0}, {20, 30, 0}, {20, 30, 2.5}, {20, 0, 2.5}}, {2.5, 30.0, 2.5, 30.0}));
    double normal[3] = {0, 0, 0};
    face->GetPlaneNormal(normal);
    ASSERT_EQ(normal[0], 1.0);
    rwtklImpExpData record;
    unsigned char* a = record.m_section->m_partA;
    a[0] = static_cast<unsigned char>(contact);
    unsigned char* b = record.m_section->m_partB;
    b[0] = vdCreateSectionPlaneDlg::kXY;  // mode, points 0, resolution Fine
    b[40] = 3;
    part->ReadImportParameters(&record);
    EXPECT_TRUE(part->IsRunning());
    EXPECT_TRUE(part->HasResults());
    EXPECT_EQ(part->GetMethodDlg()->IsContactDistance(), contact == 1);
    panel = dynamic_cast<vdPanelDlgSectionPlane*>(part->GetSectionPlanePanel());
    ASSERT_NE(panel, nullptr);
    double n[3] = {0, 0, 0};
    panel->GetPlaneNormal(n);
    EXPECT_EQ(n[0], 1.0);
    EXPECT_EQ(n[1], 0.0);
    EXPECT_EQ(n[2], 0.0);
    double origin[3] = {0, 0, 0};
    panel->GetPlanePoint(origin);
    EXPECT_EQ(origin[0], 20.0);  // the first point of the first face's outer loop
    EXPECT_EQ(origin[1], 0.0);
    EXPECT_EQ(origin[2], 0.0);
    // (Without the application's import mode the panel's plane set-up then drops the faces as a
    // moved plane does; the whole import road keeps them: Sec2DExchangeGui.)
    EXPECT_EQ(Runs(), 0u);
  }
}

}  // namespace

namespace {

// A table whose write fails part way (the file-size limit of the process) keeps the old table
// whole: the new text goes to a temporary file that is renamed only when complete.
TEST_F(Sec2DTablesGui, ATableThatFailsHalfwayKeepsTheOldOneWhole) {
  DebugOn();
  OpenPlate();
  Start();
  ASSERT_TRUE(SetPlane(vdCreateSectionPlaneDlg::kYZ, QStringLiteral("20, 0, 0")));
  panel->Apply();
  ASSERT_TRUE(part->HasResults());
  QByteArray edges, loops;
  part->BuildDebugTables(&edges, &loops);
  constexpr rlim_t kLimit = 4096;
  ASSERT_GT(edges.size(), static_cast<int>(kLimit));
  const QByteArray old(3 * kLimit, 'p');
  for (const char* name : {"plate.sec2d", "plate.sec2dl"}) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(old), old.size());
  }
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = kLimit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  part->WriteDebugTables();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(FileBytes(dir.filePath("plate.sec2d")), old);
  // The loop table is short enough: it is replaced.
  ASSERT_LT(loops.size(), static_cast<int>(kLimit));
  EXPECT_EQ(FileBytes(dir.filePath("plate.sec2dl")), loops);
  QStringList names = QDir(dir.path()).entryList({QStringLiteral("plate*")}, QDir::Files | QDir::Hidden);
  names.sort();
  EXPECT_EQ(names.join(QLatin1Char(' ')), QStringLiteral("plate.sec2d plate.sec2dl"));
}

}  // namespace

namespace {

// The tool's region list finds its regions in the running analysis' section: runs of loop
// edges below the cut-off, each on its wall, facing across it.
TEST_F(Sec2DToolGui, TheRegionListFindsTheThinWallsOfTheSection) {
  OpenPlate();
  Start();
  SetMethod(vdSelectMethodDlg::kRay);
  CutPlateAcross();
  vdICriticalRegionList* list = tool->GetCriticalRegionList();
  ASSERT_NE(list, nullptr);
  list->FindBelow(static_cast<float>(kT + 1.0));
  ASSERT_EQ(list->GetCount(), 2);  // the two long walls; the ends read W
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto* region = dynamic_cast<sec2dCriticalRegion*>(list->GetAt(i));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->GetLoopIndex(), -1);  // the outer loop
    EXPECT_EQ(region->GetSectionFaceIndex(), 0);
    EXPECT_EQ(region->GetBodyIndex(), 0);
    EXPECT_NEAR(region->GetArea(), kW, 1e-6);  // the wall's length
    ASSERT_NE(region->GetExtremeEdge(), nullptr);
    EXPECT_NEAR(region->GetExtremeEdge()->GetValue(), kT, 1e-6);
    double point[3], normal[3];
    ASSERT_TRUE(region->GetLocation(point, normal));
    EXPECT_NEAR(point[0], 20.0, 1e-9);
    EXPECT_NEAR(std::fabs(normal[2]), 1.0, 1e-9);  // across the thickness
    double planeNormal[3] = {0, 0, 0};
    region->Select(planeNormal);
    EXPECT_EQ(planeNormal[0], 1.0);  // the panel's plane while the tool runs
  }
  list->Clear();
}

}  // namespace

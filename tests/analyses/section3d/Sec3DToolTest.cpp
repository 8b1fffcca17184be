// Section Thickness as the application runs it, without a 3-D view: the start shows the plane
// and computes nothing; Calculate cuts the plate and gives every section triangle its wall
// distance; a plane outside the model, a failed run, a moved plane, the reset with snapshot and
// the rerun; the exchange block, the band areas and the diagnostic table.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "common/vdDebugLog.h"
#include "vdSeams.h"
#include "dialogs/vdCreateSectionPlaneDlg.h"
#include "display/Sec3DColorBand.h"
#include "display/vdBandAreaRows.h"
#include "document/CTarvixDoc.h"
#include "framework/vdToolRegistry.h"
#include "framework/vdToolRegistryHost.h"
#include "io/rwtklImpExpData.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "panels/vdPanelDlgSectionPlane.h"
#include "section3d/Sec3DDoc.h"
#include "section3d/Sec3DTool.h"
#include "sections/rwtklSectionFace.h"
#include "common/vdMultiProgressIndicator.h"
#include "common/vdProgressRun.h"
#include "../section/SecTestSupport.h"
#include "vdAnalysisTools.h"
#include "vdMessageBox.h"
#include "vdStrings.h"
#include "vdTestApp.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

// A part whose computation always fails and counts its calls (and the normals it saw).
class FailingDoc : public Sec3DDoc {
 public:
  using Sec3DDoc::Sec3DDoc;
  // Records the z component of the plane normal at the moment of each call, so a normal flipped
  // between two attempts shows up as 1 and then -1. If there is no panel, the entry stays 0 and
  // the call is still counted.
  bool Compute() override {
    double n[3] = {0, 0, 0};
    if (GetSectionPlanePanel()) GetSectionPlanePanel()->GetPlaneNormal(n);
    normals.push_back(n[2]);
    return false;
  }
  // One entry per Compute call in call order, so the size doubles as the number of attempts.
  std::vector<double> normals;
};

// Hands out a FailingDoc in place of the normal part; this is what makes the downcast to
// FailingDoc in the failed-run test valid.
class FailingTool : public Sec3DTool {
 public:
  using Sec3DTool::Sec3DTool;
  pmMetaDoc* CreateToolDoc(CTarvixDoc* doc) override { return AddToolDoc(new FailingDoc(this, doc)); }
};

// Band rows held in memory: the values are the row boundaries, and the areas collect what
// ComputeBandAreas adds to each row.
struct Rows : vdBandAreaRows {
  // The areas are sized from the member, not from the moved-from argument. This relies on values
  // being declared before areas, because members are initialised in declaration order.
  explicit Rows(std::vector<double> v) : values(std::move(v)), areas(values.size(), 0.0) {}
  int GetCount() const override { return static_cast<int>(values.size()); }
  double GetValue(int row) const override { return values[static_cast<size_t>(row)]; }
  // Accumulates, so a Rows object used for a second measurement would keep the first one's areas.
  void AddArea(int row, double area) override { areas[static_cast<size_t>(row)] += area; }
  std::vector<double> values, areas;
};

// The thickness is the smallest dimension, so it limits the wall distance: at most 1.25, reached
// on the mid-plane z = 1.25. A section parallel to XY has the area 40 x 30 = 1200.
constexpr double kLx = 40.0, kLy = 30.0, kLz = 2.5;

class Sec3DToolGui : public sectest::ToolTest {
 protected:
  // Loads the plate and finds the tool and its part. The tools are registered before the document
  // is activated, and the part is looked up only afterwards. With failing set, FailingTool is the
  // only tool registered here; otherwise the standard set is created and searched by name.
  void Open(bool failing = false) {
    ASSERT_NO_FATAL_FAILURE(OpenDocument(vdtest::MakePlate(kLx, kLy, kLz), QStringLiteral("plate.vd")));
    pmMetaTool* tool = failing ? new FailingTool(&host) : nullptr;
    if (tool)
      tools->AddTool(tool);
    else
      vdCreateAnalysisTools(&host, tools.get());
    ActivateDocument();
    if (!tool) tool = tools->FindTool(QStringLiteral("Section Thickness"));
    ASSERT_NE(tool, nullptr);
    part = static_cast<Sec3DDoc*>(tool->FindDoc(doc.get()));
    ASSERT_NE(part, nullptr);
    sec3d = static_cast<Sec3DTool*>(tool);
  }
  // Needs Open first, since it uses sec3d and part. The panel is fetched after Run and kept for
  // the rest of the test.
  void Start() {
    sec3d->Run();
    panel = dynamic_cast<vdPanelDlgSectionPlane*>(part->GetSectionPlanePanel());
    ASSERT_NE(panel, nullptr);
  }
  // Point 1 typed into the Create Plane dialog in the mode, then OK.
  bool SetPlane(int mode, const QString& point1) { return sectest::TypePlane(panel, mode, point1); }
  // Collected from the session on every call, so a call after the plane has moved reflects the
  // dropped section instead of an old list.
  std::vector<rwtklLibFacet*> SectionFacets() { return sectest::SectionFacets(doc->GetSession()); }

  Sec3DTool* sec3d = nullptr;
  Sec3DDoc* part = nullptr;
};

TEST_F(Sec3DToolGui, StartShowsTheXYPlaneThroughTheModelCentreAndComputesNothing) {
  Open();
  Start();
  EXPECT_TRUE(part->IsRunning());
  EXPECT_FALSE(part->HasResults());
  EXPECT_TRUE(SectionFacets().empty());
  // The start values differ from every expected result, so a getter that writes nothing fails the
  // checks.
  double p[3] = {-1, -1, -1}, n[3] = {0, 0, 0};
  panel->GetPlanePoint(p);
  panel->GetPlaneNormal(n);
  EXPECT_NEAR(p[0], kLx / 2, 1e-6);
  EXPECT_NEAR(p[1], kLy / 2, 1e-6);
  EXPECT_NEAR(p[2], kLz / 2, 1e-6);
  EXPECT_EQ(n[2], 1.0);
  QString type;
  panel->GetPlaneTypeText(&type);
  EXPECT_EQ(type, QStringLiteral("XY Plane"));
  EXPECT_EQ(messages.Count(), 0u);
  // A second start in the same document says that the tool runs already.
  sec3d->Run();
  EXPECT_EQ(messages.LastText(), vdLoadString(61556));
}

TEST_F(Sec3DToolGui, CalculateGivesEachSectionTriangleItsDistanceToTheNearestWall) {
  Open();
  Start();
  // Mode 0 is the XY plane. At z = 1 the distances to bottom and top differ (1.0 and 1.5), so
  // taking the wrong one of the two would be noticed.
  ASSERT_TRUE(SetPlane(0, QStringLiteral("0, 0, 1")));
  panel->Apply();
  ASSERT_TRUE(part->HasResults());
  EXPECT_EQ(messages.Count(), 0u);
  const std::vector<rwtklLibFacet*> facets = SectionFacets();
  ASSERT_GT(facets.size(), 10u);
  double minimum = 1e9, maximum = -1e9, sum = 0.0;
  int valued = 0;
  for (rwtklLibFacet* f : facets) {
    double c[3];
    f->GetCentroid(c);
    EXPECT_NEAR(c[2], 1.0, 1e-9);
    // The nearest of the six walls of the box. A centroid at (0.4, 15, 1) gives 0.4 from the side
    // face; one at (20, 15, 1) gives 1.0 from the bottom.
    const double expected = std::min({c[0], kLx - c[0], c[1], kLy - c[1], c[2], kLz - c[2]});
    const double v = f->GetValue();
    // Zero means that the triangle got no value. That is accepted only very close to a wall, and
    // such triangles stay out of the minimum, maximum and average below.
    if (v == 0.0) {
      EXPECT_LT(expected, 0.0201);
      continue;
    }
    // The toolkit's search is at most its minimum thickness (0.01) above the true distance.
    EXPECT_GE(v, expected - 1e-5);
    EXPECT_LE(v, expected + 0.01);
    minimum = std::min(minimum, v);
    maximum = std::max(maximum, v);
    sum += v;
    ++valued;
  }
  double lo = 0, hi = 0;
  part->GetResultRange(&lo, &hi);
  // The range ends are picked from the stored values, so they must match exactly; the average is a
  // computed sum and gets a small tolerance.
  EXPECT_EQ(lo, minimum);
  EXPECT_EQ(hi, maximum);
  EXPECT_NEAR(part->GetAverageValue(), sum / valued, 1e-12);
  // With results, Calculate computes nothing more.
  const size_t count = facets.size();
  panel->OnCalculate();
  EXPECT_EQ(SectionFacets().size(), count);
}

TEST_F(Sec3DToolGui, APlaneOutsideTheModelSays141AndKeepsThePlaneDefinition) {
  Open();
  Start();
  ASSERT_TRUE(SetPlane(0, QStringLiteral("0, 0, 50")));
  panel->Apply();
  EXPECT_FALSE(part->HasResults());
  EXPECT_EQ(messages.LastText(), vdLoadString(141));
  // isVisibleTo asks whether the button would show if the panel did, so the check works although
  // the panel itself may not be on screen.
  EXPECT_TRUE(panel->GetCalculateButton()->isVisibleTo(panel));
  // The same plane moved into the part computes.
  ASSERT_TRUE(SetPlane(0, QStringLiteral("0, 0, 1.25")));
  panel->Apply();
  EXPECT_TRUE(part->HasResults());
}

TEST_F(Sec3DToolGui, AFailedRunIsRetriedOnceWithTheReversedNormalThen61560) {
  Open(true);
  Start();
  panel->Apply();
  auto* failing = static_cast<FailingDoc*>(part);
  // Both entries are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(failing->normals.size(), 2u);
  EXPECT_EQ(failing->normals[0], 1.0);
  EXPECT_EQ(failing->normals[1], -1.0);
  EXPECT_EQ(messages.LastText(), vdLoadString(61560));
  EXPECT_FALSE(part->HasResults());
}

TEST_F(Sec3DToolGui, WithoutAPlaneTheRunFailsWith61560AndNothingIsRead) {
  Open();
  Start();
  panel->DeletePlane();
  // The sevens show that GetPlanePoint leaves the caller's array alone when there is no plane.
  double p[3] = {7, 7, 7};
  panel->GetPlanePoint(p);
  EXPECT_EQ(p[0], 7.0);
  EXPECT_FALSE(panel->StepPlane(1));
  panel->Apply();
  EXPECT_EQ(messages.LastText(), vdLoadString(61560));
  EXPECT_FALSE(part->HasResults());
}

TEST_F(Sec3DToolGui, MovingThePlaneDropsResultsAndSectionFaces) {
  Open();
  Start();
  panel->Apply();
  ASSERT_TRUE(part->HasResults());
  // One step of 0.5 takes the plane from z = 1.25 to 1.75, still inside the plate, so the results
  // go because of the move and not because the plane left the model.
  panel->SetOffsetStepText(QStringLiteral("0.5"));
  EXPECT_TRUE(panel->StepPlane(1));
  EXPECT_FALSE(part->HasResults());
  EXPECT_TRUE(SectionFacets().empty());
  double p[3];
  panel->GetPlanePoint(p);
  EXPECT_NEAR(p[2], kLz / 2 + 0.5, 1e-6);
  float offset = 0;
  panel->GetOffset(&offset);
  EXPECT_FLOAT_EQ(offset, 0.5f);
}

TEST_F(Sec3DToolGui, AwayAndBackRestoresTheResultsWithoutComputing) {
  Open();
  Start();
  panel->Apply();
  ASSERT_TRUE(part->HasResults());
  // Values are copied rather than facet pointers, so the comparison does not depend on the facets
  // surviving the reset and the new start.
  std::vector<double> before;
  for (rwtklLibFacet* f : SectionFacets()) before.push_back(f->GetValue());
  part->ResetAnalysis();
  EXPECT_FALSE(part->IsRunning());
  EXPECT_TRUE(part->HasResults());
  sec3d->Run();
  EXPECT_TRUE(part->IsRunning());
  ASSERT_TRUE(part->HasResults());
  std::vector<double> after;
  for (rwtklLibFacet* f : SectionFacets()) after.push_back(f->GetValue());
  // Exact comparison, including the order and number of the triangles.
  EXPECT_EQ(after, before);
  EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(Sec3DToolGui, ExchangeBlockHoldsThePlaneStateAZeroRecordAndTheBand) {
  Open();
  Start();
  // These coordinates are exactly representable as float, which allows the exact comparisons
  // below.
  ASSERT_TRUE(SetPlane(0, QStringLiteral("1.5, 2, 1")));
  panel->Apply();
  ASSERT_TRUE(part->HasResults());
  rwtklImpExpData record;
  // Filled with a non-zero pattern first, so the zeros found at the end must have been written by
  // the export.
  std::fill(std::begin(record.m_section->m_partA), std::end(record.m_section->m_partA), 0xAB);
  part->WriteExportParameters(&record);
  const unsigned char* b = record.m_section->m_partB;
  // Puts a little-endian integer together byte by byte, independent of alignment and host byte
  // order. The top byte is made unsigned before the shift because a value of 128 or more would
  // overflow a signed int.
  const auto i32 = [](const unsigned char* at) {
    return static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
  };
  // Copies the bits with memcpy, since reading the integer through a float pointer would break the
  // aliasing rules.
  const auto f32 = [&](const unsigned char* at) {
    const uint32_t u = static_cast<uint32_t>(i32(at));
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  };
  EXPECT_EQ(i32(b), 0);                // XY
  EXPECT_EQ(f32(b + 4), 1.5f);         // Point 1
  EXPECT_EQ(f32(b + 8), 2.0f);
  EXPECT_EQ(f32(b + 12), 1.0f);
  EXPECT_EQ(f32(b + 16), 0.0f);        // Points 2 and 3: not written outside three-point mode
  // The offset follows from the layout: 4 bytes for the mode plus three points of three 4-byte
  // floats, 4 + 36 = 40.
  EXPECT_EQ(i32(b + 40), 2);           // Medium
  for (unsigned char c : record.m_section->m_partA) EXPECT_EQ(c, 0);
}

TEST_F(Sec3DToolGui, BandAreasSplitTheSectionAtTheRowBoundariesWithinTheTolerance) {
  Open();
  Start();
  panel->Apply();
  ASSERT_TRUE(part->HasResults());
  double total = 0.0, below1 = 0.0, upTo1 = 0.0;
  for (rwtklLibFacet* f : SectionFacets()) {
    total += f->GetArea();
    if (f->GetValue() < 1.0 - 0.005) below1 += f->GetArea();
    // The two sums differ by the area of triangles reading from 0.995 up to, but not including,
    // 1.005. The check that upTo1 is larger therefore requires some triangles to lie in that
    // tolerance zone.
    if (f->GetValue() < 1.0 + 0.005) upTo1 += f->GetArea();
  }
  Sec3DColorBand band(doc->GetSession());
  // Row 0 takes the values up to the boundary at 1 and row 1 the rest, because on the mid-plane no
  // value gets near 2.
  Rows rows({0.0, 1.0, 2.0});
  band.ComputeBandAreas(rows);
  EXPECT_NEAR(band.GetTotalArea(), kLx * kLy, 1e-6 * kLx * kLy);
  EXPECT_NEAR(band.GetTotalArea(), total, 1e-9);
  // A value within the tolerance of a boundary counts below it.
  EXPECT_NEAR(rows.areas[0], upTo1, 1e-9);
  EXPECT_GT(upTo1, below1);  // the plate's middle reads 1.25 > 1; its rim below
  EXPECT_NEAR(rows.areas[1], total - upTo1, 1e-9);
  // Without rows nothing is measured and the total is 0.
  Rows none({});
  band.ComputeBandAreas(none);
  EXPECT_EQ(band.GetTotalArea(), 0.0);
}

TEST_F(Sec3DToolGui, DiagnosticTableListsEveryTriangleAndCountsTheValuedOnes) {
  Open();
  Start();
  ASSERT_TRUE(SetPlane(0, QStringLiteral("20, 15, 1")));
  panel->Apply();
  ASSERT_TRUE(part->HasResults());
  const QByteArray table = part->BuildDebugTable();
  const std::vector<rwtklLibFacet*> facets = SectionFacets();
  int valued = 0;
  for (rwtklLibFacet* f : facets) valued += f->GetValue() > 0.0;
  EXPECT_TRUE(table.startsWith("Plane Creation\t\t: XY Plane\nPoint1\t\t\t: 20.000000\t15.000000\t1.000000\n"
                               "Plane Point\t\t: 20.000000\t15.000000\t1.000000\n"
                               "Plane Normal\t\t: 0.000000\t0.000000\t1.000000\n"
                               "Profile Resolution\t: Medium\n\n"))
      << table.left(300).toStdString();
  EXPECT_TRUE(table.contains(QByteArray("BodyID\tSecFaceID\tFacetId\t\tThickness\n\n")));
  // The count is left-aligned in eight characters, so the padding spaces before the line end are
  // part of the expected text.
  EXPECT_TRUE(table.contains(QString::asprintf("Total Triangle Count\t\t: %-8d\n", int(facets.size())).toLatin1()));
  EXPECT_TRUE(table.contains(QString::asprintf("Valid Thickness Triangle Count\t: %-8d\n", valued).toLatin1()));
  const QByteArray first = QString::asprintf("%4d\t%4d\t\t%4d\t\t%10.5f\n", 0, 0, facets[0]->GetId(), facets[0]->GetValue()).toLatin1();
  EXPECT_TRUE(table.contains(first));
  EXPECT_TRUE(table.endsWith(QByteArray(64, '-') + "\n"));
}

}  // namespace

namespace {

// A return of 0 tells the toolkit to stop. No progress run is current here, so each of the four
// stages must answer that.
TEST(Sec3DProgress, WithoutARunTheCallbackStopsTheToolkit) {
  for (int stage = 0; stage < 4; ++stage) EXPECT_EQ(Sec3DProgressCallback(stage, 10), 0) << stage;
}

TEST_F(Sec3DToolGui, CancelInTheProgressIsSilentAndShowsThePlaneAgain) {
  Open();
  Start();
  // The user cancels once the section's facets are being processed.
  EXPECT_GE(sectest::ApplyCancellingInSecondStage(panel), 1);
  // A cancel is told apart from a failed run, which would end with message 61560.
  EXPECT_EQ(messages.Count(), 0u) << messages.LastText().toStdString();
  EXPECT_FALSE(part->HasResults());
  EXPECT_TRUE(panel->GetCalculateButton()->isVisibleTo(panel));
  // The plane stays: Calculate again computes.
  panel->Apply();
  EXPECT_TRUE(part->HasResults());
}

TEST_F(Sec3DToolGui, WithoutValuedTrianglesTheRangeIsEmpty) {
  Open();
  Start();
  // With no triangles to count, the range must become 0 to 0 and the average 0, with no leftover
  // search limits and no division by a zero count.
  part->ComputeRange();  // no section yet
  double lo = -1, hi = -1;
  part->GetResultRange(&lo, &hi);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 0.0);
  EXPECT_EQ(part->GetAverageValue(), 0.0);
}

TEST_F(Sec3DToolGui, WithTheDebugSwitchOnTheRunWritesTheTableBesideTheOtherDumps) {
  vdSetProgramFolder(dir.path());
  {
    // The inner block closes the file, so its content is on disk before the run looks for it.
    QFile settings(dir.filePath("debug.hvs"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(dir.path().toUtf8() + "\n\n");
  }
  vdSetActiveModelNameSource([] { return QStringLiteral("plate"); });
  Open();
  Start();
  panel->Apply();
  ASSERT_TRUE(part->HasResults());
  const QString path = vdDebugSec3dPath();
  ASSERT_FALSE(path.isEmpty());
  QFile table(path);
  ASSERT_TRUE(table.open(QIODevice::ReadOnly)) << path.toStdString();
  // Opened without text mode, so the file is compared byte for byte with a table built again from
  // the same results.
  EXPECT_EQ(table.readAll(), part->BuildDebugTable());
  // The name source and the program folder are set outside the fixture, so they are put back for
  // the tests that follow.
  vdSetActiveModelNameSource(nullptr);
  vdSetProgramFolder(QString());
}

}  // namespace

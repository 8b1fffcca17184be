// Report entries: what the collectors take from the analysis, and the document's list.
#include <gtest/gtest.h>

#include <functional>

#include "document/vdReportEntryList.h"
#include "report/vdReportEntry.h"
#include "report/vdReportFakes.h"
#include "report/vdReportTestRegions.h"

namespace {

// Fills report entries from a fake analysis and checks which records appear and what they hold.
// Each table case first changes the fakes or the source, then Collect builds an entry without
// pictures and lets FillFrom ask the tool, document, view and panels. Records that do not apply
// stay null, so the checks cover absence as well as content. The remaining tests cover the choice
// of critical region and the order, bounds and removal rules of the entry list.
std::unique_ptr<vdReportEntry> Collect(vdFakeAnalysis& a, const vdReportSource& source) {
  auto entry = std::make_unique<vdReportEntry>(QStringLiteral("T"), QString(), QImage(), QImage(), QImage());
  entry->FillFrom(source);
  (void)a;
  return entry;
}

// setUp runs before collecting and may change both the fakes and the source; check sees just the
// finished entry. The name becomes part of the test's name.
struct CollectCase {
  const char* name;
  std::function<void(vdFakeAnalysis&, vdReportSource&)> setUp;
  std::function<void(const vdReportEntry&)> check;
};

class vdReportCollectTest : public ::testing::TestWithParam<CollectCase> {};

TEST_P(vdReportCollectTest, Collects) {
  vdFakeAnalysis a;
  vdReportSource s = a.Source();
  GetParam().setUp(a, s);
  // Source() copied the tool's name before setUp ran, so a case that renames the tool needs the
  // copy refreshed.
  s.toolName = a.tool.name;
  auto entry = Collect(a, s);
  GetParam().check(*entry);
}

// The records depend on the tool and mode: gap analysis replaces the model, input and result
// records with its own two, a section plane adds planeInfo, and critical mode adds criticalParams.
const CollectCase kCases[] = {
    {"RayWithProbedPoint",
     [](vdFakeAnalysis& a, vdReportSource&) {
       a.view.probed = true;
       a.view.point = rwtklVector(1.0, -2.5, 10.125);
       a.view.value = 3.14159;
     },
     [](const vdReportEntry& e) {
       // Checked with ASSERT because the lines below dereference these records.
       ASSERT_TRUE(e.modelInfo && e.inputParams && e.results && e.rangeInfo);
       EXPECT_FALSE(e.planeInfo || e.criticalParams || e.regionInfo || e.gapInfo || e.gapResults);
       EXPECT_EQ(e.inputParams->analysisType, "Thickness Checker");
       EXPECT_EQ(e.inputParams->methodText, "Ray Method");
       EXPECT_EQ(e.inputParams->pointSelected, 1);
       EXPECT_EQ(e.inputParams->pointValue, "3.14");
       EXPECT_EQ(e.inputParams->pointX, "1.00");
       EXPECT_EQ(e.inputParams->pointY, "-2.50");
       // 10.125 is exact in binary and lies halfway between two texts, so 10.13 pins down that a
       // half is rounded up here; rounding to even would give 10.12.
       EXPECT_EQ(e.inputParams->pointZ, "10.13");
       EXPECT_EQ(e.inputParams->sphereDiameters.GetCount(), 0);
       // Only the file name is kept from the full settings path.
       EXPECT_EQ(e.inputParams->settingsFile, "tarnsettings.vdopt");
       EXPECT_EQ(e.inputParams->intelligentMode, "OFF");
       EXPECT_EQ(e.inputParams->ignoreEdgesValue, "0.50");
       EXPECT_EQ(e.results->minimum, "1.25");
       EXPECT_EQ(e.results->maximum, "4.50");
       EXPECT_EQ(e.results->average, "2.88");
       EXPECT_EQ(e.modelInfo->modelName, "plate");
       EXPECT_EQ(e.modelInfo->versionText, "CATIA V5, Vandrel 2.5 SP1");
       EXPECT_EQ(e.modelInfo->unitText, "mm");
       EXPECT_DOUBLE_EQ(e.modelInfo->step, 0.1);
     }},
    {"SphereWithTwoSpheres",
     [](vdFakeAnalysis& a, vdReportSource& s) {
       s.method = 1;
       // This flag selects the ending of the method text, here the diameter.
       s.contactDistance = false;
       a.view.probed = true;
       a.view.value = 2.0;
       // The five lists run in parallel, one index per sphere: index 1 is a sphere of diameter
       // 1.0, contact distance 1.5 and centre (10, 11, 12).
       a.view.spheres[0] = {2.0, 3.0};
       a.view.spheres[1] = {1.0, 1.5};
       a.view.spheres[2] = {0.0, 10.0};
       a.view.spheres[3] = {1.0, 11.0};
       a.view.spheres[4] = {2.0, 12.0};
     },
     [](const vdReportEntry& e) {
       ASSERT_TRUE(e.inputParams);
       EXPECT_EQ(e.inputParams->methodText, "Sphere Method (Diameter)");
       EXPECT_EQ(e.inputParams->pointSelected, 1);
       EXPECT_EQ(e.inputParams->pointValue, "2.00");
       ASSERT_EQ(e.inputParams->sphereDiameters.GetCount(), 2);
       EXPECT_EQ(e.inputParams->sphereCentreZ.GetCount(), 2);
       EXPECT_DOUBLE_EQ(e.inputParams->sphereContactDistances[1], 1.5);
       EXPECT_DOUBLE_EQ(e.inputParams->sphereCentreY[1], 11.0);
     }},
    {"MultiRayWithoutProbe",
     [](vdFakeAnalysis&, vdReportSource& s) { s.method = 2; },
     [](const vdReportEntry& e) {
       ASSERT_TRUE(e.inputParams);
       EXPECT_EQ(e.inputParams->methodText, "Multi-Ray");
       EXPECT_EQ(e.inputParams->pointSelected, 0);
       // Without a probed point the texts are formatted zeros, not empty; pointSelected is what
       // tells the two situations apart.
       EXPECT_EQ(e.inputParams->pointValue, "0.00");
       EXPECT_EQ(e.inputParams->pointX, "0.00");
     }},
    {"SectionWithPlane",
     [](vdFakeAnalysis& a, vdReportSource& s) {
       a.tool.name = QStringLiteral("Section Thickness");
       a.doc.plane = &a.plane;
       // A method of -1 leaves the method text empty.
       s.method = -1;
     },
     [](const vdReportEntry& e) {
       ASSERT_TRUE(e.inputParams && e.planeInfo);
       EXPECT_EQ(e.inputParams->analysisType, "3D Thickness at Section");
       EXPECT_TRUE(e.inputParams->methodText.isEmpty());
       EXPECT_EQ(e.planeInfo->planeType, "Three Point");
       // Index 1 is the second point, (1, 0, 1), and index 2 the third, (0, 1, 1); mixed-up points
       // or axes would show here.
       EXPECT_FLOAT_EQ(e.planeInfo->points[1][0], 1.0f);
       EXPECT_FLOAT_EQ(e.planeInfo->points[2][2], 1.0f);
       EXPECT_EQ(e.planeInfo->resolutionName, "Medium");
       EXPECT_DOUBLE_EQ(e.planeInfo->offset, 2.5);
     }},
    {"CriticalWithoutSelectedRegion",
     [](vdFakeAnalysis&, vdReportSource& s) {
       s.criticalMode = true;
       s.hasCriticalPanel = true;
       s.criticalRangeText = QStringLiteral("Below 1.5");
       s.criticalAreaText = QStringLiteral("0.2");
     },
     [](const vdReportEntry& e) {
       ASSERT_TRUE(e.criticalParams);
       EXPECT_EQ(e.criticalParams->rangeText, "Below 1.5");
       EXPECT_EQ(e.criticalParams->areaText, "0.2");
       // The fake tool has no region list in this case, which must be accepted and give no region
       // record.
       EXPECT_FALSE(e.regionInfo);
     }},
    {"CriticalModeWithoutPanel",
     [](vdFakeAnalysis&, vdReportSource& s) {
       s.criticalMode = true;
       // hasCriticalPanel is not set, so this text must not reach the entry, though the record
       // itself is still created.
       s.criticalRangeText = QStringLiteral("ignored");
     },
     [](const vdReportEntry& e) {
       ASSERT_TRUE(e.criticalParams);
       EXPECT_TRUE(e.criticalParams->rangeText.isEmpty());
     }},
    {"GapStlAgainstVd",
     [](vdFakeAnalysis& a, vdReportSource&) {
       a.tool.name = QStringLiteral("Gap Analysis ...");
       a.tool.reference = QStringLiteral("x.STL");
       a.tool.compare = QStringLiteral("y.vd");
     },
     [](const vdReportEntry& e) {
       ASSERT_TRUE(e.gapInfo && e.gapResults);
       EXPECT_FALSE(e.modelInfo || e.inputParams || e.results);
       EXPECT_EQ(e.gapInfo->referenceTitle, "x.STL");
       // The two kinds of file differ: an STL file gets a dash for its version, a vd file an empty
       // text.
       EXPECT_EQ(e.gapInfo->referenceVersion, "-");
       EXPECT_TRUE(e.gapInfo->compareVersion.isEmpty());
       EXPECT_EQ(e.gapInfo->unitText, "mm");
       EXPECT_DOUBLE_EQ(e.gapInfo->minimumDeviation, 0.05);
       EXPECT_EQ(e.gapResults->minimum, "1.25");
       EXPECT_EQ(e.gapResults->maximum, "4.50");
     }},
    {"Version50",
     [](vdFakeAnalysis&, vdReportSource& s) { s.header.SetCadVersion("5.0"); },
     [](const vdReportEntry& e) { EXPECT_EQ(e.modelInfo->versionText, "Creo Elements/Pro 5.0, Vandrel 2.5 SP1"); }},
    {"Version10",
     [](vdFakeAnalysis&, vdReportSource& s) { s.header.SetCadVersion("1.0"); },
     [](const vdReportEntry& e) { EXPECT_EQ(e.modelInfo->versionText, "Creo Parametric 1.0, Vandrel 2.5 SP1"); }},
    {"RangePercentages",
     [](vdFakeAnalysis& a, vdReportSource& s) {
       a.doc.SetShowOutOfRange(1);
       (void)s;
     },
     [](const vdReportEntry& e) {
       ASSERT_TRUE(e.rangeInfo);
       EXPECT_EQ(e.rangeInfo->intervalCount, 4);
       EXPECT_EQ(e.rangeInfo->outsideRange, 1);
       // Four intervals share their inner limits, so there is one boundary more than there are
       // percentages.
       ASSERT_EQ(e.rangeInfo->boundaries.GetCount(), 5);
       EXPECT_DOUBLE_EQ(e.rangeInfo->boundaries[4], 5.0);
       ASSERT_EQ(e.rangeInfo->percentages.GetCount(), 4);
       // The last interval holds 40 of a total of 100.
       EXPECT_DOUBLE_EQ(e.rangeInfo->percentages[3], 40.0);
     }},
    {"RangeTotalZero",
     [](vdFakeAnalysis& a, vdReportSource&) { a.colorBand.total = 0.0; },
     [](const vdReportEntry& e) {
       ASSERT_TRUE(e.rangeInfo);
       // A zero total must give zero percentages, not the result of a division by zero.
       for (int i = 0; i < 4; ++i) EXPECT_EQ(e.rangeInfo->percentages[i], 0.0);
     }},
    {"NoColorBandPanel",
     [](vdFakeAnalysis& a, vdReportSource&) { a.doc.colorBand = nullptr; },
     [](const vdReportEntry& e) { EXPECT_FALSE(e.rangeInfo); }},
};

// Names the tests after their cases; gtest requires these names to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Cases, vdReportCollectTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(vdReportCollectRegionTest, TakesTheFirstSelectedRegionInCriticalMode) {
  vdFakeAnalysis a;
  // R2 and R3 are both selected, so the check on R2 proves that the first one wins. The tool keeps
  // a bare pointer, so this list has to live until collecting is done.
  auto regions = vdMakeTestRegionList({{"R1", false, 0, 0, 0, ""}, {"R2", true, 0.5f, 0.75f, 12.345, "thin rib"}, {"R3", true, 0, 0, 0, ""}});
  a.tool.regions = regions.get();
  vdReportSource s = a.Source();
  s.criticalMode = true;
  auto entry = Collect(a, s);
  ASSERT_TRUE(entry->regionInfo);
  EXPECT_EQ(entry->regionInfo->name, "R2");
  EXPECT_EQ(entry->regionInfo->minimum, "0.50");
  EXPECT_EQ(entry->regionInfo->maximum, "0.75");
  EXPECT_EQ(entry->regionInfo->area, "12.35");
  EXPECT_EQ(entry->regionInfo->comment, "thin rib");

  // The regions stay selected; only the mode changes, so the mode alone decides.
  s.criticalMode = false;  // outside critical mode: neither record
  auto plain = Collect(a, s);
  EXPECT_FALSE(plain->regionInfo || plain->criticalParams);
}

TEST(vdReportEntryListTest, RemoveKeepsOrderAndIgnoresStrangers) {
  vdReportEntryList list;
  vdReportEntry* entries[4];
  for (int i = 0; i < 4; ++i) {
    entries[i] = new vdReportEntry(QString::number(i), QString(), QImage(2, 2, QImage::Format_RGB32), QImage(),
                                   QImage());
    list.Append(entries[i]);
  }
  // Later entries move up without changing order, leaving 0, 2, 3.
  list.Remove(entries[1]);
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetAt(0)->GetTitle(), "0");
  EXPECT_EQ(list.GetAt(1)->GetTitle(), "2");
  EXPECT_EQ(list.GetAt(2)->GetTitle(), "3");
  // This entry lives on the stack, so Remove must neither delete it nor touch the list when it
  // gets a pointer it does not hold.
  vdReportEntry stranger(QStringLiteral("x"), QString(), QImage(), QImage(), QImage());
  list.Remove(&stranger);
  EXPECT_EQ(list.GetCount(), 3);
  // An index just past the end gives null.
  EXPECT_EQ(list.GetAt(3), nullptr);
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace

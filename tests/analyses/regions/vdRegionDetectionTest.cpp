// Region detection on parts of known wall: the display tolerance at the cut-off, the names of
// one and of successive passes, the merge of the two walls of one thin spot, the area filter,
// the name order, and the lists of the other kinds over their own items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "mesh/rwtklLoop.h"
#include "regions/sec2dCriticalRegion.h"
#include "regions/sec3dCriticalRegion.h"
#include "regions/tckCriticalRegion.h"
#include "regions/vdCriticalRegionList.h"
#include "vdDisplayPrecision.h"
#include "vdRegionTestSupport.h"
#include "vdTestParts.h"

using vdregiontest::ComputeRay;
using vdregiontest::FakeSectionFaces;
using vdregiontest::Session;
using vdregiontest::TestHost;

namespace {

// A list of a kind over a host, deleted with the fixture; precision 2 and sort key 1 as at start.
class RegionList : public ::testing::Test {
 protected:
  void SetUp() override {
    vdSetDisplayPrecision(2);
    vdSetRegionSortKey(1);
  }
  void TearDown() override {
    if (list) list->Clear();
    vdDeleteCriticalRegionList(&list, kind);
    vdSetRegionSortKey(1);
  }
  void Make(int k) {
    kind = k;
    vdCreateCriticalRegionList(&list, k, &host);
    ASSERT_NE(list, nullptr);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < list->GetCount(); ++i) names.push_back(list->GetAt(i)->GetName());
    return names;
  }
  // The body id of every facet of the region, when they are all one body's; else -1.
  static int BodyOf(const vdCriticalRegion* r) {
    int body = -2;
    for (rwtklEntity* e : r->GetItems()) {
      const int b = static_cast<rwtklLibFacet*>(e)->GetFace()->GetBody()->GetId();
      if (body == -2) body = b;
      if (b != body) return -1;
    }
    return body;
  }
  static std::size_t FaceCount(const vdCriticalRegion* r) {
    std::vector<rwtklLibFace*> faces;
    for (rwtklEntity* e : r->GetItems()) faces.push_back(static_cast<rwtklLibFacet*>(e)->GetFace());
    std::sort(faces.begin(), faces.end());
    return std::unique(faces.begin(), faces.end()) - faces.begin();
  }
  static void ExpectMarksClear(rwtklHandle h) {
    for (int b = 0; b < rwtklGetBodyCount(h); ++b) {
      rwtklLibBody* body = rwtklGetBody(h, b);
      for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int j = 0; j < body->GetFace(i)->GetFacetCount(); ++j)
          ASSERT_EQ(body->GetFace(i)->GetFacet(j)->IsExcluded(), 0) << "body " << b << " face " << i;
    }
  }

  TestHost host;
  vdICriticalRegionList* list = nullptr;
  int kind = 0;
};

}  // namespace

TEST_F(RegionList, LessThanOneTakesAWallOf0994ButNotOneOf0996) {
  Session s(vdregiontest::MakeTwoBossPlate(0.994, 0.996));
  ComputeRay(s.h());
  host.session = s.h();
  Make(vdKindThickness);
  list->FindBelow(1.0f);
  ASSERT_EQ(list->GetCount(), 1);
  EXPECT_EQ(BodyOf(list->GetAt(0)), 1);
  EXPECT_NEAR(list->GetAt(0)->GetMinimum(), 0.994, 1e-5);
  EXPECT_EQ(host.hideCalls, 1);
  ExpectMarksClear(s.h());
}

TEST_F(RegionList, TwoThinBossesAreArea0AndArea1WithBothWallsMergedAndNamesContinue) {
  Session s(vdregiontest::MakeTwoBossPlate(0.6, 0.8));
  ComputeRay(s.h());
  host.session = s.h();
  Make(vdKindThickness);
  list->FindBelow(1.0f);
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Area.0", "Area.1"}));
  // Each boss's two opposite walls, found as two regions, are one region now.
  for (int i = 0; i < 2; ++i) {
    const vdCriticalRegion* r = list->GetAt(i);
    EXPECT_EQ(FaceCount(r), 2u) << r->GetName();
    EXPECT_EQ(BodyOf(r), i + 1);
    EXPECT_NEAR(r->GetMinimum(), i == 0 ? 0.6 : 0.8, 1e-5);
    EXPECT_NEAR(r->GetMaximum(), i == 0 ? 0.6 : 0.8, 1e-5);
    EXPECT_NEAR(r->GetArea(), i == 0 ? 48.0 : 96.0, 1e-6);
    ASSERT_NE(r->GetExtremeItem(), nullptr);
    EXPECT_TRUE(r->Contains(r->GetExtremeItem()));
  }
  const double* box = list->GetAt(0)->GetBox();
  EXPECT_NEAR(box[0], 10.0, 1e-5);
  EXPECT_NEAR(box[3], 10.6, 1e-5);
  EXPECT_NEAR(box[2], 3.0, 1e-5);
  EXPECT_NEAR(box[5], 9.0, 1e-5);
  ExpectMarksClear(s.h());

  // A second pass into the same list goes on from the regions already there.
  list->FindBetween(0.7f, 0.9f);
  ASSERT_EQ(list->GetCount(), 3);
  EXPECT_EQ(list->GetAt(2)->GetName(), "Area.2");
  EXPECT_EQ(BodyOf(list->GetAt(2)), 2);
}

TEST_F(RegionList, OutsideNumbersTheSecondPassAfterTheFirst) {
  Session s(vdregiontest::MakeTwoBossPlate(0.6, 0.8));
  ComputeRay(s.h());
  host.session = s.h();
  Make(vdKindThickness);
  // "Outside" 1.0 and 5.0: below the first value, then above the second.
  list->FindBelow(1.0f);
  const int first = list->GetCount();
  ASSERT_EQ(first, 2);
  list->FindAbove(5.0f);
  ASSERT_GT(list->GetCount(), first);
  std::vector<std::string> expected;
  for (int i = 0; i < list->GetCount(); ++i) expected.push_back("Area." + std::to_string(i));
  std::vector<std::string> names = Names();
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  // Sorted by minimum: the thin bosses stay in front with their names.
  EXPECT_EQ(list->GetAt(0)->GetName(), "Area.0");
  EXPECT_EQ(list->GetAt(1)->GetName(), "Area.1");
  for (int i = first; i < list->GetCount(); ++i) EXPECT_GT(list->GetAt(i)->GetMinimum(), 5.0f);
  // The extreme of an "above" pass is the largest value.
  for (int i = first; i < list->GetCount(); ++i)
    EXPECT_FLOAT_EQ(static_cast<float>(list->GetAt(i)->GetExtremeValue()), list->GetAt(i)->GetMaximum());
}

TEST_F(RegionList, AreaFilterDropsSmallRegionsAndKeepsTheOrder) {
  Session s(vdregiontest::MakeTwoBossPlate(0.6, 0.8));
  ComputeRay(s.h());
  host.session = s.h();
  Make(vdKindThickness);
  list->FindBelow(1.0f);
  ASSERT_EQ(list->GetCount(), 2);
  list->KeepLargerThan(0.0);
  EXPECT_EQ(list->GetCount(), 2);
  // Area 48 is not smaller than 48.004 - 0.005 and stays; it is smaller than 60 and goes.
  list->KeepLargerThan(48.004);
  EXPECT_EQ(list->GetCount(), 2);
  list->KeepLargerThan(60.0);
  ASSERT_EQ(list->GetCount(), 1);
  EXPECT_EQ(list->GetAt(0)->GetName(), "Area.1");
}

TEST_F(RegionList, NameOrderPutsArea10BeforeArea2AndOtherKeysSortByValue) {
  std::vector<double> walls;
  for (int i = 0; i < 12; ++i) walls.push_back(0.3 + 0.05 * i);
  Session s(vdregiontest::MakeBossPlate(walls));
  ComputeRay(s.h());
  host.session = s.h();
  Make(vdKindThickness);
  list->FindBelow(1.0f);
  ASSERT_EQ(list->GetCount(), 12);
  vdSetRegionSortKey(0);
  list->Sort();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Area.0", "Area.1", "Area.10", "Area.11", "Area.2", "Area.3",
                                               "Area.4", "Area.5", "Area.6", "Area.7", "Area.8", "Area.9"}));
  vdSetRegionSortKey(2);
  list->Sort();
  for (int i = 1; i < list->GetCount(); ++i) EXPECT_LE(list->GetAt(i - 1)->GetMaximum(), list->GetAt(i)->GetMaximum());
  list->Reverse();
  EXPECT_EQ(list->GetAt(0)->GetName(), "Area.11");
  // No key: the order stays.
  vdSetRegionSortKey(-1);
  list->Sort();
  EXPECT_EQ(list->GetAt(0)->GetName(), "Area.11");
}

TEST_F(RegionList, NameOrderIgnoresLetterCase) {
  Make(vdKindThickness);
  for (const char* n : {"b", "A", "a2", "B1"}) list->Append(list->CreateRegion(n));
  vdSetRegionSortKey(0);
  list->Sort();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "a2", "b", "B1"}));
}

TEST_F(RegionList, ExcludedSuppressedAndValuelessFacetsNeverJoinAndACornerNeighbourDoes) {
  Session s(vdtest::MakePlate(10.0, 10.0, 1.0));
  host.session = s.h();
  rwtklLibFace* top = s.body(0)->GetFace(5);
  ASSERT_GT(top->GetFacetCount(), 4);
  for (int b = 0; b < rwtklGetBodyCount(s.h()); ++b)
    for (int i = 0; i < s.body(b)->GetFaceCount(); ++i)
      for (int j = 0; j < s.body(b)->GetFace(i)->GetFacetCount(); ++j) s.body(b)->GetFace(i)->GetFacet(j)->SetDisplayValue(5.0);
  // Two facets that share only a corner vertex, both thin: one region.
  rwtklLibFacet* seed = top->GetFacet(0);
  rwtklLibFacet* corner = nullptr;
  for (int j = 1; j < top->GetFacetCount() && !corner; ++j) {
    rwtklLibFacet* f = top->GetFacet(j);
    if (!seed->GetSharedEdge(f) && seed->GetSharedVertex(f)) corner = f;
  }
  ASSERT_NE(corner, nullptr);
  seed->SetDisplayValue(0.5);
  corner->SetDisplayValue(0.5);
  // These never become candidates.
  rwtklLibFacet* excluded = top->GetFacet(top->GetFacetCount() - 1);
  excluded->SetDisplayValue(0.5);
  excluded->SetExcluded(1);
  rwtklLibFacet* zero = top->GetFacet(top->GetFacetCount() - 2);
  zero->SetDisplayValue(0.0);
  Make(vdKindThickness);
  list->FindBelow(1.0f);
  ASSERT_EQ(list->GetCount(), 1);
  EXPECT_EQ(list->GetAt(0)->GetItemCount(), 2);
  EXPECT_TRUE(list->GetAt(0)->Contains(corner));
  EXPECT_EQ(excluded->IsExcluded(), 1);
}

TEST_F(RegionList, ExtremeIsTheFirstOfEqualValuesAndRegionsWithoutValuesHaveNone) {
  Session s(vdtest::MakePlate(10.0, 10.0, 1.0));
  host.session = s.h();
  Make(vdKindThickness);
  rwtklLibFace* top = s.body(0)->GetFace(5);
  vdCriticalRegion* r = list->CreateRegion("Area.0");
  list->Append(r);
  top->GetFacet(0)->SetDisplayValue(0.7);
  top->GetFacet(1)->SetDisplayValue(0.3);
  top->GetFacet(2)->SetDisplayValue(0.3);
  for (int j = 0; j < 3; ++j) r->AddItem(top->GetFacet(j));
  r->ComputeMin();
  EXPECT_EQ(r->GetExtremeItem(), top->GetFacet(1));
  EXPECT_FLOAT_EQ(r->GetMinimum(), 0.3f);
  r->ComputeMax();
  EXPECT_EQ(r->GetExtremeItem(), top->GetFacet(0));

  vdCriticalRegion* empty = list->CreateRegion("Area.1");
  list->Append(empty);
  top->GetFacet(3)->SetDisplayValue(-2.0);
  empty->AddItem(top->GetFacet(3));
  empty->ComputeMin();
  EXPECT_EQ(empty->GetExtremeItem(), nullptr);
  EXPECT_FLOAT_EQ(empty->GetMinimum(), -1.0f);
  double p[3] = {7, 7, 7}, n[3] = {7, 7, 7};
  EXPECT_FALSE(empty->GetLocation(p, n));
  EXPECT_EQ(p[0], 7.0);
}

TEST_F(RegionList, CapturesTheViewOnlyWhileTheToolRuns) {
  Session s(vdregiontest::MakeTwoBossPlate(0.6, 0.8));
  ComputeRay(s.h());
  host.session = s.h();
  host.hasCamera = true;
  host.centre[0] = 1.0;
  host.centre[1] = 2.0;
  host.centre[2] = 3.0;
  host.halfSize = 40.0;
  Make(vdKindThickness);
  list->FindBelow(1.0f);
  ASSERT_GT(list->GetCount(), 0);
  EXPECT_EQ(list->GetAt(0)->GetCapturedView()[3], -1.0);
  list->Clear();
  host.running = true;
  list->FindBelow(1.0f);
  ASSERT_GT(list->GetCount(), 0);
  EXPECT_EQ(list->GetAt(0)->GetCapturedView()[0], 1.0);
  EXPECT_EQ(list->GetAt(0)->GetCapturedView()[3], 40.0);
}

TEST_F(RegionList, GapListTakesTheComputedValueOfTheReferenceBodiesOnly) {
  Session s(vdtest::MakeParallelPlates(10.0, 10.0, 1.0, 0.5));
  host.session = s.h();
  host.reference = {s.body(1)};
  for (int b = 0; b < 2; ++b)
    for (int i = 0; i < s.body(b)->GetFaceCount(); ++i)
      for (int j = 0; j < s.body(b)->GetFace(i)->GetFacetCount(); ++j) {
        rwtklLibFacet* f = s.body(b)->GetFace(i)->GetFacet(j);
        f->SetValue(i == 4 ? 0.5 : 3.0);  // face 4: the -z face of each plate
        f->SetDisplayValue(-1.0);         // the gap list does not read the displayed value
      }
  // A mark that the thickness list would honour does not matter to the gap list.
  s.body(1)->GetFace(4)->GetFacet(0)->SetExcluded(1);
  Make(vdKindGap);
  list->FindBelow(1.0f);
  ASSERT_EQ(list->GetCount(), 1);
  EXPECT_EQ(list->GetAt(0)->GetKind(), vdKindGap);
  EXPECT_EQ(BodyOf(list->GetAt(0)), 1);
  EXPECT_EQ(list->GetAt(0)->GetItemCount(), s.body(1)->GetFace(4)->GetFacetCount());
}

TEST_F(RegionList, SectionThicknessRegionsLieOnOneSectionFaceEach) {
  // Two faces of a plate stand in for two section faces of body 0.
  Session facets(vdtest::MakePlate(10.0, 10.0, 1.0));
  FakeSectionFaces sections;
  sections.bodies.resize(1);
  sections.bodies[0].resize(2);
  sections.bodies[0][0].facets = facets.body(0)->GetFace(4);
  sections.bodies[0][1].facets = facets.body(0)->GetFace(5);
  for (int s = 0; s < 2; ++s)
    for (int j = 0; j < sections.bodies[0][s].facets->GetFacetCount(); ++j)
      sections.bodies[0][s].facets->GetFacet(j)->SetDisplayValue(0.4 + s);
  host.sections = &sections;
  Make(vdKindSection3D);
  list->FindBelow(2.0f);
  ASSERT_EQ(list->GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    auto* r = static_cast<sec3dCriticalRegion*>(list->GetAt(i));
    EXPECT_EQ(r->GetSectionFaceIndex(), i);
    EXPECT_EQ(r->GetBodyIndex(), 0);
    EXPECT_EQ(r->GetItemCount(), sections.bodies[0][i].facets->GetFacetCount());
    EXPECT_NEAR(r->GetArea(), 100.0, 1e-9);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"Area.0", "Area.1"}));
  EXPECT_EQ(host.hideCalls, 0);

  // Over a rebuilt section (same ids) the regions find their facets again.
  rwtklLibFacet* extreme = static_cast<rwtklLibFacet*>(list->GetAt(1)->GetExtremeItem());
  list->SaveFacetState();
  Session rebuilt(vdtest::MakePlate(10.0, 10.0, 1.0));
  sections.bodies[0][0].facets = rebuilt.body(0)->GetFace(4);
  sections.bodies[0][1].facets = rebuilt.body(0)->GetFace(5);
  list->RestoreFacetState();
  ASSERT_NE(list->GetAt(1)->GetExtremeItem(), nullptr);
  EXPECT_NE(list->GetAt(1)->GetExtremeItem(), extreme);
  EXPECT_EQ(static_cast<rwtklLibFacet*>(list->GetAt(1)->GetExtremeItem())->GetId(), extreme->GetId());
  for (rwtklEntity* e : list->GetAt(1)->GetItems())
    EXPECT_EQ(static_cast<rwtklLibFacet*>(e)->GetFace(), rebuilt.body(0)->GetFace(5));
}

TEST_F(RegionList, Section2DRegionsFollowSharedEndPointsWithinTheirLoop) {
  FakeSectionFaces sections;
  sections.bodies.resize(1);
  sections.bodies[0].resize(1);
  // Outer square 10 x 10: edges 0 and 1 thin (they share a corner), edge 3 thin too and shares
  // the first corner with edge 0; edge 2 thick. Hole: a small square with one thin edge.
  sections.bodies[0][0].outer =
      FakeSectionFaces::MakeLoop({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0.5, 0.6, 3.0, 0.7});
  sections.bodies[0][0].inner.push_back(
      FakeSectionFaces::MakeLoop({{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}}, {3.0, 3.0, 0.2, 3.0}));
  host.sections = &sections;
  Make(vdKindSection2D);
  list->FindBelow(1.0f);
  ASSERT_EQ(list->GetCount(), 2);
  // Sorted by minimum: the hole's edge first.
  auto* hole = static_cast<sec2dCriticalRegion*>(list->GetAt(0));
  auto* outer = static_cast<sec2dCriticalRegion*>(list->GetAt(1));
  EXPECT_EQ(hole->GetName(), "Area.1");
  EXPECT_EQ(hole->GetLoopIndex(), 0);
  EXPECT_EQ(hole->GetItemCount(), 1);
  EXPECT_NEAR(hole->GetArea(), 2.0, 1e-12);
  EXPECT_EQ(outer->GetName(), "Area.0");
  EXPECT_EQ(outer->GetLoopIndex(), -1);
  EXPECT_EQ(outer->GetItemCount(), 3);
  EXPECT_NEAR(outer->GetArea(), 30.0, 1e-12);
  EXPECT_EQ(outer->GetExtremeEdge(), sections.bodies[0][0].outer->GetEdge(0));
  EXPECT_EQ(outer->GetColor(), sec2dCriticalRegion::kColor);
  // Every candidate's mark is clear again.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sections.bodies[0][0].outer->GetEdge(i)->GetId() == vdCriticalRegionList::kCandidateMark, false);
  }
  // The location: the extreme edge's midpoint, facing along its in-plane normal.
  double p[3], n[3];
  ASSERT_TRUE(outer->GetLocation(p, n));
  EXPECT_DOUBLE_EQ(p[0], 5.0);
  EXPECT_DOUBLE_EQ(p[1], 0.0);
  EXPECT_NEAR(std::fabs(n[1]), 1.0, 1e-12);
}

TEST_F(RegionList, TheDetectionMergeGivesWhatAFullMergeGives) {
  Session s(vdregiontest::MakeTwoBossPlate(0.6, 0.8));
  ComputeRay(s.h());
  host.session = s.h();
  host.running = true;
  host.hasCamera = true;
  host.halfSize = 9.0;
  // Different values on the two walls, so that the extreme moves to the other side.
  rwtklLibBody* boss = s.body(2);
  for (int j = 0; j < boss->GetFace(1)->GetFacetCount(); ++j)
    boss->GetFace(1)->GetFacet(j)->SetDisplayValue(0.5 + 0.01 * j);
  Make(vdKindThickness);
  for (int operation = 0; operation < 2; ++operation) {
    tckCriticalRegion* pair[2][2];
    for (int copy = 0; copy < 2; ++copy)
      for (int side = 0; side < 2; ++side) {
        auto* r = static_cast<tckCriticalRegion*>(list->CreateRegion("Area." + std::to_string(side)));
        list->Append(r);
        for (int j = 0; j < boss->GetFace(side)->GetFacetCount(); ++j) r->AddItem(boss->GetFace(side)->GetFacet(j));
        r->ComputeArea();
        r->PrepareDraw();
        if (operation == 0) {
          r->ComputeMax();
          r->ComputeMin();
        } else {
          r->ComputeMin();
          r->ComputeMax();
        }
        pair[copy][side] = r;
      }
    pair[0][0]->MergeFrom(*pair[0][1], operation);
    pair[1][0]->MergeDetected(*pair[1][1], operation);
    const tckCriticalRegion& full = *pair[0][0];
    const tckCriticalRegion& fast = *pair[1][0];
    EXPECT_EQ(full.GetItems(), fast.GetItems());
    EXPECT_EQ(full.GetArea(), fast.GetArea());
    EXPECT_EQ(full.GetMinimum(), fast.GetMinimum());
    EXPECT_EQ(full.GetMaximum(), fast.GetMaximum());
    EXPECT_EQ(full.GetExtremeItem(), fast.GetExtremeItem()) << "operation " << operation;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(full.GetBox()[i], fast.GetBox()[i]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(full.GetCapturedView()[i], fast.GetCapturedView()[i]);
    EXPECT_EQ(full.GetVertexArray(), fast.GetVertexArray());
    EXPECT_EQ(full.GetNormalArray(), fast.GetNormalArray());
    EXPECT_EQ(full.GetStatus(), fast.GetStatus());
    EXPECT_EQ(full.GetColor(), fast.GetColor());
    list->Clear();
  }
}

TEST_F(RegionList, SectionRegionsDropWhatARebuiltSectionNoLongerHas) {
  Session facets(vdtest::MakePlate(10.0, 10.0, 1.0));
  FakeSectionFaces sections;
  sections.bodies.resize(1);
  sections.bodies[0].resize(1);
  sections.bodies[0][0].outer =
      FakeSectionFaces::MakeLoop({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0.5, 0.6, 3.0, 3.0});
  host.sections = &sections;
  Make(vdKindSection2D);
  list->FindBelow(1.0f);
  ASSERT_EQ(list->GetCount(), 1);
  ASSERT_EQ(list->GetAt(0)->GetItemCount(), 2);
  list->SaveFacetState();
  // The rebuilt section has a loop of one edge only: edge 1 is gone, and so is the extreme's
  // loop when the face disappears.
  delete sections.bodies[0][0].outer;
  sections.bodies[0][0].outer = FakeSectionFaces::MakeLoop({{0, 0, 0}, {10, 0, 0}}, {0.5, 3.0});
  sections.bodies[0][0].outer->GetEdge(1)->SetDisplayValue(3.0);
  list->RestoreFacetState();
  ASSERT_EQ(list->GetCount(), 1);
  auto* r = static_cast<sec2dCriticalRegion*>(list->GetAt(0));
  for (rwtklEntity* e : r->GetItems()) {
    bool found = false;
    for (int i = 0; i < sections.bodies[0][0].outer->GetEdgeCount(); ++i)
      found = found || sections.bodies[0][0].outer->GetEdge(i) == e;
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(r->GetExtremeEdge(), sections.bodies[0][0].outer->GetEdge(0));
  // Restoring twice does nothing: the states are gone.
  list->RestoreFacetState();
  EXPECT_EQ(r->GetExtremeEdge(), sections.bodies[0][0].outer->GetEdge(0));

  // A section without the region's face: the region goes, with its mark.
  list->SetMarker(r);
  list->SaveFacetState();
  delete sections.bodies[0][0].outer;
  sections.bodies[0].clear();
  list->RestoreFacetState();
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->GetMarker(), nullptr);
}

// What the region list does beside detection: the marked region when regions are deleted, the
// drawing order through the painter, the blink colours, the rename rule of the list control,
// and the factory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "regions/tckCriticalRegion.h"
#include "regions/vdCriticalRegionList.h"
#include "regions/vdRegionStatusStrings.h"
#include "vdStrings.h"
#include "vdDisplayPrecision.h"
#include "vdRegionTestSupport.h"
#include "vdTestParts.h"

using vdregiontest::ComputeRay;
using vdregiontest::RecordingPainter;
using vdregiontest::Session;
using vdregiontest::TestHost;

namespace {

// The collected pointers name regions the list is deleting, so the tests only count them or
// compare addresses and do not dereference them.
class Observer : public vdIRegionListObserver {
 public:
  void OnRegionDeleted(vdCriticalRegion* region) override { deleted.push_back(region); }
  std::vector<vdCriticalRegion*> deleted;
};

// A thickness region that tells when it is destroyed.
class CountedRegion : public tckCriticalRegion {
 public:
  // The counter must outlive the region, because the destructor writes to it; the test that uses
  // it therefore clears the list while its local counter is still in scope.
  CountedRegion(const std::string& name, int* destroyed) : tckCriticalRegion(name, nullptr), m_destroyed(destroyed) {}
  ~CountedRegion() override { ++*m_destroyed; }

 private:
  int* m_destroyed;
};

class RegionListUse : public ::testing::Test {
 protected:
  void SetUp() override {
    // Precision and sort key are set through free functions, not on the list, so each test sets
    // them again and does not depend on what ran before.
    vdSetDisplayPrecision(2);
    vdSetRegionSortKey(1);
    host.painter = &painter;
    vdCreateCriticalRegionList(&list, vdKindThickness, &host);
  }
  void TearDown() override {
    // Clear deletes the regions while the list still exists. The blink phase is static to the
    // region class, so it is put back for the next test.
    list->Clear();
    vdDeleteCriticalRegionList(&list, vdKindThickness);
    vdCriticalRegion::SetBlinkPhase(false);
  }
  // Detects the two bosses of the plate into the list.
  void Detect(Session& s) {
    // The ray values must exist before FindBelow can compare them with the limit. The walls of 0.6
    // and 0.8 both lie under 1.0, which gives one region per boss.
    ComputeRay(s.h());
    host.session = s.h();
    list->FindBelow(1.0f);
    ASSERT_EQ(list->GetCount(), 2);
  }

  TestHost host;
  RecordingPainter painter;
  vdICriticalRegionList* list = nullptr;
};

}  // namespace

TEST_F(RegionListUse, ClearWhileARegionIsMarkedThenDrawDrawsNothingStale) {
  Session s(vdregiontest::MakeTwoBossPlate(0.6, 0.8));
  Detect(s);
  Observer observer;
  list->SetObserver(&observer);
  vdCriticalRegion* marked = list->GetAt(1);
  list->SetMarker(marked);
  list->Draw();
  // The five calls are begin, two regions, the highlight and end, so the highlight sits at index
  // 3. Searching with rfind from position 0 tests for a prefix.
  ASSERT_EQ(painter.calls.size(), 5u);
  EXPECT_EQ(painter.calls.back(), "end");
  EXPECT_EQ(painter.calls[3].rfind("highlight", 0), 0u);

  // The marker points at a region that Clear deletes, so it has to become null here or the next
  // Draw would follow a dangling pointer.
  list->Clear();
  EXPECT_EQ(list->GetMarker(), nullptr);
  EXPECT_EQ(observer.deleted.size(), 2u);
  painter.calls.clear();
  list->Draw();
  // An empty list does not even open a drawing pass: no begin and no end.
  EXPECT_TRUE(painter.calls.empty());
  // A new pass: the mark is not drawn although the list has regions again.
  list->FindBelow(1.0f);
  painter.calls.clear();
  list->Draw();
  for (const std::string& c : painter.calls) EXPECT_EQ(c.rfind("highlight", 0), std::string::npos) << c;
  // The observer is a local object and the list holds regions again. Without detaching it, the
  // Clear in TearDown would report to a destroyed observer.
  list->SetObserver(nullptr);
}

TEST_F(RegionListUse, AreaFilterAndMergeClearTheMarkOfTheRegionsTheyDelete) {
  Session s(vdregiontest::MakeTwoBossPlate(0.6, 0.8));
  Detect(s);
  Observer observer;
  list->SetObserver(&observer);
  vdCriticalRegion* small = list->GetAt(0);
  list->SetMarker(small);
  // Only the region at index 0 falls to the limit of 60; the other one stays, so exactly one
  // deletion is reported.
  list->KeepLargerThan(60.0);
  EXPECT_EQ(list->GetMarker(), nullptr);
  ASSERT_EQ(observer.deleted.size(), 1u);
  EXPECT_EQ(observer.deleted[0], small);

  // A merge deletes the later wall of each boss and says so; the mark, set on a region of an
  // earlier pass, stays with its region.
  list->Clear();
  // Clear has just reported the region that survived the area filter; emptying the record leaves
  // only the merge deletions to be counted below.
  observer.deleted.clear();
  vdCriticalRegion* earlier = list->CreateRegion("Gate");
  earlier->AddItem(s.body(0)->GetFace(0)->GetFacet(0));
  list->Append(earlier);
  list->SetMarker(earlier);
  list->FindBelow(1.0f);
  EXPECT_EQ(list->GetMarker(), earlier);
  // FindBelow adds to the regions already present: Gate plus one merged region for each boss makes
  // 3.
  EXPECT_EQ(list->GetCount(), 3);
  EXPECT_EQ(observer.deleted.size(), 2u);  // one merge per boss
  for (vdCriticalRegion* d : observer.deleted) EXPECT_NE(d, earlier);
  list->SetObserver(nullptr);
}

TEST_F(RegionListUse, RegionsAreDeletedThroughTheirBase) {
  int destroyed = 0;
  // Append hands the region over to the list. Both counts are reached only if deleting through the
  // base pointer runs the derived destructor.
  list->Append(new CountedRegion("Area.0", &destroyed));
  list->Append(new CountedRegion("Area.1", &destroyed));
  list->Clear();
  EXPECT_EQ(destroyed, 2);
}

TEST_F(RegionListUse, DrawsEveryRegionThenTheMarkedOneAndPicksByIndex) {
  Session s(vdregiontest::MakeTwoBossPlate(0.6, 0.8));
  Detect(s);
  host.cap = true;
  list->SetAlpha(0.25f);
  list->SetMarker(list->GetAt(0));
  list->Draw();
  const int n0 = list->GetAt(0)->GetItemCount();
  const int n1 = list->GetAt(1)->GetItemCount();
  char c0[120], c1[120], h0[120];
  // The 0.50 is the default 128/255, about 0.502, printed with two digits.
  std::snprintf(c0, sizeof c0, "facets %d rgb 0.50 0.50 0.04 alpha 0.25 cap 1", n0);
  std::snprintf(c1, sizeof c1, "facets %d rgb 0.50 0.50 0.04 alpha 0.25 cap 1", n1);
  std::snprintf(h0, sizeof h0, "highlight %d rgb 0.50 0.50 0.04 alpha 0.25 cap 1", n0);
  // The marked region is drawn twice, first in its turn with the others and then as the highlight,
  // before the pass ends.
  EXPECT_EQ(painter.calls, (std::vector<std::string>{"begin", c0, c1, h0, "end"}));
  painter.calls.clear();
  list->DrawForPicking();
  // Each region is preceded by its list index as the pick name. The marker is still set, yet
  // picking draws no highlight, so a hit always resolves to an index.
  EXPECT_EQ(painter.calls, (std::vector<std::string>{"begin", "name 0", c0, "name 1", c1, "end"}));
  // Selection: the extreme item of the first selected region.
  EXPECT_FALSE(list->IsAnySelected());
  EXPECT_EQ(list->GetSelectedFacet(), nullptr);
  double n[3] = {0, 0, 0};
  list->GetAt(1)->Select(n);
  EXPECT_TRUE(list->IsAnySelected());
  EXPECT_EQ(list->GetSelectedFacet(), list->GetAt(1)->GetExtremeItem());
  // Select writes the direction into n. The absolute value is tested because the wall may face
  // either way along x.
  EXPECT_NEAR(std::abs(n[0]), 1.0, 1e-9);  // the boss wall faces along x
  list->RefreshView();
  // The count covers the whole test, so it also shows that marking, drawing and selecting asked
  // for no redraw of their own.
  EXPECT_EQ(host.redraws, 1);
}

TEST_F(RegionListUse, ABlinkingRegionAlternatesBetweenItsTwoColours) {
  vdCriticalRegion* r = list->CreateRegion("Area.0");
  list->Append(r);
  r->PrepareDraw();
  float c[4];
  r->GetHighlightColour(c);
  EXPECT_FLOAT_EQ(c[0], 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(c[3], 1.0f);
  r->SetBlink(true);
  vdCriticalRegion::SetBlinkPhase(false);
  std::vector<float> blue;
  // Each GetHighlightColour call flips the phase, so four reads give blue 0.8, 0.2, 0.8, 0.2 while
  // red and green stay fixed. An extra read would shift the sequence.
  for (int i = 0; i < 4; ++i) {
    r->GetHighlightColour(c);
    EXPECT_FLOAT_EQ(c[0], 0.8f);
    EXPECT_FLOAT_EQ(c[1], 0.2f);
    blue.push_back(c[2]);
  }
  EXPECT_EQ(blue, (std::vector<float>{0.8f, 0.2f, 0.8f, 0.2f}));
}

TEST_F(RegionListUse, RenameIsCheckedAgainstEveryRegionAndOnlyForTheRegionColumn) {
  vdCriticalRegion* a = list->CreateRegion("Area.0");
  vdCriticalRegion* b = list->CreateRegion("Area.1");
  list->Append(a);
  list->Append(b);
  // Rows under a status filter show only some regions: the rule asks the whole list.
  b->SetStatusFromKey("Irrelevant");
  EXPECT_EQ(list->CheckNewText(a, vdRegionNameColumn, "Area.1"), vdRegionTextCheck::NameExists);
  EXPECT_EQ(list->CheckNewText(a, vdRegionNameColumn, ""), vdRegionTextCheck::Empty);
  // A region's own present name is no duplicate: the comparison leaves out the region being
  // renamed.
  EXPECT_EQ(list->CheckNewText(a, vdRegionNameColumn, "Area.0"), vdRegionTextCheck::Accepted);
  EXPECT_EQ(list->CheckNewText(a, vdRegionNameColumn, "Gate"), vdRegionTextCheck::Accepted);
  // A comment may be empty and may read like a region's name.
  const int commentColumn = 6;
  EXPECT_EQ(list->CheckNewText(a, commentColumn, "Area.1"), vdRegionTextCheck::Accepted);
  EXPECT_EQ(list->CheckNewText(a, commentColumn, ""), vdRegionTextCheck::Accepted);
  EXPECT_EQ(list->FindByName("Area.1"), 1);
  // The name search is case-sensitive and returns -1 when nothing matches.
  EXPECT_EQ(list->FindByName("area.1"), -1);
}

TEST_F(RegionListUse, StatusKeysAndTextsMapBothWays) {
  vdCriticalRegion* r = list->CreateRegion("Area.0");
  list->Append(r);
  EXPECT_EQ(r->GetStatus(), "Not Inspected");
  r->SetStatusFromKey("Relevant");
  EXPECT_EQ(r->GetStatusKey(), "Relevant");
  r->SetStatusFromKey("relevant");  // not a key: unchanged
  EXPECT_EQ(r->GetStatusKey(), "Relevant");
  // SetStatus takes the displayed text, not the key; with the default texts the two read the same.
  r->SetStatus("Checked");
  EXPECT_EQ(r->GetStatusKey(), "Checked");
  // A translated string table gives other texts; the keys stay the same.
  vdSetRegionStatusTextSource([](unsigned id) { return id == vdRegionStatusIdRelevant ? std::string("Relevante") : std::string(); });
  r->SetStatusFromKey("Relevant");
  EXPECT_EQ(r->GetStatus(), "Relevante");
  EXPECT_EQ(r->GetStatusKey(), "Relevant");
  // The text source is shared by all regions and would outlast this test, so it is reset here.
  vdSetRegionStatusTextSource(nullptr);
}

TEST_F(RegionListUse, FactoryMakesTheFourKindsAndNothingElse) {
  for (int kind = 0; kind < 4; ++kind) {
    vdICriticalRegionList* l = nullptr;
    vdCreateCriticalRegionList(&l, kind, &host);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetKind(), kind);
    const bool facetKind = kind == vdKindThickness || kind == vdKindGap;
    vdCriticalRegion* r = l->CreateRegion("x");
    EXPECT_EQ(r != nullptr, facetKind);
    // These regions are never appended, so the test still owns them. For kinds that do not match,
    // the pointer is null and delete does nothing.
    delete r;
    vdCriticalRegion* r2 = l->CreateSec2DRegion("x", vdSec2DCandidate());
    EXPECT_EQ(r2 != nullptr, kind == vdKindSection2D);
    delete r2;
    vdCriticalRegion* r3 = l->CreateSec3DRegion("x", vdSec3DCandidate());
    EXPECT_EQ(r3 != nullptr, kind == vdKindSection3D);
    delete r3;
    vdDeleteCriticalRegionList(&l, kind);
    EXPECT_EQ(l, nullptr);
  }
  // The host's address serves only as a recognisable non-null value and is never used as a list.
  // Kinds 4 and 7 lie outside 0 to 3, so both calls must leave the pointer untouched.
  vdICriticalRegionList* other = reinterpret_cast<vdICriticalRegionList*>(&host);
  vdCreateCriticalRegionList(&other, 4, &host);
  EXPECT_EQ(other, reinterpret_cast<vdICriticalRegionList*>(&host));
  vdDeleteCriticalRegionList(&other, 7);
  EXPECT_EQ(other, reinterpret_cast<vdICriticalRegionList*>(&host));
}

TEST_F(RegionListUse, StatusTextsComeFromTheStringTableOnceInstalled) {
  vdInstallRegionStatusStrings();
  vdCriticalRegion* r = list->CreateRegion("Area.0");
  list->Append(r);
  // The expected text is loaded from the same table, so the check holds in any language, while the
  // key below is compared with a fixed literal.
  EXPECT_EQ(r->GetStatus(), vdLoadString(vdRegionStatusIdNotInspected).toStdString());
  r->SetStatusFromKey("Irrelevant");
  EXPECT_EQ(r->GetStatus(), vdLoadString(vdRegionStatusIdIrrelevant).toStdString());
  EXPECT_EQ(r->GetStatusKey(), "Irrelevant");
  vdSetRegionStatusTextSource(nullptr);
}

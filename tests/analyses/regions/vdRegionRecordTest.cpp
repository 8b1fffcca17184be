// The exchange records of the regions: the 456-byte record and its item records byte for byte
// for the thickness, Section Thickness and Section 2D kinds, the import after a round trip, and
// the bounds of an import from a damaged record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLoop.h"
#include "regions/sec2dCriticalRegion.h"
#include "regions/sec3dCriticalRegion.h"
#include "regions/tckCriticalRegion.h"
#include "regions/vdCriticalRegionList.h"
#include "regions/vdCriticalRegionRecord.h"
#include "regions/vdRegionBytes.h"
#include "vdDisplayPrecision.h"
#include "vdRegionTestSupport.h"
#include "vdTestParts.h"

using vdregiontest::ComputeRay;
using vdregiontest::FakeSectionFaces;
using vdregiontest::Session;
using vdregiontest::TestHost;

namespace {

// The expected record, built here byte by byte without the code under test.
class Expected {
 public:
  Expected() : bytes(456, 0) {}
  void Int(std::size_t at, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(u >> (8 * i));
  }
  void Float(std::size_t at, float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    Int(at, static_cast<int32_t>(u));
  }
  void Double(std::size_t at, double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<uint8_t>(u >> (8 * i));
  }
  void Text(std::size_t at, const std::string& s) { std::memcpy(bytes.data() + at, s.data(), s.size()); }
  void Item(int32_t a, int32_t b, int32_t c, int32_t d) {
    const std::size_t at = bytes.size();
    bytes.resize(at + 16);
    Int(at, a);
    Int(at + 4, b);
    Int(at + 8, c);
    Int(at + 12, d);
  }
  // The fields every kind shares, from the region's own values.
  void Common(const vdCriticalRegion& r) {
    Text(0, r.GetName());
    Float(72, r.GetMinimum());
    Text(76, r.GetStatusKey());
    Text(91, r.GetComment());
    for (int i = 0; i < 6; ++i) Double(352 + 8 * i, r.GetBox()[i]);
    for (int i = 0; i < 4; ++i) Double(400 + 8 * i, r.GetCapturedView()[i]);
    Double(432, r.GetArea());
    Int(440, static_cast<int32_t>(r.GetColor()));
    Int(444, r.GetItemCount());
    Float(448, r.GetMaximum());
  }
  std::vector<uint8_t> bytes;
};

class RegionRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    vdSetDisplayPrecision(2);
    vdSetRegionSortKey(1);
  }
  void TearDown() override {
    for (auto& l : lists) {
      l.second->Clear();
      vdDeleteCriticalRegionList(&l.second, l.first);
    }
  }
  vdICriticalRegionList* Make(int kind) {
    vdICriticalRegionList* list = nullptr;
    vdCreateCriticalRegionList(&list, kind, &host);
    lists.push_back({kind, list});
    return list;
  }
  // A detected thickness region of the two-boss plate with the user's settings on it.
  vdCriticalRegion* ThicknessRegion(vdICriticalRegionList* list) {
    list->FindBelow(1.0f);
    EXPECT_EQ(list->GetCount(), 2);
    vdCriticalRegion* r = list->GetAt(0);
    r->SetStatusFromKey("Relevant");
    r->SetComment("checked at gate");
    r->SetColor(vdMakeColorRef(10, 20, 30));
    return r;
  }
  static void ExpectSameRegion(const vdCriticalRegion& a, const vdCriticalRegion& b) {
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetStatus(), b.GetStatus());
    EXPECT_EQ(a.GetComment(), b.GetComment());
    EXPECT_EQ(a.GetColor(), b.GetColor());
    EXPECT_EQ(a.GetArea(), b.GetArea());
    EXPECT_EQ(a.GetMinimum(), b.GetMinimum());
    EXPECT_EQ(a.GetMaximum(), b.GetMaximum());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.GetBox()[i], b.GetBox()[i]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.GetCapturedView()[i], b.GetCapturedView()[i]);
    EXPECT_EQ(a.GetExtremeItem(), b.GetExtremeItem());
    EXPECT_EQ(a.GetItems(), b.GetItems());
  }

  TestHost host;
  std::vector<std::pair<int, vdICriticalRegionList*>> lists;
};

}  // namespace

TEST_F(RegionRecord, ThicknessRecordByteForByteAndBackAfterARoundTrip) {
  Session s(vdregiontest::MakeTwoBossPlate(0.6, 0.8));
  ComputeRay(s.h());
  host.session = s.h();
  host.running = true;
  host.hasCamera = true;
  host.centre[0] = 12.5;
  host.halfSize = 30.0;
  vdICriticalRegionList* list = Make(vdKindThickness);
  vdCriticalRegion* r = ThicknessRegion(list);

  vdCriticalRegionRecord record;
  r->ExportTo(&record);
  Expected e;
  e.Common(*r);
  auto* extreme = static_cast<rwtklLibFacet*>(r->GetExtremeItem());
  ASSERT_NE(extreme, nullptr);
  e.Int(60, extreme->GetId());
  e.Int(64, extreme->GetFace()->GetId());
  e.Int(68, 1);
  for (rwtklEntity* item : r->GetItems()) {
    auto* f = static_cast<rwtklLibFacet*>(item);
    e.Item(f->GetId(), f->GetFace()->GetId(), f->GetFace()->GetBody()->GetId(), 0);
  }
  EXPECT_EQ(record.ToBytes(), e.bytes);
  // The status key and the colour as stored.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.bytes.data() + 76)), "Relevant");
  EXPECT_EQ(record.bytes[440], 10);
  EXPECT_EQ(record.bytes[441], 20);
  EXPECT_EQ(record.bytes[442], 30);

  const std::vector<uint8_t> bytes = record.ToBytes();
  vdCriticalRegionRecord back;
  std::size_t used = 0;
  ASSERT_TRUE(vdCriticalRegionRecord::FromBytes(bytes.data(), bytes.size(), &back, &used));
  EXPECT_EQ(used, bytes.size());
  vdICriticalRegionList* imported = Make(vdKindThickness);
  ASSERT_EQ(imported->ImportRegions({back}), 1);
  vdCriticalRegion* again = imported->GetAt(0);
  // The minimum and maximum come back from the record, not -1.
  EXPECT_NEAR(again->GetMinimum(), 0.6, 1e-5);
  ExpectSameRegion(*r, *again);
  EXPECT_TRUE(static_cast<tckCriticalRegion*>(again)->HasDrawArrays());
}

TEST_F(RegionRecord, GapRegionsKeepTheirExtremesOnImportToo) {
  Session s(vdregiontest::MakeTwoBossPlate(0.6, 0.8));
  ComputeRay(s.h());
  host.session = s.h();
  for (int b = 0; b < 3; ++b) host.reference.push_back(s.body(b));
  vdICriticalRegionList* list = Make(vdKindGap);
  list->FindBelow(1.0f);
  ASSERT_GT(list->GetCount(), 0);
  std::vector<vdCriticalRegionRecord> records = list->ExportRegions();
  vdICriticalRegionList* imported = Make(vdKindGap);
  ASSERT_EQ(imported->ImportRegions(records), list->GetCount());
  for (int i = 0; i < list->GetCount(); ++i) {
    EXPECT_EQ(imported->GetAt(i)->GetKind(), vdKindGap);
    ExpectSameRegion(*list->GetAt(i), *imported->GetAt(i));
  }
}

TEST_F(RegionRecord, SectionThicknessRecordByteForByteAndBack) {
  Session facets(vdtest::MakePlate(10.0, 10.0, 1.0));
  FakeSectionFaces sections;
  sections.bodies.resize(2);
  sections.bodies[1].resize(2);
  sections.bodies[1][1].facets = facets.body(0)->GetFace(5);
  for (int j = 0; j < sections.bodies[1][1].facets->GetFacetCount(); ++j)
    sections.bodies[1][1].facets->GetFacet(j)->SetDisplayValue(j == 3 ? 0.25 : 0.5);
  host.sections = &sections;
  vdICriticalRegionList* list = Make(vdKindSection3D);
  list->FindBelow(1.0f);
  ASSERT_EQ(list->GetCount(), 1);
  vdCriticalRegion* r = list->GetAt(0);
  r->SetStatusFromKey("Irrelevant");

  vdCriticalRegionRecord record;
  r->ExportTo(&record);
  Expected e;
  e.Common(*r);
  e.Int(60, sections.bodies[1][1].facets->GetFacet(3)->GetId());
  e.Int(64, 1);
  e.Int(68, 1);
  for (rwtklEntity* item : r->GetItems()) e.Item(static_cast<rwtklLibFacet*>(item)->GetId(), 1, 1, 0);
  EXPECT_EQ(record.ToBytes(), e.bytes);
  EXPECT_FLOAT_EQ(r->GetMinimum(), 0.25f);

  vdICriticalRegionList* imported = Make(vdKindSection3D);
  ASSERT_EQ(imported->ImportRegions({record}), 1);
  auto* again = static_cast<sec3dCriticalRegion*>(imported->GetAt(0));
  EXPECT_EQ(again->GetSectionFaceIndex(), 1);
  EXPECT_EQ(again->GetBodyIndex(), 1);
  ExpectSameRegion(*r, *again);
}

TEST_F(RegionRecord, Section2DRecordByteForByteAndBack) {
  FakeSectionFaces sections;
  sections.bodies.resize(1);
  sections.bodies[0].resize(1);
  sections.bodies[0][0].outer = FakeSectionFaces::MakeLoop({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {3, 3, 3, 3});
  sections.bodies[0][0].inner.push_back(
      FakeSectionFaces::MakeLoop({{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}}, {3.0, 0.4, 0.3, 3.0}));
  sections.bodies[0][0].inner.push_back(
      FakeSectionFaces::MakeLoop({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}, {3.0, 3.0, 3.0, 0.9}));
  host.sections = &sections;
  vdICriticalRegionList* list = Make(vdKindSection2D);
  list->FindBelow(0.5f);
  ASSERT_EQ(list->GetCount(), 1);
  vdCriticalRegion* r = list->GetAt(0);
  r->SetComment("hole wall");
  r->SetColor(vdMakeColorRef(1, 2, 3));

  vdCriticalRegionRecord record;
  r->ExportTo(&record);
  Expected e;
  e.Common(*r);
  e.Int(60, 2);   // edge 2 of its loop holds 0.3
  e.Int(64, 0);
  e.Int(68, 0);
  e.Int(452, 0);  // inner loop 0
  e.Item(1, 0, 0, 0);
  e.Item(2, 0, 0, 0);
  EXPECT_EQ(record.ToBytes(), e.bytes);

  vdICriticalRegionList* imported = Make(vdKindSection2D);
  ASSERT_EQ(imported->ImportRegions({record}), 1);
  auto* again = static_cast<sec2dCriticalRegion*>(imported->GetAt(0));
  EXPECT_EQ(again->GetLoopIndex(), 0);
  EXPECT_EQ(again->GetSectionFaceIndex(), 0);
  EXPECT_EQ(again->GetBodyIndex(), 0);
  ExpectSameRegion(*r, *again);
}

TEST_F(RegionRecord, TextsAreCutToTheirFieldsAtCharacterBoundaries) {
  Session s(vdtest::MakePlate(10.0, 10.0, 1.0));
  host.session = s.h();
  vdICriticalRegionList* list = Make(vdKindThickness);
  // 58 ASCII bytes and a three-byte character: 61 bytes; 59 fit, the character does not.
  const std::string longName = std::string(58, 'n') + "\xE2\x82\xAC";
  vdCriticalRegion* r = list->CreateRegion(longName);
  list->Append(r);
  r->AddItem(s.body(0)->GetFace(0)->GetFacet(0));
  r->SetComment(std::string(259, 'c') + "\xC3\xA9");  // 261 bytes: the two-byte character goes
  vdCriticalRegionRecord record;
  r->ExportTo(&record);
  EXPECT_EQ(vdRegionBytes::GetText(record.bytes.data(), 0, 60), std::string(58, 'n'));
  EXPECT_EQ(record.bytes[58], 0);
  EXPECT_EQ(vdRegionBytes::GetText(record.bytes.data(), 91, 261), std::string(259, 'c'));

  // A name that fills its whole field without a terminator, ending in half a character, is read
  // up to the field's end and loses the half character; the comment field ends where it ends.
  std::memset(record.bytes.data(), 'x', 60);
  record.bytes[58] = 0xC3;
  record.bytes[59] = 0xA9;
  EXPECT_EQ(vdRegionBytes::GetText(record.bytes.data(), 0, 60), std::string(58, 'x') + "\xC3\xA9");
  record.bytes[58] = 'x';
  record.bytes[59] = 0xE2;
  EXPECT_EQ(vdRegionBytes::GetText(record.bytes.data(), 0, 60), std::string(59, 'x'));
  std::memset(record.bytes.data() + 91, 'k', 261);
  EXPECT_EQ(vdRegionBytes::GetText(record.bytes.data(), 91, 261), std::string(261, 'k'));
  std::memset(record.bytes.data() + 76, 'Z', 15);  // a status key without terminator stays in its 15 bytes
  EXPECT_EQ(vdRegionBytes::GetText(record.bytes.data(), 76, 15).size(), 15u);
  vdICriticalRegionList* imported = Make(vdKindThickness);
  ASSERT_EQ(imported->ImportRegions({record}), 1);
  EXPECT_EQ(imported->GetAt(0)->GetName(), std::string(59, 'x'));
  EXPECT_EQ(imported->GetAt(0)->GetComment(), std::string(261, 'k'));
  // An unknown status key leaves the status as it was.
  EXPECT_EQ(imported->GetAt(0)->GetStatusKey(), "Not Inspected");
}

TEST_F(RegionRecord, DamagedRecordsAreReadOnlyAsFarAsTheirBytesAndItemsGo) {
  Session s(vdregiontest::MakeTwoBossPlate(0.6, 0.8));
  ComputeRay(s.h());
  host.session = s.h();
  vdICriticalRegionList* list = Make(vdKindThickness);
  vdCriticalRegion* r = ThicknessRegion(list);
  vdCriticalRegionRecord record;
  r->ExportTo(&record);
  const int items = r->GetItemCount();
  ASSERT_GT(items, 3);
  std::vector<uint8_t> bytes = record.ToBytes();

  // Fewer than 456 bytes: no region.
  vdCriticalRegionRecord out;
  EXPECT_FALSE(vdCriticalRegionRecord::FromBytes(bytes.data(), 455, &out));
  // A count far beyond the bytes: only the whole item records present are taken.
  vdRegionBytes::PutInt32(bytes.data(), 444, 0x7FFFFFFF);
  std::size_t used = 0;
  ASSERT_TRUE(vdCriticalRegionRecord::FromBytes(bytes.data(), 456 + 16 * 2 + 7, &out, &used));
  EXPECT_EQ(out.items.size(), 2u);
  EXPECT_EQ(used, 456u + 32u);
  // A negative count: no items.
  vdRegionBytes::PutInt32(bytes.data(), 444, -5);
  ASSERT_TRUE(vdCriticalRegionRecord::FromBytes(bytes.data(), bytes.size(), &out));
  EXPECT_TRUE(out.items.empty());

  // In memory, a count beyond the items present is bounded too.
  vdCriticalRegionRecord big = record;
  vdRegionBytes::PutInt32(big.bytes.data(), 444, items + 1000);
  EXPECT_EQ(big.GetUsableItemCount(), static_cast<std::size_t>(items));

  // Items that name no facet of the session are skipped; a region left without items is
  // dropped.
  vdCriticalRegionRecord partly = record;
  vdRegionBytes::PutInt32(partly.items[0].data(), 8, 77);          // no body 77
  vdRegionBytes::PutInt32(partly.items[1].data(), 4, 1000);        // no face 1000
  vdRegionBytes::PutInt32(partly.items[2].data(), 0, 1 << 30);     // no such facet id
  vdCriticalRegionRecord none = record;
  for (auto& item : none.items) vdRegionBytes::PutInt32(item.data(), 8, -1);
  vdRegionBytes::PutInt32(none.bytes.data(), 68, -1);
  vdICriticalRegionList* imported = Make(vdKindThickness);
  EXPECT_EQ(imported->ImportRegions({partly, none}), 1);
  ASSERT_EQ(imported->GetCount(), 1);
  EXPECT_EQ(imported->GetAt(0)->GetItemCount(), items - 3);
  EXPECT_EQ(imported->GetAt(0)->GetExtremeItem(), r->GetExtremeItem());

  // Without a session nothing is found and nothing imported.
  host.session = nullptr;
  EXPECT_EQ(imported->ImportRegions({record}), 0);
  EXPECT_EQ(imported->GetCount(), 1);
}

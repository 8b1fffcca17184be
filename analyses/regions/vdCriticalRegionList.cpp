/*
 * Turns a cut-off into a filter, has the derived list collect candidates and grow regions from
 * them, then computes their extremes, merges and sorts. Filtering by area, drawing, lookup and
 * record exchange all work on the same array of owned pointers, whose order is the display order.
 * Regions removed from a living list pass through DeleteRegion, which keeps the marker and the
 * observer in step. Pick names are array positions, so they hold only until the list is sorted,
 * reversed or changed.
 */
#include "regions/vdCriticalRegionList.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "regions/vdCriticalRegion.h"
#include "regions/vdCriticalRegionRecord.h"
#include "regions/vdIRegionHost.h"
#include "regions/vdIRegionPainter.h"
#include "regions/vdRegionBytes.h"
#include "vdDisplayPrecision.h"

namespace {

// One key for all lists; a change shows in a list only after its next Sort.
int g_sortKey = 1;

// Decodes one UTF-8 character at s[*i] and advances *i; a malformed byte stands for itself.
char32_t NextChar(const std::string& s, std::size_t* i) {
  const unsigned char c = static_cast<unsigned char>(s[*i]);
  // The lead byte gives the length: 0xC3 starts two bytes. A stray continuation byte such as 0xA9
  // fits no pattern and counts as one.
  int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
  // A sequence cut off by the end of the string is read as a single byte, which keeps the loop
  // below inside the string.
  if (*i + n > s.size()) n = 1;
  // Drops the length bits of the lead byte. For C3 A9 this leaves 3, and the loop makes 3 << 6 |
  // 0x29 = 0xE9.
  char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < n; ++k) {
    const unsigned char cc = static_cast<unsigned char>(s[*i + k]);
    // On a wrong continuation byte only the lead byte is consumed, so the byte that broke the
    // sequence is decoded on its own next time.
    if ((cc & 0xC0) != 0x80) {
      n = 1;
      cp = c;
      break;
    }
    cp = cp << 6 | (cc & 0x3F);
  }
  *i += n;
  return cp;
}

// Character by character without regard to letter case; "Area.10" < "Area.2".
int CompareNoCase(const std::string& a, const std::string& b) {
  // Each string has its own index because two characters that match without case can differ in
  // UTF-8 length.
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // The folding follows the C locale in force, so the order of non-ASCII names can change with
    // it.
    const wint_t ca = std::towlower(static_cast<wint_t>(NextChar(a, &i)));
    const wint_t cb = std::towlower(static_cast<wint_t>(NextChar(b, &j)));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // When one name is the beginning of the other, the shorter comes first: "Area.1" before
  // "Area.10".
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace

int vdGetRegionSortKey() { return g_sortKey; }
void vdSetRegionSortKey(int key) { g_sortKey = key; }

vdCriticalRegionList::vdCriticalRegionList(vdAnalysisKind kind, vdIRegionHost* host) : m_kind(kind), m_host(host) {}

// Deletes directly instead of through DeleteRegion, so the observer hears nothing of regions that
// are still here.
vdCriticalRegionList::~vdCriticalRegionList() {
  // The owner clears the list first; whatever is left is not leaked.
  for (vdCriticalRegion* r : m_regions) delete r;
}

// The comparisons are strict, as the sort requires. An unknown key makes all regions equal, and
// the stable sort then leaves the order alone.
bool vdCriticalRegionList::Precedes(const vdCriticalRegion* a, const vdCriticalRegion* b, int key) {
  switch (key) {
    case 0:
      return CompareNoCase(a->GetName(), b->GetName()) < 0;
    case 1:
      return a->GetMinimum() < b->GetMinimum();
    case 2:
      return a->GetMaximum() < b->GetMaximum();
    case 3:
      return a->GetArea() < b->GetArea();
    default:
      return false;
  }
}

void vdCriticalRegionList::Sort() {
  const int key = g_sortKey;
  // Stable, so that equal regions keep the order of detection from one sort to the next.
  std::stable_sort(m_regions.begin(), m_regions.end(),
                   [key](const vdCriticalRegion* a, const vdCriticalRegion* b) { return Precedes(a, b, key); });
}

// Does not touch the array: callers take the pointer out first, so an observer that looks at the
// list no longer finds the region. The observer is called before the delete, while the region can
// still be read.
void vdCriticalRegionList::DeleteRegion(vdCriticalRegion* region) {
  if (!region) return;
  if (m_marker == region) m_marker = nullptr;
  if (m_observer) m_observer->OnRegionDeleted(region);
  delete region;
}

// The index must lie between 0 and GetCount() - 1; it is not checked.
void vdCriticalRegionList::DeleteAt(int index) {
  vdCriticalRegion* region = m_regions[index];
  m_regions.erase(m_regions.begin() + index);
  DeleteRegion(region);
}

void vdCriticalRegionList::Clear() {
  // The array is emptied before the first deletion, so the observer sees an empty list during each
  // call.
  std::vector<vdCriticalRegion*> regions;
  regions.swap(m_regions);
  for (vdCriticalRegion* r : regions) DeleteRegion(r);
}

void vdCriticalRegionList::RefreshView() {
  if (m_host) m_host->RedrawView();
}

// Lasts until the next Sort, which keeps the reversed order only among regions that are equal
// under the key.
void vdCriticalRegionList::Reverse() { std::reverse(m_regions.begin(), m_regions.end()); }

bool vdCriticalRegionList::Passes(double v, Filter filter, double low, double high) {
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(v > 0.0)) return false;
  // Below and Above read their one limit from low; high matters to Between alone.
  switch (filter) {
    case Filter::Below:
      return v < low;
    case Filter::Above:
      return v > low;
    case Filter::Between:
      return v > low && v < high;
  }
  return false;
}

std::string vdCriticalRegionList::AreaName(int number) {
  char text[32];
  std::snprintf(text, sizeof text, "Area.%d", number);
  return text;
}

void vdCriticalRegionList::FindBelow(float cutOff) {
  // The tolerance tightens the limit: with a cut-off of 2.0 and a tolerance of 0.005, a value must
  // be under 1.995 to pass.
  const double t = vdGetDisplayTolerance();
  Find(Filter::Below, static_cast<double>(cutOff) - t, 0.0, 0);
}

void vdCriticalRegionList::FindAbove(float cutOff) {
  const double t = vdGetDisplayTolerance();
  // Here the limit moves up: 2.0 with a tolerance of 0.005 asks for more than 2.005.
  Find(Filter::Above, static_cast<double>(cutOff) + t, 0.0, 1);
}

void vdCriticalRegionList::FindBetween(float low, float high) {
  const double t = vdGetDisplayTolerance();
  // Both ends move inwards, so a band no wider than two tolerances finds nothing.
  Find(Filter::Between, static_cast<double>(low) + t, static_cast<double>(high) - t, 2);
}

void vdCriticalRegionList::Find(Filter filter, double low, double high, int operation) {
  // Regions of earlier passes stay in the list; this index separates them from the new ones, which
  // alone get extremes and merging.
  const int first = GetCount();
  if (m_kind == vdKindThickness && m_host) m_host->HideResultColors();
  CollectAndCreate(filter, low, high);
  for (int i = first; i < GetCount(); ++i) {
    vdCriticalRegion* r = m_regions[i];
    // Operation 0 comes from FindBelow and ends on the minimum; 1 and 2 come from FindAbove and
    // FindBetween and end on the maximum.
    if (operation == 0) {
      r->ComputeMax();
      r->ComputeMin();
    } else {
      r->ComputeMin();
      r->ComputeMax();
    }
  }
  // Has to come before Sort, which mixes old and new regions and makes the start index
  // meaningless.
  MergeRegions(first, operation);
  Sort();
}

void vdCriticalRegionList::MergeRegions(int, int) {}

void vdCriticalRegionList::KeepLargerThan(double area) {
  // The tolerance is in the region's favour here: for an area of 10 and a tolerance of 0.005,
  // 9.996 stays and 9.99 goes.
  const double limit = area - vdGetDisplayTolerance();
  std::vector<vdCriticalRegion*> kept, dropped;
  kept.reserve(m_regions.size());
  for (vdCriticalRegion* r : m_regions) (r->GetArea() < limit ? dropped : kept).push_back(r);
  // The kept regions are in place, in their old order, before the observer hears of the first
  // dropped one.
  m_regions.swap(kept);
  for (vdCriticalRegion* r : dropped) DeleteRegion(r);
}

// A null result means that the kind does not make such regions; region growth stops at it.
vdCriticalRegion* vdCriticalRegionList::CreateSec2DRegion(const std::string&, const vdSec2DCandidate&) { return nullptr; }
vdCriticalRegion* vdCriticalRegionList::CreateSec3DRegion(const std::string&, const vdSec3DCandidate&) { return nullptr; }
vdCriticalRegion* vdCriticalRegionList::CreateRegion(const std::string&) { return nullptr; }

void vdCriticalRegionList::SetAlpha(float alpha) {
  for (vdCriticalRegion* r : m_regions) r->SetAlpha(alpha);
}

void vdCriticalRegionList::Append(vdCriticalRegion* region) {
  if (region) m_regions.push_back(region);
}

bool vdCriticalRegionList::IsAnySelected() const {
  return std::any_of(m_regions.begin(), m_regions.end(), [](const vdCriticalRegion* r) { return r->IsSelected(); });
}

// With several regions selected, the first in display order decides.
rwtklEntity* vdCriticalRegionList::GetSelectedFacet() const {
  for (const vdCriticalRegion* r : m_regions)
    if (r->IsSelected()) return r->GetExtremeItem();
  return nullptr;
}

void vdCriticalRegionList::DrawBlended(bool picking) {
  if (m_regions.empty()) return;
  vdIRegionPainter* painter = m_host ? m_host->GetPainter() : nullptr;
  if (!painter) return;
  // A painter can only have come from the host, so the host needs no further test.
  const bool cap = m_host->GetShowCap();
  painter->BeginBlendedRegions();
  for (std::size_t i = 0; i < m_regions.size(); ++i) {
    // The pick name is the region's index, which leads back to it through GetAt. The marker is not
    // drawn when picking, as no name of its own is loaded for it.
    if (picking) painter->LoadPickName(static_cast<int>(i));
    m_regions[i]->Draw(cap);
  }
  // The mark is only ever one of the listed regions: a deleted region clears it.
  if (!picking && m_marker) m_marker->DrawHighlighted(cap);
  painter->EndBlendedRegions();
}

void vdCriticalRegionList::DrawPlain(bool picking) {
  if (m_regions.empty()) return;
  // The painter serves only the pick names here; without one the regions are still drawn.
  vdIRegionPainter* painter = m_host ? m_host->GetPainter() : nullptr;
  for (std::size_t i = 0; i < m_regions.size(); ++i) {
    if (picking && painter) painter->LoadPickName(static_cast<int>(i));
    m_regions[i]->Draw(false);
  }
  if (!picking && m_marker) m_marker->DrawHighlighted(false);
}

void vdCriticalRegionList::Draw() {}
void vdCriticalRegionList::DrawForPicking() {}

// Compares exactly, with regard to case, unlike the sort by name.
int vdCriticalRegionList::FindByName(const std::string& name) const {
  for (std::size_t i = 0; i < m_regions.size(); ++i)
    if (m_regions[i]->GetName() == name) return static_cast<int>(i);
  return -1;
}

vdRegionTextCheck vdCriticalRegionList::CheckNewText(const vdCriticalRegion* region, int column,
                                                     const std::string& text) const {
  // Only names are restricted; other columns accept any text, even an empty one. The region itself
  // is skipped below, so entering its present name again is accepted.
  if (column != vdRegionNameColumn) return vdRegionTextCheck::Accepted;
  if (text.empty()) return vdRegionTextCheck::Empty;
  // Every region counts, not only the rows a status filter shows: rows are matched to regions
  // by name, so two regions of one name could no longer be told apart.
  for (const vdCriticalRegion* r : m_regions)
    if (r != region && r->GetName() == text) return vdRegionTextCheck::NameExists;
  return vdRegionTextCheck::Accepted;
}

std::vector<vdCriticalRegionRecord> vdCriticalRegionList::ExportRegions() const {
  std::vector<vdCriticalRegionRecord> records(m_regions.size());
  // Record i belongs to region i, so the file keeps the display order.
  for (std::size_t i = 0; i < m_regions.size(); ++i) m_regions[i]->ExportTo(&records[i]);
  return records;
}

// Appends in record order without sorting or comparing names with those already listed. A record
// that fails is skipped and not counted.
int vdCriticalRegionList::ImportRegions(const std::vector<vdCriticalRegionRecord>& records) {
  int appended = 0;
  for (const vdCriticalRegionRecord& record : records) {
    const std::string name = vdRegionBytes::GetText(record.bytes.data(), vdCriticalRegionRecord::kName,
                                                    vdCriticalRegionRecord::kNameSize);
    vdCriticalRegion* region = CreateForImport(name);
    if (!region) continue;
    // The region is not in the list yet, so a plain delete is enough and the observer is not
    // involved.
    if (!region->ImportFrom(record)) {
      delete region;
      continue;
    }
    Append(region);
    ++appended;
  }
  return appended;
}

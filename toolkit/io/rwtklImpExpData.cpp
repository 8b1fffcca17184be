/*
 * Holds an analysis record in memory as raw byte blocks plus lists of regions and their points.
 * Text and numbers are placed in the blocks at fixed offsets, with PutText keeping every text
 * field terminated. The lists store untyped pointers, so the helpers here do the casting and
 * deleting for their owners. Swap exchanges whole records by copying the fixed arrays and trading
 * block pointers, so a block's address stays valid but belongs to the other record afterwards.
 */
#include "io/rwtklImpExpData.h"

#include <cstring>
#include <strings.h>
#include <utility>

#include "io/rwtklResultsStream.h"

namespace {
// Needs a size of at least 1. Clearing the field first leaves no old bytes behind a shorter text:
// "2.5" in 15 bytes is three characters and twelve zeros. A null text leaves the field all zero.
void PutText(unsigned char* field, int size, const char* text) {
  std::memset(field, 0, static_cast<size_t>(size));
  if (!text) return;
  size_t length = std::strlen(text);
  if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
  std::memcpy(field, text, length);
}

// The cast is unchecked, so T must be the type that was appended to this list.
template <typename T>
T* ItemAt(rwtklList& list, int index) {
  if (index < 0 || index >= list.GetCount()) return nullptr;
  void** slot = list.SeekTo(index);
  return slot ? static_cast<T*>(*slot) : nullptr;
}

// Items are deleted while the list can still reach them; RemoveAll then drops the dangling
// pointers.
template <typename T>
void FreeItems(rwtklList& list) {
  const int count = list.GetCount();
  for (int i = 0; i < count; ++i) delete ItemAt<T>(list, i);
  list.RemoveAll();
}

// Appends at the end whatever the cursor's position.
void Append(rwtklList& list, void* item) {
  list.SeekLast();
  list.Insert(item);
}

// Only pointers move, so no region is copied or freed. Passing the same list twice leaves its
// items in order, since they are all held in the array meanwhile.
void SwapLists(rwtklList& a, rwtklList& b) {
  // rwtklList has no swap: move the items through a plain array.
  std::vector<void*> items;
  for (int i = 0; i < a.GetCount(); ++i) items.push_back(*a.SeekTo(i));
  a.RemoveAll();
  for (int i = 0; i < b.GetCount(); ++i) Append(a, *b.SeekTo(i));
  b.RemoveAll();
  for (void* item : items) Append(b, item);
}
}  // namespace

// ---- regions ----

rwtklImpExpRegion::rwtklImpExpRegion() { std::memset(m_record, 0, sizeof m_record); }

rwtklImpExpRegion::~rwtklImpExpRegion() { FreeItems<rwtklImpExpPoint>(m_points); }

void rwtklImpExpRegion::AddPoint(const rwtklImpExpPoint& point) { Append(m_points, new rwtklImpExpPoint(point)); }

rwtklImpExpPoint* rwtklImpExpRegion::GetPoint(int index) { return ItemAt<rwtklImpExpPoint>(m_points, index); }

rwtklImpExpRegionList::rwtklImpExpRegionList() { ResetHeader(); }

rwtklImpExpRegionList::~rwtklImpExpRegionList() { Clear(); }

// The three texts fill bytes 0 to 14, 30 to 47 and 57 to 71, so none of them reaches the region
// count at 52.
void rwtklImpExpRegionList::ResetHeader() {
  std::memset(m_header, 0, sizeof m_header);
  PutText(m_header + 0, 15, "0.00");
  PutText(m_header + 30, 18, "0.00");
  PutText(m_header + 57, 15, "10");
}

// A null region is ignored. Adding one region twice, or to two lists, would delete it twice.
void rwtklImpExpRegionList::AddRegion(rwtklImpExpRegion* region) {
  if (region) Append(m_regions, region);
}

rwtklImpExpRegion* rwtklImpExpRegionList::GetRegion(int index) { return ItemAt<rwtklImpExpRegion>(m_regions, index); }

// Deleting a region runs its destructor, which frees its points as well.
void rwtklImpExpRegionList::Clear() { FreeItems<rwtklImpExpRegion>(m_regions); }

void rwtklImpExpRegionList::Swap(rwtklImpExpRegionList& other) {
  unsigned char header[kRwtklRegionListHeaderSize];
  std::memcpy(header, m_header, sizeof header);
  std::memcpy(m_header, other.m_header, sizeof header);
  std::memcpy(other.m_header, header, sizeof header);
  SwapLists(m_regions, other.m_regions);
}

// ---- record ----

rwtklImpExpData::rwtklImpExpData()
    : m_thickness(new rwtklImpExpThicknessBlock), m_section(new rwtklImpExpSectionBlock) {
  SetVersion("2.5");
  std::memset(m_header, 0, sizeof m_header);
}

rwtklImpExpData::~rwtklImpExpData() {
  delete m_thickness;
  delete m_section;
}

void rwtklImpExpData::Swap(rwtklImpExpData& other) {
  char version[kRwtklVersionSize];
  std::memcpy(version, m_version, sizeof version);
  std::memcpy(m_version, other.m_version, sizeof version);
  std::memcpy(other.m_version, version, sizeof version);
  unsigned char header[kRwtklHeaderSize];
  std::memcpy(header, m_header, sizeof header);
  std::memcpy(m_header, other.m_header, sizeof header);
  std::memcpy(other.m_header, header, sizeof header);
  std::swap(m_thickness, other.m_thickness);
  std::swap(m_section, other.m_section);
  m_bodySections.swap(other.m_bodySections);
}

// A field that does not fit is skipped without a report: offset 240 with size 12 would end at 252,
// past 248.
void rwtklImpExpData::SetHeaderText(int offset, int size, const char* text) {
  if (offset < 0 || size <= 0 || offset + size > kRwtklHeaderSize) return;
  PutText(m_header + offset, size, text);
}

void rwtklImpExpData::SetHeaderDouble(int offset, double value) {
  if (offset >= 0 && offset + 8 <= kRwtklHeaderSize) rwtklSetDoubleLE(m_header + offset, value);
}

// Offset 240 is the last one accepted, as its eight bytes end exactly at 248. The 0.0 for a bad
// offset looks the same as a stored zero.
double rwtklImpExpData::GetHeaderDouble(int offset) const {
  return offset >= 0 && offset + 8 <= kRwtklHeaderSize ? rwtklGetDoubleLE(m_header + offset) : 0.0;
}

void rwtklImpExpData::SetVersion(const char* text) {
  PutText(reinterpret_cast<unsigned char*>(m_version), kRwtklVersionSize, text);
}

// Comparing the terminator too rejects longer names with this beginning. Case matters here, unlike
// in GetAnalysisKind.
bool rwtklImpExpData::HasThicknessBlock() const { return std::memcmp(m_header, "ThicknessChecker", 17) == 0; }

int rwtklImpExpData::GetAnalysisKind() const {
  char name[31];
  // The copy gets its own terminator, so a name filling all 30 bytes cannot run on into the method
  // field at offset 30.
  std::memcpy(name, m_header + rwtklHdrToolName, 30);
  name[30] = '\0';
  if (strcasecmp(name, "SectionThickness") == 0) return 2;
  if (strcasecmp(name, "Section2D") == 0) return 1;
  return 0;
}

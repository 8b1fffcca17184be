// rwtklImpExpData: the exchange record of one analysis, as the exported-results file (.vdx,
// .vdr) carries it: the version text, the 248-byte file header, the thickness checker's block
// and the section tools' block, each with its list of critical regions.
//
// The toolkit copies the analysis parts (part A, part B, the colour band, the region-list
// header, the region records and their point records) as they stand: their fields belong to the
// analysis tools and their panels, which fill them on export and read them on import. Only the
// counts the file layout needs are the toolkit's: the region-list header's region count (offset
// 52) and each region record's point count (offset 444) are written from the lists themselves,
// so a file always agrees with its lists.
//
// A file read from disk may also carry section faces; until the toolkit builds section faces of
// its own they are kept here, body by body, as parsed records (rwtklSectionRecords.h).
// Ownership: the record owns both blocks; each list owns its regions, each region its points.
// Not thread-safe.
#pragma once

#include <cstdint>
#include <vector>

#include "core/rwtklList.h"
#include "io/rwtklSectionRecords.h"

// Sizes of the fixed parts.
constexpr int kRwtklVersionSize = 15;
constexpr int kRwtklHeaderSize = 248;
constexpr int kRwtklPartASize = 20;
constexpr int kRwtklPartBSize = 44;
constexpr int kRwtklColorBandSize = 312;
constexpr int kRwtklRegionListHeaderSize = 76;
constexpr int kRwtklRegionRecordSize = 456;
constexpr int kRwtklRegionPointSize = 16;

// Offsets of the header's fields.
enum rwtklHeaderField : int {
  rwtklHdrToolName = 0,     // char[30]
  rwtklHdrMethod = 30,      // char[30]
  rwtklHdrCadVersion = 60,  // char[30]
  rwtklHdrCadName = 90,     // char[30]
  rwtklHdrModelName = 120,  // char[60]
  rwtklHdrUnit = 180,       // char[12]
  rwtklHdrStep = 192,       // double
  rwtklHdrSag = 200,        // double
  rwtklHdrResolution = 208, // double
  rwtklHdrMode = 216,       // byte
  rwtklHdrToolFlag = 217,   // byte
  rwtklHdrValue1 = 224,     // double
  rwtklHdrValue2 = 232,     // double
  rwtklHdrValue3 = 240,     // double
};

// One point (item) of a critical region: four int32, stored as they stand. Thickness and gap
// regions: facet id, face id, body id, 0.
struct rwtklImpExpPoint {
  int32_t facetId = 0;
  int32_t faceId = 0;
  int32_t bodyId = 0;
  int32_t reserved = 0;
};

// One critical region: its 456-byte record and its points.
class rwtklImpExpRegion {
public:
  rwtklImpExpRegion();
  ~rwtklImpExpRegion();
  rwtklImpExpRegion(const rwtklImpExpRegion&) = delete;
  rwtklImpExpRegion& operator=(const rwtklImpExpRegion&) = delete;

  // Appends a copy of the point.
  void AddPoint(const rwtklImpExpPoint& point);
  int GetPointCount() const { return m_points.GetCount(); }
  // The point at the index; null outside 0..count-1. Walking by increasing index is cheap.
  rwtklImpExpPoint* GetPoint(int index);

  // The record; zeros at construction. Offset 444 is rewritten from GetPointCount on export.
  unsigned char m_record[kRwtklRegionRecordSize];

private:
  rwtklList m_points;  // rwtklImpExpPoint*, owned
};

// The region list of a block: the 76-byte header and the regions.
class rwtklImpExpRegionList {
public:
  // The header's defaults: "0.00" at 0, "" at 15, "0.00" at 30, 0 at 48 and 52, 0 at 56,
  // "10" at 57, 0 at 72; no regions.
  rwtklImpExpRegionList();
  ~rwtklImpExpRegionList();
  rwtklImpExpRegionList(const rwtklImpExpRegionList&) = delete;
  rwtklImpExpRegionList& operator=(const rwtklImpExpRegionList&) = delete;

  // Takes ownership of the region and appends it.
  void AddRegion(rwtklImpExpRegion* region);
  int GetRegionCount() const { return m_regions.GetCount(); }
  // The region at the index; null outside 0..count-1.
  rwtklImpExpRegion* GetRegion(int index);
  // Deletes every region; the header keeps its contents.
  void Clear();
  // Exchanges contents with another list.
  void Swap(rwtklImpExpRegionList& other);
  // The header back to its defaults.
  void ResetHeader();

  unsigned char m_header[kRwtklRegionListHeaderSize];

private:
  rwtklList m_regions;  // rwtklImpExpRegion*, owned
};

// The thickness checker's block: part A (20 bytes), the colour band (312), the regions.
struct rwtklImpExpThicknessBlock {
  unsigned char m_partA[kRwtklPartASize] = {};
  unsigned char m_colorBand[kRwtklColorBandSize] = {};
  rwtklImpExpRegionList m_regions;
};

// The section tools' block: part A (20), part B (44), the colour band (312), the regions.
struct rwtklImpExpSectionBlock {
  unsigned char m_partA[kRwtklPartASize] = {};
  unsigned char m_partB[kRwtklPartBSize] = {};
  unsigned char m_colorBand[kRwtklColorBandSize] = {};
  rwtklImpExpRegionList m_regions;
};

class rwtklImpExpData {
public:
  // Version "2.5", a zero header, both blocks with empty region lists at their defaults.
  rwtklImpExpData();
  virtual ~rwtklImpExpData();
  rwtklImpExpData(const rwtklImpExpData&) = delete;
  rwtklImpExpData& operator=(const rwtklImpExpData&) = delete;

  // Exchanges every field with another record (the reader fills a scratch record and swaps it
  // in only when the whole file was good).
  void Swap(rwtklImpExpData& other);

  // Header texts: written zero-terminated within the field (cut to size - 1), the rest zero.
  void SetHeaderText(int offset, int size, const char* text);
  // The text of a header field (the field's last byte is always a terminator once read).
  const char* GetHeaderText(int offset) const { return reinterpret_cast<const char*>(m_header + offset); }
  void SetHeaderDouble(int offset, double value);
  double GetHeaderDouble(int offset) const;
  void SetVersion(const char* text);

  // True when the header's first 17 bytes are "ThicknessChecker" and its terminator: the file
  // then carries the thickness block, else the section block.
  bool HasThicknessBlock() const;
  // The analysis kind of the bodies' section parts: 2 "SectionThickness", 1 "Section2D", 0 for
  // "ThicknessChecker" and every other tool name, compared without regard to case.
  int GetAnalysisKind() const;

  char m_version[kRwtklVersionSize];
  unsigned char m_header[kRwtklHeaderSize];
  rwtklImpExpThicknessBlock* m_thickness;  // owned
  rwtklImpExpSectionBlock* m_section;      // owned
  // Section faces read from a file, one entry per body in file order; empty for a record that
  // was only filled for export.
  std::vector<rwtklBodySectionData> m_bodySections;
};

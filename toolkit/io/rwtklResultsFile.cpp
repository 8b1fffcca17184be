#include "io/rwtklResultsFile.h"

#include "io/rwtklAtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "api/rwtklSession.h"
#include "io/rwtklImpExpData.h"
#include "io/rwtklResultsStream.h"
#include "io/rwtklSectionRecords.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"

namespace {

constexpr int kMarkerSize = 15;
constexpr int kSizeTableBytes = 4 * rwtklSizeCount;

// ---- writing ----

// Creates a new file beside the target (exclusively: never an existing file, never a fixed
// name), lets fill write it, and renames it over the target only when every write and the close
// succeeded. On any failure the new file is removed and the target stays as it was.
// Returns 1 written, 0 not.
template <typename Fill>
int WriteResultsFileAtomically(const char* path, Fill fill) {
  if (!path || !*path) return 0;
  rwtklAtomicFile file(path);
  if (!file.IsOpen()) return 0;
  rwtklResultsWriter out(file);
  fill(out);
  // Without a successful Commit the file's destructor removes the temporary file.
  if (!out.Flush()) return 0;
  return file.Commit() ? 1 : 0;
}

bool IsVersion(const char* version, const char* text) { return std::memcmp(version, text, 4) == 0; }

void WriteRegionList(rwtklResultsWriter& out, rwtklImpExpRegionList& list) {
  unsigned char header[kRwtklRegionListHeaderSize];
  std::memcpy(header, list.m_header, sizeof header);
  const int count = list.GetRegionCount();
  rwtklSetInt32LE(header + 52, count);
  out.PutBlock(header, sizeof header);
  for (int i = 0; i < count; ++i) {
    rwtklImpExpRegion* region = list.GetRegion(i);
    unsigned char record[kRwtklRegionRecordSize];
    std::memcpy(record, region->m_record, sizeof record);
    const int points = region->GetPointCount();
    rwtklSetInt32LE(record + 444, points);
    out.PutBlock(record, sizeof record);
    for (int k = 0; k < points; ++k) {
      unsigned char b[kRwtklRegionPointSize];
      region->GetPointRecord(k, b);
      out.PutBlock(b, sizeof b);
    }
  }
}

void WriteResults(rwtklResultsWriter& out, rwtklSession* session, rwtklImpExpData* record) {
  // Files of the two older layouts are read as such; written again they take today's layout,
  // so they get today's version text.
  if (IsVersion(record->m_version, "2.0") || IsVersion(record->m_version, "2.1"))
    out.PutText("2.5", kRwtklVersionSize);
  else
    out.PutText(record->m_version, kRwtklVersionSize);
  out.PutText("START VDX", kMarkerSize);
  out.PutBlock(record->m_header, kRwtklHeaderSize);
  if (record->HasThicknessBlock()) {
    rwtklImpExpThicknessBlock* block = record->m_thickness;
    out.PutBlock(block->m_partA, kRwtklPartASize);
    out.PutBlock(block->m_colorBand, kRwtklColorBandSize);
    WriteRegionList(out, block->m_regions);
  } else {
    rwtklImpExpSectionBlock* block = record->m_section;
    out.PutBlock(block->m_partA, kRwtklPartASize);
    out.PutBlock(block->m_partB, kRwtklPartBSize);
    out.PutBlock(block->m_colorBand, kRwtklColorBandSize);
    WriteRegionList(out, block->m_regions);
  }
  const rwtklResultsSizes sizes;
  out.PutInt(kSizeTableBytes);
  for (int32_t s : sizes.size) out.PutInt(s);
  out.PutInt(1);
  const int kind = record->GetAnalysisKind();
  out.PutInt(session->GetBodyCount());
  for (int i = 0; i < session->GetBodyCount(); ++i) session->GetBody(i)->WriteRecord(out, kind);
  out.PutText("END VDX", kMarkerSize);
}

// ---- reading ----

bool LoadFile(const char* path, std::vector<unsigned char>* data) {
  if (!path) return false;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0;
  if (ok) {
    data->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (ok && done < data->size()) {
      const ssize_t n = ::read(fd, data->data() + done, data->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok = false;
      else done += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  return ok;
}

// Ends every text field with a terminator.
void Terminate(unsigned char* bytes, std::initializer_list<int> lastBytes) {
  for (int at : lastBytes) bytes[at] = 0;
}

bool ReadRegionList(rwtklResultsReader& in, rwtklImpExpRegionList* list) {
  if (!in.GetBlock(list->m_header, kRwtklRegionListHeaderSize)) return false;
  Terminate(list->m_header, {14, 29, 47, 71});
  const int32_t count = rwtklGetInt32LE(list->m_header + 52);
  // Each region and each point holds at least its length field.
  if (!in.CanHold(count, 4)) return false;
  for (int32_t i = 0; i < count; ++i) {
    rwtklImpExpRegion* region = new rwtklImpExpRegion;
    list->AddRegion(region);
    if (!in.GetBlock(region->m_record, kRwtklRegionRecordSize)) return false;
    Terminate(region->m_record, {59, 90, 351});
    const int32_t points = rwtklGetInt32LE(region->m_record + 444);
    if (!in.CanHold(points, 4)) return false;
    for (int32_t k = 0; k < points; ++k) {
      unsigned char b[kRwtklRegionPointSize] = {};
      if (!in.GetBlock(b, sizeof b)) return false;
      region->AddPointRecord(b);
    }
  }
  return true;
}

bool ReadAnalysisBlocks(rwtklResultsReader& in, rwtklImpExpData* record) {
  if (record->HasThicknessBlock()) {
    rwtklImpExpThicknessBlock* block = record->m_thickness;
    if (!in.GetBlock(block->m_partA, kRwtklPartASize)) return false;
    // Part A: int32, byte, char[15].
    Terminate(block->m_partA, {kRwtklPartASize - 1});
    return in.GetBlock(block->m_colorBand, kRwtklColorBandSize) && ReadRegionList(in, &block->m_regions);
  }
  rwtklImpExpSectionBlock* block = record->m_section;
  if (IsVersion(record->m_version, "2.0")) {
    // Converted from an old exchange file: part B comes first, and there is no region list.
    return in.GetBlock(block->m_partB, kRwtklPartBSize) && in.GetBlock(block->m_partA, kRwtklPartASize) &&
           in.GetBlock(block->m_colorBand, kRwtklColorBandSize);
  }
  if (!in.GetBlock(block->m_partA, kRwtklPartASize) || !in.GetBlock(block->m_partB, kRwtklPartBSize) ||
      !in.GetBlock(block->m_colorBand, kRwtklColorBandSize))
    return false;
  if (IsVersion(record->m_version, "2.1")) return true;
  return ReadRegionList(in, &block->m_regions);
}

using StagedBodies = std::vector<std::unique_ptr<rwtklLibBody>>;

// Every point record must name something the file holds: thickness regions a facet (body by
// index, face by index, facet by id); section regions a section face of a body and, for the
// two-dimensional kind, a loop and an edge of it.
bool CheckRegionPoints(rwtklImpExpData* record, const StagedBodies& bodies) {
  const bool thickness = record->HasThicknessBlock();
  rwtklImpExpRegionList& list = thickness ? record->m_thickness->m_regions : record->m_section->m_regions;
  const int kind = thickness ? 0 : record->GetAnalysisKind();
  for (int i = 0; i < list.GetRegionCount(); ++i) {
    rwtklImpExpRegion* region = list.GetRegion(i);
    for (int k = 0; k < region->GetPointCount(); ++k) {
      const rwtklImpExpPoint* p = region->GetPoint(k);
      if (p->bodyId < 0 || p->bodyId >= static_cast<int>(bodies.size())) return false;
      if (kind == 0) {
        rwtklLibFace* face = bodies[static_cast<size_t>(p->bodyId)]->GetFace(p->faceId);
        if (!face || !face->GetFacetById(p->facetId)) return false;
        continue;
      }
      const rwtklBodySectionData& sections = record->m_bodySections[static_cast<size_t>(p->bodyId)];
      if (p->faceId < 0 || p->faceId >= static_cast<int>(sections.faces.size())) return false;
      if (kind != 1) continue;
      const rwtklSectionFaceData& face = sections.faces[static_cast<size_t>(p->faceId)];
      if (p->reserved < -1 || p->reserved >= static_cast<int>(face.innerLoops.size())) return false;
      const rwtklLoopBlock& loop = p->reserved == -1 ? face.outerLoop : face.innerLoops[static_cast<size_t>(p->reserved)];
      // An open loop's last record carries only the end point of its last edge.
      const int records = static_cast<int>(loop.records.size());
      const int edges = records < 2 ? 0 : (loop.closed ? records : records - 1);
      if (p->facetId < 0 || p->facetId >= edges) return false;
    }
  }
  return true;
}

// A 15-byte marker field: its text (up to the first terminator, blanks around it ignored)
// equals the marker without regard to case. A file without its markers is no exchange file,
// however its bytes happen to parse.
bool ReadMarker(rwtklResultsReader& in, const char* marker) {
  char field[kMarkerSize + 1] = {};
  if (!in.GetBytes(field, kMarkerSize)) return false;
  const char* begin = field;
  while (*begin == ' ') ++begin;
  size_t length = strnlen(begin, kMarkerSize);
  while (length > 0 && begin[length - 1] == ' ') --length;
  if (length != std::strlen(marker) || strncasecmp(begin, marker, length) != 0) return in.Fail();
  return true;
}

bool ReadResults(rwtklResultsReader& in, rwtklImpExpData* record, StagedBodies* bodies) {
  if (!in.GetBytes(record->m_version, kRwtklVersionSize)) return false;
  record->m_version[kRwtklVersionSize - 1] = '\0';
  if (!ReadMarker(in, "START VDX")) return false;
  if (!in.GetBlock(record->m_header, kRwtklHeaderSize)) return false;
  Terminate(record->m_header, {rwtklHdrToolName + 29, rwtklHdrMethod + 29, rwtklHdrCadVersion + 29,
                               rwtklHdrCadName + 29, rwtklHdrModelName + 59, rwtklHdrUnit + 11});
  if (!ReadAnalysisBlocks(in, record)) return false;

  unsigned char table[kSizeTableBytes] = {};
  if (!in.GetBlock(table, sizeof table)) return false;
  rwtklResultsSizes sizes;
  for (int i = 0; i < rwtklSizeCount; ++i) {
    sizes.size[i] = rwtklGetInt32LE(table + 4 * i);
    if (sizes.size[i] < 0) return in.Fail();
  }
  const int kind = record->GetAnalysisKind();
  int32_t groups = 0;
  if (!in.GetSizedInt(sizes.size[rwtklSizeBodyGroupCount], &groups) ||
      !in.CanHold(groups, sizes.size[rwtklSizeBodyCount]))
    return false;
  int facetCounter = 0;
  int sectionFacetCounter = 0;  // section facet ids run from 0 over all bodies
  for (int32_t g = 0; g < groups; ++g) {
    int32_t count = 0;
    if (!in.GetSizedInt(sizes.size[rwtklSizeBodyCount], &count) || !in.CanHold(count, sizes.size[rwtklSizeBodyRecord]))
      return false;
    // The writer always writes one group; should a file hold more, their bodies follow on
    // rather than overwriting the first group's.
    for (int32_t j = 0; j < count; ++j) {
      const int index = static_cast<int>(bodies->size());
      bodies->push_back(std::make_unique<rwtklLibBody>(index, 0));
      record->m_bodySections.emplace_back();
      record->m_bodySections.back().firstFacetId = sectionFacetCounter;
      if (!bodies->back()->ReadRecord(in, sizes, kind, &facetCounter, &record->m_bodySections.back())) return false;
      sectionFacetCounter = record->m_bodySections.back().nextFacetId;
    }
  }
  if (!ReadMarker(in, "END VDX")) return false;
  return CheckRegionPoints(record, *bodies);
}

}  // namespace

int rwtklWriteResultsFile(rwtklSession* session, const char* path, rwtklImpExpData* record) {
  if (!session || !record) return 0;
  return WriteResultsFileAtomically(path, [&](rwtklResultsWriter& out) { WriteResults(out, session, record); });
}

int rwtklReadResultsFile(rwtklSession* session, const char* path, rwtklImpExpData* record) {
  if (!session || !record) return 0;
  // Bodies are filled from empty: a session that already holds bodies is not read into.
  if (session->GetBodyCount() != 0) return 0;
  std::vector<unsigned char> data;
  if (!LoadFile(path, &data)) return 0;
  rwtklResultsReader in(data.data(), data.size());
  rwtklImpExpData scratch;
  StagedBodies bodies;
  if (!ReadResults(in, &scratch, &bodies) || !in.IsOk()) return 0;
  for (std::unique_ptr<rwtklLibBody>& body : bodies) session->AddBody(body.release());
  record->Swap(scratch);
  return 1;
}

int rwtklPeekResultsFile(const char* path, char* cadName, char* cadVersion) {
  if (!path || !cadName || !cadVersion) return 0;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return 0;
  unsigned char head[2 * kMarkerSize + 4 + kRwtklHeaderSize] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  if (got < 2 * kMarkerSize + 4) return 0;
  const int32_t n = rwtklGetInt32LE(head + 2 * kMarkerSize);
  if (n < 0) return 0;
  const size_t stored = n < kRwtklHeaderSize ? static_cast<size_t>(n) : kRwtklHeaderSize;
  if (got < 2 * kMarkerSize + 4 + stored) return 0;
  unsigned char header[kRwtklHeaderSize] = {};
  std::memcpy(header, head + 2 * kMarkerSize + 4, stored);
  const auto copy = [](char* out, const unsigned char* field) {
    const size_t length = strnlen(reinterpret_cast<const char*>(field), 29);
    std::memcpy(out, field, length);
    out[length] = '\0';
  };
  copy(cadName, header + rwtklHdrCadName);
  copy(cadVersion, header + rwtklHdrCadVersion);
  return 1;
}

// Section parts of the exported-results file, as parsed records.
//
// A body's section part is one record per section face: a 12-byte header (inner-loop count,
// face-vertex count, facet count), for the section-thickness kind (2) the face vertices and
// facets, then the outer loop's block and each inner loop's block. A loop block is a 12-byte
// header (loop id, closed flag, record count) and its records: 48-byte edge records for the
// two-dimensional section kind (1), 32-byte point records for the others.
// The reader keeps the parsed records in rwtklImpExpData::m_bodySections and builds the bodies'
// section faces from them (rwtklSectionFace::FromRecord); the writer makes them from the section
// faces (rwtklSectionFace::ToRecord). Record sizes come from the file's
// size table (rwtklResultsSizes); shorter records read with zeros for the missing fields.
// Plain value types; not thread-safe to change.
#pragma once

#include <cstdint>
#include <vector>

class rwtklLoop;
class rwtklResultsReader;
class rwtklResultsWriter;

// Entries of the record-size table, in table order.
enum rwtklResultsSizeIndex : int {
  rwtklSizeBodyGroupCount = 0,
  rwtklSizeBodyCount = 1,
  rwtklSizeBodyRecord = 2,
  rwtklSizeFacetCount = 3,
  rwtklSizeSectionFaceHeader = 4,
  rwtklSizeEdgeLoopHeader = 5,
  rwtklSizePointLoopHeader = 6,
  rwtklSizeEdgeRecord = 7,
  rwtklSizePointRecord = 8,
  rwtklSizeFacetRecord = 9,
  rwtklSizeVertexRecord = 10,
  rwtklSizeSurfaceRecord = 11,
  rwtklSizeCount = 12,
};

// The table as this program writes it.
struct rwtklResultsSizes {
  int32_t size[rwtklSizeCount] = {4, 4, 96, 4, 12, 12, 12, 48, 32, 72, 24, 80};
};

// One record of a loop block: an edge record (kind 1: index, start point, value, opposite
// distance) or a point record (other kinds: point and mark).
struct rwtklLoopRecord {
  int32_t index = 0;   // edge records
  double point[3] = {0.0, 0.0, 0.0};
  double value = 0.0;     // edge records
  double distance = 0.0;  // edge records
  int32_t mark = 0;       // point records
};

struct rwtklLoopBlock {
  int32_t loopId = 0;
  int32_t closed = 0;
  std::vector<rwtklLoopRecord> records;
};

// A facet of a section face: the three face-vertex indices, the value and the hit ids.
struct rwtklSectionFacetRecord {
  int32_t vertex[3] = {0, 0, 0};
  double value = 0.0;
  int32_t hitFacet = -1;
  int32_t hitFace = -1;
};

struct rwtklSectionFaceData {
  std::vector<double> vertices;  // x, y, z per face vertex
  std::vector<rwtklSectionFacetRecord> facets;
  rwtklLoopBlock outerLoop;
  std::vector<rwtklLoopBlock> innerLoops;
};

// A body's section faces, with the plane normal and section value of its body record.
struct rwtklBodySectionData {
  double planeNormal[3] = {0.0, 0.0, 0.0};
  double sectionValue = 0.0;
  std::vector<rwtklSectionFaceData> faces;
  // Ids of the body's section facets: from firstFacetId (set by the reader) to nextFacetId - 1
  // (set by the body once its section faces are built).
  int firstFacetId = 0;
  int nextFacetId = 0;
};

// Writes one section face's record for the analysis kind (the layout above; for kinds other
// than 2 both counts are 0 and no vertex or facet follows).
void rwtklWriteSectionFaceRecord(rwtklResultsWriter& out, const rwtklSectionFaceData& face, int kind);
// Reads one section face's record; false (the reader marked damaged) for a count beyond the
// bytes left, a vertex or facet count where the kind has none, or a facet vertex index outside
// the face's vertices.
bool rwtklReadSectionFaceRecord(rwtklResultsReader& in, const rwtklResultsSizes& sizes, int kind,
                                rwtklSectionFaceData* face);

void rwtklWriteLoopBlock(rwtklResultsWriter& out, const rwtklLoopBlock& loop, int kind);
bool rwtklReadLoopBlock(rwtklResultsReader& in, const rwtklResultsSizes& sizes, int kind, rwtklLoopBlock* loop);

// A loop's block for the analysis kind. Kind 1: one edge record per edge (index, start point,
// value as the edge reports it, opposite distance); an open loop's last record holds the last
// edge's index and its end point with -1 as value and distance. Other kinds: one point record
// per point (point and mark). Id and closed flag come from the loop.
void rwtklLoopToBlock(rwtklLoop* loop, int kind, rwtklLoopBlock* block);
// Builds an empty loop from a block. Kind 1: with at least two records, an edge from each
// record's point to the next one's (the earlier record's index, value and distance) whose start
// point joins the loop, and for a closed loop a last edge back to the first point; an open
// loop's last record only ends the last edge. Other kinds: one point per record. The loop takes
// the block's id as its index and its closed flag. False (the loop unchanged) when the loop
// already has points or edges.
bool rwtklLoopFromBlock(const rwtklLoopBlock& block, int kind, rwtklLoop* loop);

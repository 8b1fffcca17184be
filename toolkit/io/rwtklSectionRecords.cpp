/*
 * Converts section faces and their loops between parsed records and file bytes, and loop blocks
 * between records and live loop objects. Writing uses fixed field offsets, while reading takes
 * each record's size from the file's table, copies it into a zeroed buffer of the current layout
 * and picks fields from there, so shorter and longer records both work. Each read function must
 * consume blocks in the order its write counterpart emits them. The analysis kind is not stored in
 * these records, so the caller must pass the same kind on both sides.
 */
#include "io/rwtklSectionRecords.h"

#include <cstring>

#include "io/rwtklResultsStream.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLoop.h"

namespace {
// Byte sizes of the layouts written below; they also size the read buffers, so a field added to a
// record needs its constant raised along with the writer. An edge record is 4 + 4 padding + 24 + 8
// + 8 = 48, a point record 24 + 4 + 4 padding = 32.
constexpr int kEdgeRecord = 48;
constexpr int kPointRecord = 32;
constexpr int kFacetRecord = 72;
constexpr int kVertexRecord = 24;
constexpr int kHeader = 12;
}  // namespace

void rwtklWriteLoopBlock(rwtklResultsWriter& out, const rwtklLoopBlock& loop, int kind) {
  out.PutInt(loop.loopId);
  out.PutInt(loop.closed);
  out.PutInt(static_cast<int32_t>(loop.records.size()));
  for (const rwtklLoopRecord& r : loop.records) {
    if (kind == 1) {
      out.PutInt(r.index);
      // Padding that puts the point at offset 8, where the reader looks for it.
      out.PutZeros(4);
      for (double c : r.point) out.PutDouble(c);
      out.PutDouble(r.value);
      out.PutDouble(r.distance);
    } else {
      for (double c : r.point) out.PutDouble(c);
      out.PutInt(r.mark);
      out.PutZeros(4);
    }
  }
}

bool rwtklReadLoopBlock(rwtklResultsReader& in, const rwtklResultsSizes& sizes, int kind, rwtklLoopBlock* loop) {
  unsigned char header[kHeader] = {};
  const int32_t headerSize = sizes.size[kind == 1 ? rwtklSizeEdgeLoopHeader : rwtklSizePointLoopHeader];
  if (!in.GetRecord(headerSize, header, sizeof header)) return false;
  loop->loopId = rwtklGetInt32LE(header);
  loop->closed = rwtklGetInt32LE(header + 4);
  const int32_t count = rwtklGetInt32LE(header + 8);
  const int32_t recordSize = sizes.size[kind == 1 ? rwtklSizeEdgeRecord : rwtklSizePointRecord];
  // Checked before the allocation below, so a damaged count can neither turn negative into a huge
  // size nor reserve memory for records the file cannot contain. When a later record fails, the
  // loop is left partly filled and the caller must discard it.
  if (!in.CanHold(count, recordSize)) return false;
  loop->records.assign(static_cast<size_t>(count), rwtklLoopRecord());
  for (rwtklLoopRecord& r : loop->records) {
    unsigned char b[kEdgeRecord] = {};
    // The buffer is big enough for either kind; the limit passed keeps a longer point record from
    // spilling bytes past the 32 that are defined for it.
    if (!in.GetRecord(recordSize, b, kind == 1 ? kEdgeRecord : kPointRecord)) return false;
    if (kind == 1) {
      r.index = rwtklGetInt32LE(b);
      for (int k = 0; k < 3; ++k) r.point[k] = rwtklGetDoubleLE(b + 8 + 8 * k);
      r.value = rwtklGetDoubleLE(b + 32);
      r.distance = rwtklGetDoubleLE(b + 40);
    } else {
      for (int k = 0; k < 3; ++k) r.point[k] = rwtklGetDoubleLE(b + 8 * k);
      r.mark = rwtklGetInt32LE(b + 24);
    }
  }
  return true;
}

void rwtklWriteSectionFaceRecord(rwtklResultsWriter& out, const rwtklSectionFaceData& face, int kind) {
  const bool withMesh = kind == 2;
  out.PutInt(static_cast<int32_t>(face.innerLoops.size()));
  // Counts vertices, not doubles. The loop below stops at the last full triple, so the two agree:
  // 7 doubles give a count of 2 and the loop runs for i = 0 and 3.
  out.PutInt(withMesh ? static_cast<int32_t>(face.vertices.size() / 3) : 0);
  out.PutInt(withMesh ? static_cast<int32_t>(face.facets.size()) : 0);
  if (withMesh) {
    for (size_t i = 0; i + 2 < face.vertices.size(); i += 3)
      for (int k = 0; k < 3; ++k) out.PutDouble(face.vertices[i + k]);
    for (const rwtklSectionFacetRecord& f : face.facets) {
      for (int k = 0; k < 3; ++k) out.PutInt(f.vertex[k]);
      out.PutZeros(4);
      out.PutDouble(f.value);
      out.PutInt(f.hitFacet);
      out.PutInt(f.hitFace);
      // Bytes 32 to 63 are zeros and the double after them completes the 72. The reader takes no
      // field beyond offset 31, so a 64-byte facet record yields the same values as a 72-byte one.
      out.PutZeros(32);
      out.PutDouble(0.0);
    }
  }
  rwtklWriteLoopBlock(out, face.outerLoop, kind);
  for (const rwtklLoopBlock& loop : face.innerLoops) rwtklWriteLoopBlock(out, loop, kind);
}

bool rwtklReadSectionFaceRecord(rwtklResultsReader& in, const rwtklResultsSizes& sizes, int kind,
                                rwtklSectionFaceData* face) {
  unsigned char header[kHeader] = {};
  if (!in.GetRecord(sizes.size[rwtklSizeSectionFaceHeader], header, sizeof header)) return false;
  const int32_t innerCount = rwtklGetInt32LE(header);
  const int32_t vertexCount = rwtklGetInt32LE(header + 4);
  const int32_t facetCount = rwtklGetInt32LE(header + 8);
  // Only kind 2 carries a mesh; a nonzero count elsewhere means the bytes are not what the caller
  // expects, so reading stops before they are taken for vertices.
  if (kind != 2 && (vertexCount != 0 || facetCount != 0)) return in.Fail();
  const int32_t vertexSize = sizes.size[rwtklSizeVertexRecord];
  const int32_t facetSize = sizes.size[rwtklSizeFacetRecord];
  if (!in.CanHold(vertexCount, vertexSize)) return false;
  face->vertices.assign(static_cast<size_t>(vertexCount) * 3, 0.0);
  for (int32_t i = 0; i < vertexCount; ++i) {
    unsigned char b[kVertexRecord] = {};
    if (!in.GetRecord(vertexSize, b, sizeof b)) return false;
    // The index is widened before the multiplication, so 3 * i is not computed in 32 bits.
    for (int k = 0; k < 3; ++k) face->vertices[3 * static_cast<size_t>(i) + k] = rwtklGetDoubleLE(b + 8 * k);
  }
  if (!in.CanHold(facetCount, facetSize)) return false;
  face->facets.assign(static_cast<size_t>(facetCount), rwtklSectionFacetRecord());
  for (rwtklSectionFacetRecord& f : face->facets) {
    unsigned char b[kFacetRecord] = {};
    if (!in.GetRecord(facetSize, b, sizeof b)) return false;
    for (int k = 0; k < 3; ++k) {
      f.vertex[k] = rwtklGetInt32LE(b + 4 * k);
      // Keeps every stored index usable as 3 * index into the vertices just read. With a vertex
      // count of 0, any facet at all fails here.
      if (f.vertex[k] < 0 || f.vertex[k] >= vertexCount) return in.Fail();
    }
    f.value = rwtklGetDoubleLE(b + 16);
    f.hitFacet = rwtklGetInt32LE(b + 24);
    f.hitFace = rwtklGetInt32LE(b + 28);
  }
  // Every loop block holds at least its header.
  if (!in.CanHold(innerCount, sizes.size[kind == 1 ? rwtklSizeEdgeLoopHeader : rwtklSizePointLoopHeader]))
    return false;
  // The outer loop comes first, as in the writer, and is not part of innerCount: a face with two
  // holes has innerCount 2 and three loop blocks.
  if (!rwtklReadLoopBlock(in, sizes, kind, &face->outerLoop)) return false;
  face->innerLoops.assign(static_cast<size_t>(innerCount), rwtklLoopBlock());
  for (rwtklLoopBlock& loop : face->innerLoops)
    if (!rwtklReadLoopBlock(in, sizes, kind, &loop)) return false;
  return true;
}

void rwtklLoopToBlock(rwtklLoop* loop, int kind, rwtklLoopBlock* block) {
  block->loopId = loop->GetIndex();
  block->closed = loop->IsClosed();
  // The block may be reused from an earlier loop, so old records go before new ones are appended.
  block->records.clear();
  if (kind == 1) {
    const int count = loop->GetEdgeCount();
    for (int i = 0; i < count; ++i) {
      rwtklEdge* edge = loop->GetEdge(i);
      rwtklLoopRecord r;
      r.index = edge->GetIndex();
      const bool openEnd = !loop->IsClosed() && i == count - 1;
      const double* p = openEnd ? edge->GetEnd() : edge->GetStart();
      for (int k = 0; k < 3; ++k) r.point[k] = p[k];
      r.value = openEnd ? -1.0 : edge->GetValue();
      r.distance = openEnd ? -1.0 : edge->GetOppositeDistance();
      block->records.push_back(r);
    }
    return;
  }
  const int count = loop->GetPointCount();
  for (int i = 0; i < count; ++i) {
    const rwtklLoopPoint* p = loop->GetPoint(i);
    rwtklLoopRecord r;
    for (int k = 0; k < 3; ++k) r.point[k] = p->p[k];
    r.mark = p->mark;
    block->records.push_back(r);
  }
}

bool rwtklLoopFromBlock(const rwtklLoopBlock& block, int kind, rwtklLoop* loop) {
  // Tested before anything is set, so a refused loop keeps its index and closed flag as well as
  // its contents.
  if (loop->GetPointCount() != 0 || loop->GetEdgeCount() != 0) return false;
  loop->SetIndex(block.loopId);
  loop->SetClosed(block.closed);
  const std::vector<rwtklLoopRecord>& r = block.records;
  if (kind != 1) {
    for (const rwtklLoopRecord& rec : r) loop->AddPoint(new rwtklLoopPoint(rec.point, rec.mark));
    return true;
  }
  // Fewer than two records cannot form an edge; the loop keeps its id and closed flag and this
  // still counts as success. The return also protects r.back() and r.front() below from an empty
  // vector.
  if (r.size() < 2) return true;
  // The edge data belongs to the record where the edge starts, so only the position of the second
  // record is used. The new edge and point are handed to the loop, and no pointer to them is kept
  // here.
  const auto addEdge = [&](const rwtklLoopRecord& from, const rwtklLoopRecord& to) {
    rwtklEdge* edge = new rwtklEdge(from.point, to.point, from.index);
    edge->SetValue(from.value);
    edge->SetOppositeDistance(from.distance);
    loop->AddEdge(edge);
    loop->AddPoint(new rwtklLoopPoint(from.point));
  };
  // Three records P0, P1, P2 give the edges P0-P1 and P1-P2; a closed loop then gets P2-P0 with
  // the index, value and distance of P2. Starting at 1 keeps r[i - 1] in range.
  for (size_t i = 1; i < r.size(); ++i) addEdge(r[i - 1], r[i]);
  if (block.closed) addEdge(r.back(), r.front());
  return true;
}

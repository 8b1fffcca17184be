// Section parts of the exported-results file: loop blocks to and from loops, and section-face
// records written and read back in their layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "io/rwtklResultsStream.h"
#include "io/rwtklResultsTestUtil.h"
#include "io/rwtklSectionRecords.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLoop.h"

namespace {

// A loop of three points (0,0,0), (2,0,0), (2,1,0) with its edges built and valued.
void MakeTriangleLoop(rwtklLoop* loop, int closed) {
  loop->AddPoint(new rwtklLoopPoint(0, 0, 0));
  // The fourth argument is the point's mark; the point-record test looks for this 1 on point 1.
  loop->AddPoint(new rwtklLoopPoint(2, 0, 0, 1));
  loop->AddPoint(new rwtklLoopPoint(2, 1, 0));
  loop->SetClosed(closed);
  loop->SetIndex(4);
  loop->BuildEdges();
  for (int i = 0; i < loop->GetEdgeCount(); ++i) {
    // Edge i gets value 1 + i and distance 10 + i, so a mixed-up edge or field shows: edge 1 holds
    // 2 and 11, edge 2 holds distance 12.
    loop->GetEdge(i)->SetValue(1.0 + i);
    loop->GetEdge(i)->SetOppositeDistance(10.0 + i);
  }
}

TEST(SectionRecords, OpenEdgeLoopKeepsItsEndPointInTheLastRecord) {
  rwtklLoop loop;
  MakeTriangleLoop(&loop, 0);
  rwtklLoopBlock block;
  // The second argument picks the record form: 1 writes edge records with value and distance, 2
  // writes point records with marks.
  rwtklLoopToBlock(&loop, 1, &block);
  EXPECT_EQ(block.loopId, 4);
  EXPECT_EQ(block.closed, 0);
  ASSERT_EQ(block.records.size(), 3u);
  EXPECT_EQ(block.records[1].index, 1);
  EXPECT_EQ(block.records[1].point[0], 2.0);
  EXPECT_EQ(block.records[1].value, 2.0);
  EXPECT_EQ(block.records[1].distance, 11.0);
  // The last edge runs from (2,1,0) back to (0,0,0): its record holds that end point.
  EXPECT_EQ(block.records[2].index, 2);
  EXPECT_EQ(block.records[2].point[0], 0.0);
  EXPECT_EQ(block.records[2].point[1], 0.0);
  // In the open form the last record is only an end point, so both fields hold -1. The same record
  // of a closed loop keeps its distance of 12.
  EXPECT_EQ(block.records[2].value, -1.0);
  EXPECT_EQ(block.records[2].distance, -1.0);
}

TEST(SectionRecords, EdgeRecordsRebuildEdgesAndPoints) {
  for (int closed : {0, 1}) {
    rwtklLoop source;
    MakeTriangleLoop(&source, 1);
    rwtklLoopBlock block;
    rwtklLoopToBlock(&source, 1, &block);
    // Both passes start from the same three records of a closed loop; only this flag differs. It
    // alone decides whether the last record is an edge of its own or just the end of the edge
    // before it.
    block.closed = closed;
    rwtklLoop loop;
    ASSERT_TRUE(rwtklLoopFromBlock(block, 1, &loop));
    // Three records: open gives 2 edges and 2 points, closed 3 and 3.
    EXPECT_EQ(loop.GetEdgeCount(), closed ? 3 : 2);
    EXPECT_EQ(loop.GetPointCount(), closed ? 3 : 2);
    EXPECT_EQ(loop.IsClosed(), closed);
    EXPECT_EQ(loop.GetIndex(), 4);
    rwtklEdge* e1 = loop.GetEdge(1);
    EXPECT_EQ(e1->GetIndex(), 1);
    EXPECT_EQ(e1->GetValue(), 2.0);
    EXPECT_EQ(e1->GetOppositeDistance(), 11.0);
    EXPECT_EQ(e1->GetStart()[0], 2.0);
    // Edge 1 takes its end from the point of record 2, (2,1,0), so this holds for the open loop as
    // well as the closed one.
    EXPECT_EQ(e1->GetEnd()[1], 1.0);
    if (closed) {
      // The closing edge has no following record and ends at the point of record 0.
      EXPECT_EQ(loop.GetEdge(2)->GetEnd()[0], 0.0);
    }
    EXPECT_FALSE(rwtklLoopFromBlock(block, 1, &loop)) << "a loop with points is not refilled";
  }
  // One record has no second point to make an edge with. The call still succeeds and leaves the
  // loop empty.
  rwtklLoopBlock one;
  one.records.resize(1);
  rwtklLoop loop;
  ASSERT_TRUE(rwtklLoopFromBlock(one, 1, &loop));
  EXPECT_EQ(loop.GetEdgeCount(), 0);
  EXPECT_EQ(loop.GetPointCount(), 0);
}

TEST(SectionRecords, PointRecordsKeepPointsAndMarks) {
  rwtklLoop source;
  MakeTriangleLoop(&source, 1);
  rwtklLoopBlock block;
  // Form 2 stores the points themselves, so the mark survives the trip through the block, which
  // the edge form does not offer.
  rwtklLoopToBlock(&source, 2, &block);
  ASSERT_EQ(block.records.size(), 3u);
  EXPECT_EQ(block.records[1].mark, 1);
  rwtklLoop loop;
  ASSERT_TRUE(rwtklLoopFromBlock(block, 2, &loop));
  ASSERT_EQ(loop.GetPointCount(), 3);
  EXPECT_EQ(loop.GetPoint(1)->mark, 1);
  EXPECT_EQ(loop.GetPoint(2)->p[1], 1.0);
}

// Writes through the results writer into a file and returns its bytes.
template <typename Fn>
std::string Written(Fn fn) {
  char name[] = "/tmp/rwtklSectionRecordsTest.XXXXXX";
  const int fd = mkstemp(name);
  // EXPECT is used because a failing ASSERT returns without a value, which does not compile in a
  // function that returns a string.
  EXPECT_GE(fd, 0);
  {
    // The inner scope ends the writer's life before its descriptor is closed. Flush comes first so
    // that the bytes are in the file when it is read back by name.
    rwtklResultsWriter out(fd);
    fn(out);
    EXPECT_TRUE(out.Flush());
  }
  close(fd);
  const std::string bytes = rwtkltest::Slurp(name);
  unlink(name);
  return bytes;
}

rwtklSectionFaceData MakeFace() {
  rwtklSectionFaceData face;
  // Coordinates lie flat, three per vertex, so these nine numbers are three vertices and the facet
  // may use indices 0 to 2.
  face.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  rwtklSectionFacetRecord f;
  f.vertex[0] = 0, f.vertex[1] = 1, f.vertex[2] = 2;
  f.value = 0.75;
  face.facets.push_back(f);
  rwtklLoop loop;
  MakeTriangleLoop(&loop, 1);
  rwtklLoopToBlock(&loop, 1, &face.outerLoop);
  // Inner loop 0 stays empty on purpose: a loop without records must still take its place in the
  // file and come back at the same index.
  face.innerLoops.resize(2);
  rwtklLoopToBlock(&loop, 1, &face.innerLoops[1]);
  return face;
}

TEST(SectionRecords, SectionFaceRecordRoundTripsInItsLayout) {
  const rwtklSectionFaceData face = MakeFace();
  const rwtklResultsSizes sizes;
  for (int kind : {0, 1, 2}) {
    const std::string bytes = Written([&](rwtklResultsWriter& out) { rwtklWriteSectionFaceRecord(out, face, kind); });
    // Edge records, used by kind 1, take 48 bytes each; the point records of kinds 0 and 2 take
    // 32.
    const size_t loopRecord = kind == 1 ? 48 : 32;
    // Each loop has a 12-byte head, even the empty one in the middle. For kind 0 this gives 12 +
    // 96 + 12 + 0 + 12 + 96 = 228, and 240 with the record's own head; kind 1 comes to 336.
    const size_t loops = 12 + 3 * loopRecord + 12 + 0 + 12 + 3 * loopRecord;
    // Only kind 2 carries the mesh: three vertices of 24 bytes and one facet of 72, which makes
    // the whole record 384 bytes.
    const size_t mesh = kind == 2 ? 3 * 24 + 72 : 0;
    ASSERT_EQ(bytes.size(), 12 + mesh + loops) << "kind " << kind;
    // The head is three counts in this order: inner loops, vertices, facets. The last two are 0
    // for kinds without a mesh, although the face given to the writer has both.
    EXPECT_EQ(rwtkltest::I32At(bytes, 0), 2);
    EXPECT_EQ(rwtkltest::I32At(bytes, 4), kind == 2 ? 3 : 0);
    EXPECT_EQ(rwtkltest::I32At(bytes, 8), kind == 2 ? 1 : 0);
    if (kind == 2) {
      // Skips the head (12) and the vertices (72); the value lies 16 bytes into the facet, at
      // offset 100.
      EXPECT_EQ(rwtkltest::F64At(bytes, 12 + 72 + 16), 0.75);
    }

    rwtklResultsReader in(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    rwtklSectionFaceData back;
    ASSERT_TRUE(rwtklReadSectionFaceRecord(in, sizes, kind, &back)) << "kind " << kind;
    // The reader must end exactly at the end of the record, or whatever follows it in a file would
    // be read from the wrong place.
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(back.innerLoops.size(), 2u);
    EXPECT_TRUE(back.innerLoops[0].records.empty());
    ASSERT_EQ(back.innerLoops[1].records.size(), 3u);
    EXPECT_EQ(back.outerLoop.records[2].point[1], 1.0);
    if (kind == 1) {
      EXPECT_EQ(back.outerLoop.records[2].distance, 12.0);
    }
    if (kind != 1) {
      EXPECT_EQ(back.outerLoop.records[1].mark, 0);  // built from an edge loop: marks 0
    }
    EXPECT_EQ(back.facets.size(), kind == 2 ? 1u : 0u);
    // Writing the face that was read and comparing bytes also covers the fields that no
    // expectation above looks at.
    const std::string again = Written([&](rwtklResultsWriter& out) { rwtklWriteSectionFaceRecord(out, back, kind); });
    EXPECT_TRUE(again == bytes) << "kind " << kind;
  }
}

TEST(SectionRecords, DamagedSectionFaceRecordsAreRefused) {
  const rwtklResultsSizes sizes;
  const std::string good = Written([&](rwtklResultsWriter& out) { rwtklWriteSectionFaceRecord(out, MakeFace(), 2); });
  // A new reader and a new face for each call, so one refused record cannot influence the next.
  const auto read = [&](const std::string& bytes, int kind) {
    rwtklResultsReader in(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    rwtklSectionFaceData face;
    return rwtklReadSectionFaceRecord(in, sizes, kind, &face);
  };
  ASSERT_TRUE(read(good, 2));
  // Tries each shorter length from 0 up to one byte less than the full record, so a cut inside a
  // count, a vertex, the facet or a loop must be noticed.
  for (size_t n = 0; n < good.size(); ++n) ASSERT_FALSE(read(good.substr(0, n), 2)) << "cut at " << n;
  std::string bad = good;
  bad[12 + 72 + 8] = 3;  // third vertex index of the facet: beyond the three face vertices
  EXPECT_FALSE(read(bad, 2));
  EXPECT_FALSE(read(good, 1)) << "vertices and facets where the kind has none";
  bad = good;
  // Little-endian 0x7fffffff, the largest positive count. A check for negative counts does not
  // catch it; it has to be refused because the record cannot hold that many loops.
  bad.replace(0, 4, std::string("\xff\xff\xff\x7f", 4));  // inner-loop count
  EXPECT_FALSE(read(bad, 2));
}

}  // namespace

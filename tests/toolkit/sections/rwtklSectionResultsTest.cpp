// Exported-results files of the section analyses: section faces written, read back into section
// faces and written again byte for byte; every truncation and every corrupt count refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "io/rwtklImpExpData.h"
#include "io/rwtklResultsTestUtil.h"
#include "sections/rwtklSectionTestUtil.h"

using rwtkltest::FaceEdges;
using rwtkltest::Session;
using rwtkltest::Slurp;
using rwtkltest::Spit;
using rwtkltest::TempDir;

namespace {

// Bytes that follow the section part at the end of the file; the corruption test works its offsets
// back from there.
constexpr size_t kMarker = 15;

void FillHeader(rwtklImpExpData& r, const char* tool) {
  r.SetHeaderText(rwtklHdrToolName, 30, tool);
  r.SetHeaderText(rwtklHdrMethod, 30, "RayMethod");
  r.SetHeaderText(rwtklHdrCadName, 30, "CREO");
  r.SetHeaderText(rwtklHdrModelName, 60, "tube");
  r.SetHeaderText(rwtklHdrUnit, 12, "mm");
}

// Kind 1 is the 2-D run with rays, any other kind the 3-D run. A failed ASSERT here leaves only
// this helper, so the calling test carries on.
void RunSection(Session& s, int kind) {
  double p[3] = {0.0, 0.0, 10.0}, n[3] = {0.0, 0.0, 1.0};
  if (kind == 1) {
    ASSERT_EQ(rwtklRunSection2D(s.h(), p, n, 0.5, 0, nullptr), 0);
  } else {
    ASSERT_EQ(rwtklRunSection3D(s.h(), p, n, 0.2, nullptr), 0);
  }
}

// Each call overwrites the same file. The result is 1 when the bytes are accepted and 0 when they
// are refused.
int ReadBytes(TempDir& dir, const std::string& bytes, Session* s, rwtklImpExpData* record) {
  const std::string path = dir.File("in.vdx");
  Spit(path, bytes);
  return rwtklReadResults(s->h(), path.c_str(), record);
}

// The section part's size of a body, as the writer lays it out.
size_t SectionBytes(rwtklLibBody* body, int kind) {
  // Each face opens with three 4-byte counts: inner loops, vertices and facets. Each loop has a
  // 12-byte head, then 48 bytes per edge in kind 1 or 32 per point in kind 2. A 2-D face with 40
  // outline edges and 24 hole edges takes 12 + (12 + 1920) + (12 + 1152) = 3108 bytes.
  size_t bytes = 0;
  for (int i = 0; i < body->GetSectionFaceCount(); ++i) {
    rwtklSectionFace* f = body->GetSectionFace(i);
    bytes += 12;
    if (kind == 2) bytes += 24 * static_cast<size_t>(f->GetFaceVertexCount()) + 72 * static_cast<size_t>(f->GetFacetCount());
    auto block = [&](rwtklLoop* l) {
      return 12 + (kind == 1 ? 48 * static_cast<size_t>(l->GetEdgeCount()) : 32 * static_cast<size_t>(l->GetPointCount()));
    };
    bytes += block(f->GetOuterLoop());
    for (int k = 0; k < f->GetInnerLoopCount(); ++k) bytes += block(f->GetInnerLoop(k));
  }
  return bytes;
}

std::string Patch(std::string bytes, size_t at, int32_t value) {
  // Lowest byte first, as the file stores its counts: 1 << 28 becomes 00 00 00 10 and -1 becomes
  // ff ff ff ff. The string is taken by value, so the caller's bytes stay intact.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xff);
  return bytes;
}

class SectionResults : public ::testing::TestWithParam<int> {
protected:
  TempDir dir;
};

TEST_P(SectionResults, WrittenReadAndWrittenAgainIsByteIdentical) {
  const int kind = GetParam();
  Session s(vdtest::MakeTube(3.0, 5.0, 20.0, 8, 100.0));
  RunSection(s, kind);
  rwtklImpExpData record;
  FillHeader(record, kind == 1 ? "Section2D" : "SectionThickness");
  const std::string first = dir.File("first.vdx");
  ASSERT_EQ(rwtklWriteResults(s.h(), first.c_str(), &record), 1);

  // Starts without a part, so whatever it holds afterwards came from the file.
  Session fresh;
  rwtklImpExpData readBack;
  ASSERT_EQ(rwtklReadResults(fresh.h(), first.c_str(), &readBack), 1);
  rwtklLibBody* a = s.body(0);
  rwtklLibBody* b = fresh.body(0);
  ASSERT_EQ(b->GetSectionFaceCount(), a->GetSectionFaceCount());
  ASSERT_EQ(b->GetSectionFaceCount(), 1);
  rwtklSectionFace* fa = a->GetSectionFace(0);
  rwtklSectionFace* fb = b->GetSectionFace(0);
  EXPECT_EQ(fb->GetId(), 0);
  EXPECT_EQ(fb->GetInnerLoopCount(), 1);
  EXPECT_EQ(fb->GetPlaneNormal()[2], fa->GetPlaneNormal()[2]);
  if (kind == 1) {
    const std::vector<rwtklEdge*> ea = FaceEdges(fa), eb = FaceEdges(fb);
    ASSERT_EQ(ea.size(), eb.size());
    for (size_t i = 0; i < ea.size(); ++i) {
      // No tolerance: the values must survive the file to the last bit.
      EXPECT_EQ(eb[i]->GetValue(), ea[i]->GetValue());
      EXPECT_EQ(eb[i]->GetOppositeDistance(), ea[i]->GetOppositeDistance());
    }
  } else {
    ASSERT_EQ(fb->GetFacetCount(), fa->GetFacetCount());
    for (int i = 0; i < fa->GetFacetCount(); ++i) {
      EXPECT_EQ(fb->GetFacet(i)->GetId(), i);
      EXPECT_EQ(fb->GetFacet(i)->GetValue(), fa->GetFacet(i)->GetValue());
    }
  }

  const std::string second = dir.File("second.vdx");
  // Uses the record that was read, not the original, so the header texts must survive the round
  // trip too.
  ASSERT_EQ(rwtklWriteResults(fresh.h(), second.c_str(), &readBack), 1);
  EXPECT_EQ(Slurp(first), Slurp(second));
}

TEST_P(SectionResults, EveryTruncationAndCorruptCountIsRefused) {
  const int kind = GetParam();
  Session s(vdtest::MakeTube(3.0, 5.0, 20.0, 6, 100.0));
  RunSection(s, kind);
  rwtklImpExpData record;
  FillHeader(record, kind == 1 ? "Section2D" : "SectionThickness");
  const std::string path = dir.File("small.vdx");
  ASSERT_EQ(rwtklWriteResults(s.h(), path.c_str(), &record), 1);
  const std::string file = Slurp(path);
  // The loop below writes and reads a prefix for every byte of the file, so its cost grows with
  // the square of the size; the limit keeps the test quick.
  ASSERT_LT(file.size(), 60000u);
  for (size_t n = 0; n < file.size(); ++n) {
    Session fresh;
    rwtklImpExpData readBack;
    ASSERT_EQ(ReadBytes(dir, file.substr(0, n), &fresh, &readBack), 0) << "cut at " << n;
    // A refused file must not leave a partly read body in the session.
    ASSERT_EQ(rwtklGetBodyCount(fresh.h()), 0);
  }

  rwtklLibBody* body = s.body(0);
  rwtklSectionFace* face = body->GetSectionFace(0);
  // Offsets are found from the end of the file: take off the marker, then the section part of the
  // only body, and what remains is where its first face starts.
  const size_t sections = file.size() - kMarker - SectionBytes(body, kind);
  size_t faces = 0;
  for (int i = 0; i < body->GetFaceCount(); ++i) faces += 4 + 72 * static_cast<size_t>(body->GetFace(i)->GetFacetCount()) + 80;
  // Going further back past the faces, then 24 bytes per vertex, then the 96-byte body record,
  // whose section-face count sits 4 bytes in.
  const size_t bodyRecord = sections - faces - 24 * static_cast<size_t>(body->GetVertexCount()) - 96;
  // The offsets are right: the file as written reads.
  {
    Session fresh;
    rwtklImpExpData readBack;
    ASSERT_EQ(ReadBytes(dir, file, &fresh, &readBack), 1);
  }
  // 1 << 28 is about 268 million records, far beyond what a file under 60000 bytes can hold, so a
  // count has to be checked against the bytes left before memory is reserved. A negative count
  // would turn huge if converted to an unsigned size.
  std::vector<std::pair<size_t, int32_t>> patches = {
      {bodyRecord + 4, 1 << 28},  // section-face count
      {bodyRecord + 4, -1},
      {sections, 1 << 28},        // inner-loop count
      {sections, -5},
  };
  // In kind 1 the outline follows the three counts directly; in kind 2 the vertices and facets
  // come in between.
  const size_t outerBlock = sections + 12 +
                            (kind == 2 ? 24 * static_cast<size_t>(face->GetFaceVertexCount()) + 72 * static_cast<size_t>(face->GetFacetCount()) : 0);
  patches.push_back({outerBlock + 8, 1 << 28});  // loop record count
  patches.push_back({outerBlock + 8, -1});
  if (kind == 2) {
    patches.push_back({sections + 4, 1 << 28});  // vertex count
    patches.push_back({sections + 8, 1 << 28});  // facet count
    const size_t facet = sections + 12 + 24 * static_cast<size_t>(face->GetFaceVertexCount());
    // With V vertices the valid indices are 0 to V - 1, so V itself is the smallest one that must
    // be refused.
    patches.push_back({facet, face->GetFaceVertexCount()});  // a vertex index past the face's vertices
    patches.push_back({facet + 4, -1});
  } else {
    patches.push_back({sections + 4, 3});  // vertices where the kind has none
  }
  for (const auto& p : patches) {
    Session fresh;
    rwtklImpExpData readBack;
    EXPECT_EQ(ReadBytes(dir, Patch(file, p.first, p.second), &fresh, &readBack), 0) << p.first << " " << p.second;
    EXPECT_EQ(rwtklGetBodyCount(fresh.h()), 0);
  }
}

// Runs both tests for each kind, 1 for the 2-D section and 2 for the 3-D one.
INSTANTIATE_TEST_SUITE_P(Kinds, SectionResults, ::testing::Values(1, 2));

}  // namespace

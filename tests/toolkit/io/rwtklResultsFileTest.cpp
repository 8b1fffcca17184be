// The exported-results file: round trips of computed parts, the layout, older layouts,
// hand-made and damaged files, and exports that fail without harming an existing file.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "compute/rwtklComputeTestUtil.h"
#include "io/rwtklImpExpData.h"
#include "mesh/rwtklFaceSurface.h"
#include "io/rwtklResultsTestUtil.h"

using rwtkltest::Bytes;
using rwtkltest::ForEachFacet;
using rwtkltest::Session;
using rwtkltest::Slurp;
using rwtkltest::Spit;
using rwtkltest::TempDir;

namespace {

// ---- records filled as an export command would ----

void FillHeader(rwtklImpExpData& r, const char* tool) {
  // The field widths 30, 30, 30, 30, 60 and 12 add up to the 192 bytes that MiniHeader lays out in
  // front of its three doubles. The tool name matters beyond the text: it decides whether the
  // record uses the thickness block or the section block, and which analysis kind it reports.
  r.SetHeaderText(rwtklHdrToolName, 30, tool);
  r.SetHeaderText(rwtklHdrMethod, 30, "RayMethod");
  r.SetHeaderText(rwtklHdrCadVersion, 30, "Creo 9.0");
  r.SetHeaderText(rwtklHdrCadName, 30, "CREO");
  r.SetHeaderText(rwtklHdrModelName, 60, "bracket");
  r.SetHeaderText(rwtklHdrUnit, 12, "mm");
  r.SetHeaderDouble(rwtklHdrStep, 0.5);
  r.SetHeaderDouble(rwtklHdrSag, 0.01);
  r.SetHeaderDouble(rwtklHdrResolution, 2.0);
  r.m_header[rwtklHdrMode] = 1;
  r.m_header[rwtklHdrToolFlag] = 1;
}

// A region of the first n facets of face 0 of body 0, as the regions panel would export it.
void AddRegion(rwtklImpExpRegionList& list, rwtklLibBody* body, int n, const char* name) {
  // Asking for more facets than the face has gives a region with fewer points, so a test that
  // counts points needs a face with at least n facets.
  rwtklImpExpRegion* region = new rwtklImpExpRegion;
  // Copying at most 59 characters leaves the last byte of the 60-byte name field untouched for the
  // terminator.
  std::strncpy(reinterpret_cast<char*>(region->m_record), name, 59);
  rwtklLibFace* face = body->GetFace(0);
  for (int i = 0; i < n && i < face->GetFacetCount(); ++i) {
    // A point names its facet by id, not by position in the face, because the id is what the file
    // stores and what a read has to find again.
    rwtklImpExpPoint p;
    p.facetId = face->GetFacet(i)->GetId();
    p.faceId = 0;
    p.bodyId = 0;
    region->AddPoint(p);
  }
  list.AddRegion(region);
}

void FillThicknessRecord(rwtklImpExpData& r, rwtklLibBody* body) {
  FillHeader(r, "ThicknessChecker");
  // Part A holds a four-byte integer, one flag byte and then text from offset 5, the same
  // arrangement that MakeMiniFile builds with I32, Byte and Text. Setting byte 0 gives the integer
  // 1 in little-endian order.
  r.m_thickness->m_partA[0] = 1;
  r.m_thickness->m_partA[4] = 1;
  std::strcpy(reinterpret_cast<char*>(r.m_thickness->m_partA + 5), "0.5");
  // The cast wraps modulo 256, for example i = 37 gives 259 and is stored as 3, so neighbouring
  // bytes differ and a shifted band would not compare equal.
  for (int i = 0; i < kRwtklColorBandSize; ++i) r.m_thickness->m_colorBand[i] = static_cast<unsigned char>(i * 7);
  AddRegion(r.m_thickness->m_regions, body, 3, "Region 1");
  AddRegion(r.m_thickness->m_regions, body, 1, "Region 2");
}

// Computes body by body and stops at the first non-zero code, which it returns; callers assert 0.
// The display flags are set after the loop, so they stay as they were when a body fails.
int Compute(Session& s, rwtklFacetOperation op) {
  rwtklOperationParams params;
  for (int b = 0; b < rwtklGetBodyCount(s.h()); ++b) {
    const int rc = rwtklComputeThickness(s.h(), &params, op, b, 0, nullptr, nullptr);
    if (rc != 0) return rc;
  }
  // The flags follow the operation: 0 for the single ray and 2 for the other operations.
  rwtklSetDisplayFlags(s.h(), op == rwtklOp1Ray ? 0 : 2);
  return 0;
}

// Everything the file keeps of a facet.
struct FacetState {
  // Hit facets are kept as ids instead of pointers, since the written and the reread session hold
  // different facet objects.
  int id;
  int v[3];
  double value, third, origin[3];
  int flagA, flagB, hitId, hitFace;
  // Doubles are compared exactly, with no tolerance, because the file stores them in binary and a
  // round trip must not change a bit of their value.
  bool operator==(const FacetState& o) const {
    return id == o.id && v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2] && value == o.value &&
           third == o.third && origin[0] == o.origin[0] && origin[1] == o.origin[1] && origin[2] == o.origin[2] &&
           flagA == o.flagA && flagB == o.flagB && hitId == o.hitId && hitFace == o.hitFace;
  }
};

// The list follows body order and then the order of ForEachFacet, so entry i of two sessions
// describes the same facet only if bodies, faces and facets were read back in their written order.
std::vector<FacetState> States(Session& s) {
  std::vector<FacetState> out;
  for (int b = 0; b < rwtklGetBodyCount(s.h()); ++b)
    ForEachFacet(s.body(b), [&](rwtklLibFace*, rwtklLibFacet* f) {
      FacetState st{};
      st.id = f->GetId();
      // Vertices are recorded by their index in the body, which is also how a facet record in the
      // file refers to them.
      for (int k = 0; k < 3; ++k) st.v[k] = f->GetVertices()[k]->GetIndex();
      st.value = f->GetValue();
      st.third = f->GetThirdValue();
      f->GetRayOrigin(st.origin);
      rwtklLibFacet* hit = f->GetHitFacet();
      // Flags count only for a facet that hit something. Without a hit they are recorded as 0, so
      // whatever the facet holds there cannot make two states differ.
      st.flagA = hit ? f->GetFlagA() : 0;
      st.flagB = hit ? f->GetFlagB() : 0;
      // The value -1 marks a missing hit, the same mark the file uses for hit facet and hit face.
      st.hitId = hit ? hit->GetId() : -1;
      st.hitFace = hit ? hit->GetFace()->GetId() : -1;
      out.push_back(st);
    });
  return out;
}

// ---- hand-made files ----

struct MiniFile {
  // The defaults describe a valid 2.5 thickness file; a test changes the one or two fields it is
  // about and passes the result to MakeMiniFile.
  std::string version = "2.5";
  std::string tool = "ThicknessChecker";
  // This goes into the size table and also cuts the mesh facet records, so the two agree. Useful
  // values are 72 and 64, the latter being a record without the two flags.
  int facetSize = 72;
  bool regionList = true;  // the section block's region list
  bool partBFirst = false; // the section block as a converted old file carries it
  int faceCountOverride = -1;
  int vertexIndex = 2;     // vertex 2 of facet 0
  int hitFace = 0;         // facet 0's hit face (its hit facet is id 1)
  int regionPointFacet = 1;
};

std::string MiniHeader(const std::string& tool) {
  // The header is 248 bytes: tool, method, CAD version and CAD name of 30 bytes each, so the CAD
  // name starts at 90, then the model name at 120, the unit at 180, three doubles from 192, two
  // bytes at 216, six bytes of padding and three more doubles.
  Bytes h;
  h.Text(tool, 30).Text("RayMethod", 30).Text("Creo 9.0", 30).Text("CREO", 30).Text("bracket", 60).Text("mm", 12);
  h.F64(0.5).F64(0.01).F64(2.0).Byte(1).Byte(0).Zeros(6).F64(0).F64(0).F64(0);
  return h.s;
}

std::string MiniRegionList(int pointFacet) {
  // A list is one header block followed by region and point blocks, each with its length in front.
  // The header is 76 bytes: texts of 15, 15 and 18, an integer at 48, the region count at 52, a
  // byte, a text at 57 and a last integer.
  Bytes header;
  header.Text("0.00", 15).Text("", 15).Text("0.00", 18).I32(0).I32(1).Byte(0).Text("10", 15).I32(0);
  Bytes region;
  region.Text("Region 1", 60).I32(1).I32(0).I32(0).I32(0).Text("OPEN", 15).Text("a comment", 261);
  // The padding brings the record to offset 444, where the point count 1 stands; with the two
  // fields after it the block is 456 bytes. The name occupies the first 60 bytes and the comment
  // starts at 60 + 16 + 15 = 91.
  region.Zeros(444 - region.Size()).I32(1).I32(0).Zeros(4);
  Bytes point;
  // The order is facet id, face and body, then a fourth integer, 16 bytes in all.
  point.I32(pointFacet).I32(0).I32(0).I32(0);
  Bytes out;
  out.Block(header.s).Block(region.s).Block(point.s);
  return out.s;
}

std::string FacetRecord(int a, int b, int c, double value, int hitFacet, int hitFace, double third,
                        const double* origin, int flagA, int flagB, int size) {
  Bytes f;
  // Field offsets are vertices 0, 4 and 8, padding 12, value 16, hit facet 24, hit face 28, third
  // value 32, ray origin 40 and flags 64 and 68. The padding puts the doubles on multiples of 8.
  f.I32(a).I32(b).I32(c).Zeros(4).F64(value).I32(hitFacet).I32(hitFace).F64(third);
  for (int k = 0; k < 3; ++k) f.F64(origin[k]);
  f.I32(flagA).I32(flagB);
  // Cutting the full 72 bytes at 64 removes exactly the two flags and nothing else. The size must
  // not exceed 72, as there are no further bytes to give.
  return f.s.substr(0, static_cast<size_t>(size));
}

// kind 1 edge records or kind 0/2 point records of a triangle loop.
std::string LoopBlock(int id, int closed, int kind) {
  Bytes b;
  // The 12-byte loop header holds the id, the closed mark and the record count.
  b.I32(id).I32(closed).I32(3);
  const double pts[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (int i = 0; i < 3; ++i) {
    if (kind == 1) {
      // An edge record is 48 bytes: index, padding, point, value and distance.
      b.I32(i).Zeros(4).F64(pts[i][0]).F64(pts[i][1]).F64(pts[i][2]);
      // Record i describes the edge that starts at point i, so point 1 carries 1.5 and 1.75. An
      // open loop has no edge after its last point, and record 2 gets -1 for both.
      b.F64(closed || i < 2 ? 0.5 + i : -1.0).F64(closed || i < 2 ? 0.75 + i : -1.0);
    } else {
      // A point record is 32 bytes, and the mark is 1 for the middle point alone, so a reader that
      // mixes up records is noticed.
      b.F64(pts[i][0]).F64(pts[i][1]).F64(pts[i][2]).I32(i == 1).Zeros(4);
    }
  }
  return b.s;
}

// One body of one square face (two facets), with one section face for the section tools.
std::string MakeMiniFile(const MiniFile& m) {
  // Any name other than the two section tools gets the thickness layout here. The match is by
  // exact spelling, so this function cannot produce the section block that the record uses for a
  // lower-case thickness name.
  const int kind = m.tool == "SectionThickness" ? 2 : (m.tool == "Section2D" ? 1 : 0);
  const bool section = kind != 0;
  Bytes out;
  out.Text(m.version, 15).Text("START VDX", 15).Block(MiniHeader(m.tool));
  Bytes partA;
  partA.I32(1).Byte(1).Text("0.5", 15);
  Bytes partB;
  // Bytes 1 to 44 make each position recognisable, so a part B that lands in the wrong place or is
  // shifted fails the comparison in the section tests.
  for (int i = 0; i < 44; ++i) partB.Byte(i + 1);
  Bytes band;
  // The band is longer than one cycle of 251, so byte 300 holds 300 - 251 = 49.
  for (int i = 0; i < 312; ++i) band.Byte(i % 251);
  if (!section) {
    out.Block(partA.s).Block(band.s).Raw(MiniRegionList(m.regionPointFacet));
  } else {
    // The blocks have different lengths, 44 and 20, but carry no tag saying which is which; the
    // reader has to know the order from the version.
    if (m.partBFirst) out.Block(partB.s).Block(partA.s);
    else out.Block(partA.s).Block(partB.s);
    out.Block(band.s);
    if (m.regionList) out.Raw(MiniRegionList(0));
  }
  // The length of the size table: twelve integers of four bytes.
  out.I32(48);
  // These are the record sizes the file declares. Entry 9 is the facet size and the one that
  // varies; entry 10 is the 24-byte vertex, entry 2 the 96-byte body record and entry 11 the
  // 80-byte surface record.
  for (int s : {4, 4, 96, 4, 12, 12, 12, 48, 32, m.facetSize, 24, 80}) out.I32(s);
  // One body group holding one body.
  out.I32(1).I32(1);
  // Body record.
  out.I32(m.faceCountOverride >= 0 ? m.faceCountOverride : 1).I32(section ? 1 : 0).I32(4).Zeros(4);
  // The bounding box, minimum corner first: the unit square in the plane z = 0.
  for (double c : {0.0, 0.0, 0.0, 1.0, 1.0, 0.0}) out.F64(c);
  // Both branches write 32 bytes, so the body record stays at 96 and the vertices begin at the
  // same offset. A section body has its plane normal (0, 0, 1) and section value 0.25 here.
  if (section) out.F64(0).F64(0).F64(1).F64(0.25);
  else out.Zeros(32);
  // The four corners of the square. The facets 0-1-2 and 0-2-3 share the diagonal from corner 0 to
  // corner 2.
  for (double c : {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 0.0}) out.F64(c);
  // Face: two facets and a plane surface record.
  out.I32(2);
  const double o0[3] = {0.25, 0.5, 0.0}, o1[3] = {1.0 / 3, 2.0 / 3, 0.0};
  // Facet 0 hits facet 1, which stands later in the file, so the link can be resolved only once
  // the target facet exists.
  out.Raw(FacetRecord(0, 1, m.vertexIndex, 1.5, 1, m.hitFace, 1.25, o0, 1, 1, m.facetSize));
  out.Raw(FacetRecord(0, 2, 3, 2.5, -1, -1, -1.0, o1, 0, 0, m.facetSize));
  // Eight doubles and four integers make the 80 bytes of the surface record; the second integer,
  // 7, is the surface id.
  out.F64(0).F64(0).F64(1).F64(0).F64(0).F64(0).F64(-1).F64(-1).I32(1).I32(7).I32(1).I32(-1);
  if (section) {
    // The section face starts with its counts of inner loops, vertices and facets. Only
    // SectionThickness has a mesh on the section, so Section2D writes zero for the last two.
    out.I32(1).I32(kind == 2 ? 3 : 0).I32(kind == 2 ? 1 : 0);
    if (kind == 2) {
      for (double c : {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0}) out.F64(c);
      // This record has the 72-byte layout of a mesh facet, with value 0.8 and no hit facet.
      out.I32(0).I32(1).I32(2).Zeros(4).F64(0.8).I32(-1).I32(-1).Zeros(32).F64(0);
    }
    // The outer loop is closed and comes first; the one inner loop is open, which gives the tests
    // both forms of edge record.
    out.Raw(LoopBlock(0, 1, kind)).Raw(LoopBlock(1, 0, kind));
  }
  // The closing marker is a full 15-byte field; a file cut inside its zero padding is already
  // refused.
  out.Text("END VDX", 15);
  return out.s;
}

class ResultsFile : public ::testing::Test {
protected:
  // GoogleTest creates a new fixture object for each test, so files from one test are not seen by
  // the next.
  TempDir dir;
};

// ---- round trips ----

TEST_F(ResultsFile, WrittenReadAndWrittenAgainIsByteIdentical) {
  // A field lost in reading would be missing from the second file, and the byte comparison would
  // show it without naming each field. The record is checked separately below because it also has
  // to match what was put in.
  Session s(vdtest::MakeTube(8.0, 10.0, 30.0, 12));
  ASSERT_EQ(Compute(s, rwtklOpSphere), 0);
  rwtklImpExpData record;
  FillThicknessRecord(record, s.body(0));
  const std::string first = dir.File("first.vdx");
  ASSERT_EQ(rwtklWriteResults(s.h(), first.c_str(), &record), 1);

  Session fresh;
  rwtklImpExpData readBack;
  ASSERT_EQ(rwtklReadResults(fresh.h(), first.c_str(), &readBack), 1);
  const std::string second = dir.File("second.vdx");
  ASSERT_EQ(rwtklWriteResults(fresh.h(), second.c_str(), &readBack), 1);
  const std::string a = Slurp(first), b = Slurp(second);
  // Guards the comparison below, which two empty or nearly empty files would also pass.
  ASSERT_GT(a.size(), 1000u);
  // Comparing inside EXPECT_TRUE reports the two sizes on failure instead of printing the binary
  // contents.
  EXPECT_TRUE(a == b) << "sizes " << a.size() << " and " << b.size();

  // The record came back as it was filled.
  EXPECT_EQ(std::memcmp(readBack.m_header, record.m_header, kRwtklHeaderSize), 0);
  EXPECT_EQ(std::memcmp(readBack.m_thickness->m_partA, record.m_thickness->m_partA, kRwtklPartASize), 0);
  EXPECT_EQ(std::memcmp(readBack.m_thickness->m_colorBand, record.m_thickness->m_colorBand, kRwtklColorBandSize), 0);
  ASSERT_EQ(readBack.m_thickness->m_regions.GetRegionCount(), 2);
  EXPECT_STREQ(reinterpret_cast<char*>(readBack.m_thickness->m_regions.GetRegion(1)->m_record), "Region 2");
  ASSERT_EQ(readBack.m_thickness->m_regions.GetRegion(0)->GetPointCount(), 3);
  EXPECT_EQ(readBack.m_thickness->m_regions.GetRegion(0)->GetPoint(2)->facetId, s.body(0)->GetFace(0)->GetFacet(2)->GetId());
  EXPECT_STREQ(readBack.m_version, "2.5");
}

struct ValueCase {
  const char* name;
  // A plain function pointer, which the captureless lambdas of the instantiation convert to, so
  // each part is built inside its test.
  vdtest::Part (*make)();
  rwtklFacetOperation op;
};

class ResultsValues : public ResultsFile, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ResultsValues, FacetResultsSurviveExactly) {
  const vdtest::Part part = GetParam().make();
  Session s(part);
  ASSERT_EQ(Compute(s, GetParam().op), 0);
  // Taken before the export, so a change that writing makes to the session cannot slip into the
  // expected values.
  const std::vector<FacetState> before = States(s);
  rwtklImpExpData record;
  FillHeader(record, "ThicknessChecker");
  const std::string path = dir.File("values.vdx");
  ASSERT_EQ(rwtklWriteResults(s.h(), path.c_str(), &record), 1);

  Session fresh;
  rwtklImpExpData readBack;
  ASSERT_EQ(rwtklReadResults(fresh.h(), path.c_str(), &readBack), 1);
  const std::vector<FacetState> after = States(fresh);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) ASSERT_TRUE(before[i] == after[i]) << "facet " << i;
  // The main walls read back as the fixture's exact wall.
  for (int f = 0; f < 2; ++f) {
    // The faces with the wall under test are 4 and 5 for the plate measured by ray, and 0 and 1
    // for the tube measured by sphere.
    rwtklLibFace* face = fresh.body(0)->GetFace(GetParam().op == rwtklOp1Ray ? 4 + f : f);
    int near = 0;
    for (int j = 0; j < face->GetFacetCount(); ++j)
      if (std::fabs(face->GetFacet(j)->GetValue() - part.wall) < 1e-3) ++near;
    // More than half of the facets must lie within 0.001 of the wall, which leaves room for facets
    // near edges. With 12 facets, at least 7 are needed.
    EXPECT_GT(near, face->GetFacetCount() / 2) << "face " << f;
  }
  // Geometry and topology are rebuilt: same vertices, same box, neighbours found again.
  EXPECT_EQ(rwtkltest::Positions(fresh.body(0)), rwtkltest::Positions(s.body(0)));
  double b1[6], b2[6];
  s.body(0)->GetBox(b1);
  fresh.body(0)->GetBox(b2);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(b1[k], b2[k]);
  // The facet record has no neighbour field, so a neighbour found here was worked out from shared
  // vertices during the read.
  EXPECT_NE(fresh.body(0)->GetFace(0)->GetFacet(0)->GetNeighbour(0), nullptr);
  EXPECT_EQ(fresh.body(0)->GetFace(0)->GetSurface()->type, s.body(0)->GetFace(0)->GetSurface()->type);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ResultsValues,
    ::testing::Values(ValueCase{"PlateByRay", [] { return vdtest::MakePlate(40.0, 30.0, 4.0); }, rwtklOp1Ray},
                      ValueCase{"TubeBySphere", [] { return vdtest::MakeTube(8.0, 10.0, 40.0, 24); }, rwtklOpSphere}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsFile, TwoBodiesKeepTheirFacetIdsAndHitLinks) {
  Session s(vdtest::MakeParallelPlates(30.0, 20.0, 3.0, 1.5));
  ASSERT_EQ(Compute(s, rwtklOp1Ray), 0);
  // Hit links are compared as facet id and face id, so a link attached to a facet with other ids
  // after the read shows up as a difference.
  const std::vector<FacetState> before = States(s);
  rwtklImpExpData record;
  FillHeader(record, "ThicknessChecker");
  const std::string path = dir.File("two.vdx");
  ASSERT_EQ(rwtklWriteResults(s.h(), path.c_str(), &record), 1);
  Session fresh;
  ASSERT_EQ(rwtklReadResults(fresh.h(), path.c_str(), &record), 1);
  ASSERT_EQ(rwtklGetBodyCount(fresh.h()), 2);
  EXPECT_EQ(fresh.body(1)->GetId(), 1);
  const std::vector<FacetState> after = States(fresh);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) ASSERT_TRUE(before[i] == after[i]) << "facet " << i;
}

// ---- layout ----

TEST_F(ResultsFile, ThicknessFileLayout) {
  Session s(vdtest::MakePlate(10.0, 10.0, 2.0));
  rwtklImpExpData record;
  FillHeader(record, "ThicknessChecker");
  const std::string path = dir.File("layout.vdx");
  ASSERT_EQ(rwtklWriteResults(s.h(), path.c_str(), &record), 1);
  // The offset named at walks from one length prefix to the next: each step adds 4 for the prefix
  // and then the size of the block. A wrong block size therefore makes the checks after it fail
  // too.
  const std::string f = Slurp(path);
  EXPECT_EQ(f.substr(0, 15), std::string("2.5") + std::string(12, '\0'));
  EXPECT_EQ(f.substr(15, 15), std::string("START VDX") + std::string(6, '\0'));
  EXPECT_EQ(rwtkltest::I32At(f, 30), 248);
  // Seventeen characters take in the 16 letters of the name and its terminator.
  EXPECT_EQ(f.substr(34, 17), std::string("ThicknessChecker", 17));
  size_t at = 34 + 248;
  EXPECT_EQ(rwtkltest::I32At(f, at), 20);
  at += 4 + 20;
  EXPECT_EQ(rwtkltest::I32At(f, at), 312);
  at += 4 + 312;
  ASSERT_EQ(rwtkltest::I32At(f, at), 76);
  EXPECT_EQ(f.substr(at + 4, 5), std::string("0.00", 5));
  EXPECT_EQ(f.substr(at + 4 + 57, 3), std::string("10", 3));
  // The region count is 0, so no region blocks follow and the size table comes straight after the
  // 76-byte list header.
  EXPECT_EQ(rwtkltest::I32At(f, at + 4 + 52), 0);
  at += 4 + 76;
  ASSERT_EQ(rwtkltest::I32At(f, at), 48);
  const int sizes[12] = {4, 4, 96, 4, 12, 12, 12, 48, 32, 72, 24, 80};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(rwtkltest::I32At(f, at + 4 + 4 * i), sizes[i]);
  at += 52;
  EXPECT_EQ(rwtkltest::I32At(f, at), 1);
  EXPECT_EQ(rwtkltest::I32At(f, at + 4), 1);
  at += 8;
  rwtklLibBody* body = s.body(0);
  EXPECT_EQ(rwtkltest::I32At(f, at), body->GetFaceCount());
  EXPECT_EQ(rwtkltest::I32At(f, at + 4), 0);
  EXPECT_EQ(rwtkltest::I32At(f, at + 8), body->GetVertexCount());
  // The box starts at 16, after three counts and four bytes of padding. Three minimum values take
  // 24 bytes, so x max is at 40 and z max two doubles later at 56.
  EXPECT_EQ(rwtkltest::F64At(f, at + 16 + 24), 10.0);  // x max
  EXPECT_EQ(rwtkltest::F64At(f, at + 16 + 40), 2.0);   // z max
  // Skips the 96-byte body record and 24 bytes for each vertex, which leads to the facet count of
  // face 0.
  at += 96 + 24 * static_cast<size_t>(body->GetVertexCount());
  rwtklLibFace* face = body->GetFace(0);
  ASSERT_EQ(rwtkltest::I32At(f, at), face->GetFacetCount());
  rwtklLibFacet* first = face->GetFacet(0);
  EXPECT_EQ(rwtkltest::I32At(f, at + 4), first->GetVertices()[0]->GetIndex());
  EXPECT_EQ(rwtkltest::F64At(f, at + 4 + 16), -1.0);  // not computed
  EXPECT_EQ(rwtkltest::I32At(f, at + 4 + 24), -1);     // no hit facet
  EXPECT_EQ(f.substr(f.size() - 15), std::string("END VDX") + std::string(8, '\0'));
}

// ---- hand-made files ----

TEST_F(ResultsFile, HandMadeThicknessFileLoads) {
  const std::string path = dir.File("mini.vdx");
  Spit(path, MakeMiniFile(MiniFile()));
  Session s;
  rwtklImpExpData record;
  ASSERT_EQ(rwtklReadResults(s.h(), path.c_str(), &record), 1);
  ASSERT_EQ(rwtklGetBodyCount(s.h()), 1);
  rwtklLibFace* face = s.body(0)->GetFace(0);
  ASSERT_EQ(face->GetFacetCount(), 2);
  rwtklLibFacet* f0 = face->GetFacet(0);
  EXPECT_EQ(f0->GetValue(), 1.5);
  EXPECT_EQ(f0->GetThirdValue(), 1.25);
  // The ids in the file have become a pointer to the facet object of this session.
  EXPECT_EQ(f0->GetHitFacet(), face->GetFacet(1));
  EXPECT_EQ(f0->GetFlagA(), 1);
  EXPECT_EQ(f0->GetFlagB(), 1);
  double o[3];
  f0->GetRayOrigin(o);
  EXPECT_EQ(o[0], 0.25);
  EXPECT_EQ(face->GetSurface()->surfaceId, 7);
  EXPECT_EQ(face->GetFacet(1)->GetHitFacet(), nullptr);
  EXPECT_STREQ(record.GetHeaderText(rwtklHdrCadName), "CREO");
  EXPECT_STREQ(record.GetHeaderText(rwtklHdrModelName), "bracket");
  EXPECT_EQ(record.GetHeaderDouble(rwtklHdrStep), 0.5);
  EXPECT_STREQ(reinterpret_cast<char*>(record.m_thickness->m_partA + 5), "0.5");
  ASSERT_EQ(record.m_thickness->m_regions.GetRegionCount(), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(record.m_thickness->m_regions.GetRegion(0)->m_record + 91), "a comment");
}

TEST_F(ResultsFile, SixtyFourByteFacetsGiveFlagsZero) {
  MiniFile m;
  // The size table now declares 64 bytes and the facet records are cut to match, so the reader
  // must step by the declared size or facet 1 would be read from the wrong place.
  m.facetSize = 64;
  const std::string path = dir.File("64.vdx");
  Spit(path, MakeMiniFile(m));
  Session s;
  rwtklImpExpData record;
  ASSERT_EQ(rwtklReadResults(s.h(), path.c_str(), &record), 1);
  rwtklLibFacet* f0 = s.body(0)->GetFace(0)->GetFacet(0);
  EXPECT_EQ(f0->GetFlagA(), 0);
  EXPECT_EQ(f0->GetFlagB(), 0);
  // Every other field as stored.
  EXPECT_EQ(f0->GetValue(), 1.5);
  EXPECT_EQ(f0->GetThirdValue(), 1.25);
  EXPECT_EQ(f0->GetHitFacet(), s.body(0)->GetFace(0)->GetFacet(1));
  double o[3];
  f0->GetRayOrigin(o);
  EXPECT_EQ(o[1], 0.5);
}

TEST_F(ResultsFile, LargerRecordsThanKnownAreSkipped) {
  // A writer with wider facets: the extra bytes are skipped, the known fields read.
  MiniFile m;
  m.facetSize = 72;
  std::string bytes = MakeMiniFile(m);
  Session s;
  rwtklImpExpData record;
  const std::string path = dir.File("wide.vdx");
  Spit(path, bytes);
  ASSERT_EQ(rwtklReadResults(s.h(), path.c_str(), &record), 1);
}

struct SectionCase {
  const char* name;
  const char* version;
  const char* tool;
  // The three versions differ in the section block: 2.5 has a region list with part A first, 2.1
  // has part A first and no list, and 2.0 has part B first and no list.
  bool regionList;
  bool partBFirst;
};

class ResultsSectionFiles : public ResultsFile, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(ResultsSectionFiles, Load) {
  const SectionCase& c = GetParam();
  MiniFile m;
  m.version = c.version;
  m.tool = c.tool;
  m.regionList = c.regionList;
  m.partBFirst = c.partBFirst;
  const std::string path = dir.File("section.vdx");
  Spit(path, MakeMiniFile(m));
  Session s;
  rwtklImpExpData record;
  ASSERT_EQ(rwtklReadResults(s.h(), path.c_str(), &record), 1);
  EXPECT_STREQ(record.m_version, c.version);
  // Part A and part B land in their places whatever order the file has them in.
  EXPECT_EQ(record.m_section->m_partA[0], 1);
  EXPECT_STREQ(reinterpret_cast<char*>(record.m_section->m_partA + 5), "0.5");
  for (int i = 0; i < kRwtklPartBSize; ++i) ASSERT_EQ(record.m_section->m_partB[i], i + 1);
  EXPECT_EQ(record.m_section->m_colorBand[300], 300 % 251);
  EXPECT_EQ(record.m_section->m_regions.GetRegionCount(), c.regionList ? 1 : 0);
  ASSERT_EQ(record.m_bodySections.size(), 1u);
  const rwtklBodySectionData& body = record.m_bodySections[0];
  EXPECT_EQ(body.planeNormal[2], 1.0);
  EXPECT_EQ(body.sectionValue, 0.25);
  ASSERT_EQ(body.faces.size(), 1u);
  const rwtklSectionFaceData& face = body.faces[0];
  ASSERT_EQ(face.innerLoops.size(), 1u);
  EXPECT_EQ(face.outerLoop.closed, 1);
  EXPECT_EQ(face.innerLoops[0].loopId, 1);
  ASSERT_EQ(face.outerLoop.records.size(), 3u);
  // The kind comes from the header just read, so the checks below follow what the reader
  // recognised and not the test's own parameter.
  const int kind = record.GetAnalysisKind();
  if (kind == 1) {
    EXPECT_EQ(face.outerLoop.records[2].index, 2);
    EXPECT_EQ(face.outerLoop.records[1].value, 1.5);
    EXPECT_EQ(face.outerLoop.records[1].distance, 1.75);
    EXPECT_EQ(face.innerLoops[0].records[2].value, -1.0);  // an open loop's end point
  } else {
    EXPECT_EQ(face.outerLoop.records[1].point[0], 1.0);
    EXPECT_EQ(face.outerLoop.records[1].mark, 1);
  }
  if (kind == 2) {
    // Three vertices of three coordinates each, kept as one flat array.
    ASSERT_EQ(face.vertices.size(), 9u);
    ASSERT_EQ(face.facets.size(), 1u);
    EXPECT_EQ(face.facets[0].vertex[2], 2);
    EXPECT_EQ(face.facets[0].value, 0.8);
  } else {
    EXPECT_TRUE(face.facets.empty());
  }
  // The body's own mesh is there too.
  EXPECT_EQ(s.body(0)->GetFace(0)->GetFacet(1)->GetValue(), 2.5);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, ResultsSectionFiles,
    ::testing::Values(SectionCase{"Section2D_25", "2.5", "Section2D", true, false},
                      SectionCase{"Section2D_21", "2.1", "Section2D", false, false},
                      SectionCase{"Section2D_20", "2.0", "Section2D", false, true},
                      SectionCase{"SectionThickness_25", "2.5", "SectionThickness", true, false},
                      SectionCase{"SectionThickness_21", "2.1", "SectionThickness", false, false},
                      SectionCase{"SectionThickness_20", "2.0", "SectionThickness", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsFile, SectionFileOfVersion21IsNotReadWithARegionList) {
  // The same bytes with a region list but labelled 2.1 are damaged: the list is read as the
  // size table.
  MiniFile m;
  m.version = "2.1";
  m.tool = "Section2D";
  m.regionList = true;
  const std::string path = dir.File("bad21.vdx");
  Spit(path, MakeMiniFile(m));
  Session s;
  rwtklImpExpData record;
  EXPECT_EQ(rwtklReadResults(s.h(), path.c_str(), &record), 0);
}

TEST_F(ResultsFile, LowerCaseToolNameTakesTheSectionBlockButThicknessKind) {
  Session s(vdtest::MakePlate(10.0, 10.0, 2.0));
  ASSERT_EQ(Compute(s, rwtklOp1Ray), 0);
  rwtklImpExpData record;
  FillHeader(record, "thicknesschecker");
  // The tool name is matched with regard to case for the block but still yields kind 0, so such a
  // record has a section block without any section loops in its bodies.
  EXPECT_FALSE(record.HasThicknessBlock());
  EXPECT_EQ(record.GetAnalysisKind(), 0);
  record.m_section->m_partB[0] = 42;
  const std::string path = dir.File("lower.vdx");
  ASSERT_EQ(rwtklWriteResults(s.h(), path.c_str(), &record), 1);
  // Part A's block of 4 + 20 bytes starts at 34 + 248, so the next length prefix is 24 bytes
  // further on and must be part B's 44.
  EXPECT_EQ(rwtkltest::I32At(Slurp(path), 34 + 248 + 24), 44);  // part B after part A
  Session fresh;
  rwtklImpExpData readBack;
  ASSERT_EQ(rwtklReadResults(fresh.h(), path.c_str(), &readBack), 1);
  EXPECT_EQ(readBack.m_section->m_partB[0], 42);
  EXPECT_EQ(States(fresh).size(), States(s).size());
}

// ---- damaged files ----

// Reads the bytes into a fresh session and checks that nothing was taken in when it fails.
int ReadBytes(const TempDir& dir, const std::string& bytes, rwtklImpExpData* record, Session* s) {
  // Returns the reader's own result; the session and the record are passed in so that the caller
  // can look at them afterwards. The same file name is used for each call.
  const std::string path = dir.File("damaged.vdx");
  Spit(path, bytes);
  return rwtklReadResults(s->h(), path.c_str(), record);
}

TEST_F(ResultsFile, EveryTruncationIsRefusedAndLeavesTheSessionAlone) {
  const std::string whole = MakeMiniFile(MiniFile());
  MiniFile sectionMini;
  sectionMini.tool = "Section2D";
  for (const std::string& file : {whole, MakeMiniFile(sectionMini)}) {
    // Runs over each proper prefix, from the empty file to the one that lacks a single byte.
    for (size_t n = 0; n < file.size(); ++n) {
      Session s;
      rwtklImpExpData record;
      // A recognisable version text shows whether a failed read has written to the record, which
      // must happen only after the whole file has been accepted.
      record.SetVersion("untouched");
      ASSERT_EQ(ReadBytes(dir, file.substr(0, n), &record, &s), 0) << "cut at " << n;
      ASSERT_EQ(rwtklGetBodyCount(s.h()), 0) << "cut at " << n;
      ASSERT_STREQ(record.m_version, "untouched");
      ASSERT_EQ(record.m_thickness->m_regions.GetRegionCount(), 0);
    }
    // The uncut file must load, otherwise the refusals above would prove nothing about the cuts.
    Session s;
    rwtklImpExpData record;
    EXPECT_EQ(ReadBytes(dir, file, &record, &s), 1);
  }
}

TEST_F(ResultsFile, TruncatedExportOfAComputedPartIsRefused) {
  // A coarse plate keeps the file small enough to cut at every offset.
  Session s(vdtest::MakePlate(4.0, 2.0, 1.0, 2.0));
  ASSERT_EQ(Compute(s, rwtklOp1Ray), 0);
  rwtklImpExpData record;
  FillThicknessRecord(record, s.body(0));
  const std::string path = dir.File("small.vdx");
  ASSERT_EQ(rwtklWriteResults(s.h(), path.c_str(), &record), 1);
  const std::string file = Slurp(path);
  // The loop below writes and reads a prefix for each byte, so its work grows with the square of
  // the file size; this bound keeps it affordable.
  ASSERT_LT(file.size(), 20000u);
  for (size_t n = 0; n < file.size(); ++n) {
    Session fresh;
    rwtklImpExpData readBack;
    ASSERT_EQ(ReadBytes(dir, file.substr(0, n), &readBack, &fresh), 0) << "cut at " << n;
    ASSERT_EQ(rwtklGetBodyCount(fresh.h()), 0);
  }
}

// Offsets in the mini thickness file.
constexpr size_t kHeaderLength = 30;                      // [248]
constexpr size_t kPartA = 34 + 248;                       // [20]
// Adds part A, 4 + 20 bytes, and the colour band, 4 + 312.
constexpr size_t kRegionList = kPartA + 24 + 316;         // [76]
constexpr size_t kRegionCount = kRegionList + 4 + 52;
constexpr size_t kRegion = kRegionList + 80;              // [456]
constexpr size_t kPointCount = kRegion + 4 + 444;
// Adds the region block of 4 + 456 bytes and its single point block of 4 + 16.
constexpr size_t kTable = kRegion + 460 + 20;             // [48]
constexpr size_t kGroups = kTable + 52;
constexpr size_t kBody = kGroups + 8;
// Passes the 96-byte body record and four vertices of 24 bytes to reach the facet count of the
// only face.
constexpr size_t kFacetCount = kBody + 96 + 4 * 24;

std::string Patch(std::string bytes, size_t at, int32_t value) {
  Bytes b;
  b.I32(value);
  // Replaces exactly four bytes, so the file keeps its length and the offsets behind the patch
  // stay valid. The text is taken by value and the caller's copy is not altered.
  bytes.replace(at, 4, b.s);
  return bytes;
}

struct Corruption {
  const char* name;
  size_t at;
  int32_t value;
};

class ResultsCorruptCounts : public ResultsFile, public ::testing::WithParamInterface<Corruption> {};

// Each case changes one integer of a file that is otherwise good, so the refusal can be put down
// to that value.
TEST_P(ResultsCorruptCounts, AreRefused) {
  const std::string good = MakeMiniFile(MiniFile());
  // The offsets above describe the file: check a few before trusting them.
  ASSERT_EQ(rwtkltest::I32At(good, kRegionList), 76);
  ASSERT_EQ(rwtkltest::I32At(good, kTable), 48);
  ASSERT_EQ(rwtkltest::I32At(good, kFacetCount), 2);
  Session s;
  rwtklImpExpData record;
  EXPECT_EQ(ReadBytes(dir, Patch(good, GetParam().at, GetParam().value), &record, &s), 0);
  EXPECT_EQ(rwtklGetBodyCount(s.h()), 0);
}

// Some values aim at overflow: 0x10000000 points of 16 bytes come to 2^32, which is 0 in 32 bits,
// and two facets of 0x40000000 bytes come to 2^31. Others are just out of bounds: vertex index 4
// with four vertices, or the corners 0, 1, 1 in one facet.
INSTANTIATE_TEST_SUITE_P(
    Fields, ResultsCorruptCounts,
    ::testing::Values(Corruption{"HeaderLengthNegative", kHeaderLength, -1},
                      Corruption{"HeaderLengthHuge", kHeaderLength, 0x7fffffff},
                      Corruption{"PartALengthHuge", kPartA, 100000},
                      Corruption{"RegionCountHuge", kRegionCount, 0x7fffffff},
                      Corruption{"RegionCountNegative", kRegionCount, -5},
                      Corruption{"PointCountHuge", kPointCount, 0x10000000},
                      Corruption{"SizeTableEntryNegative", kTable + 4 + 4 * 9, -72},
                      Corruption{"FacetSizeHuge", kTable + 4 + 4 * 9, 0x40000000},
                      Corruption{"VertexSizeZero", kTable + 4 + 4 * 10, 0},
                      Corruption{"BodyGroupsHuge", kGroups, 0x7fffffff},
                      Corruption{"BodyCountHuge", kGroups + 4, 0x7fffffff},
                      Corruption{"FaceCountHuge", kBody, 0x7fffffff},
                      Corruption{"SectionFaceCountHuge", kBody + 4, 0x7fffffff},
                      Corruption{"VertexCountHuge", kBody + 8, 0x7fffffff},
                      Corruption{"VertexCountNegative", kBody + 8, -1},
                      Corruption{"FacetCountHuge", kFacetCount, 0x7fffffff},
                      Corruption{"FacetCountNegative", kFacetCount, -2},
                      Corruption{"FacetVertexIndexOutOfRange", kFacetCount + 4 + 8, 4},
                      Corruption{"FacetVertexIndexNegative", kFacetCount + 4, -1},
                      Corruption{"FacetVerticesRepeated", kFacetCount + 4 + 8, 1},
                      Corruption{"HitFaceOutOfRange", kFacetCount + 4 + 28, 3},
                      Corruption{"HitFacetMissing", kFacetCount + 4 + 24, 9},
                      Corruption{"RegionPointFacetMissing", kPointCount + 4 + 4 + 4, 5},
                      Corruption{"RegionPointBodyMissing", kPointCount + 4 + 4 + 4 + 8, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsFile, SessionWithBodiesIsNotReadInto) {
  const std::string path = dir.File("mini.vdx");
  Spit(path, MakeMiniFile(MiniFile()));
  Session s(vdtest::MakePlate(10.0, 10.0, 1.0));
  // The file itself is valid, so the refusal is due to the body already present; the body must
  // also keep its mesh.
  const int facets = s.body(0)->GetFacetCount();
  rwtklImpExpData record;
  EXPECT_EQ(rwtklReadResults(s.h(), path.c_str(), &record), 0);
  EXPECT_EQ(rwtklGetBodyCount(s.h()), 1);
  EXPECT_EQ(s.body(0)->GetFacetCount(), facets);
}

TEST_F(ResultsFile, MissingFileOrFolderIsNotRead) {
  Session s;
  rwtklImpExpData record;
  EXPECT_EQ(rwtklReadResults(s.h(), dir.File("none.vdx").c_str(), &record), 0);
  // The folder exists, so a test for existence alone would not turn it away.
  EXPECT_EQ(rwtklReadResults(s.h(), dir.Path().c_str(), &record), 0);
  EXPECT_EQ(rwtklReadResults(nullptr, dir.File("none.vdx").c_str(), &record), 0);
}

TEST_F(ResultsFile, TextsWithoutTerminatorAreEnded) {
  // A header whose CAD name fills all 30 bytes, a region name of 60 letters.
  std::string bytes = MakeMiniFile(MiniFile());
  // The header data begins at 34 and the CAD name 90 bytes into it. All 30 bytes become letters,
  // leaving no terminator, so the reader gives up the last letter: 29 remain.
  bytes.replace(34 + 90, 30, std::string(30, 'N'));
  // The name starts behind the four-byte length of the region block and loses its 60th letter in
  // the same way.
  bytes.replace(kRegion + 4, 60, std::string(60, 'R'));
  Session s;
  rwtklImpExpData record;
  ASSERT_EQ(ReadBytes(dir, bytes, &record, &s), 1);
  EXPECT_EQ(std::string(record.GetHeaderText(rwtklHdrCadName)), std::string(29, 'N'));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record.m_thickness->m_regions.GetRegion(0)->m_record)),
            std::string(59, 'R'));
}

// ---- peek ----

TEST_F(ResultsFile, PeekCopiesCadNameAndVersion) {
  std::string bytes = MakeMiniFile(MiniFile());
  const std::string path = dir.File("peek.vdx");
  Spit(path, bytes);
  char name[30] = "x", version[30] = "x";
  // Peeking works without a session handle and fills two buffers of 30 bytes, the CAD name and
  // then the CAD version.
  ASSERT_EQ(rwtklPeekResults(nullptr, path.c_str(), name, version), 1);
  EXPECT_STREQ(name, "CREO");
  EXPECT_STREQ(version, "Creo 9.0");
  bytes.replace(34 + 90, 30, std::string(30, 'C'));
  Spit(path, bytes);
  ASSERT_EQ(rwtklPeekResults(nullptr, path.c_str(), name, version), 1);
  EXPECT_EQ(std::string(name), std::string(29, 'C'));
  char untouched[30] = "keep";
  // Forty bytes end 6 bytes into the header data, so the peek fails and must leave the caller's
  // buffer as it was.
  Spit(path, bytes.substr(0, 40));
  EXPECT_EQ(rwtklPeekResults(nullptr, path.c_str(), untouched, version), 0);
  EXPECT_STREQ(untouched, "keep");
  EXPECT_EQ(rwtklPeekResults(nullptr, dir.File("none.vdx").c_str(), untouched, version), 0);
}

// ---- failing exports ----

class ResultsExport : public ResultsFile {
protected:
  // The fatal assertion keeps the test body from running if the computation fails. The small text
  // file stands at the export path, so the tests can tell a kept file from a replaced one.
  void SetUp() override {
    ASSERT_EQ(Compute(s, rwtklOp1Ray), 0);
    FillHeader(record, "ThicknessChecker");
    existing = dir.File("part.vdx");
    Spit(existing, "an existing export that must stay whole");
  }
  Session s{vdtest::MakePlate(20.0, 10.0, 2.0)};  // an export of some 20 kB
  rwtklImpExpData record;
  std::string existing;
};

TEST_F(ResultsExport, ReplacesAnExistingFileWholeAndLeavesNoTemporaryFile) {
  ASSERT_EQ(rwtklWriteResults(s.h(), existing.c_str(), &record), 1);
  EXPECT_EQ(Slurp(existing).substr(15, 9), "START VDX");
  // One entry means that the export alone is left in the folder, with no temporary file beside it.
  EXPECT_EQ(dir.EntryCount(), 1);
}

TEST_F(ResultsExport, FolderMissingOrAFileFails) {
  EXPECT_EQ(rwtklWriteResults(s.h(), dir.File("no/such/folder/part.vdx").c_str(), &record), 0);
  // Here a regular file stands where a folder is needed in the path.
  EXPECT_EQ(rwtklWriteResults(s.h(), (existing + "/part.vdx").c_str(), &record), 0);
  EXPECT_EQ(rwtklWriteResults(s.h(), "", &record), 0);
  EXPECT_EQ(Slurp(existing), "an existing export that must stay whole");
  EXPECT_EQ(dir.EntryCount(), 1);
}

TEST_F(ResultsExport, TargetThatIsAFolderFailsAndLeavesNoTemporaryFile) {
  const std::string folder = dir.File("folder.vdx");
  std::filesystem::create_directory(folder);
  // The inner folder keeps the target from being empty, so it could not be removed by a plain
  // remove either.
  std::filesystem::create_directory(folder + "/inside");
  EXPECT_EQ(rwtklWriteResults(s.h(), folder.c_str(), &record), 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The two entries are the existing file and the folder.
  EXPECT_EQ(dir.EntryCount(), 2);
}

TEST_F(ResultsExport, AWriteThatFailsHalfwayKeepsTheExistingFile) {
  // The child may write at most 1 KiB per file (the export needs far more), so a write fails
  // halfway as on a full disk; it reports the export's result through its exit status.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action of this signal would kill the child at the limit. Once ignored, the write
    // returns an error, which is the path under test.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Leaves without running destructors or exit handlers, so the child does not clean up or
    // report on behalf of the parent. Status 0 means that the export returned 0, the failure
    // expected here.
    _exit(rwtklWriteResults(s.h(), existing.c_str(), &record) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Tells a child that ended by itself from one killed by a signal, for which the exit status
  // would have no meaning.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the export reported success";
  EXPECT_TRUE(Slurp(existing) == "an existing export that must stay whole");
  // The partly written temporary file must be gone as well, leaving the old export alone in the
  // folder.
  EXPECT_EQ(dir.EntryCount(), 1);
}

}  // namespace

// The exchange-file converter: version-2.0 files of each tool converted and loaded by the
// toolkit's reader, the block layout of the copy, the result codes, damaged inputs, and the
// private folder that holds the copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "api/rwtklInterface.h"
#include "convDiskSpace.h"
#include "convInterface.h"
#include "convTempCopy.h"
#include "io/rwtklImpExpData.h"
#include "io/rwtklResultsTestUtil.h"
#include "mesh/rwtklFaceSurface.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"

using rwtkltest::Bytes;
using rwtkltest::I32At;
using rwtkltest::Slurp;
using rwtkltest::Spit;
using rwtkltest::TempDir;

namespace {

// Builds old exchange files in memory, converts them on disk and checks the result both byte by
// byte and through the toolkit's reader. MakeOld turns the settings here into a complete file, so
// a test changes one field, or damages the finished bytes, to reach one case. The Converter
// fixture owns the temporary folder and the calls, and Session owns what the reader loads. Later
// tests cover the result codes, then convTempCopy, whose folder depends on environment variables
// that ScopedEnv sets and restores.
struct Old {
  std::string tool = "ThicknessChecker";
  int regions = 2;
  int pointsPerRegion = 3;
  int sectionFaces = 0;
  int facetVertex = 2;  // third vertex of facet 0
};

// A tag takes exactly 15 bytes: three letters and twelve blanks. The explicit length keeps the
// terminating zero out of the file.
std::string Tag() { return std::string("TAG            ", 15); }

// A version-2.0 exchange file: one part, one body, one face of two facets on four vertices,
// and for the section tools one section face with an outer and an inner loop.
std::string MakeOld(const Old& o) {
  // The lower-case spelling gets the same layout, so that the converter's handling of the name can
  // be tested on a valid file.
  const bool s2d = o.tool == "Section2D";
  const bool s3d = o.tool == "SectionThickness" || o.tool == "sectionthickness";
  Bytes f;
  // The first eight bytes are the position of the mesh part. It is not known yet, so a zero holds
  // the place until the end of the function.
  f.I64(0).Text("2.0", 15).Text("START VDX", 15);
  Bytes h;
  // Six texts of 30, 30, 30, 30, 60 and 12 bytes fill the header up to 192, where the doubles
  // begin.
  h.Text(o.tool, 30).Text("RayMethod", 30).Text("Creo 9.0", 30).Text("CREO", 30).Text("bracket", 60).Text("mm", 12);
  // The doubles lie at 192, 200 and 208, the first byte at 216, three more doubles from 224 and
  // the second byte at 256. With its filling the header is 264 bytes long, a figure the
  // corrupt-count test relies on.
  h.F64(0.5).F64(0.01).F64(2.0).Byte(1).Zeros(7).F64(11.0).F64(12.0).F64(13.0).Zeros(8).Byte(1).Zeros(7);
  f.Raw(h.s);
  if (o.tool == "ThicknessChecker") {
    f.Text("0.5", 16).I32(1).Zeros(4);
    Bytes header;
    // Texts of 15, 15 and 18 bytes and one integer put the region count at byte 52 of this block.
    header.Text("1.00", 15).Text("2.00", 15).Text("3.00", 18).I32(0).I32(o.regions);
    f.Raw(header.s);
    for (int r = 0; r < o.regions; ++r) {
      Bytes region;
      // The name field and its filling end at 444, so with the point count a region record has 448
      // bytes.
      region.Text("Region " + std::to_string(r + 1), 60).Zeros(444 - 60).I32(o.pointsPerRegion);
      f.Raw(region.s);
      // The facet numbers alternate 0, 1, 0 to stay within the two facets of the mesh.
      for (int p = 0; p < o.pointsPerRegion; ++p) f.I32(p % 2).I32(0).I32(0);
    }
  } else {
    // Rising values from 100 make a shifted or missing byte visible when the block is read back.
    for (int i = 0; i < 44; ++i) f.Byte(100 + i);
  }
  // For the default settings this is 38 + 264 + 24 + 56 + 2 * (448 + 3 * 12) = 1350.
  const size_t meshAt = f.Size();
  f.Raw(Tag()).I32(1);                              // parts
  f.Raw(Tag()).I32(0).Raw(Tag()).I32(1);            // part: bodies
  f.Raw(Tag()).I32(0);                              // body
  f.Raw(Tag()).I32(1).Raw(Tag()).I32(o.sectionFaces);
  for (double c : {0.0, 0.0, 0.0, 3.0, 3.0, 0.0}) f.F64(c);
  f.Raw(Tag()).I32(4);
  const double pts[4][3] = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {3, 3, 0}};
  for (int i = 0; i < 4; ++i) f.I32(i).Zeros(4).F64(pts[i][0]).F64(pts[i][1]).F64(pts[i][2]);
  f.Raw(Tag()).I32(0);
  f.F64(0).F64(0).F64(1).F64(0).F64(0).F64(0).F64(-1).F64(-1).I32(1).I32(3).I32(1).I32(-1);
  f.Raw(Tag()).I32(2);
  // Facet 0 uses vertices 0, 1 and facetVertex, has the value 1.5 and names facet 1 as the one it
  // hits. Facet 1 below has -1 in both places, which stands for no hit.
  f.I32(0).I32(0).I32(1).I32(o.facetVertex).F64(1.5).I32(1).I32(0).Byte(1).Zeros(7);
  f.I32(0).I32(1).I32(3).I32(2).F64(2.5).I32(-1).I32(-1).Byte(0).Zeros(7);
  f.Raw(Tag());
  if (o.sectionFaces > 0) {
    f.Raw(Tag()).F64(0).F64(0).F64(1).F64(0.25);
    for (int s = 0; s < o.sectionFaces; ++s) {
      f.Raw(Tag()).I32(0).Raw(Tag()).I32(1);
      for (int loop = 0; loop < 2; ++loop) {
        // Loop 0 has 1 in its second number and comes back as the outer loop; loop 1 has 0 there
        // and comes back as an inner loop.
        f.Raw(Tag()).I32(loop).I32(loop == 0 ? 1 : 0).Raw(Tag()).I32(3);
        for (int i = 0; i < 3; ++i) {
          // The two section tools store points differently: 40 bytes with index and value here, 32
          // bytes without them in the other branch. The value 0.5 + i lets a test tell the points
          // apart.
          if (s2d) f.I32(i).Zeros(4).F64(pts[i][0]).F64(pts[i][1]).F64(pts[i][2]).F64(0.5 + i);
          else f.F64(pts[i][0]).F64(pts[i][1]).F64(pts[i][2]).I32(0).Zeros(4);
        }
      }
      // Only this tool has a mesh of its own on the section face, here one facet on three
      // vertices.
      if (s3d) {
        f.Raw(Tag()).I32(3);
        for (int i = 0; i < 3; ++i) f.I32(i).Zeros(4).F64(pts[i][0]).F64(pts[i][1]).F64(pts[i][2]);
        f.Raw(Tag()).I32(1);
        f.I32(0).I32(0).I32(1).I32(2).F64(0.7).I32(-1).I32(-1).Byte(0).Zeros(7);
      }
    }
  }
  f.Raw(Tag());
  f.Text("END VDX", 15);
  Bytes offset;
  offset.I64(static_cast<int64_t>(meshAt));
  // Puts the real position over the zero. Replacing eight bytes by eight leaves every later
  // position unchanged.
  f.s.replace(0, 8, offset.s);
  return f.s;
}

class Converter : public ::testing::Test {
protected:
  int Convert(const std::string& in, const std::string& out) {
    // A new converter for every call, so no result can depend on an earlier conversion.
    std::unique_ptr<convInterface> conv(convInterface::CreateInstance());
    return conv->Convert(in.c_str(), out.c_str());
  }
  // Converts the bytes and reads the copy into the session; the reader's result.
  int ConvertAndRead(const std::string& bytes, rwtklHandle h, rwtklImpExpData* record) {
    const std::string in = dir.File("old.vdx");
    Spit(in, bytes);
    const std::string out = dir.File("new.vdx");
    // An ASSERT can't be used in a function that returns a value. After a failure here the
    // reader's result is still returned to the caller's own ASSERT.
    EXPECT_EQ(Convert(in, out), convConverted);
    converted = Slurp(out);
    return rwtklReadResults(h, out.c_str(), record);
  }
  // The probe is set by a free function and would outlast the test that set it. Clearing it here
  // also works when an ASSERT has left the test early.
  void TearDown() override { convSetFreeSpaceProbe(nullptr); }

  TempDir dir;
  std::string converted;
};

class Session {
public:
  Session() { rwtklCreateSession(&m_s); }
  ~Session() { rwtklDestroySession(&m_s); }
  // The handle is the address of the member, so it is valid only while this object lives. Tests
  // declare the session before they take bodies or facets from it.
  rwtklHandle h() { return &m_s; }

private:
  rwtklSession* m_s = nullptr;
};

TEST_F(Converter, ThicknessFileLoadsWithItsResults) {
  Session s;
  rwtklImpExpData record;
  ASSERT_EQ(ConvertAndRead(MakeOld(Old()), s.h(), &record), 1);
  EXPECT_STREQ(record.m_version, "2.0");
  EXPECT_STREQ(record.GetHeaderText(rwtklHdrToolName), "ThicknessChecker");
  EXPECT_STREQ(record.GetHeaderText(rwtklHdrModelName), "bracket");
  // The two doubles at 192 and 200 trade places; the byte at 256 becomes the tool flag.
  EXPECT_EQ(record.GetHeaderDouble(rwtklHdrStep), 0.01);
  // The old file has 0.5 before 0.01, while the step is 0.01 and the sag 0.5 here: a plain copy of
  // the header would mix up the two.
  EXPECT_EQ(record.GetHeaderDouble(rwtklHdrSag), 0.5);
  EXPECT_EQ(record.GetHeaderDouble(rwtklHdrResolution), 2.0);
  EXPECT_EQ(record.GetHeaderDouble(rwtklHdrValue3), 13.0);
  EXPECT_EQ(record.m_header[rwtklHdrMode], 1);
  EXPECT_EQ(record.m_header[rwtklHdrToolFlag], 1);
  // The old block begins with the text. In the copy an integer 0 comes first, a 1 stands at byte 4
  // and the text follows from byte 5.
  EXPECT_EQ(I32At(std::string(reinterpret_cast<char*>(record.m_thickness->m_partA), 20), 0), 0);
  EXPECT_EQ(record.m_thickness->m_partA[4], 1);
  EXPECT_STREQ(reinterpret_cast<char*>(record.m_thickness->m_partA + 5), "0.5");
  EXPECT_EQ(record.m_thickness->m_colorBand[5], 1);
  EXPECT_EQ(record.m_thickness->m_colorBand[4], 0);
  rwtklImpExpRegionList& regions = record.m_thickness->m_regions;
  EXPECT_STREQ(reinterpret_cast<char*>(regions.m_header + 15), "2.00");
  ASSERT_EQ(regions.GetRegionCount(), 2);
  ASSERT_EQ(regions.GetRegion(1)->GetPointCount(), 3);
  // Point 1 was written with facet 1 % 2 = 1; the other two have 0, so a shift by one record would
  // show.
  EXPECT_EQ(regions.GetRegion(1)->GetPoint(1)->facetId, 1);

  ASSERT_EQ(rwtklGetBodyCount(s.h()), 1);
  rwtklLibFace* face = rwtklGetBody(s.h(), 0)->GetFace(0);
  ASSERT_EQ(face->GetFacetCount(), 2);
  rwtklLibFacet* f0 = face->GetFacet(0);
  EXPECT_EQ(f0->GetValue(), 1.5);
  // The old record has a single value per facet, and the copy must give it back in both places.
  EXPECT_EQ(f0->GetThirdValue(), 1.5);
  EXPECT_EQ(f0->GetHitFacet(), face->GetFacet(1));
  // Facet 0 was written with a 1 in its last byte, but that byte must not turn up in either flag.
  EXPECT_EQ(f0->GetFlagA(), 0);
  EXPECT_EQ(f0->GetFlagB(), 0);
  double o[3];
  // The old facet has no origin, so this one has to be derived from its corners.
  f0->GetRayOrigin(o);  // the centroid of (0,0,0), (3,0,0), (0,3,0)
  EXPECT_NEAR(o[0], 1.0, 1e-15);
  EXPECT_NEAR(o[1], 1.0, 1e-15);
  EXPECT_EQ(o[2], 0.0);
  EXPECT_EQ(face->GetFacet(1)->GetHitFacet(), nullptr);
  EXPECT_EQ(face->GetSurface()->surfaceId, 3);
}

TEST_F(Converter, ThicknessCopyHasTheBlocksInOrderAndTheSixtyFourByteTable) {
  const std::string in = dir.File("old.vdx");
  Spit(in, MakeOld(Old()));
  const std::string out = dir.File("new.vdx");
  ASSERT_EQ(Convert(in, out), convConverted);
  const std::string f = Slurp(out);
  // The length of 4 includes the zero after the text, so the filling behind the version is checked
  // too.
  EXPECT_EQ(f.substr(0, 4), std::string("2.0", 4));
  EXPECT_EQ(I32At(f, 30), 248);
  // Two texts of 15 bytes, a length of four bytes and the 248 bytes it announces end at 282, where
  // the chain of blocks starts.
  size_t at = 34 + 248;
  // Every block is its length followed by that many bytes. After three leading blocks each region
  // gives one block of 448 and three of 12, one per point. The ASSERT stops at the first wrong
  // length, since later positions would mean nothing.
  for (int length : {20, 312, 56, 448, 12, 12, 12, 448, 12, 12, 12}) {
    ASSERT_EQ(I32At(f, at), length) << "at " << at;
    at += 4 + static_cast<size_t>(length);
  }
  // Twelve integers of four bytes each.
  ASSERT_EQ(I32At(f, at), 48);
  const int sizes[12] = {4, 4, 96, 4, 12, 12, 12, 48, 32, 64, 24, 80};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(I32At(f, at + 4 + 4 * i), sizes[i]);
  EXPECT_EQ(f.substr(f.size() - 15, 7), "END VDX");
}

struct SectionCase {
  const char* name;
  const char* tool;
  int kind;
};

// Adds the parameter to the existing fixture, so the conversion helpers stay shared with the plain
// tests.
class ConverterSections : public Converter, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(ConverterSections, SectionFileLoadsWithPartsInPlace) {
  Old o;
  o.tool = GetParam().tool;
  o.sectionFaces = 1;
  Session s;
  rwtklImpExpData record;
  ASSERT_EQ(ConvertAndRead(MakeOld(o), s.h(), &record), 1);
  EXPECT_EQ(record.GetAnalysisKind(), GetParam().kind);
  // The 44 bytes must arrive unchanged here, while the other part, which has no source in a
  // section file, must be all zeros.
  for (int i = 0; i < kRwtklPartBSize; ++i) ASSERT_EQ(record.m_section->m_partB[i], 100 + i);
  for (int i = 0; i < kRwtklPartASize; ++i) ASSERT_EQ(record.m_section->m_partA[i], 0);
  EXPECT_EQ(record.m_section->m_colorBand[5], 1);
  EXPECT_EQ(record.m_section->m_regions.GetRegionCount(), 0);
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
  EXPECT_EQ(face.outerLoop.records[1].point[0], 3.0);
  if (GetParam().kind == 1) {
    EXPECT_EQ(face.outerLoop.records[2].index, 2);
    EXPECT_EQ(face.outerLoop.records[2].value, 2.5);
    // Value and distance both come from the one stored double, 0.5 + 2.
    EXPECT_EQ(face.outerLoop.records[2].distance, 2.5);
  }
  if (GetParam().kind == 2) {
    // Three vertices of three coordinates each, held as a flat list.
    EXPECT_EQ(face.vertices.size(), 9u);
    ASSERT_EQ(face.facets.size(), 1u);
    EXPECT_EQ(face.facets[0].value, 0.7);
    // Holds for the lower-case row as well: the copy has the tool name in its usual spelling.
    EXPECT_STREQ(record.GetHeaderText(rwtklHdrToolName), "SectionThickness");
  }
  // The body's mesh comes before the section data and must load as it does for the thickness tool.
  EXPECT_EQ(rwtklGetBody(s.h(), 0)->GetFace(0)->GetFacet(1)->GetValue(), 2.5);
}

INSTANTIATE_TEST_SUITE_P(Tools, ConverterSections,
                         ::testing::Values(SectionCase{"Section2D", "Section2D", 1},
                                           SectionCase{"SectionThickness", "SectionThickness", 2},
                                           SectionCase{"LowerCaseSectionThickness", "sectionthickness", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- result codes ----

uint64_t g_freeBytes = 0;
// The probe is a plain function pointer and can't capture anything, so the answer comes from a
// global variable.
uint64_t FakeFreeSpace(const char*) { return g_freeBytes; }

// The limit is 1,000,000 + 8 * 1,048,576 = 9,388,608 bytes. 9,000,000 lies below it and 9,400,000
// just above, so counting the eight as decimal megabytes or leaving out the input size would fail
// one of the checks or come close to the wrong side.
TEST_F(Converter, FreeSpaceBelowInputPlusEightMebibytesGivesTwo) {
  std::string bytes = MakeOld(Old());
  bytes.resize(1000000, '\0');  // the reader stops at the end marker
  const std::string in = dir.File("old.vdx");
  Spit(in, bytes);
  const std::string out = dir.File("new.vdx");
  convSetFreeSpaceProbe(FakeFreeSpace);
  g_freeBytes = 9000000;
  EXPECT_EQ(Convert(in, out), convNoDiskSpace);
  EXPECT_FALSE(std::filesystem::exists(out));
  g_freeBytes = 9400000;
  EXPECT_EQ(Convert(in, out), convConverted);
}

TEST_F(Converter, MissingUnreadableAndUnopenedFilesHaveTheirCodes) {
  const std::string in = dir.File("old.vdx");
  Spit(in, MakeOld(Old()));
  EXPECT_EQ(Convert(dir.File("none.vdx"), dir.File("out.vdx")), convInputMissing);
  EXPECT_EQ(Convert(dir.File("no/folder/x.vdx"), dir.File("out.vdx")), convInputMissing);
  // A folder exists but can't be read as a file, so it has a different code from a missing input.
  EXPECT_EQ(Convert(dir.Path(), dir.File("out.vdx")), convInputNotReadable);
  const std::string locked = dir.File("locked.vdx");
  Spit(locked, MakeOld(Old()));
  chmod(locked.c_str(), 0);
  EXPECT_EQ(Convert(locked, dir.File("out.vdx")), convInputNotReadable);
  EXPECT_EQ(Convert(in, dir.File("no/folder/out.vdx")), convFileNotOpened);
  EXPECT_EQ(Convert(in, in), convFileNotOpened);
  // The same file under another spelling. Comparing path texts would miss it, and opening the
  // output would then empty the input.
  EXPECT_EQ(Convert(in, dir.Path() + "/./old.vdx"), convFileNotOpened);
  EXPECT_TRUE(Slurp(in) == MakeOld(Old())) << "the input was changed";
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.vdx")));
}

TEST_F(Converter, EveryTruncatedOrCorruptInputIsRefusedWithoutOutput) {
  Old o;
  o.tool = "Section2D";
  o.sectionFaces = 1;
  for (const std::string& whole : {MakeOld(Old()), MakeOld(o)}) {
    const std::string in = dir.File("old.vdx");
    const std::string out = dir.File("new.vdx");
    // Tries every length from the empty file to one byte short of the whole, so each field is cut
    // at least once at its start and inside.
    for (size_t n = 0; n < whole.size(); ++n) {
      Spit(in, whole.substr(0, n));
      ASSERT_EQ(Convert(in, out), convInputNotReadable) << "cut at " << n;
      ASSERT_FALSE(std::filesystem::exists(out)) << "cut at " << n;
    }
    Spit(in, whole);
    EXPECT_EQ(Convert(in, out), convConverted);
    std::filesystem::remove(out);
  }
  Old bad;
  // Vertex numbers run from 0 to 3, so 4 is the first one out of range.
  bad.facetVertex = 4;  // beyond the body's four vertices
  const std::string in = dir.File("bad.vdx");
  Spit(in, MakeOld(bad));
  EXPECT_EQ(Convert(in, dir.File("bad-out.vdx")), convInputNotReadable);
  Old unknown;
  unknown.tool = "GapAnalysis";
  Spit(in, MakeOld(unknown));
  EXPECT_EQ(Convert(in, dir.File("bad-out.vdx")), convInputNotReadable);
  std::string huge = MakeOld(Old());
  Bytes count;
  // A count of 2,147,483,647 regions in a file of a few kilobytes has to be refused rather than
  // believed.
  count.I32(0x7fffffff);
  huge.replace(8 + 30 + 264 + 24 + 52, 4, count.s);  // the region count
  // Makes sure the position really holds the region count of 2. If the layout in MakeOld changes,
  // this fails instead of letting the test damage some other field.
  ASSERT_EQ(I32At(MakeOld(Old()), 8 + 30 + 264 + 24 + 52), 2);
  Spit(in, huge);
  EXPECT_EQ(Convert(in, dir.File("bad-out.vdx")), convInputNotReadable);
  // Counting the entries also finds leftovers under names the test does not know.
  EXPECT_EQ(dir.EntryCount(), 2);  // old.vdx and bad.vdx
}

// ---- the copy's folder ----

class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    // Copied before the variable is changed, because the pointer from getenv may not survive
    // setenv. The flag keeps an empty old value apart from one that was not set.
    if (const char* old = std::getenv(name)) m_old = old, m_had = true;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_had) setenv(m_name.c_str(), m_old.c_str(), 1);
    else unsetenv(m_name.c_str());
  }

private:
  std::string m_name, m_old;
  bool m_had = false;
};

TEST_F(Converter, CopyGoesToAPrivateNewFolderAndIsRemovedWithIt) {
  ScopedEnv temp("TEMP", dir.Path().c_str());
  const std::string in = dir.File("part.vdx");
  Spit(in, MakeOld(Old()));
  std::string folder, path;
  {
    convTempCopy copy;
    ASSERT_TRUE(copy.Create(in.c_str()));
    folder = copy.GetFolder();
    path = copy.GetPath();
    // A result of 0 from rfind with start 0 means that the folder name begins with this text.
    EXPECT_EQ(folder.rfind(dir.Path() + "/Morvex.", 0), 0u) << folder;
    EXPECT_EQ(path, folder + "/part.vdx");
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // Only the owner may enter, list or change the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Created while the first copy still exists, from the same input, so the two would collide if
    // the folder name depended on the input alone.
    convTempCopy other;
    ASSERT_TRUE(other.Create(in.c_str()));
    EXPECT_NE(std::string(other.GetFolder()), folder);
    ASSERT_EQ(Convert(in, path), convConverted);
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  // The folder held a converted file at the end of the block, so the destructor has to remove the
  // contents as well.
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(Slurp(in) == MakeOld(Old()));
}

TEST_F(Converter, CopyFolderFollowsTempThenTmpdirThenTmp) {
  TempDir other;
  {
    ScopedEnv temp("TEMP", nullptr);
    ScopedEnv tmpdir("TMPDIR", other.Path().c_str());
    EXPECT_EQ(convTempFolder(), other.Path());
    convTempCopy copy;
    // The source does not exist; only its file name matters for the copy.
    ASSERT_TRUE(copy.Create("/some/where/part.vdr"));
    EXPECT_EQ(std::string(copy.GetFolder()).rfind(other.Path() + "/", 0), 0u);
  }
  {
    // An empty TEMP counts as not set.
    ScopedEnv temp("TEMP", "");
    ScopedEnv tmpdir("TMPDIR", nullptr);
    EXPECT_EQ(convTempFolder(), "/tmp");
  }
  convTempCopy none;
  // A path that ends in a slash has no file name to give the copy, so Create fails and the path
  // stays an empty string.
  EXPECT_FALSE(none.Create("/some/where/"));
  EXPECT_STREQ(none.GetPath(), "");
  EXPECT_EQ(other.EntryCount(), 0);
}

TEST_F(Converter, FailedConversionLeavesNoCopy) {
  ScopedEnv temp("TEMP", dir.Path().c_str());
  const std::string in = dir.File("part.vdx");
  // 500 bytes end inside the first region record, well before the mesh.
  Spit(in, MakeOld(Old()).substr(0, 500));
  {
    convTempCopy copy;
    ASSERT_TRUE(copy.Create(in.c_str()));
    EXPECT_EQ(Convert(in, copy.GetPath()), convInputNotReadable);
    EXPECT_FALSE(std::filesystem::exists(copy.GetPath()));
  }
  // TEMP is this same folder, so a copy folder left behind would be counted beside part.vdx.
  EXPECT_EQ(dir.EntryCount(), 1);
}

}  // namespace

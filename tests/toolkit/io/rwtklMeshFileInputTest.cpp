// Short, mis-sized, empty and odd mesh files of every format the toolkit reads (binary STL, text
// STL, XML): each is refused and leaves the session as it was, or is read and then computes
// cleanly with every operation (run under the sanitizer build too).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include "compute/rwtklComputeTestUtil.h"
#include "io/rwtklMeshFile.h"
#include "vdTestStlWriter.h"

using rwtkltest::Session;

namespace {

// Two triangles whose float bytes (negative coordinates) are >= 0x80, as a binary file.
vdtest::Part TwoTriangles() {
  vdtest::Part part;
  part.bodies.resize(1);
  vdtest::Face face;
  // The two triangles share the edge between points 0 and 2 and neither is degenerate, so both
  // become facets. That is why the accepted cases made from these bytes expect 2.
  face.points = {{-1, -1, -1}, {-3, -1, -1}, {-1, -3, -1}, {-5, -5, -5}};
  face.triangles = {{0, 1, 2}, {0, 2, 3}};
  part.bodies[0].faces = {face};
  return part;
}

std::string Binary(const std::string& header = vdtest::kStlDefaultHeader) {
  // A binary STL has an 80-byte header, a 4-byte count and 50 bytes per triangle, so this one has
  // 84 + 2 * 50 = 184 bytes. The second triangle starts at byte 134. A cut to 140 bytes therefore
  // ends in its normal (134 to 145), a cut to 164 in its points (146 to 181), and a cut to 183
  // takes just the last attribute byte.
  return vdtest::StlBytes(TwoTriangles(), header);
}

std::string WithCount(std::string bytes, std::uint32_t count) {
  // The count lies at bytes 80 to 83, lowest byte first, so 3 is stored as 03 00 00 00. The string
  // must already hold 84 bytes. The triangles are left alone, so a changed count disagrees with
  // the size of the file.
  for (int i = 0; i < 4; ++i) bytes[80 + static_cast<size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
  return bytes;
}

// The first coordinate of the first triangle replaced by the float value.
std::string WithFirstCoordinate(std::string bytes, float value) {
  std::uint32_t bits;
  // Copying the bits keeps a NaN or an infinity exactly as given, and is the defined way to see a
  // float as an integer.
  std::memcpy(&bits, &value, 4);
  // The first triangle starts at 84 and its normal takes 12 bytes, so bytes 96 to 99 are the x of
  // its first point. The size and the count still agree, so such a file can be refused only for
  // the number itself.
  for (int i = 0; i < 4; ++i) bytes[84 + 12 + static_cast<size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

// One triangle whose bytes after the header are all below 0x80 (zero normal, points 0 and 2), under
// a header that begins with "solid": by its bytes it could be text; by its size it is binary.
std::string AsciiLookingBinary() {
  std::string bytes = "solid exported by a CAD system";
  // The text is 30 characters long. Padding it to exactly 80 puts the count where a binary reader
  // looks for it.
  bytes.resize(80, ' ');
  // The length is passed because the literal holds zero bytes, and without it the string would end
  // after the first one.
  bytes += std::string("\x01\0\0\0", 4);
  const float corners[12] = {0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0};  // normal, then three points
  for (float f : corners) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    // The largest byte comes from 2.0f, whose bits are 0x40000000, stored as 00 00 00 40. A test
    // that looks for bytes of 0x80 and above finds none here.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  }
  // The two attribute bytes complete the 50 of the triangle, and the file has 84 + 50 = 134 bytes,
  // just what a count of 1 calls for.
  bytes += std::string(2, '\0');
  return bytes;
}

std::string Degenerate() {
  vdtest::Part part;
  part.bodies.resize(1);
  vdtest::Face face;
  // Points 0 and 1 have the same position under different indices. The first two triangles thus
  // collapse to an edge by position, and the third to a point by index. The file itself is well
  // formed, so it is accepted with no facets.
  face.points = {{-1, -1, -1}, {-1, -1, -1}, {-1, -3, -1}};
  face.triangles = {{0, 1, 2}, {1, 0, 2}, {2, 2, 2}};
  part.bodies[0].faces = {face};
  return vdtest::StlBytes(part);
}

std::string Facet(const std::string& a, const std::string& b, const std::string& c) {
  // The vertex texts go in unparsed, so a case can pass "1 +-1 0" or "1x 0 0" and have it reach
  // the reader as it stands.
  return "facet normal 0 0 1\n outer loop\n  vertex " + a + "\n  vertex " + b + "\n  vertex " + c +
         "\n endloop\nendfacet\n";
}

// This text is 94 characters long, and the cases cut it by position. The first 60 characters end
// after the second vertex, just before its line feed, and dropping the last 9 removes "endfacet"
// and its line feed. A change to the layout in Facet moves both cuts.
const std::string kFacet = Facet("0 0 0", "1 0 0", "0 1 0");
const std::string kFacet2 = Facet("0 0 1", "1 0 1", "0 1 1");

std::string Text(const std::string& facets) { return "solid t\n" + facets + "endsolid t\n"; }

std::string XmlTriangle(const std::string& a, const std::string& b, const std::string& c) {
  return "<TRIANGLE> \n\t<POINT> " + a + " </POINT>\n\t<POINT> " + b + " </POINT>\n\t<POINT> " + c +
         " </POINT>\n\t<VALUE> 2.5 </VALUE>\n</TRIANGLE> \n";
}

const std::string kXmlTriangle = XmlTriangle("0\t 0\t 0", "1\t 0\t 0", "0\t 1\t 0");

// The closing tag and its line feed are 11 characters, which XmlWithoutClosingTag strips from the
// end. In a file with one triangle, the first 80 characters end right after the second opening
// POINT tag, before its coordinates.
std::string Xml(const std::string& triangles) { return "<?xml version=\"1.0\" ?>\n<SESSION> \n" + triangles + "</SESSION>\n"; }

// One mesh file and what must come of it. The extension is part of the input, since the file is
// written under it and the same bytes can be good for one format and refused for another, as
// Binary() is under ".xml".
struct InputCase {
  const char* name;
  const char* extension;
  std::string bytes;
  // True means that rwtklAddBody returns a body, which may still have no facets. False means that
  // it returns null and the body count stays as it was.
  bool accepted;
  int facets;  // when accepted
};

// GoogleTest finds this function by argument lookup, so it has to stay in the namespace of
// InputCase. Failure messages then show the case name and not the raw content of the struct.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class MeshFileInput : public ::testing::TestWithParam<InputCase> {};

// A private folder removed with its content.
class Folder {
public:
  Folder() {
    // mkdtemp writes the chosen name over the X characters, so the template must be a writable
    // array and not a pointer to a literal. When it fails the path stays empty, which the tests
    // check before they write anything.
    char tmpl[] = "/tmp/rwtklMeshFileInput.XXXXXX";
    if (mkdtemp(tmpl)) m_path = tmpl;
  }
  ~Folder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = m_path + "/" + name;
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // file is complete before the reader opens it. An existing file of that name is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  const std::string& Path() const { return m_path; }

private:
  std::string m_path;
};

}  // namespace

TEST_P(MeshFileInput, IsRefusedLeavingTheSessionAsItWasOrComputesCleanly) {
  const InputCase& c = GetParam();
  Folder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.Write(std::string("part") + c.extension, c.bytes);

  // A session that already holds a good body: a refused file must leave it exactly so.
  Session s(vdtest::MakeCube(2.0));
  ASSERT_EQ(rwtklGetBodyCount(s.h()), 1);
  // The cube is body 0, so the file is added as body 1, with a factor of 1.0.
  rwtklLibBody* added = rwtklAddBody(s.h(), 1, 0, path.c_str(), 1.0);
  if (!c.accepted) {
    EXPECT_EQ(added, nullptr);
    EXPECT_EQ(rwtklGetBodyCount(s.h()), 1);
  } else {
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(rwtklGetBodyCount(s.h()), 2);
    EXPECT_EQ(added->GetFacetCount(), c.facets);
  }

  // Whatever came in, every body computes to a documented code; the added one with every
  // operation.
  rwtklOperationParams params;
  // The count goes down, so the added body is computed first and the cube last. After a refusal
  // only the cube is left, and the same loop still shows that the session can compute.
  for (int b = rwtklGetBodyCount(s.h()) - 1; b >= 0; --b) {
    // A body without facets is legal, as from a file with a count of 0, but it has nothing to
    // compute. Its code is then 3001 and not 0.
    const bool empty = rwtklGetBody(s.h(), b)->GetFacetCount() == 0;
    for (rwtklFacetOperation op : {rwtklOpClearance, rwtklOpSphere, rwtklOp5Ray, rwtklOp1Ray}) {
      // The cube gets the single ray only, so the values checked after the loop are the distance
      // between opposite walls, 2.0.
      if (b == 0 && op != rwtklOp1Ray) continue;
      EXPECT_EQ(rwtklComputeThickness(s.h(), &params, op, b, 0, nullptr, nullptr), empty ? 3001 : 0) << "body " << b;
    }
  }
  // The cube still gets its wall.
  for (double v : rwtkltest::Values(s.body(0))) EXPECT_NEAR(v, 2.0, 1e-6);
  EXPECT_GE(rwtklPrepareSphereGrids(s.h()), -1);
  const double point[3] = {1, 1, 1};
  // The result is not looked at: with odd bodies in the session the search only has to come back.
  // The save and restore that follow must both succeed, in this order, as the restore uses the
  // index just saved.
  rwtklFindNearestFacet(s.h(), point);
  EXPECT_EQ(rwtklSaveReserve(s.h(), 0), 0);
  EXPECT_EQ(rwtklRestoreReserve(s.h(), 0, nullptr, nullptr, 0.0), 0);
}

// Acceptance depends on the whole file being regular, not on how many facets it gives. A text with
// only its two solid lines is accepted with 0 facets, while one with two good facets but no
// endsolid is refused. A degenerate triangle is dropped from an STL file but makes an XML file
// fail. Numbers are refused when they are finite but far too large, such as 2e12, as well as when
// they overflow a double, such as 1e999.
INSTANTIATE_TEST_SUITE_P(
    Table, MeshFileInput,
    ::testing::Values(
        // binary STL
        InputCase{"BinaryComplete", ".stl", Binary(), true, 2},
        InputCase{"BinaryUpperCaseExtension", ".STL", Binary(), true, 2},
        InputCase{"BinaryHeaderBeginsWithSolid", ".stl", Binary("solid part exported"), true, 2},
        InputCase{"BinaryHeaderIsSolidAlone", ".stl", Binary("solid"), true, 2},
        InputCase{"BinaryAsciiBytesUnderASolidHeader", ".stl", AsciiLookingBinary(), true, 1},
        InputCase{"BinaryNoTriangles", ".stl", WithCount(Binary().substr(0, 84), 0), true, 0},
        InputCase{"BinaryEveryTriangleDegenerate", ".stl", Degenerate(), true, 0},
        InputCase{"BinaryWithoutAttribute", ".stl", Binary().substr(0, 183), false, 0},
        InputCase{"BinaryCutInsidePoints", ".stl", Binary().substr(0, 164), false, 0},
        InputCase{"BinaryCutInsideNormal", ".stl", Binary().substr(0, 140), false, 0},
        InputCase{"BinaryHeaderAndCountOnly", ".stl", Binary().substr(0, 84), false, 0},
        InputCase{"BinaryCutInsideHeader", ".stl", Binary().substr(0, 50), false, 0},
        InputCase{"BinaryThreeBytes", ".stl", Binary().substr(0, 3), false, 0},
        InputCase{"BinaryCountTooLarge", ".stl", WithCount(Binary(), 3), false, 0},
        InputCase{"BinaryCountTooSmall", ".stl", WithCount(Binary(), 1), false, 0},
        InputCase{"BinaryCountHuge", ".stl", WithCount(Binary(), 0xFFFFFFFFu), false, 0},
        InputCase{"BinaryExtraBytes", ".stl", Binary() + std::string(10, '\x90'), false, 0},
        InputCase{"BinarySolidHeaderCut", ".stl", Binary("solid part").substr(0, 183), false, 0},
        InputCase{"BinaryFarCoordinate", ".stl", WithFirstCoordinate(Binary(), -3e38f), false, 0},
        InputCase{"BinaryNotANumber", ".stl",
                  WithFirstCoordinate(Binary(), std::numeric_limits<float>::quiet_NaN()), false, 0},
        InputCase{"BinaryInfinity", ".stl",
                  WithFirstCoordinate(Binary(), -std::numeric_limits<float>::infinity()), false, 0},
        // text STL
        InputCase{"Empty", ".stl", "", false, 0},
        InputCase{"TextComplete", ".stl", Text(kFacet + kFacet2), true, 2},
        InputCase{"TextOnlyTheSolidLines", ".stl", "solid x\nendsolid x\n", true, 0},
        InputCase{"TextSolidLineOnly", ".stl", "solid x\n", false, 0},
        InputCase{"TextThreeBytes", ".stl", "abc", false, 0},
        InputCase{"TextBlankLinesAreSkipped", ".stl",
                  "solid t\n\n" + kFacet + "\n  \n" + kFacet2 + "\n\nendsolid t\n", true, 2},
        InputCase{"TextBlankLinesInsideAFacet", ".stl",
                  "solid t\nfacet normal 0 0 1\n\nouter loop\nvertex 0 0 0\n\nvertex 1 0 0\nvertex 0 1 0\n"
                  "endloop\n\t\nendfacet\nendsolid t\n",
                  true, 1},
        InputCase{"TextWithoutEndsolid", ".stl", "solid t\n" + kFacet + kFacet2, false, 0},
        InputCase{"TextEndsAfterTheFacetLine", ".stl", "solid t\n" + kFacet + "facet normal 0 0 1\n", false, 0},
        InputCase{"TextEndsAfterOuterLoop", ".stl", "solid t\n" + kFacet + "facet normal 0 0 1\nouter loop\n",
                  false, 0},
        InputCase{"TextEndsInsideTheVertices", ".stl", "solid t\n" + kFacet.substr(0, 60), false, 0},
        InputCase{"TextEndsBeforeEndfacet", ".stl", "solid t\n" + kFacet.substr(0, kFacet.size() - 9), false, 0},
        InputCase{"TextPlusMinusNumber", ".stl", Text(Facet("0 0 0", "1 +-1 0", "0 1 0")), false, 0},
        InputCase{"TextPlusNumber", ".stl", Text(Facet("0 0 0", "+1 0 0", "0 +1 0")), true, 1},
        InputCase{"TextTrailingLetters", ".stl", Text(Facet("0 0 0", "1x 0 0", "0 1 0")), false, 0},
        InputCase{"TextHugeCoordinate", ".stl", Text(Facet("0 0 0", "1e308 0 0", "0 1 0")), false, 0},
        InputCase{"TextBeyondTheLimit", ".stl", Text(Facet("0 0 0", "2e12 0 0", "0 1 0")), false, 0},
        InputCase{"TextOverflowingNumber", ".stl", Text(Facet("0 0 0", "1e999 0 0", "0 1 0")), false, 0},
        InputCase{"TextEveryTriangleDegenerate", ".stl",
                  Text(Facet("0 0 0", "0 0 0", "0 1 0") + Facet("1 1 1", "1 1 1", "1 1 1")), true, 0},
        // XML triangle files
        InputCase{"XmlEmpty", ".xml", "", false, 0},
        InputCase{"XmlComplete", ".xml", Xml(kXmlTriangle), true, 1},
        InputCase{"XmlNoTriangles", ".xml", Xml(""), true, 0},
        InputCase{"XmlDeclarationOnly", ".xml", "<?xml version=\"1.0\" ?>\n", false, 0},
        InputCase{"XmlWithoutClosingTag", ".xml", Xml(kXmlTriangle).substr(0, Xml(kXmlTriangle).size() - 11), false, 0},
        InputCase{"XmlCutInsideATriangle", ".xml", Xml(kXmlTriangle).substr(0, 80), false, 0},
        InputCase{"XmlDegenerateTriangle", ".xml", Xml(XmlTriangle("0 0 0", "0 0 0", "0 1 0")), false, 0},
        InputCase{"XmlHugeCoordinate", ".xml", Xml(XmlTriangle("0 0 0", "1e308 0 0", "0 1 0")), false, 0},
        InputCase{"XmlBinaryBytes", ".xml", Binary(), false, 0}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// Files damaged at random (bytes changed, cut, repeated, odd words and numbers put in) from a
// written binary STL, text STL and XML file: each is refused, leaving the session as it was, or
// read and computed to a documented code. The sanitizer build checks that nothing on the way
// reads or writes out of bounds or converts a NaN.
TEST(MeshFileMutations, AreRefusedOrComputedCleanly) {
  Folder folder;
  ASSERT_FALSE(folder.Path().empty());
  std::vector<std::pair<std::string, std::string>> seeds = {{".stl", Binary()}};
  {
    // The second and third seeds come from the toolkit's own writer, so the damage starts from
    // layouts that it really produces. The block ends this session before the rounds begin.
    Session source(vdtest::MakePlate(4, 3, 1));
    for (const char* ext : {".stl", ".xml"}) {
      const std::string path = folder.Path() + "/seed" + ext;
      source.body(0)->WriteFile(path.c_str());
      std::ifstream in(path, std::ios::binary);
      seeds.push_back({ext, std::string(std::istreambuf_iterator<char>(in), {})});
    }
  }
  const char* words[] = {"1e308", "-1e308", "nan", "inf", "0", "1e-320", "+-1", "\n", "endsolid", "facet",
                         "9e12", "<SESSION>", "</TRIANGLE>"};
  // The fixed start gives the same damage on each run, so a round number in a failure message is
  // enough to repeat it.
  std::uint32_t state = 12345;
  auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat quickly, the lowest one simply alternating. They are
    // dropped so that the small remainders taken below are well mixed.
    return state >> 8;
  };
  // Counts the files that were read. If all were refused, the computing half of the test would
  // pass without having run.
  int accepted = 0;
  for (int round = 0; round < 150; ++round) {
    // The rounds take the three seeds in turn, so each is damaged 50 times.
    const std::string& ext = seeds[static_cast<size_t>(round) % seeds.size()].first;
    std::string bytes = seeds[static_cast<size_t>(round) % seeds.size()].second;
    const size_t pos = next() % bytes.size();
    // The position is inside the file, and erase and substr stop at its end, so a length that
    // reaches too far is harmless. A cut at position 0 leaves an empty file, which is a case worth
    // having too.
    switch (next() % 5) {
      case 0: bytes[pos] = static_cast<char>(next()); break;
      case 1: bytes.erase(pos, 1 + next() % 40); break;
      case 2: bytes.resize(pos); break;
      case 3: bytes.insert(pos, words[next() % (sizeof words / sizeof words[0])]); break;
      default: bytes.insert(pos, bytes.substr(pos, 1 + next() % 60)); break;
    }
    const std::string path = folder.Write("m" + ext, bytes);
    // A new session for each round keeps one damaged file from affecting the next, and makes 0 the
    // body count expected after a refusal.
    Session s;
    rwtklLibBody* body = rwtklAddBody(s.h(), 0, 0, path.c_str(), 1.0);
    if (!body) {
      ASSERT_EQ(rwtklGetBodyCount(s.h()), 0) << "round " << round;
      continue;
    }
    ++accepted;
    rwtklOperationParams params;
    for (rwtklFacetOperation op : {rwtklOp1Ray, rwtklOpSphere}) {
      const int result = rwtklComputeThickness(s.h(), &params, op, 0, 0, nullptr, nullptr);
      // Damage may leave a readable file whose body has no facets, so 3001 is as good an answer as
      // 0 here.
      ASSERT_TRUE(result == 0 || result == 3001) << "round " << round << " result " << result;
    }
  }
  EXPECT_GT(accepted, 0);  // some damage (a changed digit) leaves a readable file
}

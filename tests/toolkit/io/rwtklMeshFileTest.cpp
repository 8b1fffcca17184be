// Mesh files: STL (text and binary) and XML triangle files read and written, point and value
// files written, and faulty files refused cleanly.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "compute/rwtklComputeTestUtil.h"
#include "io/rwtklMeshFile.h"
#include "vdTestStlWriter.h"

using rwtkltest::ForEachFacet;
using rwtkltest::Session;

namespace {

// A private folder for one test's files, removed with its content.
class TempDir {
public:
  TempDir() {
    char tmpl[] = "/tmp/rwtklMeshFileTest.XXXXXX";
    // mkdtemp creates the folder and writes its name into the array, so tests that run at the same
    // time do not share files.
    const char* made = mkdtemp(tmpl);
    if (made) m_path = made;
  }
  ~TempDir() {
    if (m_path.empty()) return;
    // The overload with an error code does not throw, which matters in a destructor. The removal
    // is recursive, so it also takes whatever a test or a tool it started has put in the folder.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  // Only makes up the path and creates nothing. A test can therefore ask afterwards whether a
  // writer has created the file.
  std::string File(const std::string& name) {
    m_files.push_back(m_path + "/" + name);
    return m_files.back();
  }
  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = File(name);
    // The temporary stream closes at the end of the statement, so the content is on file before a
    // reader opens it. Binary mode keeps the carriage returns of the cases as they are.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

private:
  std::string m_path;
  std::vector<std::string> m_files;
};

// Returns the bytes unchanged so that layouts can be compared exactly. A file that cannot be
// opened gives an empty string, which then fails the comparison.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every facet's three vertex positions and value, in face and facet order.
std::vector<double> Geometry(rwtklLibBody* body, bool withValues) {
  // The list is flat, with 9 numbers for a facet, or 10 with its value. Two bodies compare equal
  // only if their facets come in the same order and each starts at the same corner, which is
  // stricter than having the same shape.
  std::vector<double> out;
  ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) {
    for (int k = 0; k < 3; ++k) {
      double p[3];
      f->GetVertices()[k]->GetPosition(p);
      out.insert(out.end(), p, p + 3);
    }
    if (withValues) out.push_back(f->GetValue());
  });
  return out;
}

void ExpectNear(const std::vector<double>& a, const std::vector<double>& b, double tolerance) {
  // The sizes are checked first because the loop uses the length of a to index b. A failed ASSERT
  // leaves only this helper, and the calling test goes on.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], tolerance) << i;
}

// There is no endsolid line, so each case adds the ending it wants. The first line is 10
// characters long, and BlankLineBetweenFacets skips it with substr(10) to append a second facet
// without a second header.
const char* kOneFacet =
    "solid one\n"
    "facet normal 0 0 1\n"
    " outer loop\n"
    "  vertex 0 0 0\n"
    "  vertex 1 0 0\n"
    "  vertex 0 1 0\n"
    " endloop\n"
    "endfacet\n";

}  // namespace

TEST(MeshFile, StlRoundTripKeepsFacetsAndOrientation) {
  TempDir dir;
  Session s(vdtest::MakeTube(3.0, 5.0, 10.0, 12));
  const std::string path = dir.File("tube.stl");
  EXPECT_EQ(s.body(0)->WriteFile(path.c_str()), 0);
  // The file goes into the same session as body 1, beside the original, so that both can be
  // compared directly.
  rwtklLibBody* back = rwtklAddBody(s.h(), 1, 0, path.c_str(), 1.0);
  ASSERT_NE(back, nullptr);
  // The facets read from the STL file all go into a single face.
  EXPECT_EQ(back->GetFaceCount(), 1);
  EXPECT_EQ(back->GetFacetCount(), s.body(0)->GetFacetCount());
  // The text holds six decimals, so rounding moves a coordinate by up to 5e-7. The tolerance of
  // 1e-6 leaves room for that but not for a lost digit.
  ExpectNear(Geometry(s.body(0), false), Geometry(back, false), 1e-6);
  // Normals as before: the reader reverses what the writer reversed.
  rwtklLibFacet* a = s.body(0)->GetFace(0)->GetFacet(0);
  rwtklLibFacet* b = back->GetFace(0)->GetFacet(0);
  double na[3], nb[3];
  a->GetNormal(na);
  b->GetNormal(nb);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(na[k], nb[k], 1e-5);
  // Topology was built: the closed tube has no open edge.
  ForEachFacet(back, [](rwtklLibFace*, rwtklLibFacet* f) {
    // Text STL repeats the corners of each triangle and says nothing of neighbours, so these links
    // can only come from matching equal corners while reading.
    for (int k = 0; k < 3; ++k) ASSERT_NE(f->GetNeighbour(k), nullptr);
  });
  // The read body computes like the original.
  rwtklOperationParams params;
  ASSERT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOp1Ray, 1, 0, nullptr, nullptr), 0);
  ForEachFacet(back, [](rwtklLibFace*, rwtklLibFacet* f) { ASSERT_GT(f->GetValue(), 0.0); });
}

TEST(MeshFile, BinaryStlIsReadWithTheFactor) {
  TempDir dir;
  const vdtest::Part part = vdtest::MakeCube(2.0);
  // The upper-case ending is deliberate: reading accepts it, whereas writing under ".STL" produces
  // no file, as WritersUseTheDocumentedLayout shows.
  const std::string path = dir.File("cube.STL");
  ASSERT_TRUE(vdtest::WriteStlFile(part, path));
  Session s;
  rwtklLibBody* body = rwtklAddBody(s.h(), 0, 0, path.c_str(), 10.0);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetFacetCount(), static_cast<int>(vdtest::TriangleCount(part)));
  double box[6];
  body->GetBox(box);
  // The cube of size 2 is read with a factor of 10, so its largest x is 2 * 10 = 20. The wall
  // measured below must grow by the same factor.
  EXPECT_DOUBLE_EQ(box[3], 20.0);
  rwtklOperationParams params;
  ASSERT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOp1Ray, 0, 0, nullptr, nullptr), 0);
  ForEachFacet(body, [](rwtklLibFace*, rwtklLibFacet* f) { ASSERT_NEAR(f->GetValue(), 20.0, 1e-5); });
}

TEST(MeshFile, XmlRoundTripKeepsTrianglesAndValues) {
  TempDir dir;
  Session s(vdtest::MakePlate(4.0, 3.0, 1.0));
  rwtklOperationParams params;
  // The values are computed before writing, so the round trip carries real thicknesses and not
  // just the initial ones.
  ASSERT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOp1Ray, 0, 0, nullptr, nullptr), 0);
  const std::string path = dir.File("plate.xml");
  s.body(0)->WriteFile(path.c_str());
  rwtklLibBody* back = rwtklAddBody(s.h(), 1, 0, path.c_str(), 1.0);
  ASSERT_NE(back, nullptr);
  // Coordinates and values are both written with six decimals, so one tolerance serves for both.
  ExpectNear(Geometry(s.body(0), true), Geometry(back, true), 1e-6);
  EXPECT_EQ(back->GetVertexCount(), 0);  // the XML body's vertices belong to its face
}

TEST(MeshFile, WritersUseTheDocumentedLayout) {
  TempDir dir;
  vdtest::Part part;
  part.bodies.resize(1);
  vdtest::Face face;
  // These coordinates and the value 0.125 set below are exact in binary and need at most three
  // decimals, so the expected texts involve no rounding.
  face.points = {{0, 0, 0}, {1.5, 0, 0}, {0, 2.25, 0}};
  face.triangles = {{0, 1, 2}};
  part.bodies[0].faces = {face};
  Session s(part);
  rwtklLibFacet* f = s.body(0)->GetFace(0)->GetFacet(0);
  f->SetValue(0.125);

  // A zero normal component may come out as "-0.000000", as the C conversion writes it.
  auto positiveZeros = [](std::string text) {
    // Each pass removes one minus sign, so the loop ends. The pattern would also match a small
    // number such as -0.0004, so this helper suits only texts whose values are exact zeros or well
    // away from zero. The "-1.00000000" in the value file is left alone.
    for (size_t at; (at = text.find("-0.000")) != std::string::npos;) text.erase(at, 1);
    return text;
  };
  const std::string stl = dir.File("t.stl");
  s.body(0)->WriteFile(stl.c_str());
  // The STL text has the corners in the order of the part, with a normal of +z. The value file
  // below has them in reverse, with a normal of -z, so the two formats use opposite orientations.
  // Reading an STL file has to turn the corners back.
  EXPECT_EQ(positiveZeros(Slurp(stl)),
            "solid \n\tfacet normal 0.000000 0.000000 1.000000\n\t\touter loop\n"
            "\t\t\tvertex 0.000000 0.000000 0.000000\n\t\t\tvertex 1.500000 0.000000 0.000000\n"
            "\t\t\tvertex 0.000000 2.250000 0.000000\n\t\tendloop\n\tendfacet\nendsolid \n");

  const std::string xml = dir.File("t.xml");
  s.body(0)->WriteFile(xml.c_str());
  EXPECT_EQ(Slurp(xml),
            "<?xml version=\"1.0\" ?>\n<SESSION> \n<TRIANGLE> \n"
            "\t<POINT> 0.000000\t 0.000000\t 0.000000 </POINT>\n"
            "\t<POINT> 1.500000\t 0.000000\t 0.000000 </POINT>\n"
            "\t<POINT> 0.000000\t 2.250000\t 0.000000 </POINT>\n"
            "\t<VALUE> 0.125000 </VALUE>\n</TRIANGLE> \n</SESSION>\n");

  const std::string pt = dir.File("t.pt");
  s.body(0)->WriteFile(pt.c_str());
  // The points come out last first, each number ten characters wide with five decimals.
  EXPECT_EQ(Slurp(pt), "   0.00000\t   2.25000\t   0.00000\n   1.50000\t   0.00000\t   0.00000\n"
                       "   0.00000\t   0.00000\t   0.00000\n");

  const std::string val = dir.File("t.val");
  s.body(0)->WriteFile(val.c_str());
  // One line per facet: nine coordinates, three normal components and the value, 13 numbers with
  // eight decimals, separated by tabs.
  EXPECT_EQ(positiveZeros(Slurp(val)),
            "0.00000000\t2.25000000\t0.00000000\t1.50000000\t0.00000000\t0.00000000\t"
            "0.00000000\t0.00000000\t0.00000000\t0.00000000\t0.00000000\t-1.00000000\t0.12500000\n");

  const std::string other = dir.File("t.STL");
  // The result is 0 here just as after a real write, so only the missing file shows that the
  // ending was not taken.
  EXPECT_EQ(s.body(0)->WriteFile(other.c_str()), 0);
  EXPECT_EQ(access(other.c_str(), F_OK), -1);  // exact endings: nothing written
}

TEST(MeshFile, EmptyBodyWritesOnlyTheSolidLines) {
  TempDir dir;
  Session s;
  // A null path gives a body with no content. The parameterized tests below start from such a body
  // and call ReadMeshFile on it themselves.
  rwtklLibBody* body = rwtklAddBody(s.h(), 0, 0, nullptr, 1.0);
  const std::string stl = dir.File("empty.stl");
  body->WriteFile(stl.c_str());
  EXPECT_EQ(Slurp(stl), "solid \nendsolid \n");
}

namespace {

// Switches the process to a locale with a decimal comma for the life of the object: an installed
// one, or one compiled into the test's folder with localedef. Active() is false when neither works.
class CommaLocale {
public:
  explicit CommaLocale(TempDir& dir) {
    // With a null name setlocale only reports the current locale. The answer is copied at once
    // because a later setlocale call may overwrite the string behind the pointer.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    m_saved = previous ? previous : "C";
    if (TrySet()) return;
    // The last part of the path must be the first name that TrySet asks for, since the C library
    // looks up a locale by that name inside the LOCPATH folder.
    const std::string target = dir.File("de_DE.UTF-8");
    const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
    pid_t pid = 0;
    // If the tool cannot be started the object stays inactive and the locale is unchanged. The
    // test then reports that through Active().
    if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return;
    int status = 0;
    // The compiled locale must be complete before it is loaded, so the process is waited for. Its
    // exit status is not examined, as the second TrySet decides whether the result is usable.
    waitpid(pid, &status, 0);
    const std::string folder = target.substr(0, target.rfind('/'));
    setenv("LOCPATH", folder.c_str(), 1);
    m_setPath = true;
    TrySet();
  }
  ~CommaLocale() {
    // The earlier locale comes back for the whole process, since tests that run later share it.
    // LOCPATH is removed only if this object set it.
    std::setlocale(LC_ALL, m_saved.c_str());
    if (m_setPath) unsetenv("LOCPATH");
  }
  bool Active() const { return m_active; }

private:
  bool TrySet() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
      // Both conditions count: setlocale returns null for a locale that is not installed, and the
      // decimal point is checked because a name alone does not prove that numbers get a comma.
      if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
        m_active = true;
        return true;
      }
    }
    return false;
  }
  std::string m_saved;
  bool m_setPath = false;
  bool m_active = false;
};

}  // namespace

TEST(MeshFile, NumbersIgnoreTheProcessLocale) {
  TempDir dir;
  // The sizes have fractions on purpose. A reader that followed the locale would stop at the point
  // and take 4.5 as 4, which whole numbers would not reveal.
  Session s(vdtest::MakePlate(4.5, 3.25, 1.125));
  rwtklOperationParams params;
  ASSERT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOp1Ray, 0, 0, nullptr, nullptr), 0);
  const std::string stl = dir.File("plate.stl");
  const std::string xml = dir.File("plate.xml");
  // The pointers are declared outside the block because writing and reading happen under the comma
  // locale, while the results are checked after it has been restored.
  rwtklLibBody* stlBack = nullptr;
  rwtklLibBody* xmlBack = nullptr;
  {
    CommaLocale comma(dir);
    // The locales package (scripts/setup.sh) lets localedef build one; without it the test fails.
    ASSERT_TRUE(comma.Active()) << "no locale with a decimal comma can be made here";
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");  // the process really formats with a comma now
    s.body(0)->WriteFile(stl.c_str());
    s.body(0)->WriteFile(xml.c_str());
    stlBack = rwtklAddBody(s.h(), 1, 0, stl.c_str(), 1.0);
    xmlBack = rwtklAddBody(s.h(), 2, 0, xml.c_str(), 1.0);
  }
  ASSERT_NE(stlBack, nullptr);
  ASSERT_NE(xmlBack, nullptr);
  // The formats separate numbers with blanks and tabs, so a comma anywhere in the text could only
  // be a decimal one.
  EXPECT_EQ(Slurp(stl).find(','), std::string::npos);
  EXPECT_EQ(Slurp(xml).find(','), std::string::npos);
  ExpectNear(Geometry(s.body(0), false), Geometry(stlBack, false), 1e-6);
  ExpectNear(Geometry(s.body(0), true), Geometry(xmlBack, true), 1e-6);
}

struct StlTextCase {
  const char* name;
  std::string text;
  // What ReadMeshFile returns: 1 when the file was read to its regular end, otherwise 0.
  int result;
  // The facets in the body afterwards, also after a failure. A text that lacks only its end word
  // gives result 0 and still 1 facet.
  int facets;
};

class StlText : public ::testing::TestWithParam<StlTextCase> {};

TEST_P(StlText, ReadsToTheRegularEndOrFails) {
  TempDir dir;
  const std::string path = dir.Write("case.stl", GetParam().text);
  Session s;
  // The body is made empty and then filled by ReadMeshFile, so that a partly read file can be
  // examined. rwtklAddBody with the path would return null for a refused file.
  rwtklLibBody* body = rwtklAddBody(s.h(), 0, 0, nullptr, 1.0);
  EXPECT_EQ(body->ReadMeshFile(path.c_str(), 1.0), GetParam().result);
  EXPECT_EQ(body->GetFacetCount(), GetParam().facets);
}

std::string LongLine() {
  // The line is 10 + 300 + 7 = 317 characters long with its line feed, and its vertex is (0.5, 1,
  // 0). Reading it in pieces would part the zeros from the digits that matter.
  std::string s = "  vertex 0";
  s += std::string(300, '0');  // 0.000... written with many leading zeros
  s += ".5 1 0\n";
  return s;
}

// Facets finished before the fault stay in the body, while one that breaks off inside its vertex
// lines adds nothing. A degenerate triangle is no fault: the result is 1 with 0 facets.
INSTANTIATE_TEST_SUITE_P(
    MeshFile, StlText,
    ::testing::Values(
        StlTextCase{"EndWord", std::string(kOneFacet) + "endsolid one\n", 1, 1},
        StlTextCase{"EndWordNoLineFeed", std::string(kOneFacet) + "endsolid", 1, 1},
        StlTextCase{"EndWordAnyCase", std::string(kOneFacet) + "ENDSOLID\n", 1, 1},
        StlTextCase{"WithoutEndWord", kOneFacet, 0, 1},
        StlTextCase{"EndfacetWithoutLineFeedOrEndWord", std::string(kOneFacet).substr(0, std::string(kOneFacet).size() - 1), 0, 1},
        StlTextCase{"BlankLineBetweenFacets", std::string(kOneFacet) + "\n" + std::string(kOneFacet).substr(10) + "endsolid\n", 1, 2},
        StlTextCase{"CarriageReturns",
                    "solid a\r\nfacet normal 0 0 1\r\nouter loop\r\nvertex 0 0 0\r\nvertex 1 0 0\r\n"
                    "vertex 0 1 0\r\nendloop\r\nendfacet\r\nendsolid a\r\n",
                    1, 1},
        StlTextCase{"StopsInsideVertexLines",
                    "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n", 0, 0},
        StlTextCase{"MalformedVertex",
                    "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 zero 0\n"
                    "vertex 0 1 0\nendloop\nendfacet\nendsolid\n",
                    0, 0},
        StlTextCase{"MissingCoordinate",
                    "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0\n"
                    "vertex 0 1 0\nendloop\nendfacet\nendsolid\n",
                    0, 0},
        StlTextCase{"NotANumberCoordinate",
                    "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex nan 0 0\n"
                    "vertex 0 1 0\nendloop\nendfacet\nendsolid\n",
                    0, 0},
        StlTextCase{"LongLineReadWhole",
                    "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n" + LongLine() +
                        "vertex 0 1 0\nendloop\nendfacet\nendsolid\n",
                    1, 1},
        StlTextCase{"DegenerateTriangleTakesNoFacet",
                    "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 0 0 0\nvertex 0 1 0\n"
                    "endloop\nendfacet\nendsolid\n",
                    1, 0},
        StlTextCase{"Empty", "", 0, 0}),
    [](const ::testing::TestParamInfo<StlTextCase>& info) { return info.param.name; });

// The full file has 184 bytes. Cutting 1, 20 or 44 leaves 183, 164 or 140, which ends in the
// attribute, the points or the normal of the second triangle.
struct BinaryCase {
  const char* name;
  int cut;  // bytes removed from the end of a two-triangle file
  int result;
  int facets;
};

class StlBinary : public ::testing::TestWithParam<BinaryCase> {};

// A binary file whose size disagrees with its count is refused before anything is read.
TEST_P(StlBinary, TruncatedFileFailsCleanly) {
  TempDir dir;
  vdtest::Part part;
  part.bodies.resize(1);
  vdtest::Face face;
  // Coordinates whose float bytes are >= 0x80 make the file read as binary.
  face.points = {{-1, -1, -1}, {-3, -1, -1}, {-1, -3, -1}, {-5, -5, -5}};
  face.triangles = {{0, 1, 2}, {0, 2, 3}};
  part.bodies[0].faces = {face};
  std::string bytes = vdtest::StlBytes(part);
  bytes.resize(bytes.size() - static_cast<size_t>(GetParam().cut));
  const std::string path = dir.Write("bin.stl", bytes);
  Session s;
  rwtklLibBody* body = rwtklAddBody(s.h(), 0, 0, nullptr, 1.0);
  EXPECT_EQ(body->ReadMeshFile(path.c_str(), 1.0), GetParam().result);
  // After a cut the count is 0 and not 1, although the first triangle is still whole. This is
  // where binary files differ from text, which keeps the facets read before the fault.
  EXPECT_EQ(body->GetFacetCount(), GetParam().facets);
}

INSTANTIATE_TEST_SUITE_P(MeshFile, StlBinary,
                         ::testing::Values(BinaryCase{"Complete", 0, 1, 2}, BinaryCase{"NoAttribute", 1, 0, 0},
                                           BinaryCase{"InsidePoints", 20, 0, 0},
                                           BinaryCase{"InsideNormal", 44, 0, 0}),
                         [](const ::testing::TestParamInfo<BinaryCase>& info) { return info.param.name; });

// Result and facets mean the same as for the STL texts, so a failed read can leave facets behind.
struct XmlCase {
  const char* name;
  std::string text;
  int result;
  int facets;
};

class XmlFile : public ::testing::TestWithParam<XmlCase> {};

TEST_P(XmlFile, ReadsToTheClosingTagOrFails) {
  TempDir dir;
  const std::string path = dir.Write("case.xml", GetParam().text);
  Session s;
  rwtklLibBody* body = rwtklAddBody(s.h(), 0, 0, nullptr, 1.0);
  EXPECT_EQ(body->ReadMeshFile(path.c_str(), 1.0), GetParam().result);
  EXPECT_EQ(body->GetFacetCount(), GetParam().facets);
}

const std::string kTriangle =
    "<TRIANGLE> \n\t<POINT> 0\t 0\t 0 </POINT>\n\t<POINT> 1\t 0\t 0 </POINT>\n"
    "\t<POINT> 0\t 1\t 0 </POINT>\n\t<VALUE> 2.5 </VALUE>\n</TRIANGLE> \n";

// In BrokenValue the second triangle has good points and a value that is no number. Its facet
// exists before the value is read, so the read fails with 2 facets. Without the closing tag the
// result is 0 as well, but the finished triangle stays.
INSTANTIATE_TEST_SUITE_P(
    MeshFile, XmlFile,
    ::testing::Values(XmlCase{"Complete", "<?xml?>\n<SESSION>\n" + kTriangle + "</SESSION>\n", 1, 1},
                      XmlCase{"NoClosingTag", "<?xml?>\n<SESSION>\n" + kTriangle, 0, 1},
                      XmlCase{"NotASession", "<?xml?>\n<MODEL>\n" + kTriangle + "</SESSION>\n", 0, 0},
                      XmlCase{"BrokenValue",
                              "<?xml?>\n<SESSION>\n" + kTriangle +
                                  "<TRIANGLE>\n<POINT> 0 0 1 </POINT>\n<POINT> 1 0 1 </POINT>\n"
                                  "<POINT> 0 1 1 </POINT>\n<VALUE> x </VALUE>\n</TRIANGLE>\n</SESSION>\n",
                              0, 2},
                      XmlCase{"TruncatedInPoints", "<?xml?>\n<SESSION>\n<TRIANGLE>\n<POINT> 0 0 0 </POINT>\n", 0, 0},
                      XmlCase{"CarriageReturns",
                              "<?xml?>\r\n<SESSION>\r\n<TRIANGLE>\r\n<POINT> 0 0 0 </POINT>\r\n"
                              "<POINT> 1 0 0 </POINT>\r\n<POINT> 0 1 0 </POINT>\r\n<VALUE> 1 </VALUE>\r\n"
                              "</TRIANGLE>\r\n</SESSION>\r\n",
                              1, 1}),
    [](const ::testing::TestParamInfo<XmlCase>& info) { return info.param.name; });

TEST(MeshFile, XmlValuesAreKept) {
  TempDir dir;
  const std::string path = dir.Write("v.xml", "<?xml?>\n<SESSION>\n" + kTriangle + "</SESSION>\n");
  Session s;
  rwtklLibBody* body = rwtklAddBody(s.h(), 0, 0, path.c_str(), 1.0);
  ASSERT_NE(body, nullptr);
  // 2.5 is exact in binary, so the value is compared without a tolerance.
  EXPECT_EQ(body->GetFace(0)->GetFacet(0)->GetValue(), 2.5);
}

// An XML body keeps its vertices in its face, not in the body's list: the unit scaling must move
// them with the facet centroids, or the rays start off the triangles they are tested against.
// Values come back in model units as for a model file's body; the cases cover no scaling, a
// scale up (smallest extent 4) and a scale down (largest extent 4000).
struct XmlScaleCase {
  const char* name;
  // Multiplies a plate of 40 x 30 x 4. With 3 it is 120 x 90 x 12, with 1 its smallest extent is
  // 4, and with 100 its largest is 4000.
  double size;
};

class XmlBodyComputation : public ::testing::TestWithParam<XmlScaleCase> {};

TEST_P(XmlBodyComputation, GivesThePlatesThicknessInModelUnits) {
  const double f = GetParam().size;
  TempDir dir;
  const std::string path = dir.File("plate.xml");
  {
    // The plate passes through an XML file because only a body read from one has its vertices in
    // the face. The source session ends with the block, so the body under test is alone in its
    // own.
    Session source(vdtest::MakePlate(40.0 * f, 30.0 * f, 4.0 * f));
    source.body(0)->WriteFile(path.c_str());
  }
  Session s;
  rwtklLibBody* body = rwtklAddBody(s.h(), 0, 0, path.c_str(), 1.0);
  ASSERT_NE(body, nullptr);
  // Taken before the computation, which scales the geometry and has to scale it back. The
  // comparison at the end shows whether the vertices made both moves.
  const std::vector<double> before = Geometry(body, false);
  rwtklOperationParams params;
  ASSERT_EQ(rwtklComputeThickness(s.h(), &params, rwtklOp1Ray, 0, 0, nullptr, nullptr), 0);
  rwtklLibFace* face = body->GetFace(0);
  int big = 0;
  for (int i = 0; i < face->GetFacetCount(); ++i) {
    rwtklLibFacet* facet = face->GetFacet(i);
    double n[3];
    facet->GetNormal(n);
    // The large faces have a normal along z, so |n[2]| is 1 there and 0 on the sides. The sides
    // are left out because their thickness is the length or the width of the plate, not 4 * f.
    if (std::fabs(n[2]) < 0.5) continue;  // the sides
    ++big;
    // The tolerance grows with the plate, so the relative accuracy asked for is the same in each
    // case: 12, 4 and 400 are expected for the factors 3, 1 and 100.
    EXPECT_NEAR(facet->GetValue(), 4.0 * f, 1e-6 * f) << "facet " << i;
  }
  // Without this the test would pass if the loop had skipped all facets, for example because the
  // normals were wrong.
  EXPECT_GT(big, 0);
  // The geometry is back in model units.
  ExpectNear(before, Geometry(body, false), 1e-9 * f);
}

INSTANTIATE_TEST_SUITE_P(MeshFile, XmlBodyComputation,
                         ::testing::Values(XmlScaleCase{"NotScaled", 3.0}, XmlScaleCase{"ScaledUp", 1.0},
                                           XmlScaleCase{"ScaledDown", 100.0}),
                         [](const ::testing::TestParamInfo<XmlScaleCase>& info) { return info.param.name; });

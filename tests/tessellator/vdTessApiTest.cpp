// The tessellation session on parts made in code: surface kinds, radii, groups and axis-side
// flags of each face, bodies of assemblies and quilts, the volume the triangles enclose.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "vdGraniteTestParts.h"
#include "vdTessApi.h"
#include "vdTessTestUtil.h"

using namespace vdtess;
using vdgranitetest::Part;
using vdgranitetest::WritePart;

namespace {

// One face's record flattened into plain values. Kind 1 marks a plane and 2 a curved face, whether
// cylinder, torus or sphere, so the radii are needed to tell those apart.
struct FaceInfo {
  int kind, group, flag;
  double r0, r1;  // record's radii at 48 and 56
};

// Copies the values of a body's faces in their stored order. The body index is not checked, so a
// test must first assert that Build succeeded and left that body in place.
std::vector<FaceInfo> Faces(const vdTessData& data, int body = 0) {
  std::vector<FaceInfo> out;
  for (const auto& face : data.part->bodies[static_cast<std::size_t>(body)]->faces)
    out.push_back({face->Kind(), face->Group(), face->AxisSide(), GetDouble(face->record + 48),
                   GetDouble(face->record + 56)});
  return out;
}

class TessApiTest : public vdtesstest::TessFolderTest {};

// One part and what its curved faces must carry. The flag is 1 where the material lies outside the
// curved surface (hole, concave fillet, cavity) and 0 where it lies inside (rod, ring, ball);
// planes carry -1.
struct FlagCase {
  const char* name;
  Part part;
  // Also serves as the filter that picks which curved faces of the part are checked.
  double radius;      // the curved faces' radius at 48
  double secondRadius;  // at 56 (-1 for a cylinder)
  int flag;
};

// Each case is paired with a bool: true writes the part as .brep, false as .step, so both readers
// must give the same radii, groups and flags.
class TessFlagTest : public vdtesstest::TessFolderTest, public ::testing::WithParamInterface<std::tuple<FlagCase, bool>> {};

// For a torus the tube's radius stands at 48 and the distance from the axis to the tube's centre
// at 56. The concave fillet runs around the boss, so its tube centre lies at boss radius plus
// fillet radius. A ball has 0 at 56, which keeps it distinct from a cylinder's -1.
const FlagCase kFlagCases[] = {
    {"Hole", Part::kHoledPlate, vdgranitetest::kHoleRadius, -1.0, 1},
    {"Rod", Part::kRod, vdgranitetest::kRodRadius, -1.0, 0},
    {"ConcaveFillet", Part::kFillet, vdgranitetest::kFilletRadius, vdgranitetest::kBossRadius + vdgranitetest::kFilletRadius, 1},
    {"Ring", Part::kRing, vdgranitetest::kRingR1, vdgranitetest::kRingR0, 0},
    {"Ball", Part::kBall, vdgranitetest::kBallRadius, 0.0, 0},
    {"Cavity", Part::kCavity, vdgranitetest::kCavityRadius, 0.0, 1},
};

}  // namespace

TEST_P(TessFlagTest, CurvedFacesCarryRadiiGroupsAndAxisSide) {
  const FlagCase& c = std::get<0>(GetParam());
  const bool brep = std::get<1>(GetParam());
  const std::string path = m_root + (brep ? "/part.brep" : "/part.step");
  // WritePart answers the part's volume, the reference for the volume of the triangles read back
  // at the end.
  const double volume = WritePart(c.part, path, brep);
  vdTessApi session(path);
  ASSERT_TRUE(session.HasModel()) << session.GetLastError();
  vdTessData data;
  ASSERT_TRUE(session.Build("CREO", "Creo 4.0", 65, 2.0, 0.02, &data)) << session.GetLastError();
  ASSERT_EQ(data.part->bodies.size(), 1u);
  int curved = 0;
  std::set<int> groups;
  // The boss of the fillet part is a cylinder of its own: only faces of the case's radius count.
  for (const FaceInfo& f : Faces(data)) {
    // Skips planes and curved faces of another radius. In the fillet part this leaves the fillet
    // and drops the boss, whose second radius and flag would not match the case.
    if (f.kind != 2 || std::fabs(f.r0 - c.radius) > 1e-9) continue;
    ++curved;
    EXPECT_NEAR(f.r1, c.secondRadius, 1e-9);
    EXPECT_EQ(f.flag, c.flag);
    groups.insert(f.group);
  }
  // Closed faces are split in two halves on one surface: one group.
  EXPECT_GE(curved, 1);
  EXPECT_EQ(groups.size(), 1u);
  EXPECT_GE(*groups.begin(), 0);

  const std::string vd = m_root + "/part.vd";
  ASSERT_TRUE(vdTessWriteFile(vd, data));
  const vdtesstest::ReadModel read = vdtesstest::ReadVd(vd);
  ASSERT_TRUE(read.ok) << read.error;
  // Flat triangles only approximate a curved surface, so half a percent of deviation is allowed;
  // the parts with flat faces only are held to far tighter limits.
  EXPECT_NEAR(read.volume, volume, 0.005 * volume);
}

// Six parts times two formats give twelve tests.
INSTANTIATE_TEST_SUITE_P(Parts, TessFlagTest, ::testing::Combine(::testing::ValuesIn(kFlagCases), ::testing::Bool()),
                         [](const auto& info) {
                           // Yields names such as HoleBrep and HoleStep. The format has to be part
                           // of the name because test names within a suite must be unique.
                           return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Brep" : "Step");
                         });

TEST_F(TessApiTest, PlaneFacesAreKindOneAndEveryCylinderSurfaceHasItsOwnGroup) {
  const std::string path = m_root + "/fillet.step";
  WritePart(Part::kFillet, path, false);
  vdTessApi session(path);
  vdTessData data;
  ASSERT_TRUE(session.Build("CREO", "4", 65, 0.0, 0.05, &data));
  std::set<int> bossGroups, filletGroups;
  int planes = 0;
  for (const FaceInfo& f : Faces(data)) {
    if (f.kind == 1) {
      ++planes;
      // A plane has no radius, group or axis side, and -1 stands for each of them. Real groups
      // start at 0, so the two cannot be confused.
      EXPECT_EQ(f.group, -1);
      EXPECT_EQ(f.flag, -1);
      EXPECT_EQ(f.r0, -1.0);
    }
    // Boss and fillet are both kind 2; the second radius separates them, being -1 for the cylinder
    // and positive for the torus.
    if (f.kind == 2 && f.r1 < 0) bossGroups.insert(f.group);
    if (f.kind == 2 && f.r1 > 0) filletGroups.insert(f.group);
  }
  EXPECT_GE(planes, 7);
  // Exactly one group each, even if a closed surface comes as several faces. These are ASSERTs
  // because the sets are dereferenced below, which needs them non-empty.
  ASSERT_EQ(bossGroups.size(), 1u);
  ASSERT_EQ(filletGroups.size(), 1u);
  EXPECT_NE(*bossGroups.begin(), *filletGroups.begin());
}

TEST_F(TessApiTest, ThreeSolidsGiveThreeBodiesInFileOrder) {
  const std::string path = m_root + "/three.step";
  WritePart(Part::kThreeBoxes, path, false);
  vdTessApi session(path);
  vdTessData data;
  ASSERT_TRUE(session.Build("CREO", "4", 65, 0.0, 0.05, &data));
  ASSERT_EQ(data.part->bodies.size(), 3u);
  for (int b = 0; b < 3; ++b) {
    const auto& body = data.part->bodies[static_cast<std::size_t>(b)];
    // The int at 48 of a body's record is its face count.
    EXPECT_EQ(GetInt32(body->record + 48), 6);
    float minX = 1e9f;
    for (const auto& face : body->faces)
      for (std::size_t i = 0; i < face->vertices.size(); i += 3) minX = std::min(minX, face->vertices[i]);
    // The boxes start at x = 0, 20 and 40, so the smallest x of a body shows which box it is, and
    // a changed order fails here.
    EXPECT_FLOAT_EQ(minX, 20.0f * b);
  }
  const std::string vd = m_root + "/three.vd";
  ASSERT_TRUE(vdTessWriteFile(vd, data));
  const vdtesstest::ReadModel read = vdtesstest::ReadVd(vd);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.bodies, 3);
  // Planar faces are met exactly by their triangles, so only rounding is allowed for.
  EXPECT_NEAR(read.volume, 3000.0, 1e-6 * 3000.0);
  // Three boxes of six faces, two triangles per face.
  EXPECT_EQ(read.facets, 36);
  EXPECT_EQ(GetInt32(data.header + 128), 0);  // the writer puts the total in
}

TEST_F(TessApiTest, AModelOfShellsIsTessellatedFromItsFirstQuilt) {
  const std::string path = m_root + "/shells.brep";
  WritePart(Part::kShells, path, true);
  vdTessApi session(path);
  vdTessData data;
  ASSERT_TRUE(session.Build("CREO", "4", 65, 0.0, 0.05, &data)) << session.GetLastError();
  ASSERT_EQ(data.part->bodies.size(), 1u);
  ASSERT_EQ(data.part->bodies[0]->faces.size(), 1u);
  // The loop runs over every float, not just each third one, so this is the largest of all x, y
  // and z values and bounds the face in every direction.
  float maxX = 0;
  for (float v : data.part->bodies[0]->faces[0]->vertices) maxX = std::max(maxX, v);
  EXPECT_FLOAT_EQ(maxX, 10.0f);  // the first face, 10 x 10
}

TEST_F(TessApiTest, HeaderCarriesNamesUnitModeAndValues) {
  const std::string path = m_root + "/box.stp";
  WritePart(Part::kBox, path, false, "$");
  vdTessApi session(path);
  vdTessData data;
  // The three numbers differ from each other, so values stored in swapped fields would be noticed
  // below.
  ASSERT_TRUE(session.Build("CREO", "Creo 4.0", 65, 1.79, 0.03, &data));
  EXPECT_STREQ(reinterpret_cast<const char*>(data.header), "CREO");
  EXPECT_STREQ(reinterpret_cast<const char*>(data.header + 30), "Creo 4.0");
  EXPECT_STREQ(reinterpret_cast<const char*>(data.header + 60), "m");  // the file's unit kept
  EXPECT_EQ(data.header[70], 1);
  EXPECT_EQ(GetDouble(data.header + 72), 65.0);
  EXPECT_EQ(GetDouble(data.header + 80), 1.79);
  EXPECT_EQ(GetDouble(data.header + 88), 0.03);
  for (int at : {96, 104, 112}) EXPECT_EQ(GetDouble(data.header + at), 0.0);
  EXPECT_EQ(GetDouble(data.header + 120), 1.0);
  EXPECT_EQ(GetInt32(data.header + 132), 1);
  // The numbers stay those of the file.
  float maxX = 0;
  // A conversion from metres to millimetres would turn the 30 into 30000.
  for (const auto& face : data.part->bodies[0]->faces)
    for (std::size_t i = 0; i < face->vertices.size(); i += 3) maxX = std::max(maxX, face->vertices[i]);
  EXPECT_NEAR(maxX, 30.0, 1e-5);
}

TEST_F(TessApiTest, UnitNamesOfTheCodes) {
  const char* names[] = {"micron", "mm", "cm", "mil", "m", "in", "ft", "user"};
  for (int code = 0; code < 8; ++code) EXPECT_STREQ(vdTessUnitName(code), names[code]);
  // Codes just past either end of the table fall back to mm.
  EXPECT_STREQ(vdTessUnitName(8), "mm");
  EXPECT_STREQ(vdTessUnitName(-1), "mm");
}

TEST_F(TessApiTest, ASagThatIsNotPositiveAndFiniteFails) {
  const std::string path = m_root + "/box.step";
  WritePart(Part::kBox, path, false);
  vdTessApi session(path);
  // NaN needs its own case: it compares false with everything, so a plain test for sag <= 0 would
  // let it through. The session is reused, while each attempt gets fresh data.
  for (double sag : {0.0, -0.1, std::nan(""), std::numeric_limits<double>::infinity()}) {
    vdTessData data;
    EXPECT_FALSE(session.Build("CREO", "4", 65, 1.0, sag, &data)) << sag;
  }
}

TEST_F(TessApiTest, LongCadNamesAreCutAtACharacterBoundary) {
  const std::string path = m_root + "/box.step";
  WritePart(Part::kBox, path, false);
  vdTessApi session(path);
  vdTessData data;
  // 28 ASCII bytes and a two-byte character: the character does not fit in 29 bytes.
  const std::string name = std::string(28, 'a') + "\xc3\xa9";
  // The same name goes into both the CAD name and the version field, each cut on its own.
  ASSERT_TRUE(session.Build(name, name, 65, 1.0, 0.1, &data));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.header)), std::string(28, 'a'));
  // The version field starts at 30, so byte 29 is the last of the name field and must stay zero to
  // end the string.
  EXPECT_EQ(data.header[29], 0);
}

TEST_F(TessApiTest, EmptyFacesAndBodiesAreLeftOutAndCountsFollow) {
  vdTessData data;
  vdTessFillHeader(nullptr, "CREO", "4", 65, 1, 0.1, data.header);
  data.part = std::make_unique<vdTessPart>();
  data.part->bodies.push_back(std::make_unique<vdTessBody>());  // no faces at all
  data.part->bodies.push_back(std::make_unique<vdTessBody>());
  auto& body = *data.part->bodies.back();
  body.faces.push_back(std::make_unique<vdTessFace>());  // empty face
  body.faces.push_back(std::make_unique<vdTessFace>());
  body.faces.back()->vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  body.faces.back()->triangles = {0, 1, 2};
  // The record claims two faces although one is empty. The file still reads back with one, so the
  // written count comes from the faces kept, not from this value.
  PutInt32(body.record + 48, 2);
  const std::string vd = m_root + "/one.vd";
  ASSERT_TRUE(vdTessWriteFile(vd, data));
  const vdtesstest::ReadModel read = vdtesstest::ReadVd(vd);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.bodies, 1);
  ASSERT_EQ(read.faces.size(), 1u);
  EXPECT_EQ(read.facets, 1);
  // Nothing to write at all: no file.
  vdTessData empty;
  empty.part = std::make_unique<vdTessPart>();
  EXPECT_FALSE(vdTessWriteFile(m_root + "/none.vd", empty));
  EXPECT_FALSE(vdtesstest::fs::exists(m_root + "/none.vd"));
}

TEST_F(TessApiTest, AFileThatCannotBeWrittenLeavesNothing) {
  const std::string path = m_root + "/box.step";
  WritePart(Part::kBox, path, false);
  vdTessApi session(path);
  // The folder does not exist, so the write must fail; the same session then has to succeed with a
  // valid path.
  EXPECT_FALSE(session.Tessellate(m_root + "/no/such/folder/x.vd", "CREO", "4", 65, 1, 0.1));
  vdtesstest::fs::create_directories(m_root + "/out");
  ASSERT_TRUE(session.Tessellate(m_root + "/out/x.vd", "CREO", "4", 65, 1, 0.1));
  int files = 0;
  for (const auto& e : vdtesstest::fs::directory_iterator(m_root + "/out")) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);  // no temporary file left beside it
}

TEST_F(TessApiTest, BoxBytesAsTheReaderExpects) {
  const std::string path = m_root + "/box.step";
  WritePart(Part::kBox, path, false);
  vdTessApi session(path);
  const std::string vd = m_root + "/box.vd";
  ASSERT_TRUE(session.Tessellate(vd, "CREO", "Creo 4.0", 65, 0.0, 0.1));
  std::ifstream in(vd, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Version, marker, header, body count, one body of six faces of 4 vertices and 2 triangles.
  const std::size_t expected = 15 + 10 + 136 + 4 + 56 + 6 * (88 + 4 * 12 + 2 * 12) + 10;
  // The sum is 1191 bytes: each face takes 160, made of an 88-byte record, 48 for four vertices of
  // three floats and 24 for two triangles of three indices. It is an ASSERT because the reads
  // below use fixed offsets into the bytes.
  ASSERT_EQ(bytes.size(), expected);
  EXPECT_EQ(bytes.substr(0, 15), std::string("2.4") + std::string(12, '\0'));
  EXPECT_EQ(bytes.substr(15, 10), std::string("STARTVD") + std::string(3, '\0'));
  // The header starts at 25, after 15 bytes of version and 10 of marker. Its field at 128 holds
  // the facet total, 6 faces times 2, filled in during writing.
  EXPECT_EQ(GetInt32(reinterpret_cast<const unsigned char*>(bytes.data()) + 25 + 128), 12);
  // The body count follows the 136-byte header directly, at byte 161.
  EXPECT_EQ(GetInt32(reinterpret_cast<const unsigned char*>(bytes.data()) + 25 + 136), 1);
  EXPECT_EQ(bytes.substr(expected - 10), std::string("ENDVD") + std::string(5, '\0'));
  const vdtesstest::ReadModel read = vdtesstest::ReadVd(vd);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.cadName, "CREO");
  EXPECT_EQ(read.cadVersion, "Creo 4.0");
  EXPECT_EQ(read.unit, "mm");
  EXPECT_NEAR(read.volume, 6000.0, 1e-3);
  for (const auto& f : read.faces) EXPECT_EQ(f.type, 1);
}

// The .vd reader and the model loader without any widget: what a file makes in the toolkit
// session (bodies, faces, facet ids and vertex order, merged vertices), the scene built from it,
// the extension dispatch, and the header read field by field.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <string>

#include "IPlexaApi.h"
#include "IPlexaScene.h"
#include "PlexaInit.h"
#include "document/ModelLoader.h"
#include "document/vdModelHeader.h"
#include "mesh/rwtklFaceSurface.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "plxBranchNode.h"
#include "plxSingleDataLeafNode.h"
#include "plxSmoothFacets.h"
#include "vdMessageBox.h"
#include "vdStrings.h"
#include "vdTestByteSink.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

vdtest::Face TriangleFace(const vdtest::Point& a, const vdtest::Point& b, const vdtest::Point& c) {
  vdtest::Face face;
  face.points = {a, b, c};
  face.triangles = {{0, 1, 2}};
  return face;
}

vdtest::Part OnePart(std::vector<vdtest::Face> faces) {
  vdtest::Part part;
  part.bodies.resize(1);
  part.bodies[0].faces = std::move(faces);
  return part;
}

class ModelLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_handle = rwtklCreateSession(&m_session);
    IPlexaApi* api = nullptr;
    ASSERT_EQ(PlexaInit(&api), PLX_OK);
    m_scene.reset(api->CreateScene());
  }
  void TearDown() override { rwtklDestroySession(m_handle); }

  QString Write(const std::string& bytes, const QString& name = QStringLiteral("part.vd")) {
    const QString path = m_dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }
  bool Load(const std::string& bytes, const QString& name = QStringLiteral("part.vd")) {
    return m_loader.Load(Write(bytes, name), m_handle, m_scene.get());
  }
  rwtklLibBody* Body(int i) { return rwtklGetBody(m_handle, i); }
  static const double* Pos(rwtklLibFacet* f, int k) { return f->GetVertices()[k]->Position(); }

  QTemporaryDir m_dir;
  rwtklSession* m_session = nullptr;
  rwtklHandle m_handle = nullptr;
  std::unique_ptr<IPlexaScene> m_scene;
  ModelLoader m_loader;
  vdMessageRecorder m_messages;
};

TEST_F(ModelLoaderTest, OneTriangleGivesFacetZeroWithVerticesReversed) {
  const vdtest::Point a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
  ASSERT_TRUE(Load(vdtest::VdBytes(OnePart({TriangleFace(a, b, c)}))));
  EXPECT_EQ(m_messages.Count(), 0u);
  ASSERT_EQ(rwtklGetBodyCount(m_handle), 1);
  ASSERT_EQ(Body(0)->GetFaceCount(), 1);
  rwtklLibFace* face = Body(0)->GetFace(0);
  ASSERT_EQ(face->GetFacetCount(), 1);
  rwtklLibFacet* f = face->GetFacet(0);
  EXPECT_EQ(f->GetId(), 0);
  // File order 0, 1, 2 is stored as 2, 1, 0.
  EXPECT_EQ(Pos(f, 0)[0], 0.0);
  EXPECT_EQ(Pos(f, 0)[1], 1.0);
  EXPECT_EQ(Pos(f, 1)[0], 1.0);
  EXPECT_EQ(Pos(f, 2)[0], 0.0);
  EXPECT_EQ(Pos(f, 2)[1], 0.0);
  // The triangle is counter-clockwise seen from +z (outside): the facet normal points into -z.
  double n[3];
  f->GetNormal(n);
  EXPECT_NEAR(n[2], -1.0, 1e-12);
  // Vertices enter the body in the file's corner order.
  EXPECT_EQ(Body(0)->GetVertex(0)->Position()[0], 0.0);
  EXPECT_EQ(Body(0)->GetVertex(1)->Position()[0], 1.0);
  EXPECT_EQ(Body(0)->GetVertex(2)->Position()[1], 1.0);
}

TEST_F(ModelLoaderTest, DegenerateTriangleTakesNoIdAndIdsRunAcrossFaces) {
  vdtest::Face first;
  // Point 3 repeats point 1: the first triangle collapses.
  first.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  first.triangles = {{0, 1, 3}, {0, 1, 2}};
  vdtest::Face second = TriangleFace({0, 0, 1}, {1, 0, 1}, {0, 1, 1});
  ASSERT_TRUE(Load(vdtest::VdBytes(OnePart({first, second}))));
  rwtklLibFace* f0 = Body(0)->GetFace(0);
  rwtklLibFace* f1 = Body(0)->GetFace(1);
  ASSERT_EQ(f0->GetFacetCount(), 1);
  EXPECT_EQ(f0->GetFacet(0)->GetId(), 0);
  ASSERT_EQ(f1->GetFacetCount(), 1);
  EXPECT_EQ(f1->GetFacet(0)->GetId(), 1);
  EXPECT_EQ(f0->GetId(), 0);
  EXPECT_EQ(f1->GetId(), 1);
}

TEST_F(ModelLoaderTest, FacesSharingPositionsShareVertices) {
  // Two faces of one square, each with its own vertex array; the diagonal's ends coincide.
  vdtest::Face a = TriangleFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0});
  vdtest::Face b = TriangleFace({0, 0, 0}, {1, 1, 0}, {0, 1, 0});
  ASSERT_TRUE(Load(vdtest::VdBytes(OnePart({a, b}))));
  EXPECT_EQ(Body(0)->GetVertexCount(), 4);
  rwtklLibVertex* const* va = Body(0)->GetFace(0)->GetFacet(0)->GetVertices();
  rwtklLibVertex* const* vb = Body(0)->GetFace(1)->GetFacet(0)->GetVertices();
  int shared = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) shared += va[i] == vb[j] ? 1 : 0;
  EXPECT_EQ(shared, 2);
  // The topology is built by the load: the two facets are neighbours across the diagonal.
  rwtklLibFacet* fa = Body(0)->GetFace(0)->GetFacet(0);
  rwtklLibFacet* fb = Body(0)->GetFace(1)->GetFacet(0);
  bool neighbours = false;
  for (int k = 0; k < 3; ++k) neighbours = neighbours || fa->GetNeighbour(k) == fb;
  EXPECT_TRUE(neighbours);
}

TEST_F(ModelLoaderTest, EachPartStartsBodyIdsAtZeroWhileFacetIdsRunOn) {
  vdtest::VdHeader header;
  header.onePartPerBody = true;
  const vdtest::Part plates = vdtest::MakeParallelPlates(10, 10, 1, 2);
  ASSERT_TRUE(Load(vdtest::VdBytes(plates, header)));
  ASSERT_EQ(rwtklGetBodyCount(m_handle), 2);
  EXPECT_EQ(Body(0)->GetId(), 0);
  EXPECT_EQ(Body(1)->GetId(), 0);
  const int firstCount = Body(0)->GetFacetCount();
  EXPECT_EQ(Body(1)->GetFace(0)->GetFacet(0)->GetId(), firstCount);
  EXPECT_EQ(firstCount + Body(1)->GetFacetCount(), vdtest::TriangleCount(plates));

  // One part holding both bodies numbers them 0 and 1.
  rwtklDestroySession(m_handle);
  m_handle = rwtklCreateSession(&m_session);
  ASSERT_TRUE(Load(vdtest::VdBytes(plates)));
  EXPECT_EQ(Body(1)->GetId(), 1);
}

TEST_F(ModelLoaderTest, ExtensionDecidesTheReader) {
  const std::string bytes = vdtest::VdBytes(vdtest::MakeCube(5));
  struct Case {
    const char* name;
    bool importMode;
    bool loads;
    unsigned message;  // 0: none
  };
  const Case cases[] = {
      {"upper.VD", false, true, 0},
      {"mixed.Vd", false, true, 0},
      {"mesh.stl", false, false, 61546},
      {"results.vdx", false, false, 61546},
      {"noext", false, false, 61546},
      // Import mode sends results files to the import, which refuses a model file.
      {"results.vdx", true, false, 61694},
      {"copy.VDR", true, false, 61694},
      {"mesh.stl", true, false, 61546},
  };
  for (const Case& c : cases) {
    rwtklDestroySession(m_handle);
    m_handle = rwtklCreateSession(&m_session);
    m_messages.Clear();
    m_loader.SetImportMode(c.importMode);
    EXPECT_EQ(Load(bytes, QString::fromLatin1(c.name)), c.loads) << c.name;
    if (c.message) {
      EXPECT_EQ(m_messages.LastText(), vdLoadString(c.message)) << c.name;
    } else {
      EXPECT_EQ(m_messages.Count(), 0u) << c.name;
      EXPECT_EQ(rwtklGetBodyCount(m_handle), 1) << c.name;
    }
  }
}

TEST_F(ModelLoaderTest, RefusedFilesShowTheirMessageAndBuildNothing) {
  const std::string valid = vdtest::VdBytes(vdtest::MakeCube(5));
  std::string badMarker = valid;
  badMarker[vdtest::kVdStartMarkerOffset + 7] = 'X';
  std::string noParts = valid;
  for (int k = 0; k < 4; ++k) noParts[vdtest::kVdPartCountOffset + static_cast<std::size_t>(k)] = 0;
  struct Case {
    const char* what;
    const std::string* bytes;  // null: the file does not exist
    unsigned message;
  };
  const Case cases[] = {
      {"missing file", nullptr, 61547},
      {"start marker", &badMarker, 61692},
      {"part count 0", &noParts, 61693},
  };
  int meshBuilds = 0;
  m_loader.SetDisplayMeshHandler([&] { ++meshBuilds; });
  for (const Case& c : cases) {
    m_messages.Clear();
    const QString path = c.bytes ? Write(*c.bytes) : m_dir.filePath(QStringLiteral("absent.vd"));
    EXPECT_FALSE(m_loader.Load(path, m_handle, m_scene.get())) << c.what;
    ASSERT_EQ(m_messages.Count(), 1u) << c.what;
    EXPECT_EQ(m_messages.LastText(), vdLoadString(c.message)) << c.what;
    // Nothing is built from a refused file: no scene root, no display mesh, no loaded bodies.
    EXPECT_EQ(m_scene->GetRoot(), nullptr) << c.what;
    EXPECT_EQ(meshBuilds, 0) << c.what;
    EXPECT_TRUE(m_loader.GetLoadedBodies().empty()) << c.what;
  }
  // The same loader reads a good file afterwards and builds from it.
  EXPECT_TRUE(Load(valid));
  EXPECT_NE(m_scene->GetRoot(), nullptr);
  EXPECT_EQ(meshBuilds, 1);
}

TEST_F(ModelLoaderTest, SceneHoldsOneGreyBranchPerBodyWithOutwardNormals) {
  const vdtest::Part plates = vdtest::MakeParallelPlates(10, 8, 1, 2);
  ASSERT_TRUE(Load(vdtest::VdBytes(plates)));
  plxBranchNode* root = m_scene->GetRoot();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->GetChildCount(), 2);
  ASSERT_EQ(m_loader.GetLoadedBodies().size(), 2u);
  for (int b = 0; b < 2; ++b) {
    auto* branch = dynamic_cast<plxBranchNode*>(root->GetChild(b));
    ASSERT_NE(branch, nullptr);
    ASSERT_EQ(branch->GetChildCount(), 1);
    auto* leaf = dynamic_cast<plxSingleDataLeafNode*>(branch->GetChild(0));
    ASSERT_NE(leaf, nullptr);
    float colour[4];
    leaf->GetProperty().GetColor(colour);
    EXPECT_FLOAT_EQ(colour[0], 0.67f);
    EXPECT_FLOAT_EQ(colour[3], 0.0f);
    plxSmoothFacets* data = leaf->GetData();
    ASSERT_NE(data, nullptr);
    rwtklLibBody* body = m_loader.GetLoadedBodies()[static_cast<std::size_t>(b)];
    ASSERT_EQ(data->GetFacetCount(), body->GetFacetCount());
    // Slot 0 is the body's first facet, vertices in facet order, the normal negated.
    rwtklLibFacet* f = body->GetFace(0)->GetFacet(0);
    double n[3];
    f->GetNormal(n);
    for (int c = 0; c < 3; ++c)
      for (int a = 0; a < 3; ++a) {
        EXPECT_FLOAT_EQ(data->Positions()[3 * c + a], static_cast<float>(Pos(f, c)[a]));
        EXPECT_FLOAT_EQ(data->Normals()[3 * c + a], static_cast<float>(-n[a]));
      }
  }
  // The scene's bounds cover both plates: z from 0 to 2 * 1 + 2.
  double box[6];
  ASSERT_TRUE(m_scene->GetBoundingBox(box));
  EXPECT_DOUBLE_EQ(box[2], 0.0);
  EXPECT_DOUBLE_EQ(box[5], 4.0);
  // The bounds-only scene gets the same boxes.
  IPlexaApi* api = nullptr;
  PlexaInit(&api);
  std::unique_ptr<IPlexaScene> bounds(api->CreateScene());
  m_loader.AddBoxesToScene(bounds.get());
  double boundsBox[6];
  ASSERT_TRUE(bounds->GetBoundingBox(boundsBox));
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(boundsBox[i], box[i]) << i;
}

TEST_F(ModelLoaderTest, SurfaceRecordAndHeaderReachTheModel) {
  vdtest::Part tube = vdtest::MakeTube(4, 5, 10, 16);
  vdtest::VdHeader header;
  header.cadName = "CATIA V6";
  header.cadVersion = "R2019x";
  header.unit = "in";
  header.resolution = 42.0;
  header.step = 1.5;
  header.sag = 0.25;
  header.colour[1] = 0.5;
  ASSERT_TRUE(Load(vdtest::VdBytes(tube, header)));
  const vdModelHeader& h = m_loader.GetHeader();
  EXPECT_EQ(h.GetCadName(), "CATIA V6");
  EXPECT_EQ(h.GetCadVersion(), "R2019x");
  EXPECT_EQ(h.GetUnit(), "in");
  EXPECT_EQ(h.GetMode(), 1);
  EXPECT_EQ(h.GetResolution(), 42.0);
  EXPECT_EQ(h.GetStep(), 1.5);
  EXPECT_EQ(h.GetSag(), 0.25);
  EXPECT_EQ(h.GetColor()[1], 0.5);
  const vdtest::SurfaceRecord& inner = tube.bodies[0].faces[2].surface;
  rwtklLibFace* face = Body(0)->GetFace(2);
  EXPECT_EQ(face->GetSurfaceType(), inner.type);
  EXPECT_EQ(face->GetSurfaceId(), inner.surfaceId);
  EXPECT_EQ(face->GetRadius(), inner.radius);
  EXPECT_EQ(face->GetConvexity(), inner.convexity);
  EXPECT_EQ(face->GetAnalysisFlag(), inner.analysisFlag);
}

TEST_F(ModelLoaderTest, ProgressAfterEveryFaceAndCancelStopsWithoutMessage) {
  // One part of three bodies, six faces each: a box and two plates.
  vdtest::Part part = vdtest::MakeBox(4, 3, 2);
  const vdtest::Part plates = vdtest::MakeParallelPlates(4, 3, 1, 1);
  part.bodies.insert(part.bodies.end(), plates.bodies.begin(), plates.bodies.end());
  const std::string bytes = vdtest::VdBytes(part);

  std::vector<long long> totals;
  m_loader.SetProgress([&](long long total) {
    totals.push_back(total);
    return true;
  });
  ASSERT_TRUE(Load(bytes));
  // One call per face; the total is faces of the body x bodies of its part.
  ASSERT_EQ(totals.size(), 18u);
  for (long long t : totals) EXPECT_EQ(t, 18);

  struct Case {
    int stopAfter;  // the call that answers false
    int faces;      // faces in the session afterwards
  };
  for (const Case c : {Case{1, 1}, Case{6, 6}, Case{7, 7}, Case{18, 18}}) {
    rwtklDestroySession(m_handle);
    m_handle = rwtklCreateSession(&m_session);
    m_messages.Clear();
    int calls = 0;
    m_loader.SetProgress([&](long long) { return ++calls < c.stopAfter; });
    EXPECT_FALSE(Load(bytes)) << c.stopAfter;
    EXPECT_EQ(calls, c.stopAfter);
    EXPECT_EQ(m_messages.Count(), 0u) << c.stopAfter;
    int faces = 0;
    for (int b = 0; b < rwtklGetBodyCount(m_handle); ++b) faces += Body(b)->GetFaceCount();
    EXPECT_EQ(faces, c.faces) << c.stopAfter;
  }
  // Without a progress function nothing stops the read.
  m_loader.SetProgress(nullptr);
  rwtklDestroySession(m_handle);
  m_handle = rwtklCreateSession(&m_session);
  EXPECT_TRUE(Load(bytes));
}

// A read that ends early (stopped, a bad index, a point beyond the usable range, a short file)
// leaves in the session exactly what adding the faces' facets one by one in file order would have
// left up to that point: the faces read, their facets, the vertices and their numbering.
TEST_F(ModelLoaderTest, ABrokenOffReadKeepsTheFacetsReadBeforeTheBreak) {
  // One body of six faces, a few dozen triangles each, sharing their edges' points.
  const vdtest::Part box = vdtest::MakeBox(4, 3, 2, 0.5);
  ASSERT_EQ(box.bodies.size(), 1u);
  ASSERT_EQ(box.bodies[0].faces.size(), 6u);
  struct Case {
    const char* what;
    int stopAfter;  // the progress call that answers false; 0 never
    int face;       // the face changed
    int breakKind;  // 0 none, 1 an index outside the face, 2 a far point at triangle 5, 3 cut short
    int facesLeft;  // faces in the session afterwards
  };
  const Case cases[] = {
      {"stopped after face 3", 3, -1, 0, 3},
      {"bad index in face 4", 0, 3, 1, 4},
      {"far point in face 4", 0, 3, 2, 4},
      {"short file", 0, 5, 3, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vdtest::Part part = box;
    int farTriangle = -1;
    if (c.breakKind == 1) part.bodies[0].faces[c.face].triangles[7].b = 100000;
    if (c.breakKind == 2) {
      // A new point used first by triangle 5, in its second corner.
      vdtest::Face& face = part.bodies[0].faces[c.face];
      face.points.push_back({1e13, 0.0, 0.0});
      face.triangles[5].b = static_cast<int>(face.points.size()) - 1;
      farTriangle = 5;
    }
    std::string bytes = vdtest::VdBytes(part);
    if (c.breakKind == 3) bytes.resize(bytes.size() - 40);

    // What reading facet by facet makes: faces before the break whole, the broken face's facets
    // before the far point (whose triangle's earlier corners still became vertices).
    rwtklLibBody expected(0, 0);
    const int wholeFaces = c.stopAfter > 0 ? c.stopAfter : c.face;
    for (int j = 0; j <= wholeFaces && j < 6; ++j) {
      rwtklLibFace* face = expected.AddFace(j, 0);
      if (j == wholeFaces && c.breakKind != 2) break;
      const vdtest::Face& source = part.bodies[0].faces[j];
      std::vector<rwtklLibVertex*> placed(source.points.size(), nullptr);
      bool broken = false;
      for (size_t t = 0; t < source.triangles.size() && !broken; ++t) {
        const int corners[3] = {source.triangles[t].a, source.triangles[t].b, source.triangles[t].c};
        rwtklLibVertex* v[3];
        for (int k = 0; k < 3 && !broken; ++k) {
          rwtklLibVertex*& slot = placed[static_cast<size_t>(corners[k])];
          const vdtest::Point& p = source.points[static_cast<size_t>(corners[k])];
          if (!slot) slot = expected.AddVertex(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 0);
          broken = slot == nullptr;
          v[k] = slot;
        }
        if (broken) break;
        face->AddFacet(v[2], v[1], v[0], 0, 0);
      }
    }
    rwtklDestroySession(m_handle);
    m_handle = rwtklCreateSession(&m_session);
    int calls = 0;
    m_loader.SetProgress([&](long long) { return c.stopAfter == 0 || ++calls < c.stopAfter; });
    EXPECT_FALSE(Load(bytes));
    m_loader.SetProgress(nullptr);
    ASSERT_EQ(rwtklGetBodyCount(m_handle), 1);
    rwtklLibBody* body = Body(0);
    ASSERT_EQ(body->GetFaceCount(), c.facesLeft);
    ASSERT_EQ(body->GetVertexCount(), expected.GetVertexCount());
    for (int i = 0; i < body->GetVertexCount(); ++i) {
      for (int k = 0; k < 3; ++k) ASSERT_EQ(body->GetVertex(i)->Position()[k], expected.GetVertex(i)->Position()[k]);
    }
    for (int j = 0; j < c.facesLeft; ++j) {
      const rwtklLibFace* face = body->GetFace(j);
      const rwtklLibFace* want = j < expected.GetFaceCount() ? expected.GetFace(j) : nullptr;
      const int wantCount = want ? want->GetFacetCount() : 0;
      ASSERT_EQ(face->GetFacetCount(), wantCount) << "face " << j;
      for (int f = 0; f < wantCount; ++f) {
        for (int k = 0; k < 3; ++k)
          ASSERT_EQ(face->GetFacet(f)->Vertex(k)->GetIndex(), want->GetFacet(f)->Vertex(k)->GetIndex());
      }
    }
    if (farTriangle >= 0) {
      EXPECT_EQ(body->GetFace(c.face)->GetFacetCount(), farTriangle);
    }
  }
}

// ---- the 120-byte header --------------------------------------------------------------------

TEST(ModelHeader, FieldsAtTheirOffsetsAndBytesKept) {
  vdtest::VdHeader written;
  written.cadName = "NX";
  written.cadVersion = "12.0.2";
  written.unit = "micron";
  written.mode = 1;
  written.resolution = 7.0;
  written.step = 0.125;
  written.sag = 0.0625;
  written.colour[0] = 0.25;
  written.colour[2] = 1.0;
  std::string bytes = vdtest::VdBytes(vdtest::MakeCube(1), written).substr(vdtest::kVdHeaderOffset, 120);
  bytes[71] = 0x5A;  // the reserved byte
  bytes[40] = 'x';   // a byte behind the version's terminator
  const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
  const vdModelHeader h = vdModelHeader::FromBytes(raw);
  EXPECT_EQ(h.GetCadName(), "NX");
  EXPECT_EQ(h.GetCadVersion(), "12.0.2");
  EXPECT_EQ(h.GetUnit(), "micron");
  EXPECT_EQ(h.GetResolution(), 7.0);
  EXPECT_EQ(h.GetStep(), 0.125);
  EXPECT_EQ(h.GetSag(), 0.0625);
  EXPECT_EQ(h.GetColor()[0], 0.25);
  EXPECT_EQ(h.GetColor()[1], 0.0);
  EXPECT_EQ(h.GetColor()[2], 1.0);
  // Written back byte for byte, reserved bytes included.
  unsigned char out[120];
  h.ToBytes(out);
  EXPECT_EQ(std::memcmp(out, raw, 120), 0);
}

TEST(ModelHeader, TextsEndAtTheirFieldWithoutTerminator) {
  unsigned char raw[120];
  std::memset(raw, 'A', 30);
  std::memset(raw + 30, 'B', 30);
  std::memset(raw + 60, 'C', 10);
  std::memset(raw + 70, 0, 50);
  const vdModelHeader h = vdModelHeader::FromBytes(raw);
  EXPECT_EQ(h.GetCadName(), std::string(30, 'A'));
  EXPECT_EQ(h.GetCadVersion(), std::string(30, 'B'));
  EXPECT_EQ(h.GetUnit(), std::string(10, 'C'));

  // Setting a text keeps the field's last byte a terminator.
  vdModelHeader set;
  set.SetCadName(std::string(50, 'Z'));
  EXPECT_EQ(set.GetCadName(), std::string(29, 'Z'));
  set.SetUnit("mm");
  unsigned char out[120];
  set.ToBytes(out);
  EXPECT_EQ(out[29], 0);
  EXPECT_EQ(out[62], 0);
  EXPECT_EQ(out[30], 0);  // the version starts empty

  const vdModelHeader defaults;
  EXPECT_EQ(defaults.GetCadName(), "DEFAULT");
  EXPECT_EQ(defaults.GetCadVersion(), "");
  EXPECT_EQ(defaults.GetUnit(), "mm");
  EXPECT_EQ(defaults.GetMode(), 0);
  EXPECT_EQ(defaults.GetResolution(), 0.0);
}

}  // namespace

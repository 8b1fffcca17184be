// The kernel layer on parts made in code: loading by content, models, assemblies and quilts,
// surfaces and their parameters, same-surface tests, and triangulations (outward, closed
// volume, vertices on the surface within the tolerance, edges under 1.25 steps).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "Granite.h"
#include "vdGraniteTestParts.h"

namespace fs = std::filesystem;
using vdgranitetest::Part;
using vdgranitetest::WritePart;

namespace {

class GraniteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = (fs::temp_directory_path() /
              ("vdgranite_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid())))
                 .string();
    // A folder left by an earlier process with the same id would mix old files into this test, so
    // it is cleared first.
    fs::remove_all(m_root);
    fs::create_directories(m_root);
  }
  void TearDown() override { fs::remove_all(m_root); }

  // Opening and reading are separate steps that can each fail; the caller sees a null handle in
  // both cases and tests just that.
  KHandle<KModel> Load(const std::string& path) {
    const KHandle<KSession> session = KGetSession();
    const KHandle<KStream> stream = session->OpenFileStream(path);
    if (!stream) return KHandle<KModel>();
    return session->LoadModel(stream, 1);
  }

  std::string m_root;
};

struct MeshFigures {
  // maxSurfaceDistance stays 0 unless Figures is given a ball radius, so a 0 there does not by
  // itself mean an exact fit.
  double volume = 0.0, maxEdge = 0.0, maxSurfaceDistance = 0.0;
  int triangles = 0;
};

// Volume of the body's triangles and, for a ball of radius r about the origin, how far the
// vertices lie from the sphere.
MeshFigures Figures(const KBodyTriangulation& result, double ballRadius = 0.0) {
  MeshFigures out;
  for (const KHandle<KFaceTriangulation>& face : result.GetFaceTriangulationList()) {
    const auto vertices = face->GetTriangulationVertexList();
    const auto facets = face->GetFacetList();
    for (int t = 0; t < facets.size(); ++t) {
      int idx[3];
      facets[t].GetTriangulationVertexIndices(idx);
      double p[3][3];
      for (int k = 0; k < 3; ++k) vertices[idx[k]].GetXYZ(p[k]);
      const double* a = p[0];
      const double* b = p[1];
      const double* c = p[2];
      // Each triangle spans a tetrahedron with the origin, whose signed volume is a · (b × c) / 6.
      // The corners (1,0,0), (0,1,0), (0,0,1) give 1/6, and swapping two of them gives -1/6. Over
      // a closed mesh the parts outside the body cancel, so the sum is the volume, positive when
      // the triangles wind outward.
      out.volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
                     a[2] * (b[0] * c[1] - b[1] * c[0])) /
                    6.0;
      for (int k = 0; k < 3; ++k) {
        const double* u = p[k];
        // The modulo closes the ring: the edges are 0-1, 1-2 and 2-0.
        const double* v = p[(k + 1) % 3];
        out.maxEdge = std::max(out.maxEdge, std::sqrt((u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1]) +
                                                      (u[2] - v[2]) * (u[2] - v[2])));
      }
      ++out.triangles;
    }
    // This goes over the face's vertex list and not its triangles, so a vertex that no triangle
    // uses is measured too.
    if (ballRadius > 0.0)
      for (int i = 0; i < vertices.size(); ++i) {
        double p[3];
        vertices[i].GetXYZ(p);
        out.maxSurfaceDistance =
            std::max(out.maxSurfaceDistance, std::fabs(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - ballRadius));
      }
  }
  return out;
}

}  // namespace

TEST_F(GraniteTest, FilesAreKnownByContentWhateverTheirName) {
  // The last argument picks the format: false writes STEP, true writes BREP. Both files here have
  // names that do not fit their content.
  WritePart(Part::kBox, m_root + "/bracket.prt.3", false);
  WritePart(Part::kBox, m_root + "/other.step", true);  // a BREP file named .step
  for (const char* name : {"/bracket.prt.3", "/other.step"}) {
    const KHandle<KModel> model = Load(m_root + name);
    ASSERT_TRUE(model) << name;
    EXPECT_FALSE(model->isKindOf(KAssembly::getClassRtti()));
    ASSERT_TRUE(model->GetSolidBody());
    EXPECT_EQ(model->GetSolidBody()->GetFaceList().size(), 6u);
    EXPECT_EQ(model->GetLengthUnit(), 1);
  }
  std::ofstream(m_root + "/text.step") << "hello\n";
  // Text that is no CAD format is turned away when the stream is opened, just like a missing file,
  // so LoadModel is not reached.
  EXPECT_FALSE(KGetSession()->OpenFileStream(m_root + "/text.step"));
  EXPECT_FALSE(KGetSession()->OpenFileStream(m_root + "/missing.step"));
  // A null stream gives a null model, so a failed open can be passed on without a crash.
  EXPECT_FALSE(KGetSession()->LoadModel(KHandle<KStream>(), 1));
}

TEST_F(GraniteTest, TruncatedFilesFailWithoutACrash) {
  for (const bool brep : {false, true}) {
    const std::string whole = m_root + (brep ? "/whole.brep" : "/whole.step");
    WritePart(Part::kHoledPlate, whole, brep);
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The cuts run from 1/32 to 31/32 of the file; for 3200 bytes that is 100, 200 and so on up to
    // 3100. The product is taken before the division, since k / 32 alone would be 0 each time.
    for (int k = 1; k < 32; ++k) {
      const std::string cut = m_root + "/cut";
      // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
      // Load opens the file.
      std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * k / 32);
      const KHandle<KModel> model = Load(cut);
      if (!model) continue;  // refused: fine
      // A model read from a cut file may lack faces but must triangulate or fail cleanly.
      const KHandle<KTriangulator> t = KGetTriangulator();
      t->SetPlanarTolerance(0.1);
      KHandle<KBody> body = model->GetSolidBody();
      // The result is not checked: the test passes if no call crashes or throws.
      if (body) t->TriangulateBody(body);
    }
  }
}

TEST_F(GraniteTest, AssembliesHaveOneComponentPerSolidAndShellsAreQuilts) {
  WritePart(Part::kThreeBoxes, m_root + "/three.step", false);
  const KHandle<KModel> model = Load(m_root + "/three.step");
  ASSERT_TRUE(model);
  ASSERT_TRUE(model->isKindOf(KAssembly::getClassRtti()));
  // isKindOf accepts base classes too: an assembly also counts as a model.
  EXPECT_TRUE(model->isKindOf(KModel::getClassRtti()));
  const KHandle<KAssembly> assembly = KAssembly::cast(model);
  ASSERT_TRUE(assembly);
  EXPECT_EQ(assembly->GetComponentList().size(), 3u);

  WritePart(Part::kShells, m_root + "/shells.brep", true);
  const KHandle<KModel> shells = Load(m_root + "/shells.brep");
  ASSERT_TRUE(shells);
  // A cast to the wrong kind gives a null handle, so it can stand in for an isKindOf test.
  EXPECT_FALSE(KAssembly::cast(shells));
  // Open shells bound no volume, so there is no solid body and the faces have to be reached
  // through the quilts.
  EXPECT_FALSE(shells->GetSolidBody());
  EXPECT_EQ(shells->GetQuiltList().size(), 2u);
  ASSERT_TRUE(shells->GetFirstQuilt());
  EXPECT_EQ(shells->GetFirstQuilt()->GetBody()->GetFaceList().size(), 1u);
}

TEST_F(GraniteTest, SurfacesTellTheirKindAndParameters) {
  WritePart(Part::kFillet, m_root + "/fillet.step", false);
  const KHandle<KModel> model = Load(m_root + "/fillet.step");
  ASSERT_TRUE(model);
  int planes = 0, cylinders = 0, tori = 0;
  for (const KHandle<KFace>& face : model->GetSolidBody()->GetFaceList()) {
    const KHandle<KSurface> s = face->GetSurface();
    ASSERT_TRUE(s);
    // The type value and the casts have to agree: each case checks that the cast fitting its kind
    // works before it reads parameters.
    switch (s->GetSurfaceType()) {
      case KSurface::kPlane:
        ++planes;
        EXPECT_TRUE(KPlane::cast(s));
        EXPECT_FALSE(KCylinder::cast(s));
        break;
      case KSurface::kCylinder: {
        ++cylinders;
        const KHandle<KCylinder> c = KCylinder::cast(s);
        ASSERT_TRUE(c);
        EXPECT_NEAR(c->GetRadius(), vdgranitetest::kBossRadius, 1e-9);
        double o[3], z[3];
        c->GetCsys()->GetOrigin(o);
        c->GetCsys()->GetZAxis(z);
        // The axis may run up or down the boss, so just the size of its z part is compared.
        EXPECT_NEAR(std::fabs(z[2]), 1.0, 1e-12);
        EXPECT_NEAR(o[0], 30.0, 1e-9);
        EXPECT_NEAR(o[1], 30.0, 1e-9);
        break;
      }
      case KSurface::kTorus: {
        ++tori;
        const KHandle<KTorus> t = KTorus::cast(s);
        ASSERT_TRUE(t);
        // R0 is the radius of the circle the tube's centre runs on and R1 that of the tube. A
        // fillet around the foot of the boss has its tube centre one fillet radius outside the
        // boss, hence the sum.
        EXPECT_NEAR(t->GetR0(), vdgranitetest::kBossRadius + vdgranitetest::kFilletRadius, 1e-9);
        EXPECT_NEAR(t->GetR1(), vdgranitetest::kFilletRadius, 1e-9);
        break;
      }
      default:
        ADD_FAILURE() << "surface type " << s->GetSurfaceType();
    }
  }
  // This is a lower bound, so a flat side split into several faces still passes; the curved faces
  // are counted exactly.
  EXPECT_GE(planes, 7);
  EXPECT_EQ(cylinders, 2);  // the boss's halves
  EXPECT_EQ(tori, 2);       // the fillet's halves
}

TEST_F(GraniteTest, ABallIsATorusWithoutACentreCircle) {
  WritePart(Part::kBall, m_root + "/ball.brep", true);
  const KHandle<KModel> model = Load(m_root + "/ball.brep");
  ASSERT_TRUE(model);
  const auto faces = model->GetSolidBody()->GetFaceList();
  // Stops the test before faces[0] and faces[1] are compared at the end.
  ASSERT_GE(faces.size(), 2u);
  for (const auto& face : faces) {
    const KHandle<KTorus> t = KTorus::cast(face->GetSurface());
    ASSERT_TRUE(t);
    // Compared without a tolerance: the zero is how a ball is told from a ring, and the ball's own
    // radius is in R1.
    EXPECT_EQ(t->GetR0(), 0.0);
    EXPECT_NEAR(t->GetR1(), vdgranitetest::kBallRadius, 1e-9);
  }
  EXPECT_TRUE(KSurfaceEvaluator::cast(faces[0]->GetSurface())->IsSameSurface(faces[1]->GetSurface()));
}

TEST_F(GraniteTest, SameSurfaceHoldsForHalvesOfOneHoleOnly) {
  WritePart(Part::kHoledPlate, m_root + "/plate.step", false);
  const KHandle<KModel> model = Load(m_root + "/plate.step");
  ASSERT_TRUE(model);
  std::vector<KHandle<KSurface>> cylinders, planes;
  for (const auto& face : model->GetSolidBody()->GetFaceList()) {
    const KHandle<KSurface> s = face->GetSurface();
    (s->GetSurfaceType() == KSurface::kCylinder ? cylinders : planes).push_back(s);
  }
  ASSERT_EQ(cylinders.size(), 2u);
  ASSERT_EQ(planes.size(), 6u);
  EXPECT_TRUE(KSurfaceEvaluator::cast(cylinders[0])->IsSameSurface(cylinders[1]));
  EXPECT_TRUE(KSurfaceEvaluator::cast(cylinders[0])->IsSameSurface(cylinders[0]));
  for (const auto& p : planes) EXPECT_FALSE(KSurfaceEvaluator::cast(cylinders[0])->IsSameSurface(p));
  int same = 0;
  // Six planes make 15 pairs. None may match, not even opposite sides, which are parallel but lie
  // in different places.
  for (std::size_t i = 0; i < planes.size(); ++i)
    for (std::size_t j = i + 1; j < planes.size(); ++j) same += KSurfaceEvaluator::cast(planes[i])->IsSameSurface(planes[j]);
  EXPECT_EQ(same, 0);
  // Casting a null handle gives a null handle, so a face without a surface needs no check before
  // the cast.
  EXPECT_FALSE(KSurfaceEvaluator::cast(KHandle<KSurface>()));
}

TEST_F(GraniteTest, TriangulationsAreOutwardClosedOnTheSurfaceAndWithinTheStep) {
  const double volume = WritePart(Part::kBall, m_root + "/ball.step", false);
  const KHandle<KModel> model = Load(m_root + "/ball.step");
  ASSERT_TRUE(model);
  const double sag = 0.02, step = 0.5;
  const KHandle<KTriangulator> t = KGetTriangulator();
  t->SetUDirMaxTriangleStepSize(step);
  t->SetVDirMaxTriangleStepSize(step);
  t->SetPlanarTolerance(sag);
  const KHandle<KBodyTriangulation> result = t->TriangulateBody(model->GetSolidBody());
  ASSERT_TRUE(result);
  const MeshFigures f = Figures(*result, vdgranitetest::kBallRadius);
  // The 0.5 percent allows for flat triangles cutting the corners of the round surface. A mesh
  // turned inside out would give about minus the volume and fail.
  EXPECT_NEAR(f.volume, volume, 0.005 * volume);  // positive: outward
  // The step is a target with some slack: at 0.5 the longest edge has to stay under 0.625.
  EXPECT_LT(f.maxEdge, 1.25 * step);
  EXPECT_LE(f.maxSurfaceDistance, sag);
  // Vertex normals point out of the ball.
  for (const auto& face : result->GetFaceTriangulationList()) {
    const auto vertices = face->GetTriangulationVertexList();
    for (int i = 0; i < vertices.size(); i += 7) {
      double p[3], n[3];
      vertices[i].GetXYZ(p);
      vertices[i].GetFaceNormal(n);
      // For a point on the ball, p · n divided by the radius is the cosine between the normal and
      // the outward direction. Above 0.99 means within about 8 degrees; an inward normal would
      // give about -1.
      EXPECT_GT((p[0] * n[0] + p[1] * n[1] + p[2] * n[2]) / vdgranitetest::kBallRadius, 0.99);
    }
  }
  // Without a step the mesher alone decides: fewer, longer edges.
  const KHandle<KTriangulator> coarse = KGetTriangulator();
  coarse->SetPlanarTolerance(sag);
  const MeshFigures g = Figures(*coarse->TriangulateBody(model->GetSolidBody()));
  // Both runs use the same sag, so the difference in count comes from the step alone.
  EXPECT_LT(g.triangles, f.triangles);
  EXPECT_NEAR(g.volume, volume, 0.005 * volume);
}

TEST_F(GraniteTest, ACavityFacesIntoTheVoid) {
  const double volume = WritePart(Part::kCavity, m_root + "/cavity.brep", true);
  const KHandle<KModel> model = Load(m_root + "/cavity.brep");
  ASSERT_TRUE(model);
  const KHandle<KTriangulator> t = KGetTriangulator();
  t->SetPlanarTolerance(0.02);
  const KHandle<KBodyTriangulation> result = t->TriangulateBody(model->GetSolidBody());
  ASSERT_TRUE(result);
  // The void counts as negative volume just if its triangles face into it. Were they turned the
  // other way, it would be added and the sum would be too large.
  EXPECT_NEAR(Figures(*result).volume, volume, 0.005 * volume);
  for (const auto& face : result->GetFaceTriangulationList()) {
    // The void's wall is the part with torus surfaces, the kind a ball reports; the flat outer
    // faces are passed over.
    if (face->GetFace()->GetSurface()->GetSurfaceType() != KSurface::kTorus) continue;
    double p[3], n[3];
    face->GetTriangulationVertexList()[0].GetXYZ(p);
    face->GetTriangulationVertexList()[0].GetFaceNormal(n);
    // Out of the material is towards the void's centre.
    EXPECT_LT((p[0] - 20) * n[0] + (p[1] - 20) * n[1] + (p[2] - 20) * n[2], 0.0);
  }
}

TEST_F(GraniteTest, ATriangulatorWithoutAUsableToleranceOrBodyAnswersNothing) {
  WritePart(Part::kBox, m_root + "/box.step", false);
  const KHandle<KModel> model = Load(m_root + "/box.step");
  // NaN needs its own care: every ordering comparison with it is false, so a plain check for tol
  // <= 0 would let it through. Infinity passes that check as well.
  for (double tol : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    const KHandle<KTriangulator> t = KGetTriangulator();
    t->SetPlanarTolerance(tol);
    EXPECT_FALSE(t->TriangulateBody(model->GetSolidBody()));
  }
  const KHandle<KTriangulator> t = KGetTriangulator();
  t->SetPlanarTolerance(0.1);
  // The tolerance is usable here, so the null answer comes from the null body alone.
  EXPECT_FALSE(t->TriangulateBody(KHandle<KBody>()));
}

TEST_F(GraniteTest, HandlesShareAndReleaseTheirObject) {
  KHandle<KCsys> a;
  {
    const double o[3] = {1, 2, 3}, x[3] = {2, 0, 0}, y[3] = {0, 3, 0}, z[3] = {0, 0, 4};
    KHandle<KCsys> b(new KCsys(o, x, y, z));
    // The count is kept in the object itself: one handle gives 1, the assignment below makes it 2,
    // and it falls back to 1 when b leaves the block. The object then lives on through a.
    EXPECT_EQ(b->RefCount(), 1);
    a = b;
    EXPECT_EQ(a->RefCount(), 2);
  }
  EXPECT_EQ(a->RefCount(), 1);
  // The axes were given with lengths 2, 3 and 4; Normalize brings them to unit length in place, so
  // z goes from (0, 0, 4) to (0, 0, 1).
  a->Normalize();
  double z[3], x[3];
  a->GetZAxis(z);
  a->GetXAxis(x);
  EXPECT_DOUBLE_EQ(z[2], 1.0);
  EXPECT_DOUBLE_EQ(x[0], 1.0);
  // A handle to the base type shares the same object, and cast looks at the object's real class:
  // KCsys works, KTorus gives null.
  const KHandle<KObject> asObject(a);
  EXPECT_TRUE(KCsys::cast(asObject));
  EXPECT_FALSE(KTorus::cast(asObject));
}

TEST_F(GraniteTest, EveryTriangleOfAConvexSolidFacesAwayFromItsCentre) {
  // Faces through the origin add nothing to a volume: each triangle is checked on its own, on
  // boxes away from the origin, read from STEP and BREP.
  for (const bool brep : {false, true}) {
    const std::string path = m_root + (brep ? "/three.brep" : "/three.step");
    WritePart(Part::kThreeBoxes, path, brep);
    const KHandle<KAssembly> assembly = KAssembly::cast(Load(path));
    ASSERT_TRUE(assembly);
    int b = 0;
    for (const KHandle<KComponent>& component : assembly->GetComponentList()) {
      // The centres lie at x = 5, 25 and 45, so the check relies on the components coming in that
      // order; a different order would fail it.
      const double centre[3] = {20.0 * b + 5.0, 5.0, 5.0};
      ++b;
      const KHandle<KTriangulator> t = KGetTriangulator();
      t->SetPlanarTolerance(0.1);
      t->SetUDirMaxTriangleStepSize(3.0);
      t->SetVDirMaxTriangleStepSize(3.0);
      const KHandle<KBodyTriangulation> result = t->TriangulateBody(component->GetBody());
      ASSERT_TRUE(result);
      int checked = 0;
      for (const auto& face : result->GetFaceTriangulationList()) {
        const auto vertices = face->GetTriangulationVertexList();
        const auto facets = face->GetFacetList();
        for (int i = 0; i < facets.size(); ++i) {
          int idx[3];
          facets[i].GetTriangulationVertexIndices(idx);
          double p[3][3];
          for (int k = 0; k < 3; ++k) vertices[idx[k]].GetXYZ(p[k]);
          const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
          const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
          // The cross product of two edges gives the normal that the winding implies. Corners
          // (10,0,0), (10,10,0), (10,0,10) give (100, 0, 0).
          const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
          const double out[3] = {p[0][0] - centre[0], p[0][1] - centre[1], p[0][2] - centre[2]};
          // From the centre (5, 5, 5) to the first of those corners is (5, -5, -5), so the product
          // is 500; with two corners swapped it is -500. On a convex solid the centre lies behind
          // each face, so any corner serves.
          EXPECT_GT(n[0] * out[0] + n[1] * out[1] + n[2] * out[2], 0.0) << (brep ? "brep" : "step");
          double normal[3];
          // The stored normal is checked apart from the winding, because the two could disagree.
          vertices[idx[0]].GetFaceNormal(normal);
          EXPECT_GT(normal[0] * out[0] + normal[1] * out[1] + normal[2] * out[2], 0.0);
          ++checked;
        }
      }
      // Six faces need at least 12 triangles, so more than 12 shows that the step of 3 split them
      // further and that the loops did not run empty.
      EXPECT_GT(checked, 12);
    }
  }
}

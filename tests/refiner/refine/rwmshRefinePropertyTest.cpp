// Properties of whole runs on random patches: the refined triangulation is a manifold with the
// input's orientation, area and outline, and its long edges are only those the algorithm leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "api/rwmshInterface.h"
#include "mesh/rwmshGeometry.h"
#include "refine/rwmshRefineRun.h"
#include "rwmshTestPatch.h"

namespace {

using rwmshtest::Patch;

struct Rotation {
  double m[3][3];
  void Apply(double* p, const double* shift) const {
    const double x = p[0], y = p[1], z = p[2];
    for (int i = 0; i < 3; ++i) p[i] = m[i][0] * x + m[i][1] * y + m[i][2] * z + shift[i];
  }
};

Rotation RandomRotation(std::mt19937& rng) {
  std::uniform_real_distribution<double> angle(-3.14159, 3.14159);
  const double a = angle(rng), b = angle(rng), c = angle(rng);
  const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c),
               sc = std::sin(c);
  // Rz(a) Ry(b) Rx(c)
  return Rotation{{{ca * cb, ca * sb * sc - sa * cc, ca * sb * cc + sa * sc},
                   {sa * cb, sa * sb * sc + ca * cc, sa * sb * cc - ca * sc},
                   {-sb, cb * sc, cb * cc}}};
}

// What the observer saw of one run.
struct RunWatch {
  double target = 0.0;
  int levelsWithoutSplitsAndLongEdges = 0;  // must stay 0
  int longEdgesNotExplained = 0;            // must stay 0
  int longEdgesAllowed = 0;                 // short-flagged, or made by the last swaps
  int brokenFaces = 0;
  int staleAngles = 0;    // a face's kept corner angle that differs from its corners' angle
  int staleRefusals = 0;  // an edge's kept refusal naming other outer edges than its faces have
  std::map<const rwmshEdge*, std::pair<const rwmshVertex*, const rwmshVertex*>> beforeLastSwaps;

  void operator()(const rwmshRefiner& refiner, rwmshRefiner::Event event, int level, int splits) {
    const rwmshMesh& mesh = refiner.Mesh();
    if (event == rwmshRefiner::Event::LevelSplit) {
      beforeLastSwaps.clear();
      if (splits != 0) return;
      // A level that splits nothing has no long edge left but short-flagged ones.
      for (int i = 0; i < mesh.EdgeCount(); ++i) {
        const rwmshEdge* e = mesh.Edge(i);
        if (!e->Has(rwmshFlag::Short) && e->Length() >= 1.25 * target) ++levelsWithoutSplitsAndLongEdges;
        beforeLastSwaps[e] = {e->Start(), e->End()};
      }
      return;
    }
    ASSERT_LT(level, 100);
    ASSERT_EQ(0, splits);
    for (int i = 0; i < mesh.EdgeCount(); ++i) {
      const rwmshEdge* e = mesh.Edge(i);
      if (e->Length() < 1.25 * target) continue;
      const auto before = beforeLastSwaps.at(e);
      if (e->Has(rwmshFlag::Short) || before.first != e->Start() || before.second != e->End())
        ++longEdgesAllowed;
      else
        ++longEdgesNotExplained;
    }
    for (int i = 0; i < mesh.EdgeCount(); ++i) {
      const rwmshEdge* e = mesh.Edge(i);
      if (e->m_refusedOuter[0] < 0) continue;
      rwmshEdge *a0, *b0, *a1, *b1;
      e->m_f[0]->OtherEdges(e, a0, b0);
      e->m_f[1]->OtherEdges(e, a1, b1);
      const int outer[4] = {a0->Index(), b0->Index(), a1->Index(), b1->Index()};
      if (!std::equal(outer, outer + 4, e->m_refusedOuter)) ++staleRefusals;
    }
    for (int i = 0; i < mesh.FaceCount(); ++i) {
      const rwmshFace* f = mesh.Face(i);
      for (int k = 0; k < 3; ++k) {
        const double kept = f->m_angle[k];
        if (!std::isnan(kept) && kept != rwmshGeom::AngleAt(f->m_c[k]->m_pos, f->m_c[(k + 1) % 3]->m_pos,
                                                            f->m_c[(k + 2) % 3]->m_pos))
          ++staleAngles;
      }
      for (int k = 0; k < 3; ++k) {
        const rwmshEdge* e = f->m_e[k];
        if (!e->HasVertex(f->m_c[k]) || !e->HasVertex(f->m_c[(k + 1) % 3]) ||
            (e->m_f[0] != f && e->m_f[1] != f) || f->m_ei[k] != e->Index())
          ++brokenFaces;
      }
    }
  }
};

TEST(RefinerProperties, RandomPatchesStayManifoldOrientedAndWithinTheTarget) {
  int allowedTotal = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const bool planar = seed % 2 == 0;
    const bool moved = seed % 3 != 0;
    const int nx = std::uniform_int_distribution<int>(1, 6)(rng);
    const int ny = std::uniform_int_distribution<int>(1, 6)(rng);
    const double cell = std::uniform_real_distribution<double>(0.5, 3.0)(rng);
    const double target = cell * std::uniform_real_distribution<double>(0.12, 1.5)(rng);
    Patch in = rwmshtest::RandomGridPatch(rng, planar, cell, nx, ny);
    double up[3] = {0, 0, 1};
    if (moved) {
      const Rotation r = RandomRotation(rng);
      const double shift[3] = {std::uniform_real_distribution<double>(-100, 100)(rng), 5.0, -20.0};
      for (std::size_t i = 0; i < in.points.size(); i += 3) r.Apply(&in.points[i], shift);
      const double none[3] = {0, 0, 0};
      r.Apply(up, none);
    }

    RunWatch watch;
    watch.target = target;
    rwmshTriangulation3d rin = in.Record();
    rwmshTriangulation3d* out = nullptr;
    testing::internal::CaptureStdout();
    const int result = rwmshRunRefinement(
        rin, target, &out, 0, [&watch](const rwmshRefiner& r, rwmshRefiner::Event e, int level, int splits) {
          watch(r, e, level, splits);
        });
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(1, result);
    const Patch refined = rwmshtest::FromRecord(*out);
    rwmshDeleteTriangulation(out);

    EXPECT_EQ(0, watch.levelsWithoutSplitsAndLongEdges);
    EXPECT_EQ(0, watch.longEdgesNotExplained);
    EXPECT_EQ(0, watch.brokenFaces);
    EXPECT_EQ(0, watch.staleAngles);
    EXPECT_EQ(0, watch.staleRefusals);
    allowedTotal += watch.longEdgesAllowed;

    // The input points come first, unchanged.
    ASSERT_GE(refined.points.size(), in.points.size());
    EXPECT_TRUE(std::equal(in.points.begin(), in.points.end(), refined.points.begin()));
    EXPECT_GE(refined.triangles.size(), in.triangles.size());

    const auto edgesIn = rwmshtest::ReportEdges(in);
    const auto edges = rwmshtest::ReportEdges(refined);
    EXPECT_FALSE(edges.degenerateTriangle);
    EXPECT_FALSE(edges.nonManifoldEdge);
    EXPECT_FALSE(edges.inconsistentEdge);
    // The outline is split, never moved or swapped.
    EXPECT_NEAR(edgesIn.boundaryLength, edges.boundaryLength, 1e-9 * edgesIn.boundaryLength);

    // Area: exact up to rounding on a plane; swaps across creases of at most 2 degrees change it
    // a little on the bump.
    const double areaIn = rwmshtest::TotalArea(in);
    EXPECT_NEAR(areaIn, rwmshtest::TotalArea(refined), (planar ? 1e-9 : 2e-3) * areaIn);
    if (planar && !moved) {
      for (std::size_t i = 2; i < refined.points.size(); i += 3) ASSERT_EQ(0.0, refined.points[i]);
    }

    // Orientation: every triangle still faces up (the bump is gentle).
    for (std::size_t t = 0; t < refined.triangles.size() / 3; ++t) {
      const double* a = &refined.points[3 * refined.triangles[3 * t]];
      const double* b = &refined.points[3 * refined.triangles[3 * t + 1]];
      const double* c = &refined.points[3 * refined.triangles[3 * t + 2]];
      const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      ASSERT_GT(n[0] * up[0] + n[1] * up[1] + n[2] * up[2], 0.0) << "triangle " << t;
    }
  }
  RecordProperty("longEdgesAllowed", allowedTotal);
}

// Degenerate input handled cleanly: zero-area triangles, repeated points and points on an edge.
TEST(RefinerProperties, DegenerateTrianglesRefineWithoutBreakingTheMesh) {
  struct Case {
    const char* name;
    std::vector<double> points;
    std::vector<int> triangles;
  };
  const Case cases[] = {
      {"collinear triangle", {0, 0, 0, 2, 0, 0, 4, 0, 0}, {0, 1, 2}},
      {"third corner at the long edge's midpoint", {0, 0, 0, 4, 0, 0, 2, 0, 0}, {0, 1, 2}},
      {"flat triangle beside a good one", {0, 0, 0, 4, 0, 0, 2, 1e-9, 0, 2, -3, 0}, {0, 2, 1, 1, 3, 0}},
      {"repeated points", {0, 0, 0, 3, 0, 0, 0, 3, 0, 3, 0, 0, 3, 3, 0}, {0, 1, 2, 3, 4, 2}},
  };
  for (const Case& c : cases) {
    for (int mode = 0; mode < 2; ++mode) {
      SCOPED_TRACE(std::string(c.name) + (mode ? " mode 1" : " mode 0"));
      Patch in;
      in.points = c.points;
      in.triangles = c.triangles;
      const auto r = rwmshtest::Refine(in, 0.7, mode);
      if (r.result == 0) continue;  // refused is clean too
      const auto edges = rwmshtest::ReportEdges(r.output);
      EXPECT_FALSE(edges.degenerateTriangle);
      EXPECT_FALSE(edges.nonManifoldEdge);
      EXPECT_FALSE(edges.inconsistentEdge);
      EXPECT_NEAR(rwmshtest::TotalArea(in), rwmshtest::TotalArea(r.output), 1e-9);
      for (double x : r.output.points) EXPECT_TRUE(std::isfinite(x));
    }
  }
}

}  // namespace

namespace {

// Each triangle as its corner coordinates, rotated so that the smallest corner comes first
// (orientation kept), with the x coordinates shifted by `dx`.
std::multiset<std::vector<double>> TriangleKeys(const Patch& p, double minX, double maxX, double dx) {
  std::multiset<std::vector<double>> keys;
  for (std::size_t t = 0; t < p.triangles.size() / 3; ++t) {
    std::vector<std::vector<double>> c;
    for (int k = 0; k < 3; ++k) {
      const double* q = &p.points[3 * p.triangles[3 * t + k]];
      c.push_back({q[0] + dx, q[1], q[2]});
    }
    if (c[0][0] - dx < minX || c[0][0] - dx > maxX) continue;
    const int first = static_cast<int>(std::min_element(c.begin(), c.end()) - c.begin());
    std::vector<double> key;
    for (int k = 0; k < 3; ++k) key.insert(key.end(), c[(first + k) % 3].begin(), c[(first + k) % 3].end());
    keys.insert(key);
  }
  return keys;
}

// Two copies side by side, shifted by a power of two so that every difference and midpoint is
// computed exactly alike, refine to two copies of the one refinement.
TEST(RefinerProperties, TwoSeparateCopiesRefineLikeOne) {
  Patch one;
  for (double p : {0.0, 0.0, 0.0, 200.0, 0.0, 0.0, 200.0, 100.0, 0.0, 0.0, 100.0, 0.0, 90.0, 40.0, 0.0})
    one.points.push_back(p);
  one.triangles = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
  Patch two = one;
  for (int i = 0; i < 5; ++i) two.AddPoint(one.points[3 * i] + 1024.0, one.points[3 * i + 1], 0.0);
  for (int t : one.triangles) two.triangles.push_back(t + 5);

  const auto a = rwmshtest::Refine(one, 9.0, 0);
  const auto b = rwmshtest::Refine(two, 9.0, 0);
  ASSERT_EQ(1, a.result);
  ASSERT_EQ(1, b.result);
  EXPECT_EQ(2 * a.output.triangles.size(), b.output.triangles.size());
  EXPECT_EQ(2 * a.output.points.size(), b.output.points.size());
  const auto keysOne = TriangleKeys(a.output, -1.0, 201.0, 0.0);
  EXPECT_EQ(keysOne, TriangleKeys(b.output, -1.0, 201.0, 0.0));
  EXPECT_EQ(keysOne, TriangleKeys(b.output, 1023.0, 1225.0, -1024.0));
}

}  // namespace

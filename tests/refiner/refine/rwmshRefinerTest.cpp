#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mesh/rwmshGeometry.h"
#include "refine/rwmshRefiner.h"

namespace {

// A refiner filled with triangles over given points, ready for MarkEdges.
class RefinerSteps : public testing::Test {
 protected:
  void Fill(const std::vector<std::vector<double>>& points, const std::vector<std::vector<int>>& triangles) {
    for (const auto& p : points) v.push_back(refiner.AddVertex(p.data()));
    for (const auto& t : triangles) ASSERT_EQ(0, refiner.AddTriangle(v[t[0]], v[t[1]], v[t[2]]));
    refiner.Mesh().ReleaseVertexEdgeLists();
  }
  rwmshEdge* EdgeBetween(int a, int b) {
    for (int i = 0; i < refiner.Mesh().EdgeCount(); ++i) {
      rwmshEdge* e = refiner.Mesh().Edge(i);
      if (e->HasVertex(v[a]) && e->HasVertex(v[b])) return e;
    }
    return nullptr;
  }
  double RefineQuietly(int mode) {
    testing::internal::CaptureStdout();
    const double r = refiner.Refine(mode);
    lines = testing::internal::GetCapturedStdout();
    return r;
  }
  rwmshRefiner refiner;
  std::vector<rwmshVertex*> v;
  std::string lines;
};

TEST_F(RefinerSteps, CheckSplitByLength) {
  struct Case {
    double length;  // in targets
    int split;
    bool isShort;
  };
  const Case cases[] = {{1.3, 1, false}, {1.25, 1, false}, {1.2, 0, false}, {1.0, 0, false}, {0.9, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    rwmshRefiner r;
    const double p0[3] = {0, 0, 0}, p1[3] = {c.length, 0, 0}, p2[3] = {0, 0.5, 0};
    ASSERT_EQ(0, r.AddTriangle(r.AddVertex(p0), r.AddVertex(p1), r.AddVertex(p2)));
    rwmshEdge* e = r.Mesh().Edge(0);
    EXPECT_EQ(c.split, e->CheckSplit(1.0));
    EXPECT_EQ(c.split == 1, e->Has(rwmshFlag::Split));
    EXPECT_EQ(c.isShort, e->Has(rwmshFlag::Short));
  }
}

TEST_F(RefinerSteps, MarksBoundaryEdgesAndCreasesOnly) {
  // Two faces folded by 3 degrees along the x axis, one more face flat beside the first.
  const double fold = 3.0 * rwmshGeom::kDegToRad;
  Fill({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -std::cos(fold), -std::sin(fold)}, {1.5, 1, 0}},
       {{0, 1, 2}, {1, 0, 3}, {1, 4, 2}});
  refiner.SetTarget(10.0);
  EXPECT_EQ(6, refiner.MarkEdges(0));  // five boundary edges and the crease
  EXPECT_TRUE(EdgeBetween(0, 1)->Has(rwmshFlag::Refine));
  EXPECT_FALSE(EdgeBetween(0, 1)->Has(rwmshFlag::Boundary));
  EXPECT_FALSE(EdgeBetween(1, 2)->Has(rwmshFlag::Refine));  // flat
  EXPECT_TRUE(EdgeBetween(0, 2)->Has(rwmshFlag::Refine | rwmshFlag::Boundary));
}

TEST_F(RefinerSteps, FoldedFacesAreRefusedInModeZeroOnly) {
  // Normals at 120 degrees: dot product -0.5.
  const double phi = 60.0 * rwmshGeom::kDegToRad;
  Fill({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, std::cos(phi), std::sin(phi)}}, {{0, 1, 2}, {1, 0, 3}});
  const rwmshEdge* e = EdgeBetween(0, 1);
  EXPECT_NEAR(-0.5, rwmshGeom::Dot(e->m_f[0]->m_n, e->m_f[1]->m_n), 1e-12);
  EXPECT_EQ(-1, refiner.MarkEdges(0));
  EXPECT_EQ(5, refiner.MarkEdges(1));
}

TEST_F(RefinerSteps, InconsistentOrientationIsRefusedInBothModes) {
  Fill({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -1, 0}}, {{0, 1, 2}, {0, 1, 3}});
  EXPECT_EQ(-1, refiner.MarkEdges(0));
  EXPECT_EQ(-1, refiner.MarkEdges(1));
}

TEST_F(RefinerSteps, OnlyOneEdgeOfAFaceIsSplitPerLevelAndMarkedEdgesGoFirst) {
  // A square of side 4 cut along its diagonal, target 1: every edge is long.
  Fill({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{0, 1, 2}, {0, 2, 3}});
  refiner.SetTarget(1.0);
  ASSERT_EQ(4, refiner.MarkEdges(0));
  rwmshEdge* diagonal = EdgeBetween(0, 2);
  EXPECT_FALSE(diagonal->Has(rwmshFlag::Refine));
  EXPECT_EQ(2, refiner.SplitLongEdges());
  // The inner edge lost to the boundary edges and is untouched.
  EXPECT_TRUE(diagonal->HasVertex(v[0]) && diagonal->HasVertex(v[2]));
  EXPECT_EQ(4, refiner.Mesh().FaceCount());
  EXPECT_EQ(6, refiner.Mesh().VertexCount());
}

TEST_F(RefinerSteps, SplitKeepsOrientationAndHandsMarksToTheNewHalf) {
  Fill({{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, -1, 0}}, {{0, 1, 2}, {1, 0, 3}});
  refiner.SetTarget(1.0);
  refiner.MarkEdges(0);
  rwmshEdge* inner = EdgeBetween(0, 1);
  inner->Set(rwmshFlag::Refine);
  const double mid[3] = {1, 0, 0};
  rwmshVertex* m = refiner.Mesh().NewVertex(mid);
  rwmshEdge* newEdges[3];
  rwmshFace* newFaces[2];
  inner->Split(m, refiner.Mesh(), newEdges, newFaces);
  EXPECT_EQ(m, inner->End());
  EXPECT_TRUE(newEdges[2]->Has(rwmshFlag::Refine));
  EXPECT_EQ(m, newEdges[2]->Start());
  EXPECT_EQ(v[1], newEdges[2]->End());
  // Every edge with two faces is run in opposite directions by them, and no face normal flipped.
  for (int i = 0; i < refiner.Mesh().EdgeCount(); ++i) {
    const rwmshEdge* e = refiner.Mesh().Edge(i);
    if (e->m_f[1] != nullptr) {
      EXPECT_EQ(0, e->IsOrientationInconsistent()) << i;
    }
    EXPECT_EQ(e->End(), e->m_f[0]->NextCorner(e->Start())) << i;
  }
  for (int i = 0; i < refiner.Mesh().FaceCount(); ++i) EXPECT_EQ(1.0, refiner.Mesh().Face(i)->m_n[2]);
  EXPECT_EQ(4, refiner.Mesh().FaceCount());
  EXPECT_EQ(v[0], refiner.Mesh().Face(0)->m_c[0]);
  EXPECT_EQ(m, refiner.Mesh().Face(0)->m_c[1]);
  EXPECT_EQ(v[2], refiner.Mesh().Face(0)->m_c[2]);
  EXPECT_EQ(m, refiner.Mesh().Face(2)->m_c[0]);
  EXPECT_EQ(v[1], refiner.Mesh().Face(2)->m_c[1]);
}

TEST_F(RefinerSteps, FlatSquareSwapsItsDiagonalOnceOnEqualAngles) {
  Fill({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
  refiner.SetTarget(10.0);
  refiner.MarkEdges(0);
  rwmshEdge* diagonal = EdgeBetween(0, 2);
  EXPECT_FALSE(diagonal->Has(rwmshFlag::Refine));
  RefineQuietly(0);
  EXPECT_TRUE(diagonal->HasVertex(v[1]) && diagonal->HasVertex(v[3]));
  EXPECT_FALSE(refiner.Mesh().IsSwapCandidate(diagonal));
  const rwmshFace* f0 = refiner.Mesh().Face(0);
  const rwmshFace* f1 = refiner.Mesh().Face(1);
  EXPECT_EQ((std::vector<rwmshVertex*>{v[3], v[1], v[2]}), (std::vector<rwmshVertex*>(f0->m_c, f0->m_c + 3)));
  EXPECT_EQ((std::vector<rwmshVertex*>{v[0], v[1], v[3]}), (std::vector<rwmshVertex*>(f1->m_c, f1->m_c + 3)));
  // No candidate left: a second swap pass would swap it back.
  refiner.SwapEdges(10);
  EXPECT_TRUE(diagonal->HasVertex(v[1]) && diagonal->HasVertex(v[3]));
}

TEST_F(RefinerSteps, AShortEdgeStaysUnsplitAfterASwapLengthensIt) {
  // A kite whose short diagonal (0.9 targets) makes a flat, obtuse triangle; the swap replaces it
  // by the long diagonal (1.26 targets), which keeps the short mark.
  Fill({{0, 0, 0}, {0.9, 0, 0}, {0.45, 0.1, 0}, {0.45, -1.16, 0}}, {{0, 1, 2}, {1, 0, 3}});
  refiner.SetTarget(1.0);
  ASSERT_EQ(4, refiner.MarkEdges(0));
  rwmshEdge* diagonal = EdgeBetween(0, 1);
  RefineQuietly(0);
  EXPECT_TRUE(diagonal->HasVertex(v[2]) && diagonal->HasVertex(v[3]));
  EXPECT_TRUE(diagonal->Has(rwmshFlag::Short));
  EXPECT_NEAR(1.26, diagonal->Length(), 1e-12);
  EXPECT_EQ(0, refiner.SplitLongEdges());
  EXPECT_EQ(2, refiner.Mesh().FaceCount());
}

TEST_F(RefinerSteps, APillowOfTwoFacesIsNeverSwapped) {
  // Two faces on the same three corners, facing away from each other: every edge has both faces.
  // Its angles would allow a swap, which would give each face one corner twice.
  Fill({{0, 0, 0}, {1, 0, 0}, {0.5, 0.1, 0}}, {{0, 1, 2}, {1, 0, 2}});
  refiner.SetTarget(10.0);
  ASSERT_EQ(-1, refiner.MarkEdges(0));
  ASSERT_EQ(0, refiner.MarkEdges(1));
  RefineQuietly(1);
  for (int i = 0; i < 2; ++i) {
    const rwmshFace* f = refiner.Mesh().Face(i);
    EXPECT_TRUE(f->m_c[0] != f->m_c[1] && f->m_c[1] != f->m_c[2] && f->m_c[2] != f->m_c[0]) << i;
  }
}

TEST_F(RefinerSteps, ASwapNeverDuplicatesAnExistingEdge) {
  // A closed, flat trapezoid pillow: top (0,1,2)+(0,2,3), bottom (1,0,3)+(1,3,2). The long rim edge
  // 0-1 faces obtuse angles on both sides, so its angles ask for the swap to 2-3, which is
  // already the opposite rim edge.
  Fill({{0, 0, 0}, {2, 0, 0}, {1.2, 0.2, 0}, {0.8, 0.2, 0}}, {{0, 1, 2}, {0, 2, 3}, {1, 0, 3}, {1, 3, 2}});
  refiner.SetTarget(10.0);
  ASSERT_EQ(0, refiner.MarkEdges(1));
  RefineQuietly(1);
  std::vector<int> edgesPerPair(16, 0), facesPerPair(16, 0);
  for (int i = 0; i < refiner.Mesh().EdgeCount(); ++i) {
    const int a = refiner.Mesh().Edge(i)->Start()->Index(), b = refiner.Mesh().Edge(i)->End()->Index();
    ASSERT_NE(a, b);
    ++edgesPerPair[4 * std::min(a, b) + std::max(a, b)];
  }
  for (int i = 0; i < refiner.Mesh().FaceCount(); ++i) {
    const rwmshFace* f = refiner.Mesh().Face(i);
    for (int k = 0; k < 3; ++k) {
      const int a = f->m_c[k]->Index(), b = f->m_c[(k + 1) % 3]->Index();
      ++facesPerPair[4 * std::min(a, b) + std::max(a, b)];
    }
  }
  for (int pair = 0; pair < 16; ++pair) {
    EXPECT_LE(edgesPerPair[pair], 1) << pair;
    EXPECT_LE(facesPerPair[pair], 2) << pair;
  }
}

TEST_F(RefinerSteps, GrowthStopsAtTheElementLimit) {
  Fill({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
  refiner.SetTarget(0.01);
  refiner.SetElementLimit(200);
  refiner.MarkEdges(0);
  RefineQuietly(0);
  EXPECT_TRUE(refiner.GrowthCapped());
  EXPECT_LT(refiner.Mesh().VertexCount(), 200);
  EXPECT_LT(refiner.Mesh().EdgeCount(), 200);
  EXPECT_LT(refiner.Mesh().FaceCount(), 200);
  EXPECT_GT(refiner.Mesh().FaceCount(), 20);
}

TEST_F(RefinerSteps, SliverLineUsesTheStreamsDefaultDoubleFormat) {
  // 120 faces of which 3 are slivers, as isolated triangles.
  std::vector<std::vector<double>> points;
  std::vector<std::vector<int>> triangles;
  for (int i = 0; i < 120; ++i) {
    const double x = 10.0 * i;
    const double h = i < 3 ? 0.01 : 0.8;
    points.insert(points.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x + 0.5, h, 0}});
    triangles.push_back({3 * i, 3 * i + 1, 3 * i + 2});
  }
  Fill(points, triangles);
  testing::internal::CaptureStdout();
  EXPECT_DOUBLE_EQ(0.025, refiner.SliverRatio());
  EXPECT_EQ("Total faces: 120 Slivers: 3(2.5 %)\n", testing::internal::GetCapturedStdout());
}

}  // namespace

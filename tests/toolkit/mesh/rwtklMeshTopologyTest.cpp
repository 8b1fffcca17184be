#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "mesh/rwtkl3DEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibBodyTestShapes.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {

using rwtkltest::ForEachFacet;
using rwtkltest::MakeBox;

bool HasVertex(const rwtklLibFacet* f, const rwtklLibVertex* v) {
  return f->Vertex(0) == v || f->Vertex(1) == v || f->Vertex(2) == v;
}

TEST(MeshTopology, TwelveFacetCube) {
  auto body = MakeBox(1);
  EXPECT_EQ(body->GetVertexCount(), 8);
  EXPECT_EQ(body->GetFacetCount(), 12);
  ForEachFacet(*body, [&](rwtklLibFacet* f) {
    for (int k = 0; k < 3; ++k) {
      rwtklLibFacet* n = f->GetNeighbour(k);
      ASSERT_NE(n, nullptr) << "facet " << f->GetId() << " neighbour " << k;
      // Neighbour k lies across the edge opposite vertex k.
      EXPECT_TRUE(HasVertex(n, f->Vertex((k + 1) % 3)));
      EXPECT_TRUE(HasVertex(n, f->Vertex((k + 2) % 3)));
      EXPECT_TRUE(n->IsNeighbour(f));  // a closed two-manifold: links are mutual
      EXPECT_NE(n, f);
    }
    // The normal points into the box.
    double c[3], nrm[3];
    f->GetCentroid(c);
    f->GetNormal(nrm);
    for (int i = 0; i < 3; ++i) {
      const double inside = c[i] + 0.1 * nrm[i];
      EXPECT_GT(inside, -1e-12);
      EXPECT_LT(inside, 1 + 1e-12);
    }
    EXPECT_TRUE(f->IsOnFaceBorder());
  });
  for (int i = 0; i < body->GetVertexCount(); ++i) {
    EXPECT_GE(body->GetVertex(i)->GetFacetCount(), 3);
    EXPECT_LE(body->GetVertex(i)->GetFacetCount(), 6);
  }
}

// Faces 0..5 are -z, +z, -y, +y, -x, +x: each borders every face but itself and its opposite.
TEST(MeshTopology, NeighbourFacesOfTheCube) {
  for (int n : {1, 3}) {
    auto body = MakeBox(n);
    for (int i = 0; i < 6; ++i) {
      rwtklLibFace* face = body->GetFace(i);
      const int opposite = i ^ 1;
      std::set<int> ids;
      for (int k = 0; k < face->GetNeighbourFaceCount(); ++k) ids.insert(face->GetNeighbourFace(k)->GetId());
      EXPECT_EQ(face->GetNeighbourFaceCount(), 4) << "face " << i;
      std::set<int> expected;
      for (int k = 0; k < 6; ++k)
        if (k != i && k != opposite) expected.insert(k);
      EXPECT_EQ(ids, expected) << "face " << i;
      EXPECT_FALSE(face->IsNeighbourFace(face));
      EXPECT_FALSE(face->IsNeighbourFace(body->GetFace(opposite)));
    }
  }
}

TEST(MeshTopology, FacetsInsideAFaceAreNotOnItsBorder) {
  auto body = MakeBox(3);
  EXPECT_EQ(body->GetVertexCount(), 6 * 9 + 2);
  rwtklLibFace* top = body->GetFace(1);
  // Quad (1, 1) of the 3 x 3 grid is the centre one: facets 8 and 9 of the face.
  for (int k : {8, 9}) {
    rwtklLibFacet* centre = top->GetFacet(k);
    EXPECT_FALSE(centre->IsOnFaceBorder());
    EXPECT_FALSE(centre->HasForeignNeighbour());
    EXPECT_FALSE(centre->TouchesFace(body->GetFace(2)));
  }
  rwtklLibFacet* corner = top->GetFacet(0);  // touches -y and -x at the corner (0, 0, 1)
  EXPECT_TRUE(corner->IsOnFaceBorder());
  EXPECT_TRUE(corner->TouchesFace(body->GetFace(2)));
  EXPECT_TRUE(corner->TouchesFace(body->GetFace(4)));
  EXPECT_FALSE(corner->TouchesFace(top));
  EXPECT_FALSE(corner->TouchesFace(body->GetFace(0)));
}

TEST(MeshTopology, FacetAcrossAnEdgeAndItsApex) {
  auto body = MakeBox(1);
  rwtklLibFacet* f = body->GetFace(0)->GetFacet(0);
  rwtklLibVertex* apex = nullptr;
  for (int k = 0; k < 3; ++k) {
    rwtklLibVertex* a = f->Vertex((k + 1) % 3);
    rwtklLibVertex* b = f->Vertex((k + 2) % 3);
    rwtklLibFacet* across = f->GetFacetAcrossEdgeWithApex(a, b, &apex);
    EXPECT_EQ(across, f->GetNeighbour(k));
    ASSERT_NE(apex, nullptr);
    EXPECT_TRUE(HasVertex(across, apex));
    EXPECT_NE(apex, a);
    EXPECT_NE(apex, b);
    EXPECT_EQ(f->GetSharedEdge(across), f->GetEdges()[(k + 1) % 3]);
    EXPECT_NE(f->GetSharedVertex(across), nullptr);
  }
  EXPECT_EQ(f->GetFacetAcrossEdge(nullptr, f->Vertex(0)), nullptr);
}

// The orientation check flags a triangle wound the wrong way round; on a finely split box only
// that triangle, on the coarse cube also its partner on the same face (whose surroundings are
// dominated by the flipped one), never a facet of another face.
struct FlipCase {
  const char* name;
  int n;
  int flipId;
  std::vector<int> flagged;
};

class OrientationCheck : public ::testing::TestWithParam<FlipCase> {};

TEST_P(OrientationCheck, FindsTheFlippedFacet) {
  const FlipCase& c = GetParam();
  auto body = MakeBox(c.n, 1.0, nullptr, c.flipId);
  body->CheckOrientations();
  std::vector<int> flagged;
  ForEachFacet(*body, [&](rwtklLibFacet* f) {
    if (f->GetValue() == -2.0) flagged.push_back(f->GetId());
  });
  EXPECT_EQ(flagged, c.flagged);
  // A reset keeps the finding.
  body->ResetFacets();
  int stillFlagged = 0;
  ForEachFacet(*body, [&](rwtklLibFacet* f) { stillFlagged += f->GetValue() == -2.0 ? 1 : 0; });
  EXPECT_EQ(stillFlagged, static_cast<int>(c.flagged.size()));
}

INSTANTIATE_TEST_SUITE_P(Table, OrientationCheck,
                         ::testing::Values(FlipCase{"NothingFlipped", 3, -1, {}},
                                           FlipCase{"CoarseCube", 1, 2, {2, 3}},
                                           // 18 facets per face; facet 18 + 8 is in the centre of face 1.
                                           FlipCase{"CentreOfAFinerBox", 3, 26, {26}}),
                         [](const ::testing::TestParamInfo<FlipCase>& info) { return std::string(info.param.name); });

TEST(MeshTopology, OpenEdgesHaveNoNeighbours) {
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {1, 1, 0}, d[3] = {0, 1, 0};
  rwtklLibFacet* f0 = body.AddTriangle(face, a, b, c, 0);
  rwtklLibFacet* f1 = body.AddTriangle(face, a, c, d, 1);
  rwtklLibFace* lonely = body.AddFace(1, 0);
  const double e[3] = {5, 5, 5}, f[3] = {6, 5, 5}, g[3] = {5, 6, 5};
  rwtklLibFacet* alone = body.AddTriangle(lonely, e, f, g, 2);
  body.BuildTopology();
  int open = 0;
  for (int k = 0; k < 3; ++k) {
    open += f0->GetNeighbour(k) == nullptr;
    open += f1->GetNeighbour(k) == nullptr;
    EXPECT_EQ(alone->GetNeighbour(k), nullptr);
  }
  EXPECT_EQ(open, 4);
  EXPECT_TRUE(f0->IsNeighbour(f1));
  EXPECT_EQ(face->GetNeighbourFaceCount(), 0);
  EXPECT_EQ(lonely->GetNeighbourFaceCount(), 0);
  EXPECT_TRUE(f0->HasForeignNeighbour());
}

// Three facets on one edge (a, b): the neighbour across it is the first other facet in a's list,
// so the links need not be mutual.
TEST(MeshTopology, ThreeFacetsOnOneEdge) {
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  rwtklLibVertex* a = body.AddVertex(0, 0, 0, 0);
  rwtklLibVertex* b = body.AddVertex(1, 0, 0, 0);
  rwtklLibVertex* c = body.AddVertex(0.5, 1, 0, 0);
  rwtklLibVertex* d = body.AddVertex(0.5, -1, 0, 0);
  rwtklLibVertex* e = body.AddVertex(0.5, 0, 1, 0);
  rwtklLibFacet* f0 = face->AddFacet(a, b, c, 0, 0);
  rwtklLibFacet* f1 = face->AddFacet(b, a, d, 1, 0);
  rwtklLibFacet* f2 = face->AddFacet(a, b, e, 2, 0);
  body.BuildTopology();
  EXPECT_EQ(f0->GetNeighbour(2), f1);  // across (a, b): a's list is f0, f1, f2
  EXPECT_EQ(f1->GetNeighbour(2), f0);  // across (b, a): b's list is f0, f1, f2
  EXPECT_EQ(f2->GetNeighbour(2), f0);
  EXPECT_FALSE(f0->IsNeighbour(f2));
  EXPECT_EQ(f0->GetSharedEdge(f2), f2->GetEdges()[0]);  // one edge object for (a, b)
  EXPECT_EQ(a->GetFacetCount(), 3);
}

TEST(MeshTopology, RebuildingGivesTheSameLinks) {
  auto body = MakeBox(2);
  std::vector<rwtklLibFacet*> before;
  ForEachFacet(*body, [&](rwtklLibFacet* f) {
    for (int k = 0; k < 3; ++k) before.push_back(f->GetNeighbour(k));
  });
  body->BuildTopology();
  std::vector<rwtklLibFacet*> after;
  ForEachFacet(*body, [&](rwtklLibFacet* f) {
    for (int k = 0; k < 3; ++k) after.push_back(f->GetNeighbour(k));
  });
  EXPECT_EQ(before, after);
  for (int i = 0; i < body->GetVertexCount(); ++i) EXPECT_LE(body->GetVertex(i)->GetFacetCount(), 6);
  EXPECT_EQ(body->GetFace(0)->GetNeighbourFaceCount(), 4);
}

// Duplicate triangles (the same three points in two faces, and twice within one face) share
// vertices and edges; building, checking and destroying such a body must leave no facet
// pointer behind (run under AddressSanitizer in CI).
TEST(MeshTopology, DuplicateTrianglesAndTheirBodyDestroyedCleanly) {
  for (int order = 0; order < 2; ++order) {
    auto body = std::make_unique<rwtklLibBody>(0, 0);
    rwtklLibFace* first = body->AddFace(0, 0);
    rwtklLibFace* second = body->AddFace(1, 0);
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0}, d[3] = {1, 1, 0};
    int id = 0;
    rwtklLibFace* faces[2] = {order ? second : first, order ? first : second};
    for (rwtklLibFace* face : faces) {
      body->AddTriangle(face, a, b, c, id++);
      body->AddTriangle(face, b, d, c, id++);
    }
    body->AddTriangle(first, a, b, c, id++);  // a third copy
    body->BuildTopology();
    body->CheckOrientations();
    body->BuildTopology();
    EXPECT_EQ(body->GetVertexCount(), 4);
    EXPECT_EQ(body->GetVertex(0)->GetFacetCount(), 3);
    rwtklLibFacet* f = first->GetFacet(0);
    EXPECT_TRUE(f->IsCoincident(second->GetFacet(0)));
    EXPECT_NE(f->GetNeighbour(0), nullptr);
    body.reset();
  }
}

}  // namespace

namespace {

// The hit facet of a bottom facet is the top facet whose edge lies on x = 0 (the second of the
// 12-facet cube's top face); the sphere's contact point lies on that edge or inside the facet.
struct NeighbourFaceCase {
  const char* name;
  double rayOrigin[3];
  int hitFace;  // face of the hit facet
  bool expected;
};

class HitsNeighbourFace : public ::testing::TestWithParam<NeighbourFaceCase> {};

TEST_P(HitsNeighbourFace, OfTheBottomFace) {
  const NeighbourFaceCase& c = GetParam();
  auto body = MakeBox(1);
  rwtklLibFace* bottom = body->GetFace(0);
  rwtklLibFacet* a = bottom->GetFacet(0);
  rwtklLibFacet* hit = body->GetFace(c.hitFace)->GetFacet(1);
  a->SetRayOrigin(c.rayOrigin);
  a->SetValue(1.0);
  a->SetHitFacet(hit);
  EXPECT_EQ(a->HitsNeighbourFaceOf(bottom), c.expected);
  a->SetHitFacet(nullptr);
  EXPECT_FALSE(a->HitsNeighbourFaceOf(bottom));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HitsNeighbourFace,
    ::testing::Values(
        // The side face -y borders the bottom face.
        NeighbourFaceCase{"HitOnANeighbourFace", {0.5, 0.5, 0}, 2, true},
        // The top face does not; the contact point inside the top facet finds no edge.
        NeighbourFaceCase{"HitInsideTheOppositeFace", {0.2, 0.6, 0}, 1, false},
        // Beyond x = 0 the contact point is on the top facet's edge shared with the -x face,
        // which borders the bottom face.
        NeighbourFaceCase{"ContactOnTheEdgeToANeighbour", {-0.5, 0.5, 0}, 1, true}),
    [](const ::testing::TestParamInfo<NeighbourFaceCase>& info) { return std::string(info.param.name); });

// A facet of the -x face two rows below the top edge fires a ray that ends on the edge x = 0,
// z = 1 between a top facet (the hit) and the -x facet below it. The hit is near the edge of
// the own neighbourhood exactly when that -x facet stands around the firing facet's vertices.
TEST(MeshTopology, HitNearEdgeThroughTheHitFacetsNeighbour) {
  auto body = MakeBox(3);
  rwtklLibFace* top = body->GetFace(1);
  rwtklLibFace* side = body->GetFace(4);  // -x
  // The hit: a top facet with an edge on x = 0, and its neighbour n across that edge.
  rwtklLibFacet* hit = nullptr;
  rwtklLibFacet* n = nullptr;
  for (int k = 0; k < top->GetFacetCount() && !hit; ++k) {
    rwtklLibFacet* f = top->GetFacet(k);
    for (int e = 0; e < 3; ++e) {
      rwtklLibFacet* across = f->GetNeighbour(e);
      if (across && across->GetFace() == side) {
        hit = f;
        n = across;
      }
    }
  }
  ASSERT_NE(hit, nullptr);
  rwtkl3DEdge* edge = hit->GetSharedEdge(n);
  ASSERT_NE(edge, nullptr);
  double a[3], b[3];
  edge->GetVertexA()->GetPosition(a);
  edge->GetVertexB()->GetPosition(b);
  const double target[3] = {0, (a[1] + b[1]) / 2, 1};
  int checked[2] = {0, 0};
  for (int k = 0; k < side->GetFacetCount(); ++k) {
    rwtklLibFacet* f = side->GetFacet(k);
    if (f->InVertexRing(hit)) continue;  // hits around the own vertices are decided directly
    const bool nAround = f->InVertexRing(n);
    const double origin[3] = {-1, target[1], target[2]};  // the normal is +x
    f->SetRayOrigin(origin);
    f->SetValue(1.0);
    f->SetHitFacet(hit);
    EXPECT_EQ(f->HitNearEdge(0), nAround) << "facet " << f->GetId();
    ++checked[nAround ? 1 : 0];
  }
  EXPECT_GT(checked[0], 0);
  EXPECT_GT(checked[1], 0);
}

TEST(MeshTopology, HitsAcrossTheBorderAndSharedHitFaces) {
  auto body = MakeBox(3);
  rwtklLibFace* bottom = body->GetFace(0);
  rwtklLibFace* top = body->GetFace(1);
  rwtklLibFacet* corner = bottom->GetFacet(0);  // has a neighbour on another face
  rwtklLibFacet* centre = bottom->GetFacet(8);
  corner->SetValue(1.0);
  corner->SetHitFacet(top->GetFacet(0));
  centre->SetValue(1.0);
  centre->SetHitFacet(top->GetFacet(8));
  EXPECT_TRUE(corner->HasForeignNeighbour() || corner->IsOnFaceBorder());
  EXPECT_EQ(corner->HitsAcrossBorder(), corner->HasForeignNeighbour());
  EXPECT_FALSE(centre->HitsAcrossBorder());
  EXPECT_TRUE(corner->SharesHitFace(centre));
  centre->SetHitFacet(body->GetFace(2)->GetFacet(0));
  EXPECT_FALSE(corner->SharesHitFace(centre));
  EXPECT_FALSE(corner->SharesHitFace(top->GetFacet(0)));  // another face
  centre->SetHitFacet(nullptr);
  EXPECT_FALSE(corner->SharesHitFace(centre));
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "mesh/rwtkl3DEdge.h"
#include "mesh/rwtklKdTreeHash.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibBodyTestShapes.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {

struct MergeCase {
  const char* name;
  double p[3];
  double q[3];
  bool merge;
};

class VertexMerging : public ::testing::TestWithParam<MergeCase> {};

// Within one body the tolerance is strict and per axis; it applies across faces too, since the
// body, not the face, merges the points.
TEST_P(VertexMerging, PointsWithinToleranceOnEveryAxisBecomeOneVertex) {
  const MergeCase& c = GetParam();
  rwtklLibBody body(0, 0);
  rwtklLibVertex* a = body.AddVertex(c.p[0], c.p[1], c.p[2], 0);
  rwtklLibVertex* b = body.AddVertex(c.q[0], c.q[1], c.q[2], 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a == b, c.merge);
  EXPECT_EQ(body.GetVertexCount(), c.merge ? 1 : 2);
  EXPECT_EQ(a->GetIndex(), 0);
  if (!c.merge) {
    EXPECT_EQ(b->GetIndex(), 1);
  }
  double pos[3];
  b->GetPosition(pos);
  // A merged point takes the first vertex's position.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pos[i], c.merge ? c.p[i] : c.q[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VertexMerging,
    ::testing::Values(MergeCase{"NineMillionthsApart", {0, 0, 0}, {0.000009, 0, 0}, true},
                      MergeCase{"TenMillionthsApartIsNotStrictlyWithin", {0, 0, 0}, {0.00001, 0, 0}, false},
                      MergeCase{"AlongZ", {1, 2, 3}, {1, 2, 3.0000099}, true},
                      MergeCase{"DiagonalEachAxisWithin", {5, 5, 5}, {5.000009, 4.999991, 5.000009}, true},
                      MergeCase{"OneAxisBeyond", {5, 5, 5}, {5.000009, 5.000015, 5}, false},
                      MergeCase{"FifteenMillionthsApart", {0, 0, 0}, {0, 0.000015, 0}, false},
                      MergeCase{"Negative", {-7, -7, -7}, {-7.000009, -7, -7}, true}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

struct AcrossFacesCase {
  const char* name;
  double b2[3];  // the second face's copies of the shared corners b = (1, 0, 0), c = (1, 1, 0)
  double c2[3];
  bool merge;
};

class MergingAcrossFaces : public ::testing::TestWithParam<AcrossFacesCase> {};

// The body, not the face, merges the points: facets of two faces whose corners lie within the
// tolerance share vertices and become neighbours, and their faces neighbour faces.
TEST_P(MergingAcrossFaces, DecidesWhetherTheFacesBorderEachOther) {
  const AcrossFacesCase& c = GetParam();
  rwtklLibBody body(0, 0);
  rwtklLibFace* left = body.AddFace(0, 0);
  rwtklLibFace* right = body.AddFace(1, 0);
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, cc[3] = {1, 1, 0}, d[3] = {2, 0.5, 0};
  rwtklLibFacet* f0 = body.AddTriangle(left, a, b, cc, 0);
  rwtklLibFacet* f1 = body.AddTriangle(right, c.b2, d, c.c2, 1);
  ASSERT_NE(f0, nullptr);
  ASSERT_NE(f1, nullptr);
  body.BuildTopology();
  EXPECT_EQ(body.GetVertexCount(), c.merge ? 4 : 6);
  EXPECT_EQ(f0->IsNeighbour(f1), c.merge);
  EXPECT_EQ(f1->IsNeighbour(f0), c.merge);
  EXPECT_EQ(left->IsNeighbourFace(right), c.merge);
  EXPECT_EQ(right->IsNeighbourFace(left), c.merge);
  int open = 0;
  for (int i = 0; i < 3; ++i) open += f0->GetNeighbour(i) == nullptr;
  EXPECT_EQ(open, c.merge ? 2 : 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MergingAcrossFaces,
    ::testing::Values(AcrossFacesCase{"WithinTolerance", {1.000009, 0.000004, 0}, {0.999995, 1.000009, 0}, true},
                      AcrossFacesCase{"FifteenMillionthsApart", {1.000015, 0, 0}, {1.000015, 1, 0}, false}),
    [](const ::testing::TestParamInfo<AcrossFacesCase>& info) { return std::string(info.param.name); });

// The hash files a point in every leaf whose widened box holds it, so merging does not depend
// on where the split planes fell: here the first point lies in the overlap of the two children
// of the root split (z = 0) and the second only in the upper child.
TEST(VertexMerging, PointsStraddlingASplitPlaneStillMerge) {
  rwtklLibBody body(0, 0);
  // Eleven points from z = -15 to 15 split the root at z = 0.
  for (int i = 0; i < 6; ++i) body.AddVertex(0.1 * i, 0.5, -10.0 - i, 0);
  for (int i = 0; i < 5; ++i) body.AddVertex(0.1 * i, 0.5, 11.0 + i, 0);
  rwtklLibVertex* u = body.AddVertex(3.0, 4.0, 1.0e-5, 0);
  rwtklLibVertex* v = body.AddVertex(3.0, 4.0, 1.6e-5, 0);
  EXPECT_EQ(u, v);
  EXPECT_EQ(body.GetVertexCount(), 12);
}

TEST(VertexMerging, ManyPointsMergeWithTheirJitteredCopies) {
  // A grid of points merged again after a sub-tolerance jitter: every copy finds its original,
  // whatever the tree's shape after thousands of splits.
  rwtklLibBody body(0, 0);
  std::vector<rwtklLibVertex*> originals;
  const int n = 24;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) originals.push_back(body.AddVertex(i * 0.37 - 4, j * 0.41 - 5, k * 0.29 - 3, 0));
  ASSERT_EQ(body.GetVertexCount(), n * n * n);
  int index = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) {
        const double jitter = ((index * 7919) % 19 - 9) * 1e-6;  // within +-9e-6
        rwtklLibVertex* v = body.AddVertex(i * 0.37 - 4 + jitter, j * 0.41 - 5 - jitter, k * 0.29 - 3 + jitter, 0);
        EXPECT_EQ(v, originals[static_cast<size_t>(index)]) << "point " << index;
        ++index;
      }
  EXPECT_EQ(body.GetVertexCount(), n * n * n);
  for (int i = 0; i < body.GetVertexCount(); ++i) EXPECT_EQ(body.GetVertex(i)->GetIndex(), i);
}

struct BadPointCase {
  const char* name;
  double x, y, z;
};

// Non-finite points and points beyond the +-1e12 the hash and the grids index.
class NonFinitePoints : public ::testing::TestWithParam<BadPointCase> {};

TEST_P(NonFinitePoints, AreRefusedAndRegisterNothing) {
  const BadPointCase& c = GetParam();
  rwtklLibBody body(0, 0);
  EXPECT_EQ(body.AddVertex(c.x, c.y, c.z, 0), nullptr);
  EXPECT_EQ(body.GetVertexCount(), 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  const double p[3] = {c.x, c.y, c.z}, q[3] = {1, 0, 0}, r[3] = {0, 1, 0};
  EXPECT_EQ(body.AddTriangle(face, q, r, p, 0), nullptr);
  EXPECT_EQ(face->GetFacetCount(), 0);
  EXPECT_EQ(face->AddVertex(c.x, c.y, c.z, 0), nullptr);
  EXPECT_EQ(face->GetFaceVertexCount(), 0);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Table, NonFinitePoints,
                         ::testing::Values(BadPointCase{"NaNx", kNaN, 0, 0}, BadPointCase{"NaNz", 0, 0, kNaN},
                                           BadPointCase{"PlusInfinity", kInf, 0, 0},
                                           BadPointCase{"MinusInfinityY", 0, -kInf, 0},
                                           BadPointCase{"BeyondTheLimitX", 2e12, 0, 0},
                                           BadPointCase{"FarBeyondTheLimitY", 0, -5e15, 1},
                                           BadPointCase{"LargestFiniteZ", 0, 0, 1e308}),
                         [](const ::testing::TestParamInfo<BadPointCase>& info) { return std::string(info.param.name); });

TEST(VertexMerging, PointsUpToTheLimitAreRegisteredAndMerged) {
  rwtklLibBody body(0, 0);
  rwtklLibVertex* near = body.AddVertex(1, 2, 3, 0);
  rwtklLibVertex* far = body.AddVertex(1e12, 0, 0, 0);
  rwtklLibVertex* farther = body.AddVertex(0, -1e12, 1e12, 0);
  ASSERT_NE(far, nullptr);
  ASSERT_NE(farther, nullptr);
  EXPECT_EQ(body.GetVertexCount(), 3);
  EXPECT_EQ(far->GetIndex(), 1);
  EXPECT_EQ(body.AddVertex(1e12, 0, 0, 0), far);
  EXPECT_EQ(body.AddVertex(1, 2, 3, 0), near);
  EXPECT_EQ(body.AddVertex(1.0000001e12, 0, 0, 0), nullptr);
  EXPECT_EQ(body.GetVertexCount(), 3);
}

TEST(rwtklKdTreeHash, ElevenPointsSplitTheRootOnceAndAPointOnThePlaneLiesInBoth) {
  rwtklKdTreeHash hash(1e-5);
  hash.SetLeafCapacity(10);
  std::vector<rwtklLibVertex*> vertices;
  // The points spread most along z, from -6 to 6: the split plane is z = 0, six points below,
  // five above.
  for (int i = 0; i < 11; ++i) {
    const double z = i < 6 ? -1.0 - i : i - 4.0;
    vertices.push_back(new rwtklLibVertex(i, 0, z, i, 0));
  }
  for (int i = 0; i < 10; ++i) hash.Insert(vertices[static_cast<size_t>(i)]);
  EXPECT_EQ(hash.GetLeafCount(), 1);
  hash.Insert(vertices[10]);
  EXPECT_EQ(hash.GetLeafCount(), 2);
  rwtklLibVertex onPlane(5, 0, 0, 11, 0);
  hash.Insert(&onPlane);
  EXPECT_EQ(hash.CountLeavesHolding(&onPlane), 2);
  EXPECT_EQ(hash.CountLeavesHolding(vertices[0]), 1);
  const double p[3] = {5.000005, 0, -0.000005};
  EXPECT_EQ(hash.Find(p), &onPlane);
  const double q[3] = {10.0, 0, 6.0};
  EXPECT_EQ(hash.Find(q), vertices[10]);
  hash.Clear();
  EXPECT_EQ(hash.Find(q), nullptr);
  for (rwtklLibVertex* v : vertices) delete v;
}

TEST(rwtklKdTreeHash, ClusteredPointsDoNotSplitForever) {
  // Points on a grid just wider than the tolerance: none merge, and the leaves stop splitting once
  // the overlap of the children no longer separates them.
  rwtklKdTreeHash hash(1e-5);
  hash.SetLeafCapacity(10);
  std::vector<rwtklLibVertex*> vertices;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      for (int k = 0; k < 8; ++k) {
        const double p[3] = {i * 1.2e-5, j * 1.2e-5, k * 1.2e-5};
        ASSERT_EQ(hash.Find(p), nullptr);
        vertices.push_back(new rwtklLibVertex(p[0], p[1], p[2], static_cast<int>(vertices.size()), 0));
        hash.InsertFound(vertices.back());
      }
  for (rwtklLibVertex* v : vertices) EXPECT_EQ(hash.Find(v->Position()), v);
  hash.Clear();
  for (rwtklLibVertex* v : vertices) delete v;
}

TEST(rwtklKdTreeHash, RootGrowsToFarPointsAndKeepsMerging) {
  rwtklLibBody body(0, 0);
  const double points[][3] = {{0, 0, 0}, {5e5, 0, 0}, {0, -3e11, 7}, {1, 2, 3}, {-2e9, 4e9, -1e10}};
  rwtklLibVertex* made[5];
  for (int i = 0; i < 5; ++i) made[i] = body.AddVertex(points[i][0], points[i][1], points[i][2], 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(body.AddVertex(points[i][0] + 9e-6, points[i][1] - 9e-6, points[i][2], 0), made[i]) << i;
    EXPECT_NE(body.AddVertex(points[i][0] + 1.1e-5, points[i][1], points[i][2], 0), made[i]) << i;
  }
  EXPECT_EQ(body.GetVertexCount(), 10);
}

// The tree follows the points, not the +-1e12 limit: a box of a thousand points one unit apart
// needs a few dozen levels, not the hundred and more of halving the limit box down to them.
TEST(rwtklKdTreeHash, DepthFollowsTheModel) {
  rwtklKdTreeHash hash(1e-5);
  hash.SetLeafCapacity(10);
  std::vector<rwtklLibVertex*> vertices;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      for (int k = 0; k < 10; ++k) {
        vertices.push_back(new rwtklLibVertex(100.0 + i, -50.0 + j, 3.0 + k, static_cast<int>(vertices.size()), 0));
        hash.Insert(vertices.back());
      }
  EXPECT_LT(hash.GetDepth(), 40);
  EXPECT_GT(hash.GetLeafCount(), 50);
  for (rwtklLibVertex* v : vertices) EXPECT_EQ(hash.Find(v->Position()), v);
  hash.Clear();
  for (rwtklLibVertex* v : vertices) delete v;
}

TEST(rwtklLibVertex, EdgeIsMadeOnceAndListedAtBothEnds) {
  rwtklLibVertex a(0, 0, 0, 0, 0), b(1, 0, 0, 1, 0), c(0, 1, 0, 2, 0);
  int existed = -1;
  rwtkl3DEdge* ab = a.GetEdge(&b, &existed);
  ASSERT_NE(ab, nullptr);
  EXPECT_EQ(existed, 0);
  EXPECT_EQ(ab->GetVertexA(), &a);
  EXPECT_EQ(ab->GetVertexB(), &b);
  EXPECT_EQ(ab->GetValue(), -1.0);
  EXPECT_EQ(a.GetEdge(&b, &existed), ab);
  EXPECT_EQ(existed, 1);
  EXPECT_EQ(b.GetEdge(&a, &existed), ab);  // either order
  EXPECT_EQ(existed, 1);
  rwtkl3DEdge* ac = a.GetEdge(&c, &existed);
  EXPECT_NE(ac, ab);
  EXPECT_EQ(a.GetEdgeCount(), 2);
  EXPECT_EQ(b.GetEdgeCount(), 1);
  b.RemoveEdge(&a);  // deletes ab and unlists it at both ends
  EXPECT_EQ(a.GetEdgeCount(), 1);
  EXPECT_EQ(b.GetEdgeCount(), 0);
  b.RemoveEdge(&a);  // nothing left to remove
  EXPECT_EQ(a.GetEdgeCount(), 1);
  a.RemoveEdge(&c);
  EXPECT_EQ(a.GetEdgeCount(), 0);
  EXPECT_EQ(c.GetEdgeCount(), 0);
}

TEST(rwtklLibVertex, CoincidenceBoxAndPosition) {
  rwtklLibVertex v(1, 2, 3, 7, 42);
  rwtklLibVertex near(1.000009, 2, 2.999991, 8, 0);
  rwtklLibVertex off(1.00001, 2, 3, 9, 0);
  EXPECT_TRUE(v.IsCoincident(&v));
  EXPECT_TRUE(v.IsCoincident(&near));
  EXPECT_FALSE(v.IsCoincident(&off));
  EXPECT_FALSE(v.IsCoincident(nullptr));
  const double box[6] = {1.000005, 0, 0, 5, 5, 5};  // x min just above, widened by 1e-5
  EXPECT_TRUE(v.IsInBox(box));
  const double farBox[6] = {1.00002, 0, 0, 5, 5, 5};
  EXPECT_FALSE(v.IsInBox(farBox));
  double b[6];
  v.GetBox(b);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[3], 1);
  EXPECT_EQ(b[2], 3);
  EXPECT_EQ(b[5], 3);
  EXPECT_EQ(v.GetIndex(), 7);
  EXPECT_EQ(v.GetUserValue(), 42);
  EXPECT_EQ(v.GetValue(), -1.0);
  const double shift[3] = {1, 1, 1};
  v.Translate(shift);
  double p[3];
  v.GetPosition(p);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[2], 2);
  v.SetPosition(nullptr);
  v.GetPosition(p);
  EXPECT_EQ(p[1], 1);
}

// Two triangles on one corner at the origin, areas 0.5 and 1.5.
struct CornerFan {
  rwtklLibBody body{0, 0};
  rwtklLibFacet* small = nullptr;
  rwtklLibFacet* large = nullptr;
  rwtklLibVertex* corner = nullptr;
  CornerFan() {
    rwtklLibFace* face = body.AddFace(0, 0);
    rwtklLibVertex* o = body.AddVertex(0, 0, 0, 0);
    small = face->AddFacet(o, body.AddVertex(1, 0, 0, 0), body.AddVertex(0, 1, 0, 0), 0, 0);
    large = face->AddFacet(o, body.AddVertex(-3, 0, 0, 0), body.AddVertex(0, -1, 0, 0), 1, 0);
    body.BuildTopology();
    corner = o;
  }
};

struct MeanCase {
  const char* name;
  double smallValue;
  double largeValue;
  double mean;
};

class VertexMeanValue : public ::testing::TestWithParam<MeanCase> {};

TEST_P(VertexMeanValue, IsAreaWeightedOverComputedFacets) {
  const MeanCase& c = GetParam();
  CornerFan fan;
  fan.small->SetValue(c.smallValue);
  fan.large->SetValue(c.largeValue);
  EXPECT_DOUBLE_EQ(fan.corner->GetMeanValue(), c.mean);
}

INSTANTIATE_TEST_SUITE_P(Table, VertexMeanValue,
                         ::testing::Values(MeanCase{"NotComputed", -1, -1, 0}, MeanCase{"Contact", 0, 0, 0},
                                           MeanCase{"NoResultAndSkipped", -2, -3, 0},
                                           MeanCase{"Weighted", 2, 4, 3.5}, MeanCase{"OneComputed", 2, -1, 2},
                                           MeanCase{"ToleranceIsNotAbove", 1e-5, 4, 4}),
                         [](const ::testing::TestParamInfo<MeanCase>& info) { return std::string(info.param.name); });

TEST(rwtklLibVertex, FacetListClampsLikeACursorAndNormalIsTheMean) {
  CornerFan fan;
  EXPECT_EQ(fan.corner->GetFacetCount(), 2);
  EXPECT_EQ(fan.corner->GetFacet(0), fan.small);
  EXPECT_EQ(fan.corner->GetFacet(1), fan.large);
  EXPECT_EQ(fan.corner->GetFacet(-4), fan.small);
  EXPECT_EQ(fan.corner->GetFacet(9), fan.large);
  double n[3];
  fan.corner->GetNormal(n);
  double fn[3];
  fan.small->GetNormal(fn);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(n[i], fn[i], 1e-12);  // both facets lie in z = 0
  EXPECT_TRUE(fan.corner->HasOnlyGoodFacets());
  rwtklLibVertex lonely(5, 5, 5, 9, 0);
  EXPECT_EQ(lonely.GetFacet(0), nullptr);
  lonely.GetNormal(n);
  EXPECT_EQ(n[0], 0);
  EXPECT_EQ(n[2], 0);
}

TEST(rwtklLibVertex, HasOnlyGoodFacetsFailsNextToASliver) {
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  rwtklLibVertex* o = body.AddVertex(0, 0, 0, 0);
  rwtklLibFacet* sliver = face->AddFacet(o, body.AddVertex(10, 0, 0, 0), body.AddVertex(5, 0.1, 0, 0), 0, 0);
  ASSERT_TRUE(sliver->IsBad());
  body.BuildTopology();
  EXPECT_FALSE(o->HasOnlyGoodFacets());
}

// Removal from a vertex's facet list goes by identity: with duplicate triangles on the same
// points, removing one must leave the other listed (a position test would unlist the first
// one found and leave a pointer to the removed facet behind).
TEST(rwtklLibVertex, RemovingADuplicateFacetKeepsTheOtherListed) {
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
  rwtklLibFacet* first = body.AddTriangle(face, a, b, c, 0);
  rwtklLibFacet* second = body.AddTriangle(face, a, b, c, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  body.BuildTopology();
  for (int i = 0; i < 3; ++i) {
    rwtklLibVertex* v = body.GetVertex(i);
    ASSERT_EQ(v->GetFacetCount(), 2);
    v->RemoveFacet(second);
    EXPECT_EQ(v->GetFacetCount(), 1);
    EXPECT_EQ(v->GetFacet(0), first);
    v->AddFacet(second);
    v->RemoveFacet(first);
    EXPECT_EQ(v->GetFacet(0), second);
    v->AddFacet(first);
  }
}

}  // namespace

/*
 * Checks single facets: their geometry, the rays and spheres measured from them, the flags drawn
 * from those results, and their relations to facets nearby. Most tests build a tiny body, call
 * BuildTopology once the facets are in place, then set values and hit facets by hand, so no
 * measuring run is needed. Values of -1, -2 and -3 are markers, and several tests depend on how
 * each one is treated. Normals point into the material, which decides what counts as a hit, a
 * visible facet or a cut.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mesh/rwtkl3DEdge.h"
#include "mesh/rwtklFaceSurface.h"
#include "mesh/rwtklFacetRayRecord.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibBodyTestShapes.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {

// Goes to AddFacet directly, so the corners keep the given order and the normal follows the
// right-hand rule over p0, p1, p2; AddTriangle would reverse them. C++ does not fix the order in
// which the three AddVertex calls run, so tests must not rely on the body's vertex indices here.
rwtklLibFacet* AddStored(rwtklLibBody& body, rwtklLibFace* face, const double* p0, const double* p1,
                         const double* p2, int id) {
  return face->AddFacet(body.AddVertex(p0[0], p0[1], p0[2], 0), body.AddVertex(p1[0], p1[1], p1[2], 0),
                        body.AddVertex(p2[0], p2[1], p2[2], 0), id, 0);
}

// A triangle with its expected measures. It is bad when the longest edge squared, divided by the
// area, is above 60. The unit right triangle gives 2 / 0.5 = 4. Collinear corners have area 0 and
// a zero normal, and count as bad.
struct GeometryCase {
  const char* name;
  double p0[3], p1[3], p2[3];  // stored order
  double normal[3];
  double area;
  double longest;
  bool bad;
};

class FacetGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(FacetGeometry, NormalAreaCentroidAndQuality) {
  const GeometryCase& c = GetParam();
  rwtklLibBody body(0, 0);
  rwtklLibFacet* f = AddStored(body, body.AddFace(0, 0), c.p0, c.p1, c.p2, 0);
  ASSERT_NE(f, nullptr);
  double n[3], centroid[3], origin[3];
  f->GetNormal(n);
  f->GetCentroid(centroid);
  f->GetRayOrigin(origin);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(n[i], c.normal[i], 1e-12) << i;
    EXPECT_NEAR(centroid[i], (c.p0[i] + c.p1[i] + c.p2[i]) / 3.0, 1e-12);
    EXPECT_EQ(origin[i], centroid[i]);  // the ray starts at the centroid
  }
  EXPECT_NEAR(f->GetArea(), c.area, 1e-12);
  EXPECT_NEAR(f->GetLongestEdge(), c.longest, 1e-12);
  EXPECT_EQ(f->IsBad(), c.bad);
  EXPECT_EQ(f->GetValue(), -1.0);
  EXPECT_EQ(f->GetThirdValue(), -1.0);
  EXPECT_EQ(f->GetValueJump(), -1.0);
  EXPECT_EQ(f->GetHitFacet(), nullptr);
  EXPECT_EQ(f->GetRayRecord(), nullptr);
  EXPECT_EQ(f->GetFlagA() + f->GetFlagB() + f->GetFlagC() + f->IsDone() + f->IsConcave(), 0);
  EXPECT_TRUE(f->IsRayOriginAtCentroid());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FacetGeometry,
    ::testing::Values(
        GeometryCase{"UnitRightTriangle", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.5, std::sqrt(2.0), false},
        GeometryCase{"ReversedOrderFlipsTheNormal", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 0.5, std::sqrt(2.0),
                     false},
        GeometryCase{"VerticalTriangle", {0, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 0, 0}, 2.0, std::sqrt(8.0), false},
        // 10^2 / 0.5 = 200 > 60
        GeometryCase{"SliverIsBad", {0, 0, 0}, {10, 0, 0}, {5, 0.1, 0}, {0, 0, 1}, 0.5, 10.0, true},
        // 8^2 / 1.2 = 53.3 < 60: thin but still measured
        GeometryCase{"ThinButGood", {0, 0, 0}, {8, 0, 0}, {4, 0.3, 0}, {0, 0, 1}, 1.2, 8.0, false},
        GeometryCase{"CollinearHasNoNormal", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {0, 0, 0}, 0.0, 3.0, true}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

TEST(rwtklLibFacet, FileTrianglesAreStoredReversedWithTheNormalIntoTheMaterial) {
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  // Counter-clockwise seen from +z: the outside is above, the material below.
  const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, p2[3] = {0, 1, 0};
  // The points arrive as p0, p1, p2 and are stored as p2, p1, p0, which turns the +z normal of the
  // file order into -z.
  rwtklLibFacet* f = body.AddTriangle(face, p0, p1, p2, 5);
  ASSERT_NE(f, nullptr);
  double n[3];
  f->GetNormal(n);
  EXPECT_EQ(n[2], -1.0);
  double v0[3], v2[3];
  f->GetVertices()[0]->GetPosition(v0);
  f->GetVertices()[2]->GetPosition(v2);
  EXPECT_EQ(v0[1], 1.0);  // vertex 0 is the file's third point
  EXPECT_EQ(v2[0], 0.0);
  EXPECT_EQ(v2[1], 0.0);
  EXPECT_EQ(f->GetId(), 5);
  EXPECT_EQ(f->GetFace(), face);
  // Edges 0 = v0-v1, 1 = v1-v2, 2 = v2-v0.
  EXPECT_TRUE(f->GetEdges()[0]->Joins(f->Vertex(0), f->Vertex(1)));
  EXPECT_TRUE(f->GetEdges()[1]->Joins(f->Vertex(1), f->Vertex(2)));
  EXPECT_TRUE(f->GetEdges()[2]->Joins(f->Vertex(2), f->Vertex(0)));
}

TEST(rwtklLibFacet, SetNormalNormalisesTheCallersVector) {
  rwtklLibBody body(0, 0);
  const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, p2[3] = {0, 1, 0};
  rwtklLibFacet* f = AddStored(body, body.AddFace(0, 0), p0, p1, p2, 0);
  // Not const, because SetNormal writes the unit vector back: the length is 5, so (0, 3, 4)
  // becomes (0, 0.6, 0.8).
  double v[3] = {0, 3, 4};
  f->SetNormal(v);
  EXPECT_DOUBLE_EQ(v[1], 0.6);
  EXPECT_DOUBLE_EQ(v[2], 0.8);
  double n[3];
  f->GetNormal(n);
  EXPECT_DOUBLE_EQ(n[2], 0.8);
  // A zero vector has to stay zero. Dividing by its length would give NaN, and the comparison
  // below would then fail.
  double zero[3] = {0, 0, 0};
  f->SetNormal(zero);
  f->GetNormal(n);
  EXPECT_EQ(n[0] + n[1] + n[2], 0.0);
}

TEST(rwtklLibFacet, BoxOverlapAllowsFiveMillionths) {
  rwtklLibBody body(0, 0);
  const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, p2[3] = {0, 1, 0};
  rwtklLibFacet* f = AddStored(body, body.AddFace(0, 0), p0, p1, p2, 0);
  // The facet ends at x = 1. A gap of 4e-6 is still within the tolerance of 5e-6, a gap of 1e-5 is
  // not.
  const double touching[6] = {1.000004, 0, -1, 2, 1, 1};
  const double apart[6] = {1.00001, 0, -1, 2, 1, 1};
  const double around[6] = {-1, -1, -1, 2, 2, 2};
  EXPECT_TRUE(f->IsInBox(touching));
  EXPECT_FALSE(f->IsInBox(apart));
  EXPECT_TRUE(f->IsInBox(around));
  double box[6];
  f->GetBox(box);
  EXPECT_EQ(box[0], 0);
  EXPECT_EQ(box[3], 1);
  EXPECT_EQ(box[4], 1);
  EXPECT_EQ(box[5], 0);
}

// A facet A on z = 0 (normal +z) facing a large facet B on z = 3 of another face: B is not
// around A's vertices and has no neighbours, so no edge test applies.
struct Plates {
  rwtklLibBody body{0, 0};
  rwtklLibFace* near = nullptr;
  rwtklLibFace* far = nullptr;
  rwtklLibFacet* a = nullptr;
  rwtklLibFacet* b = nullptr;
  explicit Plates(int nearSurfaceId = -1, int farSurfaceId = -1) {
    near = body.AddFace(0, 0);
    far = body.AddFace(1, 0);
    // SetSurface copies the record, so one local can serve both faces in turn.
    rwtklFaceSurface s;
    s.surfaceId = nearSurfaceId;
    near->SetSurface(&s);
    s.surfaceId = farSurfaceId;
    far->SetSurface(&s);
    const double a0[3] = {0, 0, 0}, a1[3] = {1, 0, 0}, a2[3] = {0, 1, 0};
    // This order gives B a normal of -z, towards A, so the space between the plates is material
    // and A's ray crosses it over a distance of 3.
    const double b0[3] = {-5, -5, 3}, b1[3] = {0, 5, 3}, b2[3] = {5, -5, 3};
    a = AddStored(body, near, a0, a1, a2, 0);
    b = AddStored(body, far, b0, b1, b2, 1);
    body.BuildTopology();
    a->SetValue(3.0);
    a->SetHitFacet(b);
  }
};

TEST(rwtklLibFacet, HitPointsOfTheRayAndOfTheSphere) {
  Plates p;
  double hit[3];
  // Mode 0 follows the ray: from the centroid (1/3, 1/3, 0) it goes the value 3 along +z. Mode 2
  // treats the value as the diameter of a sphere touching A and takes the point of the hit facet
  // nearest to its centre.
  p.a->GetHitPoint(0, hit);
  EXPECT_NEAR(hit[0], 1.0 / 3, 1e-12);
  EXPECT_NEAR(hit[2], 3.0, 1e-12);
  p.a->SetValue(4.0);  // the sphere centre at z = 2; nearest point of B straight above
  p.a->GetHitPoint(2, hit);
  EXPECT_NEAR(hit[1], 1.0 / 3, 1e-12);
  EXPECT_NEAR(hit[2], 3.0, 1e-12);
  // With another mode, or without a hit facet, the output array is left as it was, so callers must
  // not read it as a result.
  double untouched[3] = {7, 7, 7};
  p.a->GetHitPoint(1, untouched);
  EXPECT_EQ(untouched[0], 7);
  p.a->SetHitFacet(nullptr);
  p.a->GetHitPoint(2, untouched);
  EXPECT_EQ(untouched[2], 7);
}

// The flag and surface ids of the plates with the expected third value. The value is 2.5 and the
// contact point lies 3 away. Only when the flag is set and both ids are equal and real does the
// third value take over 2.5; two ids of -1 do not match.
struct ThirdValueCase {
  const char* name;
  int flag;
  int nearSurfaceId;
  int farSurfaceId;
  double third;
};

class FacetThirdValue : public ::testing::TestWithParam<ThirdValueCase> {};

TEST_P(FacetThirdValue, IsTheContactDistanceUnlessTheHitIsOnTheSameSurface) {
  const ThirdValueCase& c = GetParam();
  Plates p(c.nearSurfaceId, c.farSurfaceId);
  p.a->SetValue(2.5);  // the sphere's contact point is still straight above, at distance 3
  p.a->ComputeThirdValue(c.flag);
  EXPECT_NEAR(p.a->GetThirdValue(), c.third, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, FacetThirdValue,
                         ::testing::Values(ThirdValueCase{"SameSurfaceWithFlag", 1, 4, 4, 2.5},
                                           ThirdValueCase{"SameSurfaceWithoutFlag", 0, 4, 4, 3.0},
                                           ThirdValueCase{"OtherSurface", 1, 4, 5, 3.0},
                                           ThirdValueCase{"NoSurfaceIdsAreNeverTheSame", 1, -1, -1, 3.0}),
                         [](const ::testing::TestParamInfo<ThirdValueCase>& info) { return std::string(info.param.name); });

TEST(rwtklLibFacet, ThirdValueNeedsAHitFacet) {
  Plates p;
  p.a->SetHitFacet(nullptr);
  p.a->ComputeThirdValue(0);
  EXPECT_EQ(p.a->GetThirdValue(), -1.0);
}

// A mode, a value, a contact distance and the resulting flag. Flag B needs mode 2 and a ratio of
// at least 3: 3.0 / 1.0 = 3 sets it, 3.0 / 1.1 = 2.7 does not.
struct FlagBCase {
  const char* name;
  int mode;
  double value;
  double third;
  int flagB;
};

class FacetFlagB : public ::testing::TestWithParam<FlagBCase> {};

TEST_P(FacetFlagB, MarksValuesFarAboveTheContactDistance) {
  const FlagBCase& c = GetParam();
  Plates p;
  p.a->SetValue(c.value);
  p.a->SetThirdValue(c.third);
  // Both flags start at 7, so the checks also prove that ClassifyHit writes them even when nothing
  // applies.
  p.a->SetFlagB(7);
  p.a->SetFlagA(7);
  p.a->ClassifyHit(c.mode, 0);
  EXPECT_EQ(p.a->GetFlagA(), 0);
  EXPECT_EQ(p.a->GetFlagB(), c.flagB);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FacetFlagB,
    ::testing::Values(FlagBCase{"RatioThreeIsAbove", 2, 3.0, 1.0, 1}, FlagBCase{"RatioBelow", 2, 3.0, 1.1, 0},
                      FlagBCase{"OnlyInSphereMode", 0, 3.0, 1.0, 0},
                      // No ratio can be formed with a contact distance at or near zero.
                      FlagBCase{"ZeroThirdValue", 2, 3.0, 0.0, 0}, FlagBCase{"TinyThirdValue", 2, 3.0, 1e-9, 0},
                      FlagBCase{"NegativeZeroThirdValue", 2, 3.0, -0.0, 0},
                      FlagBCase{"ThirdValueNotComputed", 2, 3.0, -1.0, 0}),
    [](const ::testing::TestParamInfo<FlagBCase>& info) { return std::string(info.param.name); });

TEST(rwtklLibFacet, ClassificationStopsOnTheSameSurfaceAndWithoutHit) {
  Plates same(3, 3);
  same.a->SetThirdValue(1.0);
  // The ratio 3 / 1 would set flag B, but with the second argument at 1 a hit on the same surface
  // ends the classification first.
  same.a->ClassifyHit(2, 1);
  EXPECT_EQ(same.a->GetFlagB(), 0);
  same.a->ClassifyHit(2, 0);  // without the flag the surfaces are not compared
  EXPECT_EQ(same.a->GetFlagB(), 1);
  same.a->SetHitFacet(nullptr);
  same.a->ClassifyHit(2, 0);
  EXPECT_EQ(same.a->GetFlagB(), 0);
}

// Two facets sharing an edge: hits on a facet around one's own vertices count as "near an edge"
// only on one's own face.
TEST(rwtklLibFacet, HitNearEdgeForHitsAroundTheVertices) {
  for (int sameFace = 0; sameFace < 2; ++sameFace) {
    rwtklLibBody body(0, 0);
    rwtklLibFace* f0 = body.AddFace(0, 0);
    rwtklLibFace* f1 = sameFace ? f0 : body.AddFace(1, 0);
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0}, d[3] = {1, 1, 0};
    rwtklLibFacet* x = AddStored(body, f0, a, b, c, 0);
    rwtklLibFacet* y = AddStored(body, f1, b, d, c, 1);
    body.BuildTopology();
    // The hit is set by hand: both facets lie in one plane, and only the face they belong to
    // differs between the two rounds.
    x->SetValue(1.0);
    x->SetHitFacet(y);
    EXPECT_EQ(x->HitNearEdge(0), sameFace == 1);
    x->ClassifyHit(0, 0);
    EXPECT_EQ(x->GetFlagA(), sameFace);
    EXPECT_TRUE(x->IsAroundVertices(y));
    EXPECT_TRUE(x->IsNeighbour(y));
    // Neighbour 0 is the one opposite vertex 0, while the edge between them, v1-v2, is edge 1. The
    // two numberings must not be mixed.
    EXPECT_EQ(x->GetNeighbour(0), y);  // across (vertex 1, vertex 2) = (b, c)
  }
  Plates p;
  EXPECT_FALSE(p.a->HitNearEdge(2));
  EXPECT_FALSE(p.a->IsAroundVertices(p.b));
  EXPECT_FALSE(p.a->IsAroundVertices(nullptr));
}

// A value before Reset and what remains of it. Only -2, "no result", is kept; thicknesses and the
// other markers go back to -1, "not computed".
struct ResetCase {
  const char* name;
  double before;
  double after;
};

class FacetReset : public ::testing::TestWithParam<ResetCase> {};

TEST_P(FacetReset, ClearsResultsButKeepsNoResult) {
  const ResetCase& c = GetParam();
  Plates p;
  rwtklLibFacet* f = p.a;
  f->SetValue(c.before);
  f->SetThirdValue(2.0);
  f->SetDone(1);
  f->SetWorkListMark(1);
  f->SetConcave(1);
  f->SetFlagA(1);
  f->SetFlagB(1);
  f->SetFlagC(1);
  f->SetDisplayValue(4.5);
  // The facet takes ownership of the record, so the test does not delete it, and after Reset the
  // pointer reads null.
  f->SetRayRecord(new rwtklFacetRayRecord());
  f->SetRayRecord(new rwtklFacetRayRecord());  // replaces and frees the first
  const double elsewhere[3] = {9, 9, 9};
  f->SetRayOrigin(elsewhere);
  // Reset also clears values at the corners. Vertices can belong to several facets, so resetting
  // one facet affects what its neighbours read there.
  f->Vertex(1)->SetValue(5.0);
  f->Reset();
  EXPECT_EQ(f->GetValue(), c.after);
  EXPECT_EQ(f->GetThirdValue(), -1.0);
  EXPECT_EQ(f->IsDone() + f->GetWorkListMark() + f->IsConcave(), 0);
  EXPECT_EQ(f->GetFlagA() + f->GetFlagB() + f->GetFlagC(), 0);
  EXPECT_EQ(f->GetRayRecord(), nullptr);
  EXPECT_TRUE(f->IsRayOriginAtCentroid());
  EXPECT_EQ(f->Vertex(1)->GetValue(), -1.0);
  EXPECT_EQ(f->GetValueJump(), -1.0);
  // Since the hit facet outlives the value, a non-null hit facet does not prove that a result is
  // present.
  EXPECT_EQ(f->GetHitFacet(), p.b);         // kept
  EXPECT_EQ(f->GetDisplayValue(), 4.5);    // kept
}

INSTANTIATE_TEST_SUITE_P(Table, FacetReset,
                         ::testing::Values(ResetCase{"Thickness", 3.7, -1}, ResetCase{"NoResultSurvives", -2, -2},
                                           ResetCase{"Skipped", -3, -1}, ResetCase{"Contact", 0, -1},
                                           ResetCase{"NotComputed", -1, -1}),
                         [](const ::testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.name); });

// Facets of an L-shaped corner along the y axis; the normals point into the material.
struct CanSeeCase {
  const char* name;
  bool concave;
  int otherValueCode;  // 0 plain, 1 value -2
  bool sameFace;
  bool expected;
};

class FacetCanSee : public ::testing::TestWithParam<CanSeeCase> {};

TEST_P(FacetCanSee, HoldsAcrossConcaveEdgesOnly) {
  const CanSeeCase& c = GetParam();
  rwtklLibBody body(0, 0);
  rwtklLibFace* floor = body.AddFace(0, 0);
  rwtklLibFace* wall = c.sameFace ? floor : body.AddFace(1, 0);
  // Concave: from the centroid of a to that of b is (-1/3, 0, 1/3), against a's normal (0, 0, -1),
  // so b lies on the open side. Convex: it is (1/3, 0, -1/3), along the normal, so the line
  // between them runs through the material.
  const double s = c.concave ? 1.0 : -1.0;
  // Floor on z = 0, wall on x = 0, with the material at z < 0 or x < 0 (concave: the union of the
  // half spaces; convex: their intersection, so the facets lie on the other sides of the edge).
  const double f0[3] = {0, 0, 0}, f1[3] = {s, 0, 0}, f2[3] = {0, 1, 0};
  const double w0[3] = {0, 0, 0}, w1[3] = {0, 1, 0}, w2[3] = {0, 0, s};
  rwtklLibFacet* a = AddStored(body, floor, f0, f1, f2, 0);
  rwtklLibFacet* b = AddStored(body, wall, w0, w1, w2, 1);
  // Orient the normals into the material whatever the winding came out as.
  double na[3] = {0, 0, -1}, nb[3] = {-1, 0, 0};
  // In the concave case the winding alone would give the floor +z, which points out of the
  // material, so the normals are set explicitly.
  a->SetNormal(na);
  b->SetNormal(nb);
  if (c.otherValueCode == 1) b->SetValue(-2.0);
  EXPECT_EQ(a->CanSee(b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FacetCanSee,
                         ::testing::Values(CanSeeCase{"ConcaveEdge", true, 0, false, true},
                                           CanSeeCase{"ConvexEdge", false, 0, false, false},
                                           CanSeeCase{"NoResultIsNotSeen", true, 1, false, false},
                                           CanSeeCase{"SameFaceIsNotSeen", true, 0, true, false}),
                         [](const ::testing::TestParamInfo<CanSeeCase>& info) { return std::string(info.param.name); });

TEST(rwtklLibFacet, CanSeeLeavesOutBadFacets) {
  rwtklLibBody body(0, 0);
  const double a0[3] = {0, 0, 0}, a1[3] = {1, 0, 0}, a2[3] = {0, 1, 0};
  // The same sliver shape as above, 10^2 / 0.5 = 200. The assertion below makes sure the facet is
  // bad before its visibility is tested.
  const double s0[3] = {0, 0, 1}, s1[3] = {10, 0, 1}, s2[3] = {5, 0.1, 1};
  rwtklLibFacet* a = AddStored(body, body.AddFace(0, 0), a0, a1, a2, 0);
  rwtklLibFacet* sliver = AddStored(body, body.AddFace(1, 0), s0, s1, s2, 1);
  ASSERT_TRUE(sliver->IsBad());
  EXPECT_FALSE(a->CanSee(sliver));
  EXPECT_FALSE(a->CanSee(nullptr));
}

// A triangle and whether the plane z = 0 cuts it. A corner or an edge on the plane counts as a cut
// if the rest rises from it, but a triangle lying wholly in the plane does not.
struct CutCase {
  const char* name;
  double p0[3], p1[3], p2[3];
  bool cut;
};

class FacetPlaneCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(FacetPlaneCut, AgainstThePlaneZeroZ) {
  const CutCase& c = GetParam();
  rwtklLibBody body(0, 0);
  rwtklLibFacet* f = AddStored(body, body.AddFace(0, 0), c.p0, c.p1, c.p2, 0);
  // Adjacent facets can change the answer, as the floor and wall test shows, so the topology is
  // built before asking.
  body.BuildTopology();
  const double point[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
  EXPECT_EQ(f->IsCutByPlane(point, normal), c.cut);
}

// The last triangle rises 0.002 along each unit leg, a slope of about 0.0028 or 0.16 degrees, so
// it counts as parallel although its corners lie on both sides.
INSTANTIATE_TEST_SUITE_P(
    Table, FacetPlaneCut,
    ::testing::Values(CutCase{"Crossing", {0, 0, -1}, {1, 0, 1}, {0, 1, 1}, true},
                      CutCase{"Above", {0, 0, 1}, {1, 0, 1}, {0, 1, 2}, false},
                      CutCase{"InThePlane", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, false},
                      CutCase{"TouchingAtOneCorner", {0, 0, 0}, {1, 0, 1}, {0, 1, 1}, true},
                      CutCase{"EdgeInThePlane", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, true},
                      // Straddles the plane but lies within half a degree of it.
                      CutCase{"NearlyParallel", {0, 0, -0.001}, {1, 0, 0.001}, {0, 1, 0.001}, false}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// A wall standing on a floor facet that lies in the cutting plane: the wall is not cut when the
// floor faces it (the plane runs along the material's surface there), and cut otherwise.
TEST(rwtklLibFacet, CornerOnThePlaneNextToAFacetInThePlane) {
  for (int facing = 0; facing < 2; ++facing) {
    rwtklLibBody body(0, 0);
    rwtklLibFace* face = body.AddFace(0, 0);
    const double f0[3] = {0, 0, 0}, f1[3] = {1, 0, 0}, f2[3] = {0.5, 1, 0};  // normal +z
    const double w0[3] = {0, 0, 0}, w1[3] = {1, 0, 0}, w2[3] = {0.5, 0, 1};
    rwtklLibFacet* floor = AddStored(body, face, f0, f1, f2, 0);
    // Swapping the first two corners flips the wall's normal: w0, w1, w2 gives -y, away from the
    // floor, and w1, w0, w2 gives +y, towards it.
    rwtklLibFacet* wall = facing ? AddStored(body, face, w1, w0, w2, 1) : AddStored(body, face, w0, w1, w2, 1);
    body.BuildTopology();
    double n[3];
    wall->GetNormal(n);
    ASSERT_NEAR(std::fabs(n[1]), 1.0, 1e-12);
    const bool wallPointsToFloor = n[1] > 0;  // the floor's centroid lies at y > 0
    const double point[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    EXPECT_FALSE(floor->IsCutByPlane(point, normal));
    EXPECT_EQ(wall->IsCutByPlane(point, normal), !wallPointsToFloor) << "facing " << facing;
  }
}

TEST(rwtklLibFacet, ValueJumpsOverSameFaceFacetsAroundTheVertices) {
  auto body = rwtkltest::MakeBox(2);
  rwtklLibFace* face = body->GetFace(1);
  rwtklLibFacet* centre = face->GetFacet(0);
  // With all facets at 1.0, a jump can only come from the facets changed below.
  rwtkltest::ForEachFacet(*body, [](rwtklLibFacet* f) {
    f->SetValue(1.0);
    f->SetThirdValue(1.0);
  });
  // A neighbour on the same face and a facet on another face around the same vertices.
  rwtklLibFacet* sameFace = nullptr;
  rwtklLibFacet* otherFace = nullptr;
  for (int v = 0; v < 3; ++v) {
    for (rwtklLibFacet* f : centre->Vertex(v)->Facets()) {
      // The lists around the vertices contain the facet itself, which must not be picked as its
      // own neighbour.
      if (f == centre) continue;
      if (f->GetFace() == face && !sameFace) sameFace = f;
      if (f->GetFace() != face && !otherFace) otherFace = f;
    }
  }
  ASSERT_NE(sameFace, nullptr);
  ASSERT_NE(otherFace, nullptr);
  sameFace->SetValue(1.75);
  sameFace->SetThirdValue(0.5);
  otherFace->SetValue(9.0);  // another face: left out
  // Jumps are magnitudes: 1.75 - 1.0 gives 0.75, and 0.5 against 1.0 gives 0.5, not -0.5. Counting
  // the other face would have given 9 - 1 = 8.
  centre->ComputeValueJumps();
  EXPECT_DOUBLE_EQ(centre->GetValueJump(), 0.75);
  EXPECT_DOUBLE_EQ(centre->GetThirdValueJump(), 0.5);
}

TEST(rwtklLibFacet, RayOriginAtAVertex) {
  Plates p;
  EXPECT_EQ(p.a->GetRayOriginVertex(), nullptr);  // at the centroid
  p.a->SetRayOriginAtVertex(p.a->Vertex(2));
  EXPECT_FALSE(p.a->IsRayOriginAtCentroid());
  EXPECT_EQ(p.a->GetRayOriginVertex(), p.a->Vertex(2));
  // Halfway between vertices 1 and 2. A null vertex therefore means either the centroid or a free
  // point, and IsRayOriginAtCentroid tells them apart.
  const double between[3] = {0.5, 0.5, 0};
  p.a->SetRayOrigin(between);
  EXPECT_EQ(p.a->GetRayOriginVertex(), nullptr);
  p.a->ResetRayOrigin();
  EXPECT_TRUE(p.a->IsRayOriginAtCentroid());
}

}  // namespace

namespace {

TEST(rwtklLibFacet, VertexMeanValueFallsBackToTheFacetsValue) {
  auto body = rwtkltest::MakeBox(1);
  rwtklLibFacet* f = body->GetFace(0)->GetFacet(0);
  // Negative markers do not enter a vertex mean, so with -1 everywhere no corner has one and the
  // facet's own -3 comes back unchanged.
  rwtkltest::ForEachFacet(*body, [](rwtklLibFacet* g) { g->SetValue(-1.0); });
  f->SetValue(-3.0);
  EXPECT_EQ(f->GetVertexMeanValue(), -3.0);  // no vertex has a mean
  rwtkltest::ForEachFacet(*body, [](rwtklLibFacet* g) { g->SetValue(2.0); });
  EXPECT_DOUBLE_EQ(f->GetVertexMeanValue(), 2.0);
}

TEST(rwtklLibFacet, CoincidenceComparesCornersNotObjects) {
  auto body = rwtkltest::MakeBox(1);
  rwtklLibFacet* f = body->GetFace(0)->GetFacet(0);
  rwtklLibFacet* partner = body->GetFace(0)->GetFacet(1);
  EXPECT_TRUE(f->IsCoincident(f));
  EXPECT_FALSE(f->IsCoincident(partner));  // shares two corners only
  EXPECT_FALSE(f->IsCoincident(body->GetVertex(0)));
  // A second body guarantees separate vertex objects, so only positions can match. The corners are
  // also added in rotated order, with one of them moved by 9e-6.
  rwtklLibBody other(1, 0);
  rwtklLibFace* face = other.AddFace(0, 0);
  double p[3][3];
  for (int i = 0; i < 3; ++i) f->Vertex(i)->GetPosition(p[i]);
  p[1][0] += 9e-6;
  rwtklLibFacet* copy = face->AddFacet(other.AddVertex(p[2][0], p[2][1], p[2][2], 0),
                                       other.AddVertex(p[0][0], p[0][1], p[0][2], 0),
                                       other.AddVertex(p[1][0], p[1][1], p[1][2], 0), 0, 0);
  EXPECT_TRUE(f->IsCoincident(copy));  // any order of the corners, within 1e-5
}

}  // namespace

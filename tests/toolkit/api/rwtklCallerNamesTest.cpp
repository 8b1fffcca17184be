// The names under which the view and the analyses reach the mesh model (face surface questions,
// facet marks and hit questions, smoothed vertex values, edge end sharing): each must give the
// answer of the model operation it stands for, on parts whose answers are known.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "compute/rwtklComputeTestUtil.h"
#include "core/rwtklVector.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLoop.h"

using rwtkltest::ForEachFacet;
using rwtkltest::Session;

namespace {

int ComputeAll(Session& s, rwtklFacetOperation op = rwtklOp1Ray) {
  rwtklOperationParams params;
  return rwtklComputeThickness(s.h(), &params, op, 0, 0, nullptr, nullptr);
}

}  // namespace

// Tube faces: 0, 1 outer mantle (surface 0, convexity 0), 2, 3 inner mantle (surface 1,
// convexity 1), 4 the annulus at z = 0, 5 the one at z = length.
struct FaceCase {
  const char* name;
  int face;
  int siblingId;
  int convexity;
  int projects;
};

class CallerFaceNames : public ::testing::TestWithParam<FaceCase> {};

TEST_P(CallerFaceNames, AnswerTheSurfaceRecordAndTheAxis) {
  const FaceCase& c = GetParam();
  Session s(vdtest::MakeTube(6.0, 10.0, 20.0, 16));
  rwtklLibFace* face = s.body(0)->GetFace(c.face);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->GetSiblingId(), c.siblingId);
  if (c.convexity != -2) {
    EXPECT_EQ(face->IsConvex(), c.convexity);
  }
  EXPECT_TRUE(face->IsSelected());
  const double p[3] = {3.0, 4.0, 7.5};
  double out[3] = {-9.0, -9.0, -9.0};
  EXPECT_EQ(face->ProjectOntoAxis(p, out), c.projects);
  if (c.projects) {
    // The fixture's axis is the z axis through the origin.
    EXPECT_NEAR(out[0], 0.0, 1e-12);
    EXPECT_NEAR(out[1], 0.0, 1e-12);
    EXPECT_NEAR(out[2], 7.5, 1e-12);
  } else {
    EXPECT_EQ(out[0], -9.0);  // left as it was
  }
}

INSTANTIATE_TEST_SUITE_P(Caller, CallerFaceNames,
                         ::testing::Values(FaceCase{"OuterMantle", 0, 0, 0, 1}, FaceCase{"OuterMantleSecondHalf", 1, 0, 0, 1},
                                           FaceCase{"InnerMantle", 2, 1, 1, 1}, FaceCase{"EndAnnulus", 4, -1, -2, 0}),
                         [](const ::testing::TestParamInfo<FaceCase>& info) { return info.param.name; });

TEST(CallerFaceNames, SelectionFollowsTheAnalysisFlag) {
  vdtest::Part part = vdtest::MakePlate(40.0, 30.0, 4.0);
  part.bodies[0].faces[2].surface.analysisFlag = 0;
  Session s(part);
  rwtklLibBody* b = s.body(0);
  EXPECT_TRUE(b->GetFace(0)->IsSelected());
  EXPECT_FALSE(b->GetFace(2)->IsSelected());

  // A face with no surface record (as a mesh file makes it) is not selected.
  Session bare;
  rwtklLibBody* body = rwtklAddBody(bare.h(), 0, 0, nullptr, 1.0);
  rwtklLibFace* face = body->AddFace(0, 0);
  EXPECT_FALSE(face->IsSelected());
  EXPECT_EQ(face->GetSiblingId(), -1);
  EXPECT_EQ(face->IsConvex(), -1);
}

TEST(CallerFaceNames, FindFacetAndAdjacency) {
  Session s(vdtest::MakePlate(40.0, 30.0, 4.0, 5.0));
  rwtklLibBody* b = s.body(0);
  rwtklLibFace* side = b->GetFace(0);  // -x
  rwtklLibFace* bottom = b->GetFace(4);  // -z
  rwtklLibFace* top = b->GetFace(5);     // +z
  for (int i = 0; i < bottom->GetFacetCount(); ++i) {
    rwtklLibFacet* f = bottom->GetFacet(i);
    EXPECT_EQ(bottom->FindFacet(f->GetId()), f);
  }
  // Ids of another face are outside this face's range.
  EXPECT_EQ(bottom->FindFacet(top->GetFacet(0)->GetId()), nullptr);
  EXPECT_TRUE(bottom->IsAdjacentTo(side));
  EXPECT_TRUE(side->IsAdjacentTo(bottom));
  EXPECT_FALSE(bottom->IsAdjacentTo(top));
}

TEST(CallerFacetNames, ExclusionMarkStaysUntilTheNextReset) {
  Session s(vdtest::MakePlate(40.0, 30.0, 4.0, 5.0));
  rwtklLibBody* b = s.body(0);
  ForEachFacet(b, [](rwtklLibFace*, rwtklLibFacet* f) { EXPECT_EQ(f->IsExcluded(), 0); });
  ASSERT_EQ(ComputeAll(s), 0);
  // An analysis marks facets after the computation; the display pass keeps the marks.
  ForEachFacet(b, [](rwtklLibFace*, rwtklLibFacet* f) { f->SetExcluded(99745); });
  rwtklOperationParams params;
  rwtklApplyDisplayValues(s.h(), &params);
  ForEachFacet(b, [](rwtklLibFace*, rwtklLibFacet* f) { EXPECT_EQ(f->IsExcluded(), 99745); });
  rwtklResetResults(s.h());
  ForEachFacet(b, [](rwtklLibFace*, rwtklLibFacet* f) { EXPECT_EQ(f->IsExcluded(), 0); });

  // A new computation starts from reset facets, and storing a snapshot resets them as well.
  ForEachFacet(b, [](rwtklLibFace*, rwtklLibFacet* f) { f->SetExcluded(1); });
  ASSERT_EQ(ComputeAll(s), 0);
  ForEachFacet(b, [](rwtklLibFace*, rwtklLibFacet* f) { EXPECT_EQ(f->IsExcluded(), 0); });
  ForEachFacet(b, [](rwtklLibFace*, rwtklLibFacet* f) { f->SetExcluded(1); });
  rwtklSaveReserve(s.h(), 0);
  ForEachFacet(b, [](rwtklLibFace*, rwtklLibFacet* f) { EXPECT_EQ(f->IsExcluded(), 0); });
}

TEST(CallerFacetNames, SuppressionFollowsTheDisplayPass) {
  Session s(vdtest::MakePlate(40.0, 30.0, 4.0));
  rwtklLibFacet* f = s.body(0)->GetFace(4)->GetFacet(0);
  f->SetFlagA(1);
  rwtklOperationParams params;
  rwtklApplyDisplayValues(s.h(), &params);
  EXPECT_TRUE(f->IsSuppressed());
  params.m_hitMarking = 0;
  rwtklApplyDisplayValues(s.h(), &params);
  EXPECT_FALSE(f->IsSuppressed());
}

TEST(CallerFacetNames, BoundaryBoxAndHitQuestions) {
  // 40 x 30 x 4 plate in cells of 5: the big faces have interior facets away from every side.
  Session s(vdtest::MakePlate(40.0, 30.0, 4.0, 5.0));
  rwtklLibBody* b = s.body(0);
  ASSERT_EQ(ComputeAll(s), 0);
  rwtklLibFace* bottom = b->GetFace(4);
  rwtklLibFacet* inner = nullptr;
  rwtklLibFacet* border = nullptr;
  for (int i = 0; i < bottom->GetFacetCount(); ++i) {
    rwtklLibFacet* f = bottom->GetFacet(i);
    const double d = rwtkltest::BorderDistanceXY(f, 40.0, 30.0);
    if (d > 6.0 && !inner) inner = f;
    if (d < 2.0 && !border) border = f;
  }
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(border, nullptr);
  EXPECT_FALSE(inner->IsOnFaceBoundary());
  EXPECT_TRUE(border->IsOnFaceBoundary());

  // The facet's box grown by 5e-6: a box 4e-6 below the plate's bottom touches it, 6e-6 not.
  const double touching[6] = {-1.0, -1.0, -2.0, 41.0, 31.0, -4e-6};
  const double apart[6] = {-1.0, -1.0, -2.0, 41.0, 31.0, -6e-6};
  EXPECT_TRUE(inner->IntersectsBox(touching));
  EXPECT_FALSE(inner->IntersectsBox(apart));

  // Both bottom facets hit the top face; the top face borders the sides, not the bottom.
  ASSERT_NE(inner->GetHitFacet(), nullptr);
  EXPECT_EQ(inner->GetHitFacet()->GetFace(), b->GetFace(5));
  EXPECT_TRUE(inner->HitsSameFacesAs(border));
  EXPECT_FALSE(inner->HitsSameFacesAs(b->GetFace(5)->GetFacet(0)));  // another face
  EXPECT_TRUE(inner->HitTouchesFace(b->GetFace(0)));
  EXPECT_FALSE(inner->HitTouchesFace(bottom));

  // Without a hit facet on either side the answer is no, not a crash.
  rwtklResetResults(s.h());
  inner->SetHitFacet(nullptr);
  EXPECT_FALSE(inner->HitsSameFacesAs(border));
  EXPECT_FALSE(border->HitsSameFacesAs(inner));
}

TEST(CallerVertexNames, SmoothedValueIsTheAreaWeightedMeanOfTheValues) {
  Session s(vdtest::MakePlate(40.0, 30.0, 4.0, 5.0));
  rwtklLibBody* b = s.body(0);
  rwtklLibFacet* f = nullptr;
  rwtklLibFace* bottom = b->GetFace(4);
  for (int i = 0; i < bottom->GetFacetCount() && !f; ++i) {
    if (rwtkltest::BorderDistanceXY(bottom->GetFacet(i), 40.0, 30.0) > 6.0) f = bottom->GetFacet(i);
  }
  ASSERT_NE(f, nullptr);
  rwtklLibVertex* v = f->GetVertices()[0];
  EXPECT_EQ(v->GetSmoothedValue(), 0.0);  // nothing computed yet
  ASSERT_EQ(ComputeAll(s), 0);
  EXPECT_NEAR(v->GetSmoothedValue(), 4.0, 1e-9);
  // One facet at 0 (contact) takes no part in the mean; another at 10 pulls it up by its area.
  rwtklLibFacet* a = v->GetFacet(0);
  rwtklLibFacet* c = v->GetFacet(1);
  a->SetValue(0.0);
  c->SetValue(10.0);
  double weighted = 0.0;
  double area = 0.0;
  for (int i = 0; i < v->GetFacetCount(); ++i) {
    rwtklLibFacet* g = v->GetFacet(i);
    if (g->GetValue() > 1e-5) {
      weighted += g->GetValue() * g->GetArea();
      area += g->GetArea();
    }
  }
  EXPECT_NEAR(v->GetSmoothedValue(), weighted / area, 1e-12);
  EXPECT_GT(v->GetSmoothedValue(), 4.0);
}

struct EdgeEndCase {
  const char* name;
  double shift;
  bool shared;
};

class CallerEdgeNames : public ::testing::TestWithParam<EdgeEndCase> {};

TEST_P(CallerEdgeNames, IntersectMeansASharedEndPoint) {
  const EdgeEndCase& c = GetParam();
  const double a0[3] = {0.0, 0.0, 0.0};
  const double a1[3] = {1.0, 0.0, 0.0};
  const double b0[3] = {1.0 + c.shift, 0.0, 0.0};
  const double b1[3] = {1.0, 2.0, 0.0};
  rwtklEdge a(a0, a1, 0);
  rwtklEdge b(b0, b1, 1);
  EXPECT_EQ(a.Intersect(&b), c.shared);
  EXPECT_EQ(b.Intersect(&a), c.shared);
}

INSTANTIATE_TEST_SUITE_P(Caller, CallerEdgeNames,
                         ::testing::Values(EdgeEndCase{"SameEnd", 0.0, true}, EdgeEndCase{"WithinTolerance", 9e-6, true},
                                           EdgeEndCase{"BeyondTolerance", 2e-5, false}),
                         [](const ::testing::TestParamInfo<EdgeEndCase>& info) { return info.param.name; });

TEST(CallerVectorNames, DotOfTwoVectors) {
  const rwtklVector a(1.0, 2.0, 3.0);
  const rwtklVector b(4.0, -5.0, 6.0);
  EXPECT_EQ(a.Dot(b), 12.0);
  EXPECT_EQ(b.Dot(a), 12.0);
  EXPECT_EQ((a - b).Dot(a - b), 9.0 + 49.0 + 9.0);
}

TEST(CallerLoopNames, IdIsThePositionGivenAtNesting) {
  rwtklLoop loop;
  EXPECT_EQ(loop.GetId(), 0);
  loop.SetIndex(3);
  EXPECT_EQ(loop.GetId(), 3);
  EXPECT_EQ(loop.GetFirstPoint(), nullptr);  // no points yet
  loop.AddPoint(new rwtklLoopPoint(1.0, 2.0, 3.0));
  ASSERT_NE(loop.GetFirstPoint(), nullptr);
  EXPECT_EQ(loop.GetFirstPoint()->p[2], 3.0);
}

// The view and the analyses hold bodies through the interface: its search, picking and file
// slots must reach the body's own operations, in model units on a scaled model (this plate's
// smallest extent of 4 makes the session compute at ten times the size).
TEST(CallerBodyNames, InterfaceReachesSearchPickingAndFiles) {
  Session s(vdtest::MakePlate(40.0, 30.0, 4.0, 5.0));
  rwtklBody* body = s.body(0);
  ASSERT_EQ(rwtklPrepareSphereGrids(s.h()), 0);
  ASSERT_EQ(rwtklGetUnitScale(s.h()), 10.0);

  const double inside[3] = {20.0, 15.0, 2.0};
  double direction[3] = {0.0, 0.0, 2.0};
  double hit[3] = {0.0, 0.0, 0.0};
  ASSERT_EQ(body->LastHit(inside, direction, hit), 1);
  EXPECT_EQ(direction[2], 1.0);  // normalised in place
  EXPECT_NEAR(hit[0], 20.0, 1e-9);
  EXPECT_NEAR(hit[1], 15.0, 1e-9);
  EXPECT_NEAR(hit[2], 4.0, 1e-9);

  const double nearTop[3] = {20.0, 15.0, 3.9};
  double radius = 1.0;
  rwtklLibFacet* nearest = body->NearestFacet(nearTop, &radius);
  ASSERT_NE(nearest, nullptr);
  EXPECT_EQ(nearest->GetFace()->GetId(), 5);
  radius = 1.0;
  EXPECT_EQ(body->FindNearestFacet(nearTop, &radius), nearest);

  body->BuildPickGrid();
  vdPtrArray picked;
  const double onBottom[3] = {20.0, 15.0, 0.0};
  body->CollectPickFacets(onBottom, &picked);
  bool bottomFound = false;
  for (int i = 0; i < picked.GetCount(); ++i) {
    bottomFound = bottomFound || static_cast<rwtklLibFacet*>(picked[i])->GetFace()->GetId() == 4;
  }
  EXPECT_TRUE(bottomFound);

  const std::string path = ::testing::TempDir() + "caller_names_plate.stl";
  std::remove(path.c_str());
  EXPECT_EQ(body->WriteFile(path.c_str()), 0);
  Session back;
  rwtklLibBody* read = rwtklAddBody(back.h(), 0, 0, path.c_str(), 1.0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetFacetCount(), s.body(0)->GetFacetCount());
  std::remove(path.c_str());
}

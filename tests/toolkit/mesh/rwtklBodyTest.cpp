/*
 * Checks a mesh body through its public calls: lookup, bounding box, sizes, scaling, alignment,
 * facet marks and reserving. Geometry comes from MakeBox or from faces and triangles added by
 * hand, and the expected numbers follow from size and offset. The state to watch is the cached
 * box: GetBox on a body with facets fixes it, later triangles and AlignTo leave it as it was, and
 * Scale brings it along. Where a test calls GetBox before changing the body, that order is part of
 * what it proves. The first argument of Scale says whether facet values are scaled too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mesh/rwtklFaceSurface.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibBodyTestShapes.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {

using rwtkltest::ForEachFacet;
using rwtkltest::MakeBox;

TEST(rwtklLibBody, IdUserValueAndRangeChecks) {
  rwtklLibBody body(4, 77);
  EXPECT_EQ(body.GetId(), 4);
  EXPECT_EQ(body.GetUserValue(), 77);
  body.SetUserValue(5);
  EXPECT_EQ(body.GetUserValue(), 5);
  rwtklLibFace* face = body.AddFace(0, 9);
  EXPECT_EQ(face->GetUserValue(), 9);
  EXPECT_EQ(body.GetFace(0), face);
  // An index below zero or equal to the count gives null, so callers can probe without asking for
  // the count first.
  EXPECT_EQ(body.GetFace(-1), nullptr);
  EXPECT_EQ(body.GetFace(1), nullptr);
  EXPECT_EQ(body.GetVertex(0), nullptr);
  body.AddVertex(1, 1, 1, 0);
  EXPECT_EQ(body.GetVertex(-1), nullptr);
  EXPECT_EQ(body.GetVertex(1), nullptr);
  EXPECT_NE(body.GetVertex(0), nullptr);
}

TEST(rwtklLibBody, BoxOfABodyWithoutFacesIsZeroAndNotCached) {
  rwtklLibBody body(0, 0);
  // Filled with fives so that the zeros below must have been written by GetBox.
  double box[6] = {5, 5, 5, 5, 5, 5};
  body.GetBox(box);
  for (double v : box) EXPECT_EQ(v, 0.0);
  // Caching the zero box would freeze it, and the face added next would never show up in GetBox.
  EXPECT_FALSE(body.HasCachedBox());
  // Computed again later, once there is a face.
  rwtkltest::BoxFaceFrame frames[6];
  rwtkltest::BoxFaceFrames(2.0, frames);
  const double offset[3] = {1, -3, 0.5};
  rwtkltest::AddGridFace(body, body.AddFace(0, 0), frames[1], 1, 0, offset);
  body.GetBox(box);
  // Minimum corner first, then maximum. The face is flat at the top of a cube of size 2, so z is
  // 0.5 + 2 = 2.5 in both corners, while x runs from 1 to 3 and y from -3 to -1.
  const double expected[6] = {1, -3, 2.5, 3, -1, 2.5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], expected[i]) << i;
  EXPECT_TRUE(body.HasCachedBox());
}

TEST(rwtklLibBody, BoxIsCachedAtTheFirstCall) {
  const double offset[3] = {-1, 2, 3};
  auto body = MakeBox(2, 4.0, offset);
  double box[6];
  body->GetBox(box);
  // The offset, then the offset plus the size of 4: -1 + 4 = 3, 2 + 4 = 6, 3 + 4 = 7.
  const double expected[6] = {-1, 2, 3, 3, 6, 7};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], expected[i]) << i;
  // Geometry added afterwards does not reach the cached box.
  rwtklLibFace* extra = body->AddFace(6, 0);
  const double a[3] = {100, 100, 100}, b[3] = {101, 100, 100}, c[3] = {100, 101, 100};
  body->AddTriangle(extra, a, b, c, 100);
  body->GetBox(box);
  // The largest x. A box computed anew would give 101 because of the far triangle.
  EXPECT_EQ(box[3], 3.0);
}

TEST(rwtklLibBody, SizesOfTheCube) {
  auto body = MakeBox(1, 2.0);
  // Six sides of two triangles each. The area is 6 * 2 * 2 = 24, and the mean facet size equals
  // the diagonal of a 2 by 2 side.
  EXPECT_EQ(body->GetFacetCount(), 12);
  EXPECT_NEAR(body->GetTotalArea(), 24.0, 1e-12);
  EXPECT_NEAR(body->GetMeanFacetSize(), 2.0 * std::sqrt(2.0), 1e-12);
  rwtklLibBody empty(1, 0);
  // Without facets there is nothing to divide by, so the mean is defined as 0.
  EXPECT_EQ(empty.GetMeanFacetSize(), 0.0);
  EXPECT_EQ(empty.GetTotalArea(), 0.0);
  EXPECT_EQ(empty.GetFacetCount(), 0);
}

struct ScaleCase {
  const char* name;
  double factor;
};

class BodyScale : public ::testing::TestWithParam<ScaleCase> {};

// Unit scaling multiplies the model by a power of ten and later by its inverse; the geometry and
// the results must come back where they were.
TEST_P(BodyScale, ByAPowerOfTenAndBack) {
  const double factor = GetParam().factor;
  const double offset[3] = {0.25, -1.5, 3};
  auto body = MakeBox(2, 1.5, offset);
  double box[6];
  body->GetBox(box);
  // Two facets of one face hold the two kinds of value: f a length that must scale, g a negative
  // code that must not.
  rwtklLibFacet* f = body->GetFace(0)->GetFacet(0);
  rwtklLibFacet* g = body->GetFace(0)->GetFacet(1);
  f->SetValue(0.75);
  f->SetThirdValue(0.5);
  g->SetValue(-2.0);
  g->SetThirdValue(0.0);
  double pos[3], centroid[3], origin[3];
  body->GetVertex(5)->GetPosition(pos);
  f->GetCentroid(centroid);
  f->GetRayOrigin(origin);

  body->Scale(1, factor);
  double scaled[6], p[3], q[3];
  body->GetBox(scaled);
  // The tolerance grows and shrinks with the factor, so the check is equally strict at 1000 and at
  // 0.01.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(scaled[i], box[i] * factor, 1e-12 * factor) << i;
  body->GetVertex(5)->GetPosition(p);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], pos[i] * factor, 1e-12 * factor);
  f->GetCentroid(q);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(q[i], centroid[i] * factor, 1e-12 * factor);
  EXPECT_NEAR(f->GetValue(), 0.75 * factor, 1e-12 * factor);
  EXPECT_NEAR(f->GetThirdValue(), 0.5 * factor, 1e-12 * factor);
  // Scaled as a length, the code would become -20 at factor 10 and no longer be recognised.
  EXPECT_EQ(g->GetValue(), -2.0);  // codes are no lengths
  EXPECT_EQ(g->GetThirdValue(), 0.0);

  // The inverse of a factor such as 1000 is not exact in binary, so the comparisons after it use a
  // tolerance instead of equality.
  body->Scale(1, 1.0 / factor);
  body->GetBox(scaled);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(scaled[i], box[i], 1e-12) << i;
  body->GetVertex(5)->GetPosition(p);
  f->GetRayOrigin(q);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(p[i], pos[i], 1e-12);
    EXPECT_NEAR(q[i], origin[i], 1e-12);
  }
  EXPECT_NEAR(f->GetValue(), 0.75, 1e-12);
  double n[3];
  f->GetNormal(n);
  // The absolute value accepts a normal along z in either direction; only its axis and unit length
  // matter here.
  EXPECT_NEAR(std::fabs(n[2]), 1.0, 1e-12);  // normals need no change
}

INSTANTIATE_TEST_SUITE_P(Table, BodyScale,
                         ::testing::Values(ScaleCase{"Ten", 10}, ScaleCase{"Hundred", 100}, ScaleCase{"Thousand", 1000},
                                           ScaleCase{"Tenth", 0.1}, ScaleCase{"Hundredth", 0.01}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(rwtklLibBody, ScalingWithoutValuesLeavesTheResults) {
  auto body = MakeBox(1);
  rwtklLibFacet* f = body->GetFace(0)->GetFacet(0);
  f->SetValue(0.5);
  double origin[3];
  f->GetRayOrigin(origin);
  EXPECT_FALSE(body->HasCachedBox());
  // With 0 the vertices are scaled but values and ray origins are not touched, which is why exact
  // equality can be asked for below.
  body->Scale(0, 10.0);
  EXPECT_EQ(f->GetValue(), 0.5);
  double after[3];
  f->GetRayOrigin(after);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i], origin[i]);
  EXPECT_FALSE(body->HasCachedBox());  // no box yet, none made
}

struct SurfaceScaleCase {
  const char* name;
  int type;
  int analysisFlag;
  double secondRadius;
  double radiusAfter;
  double secondAfter;
};

class SurfaceScale : public ::testing::TestWithParam<SurfaceScaleCase> {};

// The surface is scaled even though Scale gets 0 here: that flag concerns facet values, not the
// radii and origin of a face. Both cylinder and torus have type 2; a second radius of -1 marks the
// cylinder, and it must stay -1, since -10 would no longer say so.
TEST_P(SurfaceScale, OnlyAnalysedCylindersAndToriScale) {
  const SurfaceScaleCase& c = GetParam();
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  rwtklFaceSurface s;
  s.type = c.type;
  s.analysisFlag = c.analysisFlag;
  s.radius = 2.0;
  s.secondRadius = c.secondRadius;
  s.axis[0] = 0;
  s.axis[1] = 0;
  s.axis[2] = 1;
  s.origin[0] = 1;
  s.origin[1] = 1;
  s.origin[2] = 0;
  face->SetSurface(&s);
  body.Scale(0, 10.0);
  EXPECT_EQ(face->GetRadius(), c.radiusAfter);
  EXPECT_EQ(face->GetSurface()->secondRadius, c.secondAfter);
  if (c.type == 2 && c.analysisFlag != 0 && c.secondRadius == -1.0) {
    // Still a cylinder after scaling: the axis point is the foot on the scaled axis.
    const double p[3] = {30, 10, 50};
    double out[3];
    ASSERT_EQ(face->GetAxisPoint(p, out), 1);
    EXPECT_DOUBLE_EQ(out[0], 10);
    EXPECT_DOUBLE_EQ(out[1], 10);
    EXPECT_DOUBLE_EQ(out[2], 50);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SurfaceScale,
                         ::testing::Values(SurfaceScaleCase{"Cylinder", 2, 1, -1.0, 20.0, -1.0},
                                           SurfaceScaleCase{"Torus", 2, 1, 5.0, 20.0, 50.0},
                                           SurfaceScaleCase{"NotAnalysed", 2, 0, 5.0, 2.0, 5.0},
                                           SurfaceScaleCase{"Plane", 1, 1, -1.0, 2.0, -1.0}),
                         [](const ::testing::TestParamInfo<SurfaceScaleCase>& info) { return std::string(info.param.name); });

struct AlignCase {
  const char* name;
  double offset[3];
  double size;
};

class BodyAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(BodyAlign, MovesTheVertexCentroidOntoTheOthers) {
  const AlignCase& c = GetParam();
  auto body = MakeBox(1, 1.0);
  auto other = MakeBox(2, c.size, c.offset);
  double boxBefore[6];
  // Called before the move to fill the cache; without it the last check would compare a freshly
  // computed box.
  body->GetBox(boxBefore);
  body->AlignTo(other.get());
  // The plain mean of the vertices. The grid of a box is symmetric, so the mean is the centre
  // however finely the sides are divided: for the last case (-4 + 1.5, 5 + 1.5, 0.5 + 1.5) =
  // (-2.5, 6.5, 2).
  auto centroid = [](const rwtklLibBody& b, double* out) {
    out[0] = out[1] = out[2] = 0;
    for (int i = 0; i < b.GetVertexCount(); ++i) {
      double p[3];
      b.GetVertex(i)->GetPosition(p);
      for (int k = 0; k < 3; ++k) out[k] += p[k] / b.GetVertexCount();
    }
  };
  double mine[3], theirs[3];
  centroid(*body, mine);
  centroid(*other, theirs);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(mine[k], theirs[k], 1e-12) << k;
    // Shows that the other body stayed in place and that the first one did the moving.
    EXPECT_NEAR(theirs[k], c.offset[k] + c.size / 2, 1e-12) << k;
  }
  double boxAfter[6];
  body->GetBox(boxAfter);  // cached before the move, not updated
  for (int i = 0; i < 6; ++i) EXPECT_EQ(boxAfter[i], boxBefore[i]);
}

INSTANTIATE_TEST_SUITE_P(Table, BodyAlign,
                         ::testing::Values(AlignCase{"SameBox", {0, 0, 0}, 1.0}, AlignCase{"Shifted", {10, -3, 2}, 1.0},
                                           AlignCase{"LargerAndShifted", {-4, 5, 0.5}, 3.0}),
                         [](const ::testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

TEST(rwtklLibBody, AlignWithAnEmptyBodyMovesNothing) {
  auto body = MakeBox(1);
  rwtklLibBody empty(1, 0);
  double before[3], after[3];
  body->GetVertex(3)->GetPosition(before);
  // An empty body has no centroid, as the mean would divide by zero. The three calls cover an
  // empty target, an empty body being moved and a null target, and the position must stay exactly
  // the same.
  body->AlignTo(&empty);
  empty.AlignTo(body.get());
  body->AlignTo(nullptr);
  body->GetVertex(3)->GetPosition(after);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(after[k], before[k]);
  EXPECT_EQ(empty.GetVertexCount(), 0);
}

TEST(rwtklLibBody, ResetAndWorkListMarksReachEveryFacet) {
  auto body = MakeBox(2);
  int i = 0;
  ForEachFacet(*body, [&](rwtklLibFacet* f) {
    // Facets 0, 3, 6 and so on get the code -2, the others a positive value. The reset must keep
    // the code and turn the rest into -1: -2, 2, 3, -2 becomes -2, -1, -1, -2.
    f->SetValue(i % 3 == 0 ? -2.0 : 1.0 + i);
    f->SetWorkListMark(1);
    f->SetDone(1);
    ++i;
  });
  body->GetFace(3)->SetWorkListMarks(1);
  body->ClearWorkListMarks();
  // The next loop does not advance i, so it is still 0 when the loop after the reset starts and
  // matches the same facets as when the values were set.
  i = 0;
  ForEachFacet(*body, [&](rwtklLibFacet* f) {
    EXPECT_EQ(f->GetWorkListMark(), 0);
    // Clearing the marks leaves the done flag alone; only ResetFacets takes that back.
    EXPECT_EQ(f->IsDone(), 1);
  });
  body->ResetFacets();
  ForEachFacet(*body, [&](rwtklLibFacet* f) {
    EXPECT_EQ(f->GetValue(), i % 3 == 0 ? -2.0 : -1.0);
    EXPECT_EQ(f->IsDone(), 0);
    ++i;
  });
  body->GetFace(3)->SetWorkListMarks(1);
  // A face sets the marks of its own facets; the same facet of the neighbouring face stays clear.
  EXPECT_EQ(body->GetFace(3)->GetFacet(4)->GetWorkListMark(), 1);
  EXPECT_EQ(body->GetFace(2)->GetFacet(4)->GetWorkListMark(), 0);
}

TEST(rwtklLibBody, ReservingKeepsWhatIsThere) {
  rwtklLibBody body(0, 0);
  rwtklLibVertex* a = body.AddVertex(1, 2, 3, 0);
  body.ReserveVertices(1000);
  // A negative size is accepted and changes nothing.
  body.ReserveVertices(-5);
  EXPECT_EQ(body.GetVertexCount(), 1);
  // Pointers handed out earlier must survive the larger reservation, as faces and callers may
  // still hold them.
  EXPECT_EQ(body.GetVertex(0), a);
  // Equal coordinates return the vertex already there instead of a second one, also after
  // reserving.
  EXPECT_EQ(body.AddVertex(1, 2, 3, 0), a);
  rwtklLibFace* face = body.AddFace(0, 0);
  const double p[3] = {0, 0, 0}, q[3] = {1, 0, 0}, r[3] = {0, 1, 0};
  rwtklLibFacet* f = body.AddTriangle(face, p, q, r, 0);
  face->ReserveFacets(500);
  // The same promise for facets: the pointer from AddTriangle still names facet 0.
  EXPECT_EQ(face->GetFacet(0), f);
  EXPECT_EQ(face->GetFacetCount(), 1);
}

}  // namespace

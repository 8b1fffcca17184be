/*
 * Checks how a face collects facets and vertices and how it answers questions about its surface.
 * Facets enter through the body or the face itself and are found again by consecutive ids, while
 * surface answers come from an optional record that the face copies. Without a record the getters
 * fall back to fixed "unknown" answers. The record's byte form is tested on its own, offset by
 * offset, because it has to stay stable for stored data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mesh/rwtklFaceSurface.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {

TEST(rwtklLibFace, TriangleWithMergedCornersTakesNoFacetAndNoId) {
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(3, 0);
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
  // Less than 1e-5 from a on each axis, so both become one vertex and the triangle would have two
  // equal corners. The refused triangle uses up nothing: id 10 is free for the next call.
  const double nearA[3] = {0.000004, -0.000003, 0};
  EXPECT_EQ(body.AddTriangle(face, a, b, nearA, 10), nullptr);  // first and third merged
  EXPECT_EQ(face->GetFacetCount(), 0);
  rwtklLibFacet* f = body.AddTriangle(face, a, b, c, 10);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(face->GetFacetById(10), f);
  rwtklLibVertex* v = body.GetVertex(0);
  // AddFacet itself also refuses a repeated or null corner, so callers have to check its result
  // before using it.
  EXPECT_EQ(face->AddFacet(v, v, body.GetVertex(1), 11, 0), nullptr);
  EXPECT_EQ(face->AddFacet(nullptr, v, body.GetVertex(1), 11, 0), nullptr);
  EXPECT_EQ(face->GetFacetCount(), 1);
  EXPECT_EQ(face->GetId(), 3);
  EXPECT_EQ(face->GetBody(), &body);
}

// An id to look up and the position it must map to. The test stores ids 5 to 8, so id 8 gives 8 -
// 5 = 3, while 9 and 4 give 4 and -1, both outside the four facets.
struct ByIdCase {
  const char* name;
  int id;
  int index;  // -1: null
};

class FaceFacetById : public ::testing::TestWithParam<ByIdCase> {};

TEST_P(FaceFacetById, IsTheIdMinusTheFirstId) {
  const ByIdCase& c = GetParam();
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  for (int i = 0; i < 4; ++i) {
    const double a[3] = {double(i), 0, 0}, b[3] = {i + 1.0, 0, 0}, d[3] = {double(i), 1, 0};
    ASSERT_NE(body.AddTriangle(face, a, b, d, 5 + i), nullptr);
  }
  rwtklLibFacet* f = face->GetFacetById(c.id);
  if (c.index < 0) {
    EXPECT_EQ(f, nullptr);
  } else {
    EXPECT_EQ(f, face->GetFacet(c.index));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FaceFacetById,
                         ::testing::Values(ByIdCase{"First", 5, 0}, ByIdCase{"Last", 8, 3}, ByIdCase{"PastTheEnd", 9, -1},
                                           ByIdCase{"BeforeTheFirst", 4, -1}, ByIdCase{"Negative", -1, -1}),
                         [](const ::testing::TestParamInfo<ByIdCase>& info) { return std::string(info.param.name); });

TEST(rwtklLibFace, EmptyFaceAnswersNothing) {
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  EXPECT_EQ(face->GetFacetById(0), nullptr);
  EXPECT_EQ(face->GetFacet(0), nullptr);
  EXPECT_EQ(face->GetFacet(-1), nullptr);
  // The sevens show that an empty face overwrites the whole box with zeros and does not leave it
  // as it was.
  double box[6] = {7, 7, 7, 7, 7, 7};
  face->GetBox(box);
  for (double v : box) EXPECT_EQ(v, 0.0);
}

TEST(rwtklLibFace, BoxIsTheUnionOfTheFacets) {
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
  const double d[3] = {-2, 5, 1}, e[3] = {-1, 5, 1}, f[3] = {-2, 6, 3};
  body.AddTriangle(face, a, b, c, 0);
  body.AddTriangle(face, d, e, f, 1);
  double box[6];
  face->GetBox(box);
  const double expected[6] = {-2, 0, 0, 1, 6, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], expected[i]) << i;
}

// Faces read from mesh files have no surface record.
TEST(rwtklLibFace, WithoutSurfaceRecordAnswersAnUnknownSurface) {
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  EXPECT_EQ(face->GetSurface(), nullptr);
  EXPECT_EQ(face->GetSurfaceType(), 0);
  EXPECT_EQ(face->GetSurfaceId(), -1);
  EXPECT_EQ(face->GetConvexity(), -1);
  EXPECT_EQ(face->GetAnalysisFlag(), -1);
  EXPECT_EQ(face->GetRadius(), -1.0);
  EXPECT_FALSE(face->IsPlanar());
  const double p[3] = {1, 2, 3};
  double out[3] = {9, 9, 9};
  EXPECT_EQ(face->GetAxisPoint(p, out), 0);
  EXPECT_EQ(out[0], 9);
  face->ScaleGeometry(10.0);  // nothing to scale, nothing to crash on
  EXPECT_EQ(face->GetSurface(), nullptr);
}

TEST(rwtklLibFace, SurfaceRecordIsTheFacesOwnCopy) {
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  rwtklFaceSurface s;
  s.type = 2;
  s.surfaceId = 17;
  s.radius = 4.5;
  s.analysisFlag = 1;
  s.convexity = 0;
  face->SetSurface(&s);
  // Changing the caller's record afterwards must not reach the face.
  s.radius = 99;
  EXPECT_EQ(face->GetRadius(), 4.5);
  EXPECT_EQ(face->GetSurfaceType(), 2);
  EXPECT_EQ(face->GetSurfaceId(), 17);
  EXPECT_EQ(face->GetAnalysisFlag(), 1);
  EXPECT_EQ(face->GetConvexity(), 0);
  EXPECT_FALSE(face->IsPlanar());
  // A null record is ignored: it does not remove the copy already held.
  face->SetSurface(nullptr);
  EXPECT_EQ(face->GetRadius(), 4.5);
}

// Surface data, a query point and the expected answer. With a negative secondRadius the point is
// dropped onto the axis line: (2, 0, 4) on axis (1, 1, 0) gives (1, 1, 0). Otherwise the answer
// lies on a circle of that radius around the origin: (3, 4, 7) flattens to (3, 4, 0), of length 5,
// and is stretched to 10 as (6, 8, 0). The axis need not have unit length.
struct AxisCase {
  const char* name;
  int type;
  double axis[3];
  double origin[3];
  double secondRadius;
  double point[3];
  int result;
  double out[3];
};

class FaceAxisPoint : public ::testing::TestWithParam<AxisCase> {};

TEST_P(FaceAxisPoint, OfCylindersAndTori) {
  const AxisCase& c = GetParam();
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  rwtklFaceSurface s;
  s.type = c.type;
  for (int i = 0; i < 3; ++i) {
    s.axis[i] = c.axis[i];
    s.origin[i] = c.origin[i];
  }
  s.secondRadius = c.secondRadius;
  face->SetSurface(&s);
  double out[3] = {-7, -7, -7};
  EXPECT_EQ(face->GetAxisPoint(c.point, out), c.result);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.out[i], 1e-12) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaceAxisPoint,
    ::testing::Values(
        AxisCase{"PlaneAnswersNothing", 1, {0, 0, 1}, {0, 0, 0}, -1.0, {3, 1, 5}, 0, {-7, -7, -7}},
        AxisCase{"CylinderWithLongAxis", 2, {0, 0, 2}, {1, 1, 0}, -1.0, {3, 1, 5}, 1, {1, 1, 5}},
        AxisCase{"SlantedCylinder", 2, {1, 1, 0}, {0, 0, 0}, -1.0, {2, 0, 4}, 1, {1, 1, 0}},
        AxisCase{"TorusCentreCircle", 2, {0, 0, 3}, {0, 0, 0}, 10.0, {3, 4, 7}, 1, {6, 8, 0}},
        AxisCase{"AxisPointIsTheOrigin", 2, {0, 0, 1}, {4, 5, 6}, 0.0, {3, 4, 7}, 1, {4, 5, 6}}),
    [](const ::testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

TEST(rwtklFaceSurface, BytesAreLittleEndianFieldByField) {
  rwtklFaceSurface s;
  s.axis[0] = 1.5;
  s.origin[2] = -2.0;
  s.radius = 3.25;
  s.secondRadius = -1.0;
  s.type = 2;
  s.surfaceId = 0x01020304;
  s.analysisFlag = 1;
  s.convexity = -1;
  unsigned char bytes[rwtklFaceSurface::kRecordSize];
  s.ToBytes(bytes);
  // The type starts at byte 64, the surface id at 68 and the convexity at 76, lowest byte first.
  // Moving a field would make records written earlier unreadable.
  EXPECT_EQ(bytes[64], 2);
  EXPECT_EQ(bytes[65], 0);
  EXPECT_EQ(bytes[68], 0x04);
  EXPECT_EQ(bytes[71], 0x01);
  EXPECT_EQ(bytes[76], 0xff);
  EXPECT_EQ(bytes[7], 0x3f);  // 1.5 = 0x3FF8000000000000
  EXPECT_EQ(bytes[6], 0xf8);
  const rwtklFaceSurface back = rwtklFaceSurface::FromBytes(bytes);
  EXPECT_EQ(back.axis[0], 1.5);
  // The test never set axis[1], so this is the field's initial value after the round trip.
  EXPECT_EQ(back.axis[1], -1.0);
  EXPECT_EQ(back.origin[2], -2.0);
  EXPECT_EQ(back.radius, 3.25);
  EXPECT_EQ(back.secondRadius, -1.0);
  EXPECT_EQ(back.type, 2);
  EXPECT_EQ(back.surfaceId, 0x01020304);
  EXPECT_EQ(back.analysisFlag, 1);
  EXPECT_EQ(back.convexity, -1);
}

TEST(rwtklLibFace, FaceVerticesMergeThroughTheFacesOwnHash) {
  rwtklLibBody body(0, 0);
  rwtklLibFace* face = body.AddFace(0, 0);
  rwtklLibVertex* a = face->AddVertex(1, 1, 1, 0);
  // 9e-6 away joins the existing vertex, while 1e-5 away in the next call makes a new one with the
  // next index.
  EXPECT_EQ(face->AddVertex(1.000009, 1, 1, 0), a);
  rwtklLibVertex* b = face->AddVertex(1.00001, 1, 1, 0);
  EXPECT_NE(b, a);
  EXPECT_EQ(b->GetIndex(), 1);
  EXPECT_EQ(face->GetFaceVertexCount(), 2);
  EXPECT_EQ(face->GetFaceVertex(1), b);
  EXPECT_EQ(body.GetVertexCount(), 0);  // the body's vertices are separate
  ASSERT_NE(face->AddFacet(a, b, face->AddVertex(1, 2, 1, 0), 0, 0), nullptr);
}

}  // namespace

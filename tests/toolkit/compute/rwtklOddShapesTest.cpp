// Odd meshes that must load and compute like any other (their cost is measured in bench/): a
// fan of many triangles round one point, a body of slivers and copies of one triangle. Small
// sizes here; the answers are checked, not the time.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "compute/rwtklComputeTestUtil.h"
#include "vdTestOddParts.h"

using rwtkltest::ForEachFacet;
using rwtkltest::Session;

namespace {

int Compute(Session& s, rwtklFacetOperation op) {
  rwtklOperationParams params;
  return rwtklComputeThickness(s.h(), &params, op, 0, 0, nullptr, nullptr);
}

// Every facet has three neighbours: the body is closed and the neighbour search found them all.
void ExpectClosed(rwtklLibBody* body) {
  int open = 0;
  ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) {
    for (int i = 0; i < 3; ++i)
      if (!f->GetNeighbour(i)) ++open;
  });
  EXPECT_EQ(open, 0);
}

// The orientation check of every facet done one by one (the definition the body's check follows).
std::vector<int> FacetByFacetFlips(rwtklLibBody* body) {
  std::vector<int> flipped;
  ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) {
    const double before = f->GetValue();
    f->SetValue(-1.0);
    f->CheckOrientation();
    flipped.push_back(f->GetValue() == -2.0 ? 1 : 0);
    f->SetValue(before);
  });
  return flipped;
}

std::vector<int> Flips(rwtklLibBody* body) {
  std::vector<int> flipped;
  ForEachFacet(body, [&](rwtklLibFace*, rwtklLibFacet* f) { flipped.push_back(f->GetValue() == -2.0 ? 1 : 0); });
  return flipped;
}

}  // namespace

TEST(OddShapes, FanRoundOnePointIsClosedAndMeasuredAcrossTheMantle) {
  const int sectors = 1000;  // 4000 triangles, 1000 round each centre point
  Session s(vdtest::MakeFanCoin(sectors));
  rwtklLibBody* body = s.body(0);
  ASSERT_EQ(body->GetFacetCount(), 4 * sectors);
  ExpectClosed(body);
  for (double v : rwtkltest::Values(body)) ASSERT_EQ(v, -1.0);  // nothing taken for flipped
  ASSERT_EQ(Compute(s, rwtklOp1Ray), 0);
  const double across = 2.0 * 50.0 * std::cos(std::numbers::pi / sectors);
  int mantle = 0;
  ForEachFacet(body, [&](rwtklLibFace* face, rwtklLibFacet* f) {
    if (face == body->GetFace(2)) {
      ++mantle;
      EXPECT_NEAR(f->GetValue(), across, 1e-4);  // points stored as floats
    } else {
      EXPECT_EQ(f->GetValue(), -3.0);  // the disc triangles are 0.36 degrees wide: slivers
    }
  });
  EXPECT_EQ(mantle, 2 * sectors);
  EXPECT_EQ(Compute(s, rwtklOpSphere), 0);
}

TEST(OddShapes, SliverPlateIsClosedItsSliversSkippedItsOtherFacesMeasured) {
  // 500 strips: the z faces' triangles are 0.2 wide and 100 long (slivers); those of the y faces
  // 0.2 wide and 4 high, still well enough shaped to fire from.
  Session s(vdtest::MakeSliverPlate(500));
  rwtklLibBody* body = s.body(0);
  ASSERT_EQ(body->GetFacetCount(), 8 * 500 + 4);
  ExpectClosed(body);
  for (rwtklFacetOperation op : {rwtklOpSphere, rwtklOp1Ray}) {
    ASSERT_EQ(Compute(s, op), 0);
    for (int i = 2; i < 4; ++i)
      for (int j = 0; j < body->GetFace(i)->GetFacetCount(); ++j) ASSERT_EQ(body->GetFace(i)->GetFacet(j)->GetValue(), -3.0);
  }
  for (int i : {0, 1, 4, 5})  // across the width, end to end
    for (int j = 0; j < body->GetFace(i)->GetFacetCount(); ++j)
      EXPECT_NEAR(body->GetFace(i)->GetFacet(j)->GetValue(), 100.0, 1e-6) << "face " << i << " facet " << j;
}

TEST(OddShapes, CopiesOfOneTriangleShareTheirPointsAndFindNothingOpposite) {
  const int copies = 3000;
  Session s(vdtest::MakeDuplicateTriangles(copies));
  rwtklLibBody* body = s.body(0);
  ASSERT_EQ(body->GetFacetCount(), copies);
  EXPECT_EQ(body->GetVertexCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(body->GetVertex(i)->GetFacetCount(), copies);
  for (double v : rwtkltest::Values(body)) ASSERT_EQ(v, -1.0);  // all alike: none flipped
  for (rwtklFacetOperation op : {rwtklOp1Ray, rwtklOp5Ray, rwtklOpSphere, rwtklOpClearance}) {
    ASSERT_EQ(Compute(s, op), 0);
    for (double v : rwtkltest::Values(body)) ASSERT_EQ(v, -2.0);  // the copies lie in its own plane
  }
}

// A copy filed once in the search grid is still what a ray from elsewhere hits: a stack of
// copies facing a plate is found at the plate's distance, and the hit is its first copy.
TEST(OddShapes, RayAcrossAStackOfCopiesHitsTheFirstCopy) {
  vdtest::Part part;
  part.bodies.resize(1);
  vdtest::Face stack, plate;
  // The stack at z = 0 seen from below (its inward normal points +z), the plate at z = 3 seen
  // from above (inward normal -z): each is the other's opposite wall.
  stack.points = {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}};
  stack.triangles.assign(50, vdtest::Triangle{0, 1, 2});
  plate.points = {{0, 0, 3}, {10, 0, 3}, {0, 10, 3}};
  plate.triangles = {{0, 1, 2}};
  part.bodies[0].faces = {stack, plate};
  Session s(part);
  rwtklLibBody* body = s.body(0);
  ASSERT_EQ(body->GetFace(0)->GetFacetCount(), 50);
  ASSERT_EQ(Compute(s, rwtklOp1Ray), 0);
  rwtklLibFacet* top = body->GetFace(1)->GetFacet(0);
  EXPECT_NEAR(top->GetValue(), 3.0, 1e-9);
  EXPECT_EQ(top->GetHitFacet(), body->GetFace(0)->GetFacet(0));
  for (int j = 0; j < 50; ++j) EXPECT_NEAR(body->GetFace(0)->GetFacet(j)->GetValue(), 3.0, 1e-9) << j;
}

// The body's orientation check sums each vertex's normals once; it must flag exactly the facets
// the facet-by-facet check flags, flipped ones among fans and copies included.
TEST(OddShapes, OrientationCheckFlagsWhatTheFacetByFacetCheckFlags) {
  vdtest::Part fan = vdtest::MakeFanCoin(300);
  // Flip one disc triangle, one mantle triangle and, among copies, a third of them.
  std::swap(fan.bodies[0].faces[0].triangles[7].b, fan.bodies[0].faces[0].triangles[7].c);
  std::swap(fan.bodies[0].faces[2].triangles[40].b, fan.bodies[0].faces[2].triangles[40].c);
  vdtest::Part copies = vdtest::MakeDuplicateTriangles(90);
  for (int i = 0; i < 30; ++i) copies.bodies[0].faces[0].triangles[static_cast<size_t>(i)] = {0, 2, 1};
  vdtest::Part plate = vdtest::MakePlate(4, 3, 1);
  std::swap(plate.bodies[0].faces[4].triangles[0].b, plate.bodies[0].faces[4].triangles[0].c);
  for (const vdtest::Part* part : {&fan, &copies, &plate}) {
    Session s(*part);
    rwtklLibBody* body = s.body(0);
    const std::vector<int> flips = Flips(body);
    EXPECT_EQ(flips, FacetByFacetFlips(body));
    int count = 0;
    for (int f : flips) count += f;
    EXPECT_GT(count, 0);
  }
}

// Facets that share an id (two mesh files read into one body number theirs from 0 each) leave
// each other out of the sum as the facet-by-facet check does.
TEST(OddShapes, OrientationCheckWithSharedIdsFlagsWhatTheFacetByFacetCheckFlags) {
  Session s;
  rwtklLibBody* body = rwtklAddBody(s.h(), 0, 0, nullptr, 1.0);
  rwtklLibFace* face = body->AddFace(0, 0);
  const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  // Three copies one way with ids of their own, one more with id 3, and four the other way with
  // id 3. The first three see a majority turned the other way; the facets of id 3 see only the
  // first three, so the fourth copy stands (counting the others of id 3 in would turn it over).
  for (int i = 0; i < 3; ++i) body->AddTriangle(face, o, x, y, 10 + i);
  body->AddTriangle(face, o, x, y, 3);
  for (int i = 0; i < 4; ++i) body->AddTriangle(face, o, y, x, 3);
  body->BuildTopology();
  body->CheckOrientations();
  const std::vector<int> flips = Flips(body);
  EXPECT_EQ(flips, FacetByFacetFlips(body));
  EXPECT_EQ(flips, (std::vector<int>{1, 1, 1, 0, 1, 1, 1, 1}));
}

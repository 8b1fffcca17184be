// Loop nesting, outer-loop collection, rectangles against segments and the planar grid's
// markers.
#include <gtest/gtest.h>

#include <cmath>

#include "grids/rwtkl2DGrid.h"
#include "mesh/rwtklLibBody.h"
#include "sections/rwtklSectionTestUtil.h"

using rwtkltest::MakeSquare;

namespace {

const double kUp[3] = {0.0, 0.0, 1.0};
const double kOrigin[3] = {0.0, 0.0, 0.0};

TEST(LoopList, NestingFindsTheSmallestEnclosingLoop) {
  // Sizes 3, 1, 2 given out of order, and a loop beside them.
  rwtklLoop* big = MakeSquare(0, 0, 1.5);
  rwtklLoop* small = MakeSquare(0, 0, 0.5);
  rwtklLoop* mid = MakeSquare(0, 0, 1.0);
  rwtklLoop* aside = MakeSquare(10, 0, 1.0);
  rwtklLoopList list;
  list.Add(big);
  list.Add(small);
  list.Add(mid);
  list.Add(aside);
  list.Nest(kUp, kOrigin);
  EXPECT_EQ(small->GetOuter(), mid);
  EXPECT_EQ(mid->GetOuter(), big);
  EXPECT_EQ(big->GetOuter(), nullptr);
  EXPECT_EQ(aside->GetOuter(), nullptr);
  ASSERT_EQ(big->GetInnerLoops()->GetCount(), 1);
  EXPECT_EQ(big->GetInnerLoops()->GetAt(0), mid);
  EXPECT_EQ(mid->GetInnerLoops()->GetAt(0), small);
  EXPECT_EQ(small->GetInnerLoops()->GetCount(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.GetAt(i)->GetIndex(), i);

  rwtklLoopList outers;
  list.CollectOuterLoops(&outers);
  ASSERT_EQ(outers.GetCount(), 2);
  EXPECT_EQ(outers.GetAt(0), big);
  EXPECT_EQ(outers.GetAt(1), aside);
  EXPECT_EQ(list.FindByIndex(2), mid);
  // An index no loop carries is "not found".
  EXPECT_EQ(list.FindByIndex(7), nullptr);
  EXPECT_EQ(outers.GetAt(5), nullptr);
  list.DeleteAll();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(LoopList, BoundingRectangleAndEmptyList) {
  rwtklLoopList empty;
  rwtklRectangle none = empty.GetBoundingRectangle();
  EXPECT_EQ(none.GetCorner(0)[0], 1e9);
  EXPECT_EQ(none.GetCorner(2)[1], -1e9);
  empty.Nest(kUp, kOrigin);  // nothing to nest

  rwtklLoopList list;
  list.Add(MakeSquare(1, 2, 1));
  list.Add(MakeSquare(5, 2, 0.5));
  const rwtklRectangle r = list.GetBoundingRectangle();
  EXPECT_EQ(r.GetCorner(0)[0], 0.0);
  EXPECT_EQ(r.GetCorner(0)[1], 1.0);
  EXPECT_EQ(r.GetCorner(2)[0], 5.5);
  EXPECT_EQ(r.GetCorner(2)[1], 3.0);
  // Corners in the order lower-left, lower-right, upper-right, upper-left.
  EXPECT_EQ(r.GetCorner(1)[0], 5.5);
  EXPECT_EQ(r.GetCorner(1)[1], 1.0);
  EXPECT_EQ(r.GetCorner(3)[0], 0.0);
  EXPECT_EQ(r.GetCorner(3)[1], 3.0);
  list.DeleteAll();
}

TEST(Rectangle, SegmentsTouchingTheSides) {
  const rwtklRectangle r(0.0, 0.0, 2.0, 1.0);
  struct Case {
    double a[3], b[3];
    bool touches;
  } cases[] = {
      {{0.5, 0.5, 0}, {0.6, 0.6, 0}, true},          // inside
      {{1.0, 2.0, 0}, {1.2, 0.5, 0}, true},          // an end inside
      {{1.0, 2.0, 0}, {1.5, -1.0, 0}, true},         // across top and bottom
      {{-1.0, 0.5, 0}, {3.0, 0.5, 0}, true},         // across left and right
      {{1.0, 1.5, 0}, {2.5, 0.2, 0}, true},          // both ends outside, crossing the top side between its corners
      {{2.5, 1.5, 0}, {3.5, 0.5, 0}, false},         // crossing the top line beyond x1 + 1e-5
      {{-0.5e-5, -0.5e-5, 0}, {-1, -1, 0}, true},    // an end just outside the lower-left corner
      {{-2e-5, -2e-5, 0}, {-1, -1, 0}, false},
      {{3.0, 3.0, 0}, {4.0, 5.0, 0}, false},         // far away
  };
  for (const Case& c : cases) {
    const rwtklEdge e(c.a, c.b, 0);
    EXPECT_EQ(r.TouchesSegment(&e), c.touches) << c.a[0] << "," << c.a[1] << " " << c.b[0] << "," << c.b[1];
  }
}

TEST(Grid2d, LoopMarkersAndElongatedRectangles) {
  // An L-shaped loop, clockwise: one concave corner.
  rwtklLoop* loop = rwtkltest::MakeLoop({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}});
  loop->BuildEdges();
  loop->BuildMembers();
  int edges = 0, corners = 0;
  for (int i = 0; i < loop->GetMarkerCount(); ++i) {
    if (loop->GetMarker(i)->GetKind() == 1) ++edges;
    else {
      ++corners;
      EXPECT_EQ(loop->GetMarker(i)->GetPoint()[0], 1.0);
      EXPECT_EQ(loop->GetMarker(i)->GetPoint()[1], 1.0);
    }
  }
  EXPECT_EQ(edges, 6);
  EXPECT_EQ(corners, 1);
  rwtkl2DGrid grid(0, 0, 2, 2);
  grid.AddLoop(loop);
  int filed = 0;
  for (int i = 0; i < grid.GetColumnCount(); ++i)
    for (int j = 0; j < grid.GetRowCount(); ++j) filed += grid.GetCell(i, j)->GetMarkerCount();
  EXPECT_GT(filed, 7);
  delete loop;

  // A very elongated rectangle gets larger cells, never none.
  rwtkl2DGrid thin(0.0, 0.0, 1.0e4, 1.0e-3);
  EXPECT_GT(thin.GetColumnCount() * thin.GetRowCount(), 0);
  EXPECT_LE(static_cast<double>(thin.GetColumnCount()) * thin.GetRowCount(), 4.0e6);
  EXPECT_GE(thin.GetCoveredRectangle()[2], 1.0e4);
  EXPECT_GE(thin.GetCoveredRectangle()[3], 1.0e-3);
}

}  // namespace

namespace {

TEST(BuildSectionFaces, IslandsBecomeFacesAndAPassWithoutOuterLoopEnds) {
  rwtklLibBody body(0, 0);
  // Square 8, hole 6, island 4, its hole 2: two faces with one hole each, ids 0 and 1.
  rwtklLoopList loops;
  loops.Add(MakeSquare(0, 0, 1));
  loops.Add(MakeSquare(0, 0, 4));
  loops.Add(MakeSquare(0, 0, 2));
  loops.Add(MakeSquare(0, 0, 3));
  loops.Nest(kUp, kOrigin);
  body.BuildSectionFaces(kUp, &loops);
  EXPECT_EQ(loops.GetCount(), 0);
  ASSERT_EQ(body.GetSectionFaceCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(body.GetSectionFace(i)->GetId(), i);
    EXPECT_EQ(body.GetSectionFace(i)->GetInnerLoopCount(), 1);
  }
  EXPECT_EQ(body.GetSectionFace(0)->GetOuterLoopPointCount(), 4);
  EXPECT_EQ(body.GetSectionFace(2), nullptr);

  // Loops that name each other as outer loop give no face, and the build still ends.
  rwtklLoopList cycle;
  rwtklLoop* a = MakeSquare(20, 0, 1);
  rwtklLoop* b = MakeSquare(20, 0, 2);
  a->SetOuter(b);
  b->SetOuter(a);
  cycle.Add(a);
  cycle.Add(b);
  body.BuildSectionFaces(kUp, &cycle);
  EXPECT_EQ(cycle.GetCount(), 0);
  EXPECT_EQ(body.GetSectionFaceCount(), 2);
  body.RemoveSectionFaces();
  EXPECT_EQ(body.GetSectionFaceCount(), 0);
  EXPECT_EQ(body.AddSectionFace()->GetId(), 0);
}

}  // namespace

/*
 * Checks a point loop class on small hand-made polygons: bounding box, containment, normal,
 * orientation, thinning, densifying, edges, joining and projection into a plane. The tests are
 * independent; most build a loop from a literal point list, run an operation or two and compare
 * the resulting points, in order, with a list worked out by hand. Orientation is instead judged by
 * the sign of an area computed here, or by the loop's own normal in tilted planes. Several
 * expectations pin down side effects that callers depend on, such as which point of a run
 * survives, who owns a point and whether the box follows a change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/rwtklPlaneFrame.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLoop.h"

namespace {

struct XYZ {
  double x, y, z;
};

// Each point is allocated with new and handed to the loop, which owns it from then on. The loop is
// closed unless a test passes 0; the flag decides whether the stretch from the last point back to
// the first takes part in operations such as Densify.
std::unique_ptr<rwtklLoop> MakeLoop(const std::vector<XYZ>& pts, int closed = 1) {
  auto loop = std::make_unique<rwtklLoop>();
  for (const XYZ& p : pts) loop->AddPoint(new rwtklLoopPoint(p.x, p.y, p.z));
  loop->SetClosed(closed);
  return loop;
}

std::vector<XYZ> Points(rwtklLoop& loop) {
  std::vector<XYZ> out;
  for (int i = 0; i < loop.GetPointCount(); ++i) {
    const double* p = loop.GetPoint(i)->p;
    out.push_back({p[0], p[1], p[2]});
  }
  return out;
}

// Order and starting point matter: the same polygon begun at another corner fails. The size check
// ends only this helper, which keeps the indexing below in range; the calling test carries on
// afterwards.
void ExpectPoints(rwtklLoop& loop, const std::vector<XYZ>& expected, const char* what) {
  const std::vector<XYZ> got = Points(loop);
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-12) << what << " point " << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-12) << what << " point " << i;
    EXPECT_NEAR(got[i].z, expected[i].z, 1e-12) << what << " point " << i;
  }
}

// Twice the signed area in the xy plane: positive for counter-clockwise about +z.
double SignedArea(rwtklLoop& loop) {
  // Shoelace sum over the points, z ignored. kSquareCcw gives 0 + 4 + 4 + 0 = 8, twice its area of
  // 4, and kSquareCw gives -8.
  const std::vector<XYZ> p = Points(loop);
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const XYZ& a = p[i];
    // The modulo pairs the last point with the first, so the sum covers the closing side whatever
    // the closed flag says.
    const XYZ& b = p[(i + 1) % p.size()];
    s += a.x * b.y - a.y * b.x;
  }
  return s;
}

const std::vector<XYZ> kSquareCcw{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
const std::vector<XYZ> kSquareCw{{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}};
// Clockwise L starting at its reflex corner.
const std::vector<XYZ> kLFromReflex{{1, 1, 0}, {3, 1, 0}, {3, 0, 0}, {0, 0, 0}, {0, 3, 0}, {1, 3, 0}};

TEST(rwtklLoop, NewLoopAndPointOwnership) {
  rwtklLoop loop;
  double box[6];
  loop.GetBox(box);
  // The empty box is inside out, minimum at 1e9 and maximum at -1e9, so any ordinary first point
  // replaces both limits.
  EXPECT_EQ(box[0], 1e9);
  EXPECT_EQ(box[5], -1e9);
  EXPECT_EQ(loop.GetPointCount(), 0);
  EXPECT_EQ(loop.GetFirstPoint(), nullptr);
  EXPECT_EQ(loop.GetLastPoint(), nullptr);
  EXPECT_EQ(loop.IsPrepared(), 0);
  EXPECT_EQ(loop.GetOuter(), nullptr);
  EXPECT_EQ(loop.GetEdgeCount(), 0);
  EXPECT_EQ(loop.GetEdge(0), nullptr);

  loop.AddPoint(new rwtklLoopPoint(1, 2, 3));
  EXPECT_TRUE(loop.AddPointUnique(new rwtklLoopPoint(-1, 5, 0)));
  // Within 1e-5 on every axis: refused, and the caller keeps the point.
  rwtklLoopPoint* dup = new rwtklLoopPoint(1 + 0.5e-5, 2 - 0.5e-5, 3);
  EXPECT_FALSE(loop.AddPointUnique(dup));
  delete dup;
  // 2e-5 apart on x alone is enough to be accepted, although y and z are equal: a duplicate has to
  // be close on all three axes.
  rwtklLoopPoint* apart = new rwtklLoopPoint(1 + 2e-5, 2, 3);
  EXPECT_TRUE(loop.AddPointUnique(apart));
  EXPECT_EQ(loop.GetPointCount(), 3);
  EXPECT_EQ(loop.GetFirstPoint()->p[0], 1);
  EXPECT_EQ(loop.GetLastPoint(), apart);
  loop.GetBox(box);
  // Minimum x, y, z, then maximum x, y, z. The minimum y is exactly 2, so the refused point, whose
  // y was slightly below 2, has not grown the box.
  const double expected[6] = {-1, 2, 0, 1 + 2e-5, 5, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], expected[i]);

  const double nearFirst[3] = {1, 2, 3 + 0.9e-5};
  const double farFromAll[3] = {1, 2, 3.1};
  EXPECT_TRUE(loop.HasPointNear(nearFirst));
  EXPECT_FALSE(loop.HasPointNear(farFromAll));
}

TEST(rwtklLoop, ContainmentAndSharedPoints) {
  auto big = MakeLoop({{-2, -2, 0}, {4, -2, 0}, {4, 4, 0}, {-2, 4, 0}});
  auto small = MakeLoop(kSquareCcw);
  auto touching = MakeLoop({{2, 2, 0}, {3, 2, 0}, {3, 3, 0}});
  // The three probes lie on the line y = 1, so only x decides: 1 is inside the square, 2 is on its
  // side, which counts as contained, and 3 is beyond it.
  const double inside[3] = {1, 1, 0}, onEdge[3] = {2, 1, 0}, outside[3] = {3, 1, 0};
  EXPECT_TRUE(small->ContainsPoint(inside));
  EXPECT_TRUE(small->ContainsPoint(onEdge));
  EXPECT_FALSE(small->ContainsPoint(outside));
  EXPECT_TRUE(big->Contains(small.get()));
  EXPECT_FALSE(small->Contains(big.get()));  // the smaller box never contains the larger
  EXPECT_FALSE(small->Contains(touching.get()));
  // The two loops have the corner (2, 2) in common, but the triangle's other points lie outside
  // the square. The next check is the reverse case: contained, with no common point. Sharing and
  // containment are independent answers.
  EXPECT_TRUE(small->SharesPoint(touching.get()));
  EXPECT_FALSE(big->SharesPoint(small.get()));
  EXPECT_TRUE(small->SharesPoint(small.get()));
}

TEST(rwtklLoop, NormalFollowsThePointOrder) {
  const struct {
    const char* name;
    std::vector<XYZ> pts;
    double nz;
  } cases[] = {
      {"counter-clockwise square", kSquareCcw, 1},
      {"clockwise square", kSquareCw, -1},
      {"clockwise L from its reflex corner", kLFromReflex, -1},
      {"starting with a straight run", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 1},
  };
  // The awkward cases are those where the first corner misleads. At the reflex corner of the L the
  // path turns counter-clockwise although the whole loop runs clockwise, and in the straight run
  // points 0, 1 and 2 span no area, so a normal taken from those three alone would be wrong or
  // zero.
  for (const auto& cs : cases) {
    auto loop = MakeLoop(cs.pts);
    // 9 cannot be a component of a unit normal, so a value left unwritten shows up.
    double n[3] = {9, 9, 9};
    loop->GetNormal(n);
    EXPECT_NEAR(n[0], 0, 1e-12) << cs.name;
    EXPECT_NEAR(n[1], 0, 1e-12) << cs.name;
    EXPECT_NEAR(n[2], cs.nz, 1e-12) << cs.name;
  }
  auto line = MakeLoop({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  double n[3] = {9, 9, 9};
  line->GetNormal(n);
  EXPECT_EQ(n[0], 9);  // no real corner: untouched
}

TEST(rwtklLoop, OrientationPutsTheMaterialOnTheRight) {
  const double up[3] = {0, 0, 1};
  const double down[3] = {0, 0, -1};
  const struct {
    const char* name;
    std::vector<XYZ> pts;
    bool outer;
    const double* n;
    // Outer loops run clockwise about the given normal and inner ones counter-clockwise. Seen
    // about +z, both signs swap when the normal is -z, which gives the last two rows their
    // opposite values.
    double expectedSign;  // of the signed area about +z after orienting
  } cases[] = {
      {"outer given counter-clockwise", kSquareCcw, true, up, -1},
      {"outer given clockwise", kSquareCw, true, up, -1},
      {"inner given clockwise", kSquareCw, false, up, 1},
      {"inner given counter-clockwise", kSquareCcw, false, up, 1},
      {"outer L from its reflex corner", kLFromReflex, true, up, -1},
      {"inner L from its reflex corner", kLFromReflex, false, up, 1},
      {"outer about -z", kSquareCw, true, down, 1},
      {"inner about -z", kSquareCcw, false, down, -1},
  };
  for (const auto& cs : cases) {
    auto loop = MakeLoop(cs.pts);
    if (cs.outer) {
      loop->OrientOuter(cs.n);
    } else {
      loop->OrientInner(cs.n);
    }
    // The product is positive only when the signs agree. An outer square given counter-clockwise
    // goes from 8 to -8, and -8 * -1 = 8 passes; had it not been turned, -8 would fail.
    EXPECT_GT(SignedArea(*loop) * cs.expectedSign, 0) << cs.name;
  }
}

TEST(rwtklLoop, OrientationWorksInAnyPlane) {
  // The L shape laid into tilted planes, in both point orders: after orienting, the loop's own
  // normal is -n for an outer loop (clockwise about n) and +n for an inner one.
  const struct {
    const char* name;
    // In each plane u and v are unit vectors at right angles, so n = u x v below has length 1 and
    // can be compared directly with the loop's normal.
    double u[3], v[3];
  } planes[] = {
      {"x = const", {0, 1, 0}, {0, 0, 1}},
      {"tilted", {0.6, 0, 0.8}, {0, 1, 0}},
      {"oblique", {1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0}, {-0.5, 0.5, 1 / std::sqrt(2.0)}},
  };
  for (const auto& pl : planes) {
    const double n[3] = {pl.u[1] * pl.v[2] - pl.u[2] * pl.v[1], pl.u[2] * pl.v[0] - pl.u[0] * pl.v[2],
                         pl.u[0] * pl.v[1] - pl.u[1] * pl.v[0]};
    for (int reversed = 0; reversed < 2; ++reversed) {
      for (int outer = 0; outer < 2; ++outer) {
        std::vector<XYZ> pts;
        for (const XYZ& q : kLFromReflex) {
          // Maps the flat L onto the plane and shifts it by (3, -1, 2), so that the loop is not
          // placed around the origin. In the plane x = const the corner (1, 1) becomes (3, 0, 3).
          pts.push_back({3 + q.x * pl.u[0] + q.y * pl.v[0], -1 + q.x * pl.u[1] + q.y * pl.v[1],
                         2 + q.x * pl.u[2] + q.y * pl.v[2]});
        }
        auto loop = MakeLoop(pts);
        // The L runs clockwise about n as given, which already suits an outer loop. Trying both
        // orders with both kinds covers loops that must be turned and loops that must be left
        // alone.
        if (reversed) loop->Reverse();
        if (outer) {
          loop->OrientOuter(n);
        } else {
          loop->OrientInner(n);
        }
        double got[3] = {0, 0, 0};
        loop->GetNormal(got);
        const double sign = outer ? -1.0 : 1.0;
        for (int i = 0; i < 3; ++i) {
          EXPECT_NEAR(got[i], sign * n[i], 1e-9)
              << pl.name << (outer ? " outer" : " inner") << " reversed " << reversed;
        }
      }
    }
  }
}

TEST(rwtklLoop, RemoveClosePointsCollapsesRuns) {
  auto loop = MakeLoop({{0, 0, 0}, {1e-6, 0, 0}, {2e-6, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1 + 1e-6, 0}});
  loop->GetPoint(0)->mark = 1;  // stale marks are cleared first
  loop->RemoveClosePoints(5e-5);
  // The comparison tolerance of 1e-12 is far finer than the 1e-6 spacing, so this also fixes which
  // point of a run survives: the first.
  ExpectPoints(*loop, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, "collapsed");
  // The last and first points are not a consecutive pair.
  auto ring = MakeLoop({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1e-6}});
  ring->RemoveClosePoints(5e-5);
  EXPECT_EQ(ring->GetPointCount(), 4);
}

TEST(rwtklLoop, SimplifyDropsPointsOnTheLineOfTheirNeighbours) {
  // The third point is only 0.001 off the line of the other two, well within the tolerance of
  // 0.01, yet the triangle keeps all its points.
  auto triangle = MakeLoop({{0, 0, 0}, {1, 0, 0}, {0.5, 0.001, 0}});
  triangle->Simplify(0.01);
  EXPECT_EQ(triangle->GetPointCount(), 3);

  // A corner first, then side midpoints and corners alternately: the last midpoint is never
  // tested against the line of its neighbours, so it stays.
  auto square =
      MakeLoop({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}});
  square->Simplify(0.01);
  ExpectPoints(*square, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 1, 0}}, "square");

  // Points within the tolerance of the line of the two before them go; each absorbed run seeds
  // the next line with its end and the point after it, and a failed test just moves on.
  auto run = MakeLoop(
      {{0, 0, 0}, {1, 0.004, 0}, {2, 0, 0}, {3, -0.004, 0}, {4, 0, 0}, {4, 3, 0}, {2, 3, 0}, {0, 3, 0}}, 0);
  run->Simplify(0.01);
  // (2, 0) is about 0.008 off the line through (0, 0) and (1, 0.004), within 0.01, and (1, 0.004)
  // goes; (3, -0.004) goes likewise ahead of (4, 0). (2, 3) stays although it lies exactly between
  // its neighbours, so callers cannot count on a minimal result.
  ExpectPoints(*run, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 3, 0}, {2, 3, 0}, {0, 3, 0}}, "run");

  // Closed, more than 4 points left and the last point on the line of points 0 and 1: point 0
  // goes.
  auto closing = MakeLoop({{1, 0, 0}, {3, 0, 0}, {3, 2, 0}, {2, 3, 0}, {0, 2, 0}, {0, 0, 0}});
  closing->Simplify(0.01);
  ExpectPoints(*closing, {{3, 0, 0}, {3, 2, 0}, {2, 3, 0}, {0, 2, 0}, {0, 0, 0}}, "closing");
  // The same loop left open keeps point 0.
  auto open = MakeLoop({{1, 0, 0}, {3, 0, 0}, {3, 2, 0}, {2, 3, 0}, {0, 2, 0}, {0, 0, 0}}, 0);
  open->Simplify(0.01);
  EXPECT_EQ(open->GetPointCount(), 6);
}

TEST(rwtklLoop, DensifyInsertsEvenStepsFromTheFarEnd) {
  auto unit = MakeLoop({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  // Sides exactly as long as the step get no new points.
  unit->Densify(1);
  EXPECT_EQ(unit->GetPointCount(), 4);

  auto square = MakeLoop({{0, 0, 0}, {3.5, 0, 0}, {3.5, 3.5, 0}, {0, 3.5, 0}});
  square->Densify(1);
  // Steps are counted back from the end of each side, and the remainder is merged into the first
  // piece. From 0 to 3.5 the new points are 2.5 and 1.5; another at 0.5 would leave a piece
  // shorter than the step, so the first piece is 1.5 long. The closing side from (0, 3.5) to (0,
  // 0) is treated the same way.
  ExpectPoints(*square,
               {{0, 0, 0},
                {1.5, 0, 0},
                {2.5, 0, 0},
                {3.5, 0, 0},
                {3.5, 1.5, 0},
                {3.5, 2.5, 0},
                {3.5, 3.5, 0},
                {2, 3.5, 0},
                {1, 3.5, 0},
                {0, 3.5, 0},
                {0, 2, 0},
                {0, 1, 0}},
               "square of 3.5");

  // A step that is not positive leaves the loop alone.
  auto same = MakeLoop({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}});
  same->Densify(0);
  same->Densify(-1);
  EXPECT_EQ(same->GetPointCount(), 3);

  // Open: no closing segment.
  auto open = MakeLoop({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}}, 0);
  open->Densify(1);
  ExpectPoints(*open, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}}, "open");
}

TEST(rwtklLoop, BuildEdgesClosesTheLoop) {
  auto loop = MakeLoop(kSquareCcw, 0);  // the last edge is built for an open loop too
  loop->BuildEdges();
  ASSERT_EQ(loop->GetEdgeCount(), 4);
  for (int i = 0; i < 4; ++i) {
    const rwtklEdge* e = loop->GetEdge(i);
    EXPECT_EQ(e->GetIndex(), i);
    EXPECT_EQ(e->GetStoredValue(), -1);
    EXPECT_EQ(e->GetStart()[0], kSquareCcw[i].x);
    // The modulo makes edge 3 end at point 0, which shows the closing edge.
    EXPECT_EQ(e->GetEnd()[1], kSquareCcw[(i + 1) % 4].y);
  }
  EXPECT_EQ(loop->GetEdge(4), nullptr);
  // Rebuilding replaces the edges.
  loop->AddPoint(new rwtklLoopPoint(-1, 1, 0));
  // A marker on the old edge: reading -1 after the rebuild shows that the value was not carried
  // over.
  loop->GetEdge(0)->SetValue(3);
  loop->BuildEdges();
  EXPECT_EQ(loop->GetEdgeCount(), 5);
  EXPECT_EQ(loop->GetEdge(0)->GetStoredValue(), -1);

  loop->GetEdge(1)->SetValue(2);
  loop->Scale(10);
  // Geometry and stored values are scaled by separate calls. Edge 1 goes from 2 to 20, not 200, so
  // Scale leaves values alone, and edge 0 stays at -1 instead of becoming -10, because -1 marks an
  // edge without a value.
  loop->ScaleValues(10);
  EXPECT_EQ(loop->GetEdge(1)->GetStart()[0], 20);
  EXPECT_EQ(loop->GetEdge(1)->GetStoredValue(), 20);
  EXPECT_EQ(loop->GetEdge(0)->GetStoredValue(), -1);
  EXPECT_EQ(loop->GetPoint(2)->p[1], 20);
  double box[6];
  loop->GetBox(box);
  EXPECT_EQ(box[0], -10);
  EXPECT_EQ(box[4], 20);
}

TEST(rwtklLoop, JoiningPointListsAndReversing) {
  auto loop = MakeLoop({{5, 0, 0}, {6, 0, 0}});
  auto other = MakeLoop({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  other->GetPoint(1)->mark = 1;
  // The other list goes in front in reverse order, so its first point, (1, 0, 0), ends up next to
  // this loop's old first point. AppendPoints keeps the order.
  loop->PrependPoints(other.get());
  ExpectPoints(*loop, {{3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {5, 0, 0}, {6, 0, 0}}, "prepended");
  // This point was copied from the one marked above; the mark does not come along.
  EXPECT_EQ(loop->GetPoint(1)->mark, 0);
  loop->AppendPoints(other.get());
  ExpectPoints(*loop,
               {{3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {5, 0, 0}, {6, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
               "appended");
  EXPECT_EQ(other->GetPointCount(), 3);  // copies, not moves
  double box[6];
  loop->GetBox(box);
  // The smallest x among the points is now 1, so after joining the box no longer describes the
  // loop.
  EXPECT_EQ(box[0], 5);  // joining does not grow the box
  loop->Reverse();
  EXPECT_EQ(loop->GetFirstPoint()->p[0], 3);
  // The list starts and ends with x = 3, so the first point looks the same after reversing. Index
  // 3 tells the difference: it held 5 before and holds 6 now.
  EXPECT_EQ(loop->GetPoint(3)->p[0], 6);

  rwtklLoop empty;
  empty.PrependPoints(other.get());
  ExpectPoints(empty, {{3, 0, 0}, {2, 0, 0}, {1, 0, 0}}, "prepended to empty");
}

TEST(rwtklLoop, ProjectionIntoPlaneCoordinates) {
  // A loop on the plane x = 5: the frame of normal +x has u = +y and v = +z.
  auto loop = MakeLoop({{5, 1, 2}, {5, 3, 2}, {5, 3, 7}});
  const double n[3] = {1, 0, 0};
  const double o[3] = {5, 0, 0};
  const rwtklPlaneFrame frame(n, o);
  // Two doubles per point, u then v, in a buffer the caller must size: three points need six.
  double uv[6];
  loop->ProjectToPlane(frame, uv);
  const double expected[6] = {1, 2, 3, 2, 3, 7};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(uv[i], expected[i], 1e-12);
  rwtklLoop flat;
  loop->ProjectInto(frame, &flat);
  ExpectPoints(flat, {{1, 2, 0}, {3, 2, 0}, {3, 7, 0}}, "projected");
  double box[6];
  flat.GetBox(box);
  // Unlike joining, projecting into another loop does update its box: the maximum u is 3 and the
  // maximum v is 7.
  EXPECT_EQ(box[3], 3);
  EXPECT_EQ(box[4], 7);
}

TEST(rwtklLoop, NestingLinks) {
  rwtklLoop outer, a, b;
  // The upward and downward links are set by separate calls, and b gets only the downward one. All
  // three loops are locals and outer is destroyed last, so the inner list must not own or delete
  // its entries.
  a.SetOuter(&outer);
  outer.AddInnerLoop(&a);
  outer.AddInnerLoop(&b);
  EXPECT_EQ(a.GetOuter(), &outer);
  ASSERT_EQ(outer.GetInnerLoops()->GetCount(), 2);
  EXPECT_EQ(outer.GetInnerLoops()->GetAt(1), &b);
}

}  // namespace

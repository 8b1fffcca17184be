/*
 * Runs the refiner through its public calls on tiny patches and checks the return value, the
 * output arrays and the printed progress. Most tests build a patch, pass it with a target edge
 * length and a mode to a helper, and compare the captured lines with the points and triangles that
 * come back. Tests about ownership, the element cap and the fallback call the library directly;
 * there they capture stdout around runs that print and release the output records themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "api/rwmshInterface.h"
#include "refine/rwmshRefineRun.h"
#include "rwmshTestPatch.h"

namespace {

using rwmshtest::Patch;
using rwmshtest::Refine;

// One corner sits at the origin and the second on the x axis, so positive x1 and y2 give a
// counter-clockwise triangle.
Patch Triangle(double x1, double x2, double y2) {
  Patch p;
  p.AddPoint(0, 0, 0);
  p.AddPoint(x1, 0, 0);
  p.AddPoint(x2, y2, 0);
  p.AddTriangle(0, 1, 2);
  return p;
}

TEST(RefinerInterface, SmallTriangleComesBackUnchanged) {
  // The longest side is about 1.41, far below the target of 10, so a single level runs and nothing
  // is split.
  Patch in = Triangle(1, 0, 1);
  const auto r = Refine(in, 10.0, 0);
  ASSERT_EQ(1, r.result);
  EXPECT_EQ("Refinement level 1\nSwapping edges\nTotal faces: 1 Slivers: 0(0 %)\n", r.lines);
  EXPECT_EQ(in.points, r.output.points);
  EXPECT_EQ(in.triangles, r.output.triangles);
}

TEST(RefinerInterface, AnEdgeOf1Point3TargetsIsSplitAt1Point2ItIsNot) {
  // Isosceles triangles with sides of 0.9 targets and the base given.
  {
    // The apex height is chosen so that both other sides are 0.9: 0.65 squared plus the height
    // squared is 0.81. Only the base can be long enough to split.
    Patch in = Triangle(1.3, 0.65, std::sqrt(0.81 - 0.65 * 0.65));
    const auto r = Refine(in, 1.0, 0);
    ASSERT_EQ(1, r.result);
    EXPECT_EQ(
        "Refinement level 1\nSwapping edges\nRefinement level 2\nSwapping edges\n"
        "Total faces: 2 Slivers: 0(0 %)\n",
        r.lines);
    // Twelve numbers are four points: the three originals in place and the midpoint of the base
    // added as point 3. Both halves keep the winding of the original, and the second level finds
    // nothing more to split.
    ASSERT_EQ(12u, r.output.points.size());
    EXPECT_EQ((std::vector<double>{0.65, 0, 0}),
              std::vector<double>(r.output.points.begin() + 9, r.output.points.end()));
    EXPECT_EQ((std::vector<int>{0, 3, 2, 3, 1, 2}), r.output.triangles);
  }
  {
    Patch in = Triangle(1.2, 0.6, std::sqrt(0.81 - 0.36));
    const auto r = Refine(in, 1.0, 0);
    ASSERT_EQ(1, r.result);
    EXPECT_EQ("Refinement level 1\nSwapping edges\nTotal faces: 1 Slivers: 0(0 %)\n", r.lines);
    EXPECT_EQ(in.points, r.output.points);
    EXPECT_EQ(in.triangles, r.output.triangles);
  }
}

TEST(RefinerInterface, MergedPointsLeaveTheOutputAndUnusedOnesStay) {
  Patch in;
  in.AddPoint(0, 0, 0);
  in.AddPoint(1, 0, 0);
  in.AddPoint(7, 7, 7);         // no triangle uses it
  in.AddPoint(1 + 4e-7, 0, 0);  // merges into point 1
  in.AddPoint(0, 1, 0);
  in.AddPoint(1, -1, 0);
  in.AddTriangle(0, 1, 4);
  in.AddTriangle(3, 0, 5);
  // Point 3 disappears, so points 4 and 5 move down to 3 and 4, and triangle (3, 0, 5) becomes (1,
  // 0, 4). The unused point keeps its place as number 2.
  const auto r = Refine(in, 100.0, 0);
  ASSERT_EQ(1, r.result);
  EXPECT_EQ((std::vector<double>{0, 0, 0, 1, 0, 0, 7, 7, 7, 0, 1, 0, 1, -1, 0}), r.output.points);
  EXPECT_EQ((std::vector<int>{0, 1, 3, 1, 0, 4}), r.output.triangles);
}

TEST(RefinerInterface, RefusedInputLeavesNoOutput) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    void (*change)(Patch&, double&, int&);
  };
  // The cases hold plain function pointers, which only lambdas without captures convert to. The
  // lambdas therefore read these values from static variables.
  static double s_nan, s_inf;
  s_nan = nan;
  s_inf = inf;
  const Case cases[] = {
      {"no triangles", [](Patch& p, double&, int&) { p.triangles.clear(); }},
      {"no points", [](Patch& p, double&, int&) { p.points.clear(); }},
      {"target 0.5e-6", [](Patch&, double& t, int&) { t = 0.5e-6; }},
      {"target 0", [](Patch&, double& t, int&) { t = 0.0; }},
      {"target -1", [](Patch&, double& t, int&) { t = -1.0; }},
      {"target NaN", [](Patch&, double& t, int&) { t = s_nan; }},
      {"mode 2", [](Patch&, double&, int& m) { m = 2; }},
      {"index -1", [](Patch& p, double&, int&) { p.triangles[4] = -1; }},
      {"index past the points", [](Patch& p, double&, int&) { p.triangles[4] = 4; }},
      {"NaN coordinate", [](Patch& p, double&, int&) { p.points[7] = s_nan; }},
      {"infinite coordinate", [](Patch& p, double&, int&) { p.points[6] = s_inf; }},
      {"coordinate beyond 1e150", [](Patch& p, double&, int&) { p.points[6] = 1e200; }},
      {"two corners merge",
       [](Patch& p, double&, int&) {
         // Moves point 3 to about 7.1e-7 from point 0, close enough to merge, which leaves the
         // second triangle with two equal corners.
         p.points[9] = 5e-7;
         p.points[10] = 5e-7;
       }},
      {"a third face on an edge",
       [](Patch& p, double&, int&) {
         // Edge 0-1 already has a triangle on each side, so this one would be the third.
         const int e = p.AddPoint(0.5, 0.5, 1);
         p.AddTriangle(0, 1, e);
       }},
      {"inconsistent orientation", [](Patch& p, double&, int&) { p.triangles = {0, 1, 2, 0, 1, 3}; }},
      {"millions of triangles at the target", [](Patch&, double& t, int&) { t = 1e-4; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Patch p;
    // Every case changes this flat pair, which shares edge 0-1 in opposite directions and has a
    // total area of 1. At a target of 1e-4 an even-sided triangle covers about 4.3e-9, so the last
    // case asks for some 230 million of them.
    p.AddPoint(0, 0, 0);
    p.AddPoint(1, 0, 0);
    p.AddPoint(0.5, 1, 0);
    p.AddPoint(0.5, -1, 0);
    p.AddTriangle(0, 1, 2);
    p.AddTriangle(1, 0, 3);
    double target = 0.2;
    int mode = 0;
    c.change(p, target, mode);
    const auto r = Refine(p, target, mode);
    EXPECT_EQ(0, r.result);
    EXPECT_FALSE(r.hasOutput);
  }
  // Null records and arrays.
  rwmshTriangulation3d* out = nullptr;
  EXPECT_EQ(0, rwmshRefineTriangulation(nullptr, 1.0, &out, 0));
  // The counts claim three points and one triangle, but both arrays are null.
  rwmshTriangulation3d empty{nullptr, 3, nullptr, 1};
  EXPECT_EQ(0, rwmshRefineTriangulation(&empty, 1.0, &out, 0));
  EXPECT_EQ(nullptr, out);
  Patch p = Triangle(1, 0, 1);
  rwmshTriangulation3d in = p.Record();
  EXPECT_EQ(0, rwmshRefineTriangulation(&in, 1.0, nullptr, 0));
}

TEST(RefinerInterface, ARunThatReachesTheElementCapFails) {
  Patch in = Triangle(1, 0, 1);
  rwmshTriangulation3d rin = in.Record();
  rwmshTriangulation3d* out = nullptr;
  testing::internal::CaptureStdout();
  // The last argument is the cap. The area of 0.5 needs roughly 11500 triangles at a target of
  // 0.01, far over 500, but only about 30 at 0.2.
  EXPECT_EQ(0, rwmshRunRefinement(rin, 0.01, &out, 0, {}, 500));
  EXPECT_EQ(1, rwmshRunRefinement(rin, 0.2, &out, 0, {}, 500));
  testing::internal::GetCapturedStdout();
  ASSERT_NE(nullptr, out);
  EXPECT_LT(out->triangleCount, 500);
  rwmshDeleteTriangulation(out);
}

TEST(RefinerInterface, TargetOf1e6IsAccepted) {
  Patch in = Triangle(1e-6 * 1.0, 0, 1e-6 * 1.0);
  for (double& c : in.points) c *= 5.0;  // corners 5e-6 apart: separate vertices
  const auto r = Refine(in, 1e-6, 0);
  EXPECT_EQ(1, r.result);
  // The array holds three indices per triangle, so more than 3 means that the triangle was split.
  EXPECT_GT(r.output.triangles.size(), 3u);
}

TEST(RefinerInterface, CallersRecordGetsNewArrays) {
  Patch in = Triangle(1, 0, 1);
  rwmshTriangulation3d rin = in.Record();
  // A record passed in is filled rather than replaced, hence the pointer comparison below. It
  // comes from new because rwmshDeleteTriangulation releases it at the end.
  rwmshTriangulation3d* out = new rwmshTriangulation3d;
  rwmshTriangulation3d* given = out;
  testing::internal::CaptureStdout();
  ASSERT_EQ(1, rwmshRefineTriangulation(&rin, 0.5, &out, 0));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(given, out);
  EXPECT_NE(in.points.data(), out->points);
  EXPECT_GT(out->triangleCount, 1);
  rwmshDeleteTriangulation(out);
}

// The sliver re-runs: one face whose crease toward its neighbour is flattened within 5, within
// 10 or not at all, seen in the number of runs and in whether the sliver pair was swapped.
TEST(RefinerInterface, SliversMakeTheRunRepeatWithCreasesRelaxed) {
  struct Case {
    double creaseDegrees;
    int runs;
    bool swapped;
    const char* lastLine;
  };
  // A crease of 1 degree is swapped in the first run, 3 degrees needs the second run and 7 the
  // third. At 12 degrees the limit of three runs is reached with both slivers left, and the call
  // still succeeds.
  const Case cases[] = {
      {1.0, 1, true, "Total faces: 2 Slivers: 0(0 %)"},
      {3.0, 2, true, "Total faces: 2 Slivers: 0(0 %)"},
      {7.0, 3, true, "Total faces: 2 Slivers: 0(0 %)"},
      {12.0, 3, false, "Total faces: 2 Slivers: 2(100 %)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.creaseDegrees);
    // Two thin triangles on the long diagonal s-t of a narrow rhombus, folded along it.
    const double a = c.creaseDegrees * 3.14159265358979323846 / 180.0;
    Patch p;
    p.AddPoint(-1, 0, 0);
    p.AddPoint(1, 0, 0);
    p.AddPoint(0, 0.05, 0);
    // Turns the fourth corner about the x axis by the crease angle while keeping it 0.05 away from
    // the diagonal. Swapping to the short diagonal raises the smallest angle from about 2.9 to 5.7
    // degrees.
    p.AddPoint(0, -0.05 * std::cos(a), -0.05 * std::sin(a));
    p.AddTriangle(0, 1, 2);
    p.AddTriangle(1, 0, 3);
    const auto r = Refine(p, 10.0, 0);
    ASSERT_EQ(1, r.result);
    int runs = 0;
    // Each run prints one such line, so counting them counts the runs.
    for (std::size_t at = r.lines.find("Total faces"); at != std::string::npos;
         at = r.lines.find("Total faces", at + 1)) {
      ++runs;
    }
    EXPECT_EQ(c.runs, runs) << r.lines;
    EXPECT_NE(std::string::npos, r.lines.rfind(std::string(c.lastLine) + "\n"));
    // No edge reaches the target of 10, so nothing is split and a changed index list can only come
    // from a swap.
    const bool swapped = r.output.triangles != p.triangles;
    EXPECT_EQ(c.swapped, swapped);
  }
}

TEST(RefinerInterface, MoreThanFivePercentSliversMakeTheRunRepeat) {
  // Isolated triangles: their edges are boundary edges, never swapped, and all short.
  for (int slivers : {3, 5, 6}) {
    SCOPED_TRACE(slivers);
    Patch p;
    for (int i = 0; i < 100; ++i) {
      const double x = 10.0 * i;
      const int a = p.AddPoint(x, 0, 0);
      p.AddPoint(x + 1, 0, 0);
      // A height of 0.01 over a base of 1 gives angles of about 1.1 degrees; 0.8 gives a nearly
      // even-sided triangle.
      p.AddPoint(x + 0.5, i < slivers ? 0.01 : 0.8, 0);
      p.AddTriangle(a, a + 1, a + 2);
    }
    const auto r = Refine(p, 10.0, 0);
    ASSERT_EQ(1, r.result);
    int runs = 0;
    for (std::size_t at = r.lines.find("Total faces"); at != std::string::npos;
         at = r.lines.find("Total faces", at + 1)) {
      ++runs;
    }
    EXPECT_EQ(slivers > 5 ? 3 : 1, runs);
  }
}

TEST(RefinerInterface, FallbackKeepsOnlyARefinementWithMoreTriangles) {
  // Nothing to split: the unrefined copy is left for the caller, and the answer is 0.
  {
    Patch in = Triangle(1, 0, 1);
    rwmshTriangulation3d rin = in.Record();
    rwmshTriangulation3d* out = nullptr;
    testing::internal::CaptureStdout();
    // An answer of 0 does not mean that there is no record: the copy still has to be released by
    // the caller.
    EXPECT_EQ(0, rwmshRefineWithFallback(&rin, 10.0, &out));
    testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(1, out->triangleCount);
    rwmshDeleteTriangulation(out);
  }
  // Folded by 120 degrees: mode 0 refuses, mode 1 refines.
  {
    // The two faces meet at 60 degrees across the shared edge, where a flat pair would meet at
    // 180, so the fold is 120.
    const double phi = 60.0 * 3.14159265358979323846 / 180.0;
    Patch in;
    in.AddPoint(0, 0, 0);
    in.AddPoint(1, 0, 0);
    in.AddPoint(0.5, 1, 0);
    in.AddPoint(0.5, std::cos(phi), std::sin(phi));
    in.AddTriangle(0, 1, 2);
    in.AddTriangle(1, 0, 3);
    EXPECT_EQ(0, Refine(in, 0.3, 0).result);
    EXPECT_EQ(1, Refine(in, 0.3, 1).result);
    rwmshTriangulation3d rin = in.Record();
    rwmshTriangulation3d* out = nullptr;
    testing::internal::CaptureStdout();
    // Since mode 0 has just refused this patch, the success here comes from mode 1.
    EXPECT_EQ(1, rwmshRefineWithFallback(&rin, 0.3, &out));
    testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, out);
    EXPECT_GT(out->triangleCount, 2);
    rwmshDeleteTriangulation(out);
  }
  // Refused in both modes: nothing left.
  {
    Patch in = Triangle(1, 0, 1);
    // Repeating corner 1 leaves a triangle without area.
    in.triangles = {0, 1, 1};
    rwmshTriangulation3d rin = in.Record();
    rwmshTriangulation3d* out = nullptr;
    EXPECT_EQ(0, rwmshRefineWithFallback(&rin, 0.3, &out));
    EXPECT_EQ(nullptr, out);
  }
}

TEST(RefinerInterface, VectorHelpers) {
  const double a[3] = {4, 6, 8}, b[3] = {1, 2, 8};
  double out[3];
  // The helper returns its first argument. The difference is (3, 4, 0), which gives the length of
  // 5 below.
  EXPECT_EQ(out, rwmshSubtract(out, a, b));
  EXPECT_EQ(3.0, out[0]);
  EXPECT_EQ(4.0, out[1]);
  EXPECT_EQ(0.0, out[2]);
  EXPECT_EQ(5.0, rwmshLength(out));
  const double tiny[3] = {1e-8, 0, 0};  // squared 1e-16, within 2.2e-16 of 0
  EXPECT_EQ(0.0, rwmshLength(tiny));
  // Squared this is 4e-16, just above the cutoff, so the true length is returned.
  const double small[3] = {2e-8, 0, 0};
  EXPECT_DOUBLE_EQ(2e-8, rwmshLength(small));
}

}  // namespace

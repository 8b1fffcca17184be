// Tests of the test-support fixtures and writers: the parts must be closed, outward-wound shells
// of the documented size and wall, and the written files must hold each field at its offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "vdTestByteSink.h"
#include "vdTestLargeParts.h"
#include "vdTestMeshChecks.h"
#include "vdTestParts.h"
#include "vdTestStlWriter.h"
#include "vdTestToolkitFill.h"
#include "vdTestVdReader.h"
#include "vdTestVdWriter.h"

namespace {

using vdtest::Body;
using vdtest::Face;
using vdtest::Part;
using vdtest::Point;

constexpr double kPi = std::numbers::pi;

// Area of the regular polygon inscribed in a circle of radius r: one isosceles triangle of area r
// * r * sin(2 pi / sides) / 2 for each side. For r = 5 and 16 sides this gives about 76.54,
// against 78.54 for the full circle, which is why prism volumes are never compared with pi r
// squared.
double PrismArea(double r, int sides) { return 0.5 * sides * r * r * std::sin(2 * kPi / sides); }

// Smallest distance of a triangle plane from the origin over the faces [from, to) of a body,
// relative to r: the chord height factor of a sphere tessellation.
double MinPlaneFactor(const Body& b, int from, int to, double r) {
  // Starts at 1 because the plane of a triangle inscribed in the sphere cannot lie further from
  // the centre than r.
  double h = 1.0;
  for (int f = from; f < to; ++f)
    for (const auto& t : b.faces[f].triangles) {
      const Point n = vdtest::TriangleNormal(b.faces[f], t);
      const Point& p = b.faces[f].points[t.a];
      // With a unit normal, n . p is the same for every point of the plane, so one corner is
      // enough. The absolute value lets inner faces, whose normals point to the centre, use the
      // same formula.
      h = std::min(h, std::abs(n.x * p.x + n.y * p.y + n.z * p.z) / r);
    }
  return h;
}

// One row of the fixture table, shared by the volume test and the ray test. The part is built on
// demand by make, so each test works on its own copy.
struct FixtureCase {
  const char* name;
  std::function<Part()> make;
  // Expected volume per body and the allowed deviation (0: exact up to rounding).
  std::vector<double> volumes;
  // Absolute allowance, added to the relative 1e-9 the volume test grants for rounding.
  double volumeTolerance;
};

const std::vector<FixtureCase>& Fixtures() {
  // Built once, on the first call, and shared from then on; a caller that wants more rows has to
  // copy the vector. Rows with several bodies list one volume per body in body order, as the
  // bracket does with its five.
  static const std::vector<FixtureCase> cases = {
      {"plate", [] { return vdtest::MakePlate(100, 50, 2); }, {100 * 50 * 2}, 0},
      {"fine plate", [] { return vdtest::MakePlate(10, 6, 1, 0.35); }, {60}, 0},
      {"cube", [] { return vdtest::MakeCube(10, 2.5); }, {1000}, 0},
      {"box with uneven cells", [] { return vdtest::MakeBox(3, 4, 5, 0.7); }, {60}, 0},
      {"rod", [] { return vdtest::MakeRod(5, 20, 16); }, {PrismArea(5, 16) * 20}, 0},
      {"rod with split flats", [] { return vdtest::MakeRod(5, 20, 12, 0.8); }, {PrismArea(5, 12) * 20}, 0},
      {"tube",
       [] { return vdtest::MakeTube(8, 10, 20, 32); },
       {(PrismArea(10, 32) - PrismArea(8, 32)) * 20},
       0},
      {"fine tube",
       [] { return vdtest::MakeTube(4, 10, 5, 8, 0.9); },
       {(PrismArea(10, 8) - PrismArea(4, 8)) * 5},
       0},
      {"two plates", [] { return vdtest::MakeParallelPlates(40, 30, 3, 1.5); }, {3600, 3600}, 0},
      {"step plate", [] { return vdtest::MakeStepPlate(); }, {20 * 20 * 2 + 20 * 20 * 5}, 0},
      {"fine step plate",
       [] { return vdtest::MakeStepPlate(7, 3, 1, 2.5, 0.4); },
       {7 * 3 * 1 + 7 * 3 * 2.5},
       0},
      {"ribbed bracket",
       [] { return vdtest::MakeRibbedBracket(3); },
       {200 * 100 * 6, 200 * 6 * 80, 4 * 54 * 54, 4 * 54 * 54, 4 * 54 * 54},
       0},
  };
  return cases;
}

TEST(TestParts, EveryFixtureIsAClosedOutwardShellOfItsVolume) {
  for (const FixtureCase& c : Fixtures()) {
    SCOPED_TRACE(c.name);
    const Part part = c.make();
    // Must stop the test on a mismatch, since c.volumes is indexed by body below.
    ASSERT_EQ(part.bodies.size(), c.volumes.size());
    for (std::size_t b = 0; b < part.bodies.size(); ++b) {
      SCOPED_TRACE(b);
      const Body& body = part.bodies[b];
      // In a closed shell each edge belongs to exactly two triangles, which run along it in
      // opposite directions. The counts below test these conditions separately, so a failure tells
      // a hole from a flipped triangle.
      const vdtest::EdgeReport r = vdtest::CheckEdges(body);
      EXPECT_GT(r.edges, 0);
      EXPECT_EQ(r.notTwice, 0) << "open or over-used edges";
      EXPECT_EQ(r.sameDirection, 0) << "inconsistent winding";
      EXPECT_EQ(r.degenerate, 0);
      // A positive volume says the consistent winding is the outward one.
      EXPECT_NEAR(vdtest::SignedVolume(body), c.volumes[b], 1e-9 * c.volumes[b] + c.volumeTolerance);
      EXPECT_EQ(vdtest::BadTriangleCount(body), 0) << "slivers the toolkit would skip";
      for (const Face& f : body.faces) {
        EXPECT_FALSE(f.triangles.empty());
        for (const auto& t : f.triangles)
          for (int i : {t.a, t.b, t.c}) ASSERT_TRUE(i >= 0 && i < static_cast<int>(f.points.size()));
      }
    }
  }
}

// Nearest hit of the ray o + t d (t > 0) on the body's triangles other than `self`, by brute
// force (Moeller-Trumbore); -1 when the ray leaves the body unhit.
double RayHit(const Body& body, const Point& o, const Point& d, const vdtest::Triangle* self) {
  // A negative value can serve as "no hit yet" because only distances above 1e-9 are accepted.
  double best = -1.0;
  for (const Face& f : body.faces)
    for (const auto& t : f.triangles) {
      // The start triangle is recognised by its address, so self must point into this very body
      // and not into a copy of it.
      if (&t == self) continue;
      const Point& a = f.points[t.a];
      const Point& b = f.points[t.b];
      const Point& c = f.points[t.c];
      const double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
      const double e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
      // p is the cross product of d and e2, and det its dot product with e1. det tends to zero as
      // the ray becomes parallel to the triangle's plane.
      const double p[3] = {d.y * e2[2] - d.z * e2[1], d.z * e2[0] - d.x * e2[2], d.x * e2[1] - d.y * e2[0]};
      const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
      if (std::abs(det) < 1e-14) continue;
      const double s[3] = {o.x - a.x, o.y - a.y, o.z - a.z};
      const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
      // u and v are the barycentric coordinates of the hit. The small slack on both keeps a ray
      // that strikes the edge between two triangles from slipping through as a miss on each.
      if (u < -1e-12 || u > 1 + 1e-12) continue;
      const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                           s[0] * e1[1] - s[1] * e1[0]};
      const double v = (d.x * q[0] + d.y * q[1] + d.z * q[2]) / det;
      if (v < -1e-12 || u + v > 1 + 1e-12) continue;
      // Measured in lengths of d, so it is a true distance only when d has unit length, as the
      // inward normals passed by the ray test have.
      const double along = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
      // The lower limit discards contacts at the start point itself; among the rest the nearest
      // one wins, whatever the order of the triangles.
      if (along > 1e-9 && (best < 0 || along < best)) best = along;
    }
  return best;
}

TEST(TestParts, RaysAlongTheInwardNormalsCrossTheDocumentedWalls) {
  // A copy, because the shared table is const and the rows added here carry no volumes, which the
  // volume test would need.
  std::vector<FixtureCase> cases = Fixtures();
  cases.push_back({"shell", [] { return vdtest::MakeSphericalShell(8, 10, 4); }, {}, 0});
  // With seven sides a flat lies opposite a corner instead of a parallel flat, so rays from the
  // mantle have no common length.
  cases.push_back({"odd rod", [] { return vdtest::MakeRod(4, 6, 7); }, {}, 0});
  // A flat of the outer octagon is about 7.65 wide but one of the bore only about 1.53, so a ray
  // that starts off the middle meets a slanted side of the bore or passes it by.
  cases.push_back({"tube with a small bore", [] { return vdtest::MakeTube(2, 10, 6, 8); }, {}, 0});
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Part part = c.make();
    int checked = 0;
    for (const Body& body : part.bodies)
      for (std::size_t j = 0; j < body.faces.size(); ++j) {
        const Face& f = body.faces[j];
        // A negative rayWall marks a face whose rays have no single length, so there is nothing to
        // compare.
        if (f.rayWall < 0) continue;
        SCOPED_TRACE(j);
        for (const auto& t : f.triangles) {
          const Point& a = f.points[t.a];
          const Point& b = f.points[t.b];
          const Point& cc = f.points[t.c];
          // The centroid lies strictly inside the triangle, which keeps the ray's start away from
          // the edges shared with neighbours.
          const Point o{(a.x + b.x + cc.x) / 3, (a.y + b.y + cc.y) / 3, (a.z + b.z + cc.z) / 3};
          const Point n = vdtest::TriangleNormal(f, t);
          // Triangle normals point out of the material, so the reversed normal enters it. In a
          // closed body that ray has to meet another triangle.
          const double hit = RayHit(body, o, {-n.x, -n.y, -n.z}, &t);
          ASSERT_GT(hit, 0.0) << "the ray leaves the body";
          // The part's own tolerance allows for the chord error of curved shapes; the added 1e-9
          // is for rounding alone.
          ASSERT_NEAR(hit, f.rayWall, part.wallTolerance + 1e-9);
          ++checked;
        }
      }
    // Without this a part whose faces were all marked negative would pass with nothing measured.
    EXPECT_GT(checked, 0);
  }
  // Where a face's rays differ, the fixture says so.
  EXPECT_LT(vdtest::MakeRod(4, 6, 7).bodies[0].faces[0].rayWall, 0);
  EXPECT_LT(vdtest::MakeTube(2, 10, 6, 8).bodies[0].faces[0].rayWall, 0);
  // The bottom at z = 0 lies below tops at both z = 2 and z = 5, so its rays measure 2 or 5
  // depending on where they start.
  EXPECT_LT(vdtest::MakeStepPlate().bodies[0].faces[0].rayWall, 0);
}

TEST(TestParts, SphericalShellEnclosesTheShellVolumeWithinTheChordError) {
  for (int n : {1, 3, 8, 20}) {
    SCOPED_TRACE(n);
    const double ri = 8, ro = 10;
    const Part part = vdtest::MakeSphericalShell(ri, ro, n);
    ASSERT_EQ(part.bodies.size(), 1u);
    const Body& body = part.bodies[0];
    // Faces 0 to 5 form the outer sphere and 6 to 11 the inner one; the index ranges below depend
    // on this order.
    ASSERT_EQ(body.faces.size(), 12u);
    EXPECT_TRUE(vdtest::IsClosedAndConsistent(body));
    // Twelve faces of n * n cells with two triangles each: n = 3 gives 216 and n = 20 gives 9600.
    EXPECT_EQ(vdtest::TriangleCount(part), 24LL * n * n);
    // An inscribed polyhedron lies between the spheres of radius h r and r.
    const double ho = MinPlaneFactor(body, 0, 6, ro), hi = MinPlaneFactor(body, 6, 12, ri);
    const double k = 4.0 / 3.0 * kPi;
    const double v = vdtest::SignedVolume(body);
    // The lower bound takes the smallest possible outer polyhedron less the largest possible
    // cavity; the upper bound below pairs them the other way round. For radii 8 and 10 both close
    // in on about 2044.1 as n grows.
    EXPECT_GE(v, k * (std::pow(ro * ho, 3) - ri * ri * ri));
    EXPECT_LE(v, k * (ro * ro * ro - std::pow(ri * hi, 3)));
    // The documented tolerance covers both chord heights, and shrinks as the mesh refines.
    EXPECT_GE(part.wallTolerance, ro * (1 - ho) + ri * (1 - hi) - 1e-12);
    // Applying the worse of the two factors to both radii gives the largest tolerance that is
    // still justified, so the fixture cannot pass by claiming a needlessly wide one.
    EXPECT_LE(part.wallTolerance, (ro + ri) * (1 - std::min(ho, hi)) + 1e-12);
    EXPECT_DOUBLE_EQ(part.wall, 2.0);
    // The corners lie on the spheres themselves; only the insides of the triangles fall short of
    // them.
    for (int f = 0; f < 12; ++f)
      for (const Point& p : body.faces[f].points)
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), f < 6 ? ro : ri, 1e-12);
  }
}

TEST(TestParts, ShellToleranceShrinksWithSubdivision) {
  // Larger than any tolerance here, so the first subdivision passes and each later one is compared
  // with the one before.
  double last = 1e9;
  for (int n : {2, 4, 8, 16}) {
    const Part p = vdtest::MakeSphericalShell(45, 50, n);
    EXPECT_LT(p.wallTolerance, last);
    last = p.wallTolerance;
  }
  // The wall is 50 - 45 = 5, so the finest mesh must be within a tenth of it, that is 0.5.
  EXPECT_LT(last, 0.1 * 5);
}

// Distance of each triangle's plane from the z axis, for the faces of a prism mantle.
std::vector<double> MantlePlaneDistances(const Face& f) {
  std::vector<double> d;
  for (const auto& t : f.triangles) {
    const Point n = vdtest::TriangleNormal(f, t);
    const Point& p = f.points[t.a];
    // A mantle plane runs parallel to the z axis. Only then may the z term be left out of the
    // distance below.
    EXPECT_NEAR(n.z, 0.0, 1e-12);
    d.push_back(n.x * p.x + n.y * p.y);  // signed: positive when the normal points away from the axis
  }
  return d;
}

// Checks the geometry and the surface records of a tube together. Faces 0 and 1 make up the outer
// mantle, 2 and 3 the bore, 4 and 5 the bottom and top caps, and the loops below rely on that
// order.
TEST(TestParts, TubeMantlesAreParallelFlatsOneWallApart) {
  struct Case {
    double ri, ro;
    int sides;
    double cell;
  } cases[] = {{8, 10, 32, 0}, {4, 10, 8, 0.9}, {9.5, 10, 6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sides);
    const Part part = vdtest::MakeTube(c.ri, c.ro, 12, c.sides, c.cell);
    // The middle of a flat is nearer to the axis than its corners by this factor. For radii 9.5
    // and 10 with 6 sides it is about 0.866, so the wall is about 0.433 and not 0.5.
    const double cosHalf = std::cos(kPi / c.sides);
    EXPECT_NEAR(part.wall, (c.ro - c.ri) * cosHalf, 1e-12);
    const Body& body = part.bodies[0];
    ASSERT_EQ(body.faces.size(), 6u);
    for (int f = 0; f < 4; ++f) {
      const bool outer = f < 2;
      // The bore's normals leave the material towards the axis, so its signed distances are
      // negative while those of the outer mantle are positive.
      for (double d : MantlePlaneDistances(body.faces[f]))
        EXPECT_NEAR(d, outer ? c.ro * cosHalf : -c.ri * cosHalf, 1e-9);
      const auto& s = body.faces[f].surface;
      EXPECT_EQ(s.type, 2);
      // Both halves of a mantle carry the same surface id, which marks them as one cylinder split
      // into two faces.
      EXPECT_EQ(s.surfaceId, outer ? 0 : 1);
      EXPECT_EQ(s.convexity, outer ? 0 : 1);
      // The record holds the radius of the corners, not the shorter distance to the flats that the
      // wall is computed from.
      EXPECT_DOUBLE_EQ(s.radius, outer ? c.ro : c.ri);
      EXPECT_DOUBLE_EQ(s.secondRadius, -1.0);
      EXPECT_EQ(s.analysisFlag, 1);
    }
    for (int f = 4; f < 6; ++f) {
      EXPECT_EQ(body.faces[f].surface.type, 1);
      EXPECT_EQ(body.faces[f].surface.surfaceId, -1);
      for (const auto& t : body.faces[f].triangles)
        EXPECT_NEAR(vdtest::TriangleNormal(body.faces[f], t).z, f == 4 ? -1.0 : 1.0, 1e-12);
    }
  }
}

// Sixteen sides are an even number, so each flat has a parallel one opposite. The wall is 2 * 5 *
// cos(pi / 16), about 9.808, and each flat lies half of that from the axis.
TEST(TestParts, RodWallIsTheDistanceAcrossFlats) {
  const Part part = vdtest::MakeRod(5, 20, 16);
  EXPECT_NEAR(part.wall, 10 * std::cos(kPi / 16), 1e-12);
  const Body& body = part.bodies[0];
  ASSERT_EQ(body.faces.size(), 4u);
  for (int f = 0; f < 2; ++f) {
    for (double d : MantlePlaneDistances(body.faces[f])) EXPECT_NEAR(d, part.wall / 2, 1e-9);
    EXPECT_EQ(body.faces[f].surface.convexity, 0);
    EXPECT_EQ(body.faces[f].surface.surfaceId, 0);
  }
}

// Every triangle of a plane face shares one outward normal and one plane.
struct PlaneFace {
  // Indexes into Part::bodies and Body::faces, so the rows below also fix the order in which the
  // fixtures create their faces.
  int body, face;
  Point normal;
  double offset;  // normal . p for the points of the face
};

TEST(TestParts, BoxLikeFacesLieOnTheirDocumentedPlanes) {
  struct Case {
    const char* name;
    Part part;
    std::vector<PlaneFace> faces;
  };
  // Offsets are signed along the outward normal. The second plate starts at z = 3 + 1.5 = 4.5, and
  // since its bottom faces down the offset is -4.5; likewise the riser of the step at x = 20 faces
  // -x and has -20.
  const Case cases[] = {
      {"box",
       vdtest::MakeBox(3, 4, 5, 0.7),
       {{0, 0, {-1, 0, 0}, 0},
        {0, 1, {1, 0, 0}, 3},
        {0, 2, {0, -1, 0}, 0},
        {0, 3, {0, 1, 0}, 4},
        {0, 4, {0, 0, -1}, 0},
        {0, 5, {0, 0, 1}, 5}}},
      {"two plates",
       vdtest::MakeParallelPlates(40, 30, 3, 1.5),
       {{0, 5, {0, 0, 1}, 3}, {1, 4, {0, 0, -1}, -4.5}, {1, 5, {0, 0, 1}, 7.5}}},
      {"step plate",
       vdtest::MakeStepPlate(),
       {{0, 0, {0, 0, -1}, 0},
        {0, 1, {0, 0, 1}, 2},
        {0, 2, {-1, 0, 0}, -20},
        {0, 3, {0, 0, 1}, 5},
        {0, 4, {-1, 0, 0}, 0},
        {0, 5, {1, 0, 0}, 40},
        {0, 6, {0, -1, 0}, 0},
        {0, 7, {0, 1, 0}, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const PlaneFace& pf : c.faces) {
      SCOPED_TRACE(pf.face);
      const Face& f = c.part.bodies[pf.body].faces[pf.face];
      // An empty face would pass the loop below without a single check.
      ASSERT_FALSE(f.triangles.empty());
      EXPECT_EQ(f.surface.type, 1);
      for (const auto& t : f.triangles) {
        const Point n = vdtest::TriangleNormal(f, t);
        EXPECT_NEAR(n.x, pf.normal.x, 1e-12);
        EXPECT_NEAR(n.y, pf.normal.y, 1e-12);
        EXPECT_NEAR(n.z, pf.normal.z, 1e-12);
        // All three corners are tested, since a correct normal alone would also fit a parallel
        // plane at the wrong height.
        for (int i : {t.a, t.b, t.c}) {
          const Point& p = f.points[i];
          EXPECT_NEAR(n.x * p.x + n.y * p.y + n.z * p.z, pf.offset, 1e-12);
        }
      }
    }
  }
  EXPECT_DOUBLE_EQ(vdtest::MakeParallelPlates(40, 30, 3, 1.5).gap, 1.5);
  EXPECT_DOUBLE_EQ(vdtest::MakeStepPlate().wall, 2.0);
}

// Tests the checker the other tests lean on: each row damages a fresh cube in one way, and all but
// the untouched one must be reported. The point moved by 1e-9 shows that corners are matched
// without a tolerance of that size.
TEST(TestParts, TheEdgeCheckCatchesHolesAndFlippedTriangles) {
  struct Case {
    const char* name;
    std::function<void(Body&)> spoil;
    bool closed;
  } cases[] = {
      {"untouched", [](Body&) {}, true},
      {"one triangle removed", [](Body& b) { b.faces[2].triangles.pop_back(); }, false},
      {"one triangle flipped",
       [](Body& b) { std::swap(b.faces[3].triangles[0].b, b.faces[3].triangles[0].c); }, false},
      {"a whole face flipped",
       [](Body& b) {
         // Inside a face flipped as a whole the winding still agrees, so the fault shows only
         // along the border with its neighbours.
         for (auto& t : b.faces[1].triangles) std::swap(t.b, t.c);
       },
       false},
      {"a point moved off the shared edge", [](Body& b) { b.faces[0].points[0].x += 1e-9; }, false},
      {"a triangle doubled", [](Body& b) { b.faces[4].triangles.push_back(b.faces[4].triangles[0]); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Part part = vdtest::MakeCube(2, 1);
    c.spoil(part.bodies[0]);
    EXPECT_EQ(vdtest::IsClosedAndConsistent(part.bodies[0]), c.closed);
  }
  // With every triangle turned over, each edge is still used twice in opposite directions, so the
  // edge check has to accept the cube. Only the sign of the volume, -8 for a side of 2, reveals
  // the inward winding.
  Part flipped = vdtest::MakeCube(2, 1);
  for (Face& f : flipped.bodies[0].faces)
    for (auto& t : f.triangles) std::swap(t.b, t.c);
  EXPECT_TRUE(vdtest::IsClosedAndConsistent(flipped.bodies[0]));
  EXPECT_NEAR(vdtest::SignedVolume(flipped.bodies[0]), -8.0, 1e-12) << "inward winding";
}

// The three transforms are applied one after another, and the surface records are then measured
// against the moved points, so a transform that updates the mesh but forgets the records fails
// here.
TEST(TestParts, TransformsKeepTheShellAndMoveTheSurfaceRecords) {
  Part part = vdtest::MakeTube(8, 10, 20, 16);
  const double c = std::cos(0.3), s = std::sin(0.3);
  // A rotation by 0.3 radians about the x axis, which tilts the tube's z axis and so makes more
  // than one component of the record's axis count.
  const double m[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
  vdtest::Rotate(part, m);
  vdtest::Translate(part, 5, -7, 2);
  vdtest::Scale(part, 10);
  const Body& body = part.bodies[0];
  EXPECT_TRUE(vdtest::IsClosedAndConsistent(body));
  // Scaling by 10 takes the radii to 100 and 80 and the length to 200. Rotation and translation
  // leave the volume alone.
  const double area = PrismArea(100, 16) - PrismArea(80, 16);
  EXPECT_NEAR(vdtest::SignedVolume(body), area * 200, 1e-9 * area * 200);
  EXPECT_NEAR(part.wall, 20 * std::cos(kPi / 16), 1e-9);
  // Every mantle point is a polygon corner, at the record's radius from the record's axis.
  for (int f = 0; f < 4; ++f) {
    const auto& rec = body.faces[f].surface;
    // The length of the axis is divided out below, so the check does not need a unit axis after
    // the transforms.
    const double al =
        std::sqrt(rec.axis[0] * rec.axis[0] + rec.axis[1] * rec.axis[1] + rec.axis[2] * rec.axis[2]);
    for (const Point& p : body.faces[f].points) {
      const double d[3] = {p.x - rec.origin[0], p.y - rec.origin[1], p.z - rec.origin[2]};
      const double along = (d[0] * rec.axis[0] + d[1] * rec.axis[1] + d[2] * rec.axis[2]) / al;
      // Pythagoras: the squared distance to the origin less the squared part along the axis leaves
      // the squared distance from the axis.
      const double dist = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - along * along);
      EXPECT_NEAR(dist, rec.radius, 1e-9);
    }
  }
}

TEST(TestParts, LargePartsReachTheRequestedSize) {
  for (vdtest::LargeKind kind : {vdtest::LargeKind::Plate, vdtest::LargeKind::Tube, vdtest::LargeKind::Shell,
                                 vdtest::LargeKind::Bracket}) {
    for (long long target : {10000LL, 120000LL}) {
      SCOPED_TRACE(std::string(vdtest::LargeKindName(kind)) + " " + std::to_string(target));
      const Part part = vdtest::MakeLargePart(kind, target);
      const long long n = vdtest::TriangleCount(part);
      // The triangle count may miss the target by less than a quarter: for 10000 it must lie
      // between 7501 and 12499.
      EXPECT_GT(n, target * 3 / 4);
      EXPECT_LT(n, target * 5 / 4);
      for (const Body& b : part.bodies) {
        // Closed and consistent together with a positive volume means wound outwards, the same
        // argument as for the small fixtures.
        EXPECT_TRUE(vdtest::IsClosedAndConsistent(b));
        EXPECT_GT(vdtest::SignedVolume(b), 0.0);
        EXPECT_EQ(vdtest::BadTriangleCount(b), 0);
      }
      EXPECT_GT(part.wall, 0.0);
    }
  }
  vdtest::LargeKind k;
  EXPECT_TRUE(vdtest::ParseLargeKind("shell", &k));
  EXPECT_EQ(k, vdtest::LargeKind::Shell);
  // Names are matched by case, and an empty name is refused too.
  EXPECT_FALSE(vdtest::ParseLargeKind("Shell", &k));
  EXPECT_FALSE(vdtest::ParseLargeKind("", &k));
}

// --- .vd files -----------------------------------------------------------------------------------

// A reader written from the file layout alone, so that the writer is checked against the layout
// and not against itself.
struct DecodedFace {
  // Axis x, y, z, then origin x, y, z, then the radius and the second radius.
  double surface[8];
  int type, surfaceId, analysisFlag, convexity;
  // The file stores coordinates as 32-bit floats, so keeping them as floats allows exact
  // comparison with the cast source values.
  std::vector<float> xyz;
  std::vector<int> tri;
};

// Walks the bytes with one running offset and returns the bodies of all parts in a single list, so
// the result compares with Part::bodies however they were grouped. It follows the counts as they
// stand and needs complete bytes. why is written only when a check fails, and a later failure
// replaces an earlier one.
std::vector<std::vector<DecodedFace>> DecodeVd(const std::string& b, std::string* why) {
  std::vector<std::vector<DecodedFace>> bodies;
  std::size_t at = vdtest::kVdFirstPartOffset;
  const int parts = vdtest::GetI32(b, vdtest::kVdPartCountOffset);
  for (int p = 0; p < parts; ++p) {
    const int nb = vdtest::GetI32(b, at);
    at += 4;
    for (int i = 0; i < nb; ++i) {
      // A body record opens with 48 zero bytes, and its face count follows at 48. The count has to
      // be read before the offset moves past the record.
      for (std::size_t k = 0; k < 48; ++k)
        if (b[at + k] != 0) *why = "reserved body bytes not zero";
      const int nf = vdtest::GetI32(b, at + 48);
      at += vdtest::kVdBodyRecordSize;
      std::vector<DecodedFace> faces;
      for (int f = 0; f < nf; ++f) {
        DecodedFace d;
        for (int k = 0; k < 8; ++k) d.surface[k] = vdtest::GetF64(b, at + 8 * k);
        d.type = vdtest::GetI32(b, at + 64);
        d.surfaceId = vdtest::GetI32(b, at + 68);
        d.analysisFlag = vdtest::GetI32(b, at + 72);
        d.convexity = vdtest::GetI32(b, at + 76);
        // Both counts come out of the record before the offset is advanced, because the vertex and
        // index arrays follow it directly: 12 bytes per vertex, then 12 per triangle.
        const int nv = vdtest::GetI32(b, at + 80), nt = vdtest::GetI32(b, at + 84);
        at += vdtest::kVdFaceRecordSize;
        for (int k = 0; k < 3 * nv; ++k, at += 4) d.xyz.push_back(vdtest::GetF32(b, at));
        for (int k = 0; k < 3 * nt; ++k, at += 4) d.tri.push_back(vdtest::GetI32(b, at));
        faces.push_back(std::move(d));
      }
      bodies.push_back(std::move(faces));
    }
  }
  // Any miscounted size further up shifts the offset, so this one comparison also confirms the
  // sizes of all the records and arrays before it.
  if (at + vdtest::kVdEndMarkerSize != b.size()) *why = "end marker not at the end";
  return bodies;
}

std::string Text(const std::string& b, std::size_t offset, std::size_t size) {
  const std::string field = b.substr(offset, size);
  // Cuts at the first zero byte. If the field has none, find gives npos and the whole field is
  // returned, so a missing terminator shows up as a longer text.
  return field.substr(0, field.find('\0'));
}

// Each header value differs from the others of its type where it can, so two swapped fields would
// be noticed. The offsets are written as plain numbers to pin down the layout independently of the
// writer's constants.
TEST(TestVdWriter, HeaderFieldsStandAtTheirOffsets) {
  vdtest::VdHeader h;
  h.version = "2.4";
  h.cadName = "CATIA V6";
  h.cadVersion = "R2019x";
  h.unit = "in";
  h.resolution = 25;
  h.step = 1.5;
  h.sag = 0.02;
  h.colour[0] = 0.25, h.colour[1] = 0.5, h.colour[2] = 0.75;
  const Part part = vdtest::MakeCube(10);
  const std::string b = vdtest::VdBytes(part, h);
  // 161 bytes of lead-in, the body count, one body record, six faces of four points and two
  // triangles, the end marker.
  ASSERT_EQ(b.size(), 161u + 4 + 56 + 6 * (88 + 4 * 12 + 2 * 12) + 10);
  EXPECT_EQ(Text(b, 0, 15), "2.4");
  // The explicit length is needed because the literal contains zero bytes; without it the string
  // would end after STARTVD.
  EXPECT_EQ(b.substr(15, 10), std::string("STARTVD\0\0\0", 10));
  EXPECT_EQ(Text(b, 25, 30), "CATIA V6");
  EXPECT_EQ(Text(b, 55, 30), "R2019x");
  EXPECT_EQ(Text(b, 85, 10), "in");
  EXPECT_EQ(static_cast<unsigned char>(b[95]), 1);
  EXPECT_EQ(b[96], 0);
  // The doubles follow one another every 8 bytes from the odd offset 97, with no padding for
  // alignment.
  EXPECT_EQ(vdtest::GetF64(b, 97), 25.0);
  EXPECT_EQ(vdtest::GetF64(b, 105), 1.5);
  EXPECT_EQ(vdtest::GetF64(b, 113), 0.02);
  EXPECT_EQ(vdtest::GetF64(b, 121), 0.25);
  EXPECT_EQ(vdtest::GetF64(b, 129), 0.5);
  EXPECT_EQ(vdtest::GetF64(b, 137), 0.75);
  EXPECT_EQ(vdtest::GetF64(b, 145), 1.0);
  EXPECT_EQ(vdtest::GetI32(b, 153), 0);
  EXPECT_EQ(vdtest::GetI32(b, 157), 1);
  EXPECT_EQ(vdtest::GetI32(b, 161), 1);
  // The first body record starts at 165, after the 161 bytes of lead-in and the 4 bytes of body
  // count; its face count stands 48 bytes in.
  EXPECT_EQ(vdtest::GetI32(b, 165 + 48), 6);
  EXPECT_EQ(b.substr(b.size() - 10), std::string("ENDVD\0\0\0\0\0", 10));
  // Every unused byte of a text field is zero.
  EXPECT_EQ(b.substr(25 + 8, 22), std::string(22, '\0'));
  EXPECT_EQ(vdtest::VdHeaderField(70), 95u);
}

// A text field keeps its last byte for the terminator: 30 bytes hold 29 characters, and the 10
// bytes of the unit turn millimetres into millimetr.
TEST(TestVdWriter, LongTextsAreCutAndStayTerminated) {
  vdtest::VdHeader h;
  h.cadName = std::string(40, 'N');
  h.unit = "millimetres";
  const std::string b = vdtest::VdBytes(vdtest::MakeCube(1), h);
  EXPECT_EQ(Text(b, 25, 30), std::string(29, 'N'));
  EXPECT_EQ(b[25 + 29], '\0');
  EXPECT_EQ(Text(b, 85, 10), "millimetr");
  EXPECT_EQ(b[85 + 9], '\0');
  EXPECT_EQ(Text(b, 55, 30), "9.0") << "the next field starts where it should";
}

TEST(TestVdWriter, FaceRecordsCarryTheSurfaceAndTheMesh) {
  struct Case {
    const char* name;
    Part part;
    // Decides whether all bodies go into one part or each into its own, so the same two plates
    // give a part count of 1 or of 2.
    bool onePartPerBody;
  } cases[] = {
      {"tube", vdtest::MakeTube(8, 10, 20, 12), false},
      {"step plate", vdtest::MakeStepPlate(), false},
      {"two plates in one part", vdtest::MakeParallelPlates(10, 8, 1, 0.5), false},
      {"two plates in two parts", vdtest::MakeParallelPlates(10, 8, 1, 0.5), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vdtest::VdHeader h;
    h.onePartPerBody = c.onePartPerBody;
    const std::string b = vdtest::VdBytes(c.part, h);
    EXPECT_EQ(vdtest::GetI32(b, vdtest::kVdPartCountOffset),
              c.onePartPerBody ? static_cast<int>(c.part.bodies.size()) : 1);
    std::string why;
    // The decoded list is flat, so the comparison below is the same for both groupings.
    const auto bodies = DecodeVd(b, &why);
    EXPECT_EQ(why, "");
    ASSERT_EQ(bodies.size(), c.part.bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const Body& body = c.part.bodies[i];
      ASSERT_EQ(bodies[i].size(), body.faces.size());
      for (std::size_t f = 0; f < body.faces.size(); ++f) {
        const Face& face = body.faces[f];
        const DecodedFace& d = bodies[i][f];
        const auto& s = face.surface;
        const double want[8] = {s.axis[0],   s.axis[1],   s.axis[2], s.origin[0],
                                s.origin[1], s.origin[2], s.radius,  s.secondRadius};
        // Surface values are stored as full doubles and must come back bit for bit, unlike the
        // coordinates.
        for (int k = 0; k < 8; ++k) EXPECT_EQ(d.surface[k], want[k]);
        EXPECT_EQ(d.type, s.type);
        EXPECT_EQ(d.surfaceId, s.surfaceId);
        EXPECT_EQ(d.analysisFlag, s.analysisFlag);
        EXPECT_EQ(d.convexity, s.convexity);
        ASSERT_EQ(d.xyz.size(), 3 * face.points.size());
        for (std::size_t k = 0; k < face.points.size(); ++k) {
          // The source value goes through the same cast as in the file, which makes exact equality
          // the right test.
          EXPECT_EQ(d.xyz[3 * k], static_cast<float>(face.points[k].x));
          EXPECT_EQ(d.xyz[3 * k + 1], static_cast<float>(face.points[k].y));
          EXPECT_EQ(d.xyz[3 * k + 2], static_cast<float>(face.points[k].z));
        }
        ASSERT_EQ(d.tri.size(), 3 * face.triangles.size());
        for (std::size_t k = 0; k < face.triangles.size(); ++k) {
          EXPECT_EQ(d.tri[3 * k], face.triangles[k].a);
          EXPECT_EQ(d.tri[3 * k + 1], face.triangles[k].b);
          EXPECT_EQ(d.tri[3 * k + 2], face.triangles[k].c);
        }
        // The record offset helper points at this face's record.
        const std::size_t off =
            vdtest::VdFaceRecordOffset(c.part, h, static_cast<int>(i), static_cast<int>(f));
        EXPECT_EQ(vdtest::GetI32(b, off + 64), s.type);
        EXPECT_EQ(vdtest::GetI32(b, off + 80), static_cast<int>(face.points.size()));
      }
    }
  }
}

// Repeats the record check with literal values, so that a mistake made alike by the fixture and
// the writer is still caught. Faces 0 and 1 belong to the outer mantle, 2 and 3 to the bore.
TEST(TestVdWriter, TubeMantleRecordsHoldAxisRadiusAndConvexity) {
  const Part part = vdtest::MakeTube(8, 10, 20, 12);
  const vdtest::VdHeader h;
  const std::string b = vdtest::VdBytes(part, h);
  struct Want {
    int face;
    double radius;
    int id, convexity;
  } wants[] = {{0, 10, 0, 0}, {1, 10, 0, 0}, {2, 8, 1, 1}, {3, 8, 1, 1}};
  for (const Want& w : wants) {
    const std::size_t at = vdtest::VdFaceRecordOffset(part, h, 0, w.face);
    EXPECT_EQ(vdtest::GetF64(b, at + 16), 1.0);  // axis z
    EXPECT_EQ(vdtest::GetF64(b, at + 24), 0.0);  // origin x
    EXPECT_EQ(vdtest::GetF64(b, at + 48), w.radius);
    EXPECT_EQ(vdtest::GetF64(b, at + 56), -1.0);
    EXPECT_EQ(vdtest::GetI32(b, at + 64), 2);
    EXPECT_EQ(vdtest::GetI32(b, at + 68), w.id);
    EXPECT_EQ(vdtest::GetI32(b, at + 72), 1);
    EXPECT_EQ(vdtest::GetI32(b, at + 76), w.convexity);
  }
  // Face 4 is a cap: type 1, with -1 in its first double, its surface id and its convexity.
  const std::size_t cap = vdtest::VdFaceRecordOffset(part, h, 0, 4);
  EXPECT_EQ(vdtest::GetF64(b, cap), -1.0);
  EXPECT_EQ(vdtest::GetI32(b, cap + 64), 1);
  EXPECT_EQ(vdtest::GetI32(b, cap + 68), -1);
  EXPECT_EQ(vdtest::GetI32(b, cap + 76), -1);
}

TEST(TestVdReader, ReadsBackWhatTheWriterWrote) {
  vdtest::VdHeader h;
  h.cadName = "NX";
  h.unit = "cm";
  h.sag = 0.125;
  h.onePartPerBody = true;
  // The cell size of 0.7 splits the plates into many triangles, so the arrays read back are longer
  // than in the plain cube.
  const Part part = vdtest::MakeParallelPlates(10, 8, 1, 0.5, 0.7);
  Part back;
  vdtest::VdHeader hb;
  std::string error;
  ASSERT_TRUE(vdtest::DecodeVdBytes(vdtest::VdBytes(part, h), &back, &hb, &error)) << error;
  EXPECT_EQ(hb.cadName, "NX");
  EXPECT_EQ(hb.unit, "cm");
  EXPECT_EQ(hb.sag, 0.125);
  EXPECT_TRUE(hb.onePartPerBody);
  ASSERT_EQ(back.bodies.size(), 2u);
  for (std::size_t b = 0; b < 2; ++b) {
    // Equal coordinates round to equal floats, so edges that matched before writing still match
    // after the round trip.
    EXPECT_TRUE(vdtest::IsClosedAndConsistent(back.bodies[b]));
    // Each plate is 10 * 8 * 1 = 80. The tolerance is wide because the coordinates have passed
    // through floats.
    EXPECT_NEAR(vdtest::SignedVolume(back.bodies[b]), 80.0, 1e-4);
  }
}

TEST(TestVdReader, BrokenFilesAreRefusedWithAReason) {
  const std::string good = vdtest::VdBytes(vdtest::MakeCube(1));
  // Offset of the first face record: 161 + 4 + 56 = 221 in this file. The rows below place their
  // cuts and changed bytes relative to it.
  const std::size_t face0 = vdtest::VdFaceRecordOffset(vdtest::MakeCube(1), vdtest::VdHeader(), 0, 0);
  // Each row damages a copy of the good file and names a fragment of the expected message, so a
  // file refused for a different reason counts as a failure. The cuts move forward through the
  // layout: header, body record, face record, arrays and end marker.
  struct Case {
    const char* name;
    std::function<std::string(std::string)> spoil;
    const char* reason;
  } cases[] = {
      {"empty", [](std::string) { return std::string(); }, "too short"},
      {"cut in the header", [](std::string b) { return b.substr(0, 100); }, "too short"},
      {"cut in the body record", [](std::string b) { return b.substr(0, 170); }, "body record"},
      {"cut in a face record", [=](std::string b) { return b.substr(0, face0 + 40); }, "face record"},
      {"cut in the arrays", [=](std::string b) { return b.substr(0, face0 + 100); }, "arrays"},
      {"cut in the end marker", [](std::string b) { return b.substr(0, b.size() - 7); }, "end marker"},
      {"start marker without its zero",
       [](std::string b) {
         // The marker starts at 15 and has seven letters, so byte 22 is the first zero after it.
         b[22] = 'X';
         return b;
       },
       "start marker"},
      {"end marker misspelt",
       [](std::string b) {
         // Nine bytes from the end is the N of the marker, one place into its ten bytes.
         b[b.size() - 9] = 'M';
         return b;
       },
       "end marker"},
      {"a byte after the end", [](std::string b) { return b + '\0'; }, "after the end"},
      {"no parts",
       [](std::string b) {
         // The lowest byte of the little-endian part count, which was 1.
         b[157] = 0;
         return b;
       },
       "part count"},
      {"no bodies",
       [](std::string b) {
         b[161] = 0;
         return b;
       },
       "body count"},
      {"a negative face count",
       [](std::string b) {
         // Byte 51 of the body record is the highest byte of the face count at 48; setting its top
         // bit makes the count of 6 negative.
         b[165 + 51] = '\x80';
         return b;
       },
       "face count"},
      {"an absurd vertex count",
       [=](std::string b) {
         // The highest byte of the vertex count at 80. The count grows from 4 to 2130706436, far
         // more than the file could hold.
         b[face0 + 83] = 0x7f;
         return b;
       },
       "arrays"},
      {"an index beyond the vertices",
       [=](std::string b) {
         // The indexes begin after the 88 bytes of the record and four vertices of 12 bytes. The
         // first index becomes 9, while only 0 to 3 exist.
         b[face0 + 88 + 4 * 12] = 9;
         return b;
       },
       "index out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    Part part;
    // The header argument may be null when the caller has no use for it.
    EXPECT_FALSE(vdtest::DecodeVdBytes(c.spoil(good), &part, nullptr, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(vdtest::ReadVdFile("/nonexistent/folder/part.vd", nullptr, nullptr, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// --- STL files -----------------------------------------------------------------------------------

TEST(TestStlWriter, RecordsHoldOutwardNormalsAndCorners) {
  const Part part = vdtest::MakeRod(3, 5, 8);
  const std::string b = vdtest::StlBytes(part.bodies[0], "test header");
  const long long n = vdtest::TriangleCount(part);
  // An 80 byte header and a 4 byte count, then 50 bytes per triangle: twelve floats and a 2 byte
  // attribute.
  ASSERT_EQ(b.size(), static_cast<std::size_t>(84 + 50 * n));
  EXPECT_EQ(Text(b, 0, 80), "test header");
  EXPECT_EQ(vdtest::GetU32(b, 80), static_cast<std::uint32_t>(n));
  const Face& f0 = part.bodies[0].faces[0];
  // A record starts with the 12 bytes of the normal, so corner a stands at 12 and corner b at 24;
  // adding 8 selects z.
  EXPECT_EQ(vdtest::GetF32(b, 84 + 12), static_cast<float>(f0.points[f0.triangles[0].a].x));
  EXPECT_EQ(vdtest::GetF32(b, 84 + 24 + 8), static_cast<float>(f0.points[f0.triangles[0].b].z));
  double volume = 0;
  for (long long i = 0; i < n; ++i) {
    const std::size_t r = 84 + 50 * static_cast<std::size_t>(i);
    // v[0] to v[2] is the stored normal, and the three corners follow from v[3] on.
    float v[12];
    for (int k = 0; k < 12; ++k) v[k] = vdtest::GetF32(b, r + 4 * k);
    const double e1[3] = {v[6] - v[3], v[7] - v[4], v[8] - v[5]};
    const double e2[3] = {v[9] - v[3], v[10] - v[4], v[11] - v[5]};
    // The cross product of two edges computed from the stored corners points along the winding and
    // is twice the triangle's area in length.
    const double c[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    EXPECT_GT(v[0] * c[0] + v[1] * c[1] + v[2] * c[2], 0.0) << "normal against the winding";
    EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0, 1e-6);
    EXPECT_EQ(vdtest::GetU16(b, r + 48), 0);
    // Signed volume of the tetrahedron between the triangle and the origin. Over a closed,
    // outward-wound body these add up to its volume, here about 25.456 * 5 = 127.28, so a missing
    // or repeated record shows as well.
    volume += (v[3] * c[0] + v[4] * c[1] + v[5] * c[2]) / 6.0;
  }
  EXPECT_NEAR(volume, PrismArea(3, 8) * 5, 1e-4);
}

TEST(TestStlWriter, APartWritesEveryBodyAndADefaultHeaderThatIsNotText) {
  const Part part = vdtest::MakeParallelPlates(10, 8, 1, 0.5);
  const std::string b = vdtest::StlBytes(part);
  EXPECT_EQ(vdtest::GetU32(b, 80), static_cast<std::uint32_t>(vdtest::TriangleCount(part)));
  // Text STL files begin with the word solid, and readers commonly use it to tell the two formats
  // apart, so a binary header must not start with it.
  EXPECT_NE(b.compare(0, 5, "solid"), 0);
  // Unlike the .vd text fields, the STL header is cut at its full 80 bytes and keeps none for a
  // terminator. This call also writes a single body, so the count below covers the first plate
  // only.
  const std::string full = vdtest::StlBytes(part.bodies[0], std::string(100, 'h'));
  EXPECT_EQ(full.substr(0, 80), std::string(80, 'h'));
  long long first = 0;
  for (const Face& f : part.bodies[0].faces) first += static_cast<long long>(f.triangles.size());
  EXPECT_EQ(vdtest::GetU32(full, 80), static_cast<std::uint32_t>(first));
}

// --- writing files -------------------------------------------------------------------------------

class TestFileWriting : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/vdtestpartsXXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    m_dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  // Sorted because a directory iterator gives no particular order, and the tests compare the whole
  // list.
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(m_dir))
      n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
  static std::string Read(const std::string& path) {
    // Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty
    // string, which then fails the comparison with the encoded bytes.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string m_dir;
};

TEST_F(TestFileWriting, FilesHoldExactlyTheEncodedBytesAndNoTemporaryStaysBehind) {
  // The large part is written first and the cube over it, so bytes left behind by the longer file
  // would show up in the second comparison.
  const Part big = vdtest::MakeTube(8, 10, 20, 24, 0.5);
  const Part small = vdtest::MakeCube(1);
  const std::string vd = m_dir + "/part.vd", stl = m_dir + "/part.stl";
  std::string error;
  ASSERT_TRUE(vdtest::WriteVdFile(big, vd, vdtest::VdHeader(), &error)) << error;
  ASSERT_TRUE(vdtest::WriteStlFile(big, stl, &error)) << error;
  EXPECT_EQ(Read(vd), vdtest::VdBytes(big));
  EXPECT_EQ(Read(stl), vdtest::StlBytes(big));
  // Overwriting replaces the whole file, also with a shorter one.
  ASSERT_TRUE(vdtest::WriteVdFile(small, vd));
  ASSERT_TRUE(vdtest::WriteStlFile(small.bodies[0], stl));
  EXPECT_EQ(Read(vd), vdtest::VdBytes(small));
  EXPECT_EQ(Read(stl), vdtest::StlBytes(small.bodies[0]));
  // The listing covers the whole folder, so a leftover temporary fails the test whatever its name.
  EXPECT_EQ(Names(), (std::vector<std::string>{"part.stl", "part.vd"}));
}

TEST_F(TestFileWriting, AnUnwritableTargetFailsWithAReasonAndLeavesNothing) {
  const Part part = vdtest::MakeCube(1);
  std::string error;
  EXPECT_FALSE(vdtest::WriteVdFile(part, m_dir + "/missing/part.vd", vdtest::VdHeader(), &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(vdtest::WriteStlFile(part, m_dir + "/missing/part.stl", &error));
  EXPECT_FALSE(error.empty());
  // A folder standing where the file should go: the rename fails and the temporary is removed.
  std::filesystem::create_directory(m_dir + "/taken.vd");
  // The inner folder makes taken.vd non-empty, so it can neither be replaced by the rename nor
  // disappear through a plain remove.
  std::filesystem::create_directory(m_dir + "/taken.vd/inner");
  EXPECT_FALSE(vdtest::WriteVdFile(part, m_dir + "/taken.vd", vdtest::VdHeader(), &error));
  EXPECT_EQ(Names(), (std::vector<std::string>{"taken.vd"}));
}

}  // namespace

// --- filling toolkit bodies ------------------------------------------------------------------------

namespace {

// Checks the filled body against its source facet by facet: surface data, ids, normal direction
// and neighbours. Both sides are walked with the same indexes, so the order of faces and triangles
// must survive the filling.
TEST(TestToolkitFill, BodiesGetTheLoadersFacetsInwardNormalsAndClosedTopology) {
  struct Case {
    const char* name;
    Part part;
  } cases[] = {{"tube", vdtest::MakeTube(8, 10, 20, 12)},
               {"step plate", vdtest::MakeStepPlate()},
               {"shell", vdtest::MakeSphericalShell(8, 10, 4)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Body& src = c.part.bodies[0];
    auto body = std::make_unique<rwtklLibBody>(0, 0);
    int next = 5;  // ids continue from the caller's running number
    const int made = vdtest::FillBody(body.get(), src, &next);
    // Counts the whole part, which equals the body's count only because each case here has a
    // single body.
    const long long triangles = vdtest::TriangleCount(c.part);
    EXPECT_EQ(made, triangles);
    EXPECT_EQ(next, 5 + made);
    ASSERT_EQ(body->GetFaceCount(), static_cast<int>(src.faces.size()));
    int expectId = 5;
    for (int j = 0; j < body->GetFaceCount(); ++j) {
      rwtklLibFace* face = body->GetFace(j);
      const Face& sf = src.faces[j];
      EXPECT_EQ(face->GetSurfaceType(), sf.surface.type);
      EXPECT_EQ(face->GetSurfaceId(), sf.surface.surfaceId);
      EXPECT_EQ(face->GetConvexity(), sf.surface.convexity);
      EXPECT_EQ(face->GetAnalysisFlag(), sf.surface.analysisFlag);
      ASSERT_EQ(face->GetFacetCount(), static_cast<int>(sf.triangles.size()));
      for (int k = 0; k < face->GetFacetCount(); ++k) {
        rwtklLibFacet* f = face->GetFacet(k);
        EXPECT_EQ(f->GetId(), expectId++);
        // The facet normal points into the material: against the triangle's outward normal.
        double n[3];
        f->GetNormal(n);
        const Point out = vdtest::TriangleNormal(sf, sf.triangles[k]);
        // Two opposite unit vectors have the dot product -1. The 1e-6 leaves room for coordinates
        // rounded to float by default.
        EXPECT_NEAR(n[0] * out.x + n[1] * out.y + n[2] * out.z, -1.0, 1e-6);
        // A closed source has a neighbour across each edge, so a null one means the filler failed
        // to link matching edges.
        for (int e = 0; e < 3; ++e) EXPECT_NE(f->GetNeighbour(e), nullptr) << "open edge";
        EXPECT_NE(f->GetValue(), -2.0) << "flagged as wrongly oriented";
      }
    }
  }
}

TEST(TestToolkitFill, FloatRoundingMatchesWhatAVdFileHolds) {
  Part part = vdtest::MakeCube(1);
  vdtest::Translate(part, 0.1, 0.2, 0.3);  // not representable in float
  auto exact = std::make_unique<rwtklLibBody>(0, 0);
  auto rounded = std::make_unique<rwtklLibBody>(0, 0);
  // Each body has its own running number, so both number their facets from 0.
  int a = 0, b = 0;
  vdtest::FillOptions o;
  // Switches off the rounding to float; the second body is filled with the default options, which
  // round.
  o.asFloats = false;
  vdtest::FillBody(exact.get(), part.bodies[0], &a, o);
  vdtest::FillBody(rounded.get(), part.bodies[0], &b);
  double ce[3], cr[3];
  exact->GetFace(0)->GetFacet(0)->GetCentroid(ce);
  rounded->GetFace(0)->GetFacet(0)->GetCentroid(cr);
  const Face& f = part.bodies[0].faces[0];
  const vdtest::Triangle& t = f.triangles[0];
  // The first cast to double makes the whole sum run in double. Added as floats, the sum would be
  // rounded again and miss the 1e-12 comparison.
  const double want = (static_cast<double>(static_cast<float>(f.points[t.a].y)) +
                       static_cast<float>(f.points[t.b].y) + static_cast<float>(f.points[t.c].y)) /
                      3.0;
  EXPECT_NEAR(cr[1], want, 1e-12);
  // Shows that the option has an effect: without a difference the check above would prove nothing
  // about rounding.
  EXPECT_NE(ce[1], cr[1]);
}

}  // namespace

namespace {

TEST(TestToolkitFill, ASessionGetsOneBodyPerPartBodyAndFacetIdsAcrossThem) {
  const Part part = vdtest::MakeParallelPlates(10, 8, 1, 0.5);
  rwtklSession* session = nullptr;
  rwtklHandle h = rwtklCreateSession(&session);
  EXPECT_EQ(vdtest::FillSession(h, part), vdtest::TriangleCount(part));
  ASSERT_EQ(rwtklGetBodyCount(h), 2);
  // Not reset between the bodies, since facet ids are unique within the session while body ids
  // count from 0.
  int expectId = 0;
  for (int b = 0; b < 2; ++b) {
    rwtklLibBody* body = rwtklGetBody(h, b);
    EXPECT_EQ(body->GetId(), b);
    for (int j = 0; j < body->GetFaceCount(); ++j)
      for (int k = 0; k < body->GetFace(j)->GetFacetCount(); ++k)
        EXPECT_EQ(body->GetFace(j)->GetFacet(k)->GetId(), expectId++);
  }
  // Creating the session stored the address of the local pointer, and destroying it sets that
  // pointer to null, so the variable has to outlive the session.
  rwtklDestroySession(h);
  EXPECT_EQ(session, nullptr);
}

// End to end: a filled session measured with one ray gives the fixtures' documented walls, which
// holds only when the filler hands the toolkit the triangles the way the model loader does.
TEST(TestToolkitFill, OneRayOnAFilledSessionMeasuresTheDocumentedWalls) {
  // Only single-body parts are listed, because the check below reads body 0 alone.
  struct Case {
    const char* name;
    Part part;
  } cases[] = {{"plate", vdtest::MakePlate(100, 50, 2)},
               {"tube", vdtest::MakeTube(8, 10, 20, 16)},
               {"step plate", vdtest::MakeStepPlate()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rwtklSession* session = nullptr;
    rwtklHandle h = rwtklCreateSession(&session);
    ASSERT_GT(vdtest::FillSession(h, c.part), 0);
    rwtklOperationParams params;
    ASSERT_EQ(rwtklComputeThickness(h, &params, rwtklOp1Ray, 0, 0, nullptr, nullptr), 0);
    rwtklLibBody* body = rwtklGetBody(h, 0);
    for (int j = 0; j < body->GetFaceCount(); ++j) {
      // Face j of the toolkit body corresponds to face j of the source, an order that the fill
      // test above confirms.
      const double want = c.part.bodies[0].faces[j].rayWall;
      // Faces without a single documented wall, such as the step plate's bottom, are left out, as
      // in the brute-force ray test.
      if (want < 0) continue;
      SCOPED_TRACE(j);
      rwtklLibFace* face = body->GetFace(j);
      // The tolerance is relative: for a wall of 2 it allows 0.0002, which covers the coordinates'
      // rounding to float.
      for (int k = 0; k < face->GetFacetCount(); ++k)
        EXPECT_NEAR(face->GetFacet(k)->GetValue(), want, 1e-4 * want);
    }
    rwtklDestroySession(h);
  }
}

}  // namespace

// Inscribed sphere: the sphere of the family touching one other facet, and the kd-tree search
// for the largest empty sphere on parts of known wall.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "compute/rwtklSphereCalculation.h"
#include "grids/rwtklGridTestUtil.h"
#include "grids/rwtklKdTreeGrid.h"

using gridtest::GridBody;
using gridtest::Tri;

namespace {

// F: a facet in the plane z = 0 with its normal +z (into the material) and its ray origin at the
// centroid; P: the given file triangle. Returns the calculation's radius or -100 for none.
double FamilyRadius(const Tri& other) {
  // File order is reversed by the body, so (0,0,0), (0,1,0), (1,0,0) gives the normal +z.
  GridBody body(std::vector<Tri>{{{{-0.5, -0.5, 0}, {-0.5, 1, 0}, {1, -0.5, 0}}}, other});
  rwtklLibFacet* f = body.facets.at(0);
  EXPECT_NEAR(f->Normal()[2], 1.0, 1e-12);
  const double origin[3] = {0.0, 0.0, 0.0};
  f->SetRayOrigin(origin);
  rwtklSphereCalculation calculation(f, body.facets.at(1));
  double r = -100.0;
  calculation.Compute(&r, body.facets.at(1));
  return r;
}

rwtklLibFacet* CentralFacet(const GridBody& body, double normalZ) {
  rwtklLibFacet* best = nullptr;
  double bestD = 1e300;
  for (rwtklLibFacet* f : body.facets) {
    if (std::fabs(f->Normal()[2] - normalZ) > 1e-9) continue;
    const double* c = f->Centroid();
    const double d = std::hypot(c[0] - 5.0, c[1] - 5.0);
    if (d < bestD) {
      bestD = d;
      best = f;
    }
  }
  return best;
}

// A named part of the sphere-search tables.
struct NamedPart {
  const char* name;
  vdtest::Part part;
};

// The walls the sphere searches are compared on: flat, bored, solid round, doubly curved and
// stepped.
std::vector<NamedPart> SearchParts() {
  std::vector<NamedPart> parts;
  parts.push_back({"plate", vdtest::MakePlate(20.0, 10.0, 2.0, 0.7)});
  parts.push_back({"tube", vdtest::MakeTube(4.0, 6.0, 15.0, 24, 0.8)});
  parts.push_back({"rod", vdtest::MakeRod(3.0, 10.0, 12, 0.8)});
  parts.push_back({"shell", vdtest::MakeSphericalShell(4.0, 5.0, 6)});
  parts.push_back({"step plate", vdtest::MakeStepPlate(10.0, 10.0, 2.0, 5.0, 0.8)});
  return parts;
}

}  // namespace

TEST(SphereCalculation, SphereOfTheFamilyTouchingOneTriangle) {
  struct Case {
    const char* name;
    Tri other;  // file order; the facet stores it reversed
    double radius;
  };
  const Case cases[] = {
      // Facing F (normal -z) two units above, the axis inside: tangent to the plane at D / 2.
      {"facing plane", {{{-1, -1, 2}, {2, -1, 2}, {-1, 2, 2}}}, 1.0},
      // Facing the same way as F: half the distance between the planes.
      {"same way", {{{-1, -1, 2}, {-1, 2, 2}, {2, -1, 2}}}, 1.0},
      // The axis passes beyond the edge x = 1: the sphere touches (1, 0, 2): (1 + 4) / 4.
      {"beyond an edge", {{{1, -1, 2}, {1, 1, 2}, {3, 0, 2}}}, 1.25},
      // The nearest part is the vertex (1, 1, 2): |V - R|^2 / (2 k) = 6 / 4.
      {"at a vertex", {{{1, 1, 2}, {1, 2, 2}, {2, 1, 2}}}, 1.5},
      // Tilted plane through the axis above: tangent sphere by the plane formula.
      {"tilted", {{{-3, -3, 4}, {4, -3, 0.5}, {-3, 4, 4}}}, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double r = FamilyRadius(c.other);
    if (c.radius > 0.0) {
      EXPECT_NEAR(r, c.radius, 1e-12);
    } else {
      // Check the tangency directly: centre (0, 0, r) lies r away from the triangle.
      ASSERT_GT(r, 0.0);
      GridBody probe(std::vector<Tri>{c.other});
      const double centre[3] = {0.0, 0.0, r};
      EXPECT_NEAR(std::sqrt(gridtest::SquaredDistance(probe.facets[0], centre)), r, 1e-9);
    }
  }
}

TEST(SphereCalculation, Helpers) {
  const double r[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  const double inPlane[3] = {2, 0, 0}, behind[3] = {0, 0, -1}, ahead[3] = {0, 0, 2};
  EXPECT_EQ(rwtklSphereCalculation::VertexRadius(r, n, inPlane), -2.0);
  EXPECT_EQ(rwtklSphereCalculation::VertexRadius(r, n, behind), -2.0);
  EXPECT_EQ(rwtklSphereCalculation::VertexRadius(r, n, ahead), 1.0);
  const double p0[3] = {1, 0, 0}, zero[3] = {1, 0, 0};
  EXPECT_EQ(rwtklSphereCalculation::EdgeRadius(r, n, p0, zero), -2.0);

  struct Quadratic {
    double a, b, c;
    int count;
    double r0, r1;
  };
  const Quadratic qs[] = {{1, -3, 2, 2, 1, 2}, {1, -2, 1, 1, 1, 0}, {1, 0, 1, 0, 0, 0},
                          {0, 2, -4, 1, 2, 0}, {0, -2, 4, 0, 0, 0}, {1e-6, 0, -1, 0, 0, 0}};
  for (const Quadratic& q : qs) {
    double roots[2] = {0, 0};
    ASSERT_EQ(rwtklSphereCalculation::SolveQuadratic(q.a, q.b, q.c, roots), q.count);
    if (q.count > 0) {
      EXPECT_DOUBLE_EQ(roots[0], q.r0);
    }
    if (q.count > 1) {
      EXPECT_DOUBLE_EQ(roots[1], q.r1);
    }
  }
  const double none[6] = {-1, -2, -3, -1, -2, -5};
  const double some[6] = {-1, 4, 2.5, -2, 7, 3};
  EXPECT_EQ(rwtklSphereCalculation::SmallestRadius(none), -1.0);
  EXPECT_EQ(rwtklSphereCalculation::SmallestRadius(some), 2.5);
  const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, mid[3] = {1, 0, 0}, off[3] = {1, 0.01, 0}, out[3] = {3, 0, 0};
  EXPECT_TRUE(rwtklSphereCalculation::IsOnSegment(a, b, mid));
  EXPECT_FALSE(rwtklSphereCalculation::IsOnSegment(a, b, off));
  EXPECT_FALSE(rwtklSphereCalculation::IsOnSegment(a, b, out));
}

// On a plate of thickness T the largest sphere touching a facet of a big face away from the
// borders has the diameter T, whatever ray value the search starts from.
TEST(InscribedSphere, PlateGivesItsThicknessAwayFromTheBorders) {
  struct Case {
    double thickness;
    double startFactor;  // ray value as a multiple of the thickness
  };
  const Case cases[] = {{1.0, 1.0}, {2.0, 1.0}, {2.0, 0.6}, {2.0, 3.0}, {0.5, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "T " << c.thickness << " start " << c.startFactor);
    GridBody plate(vdtest::MakePlate(10.0, 10.0, c.thickness, 0.5));
    auto grid = plate.MakeGrid(2, 0.0);
    for (double nz : {1.0, -1.0}) {
      rwtklLibFacet* f = CentralFacet(plate, nz);
      ASSERT_NE(f, nullptr);
      double a[3];
      f->GetRayOrigin(a);
      const double v = c.thickness * c.startFactor;
      double b[3] = {a[0], a[1], a[2] + v * nz};
      const double r = grid->LargestFreeSegment(nullptr, f, a, b);
      EXPECT_NEAR(2.0 * r, c.thickness, 1e-9);
      ASSERT_NE(f->GetHitFacet(), nullptr);
      EXPECT_NEAR(f->GetHitFacet()->Normal()[2], -nz, 1e-12) << "bounded by the opposite face";
    }
  }
}

TEST(InscribedSphere, NothingInFrontGivesMinusOne) {
  // F alone, with a facet just behind its plane that must never be considered.
  GridBody body(std::vector<Tri>{{{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}}, {{{0, 0, -0.1}, {0, 1, -0.1}, {1, 0, -0.1}}}});
  rwtklLibFacet* f = body.facets[0];
  ASSERT_NEAR(f->Normal()[2], 1.0, 1e-12);
  auto grid = body.MakeGrid(2, 0.0);
  double a[3];
  f->GetRayOrigin(a);
  double b[3] = {a[0], a[1], a[2] + 1.0};
  EXPECT_EQ(grid->LargestFreeSegment(nullptr, f, a, b), -1.0);
  EXPECT_EQ(f->GetHitFacet(), nullptr);
}

// Two facets of one cylindrical face pair (same surface id, convexity 0) take the surface's
// radius without geometry.
TEST(InscribedSphere, SameCylinderTakesTheSurfaceRadius) {
  const double radius = 5.0;
  const int sides = 16;
  GridBody rod(vdtest::MakeRod(radius, 30.0, sides, 1.0));
  auto grid = rod.MakeGrid(2, 0.0);
  rwtklLibFacet* f = nullptr;
  for (rwtklLibFacet* g : rod.facets) {
    const double* c = g->Centroid();
    if (std::fabs(g->Normal()[2]) < 1e-9 && std::fabs(c[2] - 15.0) < 1.0) {
      f = g;
      break;
    }
  }
  ASSERT_NE(f, nullptr);
  double a[3];
  f->GetRayOrigin(a);
  const double across = 2.0 * radius * std::cos(3.141592653589793 / sides);
  double b[3];
  for (int i = 0; i < 3; ++i) b[i] = a[i] + across * f->Normal()[i];
  const double r = grid->LargestFreeSegment(nullptr, f, a, b);
  EXPECT_DOUBLE_EQ(r, radius);
  ASSERT_NE(f->GetHitFacet(), nullptr);
  EXPECT_EQ(f->GetHitFacet()->GetFace()->GetSurfaceId(), 0);
}

// The search finds its answer nearest-first (trying spheres just beyond the start length first)
// and then the candidate the plain walk keeps; radius and hit facet must be those of the plain
// walk on every kind of part.
TEST(InscribedSphere, SearchEqualsThePlainWalk) {
  std::vector<NamedPart> cases = SearchParts();
  // Finely tessellated curved walls: many small leaves beside each point of contact, where the
  // search passes by facets and whole subtrees on their planes rather than their boxes.
  cases.push_back({"fine tube", vdtest::MakeTube(4.0, 6.0, 15.0, 72, 0.25)});
  cases.push_back({"fine shell", vdtest::MakeSphericalShell(4.0, 5.0, 24)});
  for (const NamedPart& c : cases) {
    SCOPED_TRACE(c.name);
    GridBody body(c.part);
    auto grid = body.MakeGrid(2, 0.0);
    auto* kd = static_cast<rwtklKdTreeGrid*>(grid.get());
    int found = 0;
    for (size_t i = 0; i < body.facets.size(); ++i) {
      rwtklLibFacet* f = body.facets[i];
      double a[3];
      f->GetRayOrigin(a);
      double sq = 0.0;
      double v = kd->FirstHit(a, f->Normal(), nullptr, &sq, f) ? std::sqrt(sq) : 1.0;
      if (i % 3 == 1) v *= 2.5;  // a start sphere well beyond the wall
      double b[3] = {a[0] + v * f->Normal()[0], a[1] + v * f->Normal()[1], a[2] + v * f->Normal()[2]};
      f->SetHitFacet(nullptr);
      const double plain = kd->LargestFreeSegmentByWalk(f, a, b);
      rwtklLibFacet* plainHit = f->GetHitFacet();
      f->SetHitFacet(nullptr);
      const double fast = grid->LargestFreeSegment(nullptr, f, a, b);
      ASSERT_EQ(fast, plain) << "facet " << i;
      ASSERT_EQ(f->GetHitFacet(), plainHit) << "facet " << i;
      if (fast > 0.0) ++found;
    }
    EXPECT_GT(found, static_cast<int>(body.facets.size()) / 2);
  }
  // Random soups: candidates in every position and orientation.
  for (unsigned seed : {51u, 52u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    GridBody body(gridtest::RandomSoup(seed, 800, 10.0, 1.5));
    auto grid = body.MakeGrid(2, 0.0);
    auto* kd = static_cast<rwtklKdTreeGrid*>(grid.get());
    for (size_t i = 0; i < body.facets.size(); ++i) {
      rwtklLibFacet* f = body.facets[i];
      if (f->IsBad()) continue;
      double a[3];
      f->GetRayOrigin(a);
      const double v = 0.5 + (i % 7);
      double b[3] = {a[0] + v * f->Normal()[0], a[1] + v * f->Normal()[1], a[2] + v * f->Normal()[2]};
      f->SetHitFacet(nullptr);
      const double plain = kd->LargestFreeSegmentByWalk(f, a, b);
      rwtklLibFacet* plainHit = f->GetHitFacet();
      f->SetHitFacet(nullptr);
      ASSERT_EQ(grid->LargestFreeSegment(nullptr, f, a, b), plain) << "facet " << i;
      ASSERT_EQ(f->GetHitFacet(), plainHit) << "facet " << i;
    }
  }
}

// The walk passes by subtrees and facets whose stored boxes miss the sphere. From the corners
// of the facets (where the concave-corner pass searches, the facet marked concave), the far side
// of the sphere often rests on a vertex of the opposite wall, where several facets give the same
// least radius and the walk's own order decides which one is kept. With start lengths at and
// well beyond the wall, the walk that passes by must keep the radius and facet of the plain walk.
TEST(InscribedSphere, WalkPassingByEqualsThePlainWalkFromCorners) {
  std::vector<NamedPart> cases = SearchParts();
  cases.push_back({"bracket", vdtest::MakeRibbedBracket(3, 1.5)});
  for (const NamedPart& c : cases) {
    SCOPED_TRACE(c.name);
    GridBody body(c.part);
    auto grid = body.MakeGrid(2, 0.0);
    auto* kd = static_cast<rwtklKdTreeGrid*>(grid.get());
    int found = 0;
    for (size_t i = 0; i < body.facets.size(); ++i) {
      rwtklLibFacet* f = body.facets[i];
      double centroid[3];
      f->GetRayOrigin(centroid);
      double sq = 0.0;
      double v = kd->FirstHit(centroid, f->Normal(), nullptr, &sq, f) ? std::sqrt(sq) : 1.0;
      if (i % 3 == 1) v *= 2.5;
      f->SetConcave(1);
      for (int k = 0; k < 3; ++k) {
        const double* a = f->Vertex(k)->Position();
        double b[3] = {a[0] + v * f->Normal()[0], a[1] + v * f->Normal()[1], a[2] + v * f->Normal()[2]};
        f->SetHitFacet(nullptr);
        const double plain = kd->LargestFreeSegmentByWalk(f, a, b);
        rwtklLibFacet* plainHit = f->GetHitFacet();
        f->SetHitFacet(nullptr);
        const double passing = kd->LargestFreeSegmentByWalk(f, a, b, true);
        ASSERT_EQ(passing, plain) << "facet " << i << " corner " << k;
        ASSERT_EQ(f->GetHitFacet(), plainHit) << "facet " << i << " corner " << k;
        if (plain > 0.0) ++found;
      }
      f->SetConcave(0);
    }
    EXPECT_GT(found, static_cast<int>(body.facets.size()));
  }
}

// From a facet corner the sphere's far side often rests on a vertex or an edge of the opposite
// wall, so that several facets give exactly the least radius; the search then tells which of them
// the plain walk keeps from the walk's order and its box tests, and walks where the rounding of
// those tests could decide. With start lengths short of, at and well beyond the wall, on flat and
// curved walls and coarse and fine ones, radius and hit facet must be those of the plain walk.
TEST(InscribedSphere, SearchEqualsThePlainWalkFromCorners) {
  std::vector<NamedPart> cases = SearchParts();
  cases.push_back({"bracket", vdtest::MakeRibbedBracket(2, 3.0)});
  cases.push_back({"fine tube", vdtest::MakeTube(4.0, 6.0, 3.0, 72, 0.25)});
  cases.push_back({"fine shell", vdtest::MakeSphericalShell(4.0, 5.0, 16)});
  const double startFactors[] = {0.7, 1.0, 2.5};
  for (const NamedPart& c : cases) {
    SCOPED_TRACE(c.name);
    GridBody body(c.part);
    auto grid = body.MakeGrid(2, 0.0);
    auto* kd = static_cast<rwtklKdTreeGrid*>(grid.get());
    int found = 0;
    for (size_t i = 0; i < body.facets.size(); ++i) {
      rwtklLibFacet* f = body.facets[i];
      double centroid[3];
      f->GetRayOrigin(centroid);
      double sq = 0.0;
      const double wall = kd->FirstHit(centroid, f->Normal(), nullptr, &sq, f) ? std::sqrt(sq) : 1.0;
      const double v = wall * startFactors[i % 3];
      f->SetConcave(i % 2 == 0 ? 1 : 0);
      for (int k = 0; k < 3; ++k) {
        // The sphere touches the facet at the corner, as in the concave-corner pass.
        f->SetRayOriginAtVertex(f->Vertex(k));
        const double* a = f->Vertex(k)->Position();
        double b[3] = {a[0] + v * f->Normal()[0], a[1] + v * f->Normal()[1], a[2] + v * f->Normal()[2]};
        f->SetHitFacet(nullptr);
        const double plain = kd->LargestFreeSegmentByWalk(f, a, b);
        rwtklLibFacet* plainHit = f->GetHitFacet();
        f->SetHitFacet(nullptr);
        const double fast = grid->LargestFreeSegment(nullptr, f, a, b);
        ASSERT_EQ(fast, plain) << "facet " << i << " corner " << k;
        ASSERT_EQ(f->GetHitFacet(), plainHit) << "facet " << i << " corner " << k;
        if (plain > 0.0) ++found;
      }
      f->SetRayOrigin(centroid);
      f->SetConcave(0);
    }
    EXPECT_GT(found, static_cast<int>(body.facets.size()));
  }
}

// The concave-corner pass asks the search from a vertex on a face border once for each facet
// there; on a flat face those searches are often the same, and the search made for one facet
// stands for the next when nothing it met would be treated otherwise (the searches kept for that
// belong to the thread). Every search from a border vertex, asked in a row (facets of one face
// and of the faces beside it, concave or not, curved faces among them), must give the radius and
// hit facet that the same search gives alone, on a thread of its own.
TEST(InscribedSphere, SearchesFromOneCornerGiveWhatEachGivesAlone) {
  std::vector<NamedPart> cases;
  cases.push_back({"plate", vdtest::MakePlate(20.0, 10.0, 2.0, 0.7)});
  cases.push_back({"shell", vdtest::MakeSphericalShell(4.0, 5.0, 6)});
  cases.push_back({"step plate", vdtest::MakeStepPlate(10.0, 10.0, 2.0, 5.0, 0.8)});
  for (const NamedPart& c : cases) {
    SCOPED_TRACE(c.name);
    GridBody body(c.part);
    auto grid = body.MakeGrid(2, 0.0);
    int asked = 0;
    int found = 0;
    for (int vi = 0; vi < body.body->GetVertexCount(); ++vi) {
      rwtklLibVertex* v = body.body->GetVertex(vi);
      const auto& around = v->Facets();
      bool border = false;
      for (rwtklLibFacet* f : around) border = border || f->GetFace() != around.front()->GetFace();
      if (!border) continue;
      const double* a = v->Position();
      // One start length for the vertex, as when the facets round it carry the same value.
      const double length = 1.0 + 0.25 * (vi % 5);
      for (size_t k = 0; k < around.size(); ++k) {
        rwtklLibFacet* f = around[k];
        const double* n = f->Normal();
        double b[3] = {a[0] + length * n[0], a[1] + length * n[1], a[2] + length * n[2]};
        auto ask = [&](rwtklGrid* g, rwtklLibFacet** hit) {
          f->SetConcave((vi + static_cast<int>(k)) % 3 != 0 ? 1 : 0);
          f->SetRayOrigin(a);
          f->SetHitFacet(nullptr);
          const double r = g->LargestFreeSegment(nullptr, f, a, b);
          *hit = f->GetHitFacet();
          f->ResetRayOrigin();
          f->SetConcave(0);
          f->SetHitFacet(nullptr);
          return r;
        };
        rwtklLibFacet* sharedHit = nullptr;
        const double shared = ask(grid.get(), &sharedHit);
        rwtklLibFacet* ownHit = nullptr;
        double alone = 0.0;
        std::thread([&] { alone = ask(grid.get(), &ownHit); }).join();
        ASSERT_EQ(shared, alone) << "vertex " << vi << " facet " << f->GetId();
        ASSERT_EQ(sharedHit, ownHit) << "vertex " << vi << " facet " << f->GetId();
        ++asked;
        if (shared > 0.0) ++found;
      }
    }
    EXPECT_GT(asked, 100);
    EXPECT_GT(found, asked / 2);
  }
}

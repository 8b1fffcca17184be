// The ray walk's cell lookup gives the cells of the grid's own point lookup, in the same order,
// for points anywhere, and above all on and near the boundary planes, the 1e-5 band past them
// and the grid's ends, where the two could part.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "grids/rwtklGridTestUtil.h"
#include "grids/rwtklUniformGrid.h"

namespace {

class WalkProbe : public rwtklUniformGrid {
public:
  using rwtklUniformGrid::rwtklUniformGrid;
  std::vector<int32_t> Walk(const double* p) const {
    int32_t cells[8];
    int indices[8][3];
    const int count = WalkCellsAt(p, cells, indices);
    // Each cell's indices give its number.
    for (int c = 0; c < count; ++c)
      EXPECT_EQ(cells[c], (indices[c][0] * GetCountY() + indices[c][1]) * GetCountZ() + indices[c][2]);
    return std::vector<int32_t>(cells, cells + count);
  }
  std::vector<int32_t> Own(const double* p) const {
    int32_t cells[8];
    return std::vector<int32_t>(cells, cells + CellNumbersAt(p, cells));
  }
};

}  // namespace

TEST(UniformGridWalk, CellLookupEqualsThePointLookup) {
  struct Case {
    const char* name;
    double box[6];
    double size;
  };
  // Sizes whose reciprocals round (0.3, 0.7), a power of two, and a box far from the origin.
  const Case cases[] = {
      {"Tenths", {-3.0, -1.5, 0.0, 27.0, 13.5, 4.2}, 0.3},
      {"Sevenths", {0.0, 0.0, 0.0, 70.0, 7.0, 35.0}, 0.7},
      {"PowerOfTwo", {0.0, 0.0, 0.0, 16.0, 8.0, 4.0}, 0.25},
      {"FarOff", {1.0e4, -2.0e4, 3.0e3, 1.0e4 + 60.0, -2.0e4 + 30.0, 3.0e3 + 9.0}, 0.9},
  };
  // Offsets in cell units from a boundary plane: on it, a rounding away either side, inside and
  // at the edges of the 1e-5 band past it, and well inside a cell.
  const double offsets[] = {0.0,    1e-13,  -1e-13, 1e-9,     -1e-9,      5e-6, -5e-6, 1e-5, -1e-5,
                            1.1e-5, -1.1e-5, 1e-5 - 1e-12, 1e-5 + 1e-12, 0.5,   0.999999, 2e-4, -2e-4};
  for (const Case& c : cases) {
    WalkProbe grid(c.box, c.size);
    ASSERT_TRUE(grid.IsValid()) << c.name;
    const double s = grid.GetCellSize();
    const double* o = grid.GetOrigin();
    const int n[3] = {grid.GetCountX(), grid.GetCountY(), grid.GetCountZ()};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int ax = 0; ax < 3; ++ax) {
      // Planes 0, 1, 2, a middle one and the last three; the other axes at random places.
      const int planes[] = {0, 1, 2, n[ax] / 2, n[ax] - 2, n[ax] - 1, n[ax]};
      for (int plane : planes) {
        for (double offset : offsets) {
          double p[3];
          for (int a = 0; a < 3; ++a) p[a] = o[a] + unit(random) * n[a] * s;
          p[ax] = o[ax] + (plane + offset) * s;
          EXPECT_EQ(grid.Walk(p), grid.Own(p)) << c.name << " axis " << ax << " plane " << plane << " offset "
                                              << offset;
        }
      }
    }
    // Points at random, inside the grid and a little outside it.
    for (int i = 0; i < 20000; ++i) {
      double p[3];
      for (int a = 0; a < 3; ++a) p[a] = o[a] + (unit(random) * 1.02 - 0.01) * n[a] * s;
      ASSERT_EQ(grid.Walk(p), grid.Own(p)) << c.name << " point " << i;
    }
  }
}

// A facet inserted after a Finalize into a cell that was empty is found by the walk once the
// grid is finalized again (the walk passes the cells it knows to be empty).
TEST(UniformGridWalk, FacetFiledLaterInAnEmptyCellIsHit) {
  using gridtest::Tri;
  const std::vector<Tri> tris = {{{{0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}}},
                                 {{{9.9, 9.9, 9.9}, {10, 9.9, 9.9}, {9.9, 10, 9.9}}},
                                 {{{4, 4, 6.5}, {7, 4, 6.5}, {4, 7, 6.5}}}};
  gridtest::GridBody body(tris);
  rwtklUniformGrid grid(body.body.get(), 1.0);
  grid.Insert(body.facets[0]);
  grid.Insert(body.facets[1]);
  grid.Finalize(nullptr);
  const double o[3] = {4.5, 4.5, 0.5}, u[3] = {0.0, 0.0, 1.0};
  double squared = 0.0;
  EXPECT_EQ(grid.FirstHit(o, u, nullptr, &squared, nullptr), nullptr);
  grid.Insert(body.facets[2]);
  grid.Finalize(nullptr);
  EXPECT_EQ(grid.FirstHit(o, u, nullptr, &squared, nullptr), body.facets[2]);
  EXPECT_NEAR(squared, 36.0, 1e-12);
}

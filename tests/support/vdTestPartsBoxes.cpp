// Fixtures made of axis-aligned boxes: box, plate, cube, two plates, step plate, ribbed bracket.
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "vdTestFaceBuilder.h"
#include "vdTestParts.h"

namespace vdtest {
namespace {

// Grid lines from a to b at most `cell` apart; both ends exact, so faces meeting at a or b share
// their boundary positions bit for bit.
std::vector<double> Grid(double a, double b, double cell) {
  const int n = std::max(1, static_cast<int>(std::ceil((b - a) / cell - 1e-9)));
  std::vector<double> v(n + 1);
  for (int i = 0; i <= n; ++i) v[i] = a + (b - a) * i / n;
  v[0] = a;
  v[n] = b;
  return v;
}

// Grid lines over consecutive intervals [stops[0], stops[1]], [stops[1], stops[2]], ...
std::vector<double> Grid(std::initializer_list<double> stops, double cell) {
  std::vector<double> s(stops);
  std::vector<double> out{s.front()};
  for (std::size_t i = 1; i < s.size(); ++i) {
    std::vector<double> g = Grid(s[i - 1], s[i], cell);
    out.insert(out.end(), g.begin() + 1, g.end());
  }
  return out;
}

// Default cell: cells no longer than 8 times the smallest extent, so that even a thin side face
// gets triangles with longest edge squared about 16 times their area (the toolkit flags above 60).
double DefaultCell(std::initializer_list<double> extents) {
  const double lo = std::min(extents), hi = std::max(extents);
  return std::min(hi, 8.0 * lo);
}

using CellMask = std::function<bool(const Point& mid)>;

// One plane face at coordinate `at` of axis k, gridded by the lines g[0..2] of the other two axes
// (g[k] is not used), keeping the cells whose midpoint passes the mask. `sign` is the side the
// material's outside lies on (+1 or -1 along axis k).
Face RectFace(int k, double at, int sign, const std::vector<double> (&g)[3], const CellMask& mask) {
  const int u = (k + 1) % 3, v = (k + 2) % 3;
  FaceBuilder fb{SurfaceRecord{}};
  Point outward;
  double* o[3] = {&outward.x, &outward.y, &outward.z};
  *o[k] = sign;
  auto at3 = [&](double cu, double cv) {
    double c[3];
    c[k] = at;
    c[u] = cu;
    c[v] = cv;
    return Point{c[0], c[1], c[2]};
  };
  const std::vector<double>& gu = g[u];
  const std::vector<double>& gv = g[v];
  for (std::size_t i = 0; i + 1 < gu.size(); ++i)
    for (std::size_t j = 0; j + 1 < gv.size(); ++j) {
      if (mask && !mask(at3((gu[i] + gu[i + 1]) / 2, (gv[j] + gv[j + 1]) / 2))) continue;
      fb.AddQuad(at3(gu[i], gv[j]), at3(gu[i + 1], gv[j]), at3(gu[i + 1], gv[j + 1]), at3(gu[i], gv[j + 1]),
                 outward);
    }
  return fb.Take();
}

Body BoxBody(const double lo[3], const double hi[3], double cell) {
  const std::vector<double> g[3] = {Grid(lo[0], hi[0], cell), Grid(lo[1], hi[1], cell),
                                    Grid(lo[2], hi[2], cell)};
  Body body;
  for (int k = 0; k < 3; ++k) {
    body.faces.push_back(RectFace(k, lo[k], -1, g, nullptr));
    body.faces.push_back(RectFace(k, hi[k], +1, g, nullptr));
    body.faces[2 * k].rayWall = body.faces[2 * k + 1].rayWall = hi[k] - lo[k];
  }
  return body;
}

}  // namespace

Part MakeBox(double lx, double ly, double lz, double cell) {
  if (cell <= 0.0) cell = DefaultCell({lx, ly, lz});
  const double lo[3] = {0.0, 0.0, 0.0}, hi[3] = {lx, ly, lz};
  Part part;
  part.name = "box";
  part.bodies.push_back(BoxBody(lo, hi, cell));
  part.wall = lz;
  return part;
}

Part MakePlate(double length, double width, double thickness, double cell) {
  Part part = MakeBox(length, width, thickness, cell);
  part.name = "plate";
  return part;
}

Part MakeCube(double edge, double cell) {
  Part part = MakeBox(edge, edge, edge, cell);
  part.name = "cube";
  return part;
}

Part MakeParallelPlates(double length, double width, double thickness, double gap, double cell) {
  if (cell <= 0.0) cell = DefaultCell({length, width, thickness});
  Part part;
  part.name = "parallel plates";
  const double lo0[3] = {0.0, 0.0, 0.0}, hi0[3] = {length, width, thickness};
  const double lo1[3] = {0.0, 0.0, thickness + gap}, hi1[3] = {length, width, 2 * thickness + gap};
  part.bodies.push_back(BoxBody(lo0, hi0, cell));
  part.bodies.push_back(BoxBody(lo1, hi1, cell));
  part.wall = thickness;
  part.gap = gap;
  return part;
}

Part MakeStepPlate(double stepLength, double width, double thinWall, double thickWall, double cell) {
  const double a = stepLength;
  if (cell <= 0.0) cell = DefaultCell({2 * a, width, thickWall, thinWall, thickWall - thinWall});
  // One set of grid lines per axis for all faces, so the riser, the tops and the L-shaped sides
  // meet without T-junctions.
  const std::vector<double> g[3] = {Grid({0.0, a, 2 * a}, cell), Grid(0.0, width, cell),
                                    Grid({0.0, thinWall, thickWall}, cell)};
  auto thin = [a](const Point& m) { return m.x < a; };
  auto thick = [a](const Point& m) { return m.x > a; };
  auto inProfile = [=](const Point& m) { return m.z < (m.x < a ? thinWall : thickWall); };
  Body body;
  body.faces.push_back(RectFace(2, 0.0, -1, g, nullptr));    // bottom
  body.faces.push_back(RectFace(2, thinWall, +1, g, thin));  // thin top
  // The riser faces back over the thin step: the material lies at x > a.
  body.faces.push_back(RectFace(0, a, -1, g, [=](const Point& m) { return m.z > thinWall; }));
  body.faces.push_back(RectFace(2, thickWall, +1, g, thick));  // thick top
  body.faces.push_back(RectFace(0, 0.0, -1, g, [=](const Point& m) { return m.z < thinWall; }));
  body.faces.push_back(RectFace(0, 2 * a, +1, g, nullptr));
  body.faces.push_back(RectFace(1, 0.0, -1, g, inProfile));
  body.faces.push_back(RectFace(1, width, +1, g, inProfile));
  // Rays from the bottom and from the far end cross either step; the others one known length.
  const double rayWalls[8] = {-1.0, thinWall, a, thickWall, 2 * a, -1.0, width, width};
  for (int j = 0; j < 8; ++j) body.faces[j].rayWall = rayWalls[j];
  Part part;
  part.name = "step plate";
  part.bodies.push_back(std::move(body));
  part.wall = thinWall;
  return part;
}

Part MakeRibbedBracket(int ribs, double cell) {
  if (cell <= 0.0) cell = DefaultCell({200.0, 100.0, 80.0, 4.0});
  Part part;
  part.name = "ribbed bracket";
  const double baseLo[3] = {0, 0, 0}, baseHi[3] = {200, 100, 6};
  const double wallLo[3] = {0, 0, 6}, wallHi[3] = {200, 6, 86};
  part.bodies.push_back(BoxBody(baseLo, baseHi, cell));
  part.bodies.push_back(BoxBody(wallLo, wallHi, cell));
  for (int i = 0; i < ribs; ++i) {
    const double cx = 200.0 * (i + 0.5) / ribs;
    const double lo[3] = {cx - 2.0, 6.0, 6.0}, hi[3] = {cx + 2.0, 60.0, 60.0};
    part.bodies.push_back(BoxBody(lo, hi, cell));
  }
  part.wall = 6.0;
  return part;
}

}  // namespace vdtest

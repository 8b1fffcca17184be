/*
 * Builds three meshes directly from index arithmetic, without a face builder or cell size. Each
 * function fills the point list of a face first, then adds triangles that index only that list,
 * and finally copies the faces into the single body of a Part returned by value. Winding is fixed
 * by the order of the indices, so changing the order of the points turns faces inside out.
 */
#include "vdTestOddParts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vdtest {

Part MakeFanCoin(int sectors, double radius, double thickness) {
  const int n = std::max(3, sectors);
  Part part;
  part.name = "fan coin";
  part.wall = thickness;
  part.bodies.resize(1);
  // Both discs and the mantle copy these rims, so positions on shared edges are bit-identical, as
  // the exact edge comparison needs.
  std::vector<Point> bottomRim(static_cast<size_t>(n)), topRim(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * std::numbers::pi * i / n;
    const double x = radius * std::cos(a), y = radius * std::sin(a);
    bottomRim[static_cast<size_t>(i)] = {x, y, 0.0};
    topRim[static_cast<size_t>(i)] = {x, y, thickness};
  }
  Face top, bottom, mantle;
  top.points = topRim;
  top.points.push_back({0.0, 0.0, thickness});
  bottom.points = bottomRim;
  bottom.points.push_back({0.0, 0.0, 0.0});
  // Bottom rim point i keeps index i and the top rim point above it gets n + i; in the discs index
  // n is the centre.
  mantle.points = bottomRim;
  mantle.points.insert(mantle.points.end(), topRim.begin(), topRim.end());
  for (int i = 0; i < n; ++i) {
    // The last sector wraps to point 0 instead of computing an angle of 2 pi, which could round
    // differently and open the seam.
    const int j = (i + 1) % n;
    top.triangles.push_back({n, i, j});     // counter-clockwise seen from +z
    bottom.triangles.push_back({n, j, i});  // counter-clockwise seen from -z
    mantle.triangles.push_back({i, j, n + j});
    mantle.triangles.push_back({i, n + j, n + i});
  }
  top.rayWall = thickness;
  bottom.rayWall = thickness;
  // With an even n each flat faces a parallel one: n = 4 and radius 50 give about 70.7. With an
  // odd n it faces a corner, so the distance varies.
  mantle.rayWall = (n % 2 == 0) ? 2.0 * radius * std::cos(std::numbers::pi / n) : -1.0;
  part.bodies[0].faces = {top, bottom, mantle};
  return part;
}

Part MakeSliverPlate(int strips, double length, double width, double thickness) {
  const int n = std::max(1, strips);
  Part part;
  part.name = "sliver plate";
  part.wall = thickness;
  part.bodies.resize(1);
  auto x = [&](int i) { return length * i / n; };
  // One long face: points p(i, 0) and p(i, 1) along its two long edges, strips between them,
  // wound so that the normal is `outward` when `flip` is false.
  auto strip = [&](auto corner, bool flip, double rayWall) {
    Face f;
    for (int i = 0; i <= n; ++i) {
      f.points.push_back(corner(i, 0));
      f.points.push_back(corner(i, 1));
    }
    for (int i = 0; i < n; ++i) {
      // Points alternate between the two long edges: strip 0 uses 0, 1, 2, 3 and strip 1 uses 2,
      // 3, 4, 5, sharing the cut 2-3.
      const int a = 2 * i, b = 2 * i + 1, c = 2 * i + 2, d = 2 * i + 3;
      if (!flip) {
        f.triangles.push_back({a, c, d});
        f.triangles.push_back({a, d, b});
      } else {
        f.triangles.push_back({a, d, c});
        f.triangles.push_back({a, b, d});
      }
    }
    f.rayWall = rayWall;
    return f;
  };
  // -y: edge z = 0 and z = t at y = 0; +y at y = width; -z: y = 0 and y = width at z = 0; +z at t.
  const Face minusY = strip([&](int i, int k) { return Point{x(i), 0.0, k ? thickness : 0.0}; }, false, -1.0);
  const Face plusY = strip([&](int i, int k) { return Point{x(i), width, k ? thickness : 0.0}; }, true, -1.0);
  const Face minusZ = strip([&](int i, int k) { return Point{x(i), k ? width : 0.0, 0.0}; }, true, thickness);
  const Face plusZ = strip([&](int i, int k) { return Point{x(i), k ? width : 0.0, thickness}; }, false, thickness);
  // The cuts lie at constant x, so none ends inside an edge of these end faces and four corners
  // are enough.
  Face minusX, plusX;
  minusX.points = {{0, 0, 0}, {0, width, 0}, {0, width, thickness}, {0, 0, thickness}};
  minusX.triangles = {{0, 2, 1}, {0, 3, 2}};
  plusX.points = {{length, 0, 0}, {length, width, 0}, {length, width, thickness}, {length, 0, thickness}};
  plusX.triangles = {{0, 1, 2}, {0, 2, 3}};
  part.bodies[0].faces = {minusY, plusY, minusZ, plusZ, minusX, plusX};
  return part;
}

Part MakeDuplicateTriangles(int copies) {
  Part part;
  part.name = "duplicate triangles";
  part.bodies.resize(1);
  Face f;
  f.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // A negative count is clamped before the cast, which would otherwise make it a huge size; zero
  // leaves three points without triangles.
  f.triangles.assign(static_cast<size_t>(std::max(0, copies)), Triangle{0, 1, 2});
  part.bodies[0].faces = {f};
  return part;
}

}  // namespace vdtest

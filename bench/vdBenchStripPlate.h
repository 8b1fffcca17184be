// The benchmarks' large plate of many faces, as a CAD tessellator delivers a real part.
#pragma once

#include <algorithm>
#include <cmath>

#include "vdTestPart.h"

namespace vdbench {

// A plate 200 x 100 x 4 as one body: top and bottom are grids of nx x ny quads, each cut into
// strips of whole columns (one face per strip), plus the four sides. Shared positions are
// computed by the same expression, so the strips' borders merge into shared vertices.
inline vdtest::Part MakeStripPlate(long long triangles, int faces) {
  const int strips = faces > 6 ? (faces - 4) / 2 : 1;
  // top + bottom = 4 nx ny triangles with ny about nx / 2; nx a whole number of strips.
  const double wantedNx = std::sqrt(static_cast<double>(triangles) / 2.0);
  const int columnsPerStrip = std::max(1, static_cast<int>(std::lround(wantedNx / strips)));
  const int nx = strips * columnsPerStrip;
  const int ny = std::max(1, static_cast<int>(triangles / (4LL * nx)));
  const double lx = 200.0, ly = 100.0, lz = 4.0;
  auto X = [&](int i) { return lx * i / nx; };
  auto Y = [&](int j) { return ly * j / ny; };

  vdtest::Part part;
  part.bodies.resize(1);
  auto& body = part.bodies[0];
  for (int side = 0; side < 2; ++side) {
    const double z = side == 0 ? 0.0 : lz;
    for (int s = 0; s < strips; ++s) {
      vdtest::Face face;
      const int i0 = s * columnsPerStrip;
      const int w = columnsPerStrip + 1;
      for (int j = 0; j <= ny; ++j)
        for (int i = i0; i <= i0 + columnsPerStrip; ++i) face.points.push_back({X(i), Y(j), z});
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < columnsPerStrip; ++i) {
          const int a = j * w + i, b = a + 1, c = a + w + 1, d = a + w;
          // Counter-clockwise seen from outside: +z on top, -z below.
          if (side == 1) {
            face.triangles.push_back({a, b, c});
            face.triangles.push_back({a, c, d});
          } else {
            face.triangles.push_back({a, c, b});
            face.triangles.push_back({a, d, c});
          }
        }
      body.faces.push_back(std::move(face));
    }
  }
  // Sides: y = 0, y = ly (along x), x = 0, x = lx (along y), one quad strip each.
  auto side = [&](int count, auto point, bool flip) {
    vdtest::Face face;
    for (int k = 0; k <= count; ++k) {
      face.points.push_back(point(k, 0.0));
      face.points.push_back(point(k, lz));
    }
    for (int k = 0; k < count; ++k) {
      const int a = 2 * k, b = a + 2, c = a + 3, d = a + 1;
      if (flip) {
        face.triangles.push_back({a, c, b});
        face.triangles.push_back({a, d, c});
      } else {
        face.triangles.push_back({a, b, c});
        face.triangles.push_back({a, c, d});
      }
    }
    body.faces.push_back(std::move(face));
  };
  side(
      nx,
      [&](int i, double z) {
        return vdtest::Point{X(i), 0.0, z};
      },
      false);
  side(
      nx,
      [&](int i, double z) {
        return vdtest::Point{X(i), ly, z};
      },
      true);
  side(
      ny,
      [&](int j, double z) {
        return vdtest::Point{0.0, Y(j), z};
      },
      true);
  side(
      ny,
      [&](int j, double z) {
        return vdtest::Point{lx, Y(j), z};
      },
      false);
  return part;
}

}  // namespace vdbench

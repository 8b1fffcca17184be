// Cuts the faces of a generated part into about F faces, as a CAD tessellator delivers a real
// part of many faces: each face gets a share of F by its triangle count (at least one) and is cut
// into that many runs of consecutive triangles. The generators emit a face's triangles row by row,
// so each run is a strip of the face. Every run keeps its own copy of the points it uses, at the
// same positions, so the toolkit merges the strips' borders back into shared vertices.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "vdTestPart.h"

namespace vdbench {

inline vdtest::Part SplitFaces(const vdtest::Part& part, long long faces) {
  long long total = 0;
  for (const vdtest::Body& b : part.bodies)
    for (const vdtest::Face& f : b.faces) total += static_cast<long long>(f.triangles.size());
  vdtest::Part out = part;
  if (total == 0 || faces <= 0) return out;
  for (std::size_t bi = 0; bi < part.bodies.size(); ++bi) {
    std::vector<vdtest::Face> cut;
    for (const vdtest::Face& f : part.bodies[bi].faces) {
      const long long n = static_cast<long long>(f.triangles.size());
      const long long pieces = std::clamp<long long>(std::llround(static_cast<double>(faces) * n / total), 1,
                                                     std::max<long long>(1, n));
      std::vector<int> index(f.points.size(), -1);  // point of the face -> point of the piece
      std::vector<int> used;
      for (long long p = 0; p < pieces; ++p) {
        const long long from = n * p / pieces, to = n * (p + 1) / pieces;
        vdtest::Face piece;
        piece.surface = f.surface;
        piece.rayWall = f.rayWall;
        for (int u : used) index[static_cast<std::size_t>(u)] = -1;
        used.clear();
        for (long long t = from; t < to; ++t) {
          vdtest::Triangle tri = f.triangles[static_cast<std::size_t>(t)];
          for (int* corner : {&tri.a, &tri.b, &tri.c}) {
            int& mapped = index[static_cast<std::size_t>(*corner)];
            if (mapped < 0) {
              mapped = static_cast<int>(piece.points.size());
              used.push_back(*corner);
              piece.points.push_back(f.points[static_cast<std::size_t>(*corner)]);
            }
            *corner = mapped;
          }
          piece.triangles.push_back(tri);
        }
        cut.push_back(std::move(piece));
      }
    }
    out.bodies[bi].faces = std::move(cut);
  }
  return out;
}

}  // namespace vdbench

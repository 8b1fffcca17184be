/*
 * Helpers that hold a triangulation as plain arrays, three doubles per point and three point
 * indices per triangle. A patch is built or generated, lent to the refinement as a record, and the
 * result is copied into a second patch. Areas and edge properties are then computed from the
 * arrays alone, independently of the mesh classes under test.
 */
#include "rwmshTestPatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "api/rwmshInterface.h"

namespace rwmshtest {

int Patch::AddPoint(double x, double y, double z) {
  points.insert(points.end(), {x, y, z});
  return static_cast<int>(points.size() / 3) - 1;
}

void Patch::AddTriangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }

// The record borrows the vectors' storage, so it is valid only while the patch lives and neither
// vector reallocates; take it after the last point and triangle are added.
rwmshTriangulation3d Patch::Record() {
  return rwmshTriangulation3d{points.data(), static_cast<int>(points.size() / 3), triangles.data(),
                              static_cast<int>(triangles.size() / 3)};
}

Patch FromRecord(const rwmshTriangulation3d& record) {
  Patch p;
  p.points.assign(record.points, record.points + 3 * record.pointCount);
  p.triangles.assign(record.triangles, record.triangles + 3 * record.triangleCount);
  return p;
}

// Half the length of the cross product, so the sign is lost: a flipped triangle still counts as
// positive area.
double TriangleArea(const Patch& p, int t) {
  const double* a = &p.points[3 * p.triangles[3 * t]];
  const double* b = &p.points[3 * p.triangles[3 * t + 1]];
  const double* c = &p.points[3 * p.triangles[3 * t + 2]];
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2.0;
}

double TotalArea(const Patch& p) {
  double sum = 0.0;
  for (std::size_t t = 0; t < p.triangles.size() / 3; ++t) sum += TriangleArea(p, static_cast<int>(t));
  return sum;
}

EdgeReport ReportEdges(const Patch& p) {
  EdgeReport r;
  // Undirected edge -> (uses, uses running from the lower to the higher index).
  std::map<std::pair<int, int>, std::pair<int, int>> edges;
  for (std::size_t t = 0; t < p.triangles.size() / 3; ++t) {
    for (int k = 0; k < 3; ++k) {
      const int a = p.triangles[3 * t + k];
      const int b = p.triangles[3 * t + (k + 1) % 3];
      if (a == b) r.degenerateTriangle = true;
      auto& e = edges[{std::min(a, b), std::max(a, b)}];
      ++e.first;
      if (a < b) ++e.second;
    }
  }
  for (const auto& [key, use] : edges) {
    const double* a = &p.points[3 * key.first];
    const double* b = &p.points[3 * key.second];
    const double len = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                 (a[2] - b[2]) * (a[2] - b[2]));
    r.longestEdge = std::max(r.longestEdge, len);
    if (use.first > 2) r.nonManifoldEdge = true;
    // Neighbours must run a shared edge once each way. Triangles (0, 1, 2) and (0, 2, 3) run 0-2
    // as 2 to 0 and 0 to 2, giving uses (2, 1); two runs in one direction give (2, 0) or (2, 2).
    if (use.first == 2 && use.second != 1) r.inconsistentEdge = true;
    if (use.first == 1) r.boundaryLength += len;
  }
  return r;
}

RefineResult Refine(Patch& input, double target, int mode) {
  RefineResult r;
  rwmshTriangulation3d in = input.Record();
  rwmshTriangulation3d* out = nullptr;
  testing::internal::CaptureStdout();
  r.result = rwmshRefineTriangulation(&in, target, &out, mode);
  r.lines = testing::internal::GetCapturedStdout();
  if (out != nullptr) {
    r.hasOutput = true;
    // Copied before the record is deleted, since the patch must own its arrays.
    r.output = FromRecord(*out);
    rwmshDeleteTriangulation(out);
  }
  return r;
}

Patch RandomGridPatch(std::mt19937& rng, bool planar, double cell, int nx, int ny) {
  // Neighbouring columns or rows move towards each other by at most 0.6 of a cell, so their order
  // holds.
  std::uniform_real_distribution<double> jitter(-0.3 * cell, 0.3 * cell);
  std::uniform_int_distribution<int> coin(0, 1);
  const double bumpX = std::uniform_real_distribution<double>(0.5, 2.0)(rng);
  const double bumpY = std::uniform_real_distribution<double>(0.5, 2.0)(rng);
  const double amplitude = planar ? 0.0 : 0.15 * cell;
  Patch p;
  for (int j = 0; j <= ny; ++j) {
    for (int i = 0; i <= nx; ++i) {
      double x = i * cell;
      double y = j * cell;
      // Border points slide only along their side, so the outline seen from above stays a
      // rectangle.
      if (i > 0 && i < nx) x += jitter(rng);
      if (j > 0 && j < ny) y += jitter(rng);
      const double z = amplitude * std::sin(bumpX * x / cell) * std::cos(bumpY * y / cell);
      p.AddPoint(x, y, z);
    }
  }
  auto at = [nx](int i, int j) { return j * (nx + 1) + i; };
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      // Either diagonal gives two triangles that run counterclockwise seen from above, so
      // orientation is consistent across cells whatever the coin says.
      if (coin(rng)) {
        p.AddTriangle(a, b, c);
        p.AddTriangle(a, c, d);
      } else {
        p.AddTriangle(a, b, d);
        p.AddTriangle(b, c, d);
      }
    }
  }
  return p;
}

}  // namespace rwmshtest

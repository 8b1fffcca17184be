// Test patches for the refiner and checks of refined triangulations.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "api/rwmshTriangulation3d.h"

namespace rwmshtest {

// A triangulation owned by the test (vectors), with a record view of it.
struct Patch {
  std::vector<double> points;
  std::vector<int> triangles;

  int AddPoint(double x, double y, double z);
  void AddTriangle(int a, int b, int c);
  // Valid while the patch is neither changed nor moved.
  rwmshTriangulation3d Record();
};

// A copy of an output record's contents.
Patch FromRecord(const rwmshTriangulation3d& record);

// Area of triangle t.
double TriangleArea(const Patch& p, int t);
double TotalArea(const Patch& p);

// What the edge structure of a triangulation looks like.
struct EdgeReport {
  bool degenerateTriangle = false;  // a triangle with two equal indices
  bool nonManifoldEdge = false;     // an edge in more than two triangles
  bool inconsistentEdge = false;    // an edge that two triangles run along in the same direction
  double boundaryLength = 0.0;      // total length of the edges in one triangle only
  double longestEdge = 0.0;
};
EdgeReport ReportEdges(const Patch& p);

// Refines through rwmshRefineTriangulation and keeps the progress lines written meanwhile.
struct RefineResult {
  int result = 0;
  Patch output;
  bool hasOutput = false;
  std::string lines;
};
RefineResult Refine(Patch& input, double target, int mode);

// A random patch: a jittered grid triangulation (cells w x h, quads cut by a random diagonal)
// over [0, nx cell] x [0, ny cell], counter-clockwise seen from +z, with height z = 0 when
// `planar`, else a gentle smooth bump.
Patch RandomGridPatch(std::mt19937& rng, bool planar, double cell, int nx, int ny);

}  // namespace rwmshtest

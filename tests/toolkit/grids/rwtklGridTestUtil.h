// Shared helpers of the search-grid tests: bodies from triangle lists or test parts, random
// triangle soups, and brute-force answers over every facet to compare the grids against.
#pragma once

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/rwtklGeometry.h"
#include "grids/rwtklGrid.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"

namespace gridtest {

struct Tri {
  double p[3][3];
};

// A body of one face from file-order triangles (the facets store them reversed).
struct GridBody {
  std::unique_ptr<rwtklLibBody> body;
  std::vector<rwtklLibFacet*> facets;

  explicit GridBody(const std::vector<Tri>& triangles) : body(new rwtklLibBody(0, 0)) {
    rwtklLibFace* face = body->AddFace(0, 0);
    int id = 0;
    for (const Tri& t : triangles) {
      rwtklLibFacet* f = body->AddTriangle(face, t.p[0], t.p[1], t.p[2], id);
      if (f) {
        facets.push_back(f);
        ++id;
      }
    }
    body->BuildTopology();
  }

  explicit GridBody(const vdtest::Part& part) : body(new rwtklLibBody(0, 0)) {
    int next = 0;
    vdtest::FillOptions options;
    options.asFloats = false;
    vdtest::FillBody(body.get(), part.bodies.at(0), &next, options);
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      for (int j = 0; j < face->GetFacetCount(); ++j) facets.push_back(face->GetFacet(j));
    }
  }

  // A grid of the type over the body with every facet inserted and finalized.
  std::unique_ptr<rwtklGrid> MakeGrid(int type, double cellSize) const {
    std::unique_ptr<rwtklGrid> grid(rwtklCreateGrid(body.get(), cellSize, type));
    for (rwtklLibFacet* f : facets) grid->Insert(f);
    grid->Finalize(nullptr);
    return grid;
  }
};

// count random triangles inside [0, extent]^3, each within `size` of a random corner.
inline std::vector<Tri> RandomSoup(unsigned seed, int count, double extent, double size) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> where(0.0, extent - size);
  std::uniform_real_distribution<double> offset(0.0, size);
  std::vector<Tri> out;
  for (int i = 0; i < count; ++i) {
    Tri t;
    const double base[3] = {where(rng), where(rng), where(rng)};
    for (auto& p : t.p)
      for (int a = 0; a < 3; ++a) p[a] = base[a] + offset(rng);
    out.push_back(t);
  }
  // Two corner triangles pin the body's box to the whole cube.
  out.push_back({{{0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}}});
  out.push_back({{{extent, extent, extent}, {extent - 0.1, extent, extent}, {extent, extent - 0.1, extent}}});
  return out;
}

inline void Corners(const rwtklLibFacet* f, const double** a, const double** b, const double** c) {
  *a = f->Vertex(0)->Position();
  *b = f->Vertex(1)->Position();
  *c = f->Vertex(2)->Position();
}

// Nearest hit over every facet with the uniform grid's own hit rule (the plane through the
// centroid, parameter above 1e-5, point inside the triangle); squared distance in *best.
inline rwtklLibFacet* BruteFirstHitByPlane(const std::vector<rwtklLibFacet*>& facets, const double* o,
                                           const double* u, rwtklLibFacet* skip, double* best) {
  rwtklLibFacet* hit = nullptr;
  *best = 1e9;
  for (rwtklLibFacet* f : facets) {
    if (f == skip) continue;
    const double* n = f->Normal();
    double t = 0.0;
    if (!rwtklRayPlane(o, u, n, -rwtklDot(n, f->Centroid()), &t)) continue;
    const double p[3] = {o[0] + t * u[0], o[1] + t * u[1], o[2] + t * u[2]};
    const double *a, *b, *c;
    Corners(f, &a, &b, &c);
    if (!rwtklPointInTriangle(p, a, b, c)) continue;
    const double d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    const double sq = rwtklDot(d, d);
    if (sq < *best) {
      *best = sq;
      hit = f;
    }
  }
  return hit;
}

// Nearest (or farthest) hit over every facet by the ray-triangle primitive.
inline rwtklLibFacet* BruteRayTriangle(const std::vector<rwtklLibFacet*>& facets, const double* o,
                                       const double* u, rwtklLibFacet* skip, bool farthest,
                                       double* best) {
  rwtklLibFacet* hit = nullptr;
  *best = farthest ? -1e9 : 1e9;
  for (rwtklLibFacet* f : facets) {
    if (f == skip) continue;
    const double *a, *b, *c;
    Corners(f, &a, &b, &c);
    double sq = 0.0;
    if (!rwtklRayTriangle(o, u, a, b, c, f->Normal(), &sq)) continue;
    if (farthest ? sq > *best : sq < *best) {
      *best = sq;
      hit = f;
    }
  }
  return hit;
}

// Squared distance from p to the facet's triangle.
inline double SquaredDistance(const rwtklLibFacet* f, const double* p) {
  const double *a, *b, *c;
  Corners(f, &a, &b, &c);
  double out[3];
  return rwtklClosestPointOnTriangle(p, a, b, c, out);
}

inline void RandomUnit(std::mt19937& rng, double* u) {
  std::normal_distribution<double> g(0.0, 1.0);
  do {
    u[0] = g(rng);
    u[1] = g(rng);
    u[2] = g(rng);
  } while (!rwtklNormalize(u));
}

}  // namespace gridtest

// Hand-built test shapes for the mesh model tests: boxes whose faces are split into n x n quads.
//
// Triangles are given as a model file stores them (counter-clockwise seen from outside), so the
// facets' normals point into the box. Facet ids run from 0 over the faces in order -z, +z, -y,
// +y, -x, +x (face ids 0..5). Not thread-safe; each test builds its own body.
#pragma once

#include <memory>

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace rwtkltest {

// One box face: origin o, edge vectors u and v with u x v pointing out of the box.
struct BoxFaceFrame {
  double o[3];
  double u[3];
  double v[3];
};

// The six faces of the box [0, size]^3, in the order -z, +z, -y, +y, -x, +x.
inline void BoxFaceFrames(double size, BoxFaceFrame frames[6]) {
  const double s = size;
  const BoxFaceFrame f[6] = {
      {{0, 0, 0}, {0, s, 0}, {s, 0, 0}},  // -z
      {{0, 0, s}, {s, 0, 0}, {0, s, 0}},  // +z
      {{0, 0, 0}, {s, 0, 0}, {0, 0, s}},  // -y
      {{0, s, 0}, {0, 0, s}, {s, 0, 0}},  // +y
      {{0, 0, 0}, {0, 0, s}, {0, s, 0}},  // -x
      {{s, 0, 0}, {0, s, 0}, {0, 0, s}},  // +x
  };
  for (int i = 0; i < 6; ++i) frames[i] = f[i];
}

// Adds the quad grid of one frame to the face: n x n quads, each split along its diagonal from
// (i, j) to (i + 1, j + 1). The triangle whose id is flipId is added the other way round (a
// flipped triangle of a faulty tessellation). Returns the next free facet id.
inline int AddGridFace(rwtklLibBody& body, rwtklLibFace* face, const BoxFaceFrame& f, int n, int firstId,
                       const double* offset = nullptr, int flipId = -1) {
  int id = firstId;
  auto at = [&](int i, int j, double* p) {
    for (int k = 0; k < 3; ++k) {
      p[k] = f.o[k] + f.u[k] * i / n + f.v[k] * j / n + (offset ? offset[k] : 0.0);
    }
  };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      double p00[3], p10[3], p11[3], p01[3];
      at(i, j, p00);
      at(i + 1, j, p10);
      at(i + 1, j + 1, p11);
      at(i, j + 1, p01);
      if (id == flipId ? body.AddTriangle(face, p11, p10, p00, id) : body.AddTriangle(face, p00, p10, p11, id)) ++id;
      if (id == flipId ? body.AddTriangle(face, p01, p11, p00, id) : body.AddTriangle(face, p00, p11, p01, id)) ++id;
    }
  }
  return id;
}

// A box [0, size]^3 moved by offset (may be null), six faces with n x n quads each, topology
// built; the triangle with id flipId (if any) is flipped.
inline std::unique_ptr<rwtklLibBody> MakeBox(int n = 1, double size = 1.0, const double* offset = nullptr,
                                             int flipId = -1) {
  auto body = std::make_unique<rwtklLibBody>(0, 0);
  BoxFaceFrame frames[6];
  BoxFaceFrames(size, frames);
  int id = 0;
  for (int i = 0; i < 6; ++i) id = AddGridFace(*body, body->AddFace(i, 0), frames[i], n, id, offset, flipId);
  body->BuildTopology();
  return body;
}

// Every facet of the body, faces in order.
template <typename Fn>
void ForEachFacet(const rwtklLibBody& body, Fn fn) {
  for (int i = 0; i < body.GetFaceCount(); ++i) {
    rwtklLibFace* face = body.GetFace(i);
    for (int k = 0; k < face->GetFacetCount(); ++k) fn(face->GetFacet(k));
  }
}

}  // namespace rwtkltest

// What a display mesh keeps of its making so that new facet values can be put into it without
// building it again (vdDisplayMesh::RefreshValues).
//
// vdDisplayGeometryKey: a 64-bit digest of everything the builder's geometry depends on, in feed
// order: the face breaks and each triangle's corner positions and normals, bit for bit. Two feeds
// with the same key give the same chunks, indices, positions and normals.
// vdDisplayMeshRecord: the key, the triangle count and, per chunk, the weld point of every vertex
// index the builder handed out (vertex ids survive the colour pass's splitting), so that the
// per-vertex means can be summed again in the builder's own order. Plain value types.
#pragma once

#include "display/vdDisplayVertex.h"

#include <cstdint>
#include <cstring>
#include <vector>

class vdDisplayGeometryKey {
 public:
  void NextFace() { Mix(0x9e3779b9u); }
  void AddTriangle(const vdDisplayVertex& c0, const vdDisplayVertex& c1, const vdDisplayVertex& c2) {
    Mix(0x85ebca6bu);
    for (const vdDisplayVertex* c : {&c0, &c1, &c2}) {
      for (int i = 0; i < 3; ++i) {
        Mix(Bits(c->position[i]));
        Mix(Bits(c->normal[i]));
      }
    }
  }
  uint64_t Get() const { return m_hash ^ (m_hash >> 31); }

 private:
  static uint32_t Bits(float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
  }
  void Mix(uint32_t word) {
    m_hash = (m_hash ^ word) * 0x100000001b3ULL;
    m_hash ^= m_hash >> 29;
  }
  uint64_t m_hash = 0xcbf29ce484222325ULL;
};

struct vdDisplayMeshRecord {
  bool valid = false;
  uint64_t key = 0;
  int triangleCount = 0;
  int weldCount = 0;
  std::vector<std::vector<int32_t>> weldOfVertex;  // [chunk][vertex id] -> weld point
};

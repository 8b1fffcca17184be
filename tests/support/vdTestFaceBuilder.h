// Builds one Face from quads and triangles given by position.
//
// Positions are merged only when bit-identical, which is what the fixtures rely on: a point shared
// by two quads (or by two faces) is computed by the same expression and so comes out the same.
// Each added polygon is wound so that its normal agrees with the caller's outward direction;
// triangles with two equal positions (a quad collapsed at a pole or an axis) are dropped.
// Owns the face it builds until Take(); not thread-safe (one builder per thread).
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "vdTestPart.h"

namespace vdtest {

class FaceBuilder {
 public:
  explicit FaceBuilder(const SurfaceRecord& surface);

  // Quad p00, p10, p11, p01 (in order around it), split along p00-p11.
  void AddQuad(const Point& p00, const Point& p10, const Point& p11, const Point& p01, const Point& outward);
  void AddTriangle(const Point& a, const Point& b, const Point& c, const Point& outward);

  Face Take();

 private:
  struct KeyHash {
    std::size_t operator()(const std::array<std::uint64_t, 3>& k) const;
  };
  int Index(const Point& p);
  void Emit(int a, int b, int c);

  Face m_face;
  std::unordered_map<std::array<std::uint64_t, 3>, int, KeyHash> m_index;
};

}  // namespace vdtest

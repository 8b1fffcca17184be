#include "display/vdDisplayMeshChunk.h"

#include "display/vdBandTextureMap.h"

#include <cstring>
#include <unordered_map>

void vdDisplayMeshChunk::AddTriangle(uint16_t i0, uint16_t i1, uint16_t i2, float value, bool noColour) {
  m_indices.push_back(i0);
  m_indices.push_back(i1);
  m_indices.push_back(i2);
  m_noColour.push_back(noColour);
  m_values.push_back(value);
}

void vdDisplayMeshChunk::ApplyBand(const vdBandTextureMap& map, BandMode mode, double tolerance) {
  // Key of a (vertex id, coordinate) pair; the coordinate compared bit for bit, as it was made.
  auto key = [](int32_t id, float s) {
    uint32_t bits = 0;
    std::memcpy(&bits, &s, sizeof bits);
    return (static_cast<uint64_t>(static_cast<uint32_t>(id)) << 32) | bits;
  };
  std::unordered_map<uint64_t, uint16_t> seen;
  std::vector<vdDisplayVertex> split;
  split.reserve(m_vertices.size());
  const int triangles = GetTriangleCount();
  for (int t = 0; t < triangles; ++t) {
    const float value = m_values[static_cast<size_t>(t)];
    const bool grey = m_noColour[static_cast<size_t>(t)];
    float flat = 0.0f;
    if (!grey && mode == BandMode::TwoColour) flat = map.LookupTwoColour(value, tolerance);
    if (!grey && mode == BandMode::Discrete) flat = map.Lookup(value, tolerance);
    for (int c = 0; c < 3; ++c) {
      uint16_t& index = m_indices[static_cast<size_t>(3 * t + c)];
      const vdDisplayVertex& corner = m_vertices[index];
      float s = flat;
      if (!grey && mode == BandMode::Continuous) s = map.LookupBlocks(corner.value, tolerance);
      const uint64_t k = key(corner.id, s);
      auto found = seen.find(k);
      if (found == seen.end()) {
        // The builder closes a chunk long before 16-bit indices run out, and a vertex gets at
        // most one copy per band colour; should the range still be exhausted, the corner falls
        // onto the first vertex rather than outside the array.
        if (split.size() > 0xffff) {
          index = 0;
          continue;
        }
        const uint16_t next = static_cast<uint16_t>(split.size());
        vdDisplayVertex copy = corner;
        copy.s = s;
        split.push_back(copy);
        found = seen.emplace(k, next).first;
      }
      index = found->second;
    }
  }
  m_vertices = std::move(split);
}

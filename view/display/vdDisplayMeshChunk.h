// vdDisplayMeshChunk: one piece of the display mesh whose vertices are addressed with unsigned
// 16-bit indices.
//
// Holds the vertices, three indices per triangle, one no-colour bit per triangle (the facet is
// excluded or suppressed and shows grey) and one value per triangle (the facet's value); the
// three per-triangle counts are always equal. Owned by its vdDisplayMesh (or by the builder
// while it is being built). Not thread-safe.
#pragma once

#include "display/vdDisplayVertex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class vdBandTextureMap;

class vdDisplayMeshChunk {
 public:
  // How ApplyBand picks each corner's texture coordinate.
  enum class BandMode { Discrete, Continuous, TwoColour };

  void AddTriangle(uint16_t i0, uint16_t i1, uint16_t i2, float value, bool noColour);
  int GetTriangleCount() const { return static_cast<int>(m_values.size()); }
  int GetVertexCount() const { return static_cast<int>(m_vertices.size()); }
  bool IsNoColour(int triangle) const { return m_noColour[static_cast<size_t>(triangle)]; }
  float GetValue(int triangle) const { return m_values[static_cast<size_t>(triangle)]; }
  const std::vector<vdDisplayVertex>& GetVertices() const { return m_vertices; }
  std::vector<vdDisplayVertex>& GetVertices() { return m_vertices; }
  const std::vector<uint16_t>& GetIndices() const { return m_indices; }
  // A triangle's value and no-colour bit, put in anew (the mesh's value refresh).
  void SetTriangleValue(int triangle, float value, bool noColour) {
    m_values[static_cast<size_t>(triangle)] = value;
    m_noColour[static_cast<size_t>(triangle)] = noColour;
  }

  // Gives every corner its coordinate through the map (discrete: the triangle's value;
  // continuous: the corner vertex's own value; two-colour: the triangle's value through the
  // two-colour lookup; no-colour triangles 0), then splits the vertices so that each (vertex id,
  // coordinate) pair has one vertex, numbered in the order the corners first meet it.
  void ApplyBand(const vdBandTextureMap& map, BandMode mode, double tolerance);

 private:
  std::vector<vdDisplayVertex> m_vertices;
  std::vector<uint16_t> m_indices;
  std::vector<bool> m_noColour;  // packed bits
  std::vector<float> m_values;
};

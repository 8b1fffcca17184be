// Triangle data of a leaf: per facet three vertex positions and three vertex normals (floats,
// model units), drawn smooth-shaded.
//
// Sized at construction for a number of facets; AddData fills the slots. A slot never filled
// stays out of drawing, bounds and picking (GetFacetCount counts filled slots from 0 on).
// Owned by its leaf. Not thread-safe.
#pragma once

#include <vector>

#include "plxBox.h"

class plxSmoothFacets {
 public:
  explicit plxSmoothFacets(int facetCapacity);

  int GetCapacity() const { return m_capacity; }
  // Number of leading slots filled; drawing and picking use these.
  int GetFacetCount() const { return m_filled; }

  // positions: x, y, z of the three vertices (nine floats); normals: nine floats, one normal
  // per vertex. Appends at the next free slot; false when full or an argument is null.
  bool AddData(const float* positions, const float* normals);
  // Writes slot index (0..capacity-1); filling slots out of order is allowed, the filled count
  // is the length of the run of filled slots from 0.
  bool AddData(int index, const float* positions, const float* normals);

  // Nine floats per facet, facets in slot order.
  const float* Positions() const { return m_positions.data(); }
  const float* Normals() const { return m_normals.data(); }

  // Box of the filled facets' vertices (recomputed when data changed).
  const plxBox& GetBox() const;

  // Nearest hit of the ray origin + t * dir (t > 0) with a filled facet, both faces count.
  // Returns the facet index or -1; tOut receives t.
  int IntersectRay(const double* origin, const double* dir, double* tOut) const;
  // The same test for one filled facet.
  bool IntersectFacet(int facet, const double* origin, const double* dir, double* tOut) const;

 private:
  int m_capacity;
  int m_filled = 0;
  std::vector<float> m_positions;
  std::vector<float> m_normals;
  std::vector<unsigned char> m_set;
  mutable plxBox m_box;
  mutable bool m_boxValid = false;
};

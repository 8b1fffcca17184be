// rwmshElement: the 32-bit word that begins every vertex, edge and face of the refiner's mesh.
//
// Bits 0-1 hold the kind of a face (0, a triangle, the only kind made), bits 3-8 the edge flags
// below, bits 9-30 the element's index within its kind (22 bits; the mesh keeps every kind below
// 2^22 elements, so the index is also the element's position in its array). The swap-candidate
// mark of an edge is not kept in bit 2 but in a byte array of the mesh (rwmshMesh::
// IsSwapCandidate): swap passes set it on four neighbours per visit, and a small array keeps those
// writes in the cache.
#pragma once

#include <cstdint>

namespace rwmshFlag {
constexpr std::uint32_t Split = 0x08;      // edge: to be split in the current level
constexpr std::uint32_t Short = 0x10;      // edge: once found shorter than the target; never split
constexpr std::uint32_t Refine = 0x80;     // edge: feature or boundary; split first, never swapped
constexpr std::uint32_t Boundary = 0x100;  // edge: has one face
}  // namespace rwmshFlag

// Each element kind holds fewer than this many elements.
constexpr int rwmshMaxElements = 1 << 22;

class rwmshElement {
 public:
  std::uint32_t m_word = 0;

  int Kind() const { return static_cast<int>(m_word & 0x3u); }
  int Index() const { return static_cast<int>((m_word >> 9) & kIndexMask); }
  void SetIndex(int index) {
    m_word = (m_word & 0x1FFu) | ((static_cast<std::uint32_t>(index) & kIndexMask) << 9);
  }
  bool Has(std::uint32_t flag) const { return (m_word & flag) != 0; }
  void Set(std::uint32_t flag) { m_word |= flag; }
  void Clear(std::uint32_t flag) { m_word &= ~flag; }

 private:
  static constexpr std::uint32_t kIndexMask = (1u << 22) - 1;
};

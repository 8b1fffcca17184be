// rwtklGridVisitSet: a small fixed-size set of cell numbers that a grid query keeps on its own
// stack to examine every cell once, in place of marks written into shared cells.
//
// Open addressing over 4096 slots (32 KB), no heap. When the set is full further numbers are reported as
// new: a cell may then be examined twice, which costs time but never changes a result. One set
// belongs to one call on one thread.
#pragma once

#include <cstddef>
#include <cstdint>

class rwtklGridVisitSet {
public:
  rwtklGridVisitSet() {
    for (uint64_t& slot : m_slots) slot = kEmpty;
  }

  // True when the number was not in the set (it is now, unless the set is full).
  bool Insert(uint64_t key) {
    if (key == kEmpty) return true;
    if (m_used >= kFull) {
      for (size_t i = 0; i < kSlots; ++i)
        if (m_slots[i] == key) return false;
      return true;
    }
    size_t slot = static_cast<size_t>((key * 0x9e3779b97f4a7c15ull) >> 52) & (kSlots - 1);
    while (m_slots[slot] != kEmpty) {
      if (m_slots[slot] == key) return false;
      slot = (slot + 1) & (kSlots - 1);
    }
    m_slots[slot] = key;
    ++m_used;
    return true;
  }

private:
  static constexpr size_t kSlots = 4096;
  static constexpr size_t kFull = kSlots * 3 / 4;
  static constexpr uint64_t kEmpty = ~0ull;
  uint64_t m_slots[kSlots];
  size_t m_used = 0;
};

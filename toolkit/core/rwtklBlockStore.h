// rwtklBlockStore: objects of one kind made in whole blocks instead of one heap allocation each.
//
// A large body holds millions of facets, vertices and edges. Made one by one, each costs a heap
// header and its own free at the end; made in blocks they sit side by side and go with a handful
// of frees. AddBlock hands out raw room for a number of objects; the caller constructs every one
// of them (placement new, from several threads if it likes) before the store is cleared or
// destroyed, which then destroys them all (nothing to do for trivially destructible kinds) and
// frees the blocks. Owns tells an object of the store from one made with new, so that an owner
// holding both kinds deletes only the latter.
// Not thread-safe: blocks are added and the store cleared on one thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <vector>

#include "core/rwtklMemory.h"

template <typename T>
class rwtklBlockStore {
public:
  rwtklBlockStore() = default;
  ~rwtklBlockStore() { Clear(); }
  rwtklBlockStore(const rwtklBlockStore&) = delete;
  rwtklBlockStore& operator=(const rwtklBlockStore&) = delete;

  // Raw room for count objects (null for none); every one must be constructed before Clear.
  T* AddBlock(size_t count) {
    if (count == 0) return nullptr;
    T* data = static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t(alignof(T))));
    const Block block{data, count};
    const auto at = std::upper_bound(m_blocks.begin(), m_blocks.end(), block,
                                     [](const Block& a, const Block& b) { return std::less<const T*>()(a.data, b.data); });
    m_blocks.insert(at, block);
    return data;
  }

  // Room for count objects in blocks of at most kRoomBlockBytes each (one object at least), so
  // that the heap can take them back and hand them out again instead of mapping and unmapping a
  // giant block for every large body. room[k] is the place of object k; every one must be
  // constructed before Clear.
  static constexpr size_t kRoomBlockBytes = size_t{16} << 20;
  class Room {
  public:
    T* operator[](size_t k) const { return m_blocks[k / m_perBlock] + k % m_perBlock; }

  private:
    friend class rwtklBlockStore;
    std::vector<T*> m_blocks;
    size_t m_perBlock = 1;
  };
  Room AddRoom(size_t count) {
    rwtklUseBulkHeap();
    Room room;
    room.m_perBlock = std::max<size_t>(1, kRoomBlockBytes / sizeof(T));
    for (size_t first = 0; first < count; first += room.m_perBlock)
      room.m_blocks.push_back(AddBlock(std::min(room.m_perBlock, count - first)));
    return room;
  }

  // True when the object lies in one of the store's blocks.
  bool Owns(const T* object) const {
    const std::less<const T*> less;
    auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), object,
                               [&](const T* p, const Block& b) { return less(p, b.data); });
    if (it == m_blocks.begin()) return false;
    --it;
    return !less(object, it->data) && less(object, it->data + it->count);
  }

  bool IsEmpty() const { return m_blocks.empty(); }

  // Destroys every object and frees the blocks.
  void Clear() {
    for (const Block& b : m_blocks) {
      if constexpr (!std::is_trivially_destructible_v<T>) {
        for (size_t i = 0; i < b.count; ++i) b.data[i].~T();
      }
      ::operator delete(b.data, std::align_val_t(alignof(T)));
    }
    m_blocks.clear();
  }

private:
  struct Block {
    T* data;
    size_t count;
  };
  std::vector<Block> m_blocks;  // sorted by address
};

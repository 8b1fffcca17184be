// rwtklBlockStore's room of many objects: the places are distinct, lie in the store's blocks of
// at most kRoomBlockBytes each (one object at least), follow each other within a block, and every
// object made there is destroyed once when the store is cleared.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/rwtklBlockStore.h"

namespace {

// Large objects, so that a few of them fill a block; they count their constructions and
// destructions.
template <std::size_t Bytes>
struct Big {
  Big() { ++made; }
  ~Big() { ++destroyed; }
  unsigned char bytes[Bytes];
  static inline int made = 0;
  static inline int destroyed = 0;
};

template <typename T>
void CheckRoom(std::size_t count) {
  SCOPED_TRACE("objects of " + std::to_string(sizeof(T)) + " bytes, count " + std::to_string(count));
  T::made = 0;
  T::destroyed = 0;
  const std::size_t perBlock = std::max<std::size_t>(1, rwtklBlockStore<T>::kRoomBlockBytes / sizeof(T));
  {
    rwtklBlockStore<T> store;
    const auto room = store.AddRoom(count);
    std::set<const T*> places;
    std::set<const T*> blockStarts;
    for (std::size_t k = 0; k < count; ++k) {
      T* at = room[k];
      new (at) T();
      // The first and last bytes of every place are the object's own (the sanitizer build sees
      // a place outside its block).
      at->bytes[0] = static_cast<unsigned char>(k);
      at->bytes[sizeof(T) - 1] = static_cast<unsigned char>(k);
      ASSERT_TRUE(store.Owns(at)) << "object " << k;
      places.insert(at);
      if (k % perBlock == 0) {
        blockStarts.insert(at);
      } else {
        ASSERT_EQ(at, room[k - 1] + 1) << "object " << k << " does not follow its predecessor";
      }
    }
    EXPECT_EQ(places.size(), count);
    EXPECT_EQ(blockStarts.size(), (count + perBlock - 1) / perBlock);
    EXPECT_EQ(store.IsEmpty(), count == 0);
    for (std::size_t k = 0; k < count; ++k) {
      ASSERT_EQ(room[k]->bytes[0], static_cast<unsigned char>(k));
      ASSERT_EQ(room[k]->bytes[sizeof(T) - 1], static_cast<unsigned char>(k));
    }
    const auto alone = std::make_unique<T>();
    EXPECT_FALSE(store.Owns(alone.get()));
  }
  EXPECT_EQ(T::made, static_cast<int>(count) + 1);
  EXPECT_EQ(T::destroyed, static_cast<int>(count) + 1);
}

TEST(rwtklBlockStore, RoomSpreadsObjectsOverBoundedBlocks) {
  using Quarter = Big<std::size_t{256} << 10>;  // 64 to a block
  for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                            std::size_t{129}})
    CheckRoom<Quarter>(count);
  // An object larger than a block gets a block of its own.
  using Huge = Big<(std::size_t{16} << 20) + 4096>;
  for (std::size_t count : {std::size_t{1}, std::size_t{3}}) CheckRoom<Huge>(count);
}

}  // namespace

/*
 * Checks growth, removal and copying of the pointer array by reading its count, capacity, step and
 * data block directly. When the block is full, the capacity rises by the current step and the step
 * itself then rises, so both values depend on the history of adds. The last test holds the int and
 * double arrays to the same capacities.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/vdPtrArray.h"

namespace {

TEST(vdPtrArray, ConstructionDefaults) {
  vdPtrArray a;
  EXPECT_EQ(a.m_count, 0);
  EXPECT_EQ(a.m_capacity, 10);
  EXPECT_EQ(a.m_growBy, 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.m_data[i], nullptr);

  vdPtrArray cells(10, 5);
  EXPECT_EQ(cells.m_capacity, 10);
  EXPECT_EQ(cells.m_growBy, 5);
}

TEST(vdPtrArray, CapacitiesFollowTheGrowthRule) {
  vdPtrArray a;
  std::vector<int> seen;
  int items[100];
  for (int i = 0; i < 60; ++i) {
    a.Add(&items[i]);
    if (seen.empty() || seen.back() != a.m_capacity) seen.push_back(a.m_capacity);
  }
  // The steps are 1, 4, 7, 10, 12, 14 and 16: they rise by 3 up to 10 and by 2 from there.
  const std::vector<int> expected{10, 11, 15, 22, 32, 44, 58, 74};
  EXPECT_EQ(seen, expected);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(a.m_data[i], &items[i]) << i;
  // New blocks are zeroed past the count.
  for (int i = 60; i < a.m_capacity; ++i) EXPECT_EQ(a.m_data[i], nullptr);
}

TEST(vdPtrArray, GrowReturnsAZeroedBlockAndAdvancesTheStep) {
  struct Case { int capacity, step, newCapacity, newStep; };
  const Case cases[] = {{10, 1, 11, 4}, {11, 4, 15, 7}, {15, 7, 22, 10}, {22, 10, 32, 12}, {10, 5, 15, 8}};
  for (const Case& c : cases) {
    vdPtrArray a(c.capacity, c.step);
    void** block = a.Grow();
    EXPECT_EQ(a.m_capacity, c.newCapacity);
    EXPECT_EQ(a.m_growBy, c.newStep);
    for (int i = 0; i < c.newCapacity; ++i) EXPECT_EQ(block[i], nullptr);
    // Grow passes the new block to its caller, who must free it with delete[].
    delete[] block;
  }
}

TEST(vdPtrArray, RemoveAndRemoveAt) {
  int x[4];
  vdPtrArray a;
  for (int& v : x) a.Add(&v);
  a.Add(&x[1]);
  EXPECT_EQ(a.Remove(&x[1]), 1);  // only the first occurrence
  ASSERT_EQ(a.m_count, 4);
  EXPECT_EQ(a.m_data[1], &x[2]);
  EXPECT_EQ(a.m_data[3], &x[1]);
  // The unused slots hold null, so the search has to stop at the count to find nothing here.
  EXPECT_EQ(a.Remove(nullptr), 0);
  EXPECT_EQ(a.RemoveAt(-1), 0);
  // Index 4 equals the count and is the first one out of range.
  EXPECT_EQ(a.RemoveAt(4), 0);
  EXPECT_EQ(a.m_count, 4);
  EXPECT_EQ(a.RemoveAt(0), 1);
  EXPECT_EQ(a.m_data[0], &x[2]);
  EXPECT_EQ(a.m_count, 3);
}

TEST(vdPtrArray, RemoveAllResetsCapacityAndStep) {
  int x;
  vdPtrArray a;
  // Thirty adds bring the capacity to 32 and the step to 12, so the reset is visible.
  for (int i = 0; i < 30; ++i) a.Add(&x);
  a.RemoveAll();
  EXPECT_EQ(a.m_count, 0);
  EXPECT_EQ(a.m_capacity, 10);
  EXPECT_EQ(a.m_growBy, 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.m_data[i], nullptr);
  a.Add(&x);
  EXPECT_EQ(a.m_data[0], &x);
}

TEST(vdPtrArray, CopySharesItemsButNotTheBlock) {
  int x, y;
  vdPtrArray a;
  a.Add(&x);
  vdPtrArray b(a);
  b.Add(&y);
  EXPECT_EQ(a.m_count, 1);
  EXPECT_EQ(b.m_count, 2);
  EXPECT_EQ(b.m_data[0], &x);
  EXPECT_NE(a.m_data, b.m_data);
}

TEST(vdIntArrayAndDoubleArray, SameGrowthRule) {
  vdIntArray ints;
  vdDoubleArray doubles;
  // The 23rd item overflows a capacity of 22 and forces the growth to 32.
  for (int i = 0; i < 23; ++i) {
    ints.Add(i);
    doubles.Add(i * 0.5);
  }
  EXPECT_EQ(ints.m_capacity, 32);
  EXPECT_EQ(doubles.m_capacity, 32);
  EXPECT_EQ(ints.m_data[22], 22);
  EXPECT_DOUBLE_EQ(doubles.m_data[22], 11.0);
}

}  // namespace

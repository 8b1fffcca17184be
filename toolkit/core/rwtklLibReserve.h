// rwtklLibReserve: makes room in a growable array for entries whose number the caller knows.
//
// The loaders know how many vertices and triangles a face brings; reserving once avoids the
// many small growth steps of the array's rule. Keeps the entries, count and growth step.
// Not thread-safe (it replaces the array's block).
#pragma once

#include "core/vdPtrArray.h"

template <typename T>
void rwtklReserve(vdGrowableArray<T>& array, int moreEntries) {
  if (moreEntries <= 0) return;
  const long long wanted = static_cast<long long>(array.m_count) + moreEntries;
  if (wanted <= array.m_capacity || wanted > 0x7fffffffLL) return;
  const int32_t capacity = static_cast<int32_t>(wanted);
  T* block = new T[capacity]();
  for (int32_t i = 0; i < array.m_count; ++i) block[i] = array.m_data[i];
  delete[] array.m_data;
  array.m_data = block;
  array.m_capacity = capacity;
}

// vdPtrArray, vdIntArray, vdDoubleArray: growable arrays with a fixed growth rule.
//
// The toolkit, the tool list and many panels keep plain pointers or numbers in these. The layout
// (data, count, capacity, growth step) and the growth rule are relied on by callers that read the
// block and the count directly. The arrays never delete the items they hold. Not thread-safe.
#pragma once

#include <cstdint>

// Growable block of T with the program's growth rule: from capacity 10 and step 1 the capacities
// run 11, 15, 22, 32, 44, 58, ... (the step grows by 3 while it is at most 9, then by 20 %).
template <typename T>
class vdGrowableArray {
public:
  T* m_data;
  int32_t m_count;
  int32_t m_capacity;
  int32_t m_growBy;

  vdGrowableArray() : vdGrowableArray(10, 1) {}
  vdGrowableArray(int32_t capacity, int32_t growBy)
      : m_data(nullptr), m_count(0), m_capacity(capacity > 0 ? capacity : 0), m_growBy(growBy) {
    if (m_capacity > 0) m_data = new T[m_capacity]();
  }
  vdGrowableArray(const vdGrowableArray& other)
      : m_data(nullptr), m_count(other.m_count), m_capacity(other.m_capacity), m_growBy(other.m_growBy) {
    if (m_capacity > 0) {
      m_data = new T[m_capacity]();
      for (int32_t i = 0; i < m_count; ++i) m_data[i] = other.m_data[i];
    }
  }
  vdGrowableArray& operator=(const vdGrowableArray& other) {
    if (this == &other) return *this;
    T* block = other.m_capacity > 0 ? new T[other.m_capacity]() : nullptr;
    for (int32_t i = 0; i < other.m_count; ++i) block[i] = other.m_data[i];
    delete[] m_data;
    m_data = block;
    m_count = other.m_count;
    m_capacity = other.m_capacity;
    m_growBy = other.m_growBy;
    return *this;
  }
  ~vdGrowableArray() {
    if (m_capacity > 0) delete[] m_data;
  }

  // Appends the item; grows first when the block is full.
  void Add(T item) {
    if (m_count >= m_capacity) {
      const int32_t oldCapacity = m_capacity;
      T* block = Grow();
      for (int32_t i = 0; i < m_count && i < oldCapacity; ++i) block[i] = m_data[i];
      delete[] m_data;
      m_data = block;
    }
    m_data[m_count++] = item;
  }

  // Raises the capacity by the growth step, advances the step, and returns a new zeroed block of
  // the new capacity. The caller copies the entries over and frees the old block.
  T* Grow() {
    int32_t step = m_growBy > 0 ? m_growBy : 1;
    m_capacity += step;
    m_growBy = step > 9 ? static_cast<int32_t>(step * 1.2) : step + 3;
    return new T[m_capacity]();
  }

  // Removes the first entry equal to the item; 1 when found, 0 when absent.
  int Remove(T item) {
    for (int32_t i = 0; i < m_count; ++i) {
      if (m_data[i] == item) return RemoveAt(i);
    }
    return 0;
  }

  // Removes the entry at the position; 0 and no change for a position outside 0..count-1.
  int RemoveAt(int position) {
    if (position < 0 || position >= m_count) return 0;
    for (int32_t i = position; i + 1 < m_count; ++i) m_data[i] = m_data[i + 1];
    --m_count;
    m_data[m_count] = T();
    return 1;
  }

  // Empties the array back to capacity 10 and step 1. The items themselves are not deleted.
  void RemoveAll() {
    m_count = 0;
    m_growBy = 1;
    if (m_capacity == 10 && m_data) {
      for (int32_t i = 0; i < 10; ++i) m_data[i] = T();
      return;
    }
    delete[] m_data;
    m_capacity = 10;
    m_data = new T[10]();
  }

  int GetCount() const { return m_count; }
  int GetSize() const { return m_count; }
  int GetCapacity() const { return m_capacity; }
  int GetGrowBy() const { return m_growBy; }
  T GetAt(int i) const { return (i >= 0 && i < m_count) ? m_data[i] : T(); }
  T& operator[](int i) { return m_data[i]; }
  const T& operator[](int i) const { return m_data[i]; }
  T* GetData() { return m_data; }
  const T* GetData() const { return m_data; }
};

class vdPtrArray : public vdGrowableArray<void*> {
public:
  using vdGrowableArray<void*>::vdGrowableArray;
};

class vdIntArray : public vdGrowableArray<int> {
public:
  using vdGrowableArray<int>::vdGrowableArray;
};

class vdDoubleArray : public vdGrowableArray<double> {
public:
  using vdGrowableArray<double>::vdGrowableArray;
};

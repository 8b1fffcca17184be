// rwtklCompactList: a small growable list of plain values (pointers) in 16 bytes, whose entries
// may sit in storage the owner of many such lists provides.
//
// A body's vertices each list their facets and edges, about six of each. As std::vector every
// list costs 24 bytes and a heap block of its own; here the list is 16 bytes and the body's
// bulk passes hand it a slice of one large block (Adopt), which the body frees with itself. A list
// that outgrows its slice (or never had one) moves to a heap block of its own, as a vector would.
// Iteration, size and indexing read like a vector's. Not thread-safe for writing; const
// operations may run concurrently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <typename T>
class rwtklCompactList {
  static_assert(std::is_trivially_copyable_v<T>, "entries are moved with memcpy");

public:
  rwtklCompactList() = default;
  ~rwtklCompactList() { Release(); }
  rwtklCompactList(const rwtklCompactList&) = delete;
  rwtklCompactList& operator=(const rwtklCompactList&) = delete;

  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  size_t capacity() const { return m_capacity & kCapacityMask; }
  const T* begin() const { return m_data; }
  const T* end() const { return m_data + m_size; }
  const T& operator[](size_t i) const { return m_data[i]; }
  const T& front() const { return m_data[0]; }
  const T& back() const { return m_data[m_size - 1]; }
  T& operator[](size_t i) { return m_data[i]; }

  // Empties the list; its storage stays for later entries.
  void clear() { m_size = 0; }
  void reserve(size_t n) {
    if (n > capacity()) Grow(n);
  }
  void push_back(T value) {
    if (m_size == capacity()) Grow(m_size < 2 ? 4 : 2 * static_cast<size_t>(m_size));
    m_data[m_size++] = value;
  }
  void append(const T* first, size_t count) {
    if (count == 0) return;
    reserve(m_size + count);
    std::memcpy(m_data + m_size, first, count * sizeof(T));
    m_size += static_cast<uint32_t>(count);
  }
  void assign(const T* first, size_t count) {
    clear();
    append(first, count);
  }
  // Removes entry i, keeping the order of the others.
  void erase(size_t i) {
    std::memmove(m_data + i, m_data + i + 1, (m_size - i - 1) * sizeof(T));
    --m_size;
  }
  // The list becomes the count entries, copied into storage (room for count entries), which the
  // caller keeps alive as long as the list; the list's own heap block, if any, is freed.
  void Adopt(T* storage, const T* first, size_t count) {
    if (count) std::memmove(storage, first, count * sizeof(T));
    Release();
    m_data = storage;
    m_size = static_cast<uint32_t>(count);
    m_capacity = static_cast<uint32_t>(count) | kBorrowed;
  }

private:
  static constexpr uint32_t kBorrowed = 0x80000000u;
  static constexpr uint32_t kCapacityMask = 0x7fffffffu;

  void Grow(size_t n) {
    T* data = new T[n];
    if (m_size) std::memcpy(data, m_data, m_size * sizeof(T));
    Release();
    m_data = data;
    m_capacity = static_cast<uint32_t>(n);
  }
  void Release() {
    if (!(m_capacity & kBorrowed)) delete[] m_data;
    m_data = nullptr;
    m_capacity = 0;
  }

  T* m_data = nullptr;
  uint32_t m_size = 0;
  uint32_t m_capacity = 0;  // the high bit marks borrowed storage
};

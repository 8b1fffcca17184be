// An allocator whose value-initialising construct (the one resize(n) and vector(n) call) leaves
// trivial elements as they are, for large arrays that the workers fill themselves: the memory is
// then first written (and its pages first touched) on every worker instead of being zeroed on the
// caller's thread beforehand. Everything else is std::allocator's.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

template <typename T>
class rwtklDefaultInitAllocator : public std::allocator<T> {
public:
  template <typename U>
  struct rebind {
    using other = rwtklDefaultInitAllocator<U>;
  };
  using std::allocator<T>::allocator;

  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// A vector of trivial elements left unset by resize and the size constructor.
template <typename T>
using rwtklFillVector = std::vector<T, rwtklDefaultInitAllocator<T>>;

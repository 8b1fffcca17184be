#include "core/rwtklMemory.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// The largest block the heap serves (glibc's own limit for the setting on 64-bit systems).
constexpr int kHeapBlockLimit = 32 << 20;
// Free memory at the heap's top beyond this goes back by itself; else only at the trim.
constexpr int kKeepFreeTop = 1 << 30;
#endif

}  // namespace

void rwtklUseBulkHeap() {
  static std::once_flag once;
  std::call_once(once, [] {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
    mallopt(M_TRIM_THRESHOLD, kKeepFreeTop);
#endif
  });
}

void rwtklReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

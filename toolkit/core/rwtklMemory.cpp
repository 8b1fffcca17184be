#include "core/rwtklMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void rwtklReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

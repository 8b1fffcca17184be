// rwtklReturnFreeMemory: hands the heap's free pages back to the system.
//
// Loading a large body and setting up its search grids go through large work arrays and
// hundreds of thousands of small blocks. Once freed, the allocator keeps their pages for reuse,
// but what follows (the facets' results, the next grid) is mostly made in blocks too large to
// take them, so without this the process keeps its peak size. Called at the end of those steps,
// for large bodies only (it walks the whole heap). Does nothing where the C library offers no such
// call. Thread-safe.
#pragma once

#include <cstddef>

void rwtklReturnFreeMemory();

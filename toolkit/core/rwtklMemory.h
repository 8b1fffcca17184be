// The heap of bulk loads: large blocks reused from one load to the next, free pages handed back.
//
// rwtklUseBulkHeap: a body of 10^6 facets is hundreds of megabytes of blocks and work arrays.
// Fresh memory is dear: the system zeroes and charges every page at its first touch and unmaps
// it again at the free, which made a second load of a model in one process (a document closed,
// the next opened) as slow as the first, half of its time in the kernel. So, from the first bulk
// load on, blocks of up to 32 MB come from the heap rather than from mappings of their own (the
// block stores hand out blocks of 16 MB at most), and the heap keeps its free memory instead of
// handing it back at every free: the next load and the next grid take those pages again. Memory
// goes back to the system at the calls below, which end every large load and grid set-up.
// glibc only (elsewhere nothing changes). Once per process; later calls do nothing.
//
// rwtklReturnFreeMemory: loading a large body and setting up its search grids go through large
// work arrays and hundreds of thousands of small blocks. Once freed, the allocator keeps their
// pages for reuse, but what follows (the facets' results, the next grid) is mostly made in blocks
// too large to take them, so without this the process keeps its peak size. Called at the end of
// those steps, for large bodies only (it walks the whole heap). Does nothing where the C library
// offers no such call.
//
// Both are thread-safe.
#pragma once

#include <cstddef>

void rwtklUseBulkHeap();
void rwtklReturnFreeMemory();

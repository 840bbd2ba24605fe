#include "platform/heap.h"

#include <malloc.h>

namespace dx {

void UseSteadyHeap() {
    // Fixing either value also ends glibc's own adjustment of both, so both are set.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
}

} // namespace dx

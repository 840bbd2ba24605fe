/*
 * Raises two glibc malloc limits once a process through a static initialiser; without glibc the
 * function does nothing.
 */
#include "platform/heaplimits.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace dx {

void keepLargeFreeBlocks() {
#ifdef __GLIBC__
    static const bool set = [] {
        constexpr int kMapAbove = 32 * 1024 * 1024;
        mallopt(M_MMAP_THRESHOLD, kMapAbove);
        mallopt(M_TRIM_THRESHOLD, 2 * kMapAbove);
        return true;
    }();
    (void)set;
#endif
}

} // namespace dx

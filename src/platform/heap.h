#pragma once
// How the process's heap gives memory back to the system.

namespace dx {

// Called once at start, before the first window. Result sets of a hundred thousand rows, the
// grids over them and the PDF writer (two 10 MB buffers for every page it writes) allocate and
// free blocks of many megabytes over and over. By default glibc hands such blocks back to the
// system as soon as they are freed and faults every page in again on the next use, which costs
// more than the work done in them; this keeps up to 128 MB of freed heap for reuse and serves
// blocks below 32 MB from the heap.
void UseSteadyHeap();

} // namespace dx

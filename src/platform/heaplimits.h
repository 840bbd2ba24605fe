#pragma once
// The C library's limits on when freed memory goes back to the system.

namespace dx {

// Keeps the heap's freed blocks for reuse instead of handing them back to the system. A search
// reads its result (the library's copy and the dataset's columns) into memory that the last
// search freed; with the C library's adaptive limits the top of the heap goes back to the system
// as soon as more than 128 KB of it is free, so every search faults its pages in afresh, which
// costs more than reading the rows. The PDF writer's page buffers of ten megabytes land just over
// the size at which freed memory is unmapped, with the same effect on every page. This sets the
// limits glibc itself settles at once it has freed a block of the largest size it maps (32 MB,
// and twice that kept free at the heap's top). Called once at start and by the PDF and printer
// paths; repeated calls do nothing.
void keepLargeFreeBlocks();

} // namespace dx

// How the C library's heap treats the large blocks a picture takes: a decoded
// picture and its fitted copy are tens of megabytes each, and the next
// picture opened takes as much again, often on the loader thread. Kept in the
// heap after they are freed (instead of being mapped afresh and returned at
// every free), they are reused without the page faults of fresh memory.
// Process-wide; called once at the start of the program.
#pragma once

namespace platform {

// Blocks up to 32 MB come from the heap, and up to 256 MB of freed memory
// stay there for reuse. Nothing on a C library without these controls.
void KeepLargeBlocksForReuse();

}  // namespace platform

// The heap's treatment of large blocks (see heap_tuning.h).
#include "platform/heap_tuning.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace platform {

void KeepLargeBlocksForReuse() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  // A fixed mapping threshold also stops the library from moving it, and
  // the highest one it allows on a 64-bit system is 32 MB.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

}  // namespace platform

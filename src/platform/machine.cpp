/*
 * Counts the cores in the process's affinity mask, so a process bound to 2 of 8 cores gets 2, and
 * falls back to the hardware count. Memory is pages times page size, widened first so that the
 * product fits.
 */
#include "platform/machine.h"

#include <sched.h>
#include <unistd.h>

#include <thread>

namespace platform {

int CoreCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

std::uint64_t PhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page);
}

}  // namespace platform

// What the machine offers parallel work: its processor cores and its memory.
#pragma once

#include <cstdint>

namespace platform {

// Processors this process may run on; at least 1.
int CoreCount();
// Physical memory in bytes; 0 when it cannot be told.
std::uint64_t PhysicalMemory();

}  // namespace platform

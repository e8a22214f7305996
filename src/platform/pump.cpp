/*
 * One atomic pointer holds the pump; PumpMessages loads it once, so a removal cannot slip between
 * null check and call.
 */
#include "platform/pump.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int (*)()> g_pump{nullptr};
}  // namespace

void SetMessagePump(int (*pump)()) { g_pump.store(pump); }

int PumpMessages() {
  int (*pump)() = g_pump.load();
  if (pump != nullptr) pump();
  return 0;
}

}  // namespace platform

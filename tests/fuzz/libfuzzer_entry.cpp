// Turns one fuzz target into a libFuzzer program: the target's registrar
// hands over its run function, which libFuzzer then calls for each input.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_target.h"

namespace fuzz {
namespace {
RunFn g_run = nullptr;  // set once, before main, by the one linked target
}  // namespace

Registrar::Registrar(const char*, RunFn run, SeedsFn) { g_run = run; }

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (fuzz::g_run != nullptr) fuzz::g_run(data, size);
  return 0;
}

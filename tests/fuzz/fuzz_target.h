// Fuzz entry points. Each tests/fuzz/<name>_fuzz.cpp registers one target: a
// function that must survive any bytes, and a function that builds its seeds in
// code. The seed runner (one CTest test per target) feeds every seed, every cut of
// it and a fixed set of mutations; under the sanitizer preset any out-of-bounds read
// fails the test. The same entry can be linked into libFuzzer by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;
using RunFn = void (*)(const std::uint8_t* data, std::size_t size);
using SeedsFn = std::vector<Bytes> (*)();

struct Registrar {
  Registrar(const char* name, RunFn run, SeedsFn seeds);
};

// A broken promise is a finding: stop loudly so the runner (or libFuzzer) reports it.
inline void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace fuzz

#define MORVU_FUZZ_TARGET(name, run, seeds) \
  static const ::fuzz::Registrar morvu_fuzz_registrar_##name(#name, run, seeds)

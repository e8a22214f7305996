// The seed runner: `morvu_fuzz_seeds <target>` feeds a target every seed,
// every cut of it (a stepped set for long seeds) and a fixed set of mutations
// from a seeded generator, so each run is the same. `--list` names the targets;
// `<target> --write-seeds DIR` writes the seeds as a corpus for libFuzzer.
// A target that crashes or trips a check fails the run. MORVU_FUZZ_MUTATIONS
// sets another number of mutations per seed for a longer run by hand.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"

namespace fuzz {
namespace {

struct Target {
  std::string name;
  RunFn run;
  SeedsFn seeds;
};

std::vector<Target>& Targets() {
  static std::vector<Target> targets;
  return targets;
}

constexpr std::size_t kAllCutsUpTo = 2048;  // longer seeds get about this many cuts
constexpr int kMutationsPerSeed = 8000;

// Runs one input from its own exactly sized buffer, so a read one past the end
// is caught by the sanitizer.
void RunOne(const Target& t, const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> copy(data, data + size);
  t.run(copy.empty() ? nullptr : copy.data(), copy.size());
}

void Mutate(Bytes& b, std::mt19937& rng) {
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % (n == 0 ? 1 : n)); };
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = pick(b.size());
    switch (rng() % 8) {
      case 0:
        if (!b.empty()) b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        if (!b.empty()) b[at] = 0;
        break;
      case 2:
        if (!b.empty()) b[at] = 0xFF;
        break;
      case 3:
        if (!b.empty()) b[at] = static_cast<std::uint8_t>(rng());
        break;
      case 4: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng())); break;
      case 5:
        if (!b.empty()) {
          const std::size_t n = 1 + pick(std::min<std::size_t>(16, b.size() - at));
          b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                  b.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        break;
      case 6: {  // a size-like field set to a large or edge value
        static const std::uint32_t kValues[] = {0,      1,      0x7F,   0x80,       0xFF,
                                                0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
        const std::uint32_t v = kValues[rng() % (sizeof kValues / sizeof kValues[0])];
        for (std::size_t k = 0; k < 4 && at + k < b.size(); ++k)
          b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
        break;
      }
      default:
        if (b.size() >= 2) {  // copy a chunk over another place
          const std::size_t from = pick(b.size()), n = 1 + pick(std::min<std::size_t>(32, b.size() - from));
          Bytes chunk(b.begin() + static_cast<std::ptrdiff_t>(from),
                      b.begin() + static_cast<std::ptrdiff_t>(from + n));
          for (std::size_t k = 0; k < n && at + k < b.size(); ++k) b[at + k] = chunk[k];
        }
    }
  }
}

int MutationsPerSeed() {
  const char* v = std::getenv("MORVU_FUZZ_MUTATIONS");
  const long n = v != nullptr ? std::strtol(v, nullptr, 10) : 0;
  return n > 0 && n < 100000000 ? static_cast<int>(n) : kMutationsPerSeed;
}

int RunTarget(const Target& t) {
  const int mutations = MutationsPerSeed();
  const auto start = std::chrono::steady_clock::now();
  const std::vector<Bytes> seeds = t.seeds();
  if (seeds.empty()) {
    std::fprintf(stderr, "target %s built no seeds\n", t.name.c_str());
    return 1;
  }
  std::uint32_t name_hash = 2166136261u;
  for (char c : t.name) name_hash = (name_hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  std::size_t inputs = 0;
  for (std::size_t s = 0; s < seeds.size(); ++s) {
    const Bytes& seed = seeds[s];
    RunOne(t, seed.data(), seed.size());
    const std::size_t step = seed.size() <= kAllCutsUpTo ? 1 : seed.size() / kAllCutsUpTo + 1;
    for (std::size_t n = 0; n < seed.size(); n += step, ++inputs) RunOne(t, seed.data(), n);
    // The last bytes matter most to end markers and trailing tables: always cut those.
    for (std::size_t n = seed.size() > 64 ? seed.size() - 64 : 0; n < seed.size(); ++n, ++inputs)
      RunOne(t, seed.data(), n);
    std::mt19937 rng(name_hash + static_cast<std::uint32_t>(s) * 7919u);
    for (int m = 0; m < mutations; ++m, ++inputs) {
      Bytes b = seed;
      Mutate(b, rng);
      RunOne(t, b.data(), b.size());
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %zu seeds, %zu inputs, %.2f s\n", t.name.c_str(), seeds.size(), inputs, seconds);
  return 0;
}

int WriteSeeds(const Target& t, const std::string& dir) {
  const std::vector<Bytes> seeds = t.seeds();
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    const std::string path = dir + "/" + t.name + "_seed_" + std::to_string(i);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
    if (!f) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

Registrar::Registrar(const char* name, RunFn run, SeedsFn seeds) { Targets().push_back({name, run, seeds}); }

}  // namespace fuzz

int main(int argc, char** argv) {
  using fuzz::Targets;
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const auto& t : Targets()) std::printf("%s\n", t.name.c_str());
    return 0;
  }
  if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--write-seeds") == 0)) {
    std::fprintf(stderr, "usage: %s --list | <target> [--write-seeds DIR]\n", argv[0]);
    return 2;
  }
  for (const auto& t : Targets())
    if (t.name == argv[1]) return argc == 4 ? fuzz::WriteSeeds(t, argv[3]) : fuzz::RunTarget(t);
  std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
  return 2;
}

// The list views' layout pass per frame at 1,000 and at 100,000 records: a
// grouped list (groups of 1 to 40 records, caption keys of a day's length)
// scrolled from its start to its end a row at a time, in a 1280 x 1024
// window of the default thumbnail size, with the rows snapped to their groups
// as a paint does. The ratio of the two costs per frame is the figure: the
// pass reads only the rows in view, so it should stay near 1. Each frame
// also builds what the paint draws from the layout (the thumbnails' shapes
// and the decorations round them).
//
//   list_layout_bench            both sizes
// Use a Release build.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "layouts/list_draw.h"
#include "layouts/list_layout.h"
#include "layouts/list_rows.h"
#include "layouts/list_source_fake.h"

namespace {

using Clock = std::chrono::steady_clock;

layouts::FakeListSource MakeList(int n) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> group_size(1, 40);
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(n));
  for (int group = 0; static_cast<int>(keys.size()) < n; ++group) {
    const std::string key = "2024." + std::to_string(group % 12 + 1) + "." + std::to_string(group);
    for (int k = group_size(random); k > 0 && static_cast<int>(keys.size()) < n; --k)
      keys.push_back(key);
  }
  return layouts::FakeListSource(keys);
}

// Nanoseconds per frame over `frames` frames spread evenly over the list.
double NsPerFrame(int n, int frames) {
  const layouts::FakeListSource source = MakeList(n);
  const std::vector<int> run = layouts::BuildGroupRunIndex(source, 4, nullptr);
  layouts::ListLayoutInput in;
  in.mode = 4;
  const double pixel = 1.0 / 1280;
  in.view = layouts::ListViewport{0, 1, 0, -1024 * pixel, pixel};
  in.thumb = 0.1;
  in.run_index = &run;
  long long cells = 0, drawn = 0;
  const auto start = Clock::now();
  for (int f = 0; f < frames; ++f) {
    in.start = static_cast<int>(static_cast<long long>(f) * (n - 1) / frames);
    const layouts::ListLayout layout = layouts::LayOutList(source, in);
    cells += static_cast<long long>(layouts::ListThumbnailShapes(layout).size());
    drawn += static_cast<long long>(layouts::ListDecorations(layout, in.view).texts.size());
  }
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  std::printf("%8d records: %9.0f ns per frame, %5.1f cells and %5.1f texts per frame\n", n,
              ns / frames, static_cast<double>(cells) / frames,
              static_cast<double>(drawn) / frames);
  return ns / frames;
}

}  // namespace

int main() {
  constexpr int kFrames = 20000;
  NsPerFrame(1000, kFrames);  // warm-up
  const double small = NsPerFrame(1000, kFrames);
  const double large = NsPerFrame(100000, kFrames);
  std::printf("per-frame cost at 100,000 against 1,000 records: %.2f (target about 1)\n",
              large / small);
  return 0;
}

// Decode timings for thumbnails: generated photograph-like JPEGs (12 and 2
// megapixels, quality 90) measured as a bare libjpeg scaled decode from memory
// (the baseline), a full KitImage load, CPluginImage::LoadPreview and the
// resample of the preview to 128 x 128, all in milliseconds; "read" is the
// file read alone and "memory" KitImage's scaled decode from memory. Both decodes use libjpeg's defaults:
// the accurate integer DCT (JDCT_ISLOW) and fancy upsampling.
// Run: build/bench/decode_bench [repeats]   (a Release build gives real figures)
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "imaging/kit_image.h"
#include "imaging/plugin_image.h"
#include "bench_timing.h"
#include "photo_jpeg.h"
#include "platform/file_io.h"

using benchphoto::BareScaledDecode;
using benchtiming::MedianMs;

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  char folder[] = "/tmp/morvu_decode_bench_XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  struct Picture { const char* name; int w, h; };
  const Picture pictures[] = {{"12 MP", 4000, 3000}, {"2 MP", 1600, 1200}};
  std::printf("median of %d runs; LoadPreview target <= 1.05 x the bare scaled decode\n", repeats);
  std::printf("%-6s %-9s %5s %8s %8s %8s %8s %8s %8s %9s %9s\n", "photo", "size", "scale", "bare",
              "read", "memory", "preview", "full", "resample", "prev/bare", "full/bare");
  bool ok = true;
  for (const Picture& p : pictures) {
    const std::vector<std::uint8_t> jpeg = benchphoto::MakePhotoJpeg(p.w, p.h);
    const std::string path = std::string(folder) + "/photo.jpg";
    if (!platform::WriteFileAtomic(path, jpeg)) return 1;
    const int scale = PreviewJpegScale(std::max(p.w, p.h));

    std::vector<std::uint8_t> pixels;
    BareScaledDecode(jpeg, scale, pixels);  // warm up the caches
    const double bare = MedianMs(repeats, [&] { BareScaledDecode(jpeg, scale, pixels); });
    const double full = MedianMs(repeats, [&] {
      KitImage img;
      ok &= img.Load(path, codecs::kTypeJpeg);
    });
    const double read = MedianMs(repeats, [&] { ok &= platform::ReadFileBytes(path).has_value(); });
    const double memory = MedianMs(repeats, [&] {
      KitImage img;
      img.SetJpegScale(scale);
      ok &= img.Decode(jpeg, codecs::kTypeJpeg);
    });
    const double prev = MedianMs(repeats, [&] {
      CPluginImage img;
      int w = 0, h = 0;
      ok &= img.LoadPreview(path, codecs::kTypeJpeg, w, h);
    });
    CPluginImage preview;
    int pw = 0, ph = 0;
    ok &= preview.LoadPreview(path, codecs::kTypeJpeg, pw, ph);
    const double resample = MedianMs(repeats, [&] {
      KitImage thumb;
      ok &= preview.Resample(128, 128, KitImage::kResampleSmooth, &thumb);
    });
    char size[32];
    std::snprintf(size, sizeof size, "%dx%d", p.w, p.h);
    std::printf("%-6s %-9s %5d %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %9.3f %9.2f\n", p.name, size,
                scale, bare, read, memory, prev, full, resample, prev / bare, full / bare);
    unlink(path.c_str());
  }
  rmdir(folder);
  if (!ok) std::printf("a decode failed\n");
  return ok ? 0 : 1;
}

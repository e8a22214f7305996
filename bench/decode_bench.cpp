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
#include "platform/file_io.h"

namespace {

using Clock = std::chrono::steady_clock;

// Smooth gradients, a fine texture and per-pixel noise, so the picture has
// detail at every frequency like a photograph.
std::vector<std::uint8_t> MakePhotoJpeg(int w, int h) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * 3);
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::uint32_t seed = 12345;
  while (c.next_scanline < c.image_height) {
    const double y = c.next_scanline;
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = static_cast<int>((seed >> 24) % 25) - 12;
      const double texture = 20.0 * std::sin(x * 0.9) * std::cos(y * 0.7) +
                             12.0 * std::sin((x + y) * 0.31);
      const double gr = 255.0 * x / w, gg = 255.0 * y / h, gb = 128 + 100 * std::sin(x * 0.002 + y * 0.003);
      const double v[3] = {gr + texture + noise, gg - texture + noise, gb + 0.5 * texture + noise};
      for (int k = 0; k < 3; ++k)
        rgb[static_cast<std::size_t>(x) * 3 + k] =
            static_cast<unsigned char>(std::clamp(static_cast<int>(v[k]), 0, 255));
    }
    JSAMPROW row = rgb.data();
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<std::uint8_t> out(buf, buf + size);
  jpeg_destroy_compress(&c);
  free(buf);
  return out;
}

// The baseline: libjpeg straight from memory at 1/scale, BGR rows into one buffer.
int BareScaledDecode(const std::vector<std::uint8_t>& jpeg, int scale, std::vector<std::uint8_t>& pixels) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&d, TRUE);
  d.scale_num = 1;
  d.scale_denom = static_cast<unsigned>(scale);
  d.out_color_space = JCS_EXT_BGR;
  d.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&d);
  const std::size_t stride = (static_cast<std::size_t>(d.output_width) * 3 + 3) & ~std::size_t{3};
  pixels.resize(stride * d.output_height);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = pixels.data() + stride * (d.output_height - 1 - d.output_scanline);
    jpeg_read_scanlines(&d, &row, 1);
  }
  const int w = static_cast<int>(d.output_width);
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return w;
}

template <typename F>
double MedianMs(int repeats, F&& f) {
  std::vector<double> ms;
  for (int i = 0; i < repeats; ++i) {
    const auto t0 = Clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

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
    const std::vector<std::uint8_t> jpeg = MakePhotoJpeg(p.w, p.h);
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

// Opening a picture in the single-picture view: a generated 24-megapixel
// photograph-like JPEG loaded as the view loads it on a 1920 x 1080 main area
// with textures of 2048 (the worker thread reads the file, decodes it at the
// size shown and fills slot 0; the polling thread collects it every
// millisecond) until slot 0's pixels are ready for the first full frame,
// against the bare libjpeg decode from memory at the same scale; and the step
// to a prefetched picture (the fill alone), against a 60 Hz frame. Medians in
// milliseconds.
// Run: build/bench/single_picture_bench [repeats]   (a Release build gives real figures)
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_timing.h"
#include "photo_jpeg.h"
#include "platform/file_io.h"
#include "view/background_loader.h"
#include "view/picture_prefetch.h"
#include "view/picture_size_rule.h"

using benchtiming::MedianMs;

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
  constexpr int kWidth = 6000, kHeight = 4000, kEdge = 2048;
  constexpr view::ShownSize kShown{1920, 1080};
  constexpr double kFrameMs = 1000.0 / 60;
  char folder[] = "/tmp/morvu_single_bench_XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string path = std::string(folder) + "/photo.jpg";
  const std::vector<std::uint8_t> jpeg = benchphoto::MakePhotoJpeg(kWidth, kHeight);
  if (!platform::WriteFileAtomic(path, jpeg)) return 1;
  const int scale = view::ChooseJpegDecode(kWidth, kHeight, kShown, kEdge).jpeg_scale;

  bool ok = true;
  std::vector<std::uint8_t> pixels;
  benchphoto::BareScaledDecode(jpeg, scale, pixels);  // warm up the caches
  const double bare = MedianMs(repeats, [&] { ok &= benchphoto::BareScaledDecode(jpeg, scale, pixels); });

  view::FilePictureDecoder decoder;
  view::BackgroundLoader loader(decoder);
  view::LoadRequest request;
  request.m_Index = 0;
  request.m_Path = path;
  request.m_Edge = kEdge;
  request.m_Shown = kShown;
  const double open = MedianMs(repeats, [&] {
    ok &= loader.Start(request);
    for (;;) {
      if (std::optional<view::LoadResult> r = loader.Poll({})) {
        ok &= r->m_Loaded;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const double at_once = MedianMs(repeats, [&] { ok &= view::LoadPicture(request, decoder, {}).m_Loaded; });

  view::PicturePrefetch prefetch;
  ok &= prefetch.Run(path, true, kShown, kEdge, decoder, {});
  view::LoadRequest hit = request;
  hit.m_Prefetched = prefetch.Match(path);
  const double step = MedianMs(repeats, [&] { ok &= view::LoadPicture(hit, decoder, {}).m_Loaded; });

  std::printf("24 MP JPEG %dx%d on a %dx%d view, texture %d, decode scale 1/%d; median of %d runs\n", kWidth,
              kHeight, kShown.width, kShown.height, kEdge, scale, repeats);
  std::printf("%-34s %8.2f ms\n", "bare decode at the size shown", bare);
  std::printf("%-34s %8.2f ms  %5.2f x bare (target 1.2)\n", "open: pixels ready (worker)", open,
              open / bare);
  std::printf("%-34s %8.2f ms  %5.2f x bare\n", "open: pixels ready (at once)", at_once, at_once / bare);
  std::printf("%-34s %8.2f ms  %5.2f of a 60 Hz frame\n", "step with a prefetch hit", step, step / kFrameMs);
  unlink(path.c_str());
  rmdir(folder);
  if (!ok) std::printf("a load failed\n");
  return ok ? 0 : 1;
}

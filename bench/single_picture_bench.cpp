// Opening a picture in the single-picture view: a generated 24-megapixel
// photograph-like JPEG loaded as the view loads it on a 1920 x 1080 main area
// with textures of 2048 (the worker thread reads the file, decodes it at the
// size shown and fills slot 0; the polling thread collects it every
// millisecond) until slot 0's pixels are ready for the first full frame,
// against the bare libjpeg decode from memory at the same scale into fresh
// memory, both with the heap kept for large blocks as the program keeps it
// (--plain-heap: the C library's defaults); and the step
// to a prefetched picture (the fill alone), against a 60 Hz frame. Medians in
// milliseconds.
// Run: build/bench/single_picture_bench [repeats [--plain-heap]]   (a Release build gives real figures)
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_timing.h"
#include "imaging/codecs/picture_file.h"
#include "imaging/picture_slot.h"
#include "photo_jpeg.h"
#include "platform/heap_tuning.h"
#include "platform/file_io.h"
#include "view/background_loader.h"
#include "view/picture_prefetch.h"
#include "view/picture_size_rule.h"

using benchtiming::Median;
using benchtiming::MedianMs;

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  // As the program sets the heap up (--plain-heap measures without it).
  const bool plain_heap = argc > 2 && std::string(argv[2]) == "--plain-heap";
  if (!plain_heap) platform::KeepLargeBlocksForReuse();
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
  view::FilePictureDecoder decoder;
  view::BackgroundLoader loader(decoder);
  view::LoadRequest request;
  request.m_Index = 0;
  request.m_Path = path;
  request.m_Edge = kEdge;
  request.m_Shown = kShown;
  // Opening a picture takes fresh memory for its pixels: the baseline decodes
  // into a new buffer each time (the warm figure reuses one, for reference).
  auto bare_decode = [&] {
    std::vector<std::uint8_t> fresh;
    ok &= benchphoto::BareScaledDecode(jpeg, scale, fresh);
  };
  auto open_in_background = [&] {
    ok &= loader.Start(request);
    for (;;) {
      if (std::optional<view::LoadResult> r = loader.Poll({})) {
        ok &= r->m_Loaded;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  auto open_at_once = [&] { ok &= view::LoadPicture(request, decoder, {}).m_Loaded; };
  // The three run in turn, so that a change of load on the machine hits
  // them alike; the ratios are the medians of each turn's ratios.
  std::vector<double> bare_ms, open_ms, once_ms, open_ratio, once_ratio;
  for (int i = 0; i < repeats; ++i) {
    bare_ms.push_back(MedianMs(1, bare_decode));
    open_ms.push_back(MedianMs(1, open_in_background));
    once_ms.push_back(MedianMs(1, open_at_once));
    open_ratio.push_back(open_ms.back() / bare_ms.back());
    once_ratio.push_back(once_ms.back() / bare_ms.back());
  }
  const double bare = Median(bare_ms), open = Median(open_ms), at_once = Median(once_ms);
  const double warm = MedianMs(repeats, [&] { ok &= benchphoto::BareScaledDecode(jpeg, scale, pixels); });

  // Where the time of a load goes: the file read, the decode from memory, the fill.
  const double read = MedianMs(repeats, [&] { ok &= codecs::ReadPictureFile(path, codecs::kTypeJpeg).has_value(); });
  KitImage decoded;
  decoded.SetJpegScale(scale);
  const double decode = MedianMs(repeats, [&] { ok &= decoded.Decode(jpeg, codecs::kTypeJpeg); });
  const double fill = MedianMs(repeats, [&] {
    PictureSlot slot;
    slot.m_Edge = kEdge;
    ok &= FillPictureSlot(decoded, slot, {});
  });

  view::PicturePrefetch prefetch;
  ok &= prefetch.Run(path, true, kShown, kEdge, decoder, {});
  view::LoadRequest hit = request;
  hit.m_Prefetched = prefetch.Match(path);
  const double step = MedianMs(repeats, [&] { ok &= view::LoadPicture(hit, decoder, {}).m_Loaded; });

  std::printf("24 MP JPEG %dx%d on a %dx%d view, texture %d, decode scale 1/%d; median of %d runs%s\n", kWidth,
              kHeight, kShown.width, kShown.height, kEdge, scale, repeats,
              plain_heap ? " (plain heap)" : "");
  std::printf("%-34s %8.2f ms\n", "bare decode at the size shown", bare);
  std::printf("%-34s %8.2f ms\n", "  the same into a reused buffer", warm);
  std::printf("%-34s %8.2f ms  %5.2f x bare (target 1.2)\n", "open: pixels ready (worker)", open,
              Median(open_ratio));
  std::printf("%-34s %8.2f ms  %5.2f x bare\n", "open: pixels ready (at once)", at_once, Median(once_ratio));
  std::printf("%-34s %8.2f ms\n", "  of which the file read", read);
  std::printf("%-34s %8.2f ms  %5.2f x bare\n", "  of which the decode from memory", decode, decode / bare);
  std::printf("%-34s %8.2f ms\n", "  of which the fill of the slot", fill);
  std::printf("%-34s %8.2f ms  %5.2f of a 60 Hz frame\n", "step with a prefetch hit", step, step / kFrameMs);
  unlink(path.c_str());
  rmdir(folder);
  if (!ok) std::printf("a load failed\n");
  return ok ? 0 : 1;
}

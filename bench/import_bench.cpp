// Import throughput: generated folders of photograph-like JPEGs with EXIF dates
// (200 of 12 megapixels, 2,000 of 2 megapixels by default) are imported into a
// fresh catalogue, and the cost per picture is set against the bare scaled
// libjpeg decode of the same files from memory, measured in the same run (the
// floor no import can beat). A second table splits one picture's work into its
// stages. Page caches are warm: every file is read once before timing.
// Run: build/bench/import_bench [count_12mp count_2mp rounds]   (use a Release build;
// each figure is the best of `rounds`, 3 by default)
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "catalog/colour_histogram.h"
#include "catalog/image_import.h"
#include "catalog/picture_db.h"
#include "imaging/exif_date.h"
#include "imaging/jpeg_size.h"
#include "imaging/plugin_image.h"
#include "photo_jpeg.h"
#include "platform/dialogs.h"
#include "platform/file_io.h"
#include "res/message_texts.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

using benchphoto::BareScaledDecode;

struct Folder {
  const char* label;
  int width, height, count;
  std::string path;
  std::vector<std::string> files;
};

// Writes the folder's pictures on all cores; each picture has its own noise and date.
bool Generate(Folder& f, int first_index) {
  std::filesystem::create_directories(f.path);
  f.files.resize(static_cast<std::size_t>(f.count));
  std::atomic<int> next{0};
  std::atomic<bool> ok{true};
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (int i = next++; i < f.count; i = next++) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%05d.JPG", i);
        const std::string path = f.path + name;
        const auto jpeg = benchphoto::WithExifDate(
            benchphoto::MakePhotoJpeg(f.width, f.height, static_cast<std::uint32_t>(first_index + i)),
            benchphoto::ShootDate(first_index + i));
        if (!platform::WriteFileAtomic(path, jpeg)) ok = false;
        f.files[static_cast<std::size_t>(i)] = path;
      }
    });
  for (std::thread& t : pool) t.join();
  return ok;
}

struct Stages {
  double read = 0, decode = 0, resample = 0, sharpen = 0, encode = 0, histogram = 0, exif = 0;
};

// One picture's work split as the import does it, summed over the files.
Stages MeasureStages(const Folder& f, int quality) {
  Stages s;
  for (const std::string& path : f.files) {
    auto t = Clock::now();
    const auto bytes = platform::ReadFileBytes(path);
    s.read += Seconds(t);
    if (!bytes) continue;
    t = Clock::now();
    int w = 0, h = 0;
    ReadJpegSizeFromBytes(bytes->data(), bytes->size(), w, h);
    KitImage picture;
    picture.SetJpegScale(PreviewJpegScale(std::max(w, h)));
    picture.Decode(*bytes, codecs::kTypeJpeg);
    s.decode += Seconds(t);
    t = Clock::now();
    KitImage thumb;
    picture.Resample(128, 128, KitImage::kResampleSmooth, &thumb);
    s.resample += Seconds(t);
    t = Clock::now();
    thumb.UnsharpMask(1.0f, 0.7f, 3);
    s.sharpen += Seconds(t);
    t = Clock::now();
    std::vector<std::uint8_t> jpeg;
    thumb.SetJpegQuality(quality);
    thumb.Encode(jpeg, codecs::kTypeJpeg);
    s.encode += Seconds(t);
    t = Clock::now();
    catalog::ColourHistogram hist;
    catalog::MakeColourHistogram(hist, thumb);
    s.histogram += Seconds(t);
    t = Clock::now();
    CExifDateReader reader;
    reader.Read(path);
    s.exif += Seconds(t);
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const int count12 = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
  const int count2 = argc > 2 ? std::max(1, atoi(argv[2])) : 2000;
  const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
  char base[] = "/tmp/morvu_import_bench_XXXXXX";
  if (mkdtemp(base) == nullptr) return 1;
  const std::string root = std::string(base) + "/";
  res::LoadMessageStrings();
  platform::ScriptedResponder quiet;  // no message may block the run

  std::vector<Folder> folders = {{"12 MP", 4000, 3000, count12, root + "photos12/", {}},
                                 {"2 MP", 1600, 1200, count2, root + "photos2/", {}}};
  std::printf("generating %d + %d pictures in %s ...\n", count12, count2, base);
  const auto gen = Clock::now();
  int first = 0;
  for (Folder& f : folders) {
    if (!Generate(f, first)) return 1;
    first += f.count;
  }
  std::printf("generated in %.1f s\n\n", Seconds(gen));

  catalog::ImportSettings settings;
  settings.m_JPEGQUALITY = 90;
  settings.m_TIMESTAMP_OK = 0;
  std::printf("%-6s %6s %9s %10s %10s %10s %10s %8s %8s\n", "photos", "files", "MB", "bare ms",
              "read+bare", "import ms", "pics/s", "ratio", "ratio(r)");
  bool ok = true;
  for (Folder& f : folders) {
    // Bare decodes and imports alternate, and each figure is the best of its
    // rounds, so a machine busy with other work skews the ratio less.
    double bare = 1e300, read_and_bare = 1e300, seconds = 1e300, megabytes = 0;
    catalog::ImportResult result;
    for (int round = 0; round < rounds; ++round) {
      // The first round also warms the page cache.
      double b = 0, rb = 0;
      megabytes = 0;
      std::vector<std::uint8_t> pixels;
      for (const std::string& path : f.files) {
        const auto t0 = Clock::now();
        const auto bytes = platform::ReadFileBytes(path);
        if (!bytes) return 1;
        megabytes += bytes->size() / 1e6;
        int w = 0, h = 0;
        ReadJpegSizeFromBytes(bytes->data(), bytes->size(), w, h);
        const auto t1 = Clock::now();
        ok &= BareScaledDecode(*bytes, PreviewJpegScale(std::max(w, h)), pixels);
        b += Seconds(t1);
        rb += Seconds(t0);
      }
      bare = std::min(bare, b);
      read_and_bare = std::min(read_and_bare, rb);

      const std::string catalogue =
          root + "catalogue_" + std::to_string(f.width) + "_" + std::to_string(round) + "/";
      std::filesystem::create_directories(catalogue);
      catalog::CPictureDb db;
      db.SetFolder(catalogue);
      if (!db.CreateFiles() || !db.Connect()) return 1;
      catalog::CImageImport import(db, settings);
      const auto t = Clock::now();
      const catalog::ImportResult r = import.ImageAddFolders(f.path, nullptr);
      const double s = Seconds(t);
      ok &= r.m_Stored == f.count && db.GetRecordCount() == f.count;
      db.Close();
      std::filesystem::remove_all(catalogue);
      if (s < seconds) {
        seconds = s;
        result = r;
      }
    }

    const double per_bare = bare / f.count * 1000, per_read = read_and_bare / f.count * 1000;
    const double per_import = seconds / f.count * 1000;
    std::printf("%-6s %6d %9.1f %10.2f %10.2f %10.2f %10.1f %8.3f %8.3f\n", f.label, f.count, megabytes,
                per_bare, per_read, per_import, f.count / seconds, per_import / per_bare,
                per_import / per_read);
    std::printf("       thumbnail pass %.2f s, stored %d, failed %d\n", result.m_LastOpSeconds,
                result.m_Stored, result.m_Failed);
  }
  std::printf("\nbest of %d rounds; ratio = import ms / bare decode ms per picture (target <= 1.25);\n"
              "ratio(r) counts the file read in the floor\n\n", rounds);

  std::printf("where one picture's time goes (ms per picture)\n");
  std::printf("%-6s %8s %8s %8s %8s %8s %8s %8s\n", "photos", "read", "decode", "resample", "sharpen",
              "encode", "histo", "exif");
  for (const Folder& f : folders) {
    const Stages s = MeasureStages(f, settings.m_JPEGQUALITY);
    const double k = 1000.0 / f.count;
    std::printf("%-6s %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f\n", f.label, s.read * k, s.decode * k,
                s.resample * k, s.sharpen * k, s.encode * k, s.histogram * k, s.exif * k);
  }

  std::filesystem::remove_all(base);
  if (!ok) std::printf("\nSOME PICTURES WERE NOT IMPORTED\n");
  return ok ? 0 : 1;
}

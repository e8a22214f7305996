// Import cost: generated folders of photograph-like JPEGs with EXIF dates,
// baseline and progressive, of 2, 12 and 24 megapixels, imported into a fresh
// catalogue. The first table sets the import's CPU time per picture (one
// worker) against the bare scaled libjpeg decode of the same files from memory,
// measured in the same run; the second times an import of 500 photographs with
// the decoding pool against the same import with one worker and shows the
// peak memory of each; the third splits one picture's work into its stages.
// Page caches are warm: every file is read once before timing.
// Run: build/bench/import_bench [files_per_folder_scale rounds pool_photos pool_workers]
//   (use a Release build; each figure is the best of `rounds`, 3 by default;
//   pool_workers 0 is the import's own choice, one a core up to 16)
#include <malloc.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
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
#include "platform/machine.h"
#include "res/message_texts.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

using benchphoto::BareScaledDecode;

struct Folder {
  const char* label;
  bool progressive;
  int width, height, count;
  std::string path;
  std::vector<std::string> files;
};

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// A line of /proc/self/status in megabytes ("VmRSS:", "VmHWM:").
double StatusMb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == field) {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
  }
  return 0;
}

// Samples the resident memory while it lives; Peak() is the most above the
// start, in megabytes (freed memory is given back to the system first).
class PeakMemory {
 public:
  PeakMemory() : start_((malloc_trim(0), StatusMb("VmRSS:"))), sampler_([this] {
      while (!done_) {
        peak_ = std::max(peak_.load(), StatusMb("VmRSS:"));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }) {}
  ~PeakMemory() { Stop(); }
  double Stop() {
    done_ = true;
    if (sampler_.joinable()) sampler_.join();
    return std::max(0.0, peak_ - start_);
  }

 private:
  const double start_;
  std::atomic<double> peak_{0};
  std::atomic<bool> done_{false};
  std::thread sampler_;
};

// Writes the folder's pictures on all cores; each picture has its own noise and
// date; `progressive_every` n makes every n-th file progressive (0: as the folder says).
bool Generate(Folder& f, int first_index, int progressive_every = 0) {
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
            benchphoto::MakePhotoJpeg(f.width, f.height, static_cast<std::uint32_t>(first_index + i), 90,
                                      progressive_every > 0 ? i % progressive_every == 0 : f.progressive),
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

// One import of the folder into a new catalogue: wall and CPU seconds, peak memory.
struct ImportRun {
  double wall = 0, cpu = 0, peak_mb = 0;
  catalog::ImportResult result;
};

bool RunImport(const Folder& f, const std::string& catalogue, catalog::PoolLimits limits, ImportRun& run) {
  std::filesystem::create_directories(catalogue);
  catalog::ImportSettings settings;
  settings.m_JPEGQUALITY = 90;
  catalog::CPictureDb db;
  db.SetFolder(catalogue);
  if (!db.CreateFiles() || !db.Connect()) return false;
  catalog::CImageImport import(db, settings);
  import.SetPoolLimits(limits);
  PeakMemory peak;
  const double cpu = CpuSeconds();
  const auto t = Clock::now();
  run.result = import.ImageAddFolders(f.path, nullptr);
  run.wall = Seconds(t);
  run.cpu = CpuSeconds() - cpu;
  run.peak_mb = peak.Stop();
  const bool ok = run.result.m_Stored == f.count && db.GetRecordCount() == f.count;
  db.Close();
  std::filesystem::remove_all(catalogue);
  return ok;
}

// CPU seconds of the bare scaled decodes of the folder's files, read beforehand.
double BareCpu(const Folder& f, bool& ok) {
  std::vector<std::vector<std::uint8_t>> files;
  for (const std::string& path : f.files) files.push_back(platform::ReadFileBytes(path).value_or(std::vector<std::uint8_t>{}));
  std::vector<std::uint8_t> pixels;
  const double cpu = CpuSeconds();
  for (const auto& bytes : files) {
    int w = 0, h = 0;
    ReadJpegSizeFromBytes(bytes.data(), bytes.size(), w, h);
    ok &= BareScaledDecode(bytes, PreviewJpegScale(std::max(w, h)), pixels);
  }
  return CpuSeconds() - cpu;
}

}  // namespace

int main(int argc, char** argv) {
  const double scale = argc > 1 ? std::max(0.1, atof(argv[1])) : 1.0;
  const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
  const int pool_photos = argc > 3 ? std::max(1, atoi(argv[3])) : 500;
  const int pool_workers = argc > 4 ? std::max(0, atoi(argv[4])) : 0;
  // Large blocks come straight from the system and go back when freed, so the
  // resident size follows what is live and the peak figures mean something.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  char base[] = "/tmp/morvu_import_bench_XXXXXX";
  if (mkdtemp(base) == nullptr) return 1;
  const std::string root = std::string(base) + "/";
  res::LoadMessageStrings();
  platform::ScriptedResponder quiet;  // no message may block the run

  const auto count = [&](int n) { return std::max(1, static_cast<int>(n * scale)); };
  std::vector<Folder> folders = {
      {"2 MP", false, 1600, 1200, count(60), root + "b2/", {}},
      {"2 MP", true, 1600, 1200, count(60), root + "p2/", {}},
      {"12 MP", false, 4000, 3000, count(16), root + "b12/", {}},
      {"12 MP", true, 4000, 3000, count(16), root + "p12/", {}},
      {"24 MP", false, 6000, 4000, count(8), root + "b24/", {}},
      {"24 MP", true, 6000, 4000, count(8), root + "p24/", {}},
  };
  // The pool's folder: 6 MP photographs, one in three progressive.
  Folder shoot{"6 MP", false, 3000, 2000, pool_photos, root + "shoot/", {}};
  std::printf("generating pictures in %s ...\n", base);
  const auto gen = Clock::now();
  int first = 0;
  for (Folder& f : folders) {
    if (!Generate(f, first)) return 1;
    first += f.count;
  }
  if (!Generate(shoot, first, 3)) return 1;
  std::printf("generated in %.1f s\n\n", Seconds(gen));

  bool ok = true;
  std::printf("CPU per picture, one worker (ms); ratio = import / bare scaled decode (target <= 0.7 over the set)\n");
  std::printf("%-6s %-12s %6s %10s %10s %8s\n", "photos", "kind", "files", "bare", "import", "ratio");
  double sum_bare[2] = {0, 0}, sum_import[2] = {0, 0};
  for (Folder& f : folders) {
    double bare = 1e300, cpu = 1e300;
    for (int round = 0; round < rounds; ++round) {
      bare = std::min(bare, BareCpu(f, ok));
      ImportRun run;
      ok &= RunImport(f, root + "catalogue/", {1, 0}, run);
      cpu = std::min(cpu, run.cpu);
    }
    sum_bare[f.progressive] += bare;
    sum_import[f.progressive] += cpu;
    std::printf("%-6s %-12s %6d %10.2f %10.2f %8.3f\n", f.label, f.progressive ? "progressive" : "baseline",
                f.count, bare / f.count * 1000, cpu / f.count * 1000, cpu / bare);
  }
  std::printf("%-19s %6s %10.2f s %8s %8.3f\n", "all baseline", "", sum_import[0], "", sum_import[0] / sum_bare[0]);
  std::printf("%-19s %6s %10.2f s %8s %8.3f\n", "all progressive", "", sum_import[1], "", sum_import[1] / sum_bare[1]);
  std::printf("%-19s %6s %10.2f s %8s %8.3f\n\n", "the whole set", "", sum_import[0] + sum_import[1], "",
              (sum_import[0] + sum_import[1]) / (sum_bare[0] + sum_bare[1]));

  {
    ImportRun one, pooled;
    double best_one = 1e300, best_pool = 1e300;
    for (int round = 0; round < rounds; ++round) {
      ImportRun a, b;
      ok &= RunImport(shoot, root + "catalogue/", {1, 0}, a);
      ok &= RunImport(shoot, root + "catalogue/", {pool_workers, 0}, b);
      if (a.wall < best_one) best_one = a.wall, one = a;
      if (b.wall < best_pool) best_pool = b.wall, pooled = b;
    }
    const int workers = std::clamp(pool_workers > 0 ? pool_workers : platform::CoreCount(), 1, catalog::kMaxPoolWorkers);
    std::printf("import of %d photographs (%s, one in three progressive) on %d cores\n", shoot.count, shoot.label,
                platform::CoreCount());
    std::printf("%-10s %8s %10s %10s %10s\n", "workers", "wall s", "cpu s", "pics/s", "peak +MB");
    std::printf("%-10d %8.2f %10.2f %10.1f %10.0f\n", 1, one.wall, one.cpu, shoot.count / one.wall, one.peak_mb);
    std::printf("%-10d %8.2f %10.2f %10.1f %10.0f\n", workers, pooled.wall, pooled.cpu, shoot.count / pooled.wall,
                pooled.peak_mb);
    std::printf("wall ratio pool / one worker %.3f (target <= 0.2 on 8 cores)\n\n", pooled.wall / one.wall);
  }

  std::printf("where one picture's time goes (ms per picture)\n");
  std::printf("%-6s %-12s %8s %8s %8s %8s %8s %8s %8s\n", "photos", "kind", "read", "decode", "resample",
              "sharpen", "encode", "histo", "exif");
  for (const Folder& f : folders) {
    const Stages st = MeasureStages(f, 90);
    const double k = 1000.0 / f.count;
    std::printf("%-6s %-12s %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f\n", f.label,
                f.progressive ? "progressive" : "baseline", st.read * k, st.decode * k, st.resample * k,
                st.sharpen * k, st.encode * k, st.histogram * k, st.exif * k);
  }

  std::filesystem::remove_all(base);
  if (!ok) std::printf("\nSOME PICTURES WERE NOT IMPORTED\n");
  return ok ? 0 : 1;
}

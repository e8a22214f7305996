// The catalogue at 10,000, 100,000 and 1,000,000 records. Each size runs in a
// child process of its own (so its memory high-water mark is its own) over a
// synthetic catalogue built through CPictureDb in a temporary folder: paths of
// 60 to 70 bytes over 1000 folders, keywords on a third of the records, titles
// on 5%, random times, sizes, ratings, open counts and colour histograms, and
// one real 128 x 128 JPEG thumbnail (made with KitImage) as every payload.
//
// Measured per size: the appends that build it, Flush (first and steady), the
// exit Close, Connect, each sort order cold (from a shuffled order), skipped
// and re-sorted after a save, sorted path look-ups, appends and middle inserts
// into the full catalogue, deleting one by one and 1% / 10% at once,
// compaction and the CSV export; the memory high-water mark of each phase.
// Baselines measured in the same run: reading the set's files with read(2)
// (against Connect) and writing and fsyncing the same bytes (against Flush).
// The summary sets each figure against its target and flags any user action
// that grows faster than N log N from 100k to 1M. Two further tables split
// Connect by file (Connect with side files moved away, one more each time: a
// difference of best-of-five timings, so a small share can come out negative
// on a busy machine) and Flush into making each file's pieces and the writing.
// Memory is the resident high-water mark (VmHWM, reset to the resident size
// before each phase through /proc/self/clear_refs) over the resident size.
//
//   catalog_bench                  10k, 100k and 1M records
//   catalog_bench --quick          10k only
//   catalog_bench --sizes N[,N..]  the given sizes
//   catalog_bench --keep           leaves the temporary folders in place
// Use a Release build. Each size needs about 7 KB of disk per record, twice
// over during compaction (≈ 14 GB at 1M), and about 0.5 KB of memory per record.
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "catalog/compaction.h"
#include "catalog/csv_exchange.h"
#include "catalog/index_file.h"
#include "catalog/picture_db.h"
#include "catalog/side_files.h"
#include "imaging/codecs/codec.h"
#include "imaging/kit_image.h"
#include "photo_jpeg.h"
#include "platform/dialogs.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// ---- memory -----------------------------------------------------------------

// A field of /proc/self/status in bytes ("VmHWM", "VmRSS"); 0 when unknown.
std::int64_t StatusBytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t len = std::strlen(field);
  while (std::getline(in, line)) {
    if (line.compare(0, len, field) == 0 && line.size() > len && line[len] == ':') {
      return std::atoll(line.c_str() + len + 1) * 1024;
    }
  }
  return 0;
}

// Starts a new high-water mark at the current resident size (Linux's
// clear_refs value 5); false where the kernel does not offer it.
bool ResetHighWaterMark() {
  const int fd = open("/proc/self/clear_refs", O_WRONLY);
  if (fd < 0) return false;
  const bool ok = write(fd, "5", 1) == 1;
  close(fd);
  return ok;
}

// ---- results ------------------------------------------------------------------

// One figure of one size, as the child hands it to the parent.
struct Figures {
  std::map<std::string, double> values;
  void Set(const std::string& key, double v) { values[key] = v; }
  double Get(const std::string& key) const {
    const auto it = values.find(key);
    return it == values.end() ? NAN : it->second;
  }
  bool Has(const std::string& key) const { return values.count(key) != 0; }
};

bool WriteFigures(const Figures& f, const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return false;
  for (const auto& [key, v] : f.values) std::fprintf(out, "%s\t%.17g\n", key.c_str(), v);
  return std::fclose(out) == 0;
}

bool ReadFigures(const std::string& path, Figures& f) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) f.Set(line.substr(0, tab), std::strtod(line.c_str() + tab + 1, nullptr));
  }
  return !f.values.empty();
}

// ---- file baselines ---------------------------------------------------------

// The catalogue's set: what Connect reads and Flush writes.
const char* const kSetFiles[] = {catalog::kIndexFileName, catalog::kKeywordFileName,
                                 catalog::kFileNameFileName, catalog::kTitleFileName,
                                 catalog::kColourFileName};

std::int64_t FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

std::int64_t SetBytes(const std::string& folder) {
  std::int64_t total = 0;
  for (const char* name : kSetFiles) total += std::max<std::int64_t>(0, FileSize(folder + name));
  return total;
}

// Reads each set file whole with read(2) into a buffer of its size, as a
// loader that knows nothing of the format would. -1 on an error.
double ReadSetSeconds(const std::string& folder) {
  const auto start = Clock::now();
  for (const char* name : kSetFiles) {
    const int fd = open((folder + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0) {
      close(fd);
      return -1;
    }
    // Not zero-filled: the bytes are only what read(2) puts there.
    const auto size = static_cast<std::size_t>(st.st_size);
    std::unique_ptr<char[]> buf(new char[size]);
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = read(fd, buf.get() + done, size - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(fd);
    if (done != size) return -1;
  }
  return Seconds(start);
}

// Writes `contents` (the set files' bytes) to new files in `folder` and
// fsyncs each, then removes them. -1 on an error.
double WriteSyncSeconds(const std::string& folder, const std::vector<std::vector<char>>& contents) {
  const auto start = Clock::now();
  bool ok = true;
  for (std::size_t i = 0; i < contents.size() && ok; ++i) {
    const std::string path = folder + "baseline_" + std::to_string(i) + ".tmp";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    std::size_t done = 0;
    while (done < contents[i].size()) {
      const ssize_t n = write(fd, contents[i].data() + done, contents[i].size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ok = done == contents[i].size() && fsync(fd) == 0;
    close(fd);
  }
  const double s = Seconds(start);
  for (std::size_t i = 0; i < contents.size(); ++i)
    unlink((folder + "baseline_" + std::to_string(i) + ".tmp").c_str());
  return ok ? s : -1;
}

// Drops the set files' pages from the page cache (they are clean: the save
// synced them), so the next read comes from the disk. False when refused.
bool DropSetFromCache(const std::string& folder) {
  bool ok = true;
  for (const char* name : kSetFiles) {
    const int fd = open((folder + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ok = fdatasync(fd) == 0 && posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0 && ok;
    close(fd);
  }
  return ok;
}

std::vector<std::vector<char>> LoadSet(const std::string& folder) {
  std::vector<std::vector<char>> out;
  for (const char* name : kSetFiles) {
    std::ifstream in(folder + name, std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

// ---- the synthetic catalogue --------------------------------------------------

// The one thumbnail payload: a photograph-like picture shrunk to 128 x 128
// and encoded by KitImage as the catalogue stores thumbnails.
std::vector<std::uint8_t> MakeThumbnailPayload() {
  // Made at its final size, so it keeps a photograph's fine detail (a thumbnail
  // shrunk from this generator's smooth gradients would be unrealistically small).
  const std::vector<std::uint8_t> photo = benchphoto::MakePhotoJpeg(128, 128, 4242, 100);
  KitImage image;
  std::vector<std::uint8_t> out;
  if (!image.Decode(photo, codecs::kTypeJpeg) || !image.Encode(out, codecs::kTypeJpeg)) {
    out.clear();
  }
  return out;
}

const char* const kWords[] = {"family", "holiday", "beach", "mountain", "birthday", "garden",
                              "cat",    "dog",     "city",  "night",    "snow",     "wedding",
                              "train",  "friends", "sea",   "sunset",   "forest",   "school"};
const char* const kExtensions[] = {".JPG", ".JPG", ".JPG", ".jpg", ".jpeg", ".png", ".tif", ".gif"};

struct Generator {
  std::mt19937_64 rng{20240611};
  std::vector<std::string> folders;

  Generator() {
    // 1000 folders of about 48 bytes: year, date and an event name.
    std::uniform_int_distribution<int> year(2004, 2025), month(1, 12), day(1, 28), word(0, 17);
    char buf[160];
    for (int f = 0; f < 1000; ++f) {
      const int y = year(rng);
      std::snprintf(buf, sizeof buf, "/home/morvu/Pictures/%d/%d-%02d-%02d %s %03d/", y, y,
                    month(rng), day(rng), kWords[word(rng)], f);
      folders.emplace_back(buf);
    }
  }

  // Record i; its path is unique (the number is i).
  catalog::DbRecord Make(int i, std::size_t payload_size) {
    catalog::DbRecord r;
    std::uniform_int_distribution<int> folder(0, 999), ext(0, 7), word(0, 17), count(1, 3);
    char name[64];
    std::snprintf(name, sizeof name, "IMG_%07d%s", i, kExtensions[ext(rng)]);
    r.m_Path = folders[static_cast<std::size_t>(folder(rng))] + name;
    r.m_Kind = catalog::kKindPicture;
    r.m_DataLength = static_cast<std::uint16_t>(payload_size);
    r.m_Time = static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(
        1'070'000'000, 1'750'000'000)(rng));
    r.m_FileSize = std::uniform_int_distribution<std::uint32_t>(200'000, 14'000'000)(rng);
    static const std::uint16_t kSides[][2] = {{4000, 3000}, {3000, 4000}, {6000, 4000},
                                              {1920, 1080}, {4032, 3024}, {800, 600}};
    const auto& side = kSides[rng() % 6];
    r.m_Width = side[0];
    r.m_Height = side[1];
    r.m_Scale = 1.0f;
    if (rng() % 4 == 0) r.m_OffsetX = static_cast<float>(rng() % 1000) / 100.0f;
    r.m_OpenCount = static_cast<std::uint16_t>(rng() % 3 == 0 ? rng() % 50 : 0);
    r.SetRating(static_cast<int>(rng() % 6));
    if (rng() % 3 == 0) {
      const int n = count(rng);
      for (int k = 0; k < n; ++k) r.m_Keywords.emplace_back(kWords[word(rng)]);
    }
    if (rng() % 20 == 0) r.m_Title = std::string("A day at the ") + kWords[word(rng)] + " " + std::to_string(i);
    // A histogram of 16384 pixels in each of its three groups of 16 bins.
    for (int g = 0; g < 3; ++g) {
      int left = 16384;
      for (int b = 0; b < 16; ++b) {
        const int v = b == 15 ? left : static_cast<int>(rng() % static_cast<std::uint64_t>(left / 4 + 1));
        r.m_Histogram.m_Counts[static_cast<std::size_t>(g * 16 + b)] = static_cast<std::uint16_t>(v);
        left -= v;
      }
    }
    r.m_Score = static_cast<std::int32_t>(rng() % catalog::SCORE_NOT_SIMILAR);
    return r;
  }
};

// ---- one size -----------------------------------------------------------------

struct SortCase {
  const char* name;
  std::function<bool(catalog::CPictureDb&)> sort;
};

std::vector<SortCase> SortCases() {
  using catalog::CPictureDb;
  return {
      {"placed time", [](CPictureDb& d) { return d.SortByPlacedTime(); }},
      {"time", [](CPictureDb& d) { return d.SortByTime(); }},
      {"path", [](CPictureDb& d) { return d.SortByPath(); }},
      {"open count", [](CPictureDb& d) { return d.SortByOpenCount(); }},
      {"time descending", [](CPictureDb& d) { return d.SortByTimeDescending(); }},
      {"score", [](CPictureDb& d) { return d.SortByScore(); }},
      {"rating", [](CPictureDb& d) { return d.SortByRating(true); }},
      {"file size", [](CPictureDb& d) { return d.SortByFileSize(true); }},
      {"pixel count", [](CPictureDb& d) { return d.SortByPixelCount(true); }},
      {"extension", [](CPictureDb& d) { return d.SortByExtension(true); }},
      {"aspect ratio", [](CPictureDb& d) { return d.SortByAspectRatio(true); }},
  };
}

// Counts the messages the catalogue shows, and prints the first few.
struct QuietResponder : platform::ScriptedResponder {
  int shown = 0;
  platform::MsgAnswer Message(const platform::MessageRequest& req) override {
    if (++shown <= 5) std::fprintf(stderr, "  [message] %s\n", req.text.c_str());
    return platform::ScriptedResponder::Message(req);
  }
};

struct Phase {
  Figures& f;
  std::string key;
  Clock::time_point start;
  Phase(Figures& figures, std::string k) : f(figures), key(std::move(k)) {
    ResetHighWaterMark();
    f.Set("rss_before." + key, static_cast<double>(StatusBytes("VmRSS")));
    start = Clock::now();
  }
  double Stop() {
    const double s = Seconds(start);
    f.Set("time." + key, s);
    f.Set("hwm." + key, static_cast<double>(StatusBytes("VmHWM")));
    return s;
  }
};

template <typename Fn>
double Best(int rounds, Fn fn) {
  double best = INFINITY;
  for (int i = 0; i < rounds; ++i) best = std::min(best, fn());
  return best;
}

bool Fail(const char* what) {
  std::fprintf(stderr, "  FAILED: %s\n", what);
  return false;
}

// Runs every phase for `n` records in `root`; false at the first failure.
bool RunSize(int n, const std::string& root, Figures& f) {
  QuietResponder responder;
  const std::string folder = root + "cat/";
  mkdir(folder.c_str(), 0755);
  const std::vector<std::uint8_t> payload = MakeThumbnailPayload();
  if (payload.empty()) return Fail("thumbnail payload");
  f.Set("payload_bytes", static_cast<double>(payload.size()));
  f.Set("rss_start", static_cast<double>(StatusBytes("VmRSS")));

  catalog::CPictureDb db;
  db.SetFolder(folder);
  if (!db.CreateFiles() || !db.Connect()) return Fail("create and connect an empty catalogue");

  // Build: n appends in random path order.
  Generator gen;
  double path_bytes = 0;
  {
    Phase p(f, "build");
    for (int i = 0; i < n; ++i) {
      const catalog::DbRecord r = gen.Make(i, payload.size());
      path_bytes += static_cast<double>(r.m_Path.size());
      if (!db.AddData(r.m_Path, payload, r, r.m_Width, r.m_Height, 128, 128, -1, false))
        return Fail("AddData while building");
    }
    p.Stop();
  }
  f.Set("path_bytes_avg", path_bytes / n);
  {
    Phase p(f, "flush_first");  // also writes back the data file's blocks
    if (!db.Flush()) return Fail("first Flush");
    p.Stop();
  }
  f.Set("data_bytes", static_cast<double>(FileSize(folder + catalog::kDataFileName)));
  f.Set("set_bytes", static_cast<double>(SetBytes(folder)));
  for (std::size_t k = 0; k < std::size(kSetFiles); ++k)
    f.Set("file_bytes." + std::to_string(k), static_cast<double>(FileSize(folder + kSetFiles[k])));

  // Steady Flush against writing and syncing the same bytes.
  {
    const std::vector<std::vector<char>> contents = LoadSet(folder);
    double flush = INFINITY, write_sync = INFINITY;
    for (int round = 0; round < 3; ++round) {
      db.SetScore(round, round);  // a change, as a user would make
      const auto start = Clock::now();
      if (!db.Flush()) return Fail("Flush");
      flush = std::min(flush, Seconds(start));
      const double w = WriteSyncSeconds(folder, contents);
      if (w < 0) return Fail("write and sync baseline");
      write_sync = std::min(write_sync, w);
    }
    f.Set("time.flush", flush);
    f.Set("time.write_sync_baseline", write_sync);
    // Flush's in-memory part: making each file's pieces, handed to a sink
    // that only counts them (best of three).
    const std::vector<catalog::DbRecord>& recs = db.Records();
    const catalog::DbFileHeader header = catalog::DbFileHeader::NewIndex();
    std::size_t sink = 0;
    const catalog::PieceSink count = [&sink](std::string_view piece) {
      sink += piece.size();
      return true;
    };
    const std::function<void()> encoders[] = {
        [&] { catalog::WriteIndexFile(header, recs, count); },
        [&] { catalog::WriteKeywordFile(recs, count); },
        [&] { catalog::WriteFileNameFile(recs, count); },
        [&] { catalog::WriteTitleFile(recs, count); },
        [&] { catalog::WriteColourFile(recs, count); },
    };
    for (std::size_t k = 0; k < std::size(encoders); ++k) {
      f.Set("encode." + std::to_string(k), Best(3, [&] {
              const auto start = Clock::now();
              encoders[k]();
              return Seconds(start);
            }));
    }
    if (sink == 0) return Fail("encoders");
  }

  // The exit Close from a time order: path restore, path sort, duplicates, save.
  db.SortByTime();
  {
    Phase p(f, "close");
    if (!db.Close()) return Fail("Close");
    p.Stop();
  }
  malloc_trim(0);

  // Connect against reading the same files' bytes: warm (the pages cached, as
  // right after a save) and cold (the set's pages dropped from the cache first).
  // Each the best of three, the baseline and Connect interleaved; Close between
  // rounds so that every Connect starts from an empty catalogue.
  {
    double connect = INFINITY, read_bytes = INFINITY, cold_connect = INFINITY,
           cold_read = INFINITY, hwm = 0, rss_before = 0;
    bool cold_ok = true;
    for (int round = 0; round < 6; ++round) {
      const bool cold = round >= 3;
      if (round > 0) {
        if (!db.Close()) return Fail("Close between connects");
        malloc_trim(0);
      }
      if (cold) cold_ok = DropSetFromCache(folder) && cold_ok;
      const double r = ReadSetSeconds(folder);
      if (r < 0) return Fail("read baseline");
      (cold ? cold_read : read_bytes) = std::min(cold ? cold_read : read_bytes, r);
      if (cold) cold_ok = DropSetFromCache(folder) && cold_ok;
      ResetHighWaterMark();
      rss_before = static_cast<double>(StatusBytes("VmRSS"));
      const auto start = Clock::now();
      if (!db.Connect()) return Fail("Connect");
      const double c = Seconds(start);
      (cold ? cold_connect : connect) = std::min(cold ? cold_connect : connect, c);
      hwm = std::max(hwm, static_cast<double>(StatusBytes("VmHWM")) - rss_before);
      if (db.GetRecordCount() != n) return Fail("Connect loaded a different count");
    }
    f.Set("time.connect", connect);
    f.Set("time.read_baseline", read_bytes);
    if (cold_ok) {
      f.Set("time.connect_cold", cold_connect);
      f.Set("time.read_baseline_cold", cold_read);
    }
    f.Set("rss_before.connect", rss_before);
    f.Set("hwm.connect", rss_before + hwm);
    f.Set("rss_after.connect", static_cast<double>(StatusBytes("VmRSS")));
  }

  // Where Connect's time goes: Connect again with side files moved away, one
  // more each time (the index alone last). Connect answers from a connected
  // catalogue without saving, and the files are put back before any save.
  // Each figure includes freeing what the Connect before it loaded (the same
  // files), so the difference between two is one file's load and free.
  {
    std::vector<std::string> moved;
    bool ok = true;
    auto best_connect = [&]() {
      double best = INFINITY;
      for (int round = 0; round < 5 && ok; ++round) {
        const auto start = Clock::now();
        ok = db.Connect();
        best = std::min(best, Seconds(start));
      }
      return best;
    };
    f.Set("connect_upto.4", best_connect());
    for (std::size_t k = std::size(kSetFiles) - 1; k >= 1 && ok; --k) {
      const std::string name = kSetFiles[k];
      ok = rename((folder + name).c_str(), (folder + name + ".away").c_str()) == 0;
      if (!ok) break;
      moved.push_back(name);
      // The time with files 0..k-1.
      f.Set("connect_upto." + std::to_string(k - 1), best_connect());
    }
    for (const std::string& name : moved)
      if (rename((folder + name + ".away").c_str(), (folder + name).c_str()) != 0) ok = false;
    if (!ok || !db.Connect() || db.GetRecordCount() != n) return Fail("Connect breakdown");
  }

  // Sorts: cold from a shuffled order, then the skipping call, then again after
  // a save's re-sort flag (input already in order). Scores are not stored, so
  // random ones are set here; the score order then serves as the shuffle.
  {
    std::mt19937 rng(5);
    for (int i = 0; i < n; ++i)
      db.SetScore(i, static_cast<std::int32_t>(rng() % catalog::SCORE_NOT_SIMILAR));
    const std::vector<SortCase> cases = SortCases();
    for (const SortCase& c : cases) {
      const bool is_score = std::strcmp(c.name, "score") == 0;
      db.MarkResort();
      if (is_score) db.SortByTime(); else db.SortByScore();  // the scores are random
      const std::string key = std::string("sort.") + c.name;
      auto start = Clock::now();
      if (!c.sort(db)) return Fail("a cold sort skipped");
      f.Set(key + ".cold", Seconds(start));
      start = Clock::now();
      if (c.sort(db)) return Fail("a current sort did not skip");
      f.Set(key + ".skip", Seconds(start));
      db.MarkResort();
      start = Clock::now();
      c.sort(db);
      f.Set(key + ".resort", Seconds(start));
    }
  }

  // Path look-ups in path order: hits and misses.
  {
    db.SortByPath();
    const std::vector<catalog::DbRecord>& recs = db.Records();
    std::mt19937 rng(7);
    const int hits = std::min(n, 200000);
    std::vector<std::string> probes;
    probes.reserve(static_cast<std::size_t>(hits) * 2);
    for (int i = 0; i < hits; ++i) probes.push_back(recs[rng() % recs.size()].m_Path);
    for (int i = 0; i < hits; ++i) probes.push_back(recs[rng() % recs.size()].m_Path + "x");
    int found = 0;
    const auto start = Clock::now();
    for (const std::string& p : probes) found += db.FindPathSorted(p) >= 0 ? 1 : 0;
    const double s = Seconds(start);
    if (found != hits) return Fail("FindPathSorted missed a path or found a missing one");
    f.Set("lookup.per_second", static_cast<double>(probes.size()) / s);
    // The unsorted search walks the vector.
    const int linear = 50;
    const auto lstart = Clock::now();
    for (int i = 0; i < linear; ++i) found += db.FindPath(probes[static_cast<std::size_t>(hits + i)]) >= 0 ? 1 : 0;
    f.Set("lookup_linear.per_call", Seconds(lstart) / linear);
  }

  // A save in path order after the sorts: the records have moved, their path
  // and keyword strings have not, so the encoders walk the heap out of order
  // (as Close's save does after its path sort).
  {
    const auto start = Clock::now();
    if (!db.Flush()) return Fail("Flush in path order");
    f.Set("time.flush_scattered", Seconds(start));
    db.SortByPath();
  }

  // Close's other steps, timed alone here in path order (Close's own path
  // sort is the cold path sort above, and its save is a Flush).
  {
    auto start = Clock::now();
    db.RestorePaths();
    f.Set("time.restore_paths", Seconds(start));
    start = Clock::now();
    const int dropped = db.RemoveDuplicatePaths();
    f.Set("time.remove_duplicates", Seconds(start));
    if (dropped != 0) return Fail("RemoveDuplicatePaths dropped a unique path");
  }

  // Appends and middle inserts into the full catalogue.
  {
    // The first append after Connect also grows the vector (moving every record).
    const int appends = 1000;
    auto start = Clock::now();
    for (int i = 0; i < appends; ++i) {
      const catalog::DbRecord r = gen.Make(n + i, payload.size());
      if (!db.AddData(r.m_Path, payload, r, r.m_Width, r.m_Height, 128, 128, -1, false))
        return Fail("AddData append");
      if (i == 0) f.Set("time.append_first", Seconds(start));
    }
    f.Set("time.append_1000", Seconds(start));
    const int inserts = 100;
    start = Clock::now();
    for (int i = 0; i < inserts; ++i) {
      const catalog::DbRecord r = gen.Make(n + appends + i, payload.size());
      if (!db.AddData(r.m_Path, payload, r, r.m_Width, r.m_Height, 128, 128,
                      db.GetRecordCount() / 2, false))
        return Fail("AddData insert");
    }
    f.Set("insert_middle.per_call", Seconds(start) / inserts);
  }

  // Deletions: one by one (a bounded number, per call), then 1% and 10% at once.
  {
    std::mt19937 rng(11);
    const int singles = std::max(1, std::min(n / 100, 500));
    auto start = Clock::now();
    for (int i = 0; i < singles; ++i) {
      if (!db.DeleteRecord(static_cast<int>(rng() % static_cast<unsigned>(db.GetRecordCount()))))
        return Fail("DeleteRecord");
    }
    f.Set("delete_one.per_call", Seconds(start) / singles);
    for (const int percent : {1, 10}) {
      const int count = db.GetRecordCount();
      std::vector<int> doomed;
      for (int i = 0; i < count; ++i)
        if (static_cast<int>(rng() % 100) < percent) doomed.push_back(i);
      std::shuffle(doomed.begin(), doomed.end(), rng);
      Phase p(f, "delete_" + std::to_string(percent) + "pct");
      const int deleted = db.DeleteRecords(doomed);
      p.Stop();
      if (deleted != static_cast<int>(doomed.size())) return Fail("DeleteRecords count");
    }
    if (!db.Flush()) return Fail("Flush after deleting");
  }

  // Compaction of the data file (about a tenth of it dead now).
  {
    const double before = static_cast<double>(FileSize(folder + catalog::kDataFileName));
    Phase p(f, "compaction");
    if (!db.Compaction(nullptr, false)) return Fail("Compaction");
    p.Stop();
    f.Set("compaction.bytes_before", before);
    f.Set("compaction.bytes_after", static_cast<double>(FileSize(folder + catalog::kDataFileName)));
    // The old data file is kept as a backup; it is not needed here.
    unlink((folder + catalog::kDataFileName + catalog::kBackupSuffix).c_str());
  }

  // CSV export, then the exit Close again (from path order now).
  {
    const std::string csv = root + "export.csv";
    Phase p(f, "csv_export");
    if (!db.ExportCsv(csv)) return Fail("ExportCsv");
    p.Stop();
    f.Set("csv_bytes", static_cast<double>(FileSize(csv)));
    unlink(csv.c_str());
  }
  db.SortByTime();
  {
    Phase p(f, "close_final");
    if (!db.Close()) return Fail("final Close");
    p.Stop();
  }
  f.Set("messages", responder.shown);
  return true;
}

// ---- the report ---------------------------------------------------------------

std::string Human(double v, const char* unit) {
  char buf[64];
  if (std::isnan(v)) return "-";
  if (v < 0 && std::strcmp(unit, "s") == 0) return "-" + Human(-v, unit);
  if (std::strcmp(unit, "s") == 0) {
    if (v < 1e-6) std::snprintf(buf, sizeof buf, "%.0f ns", v * 1e9);
    else if (v < 1e-3) std::snprintf(buf, sizeof buf, "%.2f us", v * 1e6);
    else if (v < 1) std::snprintf(buf, sizeof buf, "%.2f ms", v * 1e3);
    else std::snprintf(buf, sizeof buf, "%.2f s", v);
  } else if (std::strcmp(unit, "B") == 0) {
    if (v < 1e4) std::snprintf(buf, sizeof buf, "%.0f B", v);
    else if (v < 1e7) std::snprintf(buf, sizeof buf, "%.1f KB", v / 1e3);
    else if (v < 1e10) std::snprintf(buf, sizeof buf, "%.1f MB", v / 1e6);
    else std::snprintf(buf, sizeof buf, "%.2f GB", v / 1e9);
  } else if (std::strcmp(unit, "/s") == 0) {
    std::snprintf(buf, sizeof buf, "%.3g /s", v);
  } else {
    std::snprintf(buf, sizeof buf, "%.2f", v);
  }
  return buf;
}

struct Row {
  std::string label;
  std::string key;
  const char* unit;
  // How the figure may grow with N for one user action: 2 for N log N, 1 for
  // N (whole-catalogue actions), 0 for a per-call figure that should stay flat
  // (log N); -1 not checked.
  int growth;
};

void PrintReport(const std::vector<int>& sizes, const std::vector<Figures>& all) {
  std::vector<Row> rows = {
      {"build: AddData appends (total)", "time.build", "s", 1},
      {"first Flush (data file written back)", "time.flush_first", "s", 1},
      {"Flush (steady)", "time.flush", "s", 1},
      {"  baseline: write + fsync the set", "time.write_sync_baseline", "s", -1},
      {"Close from time order (exit)", "time.close", "s", 2},
      {"  its save: Flush after sorting (heap scattered)", "time.flush_scattered", "s", 1},
      {"  its RestorePaths, alone", "time.restore_paths", "s", 1},
      {"  its RemoveDuplicatePaths, alone", "time.remove_duplicates", "s", 1},
      {"Connect", "time.connect", "s", 1},
      {"  baseline: read(2) the set", "time.read_baseline", "s", -1},
      {"Connect, set not in the page cache", "time.connect_cold", "s", 1},
      {"  baseline: read(2) the set, not cached", "time.read_baseline_cold", "s", -1},
  };
  for (const SortCase& c : SortCases()) {
    const std::string key = std::string("sort.") + c.name;
    rows.push_back({"sort " + std::string(c.name) + ", cold", key + ".cold", "s", 2});
    rows.push_back({"sort " + std::string(c.name) + ", after re-sort flag", key + ".resort", "s", 2});
    rows.push_back({"sort " + std::string(c.name) + ", skipped", key + ".skip", "s", 0});
  }
  const std::vector<Row> tail = {
      {"FindPathSorted look-ups", "lookup.per_second", "/s", -1},
      {"FindPath (unsorted walk), per call", "lookup_linear.per_call", "s", -1},
      {"AddData 1000 appends into the full catalogue", "time.append_1000", "s", 1},
      {"  of which the first append", "time.append_first", "s", 1},
      {"AddData insert in the middle, per call", "insert_middle.per_call", "s", -1},
      {"DeleteRecord one at a time, per call", "delete_one.per_call", "s", -1},
      {"DeleteRecords 1% at once", "time.delete_1pct", "s", 1},
      {"DeleteRecords 10% at once", "time.delete_10pct", "s", 1},
      {"Compaction", "time.compaction", "s", 1},
      {"CSV export", "time.csv_export", "s", 1},
      {"final Close (after compaction)", "time.close_final", "s", 2},
      {"index + side files", "set_bytes", "B", -1},
      {"data file", "data_bytes", "B", -1},
      {"CSV file", "csv_bytes", "B", -1},
  };
  rows.insert(rows.end(), tail.begin(), tail.end());
  rows.push_back({"thumbnail payload", "payload_bytes", "B", -1});
  rows.push_back({"average path", "path_bytes_avg", "B", -1});
  rows.push_back({"messages the catalogue showed", "messages", "", -1});

  std::printf("\n%-48s", "figure");
  for (int n : sizes) std::printf(" %14d", n);
  std::printf("\n");
  for (const Row& row : rows) {
    std::printf("%-48s", row.label.c_str());
    for (const Figures& f : all) std::printf(" %14s", Human(f.Get(row.key), row.unit).c_str());
    std::printf("\n");
  }

  // Connect's share per file: the difference between Connect with files
  // 0..k and with 0..k-1 (the index alone for k = 0).
  std::printf("\n%-30s", "Connect: time per file / size");
  for (int n : sizes) std::printf(" %22d", n);
  std::printf("\n");
  for (std::size_t k = 0; k < std::size(kSetFiles); ++k) {
    std::printf("  %-28s", kSetFiles[k]);
    for (const Figures& f : all) {
      const double upto = f.Get("connect_upto." + std::to_string(k));
      const double below = k == 0 ? 0.0 : f.Get("connect_upto." + std::to_string(k - 1));
      const double bytes = f.Get("file_bytes." + std::to_string(k));
      std::printf(" %22s", (Human(upto - below, "s") + " / " + Human(bytes, "B")).c_str());
    }
    std::printf("\n");
  }
  std::printf("\n%-30s", "Flush: making each file's pieces");
  for (int n : sizes) std::printf(" %22d", n);
  std::printf("\n");
  for (std::size_t k = 0; k < std::size(kSetFiles); ++k) {
    std::printf("  %-28s", kSetFiles[k]);
    for (const Figures& f : all) std::printf(" %22s", Human(f.Get("encode." + std::to_string(k)), "s").c_str());
    std::printf("\n");
  }
  std::printf("  %-28s", "writing (Flush - making)");
  for (const Figures& f : all) {
    double encode = 0;
    for (std::size_t k = 0; k < std::size(kSetFiles); ++k) encode += f.Get("encode." + std::to_string(k));
    std::printf(" %22s", Human(f.Get("time.flush") - encode, "s").c_str());
  }
  std::printf("\n");

  // Memory per record: Connect's peak over the process before it, and what
  // stays resident after it.
  std::printf("\n%-48s", "memory");
  for (int n : sizes) std::printf(" %14d", n);
  std::printf("\n");
  auto memory_row = [&](const char* label, const std::function<double(const Figures&, int)>& fn) {
    std::printf("%-48s", label);
    for (std::size_t i = 0; i < all.size(); ++i) std::printf(" %14s", Human(fn(all[i], sizes[i]), "B").c_str());
    std::printf("\n");
  };
  memory_row("peak during Connect, per record", [](const Figures& f, int n) {
    return (f.Get("hwm.connect") - f.Get("rss_before.connect")) / n;
  });
  memory_row("resident after Connect, per record", [](const Figures& f, int n) {
    return (f.Get("rss_after.connect") - f.Get("rss_before.connect")) / n;
  });
  memory_row("peak while building, per record", [](const Figures& f, int n) {
    return (f.Get("hwm.build") - f.Get("rss_start")) / n;
  });
  for (const char* phase : {"close", "compaction", "csv_export", "delete_10pct"}) {
    const std::string label = std::string("peak over resident, ") + phase + ", per record";
    memory_row(label.c_str(), [phase](const Figures& f, int n) {
      return std::max(0.0, f.Get(std::string("hwm.") + phase) - f.Get(std::string("rss_before.") + phase)) / n;
    });
  }
  memory_row("process high-water mark (total)", [](const Figures& f, int) {
    double m = 0;
    for (const auto& [key, v] : f.values)
      if (key.rfind("hwm.", 0) == 0) m = std::max(m, v);
    return m;
  });

  // Targets, on the largest size measured.
  const Figures& big = all.back();
  const int n = sizes.back();
  std::printf("\ntargets at %d records:\n", n);
  const double connect_ratio = big.Get("time.connect") / big.Get("time.read_baseline");
  const double flush_ratio = big.Get("time.flush") / big.Get("time.write_sync_baseline");
  std::printf("  Connect / read the set        %6.2f  (target <= 3)  %s\n", connect_ratio,
              connect_ratio <= 3 ? "ok" : "MISSED");
  const double cold_ratio = big.Get("time.connect_cold") / big.Get("time.read_baseline_cold");
  std::printf("  Connect / read, not cached    %6.2f  (target <= 3)  %s\n", cold_ratio,
              cold_ratio <= 3 ? "ok" : std::isnan(cold_ratio) ? "-" : "MISSED");
  std::printf("  Flush / write + fsync the set %6.2f  (target <= 2.5)  %s\n", flush_ratio,
              flush_ratio <= 2.5 ? "ok" : "MISSED");
  // Peak resident memory (VmHWM after a reset to the resident size) over the
  // resident size before Connect, per record.
  const double connect_peak = (big.Get("hwm.connect") - big.Get("rss_before.connect")) / n;
  std::printf("  peak memory during Connect    %6.0f B a record  (target <= 400 B)  %s\n", connect_peak,
              connect_peak <= 400 ? "ok" : "MISSED");
  const double path_sort = big.Get("sort.path.cold");
  std::printf("  path sort, cold               %s  (target < 0.6 s%s)  %s\n", Human(path_sort, "s").c_str(),
              n >= 1000000 ? "" : " at 1M", path_sort < 0.6 ? "ok" : "MISSED");
  double worst = 0;
  std::string worst_name;
  for (const SortCase& c : SortCases()) {
    for (const char* kind : {".cold", ".resort"}) {
      const double s = big.Get(std::string("sort.") + c.name + kind);
      if (s > worst) {
        worst = s;
        worst_name = std::string(c.name) + kind;
      }
    }
  }
  std::printf("  slowest sort %-24s %s  (target < 1 s%s)  %s\n", worst_name.c_str(),
              Human(worst, "s").c_str(), n >= 1000000 ? "" : " at 1M", worst < 1 ? "ok" : "MISSED");

  // Growth from the second largest to the largest size.
  if (all.size() >= 2) {
    const Figures& small = all[all.size() - 2];
    const double m = sizes[sizes.size() - 2];
    const double ratio_n = n / m;
    const double ratio_nlogn = ratio_n * std::log(static_cast<double>(n)) / std::log(m);
    std::printf("\ngrowth from %d to %d records (N x%.0f, N log N x%.1f); flagged when a figure\n"
                "grows more than twice as fast as its allowed class:\n",
                static_cast<int>(m), n, ratio_n, ratio_nlogn);
    int flagged = 0;
    for (const Row& row : rows) {
      if (row.growth < 0) continue;
      const double a = small.Get(row.key), b = big.Get(row.key);
      if (!(a > 0) || !(b > 0)) continue;
      const double allowed = row.growth == 2 ? ratio_nlogn : row.growth == 1 ? ratio_nlogn : 1.0;
      const double g = b / a;
      // Tiny figures are noise; a per-call figure may grow with log N and the cache.
      const bool tiny = b < (row.growth == 0 ? 1e-5 : 1e-3);
      const bool flag = !tiny && g > 2 * allowed * (row.growth == 0 ? 2 : 1);
      if (flag) {
        ++flagged;
        std::printf("  %-46s x%.1f  ABOVE %s\n", row.label.c_str(), g,
                    row.growth == 0 ? "O(log N) per call" : "O(N log N)");
      }
    }
    // One-at-a-time calls that cost O(N) each make a K-item action O(K N).
    for (const char* key : {"insert_middle.per_call", "delete_one.per_call", "lookup_linear.per_call"}) {
      const double g = big.Get(key) / small.Get(key);
      if (g > 3) {
        std::printf("  %-46s x%.1f  O(N) per call: an action over K items costs O(K N)\n", key, g);
      }
    }
    if (flagged == 0) std::printf("  no whole-catalogue action grows faster than N log N\n");
  }
}

void RemoveTree(const std::string& root) {
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quick") {
      sizes = {10000};
    } else if (arg == "--keep") {
      keep = true;
    } else if (arg == "--sizes" && i + 1 < argc) {
      sizes.clear();
      std::string list = argv[++i];
      for (std::size_t pos = 0; pos < list.size();) {
        const std::size_t comma = list.find(',', pos);
        const int v = std::atoi(list.substr(pos, comma - pos).c_str());
        if (v > 0) sizes.push_back(v);
        pos = comma == std::string::npos ? list.size() : comma + 1;
      }
    } else {
      std::fprintf(stderr, "usage: %s [--quick | --sizes N[,N...]] [--keep]\n", argv[0]);
      return 2;
    }
  }
  if (sizes.empty()) sizes = {10000, 100000, 1000000};
  std::sort(sizes.begin(), sizes.end());

  std::vector<Figures> all;
  std::vector<int> done;
  for (const int n : sizes) {
    char templ[] = "/tmp/morvu_catalog_bench_XXXXXX";
    if (mkdtemp(templ) == nullptr) {
      std::perror("mkdtemp");
      return 1;
    }
    const std::string root = std::string(templ) + "/";
    const std::string results = root + "figures.txt";
    std::fprintf(stderr, "%d records in %s ...\n", n, root.c_str());
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
      std::perror("fork");
      return 1;
    }
    if (child == 0) {
      Figures f;
      const bool ok = RunSize(n, root, f);
      WriteFigures(f, results);
      std::fflush(nullptr);
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Figures f;
    const bool read = ReadFigures(results, f);
    if (!keep) RemoveTree(root);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !read) {
      std::fprintf(stderr, "%d records: the run failed; figures so far are shown\n", n);
      if (!read) continue;
    }
    all.push_back(std::move(f));
    done.push_back(n);
  }
  if (all.empty()) return 1;
  std::fflush(stderr);
  PrintReport(done, all);
  return 0;
}

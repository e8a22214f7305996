// Compaction and the lost-file tool on synthetic catalogues. Each size gets a
// catalogue of N picture records (6000-byte payloads, paths over 1000 folders,
// every fifth thumbnail replaced once so a sixth of the data file is dead, 1%
// of the files missing). Reported: the compaction time against copying the
// same data file (read, write, fsync) in the same run, and the lost-file
// search (N stats and the relink pass).
//   compaction_bench [N ...]        (default 10000 100000)
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ftw.h>
#include <string>
#include <vector>

#include "catalog/lost_files.h"
#include "catalog/picture_db.h"
#include "platform/dialogs.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double CopyFileSeconds(const std::string& from, const std::string& to) {
  const auto start = std::chrono::steady_clock::now();
  const int in = open(from.c_str(), O_RDONLY);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char> buf(1 << 20);
  ssize_t n;
  while ((n = read(in, buf.data(), buf.size())) > 0) {
    if (write(out, buf.data(), static_cast<std::size_t>(n)) != n) break;
  }
  fsync(out);
  close(in);
  close(out);
  const double s = Seconds(start);
  unlink(to.c_str());
  return s;
}

std::int64_t SizeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

void Run(int n) {
  char templ[] = "/tmp/morvu_compaction_bench_XXXXXX";
  if (mkdtemp(templ) == nullptr) return;
  const std::string root = std::string(templ) + "/";
  const std::string cat = root + "cat/";
  mkdir(cat.c_str(), 0755);
  catalog::CPictureDb db;
  db.SetFolder(cat);
  db.CreateFiles();
  db.Connect();
  mkdir((root + "pictures").c_str(), 0755);
  mkdir((root + "pictures/2024").c_str(), 0755);
  const std::vector<std::uint8_t> payload(6000, 0x5A);
  for (int i = 0; i < n; ++i) {
    const std::string folder = root + "pictures/2024/event_" + std::to_string(i % 1000) + "/";
    if (i < 1000) mkdir(folder.c_str(), 0755);
    const std::string path = folder + "IMG_" + std::to_string(100000 + i) + ".JPG";
    if (i % 100 != 7) close(open(path.c_str(), O_WRONLY | O_CREAT, 0644));
    catalog::DbRecord r;
    r.m_Kind = catalog::kKindPicture;
    r.m_DataLength = static_cast<std::uint16_t>(payload.size());
    r.m_Time = 1'600'000'000 + i;
    db.AddData(path, payload, r, 4000, 3000, 128, 96, -1, false);
    if (i % 5 == 0) db.AddData(path, payload, r, 4000, 3000, 128, 96, i, true);
  }
  db.Flush();
  const std::string data = cat + catalog::kDataFileName;
  const std::int64_t old_size = SizeOf(data);
  const double copy = CopyFileSeconds(data, root + "copy.dat");

  auto start = std::chrono::steady_clock::now();
  const catalog::LostFileResult lost = catalog::RelinkLostFiles(db, nullptr, true);
  const double search = Seconds(start);

  start = std::chrono::steady_clock::now();
  const bool ok = db.Compaction(nullptr, true);
  const double compact = Seconds(start);
  const std::int64_t new_size = SizeOf(data);

  std::printf("N=%d: data file %.1f MB -> %.1f MB; compaction %s %.2f s (%.0f MB/s read), "
              "plain copy of the old file %.2f s, ratio %.2f; lost-file search %.3f s "
              "(%d lost)\n",
              n, old_size / 1e6, new_size / 1e6, ok ? "ok" : "FAILED", compact,
              old_size / 1e6 / compact, copy, compact / copy, search, lost.m_Lost);
  db.Close();
  nftw(root.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); },
       16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

int main(int argc, char** argv) {
  platform::ScriptedResponder quiet;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {10000, 100000};
  for (int n : sizes) Run(n);
  return 0;
}

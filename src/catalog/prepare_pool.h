// The import's decoding pool: PrepareThumbnail for a list of files on worker
// threads, the results taken by the UI thread in the list's order. Each job is
// copied in when the pool starts; the workers touch nothing else (no catalogue,
// no dialog, no icon provider). A worker starts a file only while the decodes
// in flight fit a memory budget, estimated from each file's decoded size, and
// only a bounded stretch ahead of the taker. Stop (and the destructor) lets no
// new file start and joins the workers; a decode under way is finished first.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalog/image_import.h"

namespace catalog {

struct PrepareJob {
  std::string folder;
  std::string name;
};

// What a file's decode may hold at once, estimated without decoding: for a JPEG
// the coefficient buffer of a progressive file (6 bytes a pixel) and the file,
// for other formats a generous multiple of the file's size.
std::uint64_t EstimatedDecodeBytes(const std::string& path);

class PreparePool {
 public:
  PreparePool(std::vector<PrepareJob> jobs, const PrepareOptions& options, PoolLimits limits);
  ~PreparePool();
  PreparePool(const PreparePool&) = delete;
  PreparePool& operator=(const PreparePool&) = delete;

  int Workers() const { return static_cast<int>(threads_.size()); }
  // Whether a job is left to be taken.
  bool HasNext() const { return next_taken_ < jobs_.size(); }
  // Waits up to `wait` for the result of the next job in list order; true with
  // the result moved into `out` (its loaded picture dropped, its thumbnail kept).
  bool TakeNext(std::chrono::milliseconds wait, PreparedThumbnail& out);
  // No further file starts; returns once every worker has ended.
  void Stop();

 private:
  void Work();

  const std::vector<PrepareJob> jobs_;
  const PrepareOptions options_;
  const std::uint64_t budget_;
  const std::size_t ahead_;  // jobs a worker may start beyond the next to be taken

  std::mutex mutex_;
  std::condition_variable ready_;  // a result arrived
  std::condition_variable room_;   // budget or look-ahead freed, or stop
  std::vector<PreparedThumbnail> results_;
  std::vector<bool> done_;
  std::size_t next_job_ = 0;
  std::size_t next_taken_ = 0;  // written by the taker alone, read by the workers under the lock
  std::uint64_t in_flight_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace catalog

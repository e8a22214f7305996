/*
 * Workers claim job indexes in order under one mutex, then estimate and decode with it released,
 * and store each result in the slot of its index. The taker waits for the slot at next_taken_,
 * empties it and moves on, which lets the workers claim further jobs. Both the look-ahead and the
 * memory budget are waited for on room_, finished results on ready_.
 */
#include "catalog/prepare_pool.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "imaging/jpeg_size.h"
#include "imaging/picture_types.h"
#include "platform/machine.h"

namespace catalog {
namespace {

constexpr std::uint64_t kCoefficientBytesPerPixel = 6;
constexpr std::uint64_t kOtherFormatFactor = 16;
constexpr std::uint64_t kOtherFormatFloor = 16ull << 20;
constexpr std::uint64_t kFallbackBudget = 1ull << 30;

int WorkerCount(int asked) {
  const int n = asked > 0 ? asked : platform::CoreCount();
  return std::clamp(n, 1, kMaxPoolWorkers);
}

std::uint64_t Budget(std::uint64_t asked) {
  if (asked > 0) return asked;
  const std::uint64_t memory = platform::PhysicalMemory();
  return memory > 0 ? memory / 4 : kFallbackBudget;
}

}  // namespace

std::uint64_t EstimatedDecodeBytes(const std::string& path) {
  struct stat st {};
  const std::uint64_t file = ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  int w = 0, h = 0;
  // A 4000 x 3000 JPEG counts 72,000,000 bytes plus its file size. A JPEG whose size cannot be
  // read falls through to the multiple, where files under 1 MiB, or that stat fails on, count as
  // 16 MiB.
  if (Path2CxType(path) == codecs::kTypeJpeg && ReadJpegSize(path, w, h) && w > 0 && h > 0)
    return file + static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * kCoefficientBytesPerPixel;
  return std::max(file * kOtherFormatFactor, kOtherFormatFloor);
}

PreparePool::PreparePool(std::vector<PrepareJob> jobs, const PrepareOptions& options, PoolLimits limits)
    : jobs_(std::move(jobs)),
      options_(options),
      budget_(Budget(limits.memory_budget)),
      ahead_(2 * static_cast<std::size_t>(WorkerCount(limits.workers))),
      results_(jobs_.size()),
      done_(jobs_.size(), false) {
  // An empty list still gets one thread, which returns at once.
  const int n = std::min<int>(WorkerCount(limits.workers), static_cast<int>(std::max<std::size_t>(jobs_.size(), 1)));
  threads_.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) threads_.emplace_back([this] { Work(); });
}

PreparePool::~PreparePool() { Stop(); }

void PreparePool::Stop() {
  {
    // Setting the flag under the lock keeps a worker from missing the wake-up between its check
    // and its sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  room_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

bool PreparePool::TakeNext(std::chrono::milliseconds wait, PreparedThumbnail& out) {
  std::unique_lock<std::mutex> lock(mutex_);
  const std::size_t i = next_taken_;
  if (i >= jobs_.size()) return false;
  // False means a timeout here but an exhausted list above; HasNext tells them apart.
  if (!ready_.wait_for(lock, wait, [&] { return done_[i]; })) return false;
  out = std::move(results_[i]);
  results_[i] = PreparedThumbnail{};
  ++next_taken_;
  lock.unlock();
  room_.notify_all();
  return true;
}

void PreparePool::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // With 4 workers ahead_ is 8: jobs 0 to 7 may start, and job 8 waits until the first result is
    // taken.
    room_.wait(lock, [&] { return stop_ || next_job_ >= jobs_.size() || next_job_ < next_taken_ + ahead_; });
    if (stop_ || next_job_ >= jobs_.size()) return;
    const std::size_t i = next_job_++;
    const PrepareJob& job = jobs_[i];
    lock.unlock();
    const std::uint64_t cost = EstimatedDecodeBytes(job.folder + job.name);
    lock.lock();
    // A file larger than the whole budget still runs, alone.
    room_.wait(lock, [&] { return stop_ || in_flight_ == 0 || in_flight_ + cost <= budget_; });
    if (stop_) return;
    // Added under the same lock as the check, so two workers cannot claim the same room.
    in_flight_ += cost;
    lock.unlock();
    PreparedThumbnail result = PrepareThumbnail(job.folder, job.name, options_);
    // Dropped before the cost is given back, since waiting results are not counted in the budget.
    result.m_Picture = KitImage{};
    lock.lock();
    in_flight_ -= cost;
    results_[i] = std::move(result);
    done_[i] = true;
    ready_.notify_all();
    // Waiters need different things, look-ahead or budget, so waking just one could wake one that
    // cannot go on.
    room_.notify_all();
  }
}

}  // namespace catalog

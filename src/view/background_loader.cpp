// The worker thread of the single-picture view and its hand-off.
#include "view/background_loader.h"

#include <system_error>
#include <utility>

namespace view {

// Carries one load at a time from Start through Run to either Poll, which delivers the result, or
// Abandon, which cancels and discards it. A joinable worker_ marks a load not yet collected, even
// when its thread has ended, and assigning a new thread over it would terminate the program, so
// Start refuses until one of them has joined.
BackgroundLoader::~BackgroundLoader() { Abandon(); }

bool BackgroundLoader::Start(LoadRequest request) {
  if (worker_.joinable()) return false;
  request_ = std::move(request);
  result_ = LoadResult{};
  cancel_.store(false, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> lock(mailbox_mutex_);
    mailbox_.clear();
  }
  done_.store(false, std::memory_order_relaxed);
  try {
    // The start orders everything written above before the worker's reads.
    worker_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread will ever set the flag, so it is put back here; otherwise Done would stay false.
    done_.store(true, std::memory_order_relaxed);
    return false;
  }
  return true;
}

void BackgroundLoader::Run() {
  LoadResult result = LoadPicture(request_, decoder_, [this](int id) { Post(id); }, &cancel_);
  result_ = std::move(result);
  done_.store(true, std::memory_order_release);
}

void BackgroundLoader::Post(int message_id) {
  std::lock_guard<std::mutex> lock(mailbox_mutex_);
  mailbox_.push_back(message_id);
}

std::optional<LoadResult> BackgroundLoader::Poll(const LoadStatus& status) {
  std::vector<int> texts;
  // Read before the mailbox is emptied: the worker posts its last text before setting the flag, so
  // a true value here means the swap below catches every text.
  const bool done = Done();
  {
    std::lock_guard<std::mutex> lock(mailbox_mutex_);
    texts.swap(mailbox_);
  }
  if (status)
    for (int id : texts) status(id);
  if (!done || !worker_.joinable()) return std::nullopt;
  worker_.join();
  request_ = LoadRequest{};
  return std::exchange(result_, LoadResult{});
}

void BackgroundLoader::Abandon() {
  if (!worker_.joinable()) return;
  cancel_.store(true, std::memory_order_relaxed);
  worker_.join();
  request_ = LoadRequest{};
  result_ = LoadResult{};
  std::lock_guard<std::mutex> lock(mailbox_mutex_);
  mailbox_.clear();
}

}  // namespace view

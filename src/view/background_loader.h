// The single-picture view's background load: one worker thread per open,
// started on a copy of the request and always joined. Until it ends, its
// result is its own; it posts status texts into a mailbox and its last act is
// to set the done flag (release). The user-interface thread polls (acquire)
// from its wait loop or timer, receives the texts there and, once done, joins
// the worker and takes the result, so every effect of the load (status line,
// message box, ending a slideshow, the upload) happens on that thread. The
// object must outlive nothing it hands out: it joins in its destructor.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "view/picture_decoder.h"
#include "view/picture_load.h"

namespace view {

class BackgroundLoader {
 public:
  // The decoder is called on the worker thread and must outlive the loader.
  explicit BackgroundLoader(PictureDecoder& decoder) : decoder_(decoder) {}
  ~BackgroundLoader();
  BackgroundLoader(const BackgroundLoader&) = delete;
  BackgroundLoader& operator=(const BackgroundLoader&) = delete;

  // Starts a worker on `request`. False when a worker has not been collected
  // yet or no thread could be started: then load at once (LoadPicture).
  bool Start(LoadRequest request);
  // A worker was started and its result not yet taken.
  bool Busy() const { return worker_.joinable(); }
  // The worker has ended (or none runs).
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Hands the status texts posted since the last poll to `status`, in order;
  // once the worker has ended, joins it and gives its result (once).
  std::optional<LoadResult> Poll(const LoadStatus& status);
  // The view goes away: asks the worker to stop before the fill, waits for
  // it and drops its result and texts.
  void Abandon();

 private:
  void Run();
  void Post(int message_id);

  PictureDecoder& decoder_;
  LoadRequest request_;  // written before the start, read by the worker
  LoadResult result_;    // the worker's until done_
  std::atomic<bool> done_{true};
  std::atomic<bool> cancel_{false};
  std::mutex mailbox_mutex_;
  std::vector<int> mailbox_;
  std::thread worker_;
};

}  // namespace view

// A FIFO in a file's place, and a guard that runs a read against it on a
// thread of its own: when the read has not come back in time, the guard opens
// the FIFO's other end so that the read can end, and reports the hang.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

// Makes a FIFO at `path`; false when it cannot.
inline bool MakeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

// Runs `read` and returns true when it came back within `limit`. A read that
// hangs in open(2) or read(2) on the FIFO at `fifo` is released (a writer
// comes and goes) and false is returned.
inline bool ReturnsWithoutBlocking(const std::string& fifo, const std::function<void()>& read,
                                   std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  std::packaged_task<void()> task(read);
  std::future<void> done = task.get_future();
  std::thread worker(std::move(task));
  const bool in_time = done.wait_for(limit) == std::future_status::ready;
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) close(fd);
  }
  worker.join();
  return in_time;
}

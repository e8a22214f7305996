// The piece reader: read(2) into one buffer, unread bytes moved to its front
// before each refill.
#include "catalog/piece_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/file_io.h"

namespace catalog {

PieceReader::~PieceReader() {
  if (fd_ >= 0) close(fd_);
}

bool PieceReader::Open(const std::string& path) {
  const int fd = platform::OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  buffer_.reset(new (std::nothrow) char[kBufferBytes]);
  if (!buffer_) {
    close(fd);
    return false;
  }
  // Set only after the steps that can fail: when a first Open fails, fd_ stays -1 and NextLine
  // returns false.
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(st.st_size);
  capacity_ = kBufferBytes;
  return true;
}

bool PieceReader::Refill() {
  if (fd_ < 0 || at_end_ || failed_) return false;
  // With begin_ 200 and end_ 300, 100 bytes move to the front and end_ becomes 100, which
  // invalidates views handed out earlier.
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Still full after the move, so the whole buffer is one unfinished line. Without more room read
  // would be asked for 0 bytes, and its 0 would pass for the end of the file.
  if (end_ == capacity_) {
    std::unique_ptr<char[]> bigger(new (std::nothrow) char[capacity_ * 2]);
    if (!bigger) {
      failed_ = true;
      return false;
    }
    std::memcpy(bigger.get(), buffer_.get(), end_);
    buffer_ = std::move(bigger);
    capacity_ *= 2;
  }
  for (;;) {
    const ssize_t n = read(fd_, buffer_.get() + end_, capacity_ - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed_ = true;
    if (n <= 0) {
      at_end_ = true;
      return false;
    }
    end_ += static_cast<std::size_t>(n);
    return true;
  }
}

bool PieceReader::NextLine(std::string_view& line) {
  if (fd_ < 0) return false;
  for (;;) {
    const char* const start = buffer_.get() + begin_;
    const std::size_t unread = end_ - begin_;
    // Bytes searched before a refill are skipped, so a long line is not scanned again from its
    // start.
    const void* const lf = std::memchr(start + searched_, '\n', unread - searched_);
    if (lf != nullptr) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
      line = std::string_view(start, length);
      begin_ += length + 1;
      break;
    }
    searched_ = unread;  // Refill keeps the unread bytes, now at the front
    if (!Refill()) {
      // After a read error the leftover bytes still come out as a line; only Failed tells a cut
      // line from a last one.
      if (begin_ == end_) return false;
      line = std::string_view(buffer_.get() + begin_, end_ - begin_);  // the last line, without its end
      begin_ = end_;
      break;
    }
  }
  // searched_ counts from begin_, which has just moved.
  searched_ = 0;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

std::span<const std::uint8_t> PieceReader::Take(std::size_t count) {
  // Refill doubles a full buffer, so without this cap a large count would keep growing it. Before
  // Open the capacity is 0 and the span is empty.
  if (count > capacity_) count = capacity_;
  while (end_ - begin_ < count && Refill()) {
  }
  const std::size_t n = std::min(count, end_ - begin_);
  const auto* data = reinterpret_cast<const std::uint8_t*>(buffer_.get() + begin_);
  begin_ += n;
  return {data, n};
}

}  // namespace catalog

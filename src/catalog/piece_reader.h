// Reads a catalogue file in pieces through one small buffer, so that
// connecting never holds a whole file in memory: lines of the text files
// (LF or CR LF, a last line without its end counts) and runs of fixed-size
// records of the binary ones. A line longer than the buffer grows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace catalog {

class PieceReader {
 public:
  PieceReader() = default;
  ~PieceReader();
  PieceReader(const PieceReader&) = delete;
  PieceReader& operator=(const PieceReader&) = delete;

  // Opens a regular file (a FIFO or device in its place is refused at once);
  // false when it is missing or unreadable.
  bool Open(const std::string& path);
  // The file's size when it was opened.
  std::uint64_t Size() const { return size_; }
  // The next line without its end; valid until the next call. False at the
  // end of the file or after a read error.
  bool NextLine(std::string_view& line);
  // The next `count` bytes (at most the buffer's size; fewer at the end of
  // the file or after a read error); valid until the next call.
  std::span<const std::uint8_t> Take(std::size_t count);
  // True after a read error.
  bool Failed() const { return failed_; }

  static constexpr std::size_t kBufferBytes = 256 * 1024;

 private:
  // Moves the unread bytes to the front and reads more after them, growing
  // the buffer when it is full; false when nothing more could be read.
  bool Refill();

  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0, end_ = 0;  // the unread bytes
  std::size_t searched_ = 0;         // bytes from begin_ known to hold no line end
  bool at_end_ = false;
  bool failed_ = false;
};

}  // namespace catalog

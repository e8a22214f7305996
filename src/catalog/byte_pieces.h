// A file's bytes handed on in pieces, so that a save never holds a whole
// file in memory and its first bytes can go to the disk while the rest are
// made: an encoder appends a record at a time to Buffer() and calls Next();
// Finish() hands on the rest. After a sink fails, nothing more is handed on.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace catalog {

// Takes one piece; false stops the file.
using PieceSink = std::function<bool(std::string_view)>;
// Writes a whole file into a sink; false when the sink or the encoder failed.
using PieceWriter = std::function<bool(const PieceSink&)>;

inline constexpr std::size_t kPieceBytes = 256 * 1024;

class Pieces {
 public:
  explicit Pieces(const PieceSink& sink) : sink_(sink) { buffer_.reserve(kPieceBytes + 1024); }
  std::string& Buffer() { return buffer_; }
  // Hands the buffer on once it holds a piece's worth.
  void Next() {
    if (buffer_.size() >= kPieceBytes) HandOn();
  }
  bool Finish() {
    HandOn();
    return ok_;
  }

 private:
  void HandOn() {
    if (ok_ && !buffer_.empty()) ok_ = sink_(buffer_);
    buffer_.clear();
  }
  const PieceSink& sink_;
  std::string buffer_;
  bool ok_ = true;
};

// The whole file a writer writes, as one string (empty when it failed).
inline std::string Collect(const PieceWriter& write) {
  std::string out;
  const bool ok = write([&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
  if (!ok) out.clear();
  return out;
}

}  // namespace catalog

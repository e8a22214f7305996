// Reading a picture file for its decoder: only the bytes the format can use.
// A PNG is read up to its IEND chunk and a JPEG up to its EOI marker, so
// whatever follows a picture (zeros, a second file) is never read; a file of
// any other format, or one whose end lies further, is refused before it is
// read when it is larger than any decoder can use (kMaxFileBytes). The end is
// found first through a small window, then the picture is read in one go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/codecs/codec.h"

namespace codecs {

// The most bytes a decoder is handed: the largest picture allowed
// (kMaxPixels) at 8 bytes a pixel, as uncompressed 16-bit RGBA holds it, with
// room for headers and metadata.
inline constexpr std::uint64_t kMaxFileBytes = 8 * kMaxPixels + 64ull * 1024 * 1024;

// The bytes of the picture file at `path` that its decoder can use; `type`
// names the format (0: decided by the first bytes, as Decode does). nullopt
// with errno set when the file cannot be read, is no regular file (EINVAL,
// EISDIR), is beyond kMaxFileBytes (EFBIG) or does not fit in memory (ENOMEM).
std::optional<std::vector<std::uint8_t>> ReadPictureFile(const std::string& path, int type);

// Finds where a PNG or a JPEG ends by looking at the file in windows: each
// window handed to Scan begins at Pos(), so nothing before it is kept.
class FormatEndFinder {
 public:
  enum class Result { kNeedMore, kFound, kBroken };
  explicit FormatEndFinder(bool png) : png_(png) {}
  // `data` holds `size` bytes of the file from Pos() on; fewer than Pos()
  // needs only at the end of the file.
  Result Scan(const std::uint8_t* data, std::size_t size);
  // Where the next window must begin.
  std::uint64_t Pos() const { return pos_; }
  // One past the last byte of the picture once Scan found it.
  std::uint64_t End() const { return end_; }

 private:
  Result ScanPng(const std::uint8_t* data, std::size_t size);
  Result ScanJpeg(const std::uint8_t* data, std::size_t size);

  bool png_;
  bool started_ = false;
  bool in_scan_data_ = false;  // JPEG: inside entropy-coded data
  std::uint64_t pos_ = 0;
  std::uint64_t end_ = 0;
};

}  // namespace codecs

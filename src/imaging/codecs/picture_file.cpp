// Reads as much of a picture file as its format can use (see picture_file.h).
// The end of a PNG or JPEG is looked for through one window of 1 MiB before
// anything is kept, so memory follows the picture, not the file.
#include "imaging/codecs/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "imaging/codecs/codec.h"
#include "platform/file_io.h"

namespace codecs {

namespace {

constexpr std::size_t kHeadBytes = 64 * 1024;
constexpr std::size_t kWindowBytes = 1024 * 1024;

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool IsRestartOrZero(std::uint8_t b) { return b == 0x00 || (b >= 0xD0 && b <= 0xD7); }

bool IsChunkTypeByte(std::uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) close(fd);
  }
};

// Makes `bytes` hold the file's first `upto` bytes (fewer at its end); false on
// a read error.
bool ReadUpTo(int fd, std::vector<std::uint8_t>& bytes, std::uint64_t upto) {
  const std::size_t have = bytes.size();
  if (upto <= have) return true;
  bytes.resize(static_cast<std::size_t>(upto));
  const std::int64_t n = platform::ReadAt(fd, have, bytes.data() + have, bytes.size() - have);
  if (n < 0) return false;
  bytes.resize(have + static_cast<std::size_t>(n));
  return true;
}

// How far a PNG or JPEG of `file_size` bytes must be read: to its end, or to
// the end of the file when it is cut short or its structure is broken (the
// decoder then decides). 0 with errno set on a read error; more than
// kMaxFileBytes when that is where the picture ends.
std::uint64_t FormatExtent(int fd, std::uint64_t file_size, bool png) {
  FormatEndFinder finder(png);
  std::vector<std::uint8_t> window(kWindowBytes);
  for (;;) {
    const std::uint64_t at = finder.Pos();
    if (at >= file_size) return file_size;
    if (at > kMaxFileBytes) return at;
    const std::int64_t n = platform::ReadAt(fd, at, window.data(), window.size());
    if (n < 0) return 0;
    switch (finder.Scan(window.data(), static_cast<std::size_t>(n))) {
      case FormatEndFinder::Result::kFound:
        return std::min(finder.End(), file_size);
      case FormatEndFinder::Result::kBroken:
        return file_size;
      case FormatEndFinder::Result::kNeedMore:
        if (finder.Pos() == at && static_cast<std::size_t>(n) < window.size()) return file_size;
        break;
    }
  }
}

bool ReadPictureUnguarded(const std::string& path, int type, std::vector<std::uint8_t>& bytes) {
  FdCloser file{platform::OpenRegularFile(path, O_RDONLY)};
  if (file.fd < 0) return false;
  struct stat st {};
  if (fstat(file.fd, &st) != 0) return false;
  const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  if (!ReadUpTo(file.fd, bytes, std::min<std::uint64_t>(size, kHeadBytes))) return false;
  if (type == kTypeUnknown) {
    const Codec* c = SniffCodec(ByteSource{bytes.data(), bytes.size()});
    type = c != nullptr ? c->type : kTypeUnknown;
  }
  std::uint64_t extent = size;
  if (type == kTypePng || type == kTypeJpeg) {
    extent = FormatExtent(file.fd, size, type == kTypePng);
    if (extent == 0 && size > 0) return false;
  }
  if (extent > kMaxFileBytes) return errno = EFBIG, false;
  if (extent < bytes.size()) {
    bytes.resize(static_cast<std::size_t>(extent));
    return true;
  }
  return ReadUpTo(file.fd, bytes, extent);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadPictureFile(const std::string& path, int type) {
  try {
    std::vector<std::uint8_t> bytes;
    if (!ReadPictureUnguarded(path, type, bytes)) return std::nullopt;
    return bytes;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  errno = ENOMEM;
  return std::nullopt;
}

FormatEndFinder::Result FormatEndFinder::Scan(const std::uint8_t* data, std::size_t size) {
  if (!started_) {
    const std::size_t magic = png_ ? 8 : 2;
    if (size < magic) return Result::kBroken;
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const bool ok = png_ ? std::memcmp(data, kPng, 8) == 0 : data[0] == 0xFF && data[1] == 0xD8;
    if (!ok) return Result::kBroken;
    started_ = true;
    pos_ = magic;
    data += magic;
    size -= magic;
  }
  return png_ ? ScanPng(data, size) : ScanJpeg(data, size);
}

// Chunk by chunk: length, type, data, CRC; the data need not be looked at to
// step over it.
FormatEndFinder::Result FormatEndFinder::ScanPng(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  while (at + 8 <= size) {
    const std::uint32_t length = Be32(data + at);
    const std::uint8_t* type = data + at + 4;
    if (length > 0x7FFFFFFFu || !std::all_of(type, type + 4, IsChunkTypeByte)) return Result::kBroken;
    if (std::memcmp(type, "IEND", 4) == 0) {
      end_ = pos_ + at + 12 + length;
      return Result::kFound;
    }
    const std::uint64_t next = at + 12 + std::uint64_t{length};
    if (next > size) {  // the next header lies beyond this window
      pos_ += next;
      return Result::kNeedMore;
    }
    at = static_cast<std::size_t>(next);
  }
  pos_ += at;
  return Result::kNeedMore;
}

// Marker segments are stepped over by their lengths (an embedded thumbnail's
// EOI lies inside one); after a start of scan, entropy-coded data runs to the
// next marker that is no stuffed zero or restart.
FormatEndFinder::Result FormatEndFinder::ScanJpeg(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  auto need_more = [&](std::uint64_t next) {
    pos_ += next;
    return Result::kNeedMore;
  };
  for (;;) {
    if (in_scan_data_) {
      for (;;) {
        if (at + 1 >= size) return need_more(at);
        const void* ff = std::memchr(data + at, 0xFF, size - at - 1);
        if (ff == nullptr) return need_more(size - 1);
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - data);
        const std::uint8_t next = data[at + 1];
        if (next == 0xFF) {
          ++at;
        } else if (IsRestartOrZero(next)) {
          at += 2;
        } else {
          in_scan_data_ = false;
          break;
        }
      }
    }
    if (at + 2 > size) return need_more(at);
    if (data[at] != 0xFF) return Result::kBroken;
    const std::uint8_t marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9) {
      end_ = pos_ + at + 2;
      return Result::kFound;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (at + 4 > size) return need_more(at);
    const std::uint32_t length = (std::uint32_t{data[at + 2]} << 8) | data[at + 3];
    if (length < 2) return Result::kBroken;
    if (marker == 0xDA) in_scan_data_ = true;
    const std::uint64_t next = at + 2 + std::uint64_t{length};
    if (next > size) return need_more(next);
    at = static_cast<std::size_t>(next);
  }
}

}  // namespace codecs

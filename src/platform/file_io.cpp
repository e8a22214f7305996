// Opening for reading, whole-file reads (bounded by what the file really
// holds) and atomic writes.
#include "platform/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <stdexcept>

#include "platform/safe_files.h"

namespace platform {

namespace {

// Reads whole files into a byte vector or a string, and opens, checks and writes files for other
// code. ReadFileBytes and ReadFileText choose the buffer type for ReadWhole, which calls
// ReadWholeUnguarded and turns a failed allocation into an empty result with ENOMEM. The two share
// the descriptor through `fd`, which is -1 whenever nothing is left to close. Failed opens and
// reads are explained through errno, so it is saved around each close that could change it. Writes
// are handed on to ReplaceFileAtomic.
template <typename Buffer>
std::optional<Buffer> ReadWholeUnguarded(const std::string& path, int& fd) {
  fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int saved = errno;
    close(fd);
    fd = -1;
    errno = saved;
    return std::nullopt;
  }
  Buffer out;
  // The size is a hint only: the file may grow or shrink while it is read.
  if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  while (true) {
    // A read may return less than asked, so only 0 ends the loop. With full reads, 150,000 bytes
    // arrive as 65,536, 65,536 and 18,928, then 0.
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      close(fd);
      fd = -1;
      errno = saved;
      return std::nullopt;
    }
    if (n == 0) break;
    // This may throw when memory runs out; the descriptor is still open then, and ReadWhole closes
    // it.
    out.insert(out.end(), buf, buf + n);
  }
  close(fd);
  fd = -1;
  return out;
}

// A file larger than memory gives no result instead of an exception.
template <typename Buffer>
std::optional<Buffer> ReadWhole(const std::string& path) {
  // Declared outside the try block so that the handlers can reach it.
  int fd = -1;
  try {
    return ReadWholeUnguarded<Buffer>(path, fd);
  } catch (const std::bad_alloc&) {
    if (fd >= 0) close(fd);
    errno = ENOMEM;
    return std::nullopt;
  } catch (const std::length_error&) {
    if (fd >= 0) close(fd);
    errno = ENOMEM;
    return std::nullopt;
  }
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags, unsigned mode) {
  // O_NONBLOCK keeps open(2) from waiting for a FIFO's writer or a device.
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, static_cast<mode_t>(mode));
  if (fd < 0) return -1;
  struct stat st {};
  int refused = 0;
  // The check is made on the open descriptor, not the path, so it holds for the very file returned
  // even if the path is replaced meanwhile.
  if (fstat(fd, &st) != 0) {
    refused = errno;
  } else if (!S_ISREG(st.st_mode)) {
    refused = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  } else {
    // Clears only O_NONBLOCK and keeps the other status flags.
    const int fl = fcntl(fd, F_GETFL);
    if (fl < 0 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) refused = errno;
  }
  if (refused != 0) {
    close(fd);
    errno = refused;
    return -1;
  }
  return fd;
}

std::FILE* OpenRegularFileStream(const std::string& path) {
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return nullptr;
  // On success the stream owns the descriptor and fclose closes it; on failure it is still ours to
  // close.
  std::FILE* f = fdopen(fd, "rb");
  if (f == nullptr) {
    const int saved = errno;
    close(fd);
    errno = saved;
  }
  return f;
}

// The descriptor's own position is neither used nor moved. Asking for 100 bytes at offset 950 of a
// 1000-byte file returns 50. After an error the result is -1, even if part of `out` has been
// filled.
std::int64_t ReadAt(int fd, std::uint64_t offset, void* out, std::size_t size) {
  std::size_t done = 0;
  auto* bytes = static_cast<std::uint8_t*>(out);
  while (done < size) {
    const ssize_t n = pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(done);
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path) {
  return ReadWhole<std::vector<std::uint8_t>>(path);
}

std::optional<std::string> ReadFileText(const std::string& path) {
  return ReadWhole<std::string>(path);
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
  return ReplaceFileAtomic(path, bytes);
}

bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The view borrows the vector's bytes without a copy; an empty vector gives an empty view.
  return ReplaceFileAtomic(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool FileExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;  // a dangling link is there too
}

// Follows links, so a link to a folder counts, while a dangling link gives false here though
// FileExists gives true.
bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform

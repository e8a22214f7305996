// Whole-file reads (bounded by what the file really holds) and atomic writes.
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

template <typename Buffer>
std::optional<Buffer> ReadWholeUnguarded(const std::string& path, int& fd) {
  fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int saved = S_ISDIR(st.st_mode) ? EISDIR : errno;
    close(fd);
    errno = saved;
    return std::nullopt;
  }
  Buffer out;
  // The size is a hint only: the file may grow or shrink while it is read.
  if (S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  while (true) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      close(fd);
      errno = saved;
      return std::nullopt;
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  close(fd);
  fd = -1;
  return out;
}

// A file larger than memory gives no result instead of an exception.
template <typename Buffer>
std::optional<Buffer> ReadWhole(const std::string& path) {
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
  return ReplaceFileAtomic(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool FileExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;  // a dangling link is there too
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform

// The advisory folder lock (see folder_lock.h).
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_io.h"

namespace platform {

FolderLock::Result FolderLock::Take(const std::string& path) {
  Release();
  int fd = OpenRegularFile(path, O_RDWR | O_CREAT, 0600);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    // A lock file that is there can be locked through a reading descriptor.
    const int made = errno;
    fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0 && errno == ENOENT) {
      errno = made;
      return Result::kFolderReadOnly;
    }
  }
  if (fd < 0) return Result::kFailed;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int saved = errno;
    close(fd);
    errno = saved;
    return saved == EWOULDBLOCK ? Result::kHeld : Result::kFailed;
  }
  fd_ = fd;
  return Result::kTaken;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
}

}  // namespace platform

// An advisory lock on a file in a folder (flock), held from Take until the
// object goes or the process ends; the kernel drops it when the process dies,
// so a crash never leaves it behind. The descriptor is closed on exec, so
// programs started from here never hold it.
#pragma once

#include <string>

namespace platform {

class FolderLock {
 public:
  enum class Result {
    kTaken,
    kHeld,             // another open file holds it (another process)
    kFolderReadOnly,   // the file is missing and cannot be made there
    kFailed,           // anything else (something else in its place); errno tells
  };

  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock on the file at `path`, made (empty, for the user only)
  // when missing; never waits for it.
  Result Take(const std::string& path);
  void Release();
  bool IsTaken() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform

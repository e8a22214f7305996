// File operations that never lose data. Renames and moves never replace an
// existing file unless the caller asks; "same file" is decided by device and
// inode; a move across file systems copies, syncs, then removes the source;
// copies keep the modification time and permissions; a file is replaced by
// writing a unique temporary file beside it (mkstemp), checking every write and
// the close, syncing, then renaming it over the old one.
// Every file-system step of a write consults a process-wide fault hook, so a
// test can make any one step fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class FileOpResult {
  kOk,
  kTargetExists,   // the target is there and replacing was not asked for
  kSameFile,       // source and target are one file
  kSourceMissing,
  kCrossDevice,    // a plain rename cannot cross file systems (RenameNoReplace only)
  kFailed,         // anything else; errno tells
};

// The steps a fault hook can make fail.
enum class FsStep { kCreate, kWrite, kFsync, kClose, kRename, kRemove, kSetTimes };

// Answers true to make the step fail (errno is then EIO). Null: no faults.
using FsFaultHook = bool (*)(FsStep step, const std::string& path);
void SetFsFaultHook(FsFaultHook hook);

// rename(2) that refuses an existing target (renameat2 RENAME_NOREPLACE, else
// link and unlink). Both files stay as they were when it refuses.
FileOpResult RenameNoReplace(const std::string& from, const std::string& to);
// The link-and-unlink form used where the file system knows no RENAME_NOREPLACE.
FileOpResult RenameNoReplaceByLink(const std::string& from, const std::string& to);
// rename(2) over an existing target, through the fault hook.
bool RenameReplacing(const std::string& from, const std::string& to);
// Both paths name one file or folder (symbolic links followed). False when
// either is missing.
bool IsSameFile(const std::string& a, const std::string& b);
// Moves a file or folder; across file systems a regular file is copied, synced
// and the source removed (a folder is refused there). When the source cannot be
// removed the result is kFailed and the source stays; the copy is removed again
// unless it replaced an existing target.
FileOpResult MovePath(const std::string& from, const std::string& to, bool replace_existing);
// Copies a regular file with its modification time and permissions. The copy
// appears whole or not at all.
FileOpResult CopyFileKeepTime(const std::string& from, const std::string& to,
                              bool replace_existing);
// Replaces (or creates) a file with the bytes; a failure leaves the old file whole.
bool ReplaceFileAtomic(const std::string& path, std::string_view bytes);
// fsync of a folder, so a rename inside it lasts.
bool SyncFolder(const std::string& folder);
// Sets a file's modification time (seconds since 1970); the access time stays.
// A file without its owner's write permission gets it, as the read-only attribute
// is cleared. Up to 3 tries, through the fault hook (kSetTimes); false when the
// time stayed.
bool SetFileModTime(const std::string& path, std::int64_t time);

// A file written beside its target and put in place by Commit. A file that is
// not committed is removed when the object goes. The temporary file keeps the
// target's permissions when the target exists (else 0666 less the umask).
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file for target; false when it cannot.
  bool Open(const std::string& target);
  // Writes all bytes; false on any failure (and every later call fails too).
  bool Write(const void* data, std::size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // Asks the kernel to start writing out what has been written so far, so
  // that the sync in Finish has less to wait for. Changes nothing else.
  void StartWriteBack();
  // Syncs and closes the temporary file; it stays under TempPath().
  bool Finish();
  // Finish, then rename over the target (or beside it when !replace_existing and
  // the target exists: kTargetExists, the temporary file removed).
  FileOpResult Commit(bool replace_existing = true);
  // Closes and removes the temporary file.
  void Abort();
  // The caller takes over the finished temporary file (for a set of files renamed
  // together); the object forgets it. Empty unless Finish succeeded.
  std::string Release();

  const std::string& TempPath() const { return temp_; }
  const std::string& Target() const { return target_; }
  int Fd() const { return fd_; }

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace platform

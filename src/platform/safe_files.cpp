// Safe renames, moves, copies and atomic replaces over POSIX calls. Every step
// that writes to the file system goes through Step(), which asks the fault hook.
#include "platform/safe_files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/file_io.h"

namespace platform {

namespace {

// Atomic, so that the hook can be set while other threads write files. With null, no step is made
// to fail.
std::atomic<FsFaultHook> g_hook{nullptr};

// True when the hook makes this step fail (errno EIO).
bool Fault(FsStep step, const std::string& path) {
  FsFaultHook hook = g_hook.load();
  if (hook != nullptr && hook(step, path)) {
    errno = EIO;
    return true;
  }
  return false;
}

// The folder whose entry changes when path is renamed or removed, in the form SyncFolder can open:
// "/a/b" gives "/a", "/a" gives "/", and a bare name gives ".".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The process umask without changing it (umask(2) would, for every thread).
mode_t CurrentUmask() {
  FILE* f = std::fopen("/proc/self/status", "re");
  // The usual default, kept when the status file cannot be opened or has no Umask line.
  mode_t mask = 022;
  if (f == nullptr) return mask;
  char line[256];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, "Umask:", 6) == 0) {
      // The kernel prints the mask in octal, so base 8 is needed: "0022" is 18 in decimal.
      mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
      break;
    }
  }
  std::fclose(f);
  return mask;
}

// A symbolic link as target: the file it points at is replaced, the link stays.
std::string ResolveTarget(const std::string& target) {
  struct stat st;
  if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // A dangling link has no real path, so the link's own path stays the target.
    if (char* real = realpath(target.c_str(), nullptr)) {
      std::string out(real);
      std::free(real);
      return out;
    }
  }
  return target;
}

// The descriptor is given up whatever the result, so the caller must not close it again.
bool CloseChecked(int fd, const std::string& path) {
  if (Fault(FsStep::kClose, path)) {
    close(fd);
    // Set again because close may have changed errno.
    errno = EIO;
    return false;
  }
  return close(fd) == 0;
}

}  // namespace

void SetFsFaultHook(FsFaultHook hook) { g_hook.store(hook); }

FileOpResult RenameNoReplace(const std::string& from, const std::string& to) {
  struct stat st;
  if (lstat(from.c_str(), &st) != 0) {
    return errno == ENOENT ? FileOpResult::kSourceMissing : FileOpResult::kFailed;
  }
  if (Fault(FsStep::kRename, to)) return FileOpResult::kFailed;
  // The kernel checks for the target and renames in one step, so a file created at that moment by
  // another program is not overwritten.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return FileOpResult::kOk;
  }
  if (errno == EEXIST) return FileOpResult::kTargetExists;
  if (errno == EXDEV) return FileOpResult::kCrossDevice;
  // These three can mean that the kernel or file system does not know the flag, so the link method
  // is tried. It asks the fault hook for kRename a second time.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return FileOpResult::kFailed;

  return RenameNoReplaceByLink(from, to);
}

FileOpResult RenameNoReplaceByLink(const std::string& from, const std::string& to) {
  struct stat st;
  if (lstat(from.c_str(), &st) != 0) {
    return errno == ENOENT ? FileOpResult::kSourceMissing : FileOpResult::kFailed;
  }
  if (Fault(FsStep::kRename, to)) return FileOpResult::kFailed;
  if (S_ISDIR(st.st_mode)) {
    // Folders cannot be linked; this check and the rename are not atomic.
    struct stat tst;
    if (lstat(to.c_str(), &tst) == 0) return FileOpResult::kTargetExists;
    return rename(from.c_str(), to.c_str()) == 0 ? FileOpResult::kOk : FileOpResult::kFailed;
  }
  // link fails with EEXIST when the name is taken, which gives the no-replace promise without the
  // rename flag. Until the unlink below, the file has both names.
  if (link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return FileOpResult::kTargetExists;
    if (errno == EXDEV) return FileOpResult::kCrossDevice;
    return FileOpResult::kFailed;
  }
  if (unlink(from.c_str()) != 0) {
    const int saved = errno;
    // Takes the new name back so that a failed rename does not leave the file under two names;
    // errno keeps the reason the source could not be removed.
    unlink(to.c_str());
    errno = saved;
    return FileOpResult::kFailed;
  }
  return FileOpResult::kOk;
}

// MovePath reads errno after a failure to tell EXDEV from the rest, so nothing may disturb it
// here.
bool RenameReplacing(const std::string& from, const std::string& to) {
  if (Fault(FsStep::kRename, to)) return false;
  return rename(from.c_str(), to.c_str()) == 0;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  // Inode numbers repeat between file systems, so the device must match too. As stat follows
  // links, a link and its target count as the same file.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Syncing the folder makes a rename or removal in it last through a crash; syncing the file
  // alone does not cover its name.
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

FileOpResult MovePath(const std::string& from, const std::string& to, bool replace_existing) {
  struct stat st;
  if (lstat(from.c_str(), &st) != 0) {
    return errno == ENOENT ? FileOpResult::kSourceMissing : FileOpResult::kFailed;
  }
  // Moving a file onto itself (a hard link, or a link onto its own target) would
  // either do nothing or destroy the data.
  if (from == to || IsSameFile(from, to)) return FileOpResult::kSameFile;

  if (!replace_existing) {
    const FileOpResult r = RenameNoReplace(from, to);
    // Only a cross-device result goes on to the copy below; success, a taken target and other
    // errors are final.
    if (r != FileOpResult::kCrossDevice) return r;
  } else {
    if (RenameReplacing(from, to)) return FileOpResult::kOk;
    if (errno != EXDEV) return FileOpResult::kFailed;
  }

  // Across file systems: copy, sync, then remove the source.
  if (!S_ISREG(st.st_mode)) {
    errno = EXDEV;
    return FileOpResult::kFailed;
  }
  const FileOpResult copied = CopyFileKeepTime(from, to, replace_existing);
  if (copied != FileOpResult::kOk) return copied;
  if (Fault(FsStep::kRemove, from) || unlink(from.c_str()) != 0) {
    // Not moved: the source stays. A new copy goes again; one that replaced an
    // existing target stays, as the target's old bytes are gone already.
    const int saved = errno;
    if (!replace_existing) unlink(to.c_str());
    errno = saved;
    return FileOpResult::kFailed;
  }
  // The copy and its folder were synced in Commit before the source went, so this comes last.
  SyncFolder(FolderOf(from));
  return FileOpResult::kOk;
}

FileOpResult CopyFileKeepTime(const std::string& from, const std::string& to,
                              bool replace_existing) {
  const int in = OpenRegularFile(from, O_RDONLY);
  if (in < 0) return errno == ENOENT ? FileOpResult::kSourceMissing : FileOpResult::kFailed;
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{in};

  struct stat st;
  // Asked of the open descriptor, so the mode and times belong to the very file being read, even
  // if its path changes meanwhile.
  if (fstat(in, &st) != 0) return FileOpResult::kFailed;
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return FileOpResult::kFailed;
  }
  struct stat tst;
  if (stat(to.c_str(), &tst) == 0) {
    if (tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) return FileOpResult::kSameFile;
    // This early check saves a useless copy. A target that appears during the copy is still caught
    // by the no-replace rename in Commit.
    if (!replace_existing) return FileOpResult::kTargetExists;
  }

  AtomicFile out;
  if (!out.Open(to)) return FileOpResult::kFailed;
  // Open gave the temporary file the old target's mode or the default one; a copy takes the
  // source's instead.
  if (fchmod(out.Fd(), st.st_mode & 07777) != 0) return FileOpResult::kFailed;
  std::vector<char> buf(1 << 20);
  while (true) {
    const ssize_t n = read(in, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileOpResult::kFailed;
    }
    if (n == 0) break;
    if (!out.Write(buf.data(), static_cast<std::size_t>(n))) return FileOpResult::kFailed;
  }
  // Set after the last write, which would change the modification time again. The access time was
  // read before the copy began, so the reading does not show in it.
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (Fault(FsStep::kSetTimes, out.TempPath()) || futimens(out.Fd(), times) != 0) {
    return FileOpResult::kFailed;
  }
  return out.Commit(replace_existing);
}

bool ReplaceFileAtomic(const std::string& path, std::string_view bytes) {
  AtomicFile out;
  if (!out.Open(path)) return false;
  if (!out.Write(bytes)) return false;
  return out.Commit(true) == FileOpResult::kOk;
}

AtomicFile::~AtomicFile() { Abort(); }

bool AtomicFile::Open(const std::string& target) {
  // Drops an unfinished earlier file, so one object can be used for several targets in turn.
  Abort();
  failed_ = false;
  finished_ = false;
  target_ = ResolveTarget(target);
  const std::size_t slash = target_.rfind('/');
  // The temporary file must lie in the target's folder, since a rename cannot cross file systems.
  const std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  // Hidden and unique; the name is cut so that it stays within NAME_MAX.
  std::string templ = dir + "." + base.substr(0, 200) + ".XXXXXX";
  if (Fault(FsStep::kCreate, target_)) return false;
  // Fills in the X's in templ itself, so templ afterwards holds the real name.
  const int fd = mkostemp(templ.data(), O_CLOEXEC);
  if (fd < 0) return false;
  fd_ = fd;
  temp_ = templ;
  struct stat st;
  // mkostemp creates the file for its owner only, so the mode is set here: that of the file being
  // replaced, or for a new one 0666 less the umask, 0644 with 022.
  const mode_t mode = stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777)
                                                       : (0666 & ~CurrentUmask());
  if (fchmod(fd_, mode) != 0) {
    Abort();
    return false;
  }
  return true;
}

bool AtomicFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0 || failed_ || finished_) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    if (Fault(FsStep::kWrite, temp_)) {
      // The flag stays set until the next Open, so Finish refuses and a half-written file never
      // reaches the target.
      failed_ = true;
      return false;
    }
    const ssize_t n = write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return false;
    }
    // write may take less than asked: if 600 of 1000 bytes go out, the next pass sends the other
    // 400.
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void AtomicFile::StartWriteBack() {
#ifdef SYNC_FILE_RANGE_WRITE
  // A length of 0 means up to the end of the file. This starts the writing without waiting for it;
  // Finish still needs its fsync.
  if (fd_ >= 0 && !failed_) sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool AtomicFile::Finish() {
  if (finished_) return true;
  if (fd_ < 0 || failed_) return false;
  // The data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (Fault(FsStep::kFsync, temp_) || fsync(fd_) != 0) {
    failed_ = true;
    return false;
  }
  const int fd = fd_;
  // Cleared before the close, so that Abort cannot close the same number again after another
  // thread has been given it.
  fd_ = -1;
  if (!CloseChecked(fd, temp_)) {
    failed_ = true;
    return false;
  }
  finished_ = true;
  return true;
}

// A failed commit deletes the temporary file, also when the target exists, so another try needs
// Open and all writes again.
FileOpResult AtomicFile::Commit(bool replace_existing) {
  if (!Finish()) {
    Abort();
    return FileOpResult::kFailed;
  }
  FileOpResult r;
  if (replace_existing) {
    r = RenameReplacing(temp_, target_) ? FileOpResult::kOk : FileOpResult::kFailed;
  } else {
    r = RenameNoReplace(temp_, target_);
  }
  if (r != FileOpResult::kOk) {
    const int saved = errno;
    Abort();
    errno = saved;
    return r;
  }
  // The temporary name no longer exists; clearing it leaves the destructor's Abort nothing to
  // unlink.
  temp_.clear();
  SyncFolder(FolderOf(target_));
  return FileOpResult::kOk;
}

bool SetFileModTime(const std::string& path, std::int64_t time) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  if ((st.st_mode & S_IWUSR) == 0) chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
  // UTIME_OMIT leaves the access time as it is; the modification time is set to the whole second.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(time), 0}};
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!Fault(FsStep::kSetTimes, path) && utimensat(AT_FDCWD, path.c_str(), times, 0) == 0) return true;
    // One million nanoseconds, a pause of 1 ms after each failed try.
    const struct timespec ms = {0, 1000000};
    nanosleep(&ms, nullptr);
  }
  return false;
}

// Can be called in any state: each part acts only on what is still held, so a second call does
// nothing more.
void AtomicFile::Abort() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
  finished_ = false;
}

// Hands the finished temporary file to the caller, who must then rename or remove it, as the
// destructor no longer will. Without a successful Finish the result is empty and the object keeps
// its file.
std::string AtomicFile::Release() {
  if (!finished_) return std::string();
  std::string out = std::move(temp_);
  // A moved-from string may hold anything, and Abort would unlink whatever name was left in it.
  temp_.clear();
  finished_ = false;
  return out;
}

}  // namespace platform

/*
 * Runs the file operations on real temporary folders: renaming without replacement, copying,
 * moving, atomic replacement and whole-file reading. Failures come from a hook that is installed
 * for a scope and makes a chosen step fail. Tests then check the contents and often list the
 * folder, because a leftover temporary counts as an error just as lost data does. The hook's
 * choice lives in globals, so only one FaultHook may be alive at a time.
 */
#include "platform/safe_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "temp_folder.h"

namespace {

using platform::FileOpResult;
using platform::FsStep;

// Follows symbolic links. When stat fails the result stays zero-filled, so a missing file shows up
// as mode 0 and time 0 in the checks.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st;
}

// Gives access and modification time the same value. A failed ASSERT returns from this helper
// only; the calling test goes on.
void SetTimes(const std::string& path, time_t sec, long nsec) {
  const struct timespec times[2] = {{sec, nsec}, {sec, nsec}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A second folder on another file system, when the machine has one.
std::string OtherFileSystemFolder(const std::string& near) {
  const struct stat here = StatOf(near);
  for (const char* candidate : {"/dev/shm/", "/run/user/0/", "/tmp/"}) {
    struct stat st {};
    // Differing st_dev means another file system, which a plain rename cannot reach.
    if (stat(candidate, &st) == 0 && st.st_dev != here.st_dev && access(candidate, W_OK) == 0) {
      return candidate;
    }
  }
  return std::string();
}

// The fault hook: fails every call of one step, or only the n-th write.
FsStep g_step;
// -1 fails every call of g_step; 0 or more picks a single write, counted from 0 by g_writes.
int g_write_to_fail = -1;
int g_writes = 0;
// Answers true when the step must fail. With g_write_to_fail at 0, the first write compares 0 == 0
// and fails, the next compares 1 == 0 and passes, and steps other than writes pass too.
bool FailChosenStep(FsStep step, const std::string&) {
  if (step == FsStep::kWrite && g_write_to_fail >= 0) return g_writes++ == g_write_to_fail;
  return g_write_to_fail < 0 && step == g_step;
}

// Keeps the fault active for one scope. Tests that use the file functions again afterwards put it
// in a block of its own, so that the fault is gone by then.
class FaultHook {
 public:
  explicit FaultHook(FsStep step, int nth_write = -1) {
    g_step = step;
    g_write_to_fail = nth_write;
    // Counting starts when the hook is made, so writes done earlier do not shift the index.
    g_writes = 0;
    platform::SetFsFaultHook(&FailChosenStep);
  }
  ~FaultHook() { platform::SetFsFaultHook(nullptr); }
};

TEST(NoReplaceRename, RefusesAnExistingTargetAndLeavesBoth) {
  struct Form {
    const char* name;
    FileOpResult (*rename)(const std::string&, const std::string&);
  };
  // Both ways of renaming must give the same results, so one body checks them through a function
  // pointer.
  const Form forms[] = {{"renameat2", &platform::RenameNoReplace},
                        {"link and unlink", &platform::RenameNoReplaceByLink}};
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    TempFolder dir;
    dir.Write("a", "source");
    dir.Write("b", "target");
    EXPECT_EQ(f.rename(dir / "a", dir / "b"), FileOpResult::kTargetExists);
    EXPECT_EQ(dir.Read("a"), "source");
    EXPECT_EQ(dir.Read("b"), "target");

    EXPECT_EQ(f.rename(dir / "a", dir / "c"), FileOpResult::kOk);
    EXPECT_FALSE(dir.Exists("a"));
    EXPECT_EQ(dir.Read("c"), "source");
    // "a" has become "c" by now, so there is no source left.
    EXPECT_EQ(f.rename(dir / "a", dir / "d"), FileOpResult::kSourceMissing);

    // Case twins are two files.
    dir.Write("A.jpg", "upper");
    EXPECT_EQ(f.rename(dir / "A.jpg", dir / "a.jpg"), FileOpResult::kOk);
    EXPECT_EQ(dir.Read("a.jpg"), "upper");

    // Linux gives folders no hard links, so the link form needs another way for them, with the
    // same outcome.
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
    EXPECT_EQ(f.rename(dir / "folder", dir / "b"), FileOpResult::kTargetExists);
    EXPECT_EQ(f.rename(dir / "folder", dir / "moved"), FileOpResult::kOk);
    EXPECT_TRUE(platform::IsDirectory(dir / "moved"));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.jpg", "b", "c", "moved"}));
  }
}

TEST(SameFile, DecidedByDeviceAndInode) {
  TempFolder dir;
  dir.Write("a", "x");
  dir.Write("twin", "x");
  // A hard link shares the inode. The symbolic links have inodes of their own and count as the
  // same file only because they are followed.
  ASSERT_EQ(link((dir / "a").c_str(), (dir / "hard").c_str()), 0);
  ASSERT_EQ(symlink((dir / "a").c_str(), (dir / "soft").c_str()), 0);
  // A relative link is resolved from the folder that holds it, not from the working directory.
  ASSERT_EQ(symlink("a", (dir / "relative").c_str()), 0);
  struct Case {
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"a", true}, {"hard", true}, {"soft", true}, {"relative", true},
      {"twin", false},  // same bytes, another file
      {"missing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.b);
    EXPECT_EQ(platform::IsSameFile(dir / "a", dir / c.b), c.same);
  }
  EXPECT_TRUE(platform::IsSameFile(dir.path() + "./a", dir.path() + "../" +
                                   dir.path().substr(5) + "a"));  // /tmp/x/../x/a
}

TEST(CopyKeepingTime, KeepsTimeAndPermissionsAndRefusesExisting) {
  TempFolder dir;
  // 3145728 bytes plus 3: an odd total, so a buffer of any even size ends on a partly filled
  // block.
  dir.Write("src.jpg", std::string(3 << 20, 'q') + "end");  // more than one buffer
  ASSERT_EQ(chmod((dir / "src.jpg").c_str(), 0640), 0);
  // The nanoseconds are not zero, so a copy that keeps whole seconds only would be noticed.
  SetTimes(dir / "src.jpg", 1078272000, 123456789);

  EXPECT_EQ(platform::CopyFileKeepTime(dir / "src.jpg", dir / "copy.jpg", false), FileOpResult::kOk);
  EXPECT_EQ(dir.Read("copy.jpg"), dir.Read("src.jpg"));
  const struct stat st = StatOf(dir / "copy.jpg");
  EXPECT_EQ(st.st_mtim.tv_sec, 1078272000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
  // The mask drops the file type bits of st_mode and leaves the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  dir.Write("other.jpg", "keep");
  EXPECT_EQ(platform::CopyFileKeepTime(dir / "src.jpg", dir / "other.jpg", false),
            FileOpResult::kTargetExists);
  EXPECT_EQ(dir.Read("other.jpg"), "keep");
  EXPECT_EQ(platform::CopyFileKeepTime(dir / "src.jpg", dir / "other.jpg", true), FileOpResult::kOk);
  EXPECT_EQ(dir.Read("other.jpg"), dir.Read("src.jpg"));

  // Replacing is allowed here, yet both names lead to one inode, so the copy is refused instead of
  // writing a file over itself.
  ASSERT_EQ(link((dir / "src.jpg").c_str(), (dir / "hard.jpg").c_str()), 0);
  EXPECT_EQ(platform::CopyFileKeepTime(dir / "src.jpg", dir / "hard.jpg", true),
            FileOpResult::kSameFile);
  EXPECT_EQ(platform::CopyFileKeepTime(dir / "none", dir / "x", false), FileOpResult::kSourceMissing);
  // The folder exists, so this is a plain failure and not a missing source.
  EXPECT_EQ(platform::CopyFileKeepTime(dir.path(), dir / "x", false), FileOpResult::kFailed);
  // Neither "x" nor a temporary was left by the refused and failed calls.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"copy.jpg", "hard.jpg", "other.jpg", "src.jpg"}));
}

TEST(CopyKeepingTime, FailedStepLeavesNoTarget) {
  for (FsStep step : {FsStep::kCreate, FsStep::kWrite, FsStep::kSetTimes, FsStep::kFsync,
                      FsStep::kClose, FsStep::kRename}) {
    SCOPED_TRACE(static_cast<int>(step));
    TempFolder dir;
    dir.Write("src", "data");
    // Installed after the source is written. It goes out of scope before the folder does, at the
    // end of each round.
    FaultHook hook(step);
    EXPECT_EQ(platform::CopyFileKeepTime(dir / "src", dir / "dst", false), FileOpResult::kFailed);
    // The list shows that both the target and any temporary are gone.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"src"});
  }
}

TEST(MoveFiles, NeverReplacesUnlessAsked) {
  TempFolder dir;
  dir.Write("a", "A");
  dir.Write("b", "B");
  EXPECT_EQ(platform::MovePath(dir / "a", dir / "b", false), FileOpResult::kTargetExists);
  EXPECT_EQ(dir.Read("a"), "A");
  EXPECT_EQ(dir.Read("b"), "B");
  EXPECT_EQ(platform::MovePath(dir / "a", dir / "b", true), FileOpResult::kOk);
  EXPECT_EQ(dir.Read("b"), "A");
  EXPECT_FALSE(dir.Exists("a"));
  EXPECT_EQ(platform::MovePath(dir / "a", dir / "c", false), FileOpResult::kSourceMissing);
}

TEST(MoveFiles, OntoItselfIsRefusedAndLosesNothing) {
  TempFolder dir;
  dir.Write("a", "A");
  // POSIX rename does nothing and reports success when both names are links to one file, so the
  // source name would stay; MovePath has to detect this itself.
  ASSERT_EQ(link((dir / "a").c_str(), (dir / "hard").c_str()), 0);
  ASSERT_EQ(symlink((dir / "a").c_str(), (dir / "link").c_str()), 0);
  for (const char* to : {"a", "hard"}) {
    SCOPED_TRACE(to);
    EXPECT_EQ(platform::MovePath(dir / "a", dir / to, true), FileOpResult::kSameFile);
  }
  // Replacing the target by a link to it would leave a link to nothing.
  EXPECT_EQ(platform::MovePath(dir / "link", dir / "a", true), FileOpResult::kSameFile);
  EXPECT_EQ(dir.Read("a"), "A");
  EXPECT_EQ(dir.Read("hard"), "A");
  EXPECT_EQ(dir.Read("link"), "A");
}

TEST(MoveFiles, AcrossFileSystemsCopiesSyncsThenRemoves) {
  TempFolder dir;
  const std::string other_root = OtherFileSystemFolder(dir.path());
  // Many machines have one file system only, which is no fault of the code, so the test is
  // skipped.
  if (other_root.empty()) GTEST_SKIP() << "no second writable file system";
  std::string other = other_root + "morvu_move_XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs the string's own buffer.
  ASSERT_NE(mkdtemp(other.data()), nullptr);
  other += "/";

  dir.Write("a.jpg", "picture");
  // A time far in the past: a copy that got the current time would fail the check below.
  SetTimes(dir / "a.jpg", 1000000000, 0);
  EXPECT_EQ(platform::MovePath(dir / "a.jpg", other + "a.jpg", false), FileOpResult::kOk);
  EXPECT_FALSE(dir.Exists("a.jpg"));
  EXPECT_EQ(platform::ReadFileText(other + "a.jpg"), std::optional<std::string>("picture"));
  EXPECT_EQ(StatOf(other + "a.jpg").st_mtim.tv_sec, 1000000000);

  // Existing target: refused unless asked.
  dir.Write("b.jpg", "new");
  EXPECT_EQ(platform::MovePath(dir / "b.jpg", other + "a.jpg", false), FileOpResult::kTargetExists);
  EXPECT_EQ(dir.Read("b.jpg"), "new");
  EXPECT_EQ(platform::ReadFileText(other + "a.jpg"), std::optional<std::string>("picture"));

  // The source cannot be removed: not moved, the copy goes again.
  {
    FaultHook hook(FsStep::kRemove);
    EXPECT_EQ(platform::MovePath(dir / "b.jpg", other + "b.jpg", false), FileOpResult::kFailed);
  }
  EXPECT_EQ(dir.Read("b.jpg"), "new");
  // The hook fails every kRemove, yet the copy is gone, so taking the copy back must not depend on
  // that step.
  EXPECT_FALSE(platform::FileExists(other + "b.jpg"));

  // The same over an existing target the caller chose to replace: the target's
  // old bytes are gone once the copy is in place, so the copy stays rather than
  // leaving nothing under the target's name.
  dir.Write("c.jpg", "newer");
  {
    FaultHook hook(FsStep::kRemove);
    EXPECT_EQ(platform::MovePath(dir / "c.jpg", other + "a.jpg", true), FileOpResult::kFailed);
  }
  EXPECT_EQ(dir.Read("c.jpg"), "newer");
  EXPECT_EQ(platform::ReadFileText(other + "a.jpg"), std::optional<std::string>("newer"));

  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
  // Only files are copied to another file system. A folder is refused and stays where it was.
  EXPECT_EQ(platform::MovePath(dir / "folder", other + "folder", false), FileOpResult::kFailed);
  EXPECT_TRUE(platform::IsDirectory(dir / "folder"));

  // This folder is outside TempFolder's care. The file goes first because rmdir takes only an
  // empty folder.
  unlink((other + "a.jpg").c_str());
  rmdir(other.c_str());
}

TEST(AtomicReplace, EachFailingStepLeavesTheOldContent) {
  struct Case {
    const char* name;
    FsStep step;
    int nth_write;
  };
  const Case cases[] = {
      {"create", FsStep::kCreate, -1},   {"first write", FsStep::kWrite, 0},
      {"fsync", FsStep::kFsync, -1},     {"close", FsStep::kClose, -1},
      {"rename", FsStep::kRename, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    dir.Write("index.dat", "old content");
    {
      // The hook ends with this block, before the content is checked.
      FaultHook hook(c.step, c.nth_write);
      EXPECT_FALSE(platform::WriteFileAtomic(dir / "index.dat", std::string_view("new content")));
    }
    EXPECT_EQ(dir.Read("index.dat"), "old content");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"index.dat"});  // no temporary left
  }
}

TEST(AtomicReplace, LaterWriteFailingMidFile) {
  TempFolder dir;
  dir.Write("f", "old");
  platform::AtomicFile out;
  ASSERT_TRUE(out.Open(dir / "f"));
  ASSERT_TRUE(out.Write("part one "));
  {
    // "part one " was written before the hook existed, so index 0 is the write of "part two".
    FaultHook hook(FsStep::kWrite, 0);
    EXPECT_FALSE(out.Write("part two"));
  }
  // The hook is already gone, so this failure comes from what the object remembers. Otherwise a
  // file with its middle part absent could be committed.
  EXPECT_FALSE(out.Write("part three"));  // stays failed
  EXPECT_EQ(out.Commit(), FileOpResult::kFailed);
  EXPECT_EQ(dir.Read("f"), "old");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"f"});
}

TEST(AtomicReplace, KeepsPermissionsAndSymbolicLinks) {
  TempFolder dir;
  dir.Write("real.ini", "old");
  ASSERT_EQ(chmod((dir / "real.ini").c_str(), 0604), 0);
  ASSERT_EQ(symlink("real.ini", (dir / "link.ini").c_str()), 0);
  // The write goes through the link to real.ini. Renaming a temporary over link.ini itself would
  // turn the link into a plain file and leave real.ini old.
  ASSERT_TRUE(platform::WriteFileAtomic(dir / "link.ini", std::string_view("new")));
  EXPECT_EQ(dir.Read("real.ini"), "new");
  struct stat lst {};
  // lstat looks at the link itself, where stat would describe its target.
  ASSERT_EQ(lstat((dir / "link.ini").c_str(), &lst), 0);
  EXPECT_TRUE(S_ISLNK(lst.st_mode));
  EXPECT_EQ(StatOf(dir / "real.ini").st_mode & 07777, 0604u);

  const std::vector<std::uint8_t> bytes = {0, 1, 2, 255};
  ASSERT_TRUE(platform::WriteFileAtomic(dir / "fresh.bin", bytes));
  EXPECT_EQ(platform::ReadFileBytes(dir / "fresh.bin"), std::optional(bytes));
  // The mask can only be read by setting another, so it is put back at once. With 022 a new file
  // gets 0666 & ~022 = 0644.
  const mode_t mask = umask(022);
  umask(mask);
  EXPECT_EQ(StatOf(dir / "fresh.bin").st_mode & 0777, 0666u & ~mask);
  EXPECT_FALSE(platform::WriteFileAtomic(dir / "no/such/folder/x", std::string_view("y")));
}

TEST(AtomicReplace, ReleasedFilesCommitAsASet) {
  TempFolder dir;
  dir.Write("a", "old a");
  dir.Write("b", "old b");
  std::vector<std::string> temps;
  for (const char* name : {"a", "b"}) {
    platform::AtomicFile out;
    ASSERT_TRUE(out.Open(dir / name));
    ASSERT_TRUE(out.Write(std::string("new ") + name));
    ASSERT_TRUE(out.Finish());
    // Release hands the finished temporary to the caller, who must rename it. Without it the file
    // would vanish with the object at the end of this round.
    temps.push_back(out.Release());
    ASSERT_FALSE(temps.back().empty());
  }
  EXPECT_EQ(dir.Names().size(), 4u);  // the objects are gone, the released files stay
  EXPECT_EQ(dir.Read("a"), "old a");
  // All contents are complete before the first rename, so a failed write for "b" could not leave
  // "a" already replaced.
  ASSERT_TRUE(platform::RenameReplacing(temps[0], dir / "a"));
  ASSERT_TRUE(platform::RenameReplacing(temps[1], dir / "b"));
  EXPECT_EQ(dir.Read("a"), "new a");
  EXPECT_EQ(dir.Read("b"), "new b");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a", "b"}));
}

TEST(AtomicReplace, CommitWithoutReplaceRefusesExisting) {
  TempFolder dir;
  dir.Write("t", "there");
  platform::AtomicFile out;
  ASSERT_TRUE(out.Open(dir / "t"));
  ASSERT_TRUE(out.Write("new"));
  // The existing target is no obstacle to Open and shows up only at Commit. The temporary is gone
  // while the object is still alive.
  EXPECT_EQ(out.Commit(false), FileOpResult::kTargetExists);
  EXPECT_EQ(dir.Read("t"), "there");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"t"});
}

TEST(WholeFiles, ReadsAndKinds) {
  TempFolder dir;
  dir.Write("empty", "");
  ASSERT_EQ(symlink("nowhere", (dir / "dangling").c_str()), 0);
  // An empty file gives a string of length 0, a missing one gives no value, so callers can tell
  // them apart.
  EXPECT_EQ(platform::ReadFileText(dir / "empty"), std::optional<std::string>(""));
  EXPECT_FALSE(platform::ReadFileText(dir / "missing").has_value());
  EXPECT_FALSE(platform::ReadFileBytes(dir.path()).has_value());  // a folder
  // FileExists counts the link itself, while IsRegularFile follows it and finds nothing.
  EXPECT_TRUE(platform::FileExists(dir / "dangling"));
  EXPECT_FALSE(platform::IsRegularFile(dir / "dangling"));
  EXPECT_TRUE(platform::IsRegularFile(dir / "empty"));
  EXPECT_FALSE(platform::IsDirectory(dir / "empty"));
  EXPECT_TRUE(platform::IsDirectory(dir.path()));
}

}  // namespace

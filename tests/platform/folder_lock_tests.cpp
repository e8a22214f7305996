// The folder lock: one holder at a time across processes, gone with a killed
// holder, and no lock taken where something else stands in the file's place.
#include "platform/folder_lock.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/fifo_guard.h"
#include "platform/temp_folder.h"

namespace {

using platform::FolderLock;

TEST(FolderLock, OneHolderAtATimeAndAKilledHolderLeavesNoLock) {
  TempFolder dir;
  const std::string path = dir / "morvu.lock";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    FolderLock lock;
    const char answer = lock.Take(path) == FolderLock::Result::kTaken ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(answer, 'y');

  FolderLock mine;
  EXPECT_EQ(mine.Take(path), FolderLock::Result::kHeld);
  EXPECT_FALSE(mine.IsTaken());
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(mine.Take(path), FolderLock::Result::kTaken);
  // A second holder in this process is refused too, until the first lets go.
  FolderLock again;
  EXPECT_EQ(again.Take(path), FolderLock::Result::kHeld);
  mine.Release();
  EXPECT_EQ(again.Take(path), FolderLock::Result::kTaken);
}

TEST(FolderLock, NothingButARegularFileIsLocked) {
  TempFolder dir;
  mkdir((dir / "folder").c_str(), 0700);
  ASSERT_TRUE(MakeFifo(dir / "fifo"));
  for (const char* name : {"folder", "fifo"}) {
    SCOPED_TRACE(name);
    FolderLock lock;
    FolderLock::Result result = FolderLock::Result::kTaken;
    EXPECT_TRUE(ReturnsWithoutBlocking(dir / "fifo", [&] { result = lock.Take(dir / name); }));
    EXPECT_EQ(result, FolderLock::Result::kFailed);
  }
}

TEST(FolderLock, AReadOnlyFolderIsToldApart) {
  TempFolder dir;
  mkdir((dir / "ro").c_str(), 0700);
  dir.Write("ro/there.lock", "");
  chmod((dir / "ro").c_str(), 0500);
  if (access((dir / "ro").c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write anywhere";
  FolderLock missing, there;
  EXPECT_EQ(missing.Take(dir / "ro/morvu.lock"), FolderLock::Result::kFolderReadOnly);
  EXPECT_EQ(there.Take(dir / "ro/there.lock"), FolderLock::Result::kTaken);
  chmod((dir / "ro").c_str(), 0700);
}

}  // namespace

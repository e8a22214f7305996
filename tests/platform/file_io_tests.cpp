// Opening files for reading: only regular files are read, and a FIFO, a
// device or a folder in a file's place is refused at once instead of blocking.
#include "platform/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

#include "platform/fifo_guard.h"
#include "platform/temp_folder.h"

namespace {

TEST(OpenRegularFile, RefusesEveryKindButARegularFileWithoutWaiting) {
  TempFolder dir;
  dir.Write("plain", "bytes");
  // The FIFO has no writer, so a plain blocking open for reading would wait here for good.
  ASSERT_TRUE(MakeFifo(dir / "fifo"));
  mkdir((dir / "folder").c_str(), 0700);
  struct Case {
    const char* name;
    std::string path;
    int expected_errno;  // 0: opened
  };
  const Case cases[] = {
      {"regular file", dir / "plain", 0},
      {"fifo", dir / "fifo", EINVAL},
      {"folder", dir / "folder", EISDIR},
      {"character device", "/dev/null", EINVAL},
      {"missing", dir / "missing", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fd = -1, error = 0;
    // The guard joins its worker before it returns, so fd and error, captured by reference, can be
    // read afterwards without a race.
    EXPECT_TRUE(ReturnsWithoutBlocking(dir / "fifo", [&] {
      // errno belongs to the thread, and the lambda runs on the guard's worker, so it has to be
      // cleared and copied in here; the test's own thread would see a different errno.
      errno = 0;
      fd = platform::OpenRegularFile(c.path, O_RDONLY);
      error = errno;
    }));
    if (c.expected_errno == 0) {
      ASSERT_GE(fd, 0);
      // Blocking is back on for the reads that follow.
      EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
      EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
      close(fd);
    } else {
      EXPECT_EQ(fd, -1);
      EXPECT_EQ(error, c.expected_errno);
    }
  }
}

TEST(OpenRegularFile, EveryReadHelperRefusesAFifo) {
  TempFolder dir;
  ASSERT_TRUE(MakeFifo(dir / "fifo"));
  const std::string fifo = dir / "fifo";
  const std::pair<const char*, std::function<bool()>> readers[] = {
      {"ReadFileBytes", [&] { return platform::ReadFileBytes(fifo).has_value(); }},
      {"ReadFileText", [&] { return platform::ReadFileText(fifo).has_value(); }},
      {"OpenRegularFileStream",
       [&] {
         std::FILE* f = platform::OpenRegularFileStream(fifo);
         if (f != nullptr) std::fclose(f);
         return f != nullptr;
       }},
      {"OpenRegularFile for writing too", [&] {
         // On Linux, opening a FIFO with O_RDWR succeeds at once even without a peer, so this
         // refusal has to come from the file's type and not from a failed open.
         const int fd = platform::OpenRegularFile(fifo, O_RDWR);
         if (fd >= 0) close(fd);
         return fd >= 0;
       }},
  };
  for (const auto& [name, read] : readers) {
    SCOPED_TRACE(name);
    // Starts as true so that only a reader that ran and reported a refusal passes the check below.
    bool opened = true;
    EXPECT_TRUE(ReturnsWithoutBlocking(fifo, [&] { opened = read(); }));
    EXPECT_FALSE(opened);
  }
}

TEST(OpenRegularFile, StreamAndRangeReadsGiveTheFileBytes) {
  TempFolder dir;
  dir.Write("plain", "0123456789");
  std::FILE* f = platform::OpenRegularFileStream(dir / "plain");
  ASSERT_NE(f, nullptr);
  // Larger than the file, so the count of 10 shows that the stream ended where the file does.
  char buf[16] = {};
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 10u);
  std::fclose(f);
  const int fd = platform::OpenRegularFile(dir / "plain", O_RDONLY);
  ASSERT_GE(fd, 0);
  char part[8] = {};
  // Ten bytes read from offset 6 leave "6789": 8 are asked for and 4 come back.
  EXPECT_EQ(platform::ReadAt(fd, 6, part, sizeof part), 4);  // short at the end
  EXPECT_EQ(std::string(part, 4), "6789");
  // An offset past the end reads as end of file, 0, and not as an error.
  EXPECT_EQ(platform::ReadAt(fd, 20, part, sizeof part), 0);
  close(fd);
}

}  // namespace

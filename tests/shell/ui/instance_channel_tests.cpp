// The second-start channel: request lines, the socket round trip, stale
// sockets, and the hand-off list a second start writes. No display needed.
#include "shell/ui/instance_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "shell/handoff_list.h"
#include "platform/temp_folder.h"
#include "shell/ui/dead_socket.h"

namespace {

// Checks how a second start reaches a running instance and what it leaves behind for it. The
// channel tests let a helper thread poll an InstanceServer while the test thread sends it requests
// over a Unix socket. The lock tests put the numbers of real, forked processes into a lock file
// and ask whether it is stale. The list tests write with WriteSecondStartList and read the result
// back through CHandoffList.
TEST(InstanceRequest, RaiseLinesCarryTheStartupToken) {
  struct Case {
    std::string token;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"", "RAISE"},
      {"abc_TIME123", "RAISE abc_TIME123"},
      {"with\nbreak", "RAISE withbreak"},  // a line break would end the request early
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(shell::RaiseRequest(c.token), c.line);
    const auto parsed = shell::ParseRaiseRequest(c.line);
    ASSERT_TRUE(parsed.has_value());
    // Compares the rebuilt line and not the token, because a token can lose characters:
    // "with\nbreak" comes back as "withbreak".
    EXPECT_EQ(shell::RaiseRequest(*parsed), c.line);
  }
  // The word must match in full and in case: "RAISEX" and "raise" are both refused.
  for (const char* other : {"", "raise", "RAISEX", "PING", "CLOSE"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(shell::ParseRaiseRequest(other).has_value());
  }
}

TEST(InstanceRuntimeFolder, PrefersTheUsersRuntimeFolder) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  setenv("XDG_RUNTIME_DIR", "/run/user/1234/", 1);
  // The trailing slash is dropped, so the socket path below gets exactly one separator.
  EXPECT_EQ(shell::InstanceRuntimeFolder(), "/run/user/1234");
  EXPECT_EQ(shell::InstanceSocketPath("/run/user/1234"), "/run/user/1234/morvu_morvu.sock");
  // An empty variable counts as not set, and some other folder is chosen.
  setenv("XDG_RUNTIME_DIR", "", 1);
  EXPECT_NE(shell::InstanceRuntimeFolder(), "");
  // A variable that was not set is removed again, not left behind as an empty one.
  if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1); else unsetenv("XDG_RUNTIME_DIR");
}

// Serves requests on a thread until stopped.
class ServerThread {
 public:
  // Keeps only a reference, so the server must outlive this object; the tests declare the server
  // first. The thread starts in the body, when stop_ and served_ are already initialised.
  explicit ServerThread(shell::InstanceServer& server) : server_(server) {
    thread_ = std::thread([this] {
      while (!stop_) {
        served_ += server_.ServePending([](const std::string& line) { return "got " + line; });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  // The loop sees stop_ after its current round. Without the join, destroying a running
  // std::thread would end the program.
  ~ServerThread() {
    stop_ = true;
    thread_.join();
  }
  int served() const { return served_; }

 private:
  shell::InstanceServer& server_;
  // Set by the test thread and read by the serving thread, hence atomic.
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  std::thread thread_;
};

TEST(InstanceChannel, AnswersEachRequestLine) {
  TempFolder dir;
  const std::string path = dir / "morvu_morvu.sock";
  shell::InstanceServer server;
  ASSERT_TRUE(server.Listen(path));
  ServerThread thread(server);
  for (const std::string line : {"PING", "RAISE token", "STATE"}) {
    SCOPED_TRACE(line);
    // The "got " prefix shows that the answer came from the server's handler and is not just the
    // request echoed back.
    EXPECT_EQ(shell::SendInstanceRequest(path, line, 2000), "got " + line);
  }
}

TEST(InstanceChannel, NothingListeningGivesNoAnswer) {
  TempFolder dir;
  const std::string path = dir / "morvu_morvu.sock";
  EXPECT_FALSE(shell::SendInstanceRequest(path, "PING", 200).has_value());
  // A socket file left behind by a crashed instance: nobody accepts.
  LeaveDeadSocket(path);
  EXPECT_FALSE(shell::SendInstanceRequest(path, "PING", 200).has_value());
}

TEST(InstanceChannel, ListenReplacesAStaleSocketFile) {
  TempFolder dir;
  const std::string path = dir / "morvu_morvu.sock";
  LeaveDeadSocket(path);
  ASSERT_TRUE(dir.Exists("morvu_morvu.sock"));

  shell::InstanceServer server;
  // bind fails on a path that already exists, so Listen has to remove the dead file first.
  ASSERT_TRUE(server.Listen(path));
  ServerThread thread(server);
  EXPECT_EQ(shell::SendInstanceRequest(path, "PING", 2000), "got PING");
}

TEST(InstanceChannel, CloseRemovesTheSocketFile) {
  TempFolder dir;
  shell::InstanceServer server;
  ASSERT_TRUE(server.Listen(dir / "s.sock"));
  EXPECT_TRUE(dir.Exists("s.sock"));
  // Closing a Unix socket does not remove its file, so Close has to delete it as well.
  server.Close();
  EXPECT_FALSE(dir.Exists("s.sock"));
  EXPECT_FALSE(server.IsListening());
}

TEST(InstanceChannel, RefusesAPathTooLongForASocket) {
  shell::InstanceServer server;
  // This path has 222 characters, while sun_path holds 108 bytes on Linux. It must be refused, not
  // cut short, or the server would listen at another path.
  EXPECT_FALSE(server.Listen("/tmp/" + std::string(200, 'x') + "/morvu_morvu.sock"));
  EXPECT_FALSE(server.Listen(""));
}

TEST(InstanceChannel, ASilentClientDoesNotHoldTheServer) {
  TempFolder dir;
  const std::string path = dir / "s.sock";
  shell::InstanceServer server;
  ASSERT_TRUE(server.Listen(path));
  // A client that connects and never writes.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  // connect succeeds before anyone accepts, because the listening socket queues it, so no server
  // thread is needed here.
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const auto start = std::chrono::steady_clock::now();
  // The client sends no line, so ServePending gives up after the wait it was passed and counts no
  // request as served.
  EXPECT_EQ(server.ServePending([](const std::string&) { return "x"; }, 100), 0);
  // Far more than the wait of 100, so that a slow machine still passes.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  ::close(fd);
}

// A live process whose program is named "morvu" (a copy of sleep).
class FakeMorvu {
 public:
  // Copies the program under the new name, because the link in /proc names the file that was
  // executed; setting argv[0] alone would not change it.
  explicit FakeMorvu(const TempFolder& dir) {
    const std::string exe = dir / "morvu";
    std::ifstream in("/bin/sleep", std::ios::binary);
    {
      // The inner block closes the file before the fork: Linux refuses to execute a file that is
      // still open for writing.
      std::ofstream out(exe, std::ios::binary);
      out << in.rdbuf();
    }
    chmod(exe.c_str(), 0755);
    pid_ = fork();
    if (pid_ == 0) {
      execl(exe.c_str(), "morvu", "60", static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit skips the exit handlers and stream buffers inherited
      // from the test program.
      _exit(127);
    }
    // Until exec has happened the process still runs this test program.
    for (int i = 0; i < 200; ++i) {
      char buf[512];
      // readlink does not end the text with a null, so the string is built from the returned
      // length.
      const ssize_t n = readlink(("/proc/" + std::to_string(pid_) + "/exe").c_str(), buf, sizeof buf);
      if (n > 0 && std::string(buf, static_cast<size_t>(n)) == exe) break;
      // 200 tries of 5 ms make the wait about one second at most.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~FakeMorvu() {
    kill(pid_, SIGKILL);
    // Reaps the child, which would otherwise stay as a zombie.
    waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

TEST(InstanceLock, StaleWhenItsProcessIsGoneOrAnotherProgram) {
  TempFolder dir;
  FakeMorvu morvu(dir);
  // Forked, ended and reaped, so its number no longer belongs to a process.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nullopt: no file
    bool stale;
  };
  // A file is stale only when it holds a process number and that process is gone or runs another
  // program. A missing file or one without a number is not stale.
  const std::vector<Case> cases = {
      {"no lock file", std::nullopt, false},
      {"an empty file", std::string(), false},
      {"no number", std::string("abc"), false},
      {"a process that has gone", std::to_string(gone), true},
      {"a live process of another program", std::to_string(getpid()), true},
      {"a live morvu", std::to_string(morvu.pid()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous row's file, so the row without content really has none.
    std::remove((dir / "lock").c_str());
    if (c.content) dir.Write("lock", *c.content);
    EXPECT_EQ(shell::IsStaleInstanceLock(dir / "lock"), c.stale);
  }
}

TEST(InstanceLock, NeverStaleWhileAProcessHoldsIt) {
  // A live instance holds the lock on its file whatever its program file is
  // called (a renamed or packaged program): this test program stands in.
  TempFolder dir;
  const std::string lock = dir / "lock";
  // The child reports over this pipe once it holds the lock; without it the parent could check too
  // early.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    // Locked in the child because fcntl locks belong to one process and are not passed on by fork.
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_SETLK, &fl) != 0) _exit(1);
    const std::string pid = std::to_string(getpid());
    // The extra byte is the terminating null.
    if (::write(fd, pid.c_str(), pid.size() + 1) < 0) _exit(1);
    if (::write(ready[1], "r", 1) != 1) _exit(1);
    ::pause();
    _exit(0);
  }
  ::close(ready[1]);
  char c = 0;
  // If the child fails before reporting, its end of the pipe closes and read returns 0, so the
  // test fails here and does not hang.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  // The holder runs this test program, not morvu, so its name alone would make the file stale; the
  // held lock has to count for more.
  EXPECT_FALSE(shell::IsStaleInstanceLock(lock));
  // After SIGKILL the file and its number remain, but the kernel drops the lock.
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  // Once it has gone (a crash) the same file is stale.
  EXPECT_TRUE(shell::IsStaleInstanceLock(lock));
}

std::vector<std::string> ListEntries(const TempFolder& dir) {
  shell::CHandoffList list(dir.path(), "morvu");
  std::vector<std::string> out;
  // A missing or unreadable list comes back as no entries.
  if (!list.Read()) return out;
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string e;
    list.GetAt(i, e);
    out.push_back(e);
  }
  return out;
}

TEST(SecondStartList, OneEntryPerArgumentAfterAnyWaitingEntries) {
  struct Case {
    const char* name;
    // Written first as a list of its own. New entries must follow these: /old/a.jpg waiting and
    // /new/b.jpg passed give both, in that order.
    std::vector<std::string> waiting;  // a list already there, unread
    std::vector<std::string> args;
    // The expected return value. It is false when there was nothing to add, even if a waiting list
    // remains.
    bool written;
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases = {
      {"no arguments", {}, {}, false, {}},
      {"only empty arguments", {}, {"", ""}, false, {}},
      {"one path with blanks", {}, {"/pics/a b/c d.jpg"}, true, {"/pics/a b/c d.jpg"}},
      {"two paths", {}, {"/p/1.jpg", "/p/2.jpg"}, true, {"/p/1.jpg", "/p/2.jpg"}},
      {"a path beginning with a dash", {}, {"-x.jpg"}, true, {"-x.jpg"}},
      {"an unread list is kept", {"/old/a.jpg"}, {"/new/b.jpg"}, true, {"/old/a.jpg", "/new/b.jpg"}},
      {"no arguments leave an unread list", {"/old/a.jpg"}, {}, false, {"/old/a.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row, so no list carries over.
    TempFolder dir;
    if (!c.waiting.empty()) {
      shell::CHandoffList old(dir.path(), "morvu");
      for (const auto& e : c.waiting) old.Add(e);
      ASSERT_TRUE(old.Write());
    }
    EXPECT_EQ(shell::WriteSecondStartList(dir.path(), c.args), c.written);
    EXPECT_EQ(ListEntries(dir), c.entries);
    if (c.entries.empty()) {
      // With nothing to hand over, not even an empty list file may appear.
      EXPECT_FALSE(dir.Exists("morvu_exp_morvu.dat"));
    }
  }
}

TEST(SecondStartList, ADamagedWaitingListIsReplaced) {
  TempFolder dir;
  // The first line is not a valid list header, so the path after it must not survive into the new
  // list.
  dir.Write("morvu_exp_morvu.dat", "NOT A LIST\n/x.jpg\n");
  EXPECT_TRUE(shell::WriteSecondStartList(dir.path(), {"/p/1.jpg"}));
  EXPECT_EQ(ListEntries(dir), std::vector<std::string>{"/p/1.jpg"});
}

TEST(SecondStartList, AnUnwritableFolderAnswersFalse) {
  EXPECT_FALSE(shell::WriteSecondStartList("/nonexistent_folder_for_morvu/", {"/p/1.jpg"}));
}

}  // namespace

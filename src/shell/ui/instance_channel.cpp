// The second-start channel over a Unix-domain socket (see instance_channel.h).
#include "shell/ui/instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "shell/handoff_list.h"

namespace shell {

namespace {

// At most this many bytes of a request or answer line are read.
constexpr std::size_t kMaxLine = 4096;

// The path must leave room for its terminating zero, which the memset supplies: with Linux's
// 108-byte sun_path, 107 characters fit and 108 are refused.
bool FillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.data(), path.size());
  return true;
}

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait for ever". With a 500 ms budget and
// 120 ms gone it returns 380.
int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads up to the first '\n' (not included) or the end of the stream, waiting
// until the deadline. nullopt when nothing arrived in time and the peer is
// still silent.
std::optional<std::string> ReadLine(int fd, Clock::time_point deadline) {
  std::string line;
  char buf[256];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // The time left is worked out anew for each poll, so the waits together stay within the
    // budget. With 0 left, poll still reports data that has already arrived.
    const int r = ::poll(&p, 1, RemainingMs(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return std::nullopt;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // A last line without '\n' counts once the peer closes its end; an empty stream or an error
    // gives nullopt.
    if (n <= 0) return n == 0 && !line.empty() ? std::optional<std::string>(line) : std::nullopt;
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
      }
      // Bytes past kMaxLine are dropped but still read up to the '\n', so an overlong line comes
      // back cut to 4096 bytes.
      if (line.size() < kMaxLine) line.push_back(buf[i]);
    }
  }
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a vanished peer into
    // an error return where SIGPIPE would end the process.
    const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string InstanceRuntimeFolder() {
  for (const char* var : {"XDG_RUNTIME_DIR", "HOME"}) {
    const char* v = std::getenv(var);
    // A variable that is set but empty counts as unset.
    if (v == nullptr || *v == '\0') continue;
    std::string folder(v);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  return "/tmp";
}

std::string InstanceSocketPath(const std::string& folder) {
  return folder + "/" + kInstanceName + ".sock";
}

bool IsStaleInstanceLock(const std::string& lock_path) {
  const int fd = platform::OpenRegularFile(lock_path, O_RDONLY);
  if (fd < 0) return false;
  // A running instance holds a lock on the file (the toolkit's checker takes
  // one): then the lock is not stale, whatever its program file is called.
  struct flock held {};
  // Asking about a write lock reports both read and write locks of other processes, and the zeroed
  // length covers the whole file. F_GETLK sets l_type to F_UNLCK when nothing conflicts.
  held.l_type = F_WRLCK;
  held.l_whence = SEEK_SET;
  if (::fcntl(fd, F_GETLK, &held) == 0 && held.l_type != F_UNLCK) {
    ::close(fd);
    return false;
  }
  char buf[32] = {};
  // One byte is held back so the zeroed buffer stays terminated for strtol.
  const ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return false;
  char* end = nullptr;
  const long pid = std::strtol(buf, &end, 10);
  // Zero and negative numbers must not reach kill, which takes them as process groups.
  if (end == buf || pid <= 0) return false;
  // Signal 0 delivers nothing and only checks existence. Only ESRCH proves the process gone; EPERM
  // means it exists, and its executable name decides.
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
  char exe[4096];
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  const ssize_t len = ::readlink(link.c_str(), exe, sizeof exe - 1);
  if (len <= 0) return false;  // not ours to look at: assume it is running
  std::string target(exe, static_cast<std::size_t>(len));
  // A program whose file was replaced while it runs (a new build).
  constexpr std::string_view kDeleted = " (deleted)";
  // "/opt/morvu (deleted)" becomes "/opt/morvu" and then "morvu", so the lock of a replaced but
  // running program is not stale.
  if (target.size() > kDeleted.size() && target.ends_with(kDeleted))
    target.resize(target.size() - kDeleted.size());
  const std::size_t slash = target.rfind('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  return name != "morvu";
}

// Line breaks are removed from the token because the first '\n' ends the request on the receiving
// side.
std::string RaiseRequest(const std::string& startup_token) {
  std::string token;
  for (char c : startup_token)
    if (c != '\n' && c != '\r') token.push_back(c);
  return token.empty() ? std::string("RAISE") : "RAISE " + token;
}

std::optional<std::string> ParseRaiseRequest(const std::string& line) {
  if (line == "RAISE") return std::string();
  // Searching backwards from position 0 tests the prefix only. "RAISE abc" gives "abc", while
  // "RAISED" is no request.
  if (line.rfind("RAISE ", 0) == 0) return line.substr(6);
  return std::nullopt;
}

std::vector<std::string> ArgumentsForHandoff(const std::vector<std::string>& arguments,
                                             const std::string& current_folder) {
  std::vector<std::string> out;
  out.reserve(arguments.size());
  for (const std::string& a : arguments) {
    if (a.empty() || a.front() == '/' || current_folder.empty()) {
      out.push_back(a);
      continue;
    }
    std::string path = current_folder;
    // The test avoids a double slash when the folder is "/". Nothing is normalised: "../b.png" in
    // "/pics" becomes "/pics/../b.png".
    if (path.back() != '/') path += '/';
    out.push_back(path + a);
  }
  return out;
}

bool WriteSecondStartList(const std::string& folder, const std::vector<std::string>& paths) {
  CHandoffList list(folder, kSecondStartListName);
  if (!list.Read()) list.Clear();  // no list waiting (or a damaged one, replaced)
  const int waiting = list.GetCount();
  for (const std::string& p : paths)
    if (!p.empty()) list.Add(p);
  // Compared with the earlier count, not with zero: three waiting entries and only empty arguments
  // give 3 == 3, and the list file is left as it was.
  if (list.GetCount() == waiting) return false;
  return list.Write();
}

InstanceServer::~InstanceServer() { Close(); }

bool InstanceServer::Listen(const std::string& path) {
  Close();
  sockaddr_un addr;
  if (!FillAddress(path, addr)) return false;
  // The listener is non-blocking so that ServePending's accept loop ends with EAGAIN when the
  // queue is empty.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  ::unlink(path.c_str());
  // The socket file is created with the user's rights only.
  const mode_t old_mask = ::umask(0177);
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  ::umask(old_mask);
  if (bound != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return false;
  }
  // Set only after listen has succeeded, so fd_ >= 0 means a working listener whose socket file
  // Close must remove.
  fd_ = fd;
  path_ = path;
  return true;
}

int InstanceServer::ServePending(const std::function<std::string(const std::string&)>& handler,
                                 int read_timeout_ms) {
  if (fd_ < 0) return 0;
  int served = 0;
  for (;;) {
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR) continue;
      break;  // EAGAIN: nobody else waits
    }
    // Each client gets its own deadline, so two silent ones take up to 1000 ms at the default of
    // 500.
    const auto deadline = Clock::now() + std::chrono::milliseconds(read_timeout_ms);
    if (const std::optional<std::string> line = ReadLine(client, deadline)) {
      // The handler runs here, in the caller's thread, before the next client is accepted. A
      // client counts as served even if it left before the answer.
      WriteAll(client, handler(*line) + "\n");
      ++served;
    }
    ::close(client);
  }
  return served;
}

// The guard makes repeated calls harmless: a destructor running after Close does not unlink a path
// that another instance may have bound since.
void InstanceServer::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(path_.c_str());
  path_.clear();
}

std::optional<std::string> SendInstanceRequest(const std::string& path, const std::string& line,
                                               int timeout_ms) {
  sockaddr_un addr;
  if (!FillAddress(path, addr)) return std::nullopt;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> answer;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
      WriteAll(fd, line + "\n")) {
    // The timeout starts after connecting and sending, so it covers the wait for the answer alone.
    answer = ReadLine(fd, Clock::now() + std::chrono::milliseconds(timeout_ms));
  }
  ::close(fd);
  return answer;
}

}  // namespace shell

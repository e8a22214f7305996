// Runs a piece of a test in a forked child that honours file permissions: the
// child becomes "nobody" when the test runs as root (root writes anywhere and
// access() looks at the real user). The child hands back a text and an exit
// code through a pipe.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace test_child {

struct ChildResult {
  bool skipped = false;  // this user could not become another one
  bool exited = false;   // the child ended through _exit
  int code = -1;         // its exit code
  std::string text;      // what the child wrote
};

// body fills the text and returns the exit code.
inline ChildResult RunAsNobody(const std::function<int(std::string&)>& body) {
  ChildResult result;
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return result;
  const pid_t child = ::fork();
  if (child < 0) return result;
  if (child == 0) {
    ::close(pipe_fds[0]);
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(77);
    std::string out;
    const int code = body(out);
    if (::write(pipe_fds[1], out.data(), out.size()) != static_cast<ssize_t>(out.size())) _exit(3);
    _exit(code);
  }
  ::close(pipe_fds[1]);
  char buf[4096];
  for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;)
    result.text.append(buf, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return result;
  result.exited = WIFEXITED(status);
  result.code = result.exited ? WEXITSTATUS(status) : -1;
  result.skipped = result.exited && result.code == 77;
  return result;
}

}  // namespace test_child

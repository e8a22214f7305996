// The channel between a second start of the program and the running one: a
// Unix-domain socket "morvu_morvu.sock" in the user's runtime folder, opened by
// the running instance once its frame is shown. A request is one line of text
// and its answer one line ("RAISE" -> "OK"). No wx inside: the server is
// polled through its file descriptor by the caller's event loop.
//
// The socket only ever asks the running instance to come to the front (and,
// where the instance was started for tests, answers two test requests): the
// paths themselves travel in the hand-off list file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// Name of the single-instance lock and the stem of the socket.
inline constexpr char kInstanceName[] = "morvu_morvu";

// The folder of the lock and the socket: $XDG_RUNTIME_DIR, else $HOME, else
// "/tmp"; without a trailing '/'.
std::string InstanceRuntimeFolder();
// folder + "/morvu_morvu.sock".
std::string InstanceSocketPath(const std::string& folder);

// True when the lock file names a process that is not the program: its
// number belongs to no process, or to one whose executable is not named
// "morvu" (the number of a crashed instance given to another program).
// False while some process holds a lock on the file (a running instance,
// whatever its program file is called), when the process is a morvu, or when
// the file cannot be read.
bool IsStaleInstanceLock(const std::string& lock_path);

// The request line a second start sends: "RAISE", with the desktop's start-up
// token after a blank when there is one.
std::string RaiseRequest(const std::string& startup_token);
// The token of a "RAISE <token>" request ("" for a plain "RAISE"); nullopt
// when the line is no raise request.
std::optional<std::string> ParseRaiseRequest(const std::string& line);

// Name of the hand-off list a second start writes.
inline constexpr char kSecondStartListName[] = "morvu";

// The arguments of a second start as the running instance must see them: the
// running instance resolves a relative path against its own current folder,
// so each relative argument is put behind `current_folder` (the second
// start's, ending with '/' or not); absolute and empty ones stay as given, and
// so does everything when the current folder is unknown (empty).
std::vector<std::string> ArgumentsForHandoff(const std::vector<std::string>& arguments,
                                             const std::string& current_folder);

// Writes the paths of a second start into the hand-off list "morvu" in
// `folder` (the program folder, ending with '/'): one entry per argument,
// empty ones left out, after the entries of a list still waiting there so
// that a quick run of second starts loses none. False when there is nothing
// to write or the list could not be written.
bool WriteSecondStartList(const std::string& folder, const std::vector<std::string>& paths);

class InstanceServer {
 public:
  InstanceServer() = default;
  ~InstanceServer();
  InstanceServer(const InstanceServer&) = delete;
  InstanceServer& operator=(const InstanceServer&) = delete;

  // Removes a stale socket file at `path` (the lock has already shown that
  // nobody owns it) and listens there; the socket is for the user only.
  // False when the socket cannot be made (the path too long, no folder).
  bool Listen(const std::string& path);
  bool IsListening() const { return fd_ >= 0; }
  // The listening descriptor (readable when a client waits), -1 when closed.
  int Fd() const { return fd_; }
  // Serves every waiting client: reads its request line (waiting at most
  // `read_timeout_ms` for it), answers with handler(line) + "\n" and closes
  // the connection. Returns the number of clients served.
  int ServePending(const std::function<std::string(const std::string&)>& handler,
                   int read_timeout_ms = 500);
  // Stops listening and removes the socket file.
  void Close();

 private:
  int fd_ = -1;
  std::string path_;
};

// Connects to the socket at `path`, sends `line` and waits at most
// `timeout_ms` for the answer line (without its line end). nullopt when
// nothing listens there or nothing answers in time.
std::optional<std::string> SendInstanceRequest(const std::string& path, const std::string& line,
                                               int timeout_ms);

}  // namespace shell

// The program as a user starts it: the built morvu copied into a fresh program
// folder (with its skins, and the English module where a test wants it), run
// under the test's display with a runtime folder of its own. The program is
// driven through the test-only switches of app.h: MORVU_TEST_CLOSE_AFTER_START
// closes it once its start-up work is done, MORVU_TEST_CONTROL lets the test
// ask its socket for its counters and close it.
#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/codecs/codec_fixture_files.h"
#include "platform/temp_folder.h"
#include "platform/ui/wx_test_app.h"
#include "res/resources.h"
#include "shell/ui/dead_socket.h"
#include "shell/ui/instance_channel.h"
#include "shell/ui/menu_builder.h"

// Last: Xlib defines names such as None and Status.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

const char* const kSkins[] = {"morvu_ui_1.bmp",       "morvu_ui_1_bg_jp.bmp", "morvu_ui_1_bg_en.bmp",
                              "morvu_ui_2.bmp",       "morvu_ui_2_bg_jp.bmp", "morvu_ui_2_bg_en.bmp"};

std::string BinFolder() {
  const char* bin = std::getenv("MORVU_BIN");
  return bin ? std::string(bin) + "/" : std::string();
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

long FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

bool CopyFile(const std::string& from, const std::string& to, mode_t mode) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  {
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    if (!out) return false;
  }
  return chmod(to.c_str(), mode) == 0;
}

// A 24-bit BMP of w x h pixels, coloured by `seed`.
std::string BmpBytes(int w, int h, int seed) {
  const int row = (w * 3 + 3) / 4 * 4;
  codec_files::Bytes pixels(static_cast<size_t>(row * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int at = y * row + x * 3;
      pixels[at] = static_cast<std::uint8_t>((x * 7 + seed * 40) & 0xFF);
      pixels[at + 1] = static_cast<std::uint8_t>((y * 5 + seed * 90) & 0xFF);
      pixels[at + 2] = static_cast<std::uint8_t>((seed * 70) & 0xFF);
    }
  const codec_files::Bytes b = codec_files::MakeBmp(w, h, 24, 0, 0, {}, pixels);
  return std::string(b.begin(), b.end());
}

std::vector<std::string> CsvRows(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line))
    if (!line.empty()) rows.push_back(line);
  return rows;
}

class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::string bin = BinFolder();
    if (bin.empty() || !FileExists(bin + "morvu")) GTEST_SKIP() << "morvu is not built";
    for (const char* skin : kSkins)
      if (!FileExists(bin + skin)) GTEST_SKIP() << "the button-bar skins are not built";
    ASSERT_TRUE(CopyFile(bin + "morvu", prog_ / "morvu", 0755));
    for (const char* skin : kSkins) ASSERT_TRUE(CopyFile(bin + skin, prog_ / skin, 0644));
    chmod(runtime_.path().c_str(), 0700);
    for (int i = 0; i < 3; ++i) pics_.Write("p" + std::to_string(i) + ".bmp", BmpBytes(40, 30, i));
    mkdir((more_ / "sub folder").c_str(), 0755);
    more_.Write("sub folder/new one.bmp", BmpBytes(32, 32, 7));
  }

  void TearDown() override {
    for (pid_t pid : started_) {
      if (kill(pid, 0) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  }

  void AddEnglishModule() {
    ASSERT_TRUE(CopyFile(BinFolder() + "morvu_en.dll", prog_ / "morvu_en.dll", 0755));
  }

  // Starts morvu with the arguments; `env` adds NAME=value pairs. The
  // current folder is the pictures' folder, as a launcher's $HOME would be,
  // unless `folder` names another.
  pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
              const std::string& folder = std::string()) {
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
      unsetenv("MORVU_TEST_CONTROL");
      unsetenv("MORVU_TEST_CLOSE_AFTER_START");
      unsetenv("MORVU_TEST_SCREENSHOT");
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      for (const std::string& e : env) putenv(strdup(e.c_str()));
      if (chdir(folder.empty() ? pics_.path().c_str() : folder.c_str()) != 0) _exit(126);
      const std::string program = prog_ / "morvu";
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program.c_str()));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    started_.push_back(pid);
    return pid;
  }

  // The exit code, or nullopt when the process did not end in time (it is
  // then killed).
  std::optional<int> Wait(pid_t pid, std::chrono::seconds limit = 90s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      const pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      std::this_thread::sleep_for(50ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return std::nullopt;
  }

  std::string Socket() const { return shell::InstanceSocketPath(runtime_.path().substr(0, runtime_.path().size() - 1)); }

  std::optional<std::string> Ask(const std::string& line) {
    return shell::SendInstanceRequest(Socket(), line, 5000);
  }

  // Waits until the instance `pid` answers on its socket; false at once when
  // it has ended.
  bool WaitUntilAnswering(pid_t pid, std::chrono::seconds limit = 90s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (shell::SendInstanceRequest(Socket(), "PING", 500) == std::string("OK")) return true;
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        started_.erase(std::remove(started_.begin(), started_.end(), pid), started_.end());
        return false;
      }
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  // Waits until STATE answers `expected`.
  bool WaitForState(const std::string& expected, std::chrono::seconds limit = 60s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (Ask("STATE") == expected) return true;
      std::this_thread::sleep_for(100ms);
    }
    last_state_ = Ask("STATE").value_or("(no answer)");
    return false;
  }

  // Starts the instance the tests talk to and waits for it.
  pid_t StartControlled(const std::vector<std::string>& args = {}) {
    const pid_t pid = Start(args, {"MORVU_TEST_CONTROL=1"});
    EXPECT_TRUE(WaitUntilAnswering(pid)) << "the program ended before it answered";
    return pid;
  }

  void CloseControlled(pid_t pid) {
    if (std::find(started_.begin(), started_.end(), pid) == started_.end()) return;  // ended
    EXPECT_EQ(Ask("CLOSE"), std::string("OK"));
    EXPECT_EQ(Wait(pid), std::optional<int>(0));
  }

  std::string Pics() const { return pics_.path().substr(0, pics_.path().size() - 1); }

  TempFolder prog_;
  TempFolder runtime_;
  TempFolder pics_;
  TempFolder more_;
  std::vector<pid_t> started_;
  std::string last_state_;
};

TEST_F(ProgramStart, ImportsTheCommandLineAndKeepsTheCatalogueAcrossStarts) {
  const pid_t first = Start({Pics()}, {"MORVU_TEST_CLOSE_AFTER_START=1"});
  ASSERT_EQ(Wait(first), std::optional<int>(0));
  for (const char* name : {"morvu_idx.dat", "morvu_dat.dat", "morvu_kwd.dat", "morvu_fnm.dat",
                           "morvu_ttl.dat", "morvu_col.dat", "morvu_dat.csv", "MorVu.ini"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(prog_.Exists(name));
  }
  EXPECT_EQ(CsvRows(prog_ / "morvu_dat.csv").size(), 3u);
  EXPECT_NE(prog_.Read("MorVu.ini").find("[ProgramData]"), std::string::npos);
  // Nothing is written into the current folder.
  EXPECT_FALSE(pics_.Exists("MorVu.ini"));
  EXPECT_FALSE(pics_.Exists("morvu_idx.dat"));
  const long data_size = FileSize(prog_ / "morvu_dat.dat");

  // Started again without arguments: the same records, nothing imported again.
  const pid_t second = StartControlled();
  EXPECT_TRUE(WaitForState("raises=0 records=3 busy=0")) << last_state_;
  CloseControlled(second);
  EXPECT_EQ(FileSize(prog_ / "morvu_dat.dat"), data_size);
  EXPECT_EQ(CsvRows(prog_ / "morvu_dat.csv").size(), 3u);
}

TEST_F(ProgramStart, WithoutGlTheProgramSaysSoAndEndsWritingNothingBack) {
  // A catalogue of three records from an earlier run.
  const pid_t first = Start({Pics()}, {"MORVU_TEST_CLOSE_AFTER_START=1"});
  ASSERT_EQ(Wait(first), std::optional<int>(0));
  const std::string csv = prog_.Read("morvu_dat.csv");
  const std::string ini = prog_.Read("MorVu.ini");
  const std::string index = prog_.Read("morvu_idx.dat");

  const std::string log = more_ / "messages.txt";
  const pid_t pid = Start({Pics()}, {"MORVU_TEST_NO_GL=1", "MORVU_TEST_MESSAGES=" + log});
  EXPECT_EQ(Wait(pid), std::optional<int>(1));
  // Message 62070, in either language.
  EXPECT_NE(more_.Read("messages.txt").find("OpenGL"), std::string::npos);
  EXPECT_EQ(prog_.Read("morvu_dat.csv"), csv);
  EXPECT_EQ(prog_.Read("MorVu.ini"), ini);
  EXPECT_EQ(prog_.Read("morvu_idx.dat"), index);
}

TEST_F(ProgramStart, MenusAreJapaneseOrEnglishByTheModuleBesideTheProgram) {
  auto expected_labels = [] {
    std::string labels;
    for (const res::MenuNode& node : res::Res().Menu(128)) {
      if (node.kind != res::MenuNode::kPopup) continue;
      if (!labels.empty()) labels += '|';
      labels += shell::ui::MenuItemLabel(node.text).utf8_string();
    }
    return labels;
  };
  res::ResetResourcesForTest();
  const std::string japanese = expected_labels();
  ASSERT_FALSE(japanese.empty());

  pid_t pid = StartControlled();
  EXPECT_EQ(Ask("MENUS"), japanese);
  CloseControlled(pid);

  AddEnglishModule();
  ASSERT_TRUE(res::LoadResourceModule(prog_.path()));
  const std::string english = expected_labels();
  res::ResetResourcesForTest();
  ASSERT_NE(english, japanese);
  pid = StartControlled();
  EXPECT_EQ(Ask("MENUS"), english);
  CloseControlled(pid);
}

TEST_F(ProgramStart, ASecondStartHandsItsPathsOverAndEnds) {
  const pid_t first = StartControlled();
  ASSERT_TRUE(WaitForState("raises=0 records=0 busy=0")) << last_state_;

  // A path with a blank in it, and a folder.
  const pid_t second = Start({more_ / "sub folder/new one.bmp", Pics()});
  EXPECT_EQ(Wait(second, 30s), std::optional<int>(0));
  EXPECT_TRUE(WaitForState("raises=1 records=4 busy=0")) << last_state_;
  EXPECT_FALSE(prog_.Exists("morvu_exp_morvu.dat"));

  // Without a path the second start only brings the first to the front.
  const pid_t third = Start({});
  EXPECT_EQ(Wait(third, 30s), std::optional<int>(0));
  EXPECT_TRUE(WaitForState("raises=2 records=4 busy=0")) << last_state_;
  EXPECT_FALSE(prog_.Exists("morvu_exp_morvu.dat"));

  CloseControlled(first);
  EXPECT_EQ(CsvRows(prog_ / "morvu_dat.csv").size(), 4u);
}

TEST_F(ProgramStart, ASecondStartInAnotherFolderHandsOverItsRelativePathsWhole) {
  const pid_t first = StartControlled();  // its current folder: the pictures'
  ASSERT_TRUE(WaitForState("raises=0 records=0 busy=0")) << last_state_;
  // Typed in a terminal in another folder, relative to that folder.
  const pid_t second = Start({"sub folder/new one.bmp"}, {}, more_.path());
  EXPECT_EQ(Wait(second, 30s), std::optional<int>(0));
  EXPECT_TRUE(WaitForState("raises=1 records=1 busy=0")) << last_state_;
  CloseControlled(first);
  const std::vector<std::string> rows = CsvRows(prog_ / "morvu_dat.csv");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find(more_ / "sub folder/new one.bmp"), std::string::npos) << rows[0];
}

// The lock file of a running instance, as the lock writes it (the process id).
void WriteLock(const TempFolder& runtime, pid_t pid) {
  const std::string path = runtime / shell::kInstanceName;
  {
    std::ofstream out(path, std::ios::trunc);
    out << pid;
  }
  chmod(path.c_str(), 0600);
}

TEST_F(ProgramStart, ASecondStartThatNobodyAnswersEndsSilently) {
  // The lock is held by a live morvu that does not answer yet (an instance
  // still starting): a sleeping process under that name.
  const std::string fake = more_ / "morvu";
  ASSERT_TRUE(CopyFile("/bin/sleep", fake, 0755));
  const pid_t sleeper = fork();
  if (sleeper == 0) {
    execl(fake.c_str(), "morvu", "60", static_cast<char*>(nullptr));
    _exit(127);
  }
  started_.push_back(sleeper);
  for (int i = 0; i < 200; ++i) {
    char buf[512];
    const ssize_t n = readlink(("/proc/" + std::to_string(sleeper) + "/exe").c_str(), buf, sizeof buf);
    if (n > 0 && std::string(buf, static_cast<size_t>(n)) == fake) break;
    std::this_thread::sleep_for(5ms);
  }
  WriteLock(runtime_, sleeper);
  const pid_t pid = Start({Pics()});
  EXPECT_EQ(Wait(pid, 30s), std::optional<int>(0));
  EXPECT_FALSE(prog_.Exists("morvu_exp_morvu.dat"));
  EXPECT_FALSE(prog_.Exists("morvu_idx.dat"));
  EXPECT_FALSE(prog_.Exists("MorVu.ini"));
}

TEST_F(ProgramStart, ALockWhoseProcessNumberWentToAnotherProgramDoesNotBlock) {
  // A crashed instance's number, since given to a live process of another
  // program (this test).
  WriteLock(runtime_, getpid());
  const pid_t pid = StartControlled({Pics()});
  EXPECT_TRUE(WaitForState("raises=0 records=3 busy=0")) << last_state_;
  CloseControlled(pid);
}

TEST_F(ProgramStart, AStaleLockDoesNotBlockTheNextStart) {
  // The lock of an instance that crashed: its process is gone.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  WriteLock(runtime_, gone);
  // And the socket file it left behind.
  LeaveDeadSocket(Socket());
  const pid_t pid = StartControlled({Pics()});
  EXPECT_TRUE(WaitForState("raises=0 records=3 busy=0")) << last_state_;
  CloseControlled(pid);
  EXPECT_EQ(CsvRows(prog_ / "morvu_dat.csv").size(), 3u);
}

// A desktop whose environment names another back end of the toolkit: Morvu
// still runs on X11, where its GL canvas works.
TEST_F(ProgramStart, RunsOnX11WhateverBackEndTheDesktopNames) {
  for (const char* backend : {"wayland", "broadway", "x11"}) {
    SCOPED_TRACE(backend);
    const pid_t pid = Start({Pics()}, {std::string("GDK_BACKEND=") + backend, "MORVU_TEST_CLOSE_AFTER_START=1"});
    EXPECT_EQ(Wait(pid), std::optional<int>(0));
  }
  EXPECT_EQ(CsvRows(prog_ / "morvu_dat.csv").size(), 3u);
}

// The defect: where the single-instance lock could not be had, a second
// process opened the same catalogue, and the two closes left part of it.
TEST_F(ProgramStart, ASecondProcessThatNobodyAnswersNeverOpensTheCatalogue) {
  const pid_t first = StartControlled({Pics()});
  ASSERT_TRUE(WaitForState("raises=0 records=3 busy=0")) << last_state_;
  const long data_size = FileSize(prog_ / "morvu_dat.dat");
  // Another runtime folder: the single-instance lock and socket are not the first's.
  TempFolder other_runtime;
  chmod(other_runtime.path().c_str(), 0700);
  const std::string log = more_ / "messages.txt";
  const pid_t second = Start({more_ / "sub folder/new one.bmp"},
                             {"XDG_RUNTIME_DIR=" + other_runtime.path(), "MORVU_TEST_MESSAGES=" + log});
  EXPECT_EQ(Wait(second, 30s), std::optional<int>(1));
  const std::string said = more_.Read("messages.txt");
  EXPECT_NE(said.find(prog_.path()), std::string::npos) << said;
  EXPECT_NE(said.find("Morvu"), std::string::npos) << said;
  EXPECT_EQ(FileSize(prog_ / "morvu_dat.dat"), data_size);
  EXPECT_TRUE(WaitForState("raises=0 records=3 busy=0")) << last_state_;
  CloseControlled(first);
  EXPECT_EQ(CsvRows(prog_ / "morvu_dat.csv").size(), 3u);
}

TEST_F(ProgramStart, WithoutTheSingleInstanceLockASecondProcessStillHandsItsPathsOver) {
  // A folder where the single-instance lock would go.
  ASSERT_EQ(mkdir((runtime_ / shell::kInstanceName).c_str(), 0700), 0);
  const pid_t first = StartControlled({Pics()});
  ASSERT_TRUE(WaitForState("raises=0 records=3 busy=0")) << last_state_;
  const pid_t second = Start({more_ / "sub folder/new one.bmp"});
  EXPECT_EQ(Wait(second, 30s), std::optional<int>(0));
  EXPECT_TRUE(WaitForState("raises=1 records=4 busy=0")) << last_state_;
  CloseControlled(first);
  EXPECT_EQ(CsvRows(prog_ / "morvu_dat.csv").size(), 4u);
}

// ---- under a window manager ------------------------------------------------------------

// The program on an X server of its own (so that nothing else on the test's
// display is managed), with openbox as its window manager. The test looks at
// the windows as the window manager sees them: client windows, their frames
// (_NET_FRAME_EXTENTS), their stacking and what they allow.
class UnderWindowManager : public ProgramStart {
 protected:
  void SetUp() override {
    ProgramStart::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!StartServer()) GTEST_SKIP() << "Xvfb cannot run here";
    if (!StartWindowManager()) GTEST_SKIP() << "openbox cannot run here";
  }

  void TearDown() override {
    ProgramStart::TearDown();
    if (x_ != nullptr) XCloseDisplay(x_);
    for (pid_t pid : {openbox_, xvfb_}) {
      if (pid <= 0) continue;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }

  // Xvfb picks a free display and writes its number to a pipe. The screen is
  // large enough for every rectangle the tests leave the frame at, so the
  // window manager has no reason to pull one back on screen.
  bool StartServer() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    xvfb_ = fork();
    if (xvfb_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    x_ = XOpenDisplay(display_.c_str());
    return x_ != nullptr;
  }

  bool StartWindowManager() {
    openbox_ = fork();
    if (openbox_ == 0) {
      setenv("DISPLAY", display_.c_str(), 1);
      setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);  // the stock configuration
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    return Eventually([&] { return !Windows("_NET_SUPPORTING_WM_CHECK").empty(); }, 10s);
  }

  static bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
  }

  std::vector<long> Property(Window w, const char* name, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(x_, w, XInternAtom(x_, name, False), 0, 1024, False, type, &actual,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32)
      values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data != nullptr) XFree(data);
    return values;
  }
  std::vector<long> Windows(const char* root_property) {
    return Property(DefaultRootWindow(x_), root_property, XA_WINDOW);
  }
  bool HasAtom(Window w, const char* property, const char* atom) {
    const std::vector<long> atoms = Property(w, property, XA_ATOM);
    return std::find(atoms.begin(), atoms.end(), static_cast<long>(XInternAtom(x_, atom, False))) !=
           atoms.end();
  }

  // The managed client window of the given type, or 0.
  Window Client(const char* type) {
    for (long w : Windows("_NET_CLIENT_LIST"))
      if (HasAtom(w, "_NET_WM_WINDOW_TYPE", type)) return static_cast<Window>(w);
    return 0;
  }
  Window Frame() { return Client("_NET_WM_WINDOW_TYPE_NORMAL"); }

  // The window with its frame, on the screen; empty before it is framed.
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
  };
  std::optional<Rect> Outer(Window w) {
    const std::vector<long> e = Property(w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (e.size() != 4) return std::nullopt;
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(x_, w, &root, &x, &y, &width, &height, &border, &depth);
    XTranslateCoordinates(x_, w, root, 0, 0, &x, &y, &child);
    return Rect{x - static_cast<int>(e[0]), y - static_cast<int>(e[2]),
                static_cast<int>(width + e[0] + e[1]), static_cast<int>(height + e[2] + e[3])};
  }

  // What a user does with the mouse: the frame dragged to a place and its
  // corner to a size, through the window manager.
  void MoveAndResize(Window w, const Rect& outer) {
    const std::vector<long> e = Property(w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    ASSERT_EQ(e.size(), 4u);
    XMoveResizeWindow(x_, w, outer.x, outer.y, static_cast<unsigned>(outer.w - e[0] - e[1]),
                      static_cast<unsigned>(outer.h - e[2] - e[3]));
    XFlush(x_);
  }
  void Activate(Window w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(x_, "_NET_ACTIVE_WINDOW", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 2;  // as a pager or a click does
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_, DefaultRootWindow(x_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(x_);
  }

  pid_t StartManaged() {
    const pid_t pid = Start({}, {"MORVU_TEST_CONTROL=1", "DISPLAY=" + display_});
    EXPECT_TRUE(WaitUntilAnswering(pid)) << "the program ended before it answered";
    EXPECT_TRUE(Eventually([&] { return Frame() != 0 && Outer(Frame()); }, 20s));
    return pid;
  }

  TempFolder config_;
  std::string display_;
  Display* x_ = nullptr;
  pid_t xvfb_ = -1;
  pid_t openbox_ = -1;
};

TEST_F(UnderWindowManager, TheFrameComesBackWhereAndAsLargeAsItWasLeft) {
  prog_.Write("MorVu.ini", "[ProgramData]\nm_LAST_WINDOW_SIZE_AND_POS=1\n");
  const Rect left{301, 100, 1200, 800};
  pid_t pid = StartManaged();
  // The rectangle of the settings' defaults first, then the user's.
  EXPECT_TRUE(Eventually([&] { return Outer(Frame()) == Rect{0, 0, 512, 512}; }, 5s));
  // The program's own placement settles on its next timer tick; a move before
  // that would be the program's to override. A loaded machine delays the tick.
  std::this_thread::sleep_for(1500ms);
  MoveAndResize(Frame(), left);
  EXPECT_TRUE(Eventually([&] { return Outer(Frame()) == left; }, 5s));
  CloseControlled(pid);
  const std::string ini = prog_.Read("MorVu.ini");
  for (const char* kept : {"m_LW_PTNORMALPOSITIONLEFT=301\n", "m_LW_PTNORMALPOSITIONTOP=100\n",
                           "m_LW_PTNORMALPOSITIONRIGHT=1501\n",
                           "m_LW_PTNORMALPOSITIONBOTTOM=900\n"}) {
    SCOPED_TRACE(kept);
    EXPECT_NE(ini.find(kept), std::string::npos) << ini;
  }

  pid = StartManaged();
  EXPECT_TRUE(Eventually([&] { return Outer(Frame()) == left; }, 5s));
  const Rect at = Outer(Frame()).value_or(Rect{});
  EXPECT_EQ(at, left) << at.x << "," << at.y << " " << at.w << "x" << at.h;
  CloseControlled(pid);
}

TEST_F(UnderWindowManager, ThePlacementToolIsAToolWindowOfTheFrame) {
  prog_.Write("MorVu.ini", "[ProgramData]\nm_FreeBarX=300\nm_FreeBarY=400\n");
  const pid_t pid = StartManaged();
  Window tool = 0;
  ASSERT_TRUE(Eventually([&] { return (tool = Client("_NET_WM_WINDOW_TYPE_TOOLBAR")) != 0; }, 10s));
  const Window frame = Frame();
  EXPECT_EQ(Property(tool, "WM_TRANSIENT_FOR", XA_WINDOW), std::vector<long>{static_cast<long>(frame)});
  // No minimise or maximise.
  for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                             "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
    SCOPED_TRACE(action);
    EXPECT_FALSE(HasAtom(tool, "_NET_WM_ALLOWED_ACTIONS", action));
  }
  // Its client area lands where it was left, not shifted by its frame.
  Window child = 0;
  int x = 0, y = 0;
  EXPECT_TRUE(Eventually(
      [&] {
        XTranslateCoordinates(x_, tool, DefaultRootWindow(x_), 0, 0, &x, &y, &child);
        return x == 300 && y == 400;
      },
      5s))
      << x << "," << y;
  // Above the frame, also once the frame has been activated again.
  auto above = [&] {
    const std::vector<long> order = Windows("_NET_CLIENT_LIST_STACKING");
    const auto f = std::find(order.begin(), order.end(), static_cast<long>(frame));
    const auto t = std::find(order.begin(), order.end(), static_cast<long>(tool));
    return f != order.end() && t != order.end() && t > f;
  };
  EXPECT_TRUE(Eventually(above, 5s));
  Activate(frame);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(above());
  CloseControlled(pid);
  EXPECT_NE(prog_.Read("MorVu.ini").find("m_FreeBarX=300\nm_FreeBarY=400\n"), std::string::npos);
}

TEST_F(ProgramStart, SettingsThatCannotBeSavedAreReportedOnceAtClose) {
  // A folder in the settings file's place.
  ASSERT_EQ(mkdir((prog_ / "MorVu.ini").c_str(), 0755), 0);
  const std::string log = more_ / "messages.txt";
  const pid_t pid = Start({}, {"MORVU_TEST_CLOSE_AFTER_START=1", "MORVU_TEST_MESSAGES=" + log});
  ASSERT_EQ(Wait(pid), std::optional<int>(0));
  const std::string said = more_.Read("messages.txt");
  const std::string file = prog_ / "MorVu.ini";
  const std::size_t first = said.find(file);
  ASSERT_NE(first, std::string::npos) << said;
  EXPECT_EQ(said.find(file, first + 1), std::string::npos) << said;
}

}  // namespace

// The application object (see app.h).
#include "shell/ui/app.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <wx/log.h>
#include <wx/menu.h>
#include <wx/snglinst.h>
#include <wx/toolbar.h>

#include "platform/absolute_path.h"
#include "platform/dialogs.h"
#include "platform/local_time.h"
#include "platform/name_pattern.h"
#include "platform/profile.h"
#include "platform/program_folder.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/wx_dialogs.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "shell/ui/main_frame.h"
#include "view/ui/view_canvas.h"

namespace {

constexpr char kSettingsFileName[] = "MorVu.ini";
constexpr char kCatalogueLockName[] = "morvu.lock";
// How long a second start waits for the running instance's answer.
constexpr int kAnswerTimeoutMs = 1000;

std::vector<std::string> g_arguments;
// Set when this process ended as a second start (by design, not a failure).
bool g_second_start = false;

bool EnvFlag(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] == '1' && v[1] == '\0';
}

std::string EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

// A failed internal check is written to stderr; the user never gets a
// debugging dialog.
void ReportAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  std::fprintf(stderr, "%s(%d): check \"%s\" failed in %s: %s\n", file.utf8_str().data(), line,
               cond.utf8_str().data(), func.utf8_str().data(), msg.utf8_str().data());
}

// The test switch MORVU_TEST_MESSAGES: each message's text is appended to a
// file and given the default answer.
class MessageLog : public platform::DialogResponder {
 public:
  explicit MessageLog(std::string path) : path_(std::move(path)) {}
  platform::MsgAnswer Message(const platform::MessageRequest& req) override {
    if (std::FILE* f = std::fopen(path_.c_str(), "ae")) {
      std::fprintf(f, "%s\n", req.text.c_str());
      std::fclose(f);
    }
    return platform::DefaultAnswer(req.buttons);
  }
  std::optional<std::string> FileDialog(const platform::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::uint32_t> ColourDialog(const platform::ColourDialogRequest&) override {
    return std::nullopt;
  }

 private:
  std::string path_;
};

void InstallDialogResponder() {
  static std::unique_ptr<MessageLog> log;
  const std::string path = EnvText("MORVU_TEST_MESSAGES");
  if (path.empty()) {
    platform::ui::InstallWxDialogResponder();
    return;
  }
  log = std::make_unique<MessageLog>(path);
  platform::SetDialogResponder(log.get());
}

gboolean OnInstanceSocket(gint, GIOCondition, gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_CONTINUE;
}

}  // namespace

CPictureApp::CPictureApp() = default;

CPictureApp::~CPictureApp() {
  if (m_ServerWatch != 0) g_source_remove(m_ServerWatch);
}

void CPictureApp::SetArguments(int argc, char** argv) {
  g_arguments.clear();
  for (int i = 1; i < argc; ++i)
    if (argv[i] != nullptr) g_arguments.emplace_back(argv[i]);
}

const std::vector<std::string>& CPictureApp::Arguments() { return g_arguments; }

int CPictureApp::ExitCode(int entry_result) {
  if (g_second_start) return 0;
  return entry_result < 0 ? 1 : entry_result;
}

CPictureApp* CPictureApp::Get() { return dynamic_cast<CPictureApp*>(wxTheApp); }

// ---- start-up --------------------------------------------------------------------------

bool CPictureApp::OnInit() {
  // The toolkit's command-line parsing is not used: every argument is a path,
  // also one that begins with '-'.
  m_COMBO_USE_SUSIE = 0;
  m_bEnglishUI = 0;
  m_TestControl = EnvFlag("MORVU_TEST_CONTROL");
  wxSetAssertHandler(ReportAssert);

  if (HandOverToRunningInstance()) {
    g_second_start = true;
    return false;
  }

  platform::InitTimeZone();
  platform::SeedRandom(static_cast<unsigned>(platform::Now()));
  const std::string folder = platform::ProgramFolder();
  platform::Profile().Open(folder + kSettingsFileName);
  m_bEnglishUI = res::LoadResourceModule(folder) ? 1 : 0;
  res::LoadMessageStrings();
  res::InitWeekdayNames();
  SetLocalWeekdayNames(res::g_WeekdayNames);
  InstallDialogResponder();
  platform::ui::InstallMessagePump();
  platform::SetApplicationTitle(res::Res().String(res::str::kApplicationTitle));
  SetAppDisplayName(wxString::FromUTF8(res::Res().String(res::str::kApplicationTitle).c_str()));
  if (!TakeCatalogueLock(folder)) return false;

  m_Frame = new CMainFrame;
  if (!m_Frame->Create()) {
    // The view has shown its messages; the frame is not touched again.
    m_Frame->Destroy();
    m_Frame = nullptr;
    return false;
  }
  m_Frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == m_Frame) {
      m_Frame = nullptr;
      CloseInstanceChannel();  // nobody is left to hand paths to
    }
    e.Skip();
  });
  SetTopWindow(m_Frame);
  m_Frame->RestoreWindowPlacement();
  m_Frame->Show();
  m_Frame->Update();
  // GL needs the canvas realized, which may wait for the window manager; the
  // rest of the start comes after it.
  if (EnvFlag("MORVU_TEST_NO_GL")) view::ui::ViewCanvas::SetStartFailsForTest(true);
  m_Frame->WhenViewRealized([this] { ContinueStart(); });
  return true;
}

bool CPictureApp::HandOverToRunningInstance() {
  const std::string runtime = shell::InstanceRuntimeFolder();
  const std::string lock = runtime + "/" + shell::kInstanceName;
  // The toolkit's own complaints about the lock never reach the user: where
  // it cannot be had, the catalogue's lock decides.
  wxLogNull quiet;
  m_InstanceChecker = std::make_unique<wxSingleInstanceChecker>();
  if (!m_InstanceChecker->Create(shell::kInstanceName, wxString::FromUTF8(runtime.c_str())))
    return false;  // no lock to be had: run on as the only instance
  if (!m_InstanceChecker->IsAnotherRunning()) return false;
  if (HandOverPaths()) return true;
  // The lock of a crashed instance whose process number now belongs to some
  // other program: the lock is stale, and this start is the first.
  if (shell::IsStaleInstanceLock(lock)) {
    m_InstanceChecker.reset();
    ::unlink(lock.c_str());
    m_InstanceChecker = std::make_unique<wxSingleInstanceChecker>();
    if (!m_InstanceChecker->Create(shell::kInstanceName, wxString::FromUTF8(runtime.c_str())))
      return false;
    return m_InstanceChecker->IsAnotherRunning();
  }
  // The running instance answers only once its frame is shown; before that
  // this start ends without a word and writes nothing.
  return true;
}

bool CPictureApp::HandOverPaths() {
  const std::string socket = shell::InstanceSocketPath(shell::InstanceRuntimeFolder());
  if (!shell::SendInstanceRequest(socket, "PING", kAnswerTimeoutMs)) return false;
  shell::WriteSecondStartList(platform::ProgramFolder(),
                              shell::ArgumentsForHandoff(g_arguments, platform::CurrentFolder()));
  std::string token = EnvText("XDG_ACTIVATION_TOKEN");
  if (token.empty()) token = EnvText("DESKTOP_STARTUP_ID");
  shell::SendInstanceRequest(socket, shell::RaiseRequest(token), kAnswerTimeoutMs);
  return true;
}

bool CPictureApp::TakeCatalogueLock(const std::string& folder) {
  using Result = platform::FolderLock::Result;
  const Result result = m_CatalogueLock.Take(folder + kCatalogueLockName);
  // A folder that cannot be written holds no lock, but nothing can be lost
  // there either: the catalogue's own start tells the user.
  if (result == Result::kTaken || result == Result::kFolderReadOnly) return true;
  if (result == Result::kHeld && HandOverPaths()) {
    g_second_start = true;
    return false;
  }
  const std::string text =
      result == Result::kHeld
          ? res::FormatStr(res::str::kCatalogueInUse, folder.c_str())
          : res::FormatStr(res::str::kCatalogueNotLocked, folder.c_str(), std::strerror(errno));
  platform::ShowMessage(text, platform::MsgIcon::kWarning);
  return false;
}

void CPictureApp::OpenInstanceChannel() {
  if (m_Server.IsListening()) return;
  if (!m_Server.Listen(shell::InstanceSocketPath(shell::InstanceRuntimeFolder()))) return;
  m_Serve = [this] {
    m_Server.ServePending([this](const std::string& line) { return AnswerRequest(line); });
  };
  m_ServerWatch = g_unix_fd_add(m_Server.Fd(), G_IO_IN, OnInstanceSocket, &m_Serve);
}

std::string CPictureApp::AnswerRequest(const std::string& line) {
  if (line == "PING") return "OK";
  if (const std::optional<std::string> token = shell::ParseRaiseRequest(line)) {
    ++m_RaiseCount;
    // Outside the socket's callback, which may run inside a message pump.
    CallAfter([this, t = *token] { BringToFront(t); });
    return "OK";
  }
  if (m_TestControl && line == "STATE") {
    int records = 0, busy = 0;
    if (m_Frame != nullptr && m_Frame->View() != nullptr) {
      records = m_Frame->View()->Db().GetRecordCount();
      busy = m_Frame->View()->IsBusy() ? 1 : 0;
    }
    return platform::Format("raises=%d records=%d busy=%d", m_RaiseCount, records, busy);
  }
  if (m_TestControl && line == "MENUS") {
    std::string labels;
    if (m_Frame != nullptr && m_Frame->GetMenuBar() != nullptr) {
      wxMenuBar* bar = m_Frame->GetMenuBar();
      for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        if (i > 0) labels += '|';
        labels += bar->GetMenuLabel(i).utf8_string();
      }
    }
    return labels;
  }
  if (m_TestControl && line == "CLOSE") {
    CallAfter([this] {
      if (m_Frame != nullptr) m_Frame->Close();
    });
    return "OK";
  }
  return "?";
}

void CPictureApp::BringToFront(const std::string& startup_token) {
  if (m_Frame == nullptr) return;
  m_Frame->Iconize(false);
  m_Frame->Show();
  if (GtkWidget* widget = m_Frame->GetHandle()) {
    if (!startup_token.empty()) gtk_window_set_startup_id(GTK_WINDOW(widget), startup_token.c_str());
    gtk_window_present(GTK_WINDOW(widget));
  }
  m_Frame->Raise();
  // Activation may never arrive without a window manager that grants it: the
  // lists are read now as well (never inside a long operation).
  m_Frame->CheckHandoffListsWhenIdle();
}

void CPictureApp::AfterStartup() {
  const std::string shot = EnvText("MORVU_TEST_SCREENSHOT");
  if (!shot.empty()) {
    // Give the window time to be painted before its picture is taken.
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [this, timer, shot](wxTimerEvent&) {
      SaveScreenshot(shot);
      if (m_Frame != nullptr) m_Frame->Close();
      timer->Stop();
      CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(1500);
    return;
  }
  if (EnvFlag("MORVU_TEST_CLOSE_AFTER_START") && m_Frame != nullptr) {
    CallAfter([this] {
      if (m_Frame != nullptr) m_Frame->Close();
    });
  }
}

void CPictureApp::SaveScreenshot(const std::string& path) {
  if (m_Frame == nullptr) return;
  m_Frame->Update();
  const wxRect r = m_Frame->GetScreenRect();
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, r.x, r.y, r.width, r.height);
  if (pixbuf == nullptr) return;
  gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr);
  g_object_unref(pixbuf);
}

void CPictureApp::CloseInstanceChannel() {
  if (m_ServerWatch != 0) {
    g_source_remove(m_ServerWatch);
    m_ServerWatch = 0;
  }
  m_Server.Close();
}

int CPictureApp::OnExit() {
  CloseInstanceChannel();
  m_InstanceChecker.reset();  // releases the lock
  m_Frame = nullptr;
  return wxApp::OnExit();
}

void CPictureApp::ContinueStart() {
  if (m_Frame == nullptr) return;
  if (!m_Frame->StartView()) {
    // The view has shown its message and writes nothing back.
    m_StartFailed = true;
    m_Frame->Destroy();
    m_Frame = nullptr;
    ExitMainLoop();
    return;
  }
  m_Frame->ShowToolWindows();
  // Once GL runs: the channel for later starts, then the start-up imports.
  CallAfter([this] {
    OpenInstanceChannel();
    if (m_Frame != nullptr) m_Frame->StartupOpen(g_arguments);
    AfterStartup();
  });
}

int CPictureApp::OnRun() {
  const int code = wxApp::OnRun();
  return m_StartFailed ? 1 : code;
}

// ---- forwarding operations ---------------------------------------------------------------

void CPictureApp::SetStatusText(const std::string& text, int pane) {
  if (m_Frame != nullptr) m_Frame->SetStatusText(text, pane);
}

void CPictureApp::ShowToolBars(bool show) {
  if (m_Frame != nullptr) m_Frame->ShowToolBars(show);
}

bool CPictureApp::ShowMenuBar(bool show) {
  return m_Frame != nullptr && m_Frame->ShowMenuBar(show);
}

void CPictureApp::ShowStatusBar(bool show) {
  if (m_Frame != nullptr) m_Frame->ShowStatusBar(show);
}

void CPictureApp::EnableMainMenu(bool enable) {
  if (m_Frame != nullptr) m_Frame->EnableMainMenu(enable);
}

void CPictureApp::RedrawMainWindow() {
  if (m_Frame == nullptr) return;
  m_Frame->Refresh(false);
  m_Frame->Update();
}

bool CPictureApp::IsPointInMainWindow(const wxPoint& screen_point) const {
  return m_Frame != nullptr && m_Frame->IsPointInWindow(screen_point);
}

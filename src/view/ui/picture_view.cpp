// The view window's life cycle (see picture_view.h).
#include "view/ui/picture_view.h"

#include <sys/stat.h>

#include <algorithm>
#include <iterator>

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/evtloop.h>
#include <wx/dnd.h>
#include <wx/utils.h>

#include "catalog/csv_exchange.h"
#include "catalog/long_operation.h"
#include "platform/dialogs.h"
#include "platform/local_time.h"
#include "platform/profile.h"
#include "platform/program_folder.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "platform/ui/message_pump.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "settings/view_mode.h"
#include "shell/settings_report.h"
#include "tools/file_utils.h"

CPictureView* g_pView = nullptr;

namespace {

namespace cmd = res::cmd;

// The product pages (the Japanese and the English one).
constexpr char kHomePageJa[] = "https://morvu.example.org/ja/";
constexpr char kHomePageEn[] = "https://morvu.example.org/en/";

class ViewDropTarget : public wxFileDropTarget {
 public:
  explicit ViewDropTarget(CPictureView* view) : view_(view) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const wxString& n : names) paths.emplace_back(n.utf8_string());
    // The drop's own event ends before the import pumps messages.
    view_->CallAfter([v = view_, paths] { v->OnDropFiles(paths); });
    return true;
  }

 private:
  CPictureView* view_;
};

}  // namespace

CPictureView::CPictureView()
    : m_Timer124(this, kTimerTulex),
      m_ImportRunner(this, [this](const std::string& text) { SetStatusText(text); }),
      m_ImportEntry(*this) {
  m_Selection.reserve(256);
}

CPictureView::~CPictureView() { TearDown(); }

bool CPictureView::Create(wxWindow* parent, Host* host, shell::CommandRouter* router) {
  g_pView = this;
  m_Host = host;
  m_Router = router;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, kWindowId, wxDefaultPosition, wxSize(512, 512),
                        wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS)) {
    g_pView = nullptr;
    return false;
  }
  m_Created = true;
  wxBusyCursor wait;
  m_EnglishUI = res::Res().IsEnglish() ? 1 : 0;

  const std::string folder = platform::ProgramFolder();
  m_PlaylistFolder = folder + "morvu_playlist/";
  ::mkdir(m_PlaylistFolder.c_str(), 0777);  // an existing folder is no error

  SetDropTarget(new ViewDropTarget(this));

  ::LoadSettings(*this, platform::Profile(), platform::Now(), DocumentsFolder());
  // The program never starts in the single-picture, favourites or
  // colour-similarity mode.
  if (PictureDrawMode == 1 || PictureDrawMode == 3 || PictureDrawMode == 7) PictureDrawMode = 0;
  // The camera comes from the settings before anything can fail, so that the
  // tear-down of a failed start saves back the place it read.
  m_Camera.m_CenterX = LastExitX;
  m_Camera.m_CenterY = LastExitY;
  m_Camera.m_Zoom = LastExitZoom;
  m_SavedCamera = m_Camera;

  if (m_Host != nullptr && !m_Host->CreateButtonBars(*this)) return false;

  bool ok = true;
  m_Db.SetFolder(folder);
  if (!m_Db.CreateFiles()) {
    platform::ShowMessage(res::Msg(res::msg::kCannotCreateCatalogue), platform::MsgIcon::kError);
    ok = false;
  }
  if (!m_Db.Connect()) {
    platform::ShowMessage(res::Msg(res::msg::kCannotConnectCatalogue), platform::MsgIcon::kError);
    ok = false;
  }

  if (PicStartIndex >= m_Db.GetRecordCount()) PicStartIndex = 0;

  m_TulexList = std::make_unique<shell::CHandoffList>(folder, "tulex");
  m_MorvuList = std::make_unique<shell::CHandoffList>(folder, "morvu");

  Bind(wxEVT_PAINT, &CPictureView::OnPaint, this);
  Bind(wxEVT_SIZE, &CPictureView::OnSize, this);
  Bind(wxEVT_TIMER, &CPictureView::OnTimer, this, kTimerTulex);
  m_Timer124.Start(4000);

  RegisterCommands();
  m_CreationDone = 1;
  Refresh(false);
  return ok;
}

void CPictureView::RegisterCommands() {
  if (m_Router == nullptr) return;
  using shell::RouteLevel;
  shell::CommandRouter& r = *m_Router;
  auto rule = [this](int id) {
    return [this, id](shell::CommandUi& ui) {
      if (auto state = shell::ViewCommandUpdate(id, CommandState())) ui = *state;
    };
  };
  // The look of every command whose rule is the view's, handled here or not.
  for (int id : shell::ViewRuleCommandIds()) r.Register(RouteLevel::kView, id, {}, rule(id));
  auto reg = [&](int id, shell::CommandHandler h) {
    r.Register(RouteLevel::kView, id, std::move(h), rule(id));
  };
  reg(cmd::kImport, [this] { OnImport(false); });
  reg(cmd::kReloadThumbnails, [this] {
    m_ImportEntry.ReloadThumbnails();
    AfterImport();
  });
  reg(cmd::kFlush, [this] {
    wxBusyCursor wait;
    m_Db.Flush();
    Refresh(false);
  });
  reg(cmd::kDetailReport, [this] {
    m_DETAIL_REPORT = m_DETAIL_REPORT ? 0 : 1;
    Refresh(false);
  });
  reg(cmd::kXmlImport, [] {});
  reg(cmd::kXmlExport, [] {});
  reg(cmd::kReadMe, [this] {
    // A failed launch is not reported.
    wxLaunchDefaultApplication(wxString::FromUTF8(m_EnglishUI ? "ReadMe_en.txt" : "ReadMe.txt"));
  });
  reg(cmd::kHomePage, [this] {
    wxLaunchDefaultBrowser(wxString::FromUTF8(m_EnglishUI ? kHomePageEn : kHomePageJa));
  });
  // The check mark of 32858 is the frame's rule; the command is the view's.
  r.Register(RouteLevel::kView, cmd::kToolBar, [this] {
    m_ToolBar = m_ToolBar ? 0 : 1;
    if (m_Host != nullptr) m_Host->ShowToolBars(m_ToolBar != 0);
  });
}

shell::CommandViewState CPictureView::CommandState() const {
  shell::CommandViewState s;
  s.mode = PictureDrawMode;
  s.slideshow = m_SlideshowRunning != 0;
  s.selection_count = static_cast<int>(m_Selection.size());
  s.busy = IsBusy();
  s.credits_running = m_CreditsRunning != 0;
  s.record_count = m_Db.GetRecordCount();
  s.detail_report = m_DETAIL_REPORT != 0;
  s.loupe_active = bLoupeActive != 0;
  s.pane_mode = m_PaneMode;
  return s;
}

// ---- start-up ------------------------------------------------------------------

void CPictureView::StartupOpen(const std::vector<std::string>& command_line) {
  if (m_NEXT_AUTORUN) OnImport(true);
  m_SavedCamera = m_Camera;
  // The command line: one path per argument, made absolute by the entry.
  m_CommandLineImport = 1;
  m_ImportEntry.ImportCommandLine(command_line);
  m_CommandLineImport = 0;
  m_ImportEntry.ImportHandoffList(m_TulexList.get());
  m_ImportEntry.ImportHandoffList(m_MorvuList.get());
  AfterImport();
}

// ---- imports ---------------------------------------------------------------------

bool CPictureView::IsBusy() const { return m_Busy != 0 || catalog::LongOperation::Running(); }

void CPictureView::AfterImport() {
  if (m_Host != nullptr) m_Host->LongOperationEnded();
}

void CPictureView::AbortLongOperation() { catalog::AbortRunningImport(); }

void CPictureView::OnImport(bool auto_start) {
  if (m_TornDown) return;
  m_ImportEntry.OnImport(auto_start);
  AfterImport();
}

bool CPictureView::ImportPaths(const std::vector<std::string>& paths, bool remake) {
  if (m_TornDown) return false;
  const bool ran = m_ImportEntry.ImportPaths(paths, remake);
  AfterImport();
  return ran;
}

void CPictureView::OnDropFiles(const std::vector<std::string>& paths) {
  // A drop whose import was queued before the close has nowhere to go: the
  // catalogue is closed and the window on its way out.
  if (paths.empty() || m_TornDown) return;
  m_ImportEntry.OnDropFiles(paths);
  AfterImport();
}

bool CPictureView::ImportHandoffList(shell::CHandoffList* list) {
  if (m_TornDown) return false;
  const bool ok = m_ImportEntry.ImportHandoffList(list);
  AfterImport();
  return ok;
}

bool CPictureView::CanStartLongOperation() const {
  if (IsBusy() || platform::ui::IsPumping()) return false;
  // A modal dialog runs its own event loop inside the main one.
  const wxEventLoopBase* active = wxEventLoopBase::GetActive();
  return wxTheApp == nullptr || active == nullptr || active == wxTheApp->GetMainLoop();
}

void CPictureView::CheckHandoffLists() {
  // Inside a long operation the entry points remember the check themselves;
  // a modal dialog or a pump of some other loop is held back here.
  if (!IsBusy() && !CanStartLongOperation()) {
    m_HandoffCheckPending = true;
    return;
  }
  m_HandoffCheckPending = false;
  m_ImportEntry.CheckHandoffLists();
  AfterImport();
}

void CPictureView::DeferHandoffCheck() {
  // After the operation that held the check back, once its events are done.
  CallAfter([this] {
    m_ImportEntry.RunPendingHandoffCheck();
    AfterImport();
  });
}

catalog::ImportCamera CPictureView::GetCamera() const {
  return catalog::ImportCamera{m_Camera.m_CenterX, m_Camera.m_CenterY, m_Camera.m_Zoom};
}

void CPictureView::SetCamera(const catalog::ImportCamera& camera) {
  m_Camera.m_CenterX = camera.m_CenterX;
  m_Camera.m_CenterY = camera.m_CenterY;
  m_Camera.m_Zoom = camera.m_Zoom;
}

catalog::FileTimeWriter CPictureView::TimeWriter() { return &SetFileTimeStamp; }

void CPictureView::ImportEnded(const catalog::ImportResult& result) {
  m_LastImportX = result.m_LastImportX;
  m_LastImportY = result.m_LastImportY;
  if (result.m_ReachedThumbnails) m_LastOpSeconds = result.m_LastOpSeconds;
}

void CPictureView::RefreshAfterImport() {
  // The run's progress texts are done with.
  UpdateStatusLine();
  Refresh(false);
}

void CPictureView::RedrawNow() {
  Refresh(false);
  Update();
}

// ---- view state --------------------------------------------------------------------

void CPictureView::SwitchViewMode(int mode) {
  if (mode < 0 || mode > 8 || IsBusy()) return;
  if (PictureDrawMode != 1) m_ReturnMode = PictureDrawMode;
  PictureDrawMode = mode;
  SetStatusText(std::string());
  Refresh(false);
}

void CPictureView::SetStatusText(const std::string& text) {
  if (!m_CreationDone || m_Host == nullptr) return;
  m_Host->SetStatusPane(text, 0);
  std::string mode_name;
  if (const settings::ViewModeInfo* mode = settings::FindViewMode(PictureDrawMode))
    mode_name = res::Msg(mode->name_id);
  if ((PictureDrawMode == settings::kModeSearch || PictureDrawMode == settings::kModePlaylist) &&
      m_ShownCount != 0 &&
      m_ShownCount != m_Db.GetRecordCount())
    mode_name += platform::Format("(%d)", m_ShownCount);
  m_Host->SetStatusPane(mode_name, 1);
  UpdateCountStatus();
}

void CPictureView::UpdateStatusLine() {
  std::string text;
  if (m_LastOpSeconds > 0) text = res::FormatMsg(res::msg::kLastOpSeconds, m_LastOpSeconds);
  SetStatusText(text + res::Res().String(res::str::kIdle));
}

void CPictureView::UpdateCountStatus() {
  if (!m_CreationDone || m_Host == nullptr) return;
  m_Host->SetStatusPane(platform::Format("%d/%d", static_cast<int>(m_Selection.size()),
                                         m_Db.GetRecordCount()),
                        2);
}

// ---- window events -------------------------------------------------------------------

void CPictureView::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(wxColour(48, 48, 52)));
  dc.Clear();
  dc.SetTextForeground(wxColour(200, 200, 200));
  const wxString text = wxString::FromUTF8(
      platform::Format("%d", m_Db.GetRecordCount()).c_str());
  const wxSize size = GetClientSize();
  const wxSize extent = dc.GetTextExtent(text);
  dc.DrawText(text, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
}

void CPictureView::OnSize(wxSizeEvent& event) {
  Refresh(false);
  event.Skip();
}

void CPictureView::OnTimer(wxTimerEvent&) { TimerTick124(); }

void CPictureView::TimerTick124() {
  if (m_TornDown) return;
  // A close that waited for a long operation other than an import.
  if (!IsBusy()) AfterImport();
  if (!CanStartLongOperation()) return;
  if (m_HandoffCheckPending) CheckHandoffLists();
  // The sibling program's list, when cooperation with it is on and the view
  // is idle.
  catalog::TulexPollState state;
  state.m_SupportTulex = m_CHECK_SUPPORT_TULEX != 0;
  state.m_Slideshow = m_SlideshowRunning != 0;
  state.m_Busy = IsBusy();
  state.m_MouseMode = m_MouseMode;
  state.m_Mode = PictureDrawMode;
  m_ImportEntry.OnTimer124(state);
  AfterImport();
}

// ---- tear-down ------------------------------------------------------------------------

bool CPictureView::SaveSettings() {
  SettingsSaveInputs in;
  in.current_mode = PictureDrawMode;
  in.return_mode = m_ReturnMode;
  if (m_Host != nullptr) m_Host->FillSaveInputs(in);
  return ::SaveSettings(*this, platform::Profile(), in);
}

void CPictureView::TearDown() {
  if (m_TornDown || !m_Created) return;
  m_TornDown = true;
  if (m_Router != nullptr) m_Router->UnregisterLevel(shell::RouteLevel::kView);
  // The backup is written only while the catalogue is connected, so a failed
  // start never replaces a good backup.
  catalog::WriteExitBackup(m_Db);
  m_Timer124.Stop();
  m_Db.Close();
  if (PictureDrawMode == 1) m_Camera = m_SavedCamera;
  LastExitX = m_Camera.m_CenterX;
  LastExitY = m_Camera.m_CenterY;
  LastExitZoom = std::min(m_Camera.m_Zoom, 1.0);
  if (!SaveSettings()) shell::ReportSettingsNotSaved(platform::Profile());
  m_MorvuList.reset();
  m_TulexList.reset();
  if (g_pView == this) g_pView = nullptr;
}

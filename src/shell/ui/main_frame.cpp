// The main frame and its client host window (see main_frame.h).
#include "shell/ui/main_frame.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/bmpbndl.h>
#include <wx/display.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "res/command_texts.h"
#include "res/morvu_icon.h"
#include "res/ids.h"
#include "res/resources.h"
#include "settings/view_mode.h"
#include "view/ui/similarity_tools.h"
#include "shell/bar_commands.h"
#include "shell/command_ids.h"
#include "shell/ui/bar_hosts.h"
#include "shell/ui/command_dispatch.h"
#include "shell/ui/menu_builder.h"

namespace {

namespace cmd = res::cmd;
namespace str = res::str;

// The frame's view-mode commands and the mode each switches to.
struct ModeCommand {
  int command;
  int mode;
};
constexpr ModeCommand kModeCommands[] = {
    {cmd::kBarFolderView, settings::kModeDirectory},
    {cmd::kBarFreePlacementView, settings::kModeFreePlacement},
    {cmd::kBarFavouritesView, settings::kModeFavourites},
    {cmd::kBarNewestView, settings::kModeNewest},
    {cmd::kBarOldestView, settings::kModeOldest},
};

// Window placement values (the show states and the restore flag).
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
constexpr int kRestoreToMaximized = 2;

// How long the tool windows wait for the frame to be framed, in steps.
constexpr int kToolWindowWaitMs = 50;
constexpr int kToolWindowMaxWaits = 60;

wxString Text(int id) { return wxString::FromUTF8(res::Res().String(id).c_str()); }

// A tool shows pressed when its command's update rule sets a checked state.
bool IsCheckCommand(int command) {
  const std::vector<int>& ids = shell::CheckedRuleCommandIds();
  return std::binary_search(ids.begin(), ids.end(), command);
}

}  // namespace

// ---- CFrameClientWnd ----------------------------------------------------------------

CFrameClientWnd::CFrameClientWnd(CMainFrame* frame)
    : wxPanel(frame, kWindowId, wxDefaultPosition, wxSize(512, 512), wxTAB_TRAVERSAL | wxNO_BORDER),
      m_pFrame(frame) {
  m_Sizer = new wxBoxSizer(wxVERTICAL);
  m_Strip = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, kStripHeight));
  m_Strip->SetMinSize(wxSize(-1, kStripHeight));
  m_Sizer->Add(m_Strip, 0, wxEXPAND);
  SetSizer(m_Sizer);
}

void CFrameClientWnd::SetView(CPictureView* view) {
  m_pChildView = view;
  m_Sizer->Add(view, 1, wxEXPAND);
  Layout();
}

void CFrameClientWnd::SetStripHeight(int height) {
  if (m_Strip->GetMinSize().y == height) return;
  m_Strip->SetMinSize(wxSize(-1, height));
  Layout();
}

void CFrameClientWnd::ShowStrip(bool show) {
  m_Sizer->Show(m_Strip, show);
  Layout();
}

// ---- CMainFrame -------------------------------------------------------------------------

CMainFrame::CMainFrame() : m_Placing(*this), m_ToolWindowWaits(kToolWindowMaxWaits) {
  m_ToolWindowTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowToolWindows(); });
  // Where the window manager put the frame is its normal rectangle from then on.
  m_Placing.OnSettled([this] { OnSizeOrMove(); });
}

CMainFrame::~CMainFrame() {
  // The view goes with the frame's children, after this frame's own parts:
  // its tear-down runs now, while the frame it reports to is whole.
  if (m_View != nullptr) m_View->TearDown();
  m_ToolWindowTimer.Stop();
  m_Dispatcher.reset();
  m_Router.UnregisterLevel(shell::RouteLevel::kFrame);
}

bool CMainFrame::Create() {
  wxBusyCursor wait;
  if (!wxFrame::Create(nullptr, wxID_ANY, Text(str::kWelcomeTitle), wxDefaultPosition,
                       wxSize(1024, 720)))
    return false;
  m_NormalRect = GetRect();
  wxIconBundle icons;
  for (int size : {16, 32, 48, 64}) icons.AddIcon(FrameIcon(size));
  SetIcons(icons);
  m_ClientHost = new CFrameClientWnd(this);
  m_View = new CPictureView;
  const bool view_ok = m_View->Create(m_ClientHost, this, &m_Router);
  m_ClientHost->SetView(m_View);
  if (!view_ok) return false;

  if (!ShowMenuBar(true)) return false;
  if (!CreateToolBar128() || !CreateStatusBar3()) return false;
  m_Dispatcher = std::make_unique<shell::ui::CommandDispatcher>(
      *this, m_Router, shell::ui::KeyTable(res::Res().Accelerators(res::accel::kMain)));
  RegisterCommands();

  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  Bind(wxEVT_ACTIVATE, &CMainFrame::OnActivate, this);
  Bind(wxEVT_MENU_CLOSE, &CMainFrame::OnMenuClose, this);
  m_Configured = std::make_unique<shell::ui::ConfigureWatch>(*this, [this] { OnSizeOrMove(); });
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) {
    if (m_View != nullptr) m_View->SetFocus();
  });
  // The bars and the zoom slider follow the view whatever changed it, as the
  // tool bar's buttons do.
  Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
    e.Skip();
    if (!m_Created || m_View == nullptr) return;
    m_View->UpdateBarStates();
    m_View->SyncZoomSlider();
  });

  ShowStatusBar(m_View->Settings().m_StatusBar != 0);
  ShowToolBars(m_View->Settings().m_ToolBar != 0);
  m_View->SetStatusText(res::Res().String(str::kWelcomeStatus));
  m_Created = true;
  return true;
}

void CMainFrame::ShowToolWindows() {
  // A window manager keeps a tool window above the frame when it has framed
  // the frame first: until then (and while the frame is still being placed)
  // the tool windows wait.
  if ((m_Placing.Pending() || !shell::ui::WindowFrameExtents(*this)) && m_ToolWindowWaits > 0) {
    --m_ToolWindowWaits;
    m_ToolWindowTimer.StartOnce(kToolWindowWaitMs);
    return;
  }
  m_ToolWindowsShown = true;
  // The placement tool shows in free placement while no slideshow runs.
  if (m_View != nullptr && m_View->Settings().PictureDrawMode == settings::kModeFreePlacement &&
      !m_View->State().m_SlideshowRunning)
    ShowPlacementToolAtItsPlace();
}

void CMainFrame::ShowPlacementToolAtItsPlace() {
  if (m_PlacementTool == nullptr || m_PlacementTool->IsShown()) return;
  m_PlacementTool->Show();
  m_PlacementTool->PlaceClientAt(m_PlacementTool->m_ptRemembered);
}

void CMainFrame::WhenViewRealized(std::function<void()> then) {
  if (m_View != nullptr) m_View->WhenCanvasRealized(std::move(then));
}

bool CMainFrame::StartView() { return m_View != nullptr && m_View->StartGl(); }

void CMainFrame::StartupOpen(const std::vector<std::string>& command_line) {
  if (m_View != nullptr) m_View->StartupOpen(command_line);
}

bool CMainFrame::CreateToolBar128() {
  wxToolBar* bar = wxFrame::CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL | wxNO_BORDER, kToolBarId);
  if (bar == nullptr) return false;
  bar->SetToolBitmapSize(wxSize(kButtonWidth, kButtonHeight));
  for (int command : res::Res().Toolbar(res::toolbar::kMain)) {
    if (command == 0) {
      bar->AddSeparator();
      continue;
    }
    const std::optional<int> wx_id = shell::ToWxId(command);
    if (!wx_id) continue;
    bar->AddTool(*wx_id, wxString(), shell::ui::ToolPictogram(command), wxNullBitmap,
                 IsCheckCommand(command) ? wxITEM_CHECK : wxITEM_NORMAL,
                 wxString::FromUTF8(res::CommandToolTip(command).c_str()),
                 wxString::FromUTF8(res::CommandPrompt(command).c_str()));
  }
  return bar->Realize();
}

bool CMainFrame::CreateStatusBar3() {
  wxStatusBar* bar = wxFrame::CreateStatusBar(3, wxSTB_DEFAULT_STYLE, kStatusBarId);
  if (bar == nullptr) return false;
  // Panes 1 and 2 are as wide as the texts of their indicator strings.
  const int margin = 12;
  const int widths[3] = {-1, bar->GetTextExtent(Text(str::kStatusPane1Width)).x + margin,
                         bar->GetTextExtent(Text(str::kStatusPane2Width)).x + margin};
  bar->SetStatusWidths(3, widths);
  bar->SetStatusText(Text(str::kIdle), 0);
  return true;
}

shell::CommandFrameState CMainFrame::FrameState() const {
  shell::CommandFrameState s;
  if (m_View != nullptr) {
    s.mode = m_View->Settings().PictureDrawMode;
    s.slideshow = m_View->State().m_SlideshowRunning != 0;
    s.tool_bar = m_View->Settings().m_ToolBar != 0;
    s.status_bar = m_View->Settings().m_StatusBar != 0;
  }
  s.english_ui = res::Res().IsEnglish();
  return s;
}

void CMainFrame::RegisterCommands() {
  using shell::RouteLevel;
  auto rule = [this](int id) {
    return [this, id](shell::CommandUi& ui) {
      if (auto state = shell::FrameCommandUpdate(id, FrameState())) ui = *state;
    };
  };
  auto reg = [&](int id, shell::CommandHandler h) {
    m_Router.Register(RouteLevel::kFrame, id, std::move(h), rule(id));
  };
  // The tool-bar toggle is the view's command; the frame gives its check mark.
  m_Router.Register(RouteLevel::kFrame, cmd::kToolBar, {}, rule(cmd::kToolBar));
  reg(cmd::kStatusBar, [this] {
    m_View->Settings().m_StatusBar = m_View->Settings().m_StatusBar ? 0 : 1;
    ShowStatusBar(m_View->Settings().m_StatusBar != 0);
  });
  for (const ModeCommand& mc : kModeCommands)
    reg(mc.command, [this, mode = mc.mode] { m_View->SwitchViewMode(mode); });
  reg(cmd::kHelp, [] {
    // Relative to the current folder, as the help file has always been found.
    wxLaunchDefaultApplication("Morvu.chm");
  });
  m_Router.Register(RouteLevel::kFrame, cmd::kTitleBar, [] {}, [](shell::CommandUi&) {});
  reg(cmd::kFullScreen, [] {});
  m_Router.Register(RouteLevel::kFrame, cmd::kAppExit, [this] { Close(); });
}

// ---- forwarded operations ---------------------------------------------------------------

void CMainFrame::SetStatusText(const std::string& text, int pane) {
  wxStatusBar* bar = GetStatusBar();
  if (bar == nullptr || pane < 0 || pane >= bar->GetFieldsCount()) return;
  bar->SetStatusText(wxString::FromUTF8(text.c_str()), pane);
  if (pane > 0) bar->Update();
}

void CMainFrame::SetStatusPane(const std::string& text, int pane) { SetStatusText(text, pane); }

void CMainFrame::SetFrameTitle(const std::string& title) { SetTitle(wxString::FromUTF8(title.c_str())); }

void CMainFrame::ShowToolBars(bool show) {
  if (wxToolBar* bar = GetToolBar()) bar->Show(show);
  if (m_ClientHost != nullptr) m_ClientHost->ShowStrip(show);
  SendSizeEvent();
}

bool CMainFrame::ShowMenuBar(bool show) {
  wxMenuBar* old = GetMenuBar();
  if (show) {
    wxMenuBar* bar = shell::ui::BuildMenuBar(res::menu::kMain);
    if (bar == nullptr) return false;
    SetMenuBar(bar);
  } else {
    SetMenuBar(nullptr);
  }
  delete old;
  return true;
}

void CMainFrame::ShowStatusBar(bool show) {
  if (wxStatusBar* bar = GetStatusBar()) {
    bar->Show(show);
    SendSizeEvent();
  }
}

void CMainFrame::EnableMainMenu(bool enable) {
  wxMenuBar* bar = GetMenuBar();
  if (bar == nullptr) return;
  // Positions 0 to 7, as far as the bar has menus.
  for (size_t i = 0; i < bar->GetMenuCount() && i < 8; ++i) bar->EnableTop(i, enable);
}

bool CMainFrame::IsPointInWindow(const wxPoint& screen_point) const {
  return GetScreenRect().Contains(screen_point);
}

void CMainFrame::SetTitleText(const std::string& title) {
  if (m_View != nullptr) m_View->SetTitleOfSelection(title);
}

void CMainFrame::SetZoomSlider(int position) {
  if (m_View != nullptr) m_View->SetZoomPercent(position);
}

void CMainFrame::SetViewDivideMode(int kind) {
  if (m_View != nullptr) m_View->SetViewDivideMode(kind);
}

void CMainFrame::Search(const std::string& text) {
  if (m_View != nullptr) m_View->SearchByKeywordText(text);
}

void CMainFrame::OnSizeOrMove() {
  // The rectangle as the window manager reports it, frame included; not while
  // a restored placement is still being reached.
  if (IsMaximized() || IsIconized() || !IsShown() || m_Placing.Pending()) return;
  if (const std::optional<wxRect> outer = shell::ui::OuterRect(*this)) m_NormalRect = *outer;
}

void CMainFrame::RestoreWindowPlacement() {
  if (m_View == nullptr || !m_View->Settings().m_LAST_WINDOW_SIZE_AND_POS) return;
  const WindowPlacement& wp = m_View->Settings().m_WindowPlacement;
  wxRect rect(wp.rcNormalPositionLeft, wp.rcNormalPositionTop,
              wp.rcNormalPositionRight - wp.rcNormalPositionLeft,
              wp.rcNormalPositionBottom - wp.rcNormalPositionTop);
  if (rect.width < 100 || rect.height < 100) return;
  // A rectangle on no screen (a display that has gone) is centred instead.
  if (wxDisplay::GetFromPoint(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)) ==
      wxNOT_FOUND)
    rect = rect.CentreIn(wxDisplay(0u).GetClientArea());
  m_NormalRect = rect;
  if (wp.showCmd == kShowMaximized || (wp.flags & kRestoreToMaximized)) {
    SetSize(rect);
    Maximize(true);
    return;
  }
  // Asked now, and again once the window manager has framed the window.
  m_Placing.RequestOuterRect(rect);
}

void CMainFrame::StoreWindowPlacement() {
  WindowPlacement& wp = m_View->Settings().m_WindowPlacement;
  wp.length = 44;
  wp.showCmd = IsMaximized() ? kShowMaximized : IsIconized() ? kShowMinimized : kShowNormal;
  wp.flags = IsMaximized() ? (wp.flags | kRestoreToMaximized) : (wp.flags & ~kRestoreToMaximized);
  wp.rcNormalPositionLeft = m_NormalRect.x;
  wp.rcNormalPositionTop = m_NormalRect.y;
  wp.rcNormalPositionRight = m_NormalRect.x + m_NormalRect.width;
  wp.rcNormalPositionBottom = m_NormalRect.y + m_NormalRect.height;
}

// ---- bars -------------------------------------------------------------------------------------

bool CMainFrame::CreateButtonBars(CPictureView& view) {
  const bool english = view.State().m_EnglishUI != 0;
  wxPanel* strip = m_ClientHost->Strip();
  m_MainBarHost = new shell::ui::CToolBarHostDlg(strip);
  m_MainBar = shell::ui::CreateMainBar(m_MainBarHost, english, [this](int button, int, const shell::tovBarButton*) {
    return OnBarClick(shell::MainBarCommand(button));
  });
  if (m_MainBar == nullptr) return false;
  m_MainBarHost->Show();
  m_TitleBar = new view::ui::CTitleBarDlg(strip, this);
  view.AttachTitleBar(m_TitleBar);
  m_SearchBar = new view::ui::CSearchBarDlg(strip, this);
  view.AttachSearchBar(m_SearchBar);
  strip->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    LayoutStrip();
    e.Skip();
  });
  LayoutStrip();
  m_PlacementTool = new shell::ui::CPlacementToolDlg(&view);
  m_PlacementBar = shell::ui::CreatePlacementBar(m_PlacementTool, english, [this](int button, int, const shell::tovBarButton*) {
    return OnBarClick(shell::PlacementBarCommand(button));
  });
  if (m_PlacementBar == nullptr) return false;
  m_PlacementTool->PlaceClientAt(wxPoint(view.Settings().m_FreeBarX, view.Settings().m_FreeBarY));
  return true;
}

bool CMainFrame::OnBarClick(std::optional<int> command) {
  if (m_View == nullptr) return false;
  // The same gate and handler as the command's menu item, key and tool.
  if (command) m_Router.Execute(*command);
  if (m_View != nullptr) m_View->UpdateBarStates();
  return true;
}

void CMainFrame::LayoutStrip() {
  // Bar 1 at the left, one pixel down; the title bar in the lower of two
  // rows in the room to its right (the upper row is the search bar's). The
  // strip grows when the desktop's controls need more than its least height.
  constexpr int kBarsColumn = 530;
  if (m_MainBarHost != nullptr) m_MainBarHost->Move(0, 1);
  if (m_TitleBar == nullptr) return;
  const int row = std::max(m_TitleBar->RowHeight(), m_SearchBar != nullptr ? m_SearchBar->RowHeight() : 0);
  const int bar_height = m_MainBarHost != nullptr ? m_MainBarHost->GetSize().y + 1 : 0;
  m_ClientHost->SetStripHeight(std::max({CFrameClientWnd::kStripHeight, bar_height, 2 * row + 1}));
  const wxSize strip = m_ClientHost->Strip()->GetClientSize();
  const int left =
      std::max(kBarsColumn, m_MainBarHost != nullptr ? m_MainBarHost->GetRect().GetRight() + 1 : 0);
  m_TitleBar->SetSize(left, strip.y - row, std::max(0, strip.x - left - 2), row);
  if (m_SearchBar != nullptr)
    m_SearchBar->SetSize(left, std::max(0, strip.y - 2 * row - 1), std::max(0, strip.x - left - 2), row);
}

void CMainFrame::ShowBarStates(const shell::BarStates& main, const shell::BarStates& placement) {
  if (m_MainBar != nullptr) m_MainBar->ApplyStates(main);
  if (m_PlacementBar != nullptr) m_PlacementBar->ApplyStates(placement);
}

void CMainFrame::ShowPlacementTool(bool show) {
  // Before its first showing the tool window waits for the frame.
  if (m_PlacementTool == nullptr || !m_ToolWindowsShown) return;
  if (show) {
    ShowPlacementToolAtItsPlace();
  } else if (m_PlacementTool->IsShown()) {
    m_PlacementTool->Hide();
  }
}

wxMenu* CMainFrame::BuildPopupMenu(int menu, int submenu) {
  return submenu < 0 ? nullptr : shell::ui::BuildPopupMenu(menu, static_cast<std::size_t>(submenu));
}

void CMainFrame::FillSaveInputs(SettingsSaveInputs& in) {
  // Without its bar the tool window was never placed: the saved place stays.
  if (m_PlacementTool == nullptr || m_PlacementBar == nullptr) return;
  in.free_bar_x = m_PlacementTool->m_ptRemembered.x;
  in.free_bar_y = m_PlacementTool->m_ptRemembered.y;
}

// ---- events -----------------------------------------------------------------------------------

void CMainFrame::CheckHandoffListsWhenIdle() {
  if (m_View == nullptr || !m_Created) return;
  // While a long operation or a modal dialog runs the view holds the check
  // back until it has ended.
  m_View->CheckHandoffLists();
}

void CMainFrame::OnActivate(wxActivateEvent& event) {
  event.Skip();
  if (!event.GetActive() || !m_Created) return;
  // After the activation's own handling, outside of it.
  CallAfter([this] { CheckHandoffListsWhenIdle(); });
}

void CMainFrame::OnMenuClose(wxMenuEvent& event) {
  event.Skip();
  // Once the menu has gone the message pane shows the idle text.
  CallAfter([this] { SetStatusText(res::Res().String(str::kIdle), 0); });
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  if (m_View == nullptr) {
    event.Skip();
    return;
  }
  if (m_View->State().m_CreditsRunning) {
    m_View->State().m_StopCredits = 1;
    event.Veto();
    return;
  }
  if (m_View->IsBusy() && event.CanVeto()) {
    // Closing during an import asks it to stop, as its Abort button does;
    // the window closes once it has stopped.
    m_View->AbortLongOperation();
    m_ClosePending = true;
    event.Veto();
    return;
  }
  wxBusyCursor wait;
  // The colour picker reopens at the next start when it is open now; no
  // retouch tool window exists in this build.
  m_View->Settings().m_colorPickDlg = m_View->Similarity().PickerOpen() ? 1 : 0;
  m_View->Settings().m_TouchDlg = 0;
  if (m_View->Settings().m_LAST_WINDOW_SIZE_AND_POS) {
    StoreWindowPlacement();
    m_View->SaveSettings();
  }
  m_Router.UnregisterLevel(shell::RouteLevel::kFrame);
  m_View->TearDown();
  Destroy();
}

void CMainFrame::LongOperationEnded() {
  if (!m_ClosePending) return;
  m_ClosePending = false;
  CallAfter([this] { Close(); });
}

// ---- the frame's icon -------------------------------------------------------------------------

wxIcon CMainFrame::FrameIcon(int size) {
  // The drawing the desktop's menu shows for Morvu.
  const wxBitmapBundle art = wxBitmapBundle::FromSVG(res::kMorvuIconSvg, wxSize(size, size));
  wxIcon icon;
  icon.CopyFromBitmap(art.GetBitmap(wxSize(size, size)));
  return icon;
}

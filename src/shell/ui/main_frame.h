// CMainFrame, the program's one top-level window, and CFrameClientWnd, the
// plain host window that fills the frame's client area. The host holds, in a
// vertical sizer, the strip of bars (button bar 1, the search bar and the
// title bar) above the view CPictureView; the frame adds the menu bar 128, tool
// bar 128 (our own button art, drawn in code), the status bar with its three
// panes and the command router with its menu, tool and key dispatcher.
//
// Commands are offered to the host window, the view, the frame and the
// application in that order (shell/command_router.h); the frame handles the
// status-bar, tool-bar check, view-mode, help, full-screen and exit commands.
// Activation reads both hand-off lists, never inside a long operation. The
// skinned bars' states and the zoom slider follow the view at every idle
// time, as the tool bar's buttons do.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>

#include "shell/command_router.h"
#include "shell/command_states.h"
#include "shell/ui/tool_pictograms.h"
#include "shell/ui/window_geometry.h"
#include "view/ui/picture_view.h"
#include "view/ui/search_bar.h"
#include "view/ui/title_bar.h"

class wxIcon;
class wxBoxSizer;
class CMainFrame;

namespace shell::ui {
class CommandDispatcher;
class CPlacementToolDlg;
class CToolBarHostDlg;
class tovBar;
}

class CFrameClientWnd : public wxPanel {
 public:
  // wx window ids stay below 32767 (the program's own ids 0xE800.. do not fit).
  static constexpr int kWindowId = 20900;
  // Least height of the strip of bars above the view.
  static constexpr int kStripHeight = 49;

  CFrameClientWnd(CMainFrame* frame);

  // The strip the bars live in (a sibling of the view, above it).
  wxPanel* Strip() const { return m_Strip; }
  void ShowStrip(bool show);
  // Makes the strip `height` pixels high (the view takes the rest).
  void SetStripHeight(int height);
  // Puts the view under the strip.
  void SetView(CPictureView* view);

  CPictureView* m_pChildView = nullptr;
  CMainFrame* m_pFrame = nullptr;

 private:
  wxPanel* m_Strip = nullptr;
  wxBoxSizer* m_Sizer = nullptr;
};

class CMainFrame : public wxFrame,
                   public CPictureView::Host,
                   public view::ui::CTitleBarDlg::Host,
                   public view::ui::CSearchBarDlg::Host {
 public:
  static constexpr int kToolBarId = 20800;
  static constexpr int kStatusBarId = 20801;
  // Tool-bar buttons are this big.
  static constexpr int kButtonWidth = shell::ui::kToolButtonWidth;
  static constexpr int kButtonHeight = shell::ui::kToolButtonHeight;

  CMainFrame();
  ~CMainFrame() override;

  // The frame's creation: client host, view, tool bar, status bar, the bars
  // shown by the settings, "Welcome". False when any part fails (the frame
  // is then destroyed by the caller without being shown).
  bool Create();
  // Shows the floating tool windows that belong to the current view mode;
  // run once the frame is shown (they float above it, and wait until the
  // window manager has framed and placed the frame).
  void ShowToolWindows();
  // Runs `then` once the view's canvas is realized (at once when it is).
  void WhenViewRealized(std::function<void()> then);
  // GL once the canvas is realized; false after the view's message when it
  // cannot start (the frame is then given up).
  bool StartView();
  // The view's start-up actions; run once the frame is shown.
  void StartupOpen(const std::vector<std::string>& command_line);

  // ---- operations the application forwards -----------------------------------
  // Pane 0 is the status bar's message pane; panes 1 and 2 the two fixed ones.
  void SetStatusText(const std::string& text, int pane);
  using wxFrame::SetStatusText;
  void ShowToolBars(bool show) override;
  bool ShowMenuBar(bool show);
  void ShowStatusBar(bool show);
  void EnableMainMenu(bool enable);
  bool IsPointInWindow(const wxPoint& screen_point) const;
  // The title bar's input and the search bar's separator kind, for the view.
  void SetTitleText(const std::string& title) override;
  void SetZoomSlider(int position) override;
  void SetViewDivideMode(int kind) override;
  // The search bar's search, for the view.
  void Search(const std::string& text) override;
  // Applies the saved placement when the setting that keeps it is on: the
  // rectangle, frame included, is reached once the window manager has framed
  // the window.
  void RestoreWindowPlacement();
  // A restored placement is still being reached.
  bool Placing() const { return m_Placing.Pending(); }
  // Reads the placement into the view's settings (at close): the last normal
  // rectangle as the window manager reported it, frame included.
  void StoreWindowPlacement();

  CPictureView* View() const { return m_View; }
  CFrameClientWnd* ClientHost() const { return m_ClientHost; }
  shell::CommandRouter& Router() { return m_Router; }
  // Both hand-off lists, when no long operation or modal loop runs; otherwise
  // the view keeps the check for the end of that operation.
  void CheckHandoffListsWhenIdle();

  // CPictureView::Host
  bool CreateButtonBars(CPictureView& view) override;
  void SetStatusPane(const std::string& text, int pane) override;
  void SetFrameTitle(const std::string& title) override;
  void FillSaveInputs(SettingsSaveInputs& in) override;
  void ShowBarStates(const shell::BarStates& main, const shell::BarStates& placement) override;
  void ShowPlacementTool(bool show) override;
  wxMenu* BuildPopupMenu(int menu, int submenu) override;

  shell::ui::tovBar* MainBar() const { return m_MainBar; }
  shell::ui::tovBar* PlacementBar() const { return m_PlacementBar; }
  shell::ui::CPlacementToolDlg* PlacementTool() const { return m_PlacementTool; }
  view::ui::CTitleBarDlg* TitleBar() const { return m_TitleBar; }
  view::ui::CSearchBarDlg* SearchBar() const { return m_SearchBar; }
  void LongOperationEnded() override;

  // The frame's icon, drawn at `size` pixels each way.
  static wxIcon FrameIcon(int size);

 private:
  void RegisterCommands();
  shell::CommandFrameState FrameState() const;
  bool CreateToolBar128();
  bool CreateStatusBar3();
  void OnClose(wxCloseEvent& event);
  void OnActivate(wxActivateEvent& event);
  void OnMenuClose(wxMenuEvent& event);
  // A click on a button of bar 1 or 2: the button's command through the
  // router, then the bars' states.
  bool OnBarClick(std::optional<int> command);
  // Puts bar 1's host and the title bar in their places in the strip.
  void LayoutStrip();
  // The placement tool shown at its remembered place.
  void ShowPlacementToolAtItsPlace();
  // Keeps the normal rectangle up to date (each configure event).
  void OnSizeOrMove();

  shell::CommandRouter m_Router;
  std::unique_ptr<shell::ui::CommandDispatcher> m_Dispatcher;
  CFrameClientWnd* m_ClientHost = nullptr;
  CPictureView* m_View = nullptr;
  shell::ui::CToolBarHostDlg* m_MainBarHost = nullptr;      // dialog 196, in the strip
  shell::ui::tovBar* m_MainBar = nullptr;                   // button bar 1
  shell::ui::CPlacementToolDlg* m_PlacementTool = nullptr;  // dialog 197, floating
  shell::ui::tovBar* m_PlacementBar = nullptr;              // button bar 2
  view::ui::CTitleBarDlg* m_TitleBar = nullptr;             // dialog 172, in the strip
  view::ui::CSearchBarDlg* m_SearchBar = nullptr;           // dialog 168, in the strip
  // The tool windows have had their first showing (the frame was framed).
  bool m_ToolWindowsShown = false;
  // The frame's rectangle while neither maximised nor iconised.
  wxRect m_NormalRect;
  shell::ui::PlacementRequest m_Placing;
  std::unique_ptr<shell::ui::ConfigureWatch> m_Configured;
  wxTimer m_ToolWindowTimer;
  int m_ToolWindowWaits;
  bool m_Created = false;
  bool m_ClosePending = false;
};

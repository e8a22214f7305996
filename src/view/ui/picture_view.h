// CPictureView, the one window the frame hosts. It holds the view state (the
// settings, the selection, the camera and the flags the subsystems share,
// view/view_state.h), the catalogue, the keyword palette, the two hand-off
// lists with timer 124, and the view's import commands; its commands come from one table
// (view_commands.h). Everything it decides lives in view/; the window wires
// events, dialogs and repaints to it.
//
// Its life cycle:
//  - Create: the GL canvas window, loads the settings, asks the host for the
//    two button bars, creates and connects the catalogue in the program
//    folder, creates the hand-off lists "tulex" and "morvu", starts timer 124
//    and registers the view's commands with the router. False (the frame then
//    fails) when the display has no GL visual (with a message), a bar cannot
//    be made or the catalogue cannot be created or connected; in the
//    catalogue's case every later step still runs.
//  - StartGl, once the frame is shown and the canvas realized: the GL context,
//    the texture size and what depends on it (the atlas, the text bitmap, the
//    glyph font), then timer 126 and the first frame. False after a message
//    when GL cannot start: the view is then given up, and its tear-down
//    writes nothing (no backup, no settings).
//  - StartupOpen: the start-up actions: the saved folders when the
//    import-at-next-start setting is on, the command-line paths (one per
//    argument, made absolute against the current folder), both hand-off
//    lists, then the lost-file search when
//    the setting asks for it at every start.
//  - TearDown (run by the destructor at the latest): the CSV backup, the
//    timers stopped, the textures and the GL context deleted (the context
//    current meanwhile), the catalogue closed, the camera place and the
//    settings saved, the lists dropped. The window is still alive then.
//
// A GL canvas fills the window; every frame is drawn by the scene painter
// (scene_painter.h), into which the drawing code of the modes plugs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "catalog/keyword_palette.h"
#include "catalog/picture_db.h"
#include "catalog/ui/import_dlg.h"
#include "platform/program_folder.h"
#include "shell/command_router.h"
#include "shell/command_states.h"
#include "shell/handoff_list.h"
#include "view/import_commands.h"
#include "view/list_orders.h"
#include "view/list_view_state.h"
#include "view/mode_switch.h"
#include "view/search_commands.h"
#include "view/ui/search_bar.h"
#include "view/ui/title_bar.h"
#include "view/view_state.h"
#include "view/ui/scene_painter.h"
#include "view/ui/scene_parts.h"
#include "view/ui/single_picture.h"
#include "view/ui/view_canvas.h"

namespace shell {
struct BarStates;
}
namespace view::ui {
class ViewMouse;
class SimilarityTools;
}
class wxMenu;

class CPictureView : public wxWindow {
 public:
  // What the view needs from the window that holds it.
  class Host {
   public:
    virtual ~Host() = default;
    // Creates button bars 1 and 2 with their host windows. False when a bar
    // cannot be created (the bar has shown its message).
    virtual bool CreateButtonBars(CPictureView& view) { return true; }
    // A text in status-bar pane 0, 1 or 2.
    virtual void SetStatusPane(const std::string& text, int pane) {}
    // The main window's caption.
    virtual void SetFrameTitle(const std::string& title) {}
    // Shows or hides the tool bar and the strip of bars above the view.
    virtual void ShowToolBars(bool show) {}
    // A long operation (an import) has ended.
    virtual void LongOperationEnded() {}
    // What the settings save takes from the bars (the placement tool's place).
    virtual void FillSaveInputs(SettingsSaveInputs& in) {}
    // The check and enable states of button bars 1 and 2.
    virtual void ShowBarStates(const shell::BarStates& main, const shell::BarStates& placement) {}
    // Shows or hides the placement tool window (dialog 197).
    virtual void ShowPlacementTool(bool show) {}
    // A new pop-up menu: sub-menu `submenu` of resource menu `menu`, owned
    // by the caller; null when there is none.
    virtual wxMenu* BuildPopupMenu(int menu, int submenu) { return nullptr; }
    // The separator kind the search bar's combo box shows, and whether the
    // combo box takes input (in the views grouped by the kind only).
    virtual void ShowDivideKind(int kind, bool enabled) {}
  };

  static constexpr int kTimerTulex = 124;
  static constexpr int kTimerCache = 126;
  // The window id tests find the view by.
  static constexpr int kWindowId = 20901;

  CPictureView();
  ~CPictureView() override;

  // Window creation and the view's own start (see above). `router` receives
  // the view's commands at the view level; both pointers must outlive the view.
  bool Create(wxWindow* parent, Host* host, shell::CommandRouter* router);
  bool StartGl();
  // Runs `then` once the canvas is realized (see ViewCanvas::WhenRealized).
  void WhenCanvasRealized(std::function<void()> then);
  void StartupOpen(const std::vector<std::string>& command_line);
  void TearDown();
  // True once StartGl has failed: the view is given up.
  bool StartFailed() const { return m_StartFailed; }
  // A repaint of the view is one of the canvas that fills it.
  void Refresh(bool erase_background = true, const wxRect* rect = nullptr) override;
  void Update() override;

  // The GL canvas filling the view and its painter; null before Create.
  view::ui::ViewCanvas* Canvas() { return m_Canvas; }
  view::ui::CScenePainter* Painter() { return m_Painter.get(); }
  // The mouse, keys and picking of the canvas; null before Create.
  view::ui::ViewMouse* Mouse() { return m_Mouse.get(); }
  // The single-picture view (mode 1); null before Create.
  view::ui::CSinglePicture* SinglePicture() { return m_SinglePicture.get(); }

  view::ViewState& State() { return m_State; }
  const view::ViewState& State() const { return m_State; }
  ViewSettings& Settings() { return m_State.settings; }
  catalog::CPictureDb& Db() { return m_Db; }
  catalog::CKeywordPalette& KeywordPalette() { return m_KeywordPalette; }
  view::CImportCommands& ImportCommands() { return m_ImportCommands; }
  shell::CHandoffList* TulexList() { return m_TulexList.get(); }
  shell::CHandoffList* MorvuList() { return m_MorvuList.get(); }

  // ---- status ---------------------------------------------------------------
  // Pane 0 := text, pane 1 := the mode's name, pane 2 := "selected/records".
  void SetStatusText(const std::string& text);
  // Pane 2 alone.
  void UpdateCountStatus();
  // The status line at rest, as after an import: the time the last long
  // operation took (when there is one), then the idle text.
  void ShowIdleStatus();
  // The context hint of the mode and mouse mode (with the camera data of the
  // one picture in question), or `text` when there is one.
  void UpdateStatusLine(const std::string& text = std::string());
  // The main window's caption: the mode's name for an empty text.
  void SetFrameTitle(const std::string& text);
  // The caption of one record, and the title bar filled for it.
  void ShowImageCaption(int record);

  // ---- imports ----------------------------------------------------------------
  // The import command (32772) and the import at start (auto_start).
  void OnImport(bool auto_start);
  // An import of given files and folders; true when it ran.
  bool ImportPaths(const std::vector<std::string>& paths, bool remake);
  // Files dropped on the view.
  void OnDropFiles(const std::vector<std::string>& paths);
  // Drops are refused while the view drags its own files out.
  void AcceptDroppedFiles(bool on) { m_AcceptDrops = on; }
  bool AcceptsDroppedFiles() const { return m_AcceptDrops; }
  // Reads and imports one list; false when there is no list or it does not
  // read (a damaged list is left where it is).
  bool ImportHandoffList(shell::CHandoffList* list);
  // Both lists, "tulex" first. Never inside a long operation: then the check
  // waits until the operation has ended.
  void CheckHandoffLists();
  // One tick of timer 124: a hand-off check held back earlier, then the
  // sibling program's list when cooperation with it is on and the view idles.
  void TimerTick124();
  // One tick of timer 126: five preloads of thumbnails round the items in
  // view, then one trim of the cache, only while the view idles.
  void TimerTick126();
  // The thumbnails of the selection made again (32950, after a CSV import).
  void ReloadThumbnails();
  // The tree folder last clicked, with its sub-folders (32898).
  void ImportSubfolders();
  // True while a long operation (import, compaction, ...) runs.
  bool IsBusy() const;
  // True when no long operation, message pump or modal dialog runs, so that
  // an import may start now.
  bool CanStartLongOperation() const;
  // Asks the running import to stop, as its Abort button does.
  void AbortLongOperation();

  // ---- tools ------------------------------------------------------------------
  // The compaction dialog (32773) and the lost-file dialog (32962, or at
  // start with `automatic`), each followed by a re-sort of the current view.
  void RunCompactionTool();
  void RunLostFileTool(bool automatic);
  // The catalogue's CSV and plain-text exchange (33016, 33017, 33018).
  void ImportCsv();
  void ExportCsv();
  void ExportPlainText();

  // ---- view state ---------------------------------------------------------------
  // Shows or hides the tool bar and the strip of bars (the host's).
  void ShowToolBars(bool show);
  // The user's switch of the view mode and the internal one (see
  // view/mode_switch.h), each followed by the layout refresh it asks for.
  void SwitchViewMode(int mode);
  void SetViewMode(int mode);
  // A mode command by id; false when nothing changed.
  bool RunModeCommand(int command_id);
  // After a switch: the pane margins, the caption, the status line, the zoom
  // slider and a repaint.
  void ApplyViewLayout();
  // The re-sort of the current mode after the catalogue changed, then the
  // status line and a repaint.
  void ResortCurrentView();
  shell::CommandViewState CommandState() const;
  // ---- list views -------------------------------------------------------------
  // The run index, the last layout, the search filter and the playlist of
  // the list views (view/list_view_state.h).
  view::ListViewState& ListState() { return m_ListState; }
  const view::ListViewState& ListState() const { return m_ListState; }
  // The colour picker, mode 7's orders and the similar-image tool.
  view::ui::SimilarityTools& Similarity() { return *m_Similarity; }
  // The calendar's counts and the folder tree (view/ui/scene_parts.h).
  view::ui::SceneParts& Scene() { return m_Scene; }
  // The settings as the frame's close saves them.
  bool SaveSettings();

  // ---- title bar, zoom slider, separator kind and bar states -----------------
  // The title bar the host made for the view (null: none); it starts empty
  // and disabled, its slider at the camera's zoom.
  void AttachTitleBar(view::ui::CTitleBarDlg* bar);
  view::ui::CTitleBarDlg* TitleBar() const { return m_TitleBar.get(); }
  // From the slider: the zoom of that position in the current mode's span.
  void SetZoomPercent(int position);
  // The slider put where the camera's zoom is, when it is not there already.
  void SyncZoomSlider();
  // The title edit for a record (-1 empties and disables it).
  void UpdateTitleEdit(int record);
  // A title from the title bar for the selected pictures.
  void SetTitleOfSelection(const std::string& text);
  // The separator kind of the grouped list views (the search bar's choice).
  void SetViewDivideMode(int kind);
  // The kind and the state of its combo box to the search bar and the host.
  void ShowDivideKind();
  // The user is working in the title edit.
  bool TitleEditFocused() const;
  // Both bars' check and enable states from the view's state.
  void UpdateBarStates();

  // ---- search (view/ui/search_view.cpp) ---------------------------------------
  // The search bar the host made for the view (null: none); it takes the
  // incremental check from the settings and follows the separator kind.
  void AttachSearchBar(view::ui::CSearchBarDlg* bar);
  view::ui::CSearchBarDlg* SearchBar() const { return m_SearchBar.get(); }
  // A search text from the search bar, run into the search view.
  void SearchByKeywordText(const std::string& text);
  // In the search view: its order rebuilt now for the filter, when a search
  // pass is asked for.
  void RebuildSearchOrder();
  // A chip's check changed by a click in the search view: the search goes by
  // the checked chips, their words shown in the search bar.
  void SearchByCheckedChips();
  view::SearchState& Search() { return m_Search; }

 private:
  // The import commands' way to the window.
  class ImportHost : public view::ImportCommandsHost {
   public:
    explicit ImportHost(CPictureView& view) : m_View(view) {}
    catalog::ImportDialogRunner& Runner() override { return m_View.m_ImportRunner; }
    shell::CHandoffList* TulexList() override { return m_View.TulexList(); }
    shell::CHandoffList* MorvuList() override { return m_View.MorvuList(); }
    catalog::FileTimeWriter TimeWriter() override;
    void RefreshAfterImport() override;
    void RedrawNow() override;
    bool SaveSettings() override { return m_View.SaveSettings(); }
    void ResortCurrentView() override { m_View.ResortCurrentView(); }
    void DeferHandoffCheck() override;

   private:
    CPictureView& m_View;
  };

  // What a switch asks of the window once the core has run.
  void AfterModeSwitch(const view::ModeSwitchResult& result);
  // The EXIF part of the status line, empty when there is none.
  std::string ExifStatusPart();

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnTimer(wxTimerEvent& event);
  // The camera's client size in device pixels, from the window's.
  void ApplyClientSize();
  // What follows every entry point: a close that waited for the import.
  void AfterImport();
  // A modal tool over the catalogue: the selection emptied and the view busy
  // while it runs, the current view re-sorted after it.
  template <typename Run>
  void RunModalTool(Run run);

  view::ViewState m_State;
  // The orders of the list views and the colour search a switch asks for.
  view::ListOrders m_ModeOrders{m_State, m_ListState, nullptr};
  catalog::CPictureDb m_Db;
  // Read from the program folder with the view, saved when the view goes.
  catalog::CKeywordPalette m_KeywordPalette{GetProgramFolder()};
  std::unique_ptr<shell::CHandoffList> m_TulexList;
  std::unique_ptr<shell::CHandoffList> m_MorvuList;
  Host* m_Host = nullptr;
  shell::CommandRouter* m_Router = nullptr;
  wxTimer m_Timer124;
  wxTimer m_Timer126;
  int m_CacheTick = 0;
  view::ui::ViewCanvas* m_Canvas = nullptr;  // a child window
  std::unique_ptr<view::ui::CScenePainter> m_Painter;
  std::unique_ptr<view::ui::CSinglePicture> m_SinglePicture;
  // A hand-off check held back by a modal dialog or a message pump (the
  // import commands keep the one held back by a long operation).
  bool m_HandoffCheckPending = false;
  WxImportRunner m_ImportRunner;
  ImportHost m_ImportHost{*this};
  view::CImportCommands m_ImportCommands;
  bool m_TornDown = false;
  bool m_Created = false;
  // A child of the strip, not of the view: it may go first.
  wxWeakRef<view::ui::CTitleBarDlg> m_TitleBar;
  bool m_StartFailed = false;
  view::ListViewState m_ListState;
  std::unique_ptr<view::ui::ViewMouse> m_Mouse;
  bool m_AcceptDrops = true;
  std::unique_ptr<view::ui::SimilarityTools> m_Similarity;
  view::ui::SceneParts m_Scene;
  // A child of the strip, like the title bar.
  wxWeakRef<view::ui::CSearchBarDlg> m_SearchBar;
  view::SearchState m_Search;
};

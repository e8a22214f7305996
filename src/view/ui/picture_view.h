// CPictureView, the one window the frame hosts and the object whose state the
// subsystems share: the settings (it is a ViewSettings, so each setting is a
// member under its key's name), the catalogue, the two hand-off lists with
// timer 124, the selection and the busy flag.
//
// Its life cycle:
//  - Create: loads the settings, asks the host for the two button bars,
//    creates and connects the catalogue in the program folder, creates the
//    hand-off lists "tulex" and "morvu", starts timer 124 and registers the
//    view's commands with the router. False (the frame then fails) when a bar
//    cannot be made or the catalogue cannot be created or connected; in the
//    catalogue's case every later step still runs.
//  - StartupOpen: the start-up actions that import: the saved folders when the
//    import-at-next-start setting is on, the command-line paths (one per
//    argument, made absolute against the current folder), then both hand-off lists.
//  - TearDown (run by the destructor at the latest): the CSV backup, the
//    catalogue closed, the camera place and the settings saved, the lists
//    dropped. The window is still alive then.
//
// The drawing area is a plain window: a neutral background with the record
// count.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/timer.h>
#include <wx/window.h>

#include "catalog/import_entry.h"
#include "catalog/picture_db.h"
#include "catalog/ui/import_dlg.h"
#include "platform/handoff_list.h"
#include "settings/view_settings.h"
#include "shell/command_router.h"
#include "shell/command_states.h"

class CPictureView;

// The global pointer to the one view (the button-bar callbacks reach the view
// only through it); null before the view's creation and after its tear-down.
extern CPictureView* g_pView;

class CPictureView : public wxWindow, public ViewSettings, private catalog::ImportEntryHost {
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
    // Shows or hides the tool bar and the strip of bars above the view.
    virtual void ShowToolBars(bool show) {}
    // A long operation (an import) has ended.
    virtual void LongOperationEnded() {}
    // What the settings save takes from the bars (the placement tool's place).
    virtual void FillSaveInputs(SettingsSaveInputs& in) {}
  };

  // The place the view looks at (the camera's centre in days and plane units,
  // and its zoom); what the program keeps of the camera across runs.
  struct CameraPlace {
    double m_CenterX = 0.0;
    double m_CenterY = 0.0;
    double m_Zoom = 1.0;
  };

  static constexpr int kTimerTulex = 124;
  // The window id tests find the view by.
  static constexpr int kWindowId = 20901;

  CPictureView();
  ~CPictureView() override;

  // Window creation and the view's own start (see above). `router` receives
  // the view's commands at the view level; both pointers must outlive the view.
  bool Create(wxWindow* parent, Host* host, shell::CommandRouter* router);
  void StartupOpen(const std::vector<std::string>& command_line);
  void TearDown();

  // ---- status ---------------------------------------------------------------
  // Pane 0 := text, pane 1 := the mode's name, pane 2 := "selected/records".
  void SetStatusText(const std::string& text);
  // Pane 2 alone.
  void UpdateCountStatus();
  // The status line at rest, as after an import: the time the last long
  // operation took (when there is one), then the idle text.
  void UpdateStatusLine();

  // ---- imports ----------------------------------------------------------------
  // The import command (32772) and the import at start (auto_start).
  void OnImport(bool auto_start);
  // An import of given files and folders; true when it ran.
  bool ImportPaths(const std::vector<std::string>& paths, bool remake);
  // Files dropped on the view.
  void OnDropFiles(const std::vector<std::string>& paths);
  // Reads and imports one list; false when there is no list or it does not
  // read (a damaged list is left where it is).
  bool ImportHandoffList(shell::CHandoffList* list);
  // Both lists, "tulex" first. Never inside a long operation: then the check
  // waits until the operation has ended.
  void CheckHandoffLists();
  // One tick of timer 124: a hand-off check held back earlier, then the
  // sibling program's list when cooperation with it is on and the view idles.
  void TimerTick124();
  // True while a long operation (import, compaction, ...) runs.
  bool IsBusy() const;
  // True when no long operation, message pump or modal dialog runs, so that
  // an import may start now.
  bool CanStartLongOperation() const;
  // Asks the running import to stop, as its Abort button does.
  void AbortLongOperation();

  // ---- view state ---------------------------------------------------------------
  // Switches the view mode (what the later view modes build on).
  void SwitchViewMode(int mode);
  shell::CommandViewState CommandState() const;
  catalog::CPictureDb& Db() override { return m_Db; }
  const CameraPlace& Camera() const { return m_Camera; }
  // The settings as the frame's close saves them.
  bool SaveSettings() override;
  catalog::CImportEntry& ImportEntry() { return m_ImportEntry; }

  // Shared state (one name each, as the other parts of the program use it).
  std::vector<int> m_Selection;
  int m_Busy = 0;
  int m_ReturnMode = 0;
  int m_CurrentRecord = 0;
  int m_MouseMode = 0;
  int m_SlideshowRunning = 0;
  int m_CreditsRunning = 0;
  int m_StopCredits = 0;
  int m_CommandLineImport = 0;
  int m_CreationDone = 0;
  int m_EnglishUI = 0;
  int m_ShownCount = 0;
  double m_LastImportX = -1.0;
  double m_LastImportY = 0.0;
  double m_LastOpSeconds = -1.0;
  CameraPlace m_Camera;
  CameraPlace m_SavedCamera;
  std::string m_PlaylistFolder;
  std::unique_ptr<shell::CHandoffList> m_TulexList;
  std::unique_ptr<shell::CHandoffList> m_MorvuList;

 private:
  void RegisterCommands();
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnTimer(wxTimerEvent& event);
  // What follows every entry point: a close that waited for the import.
  void AfterImport();

  // catalog::ImportEntryHost
  ViewSettings& Settings() override { return *this; }
  catalog::ImportDialogRunner& Runner() override { return m_ImportRunner; }
  std::vector<int>& Selection() override { return m_Selection; }
  catalog::ImportCamera GetCamera() const override;
  void SetCamera(const catalog::ImportCamera& camera) override;
  int CurrentRecord() const override { return m_CurrentRecord; }
  shell::CHandoffList* TulexList() override { return m_TulexList.get(); }
  shell::CHandoffList* MorvuList() override { return m_MorvuList.get(); }
  catalog::FileTimeWriter TimeWriter() override;
  void SetBusy(bool busy) override { m_Busy = busy ? 1 : 0; }
  void ImportEnded(const catalog::ImportResult& result) override;
  void RefreshAfterImport() override;
  void RedrawNow() override;
  void DeferHandoffCheck() override;

  catalog::CPictureDb m_Db;
  Host* m_Host = nullptr;
  shell::CommandRouter* m_Router = nullptr;
  wxTimer m_Timer124;
  // A hand-off check held back by a modal dialog or a message pump (the
  // import entry points keep the one held back by a long operation).
  bool m_HandoffCheckPending = false;
  WxImportRunner m_ImportRunner;
  catalog::CImportEntry m_ImportEntry;
  bool m_TornDown = false;
  bool m_Created = false;
};

// Dialog 130, in which every import runs. Two ways to open it:
//  - RunFolders: the folder import of the import command and of the import at
//    start. The dialog waits for Start (1012) unless asked to start by itself;
//    Start disables Cancel (2), Start, Browse (1001) and the folder edit
//    (1000), enables Abort (1013), runs the import and closes with OK, also
//    after an abort. Cancel ends it with Cancel before any import.
//  - RunPaths: an import of given paths. The dialog starts at once, stays
//    hidden (every other window disabled meanwhile) until the run has
//    something to add or renew, and closes by itself.
// While an import runs the window cannot be closed: its close box and Escape
// ask for an abort, as Abort does. A run that could not read some files or
// folders says how many in its last phase; the dialog then stays (shown, if it
// was hidden) until the user closes it with Cancel, labelled Close by then.
// Control ids are the wx window ids.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "catalog/import_job.h"

class wxButton;
class wxCheckBox;
class wxGauge;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

class CImportDlg : public wxDialog, public catalog::ImportDialog {
 public:
  // Resource ids under which the statics without an id keep their texts.
  static constexpr int kNotes = 65535;
  static constexpr int kPhaseCaptions = 65534;
  // Resource id of the label Cancel takes while the dialog waits to be closed.
  static constexpr int kImportCloseLabel = 1041;

  explicit CImportDlg(wxWindow* parent);
  ~CImportDlg() override;

  // The folder import; answers wxID_OK or wxID_CANCEL. m_Folders and
  // m_NextAutorun hold what the dialog ended with.
  int RunFolders(catalog::ImportJob& job, bool auto_start);
  // The path import; answers wxID_OK.
  int RunPaths(catalog::ImportJob& job, const std::vector<std::string>& paths);

  void OnStart();
  void OnAbort();
  void OnBrowse();
  bool IsRunning() const { return m_Running; }

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

  // catalog::ImportDialog
  void SetText(int control, const std::string& text) override;
  void SetBar(int control, int percent) override;
  void ShowPreview(const KitImage& thumbnail) override;
  void ShowDialog() override;
  bool EscapeDown() override;
  void SetViewBusy(bool busy) override;
  void Redraw() override;
  void Status(const std::string& text) override;
  bool ShouldStop() override;
  void Busy(bool on) override;

  // The status line of the view (may be empty).
  std::function<void(const std::string&)> m_StatusLine;

  std::string m_Folders;   // edit 1000
  int m_NextAutorun = 0;   // check 1037
  std::string m_TypesText; // edit 1178
  std::vector<std::string> m_Paths;  // a path import's paths; empty for a folder import
  bool m_AutoStart = false;

 protected:
  wxStaticBitmap* m_Preview = nullptr;  // 1031
  wxGauge* m_Phase3Bar = nullptr;       // 1008
  wxGauge* m_Phase2Bar = nullptr;       // 1009
  wxGauge* m_Phase1Bar = nullptr;       // 1011, never moved

 private:
  void EnableForRun();
  // After a run that could not read something: Cancel (as Close) is the way
  // out and the dialog waits. False when there is nothing to wait for.
  bool WaitsForTheUser();
  void OnClose(wxCloseEvent& event);
  void EndWith(int code);

  wxTextCtrl* m_FolderEdit = nullptr;
  wxTextCtrl* m_TypesEdit = nullptr;
  wxCheckBox* m_AutorunBox = nullptr;
  catalog::ImportJob* m_Job = nullptr;
  bool m_Running = false;
  bool m_Started = false;
  bool m_Waiting = false;  // the run is over; the user closes the dialog
  bool m_WaitCursor = false;
};

// The runner the view gives its import commands: every import in dialog
// 130, parented to `parent`; status texts go to `status_line`.
class WxImportRunner : public catalog::ImportDialogRunner {
 public:
  WxImportRunner(wxWindow* parent, std::function<void(const std::string&)> status_line)
      : m_Parent(parent), m_StatusLine(std::move(status_line)) {}
  bool RunFolders(catalog::FolderImportRequest& request, catalog::ImportJob& job) override;
  void RunPaths(const std::vector<std::string>& paths, bool remake, const std::string& types_text,
                catalog::ImportJob& job) override;

 private:
  wxWindow* m_Parent;
  std::function<void(const std::string&)> m_StatusLine;
};

// The ways into the import: the import command and the import at start (a
// folder import in the import dialog), imports of given paths (dropped files,
// the command line, the two hand-off lists, thumbnail reloading, a tree
// folder's sub-folders, the tools), timer 124's poll of the sibling program's
// list, and the rules the import dialog applies to its folder text.
//
// Every import runs in the import dialog; the core never shows one itself but
// asks the ImportDialogRunner of its host (the view passes the one that shows
// CImportDlg, tests and headless callers a SinkImportRunner). One import never
// starts inside another, nor inside any other long operation: each entry point
// takes the long-operation guard (long_operation.h) and does nothing when it is
// taken. A hand-off check that meets a running operation is remembered and run
// once the operation has ended; its list file waits on disk meanwhile.
// Every path given from outside (folder text, command line, drops, lists, the
// tree, the tools) is made absolute and lexically normal here, before the run
// compares or stores it; the catalogue's own paths (thumbnail reloading) are
// taken as stored.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalog/file_list.h"
#include "catalog/image_import.h"

struct ViewSettings;

namespace shell {
class CHandoffList;
}

namespace catalog {

class CPictureDb;

// Controls of the import dialog (dialog 130) beyond those the run writes.
inline constexpr int kImportDialogId = 130;
inline constexpr int kImportFolders = 1000;     // edit: comma-separated top folders
inline constexpr int kImportBrowse = 1001;      // button: folder browser
inline constexpr int kImportStart = 1012;       // button: start
inline constexpr int kImportAbort = 1013;       // button: abort
inline constexpr int kImportCancel = 2;         // button: close without importing
inline constexpr int kImportNextAutorun = 1037; // check: import again at the next start
inline constexpr int kImportTypes = 1178;       // edit: the readable types
inline constexpr int kImportPhase1Bar = 1011;   // never moves

// ---- The rules of the dialog -------------------------------------------------

// The folder text as Start walks it. Empty pieces are dropped (an empty piece
// would walk the current folder, and a trailing comma given its separator would
// walk the whole file system) and each other piece is made absolute and
// lexically normal; then, when the text is not empty and does not end with
// '/', one '/' is appended to its end. Pieces before the last keep what they
// have: each must end with '/' of its own to be walked.
std::string FolderTextForStart(const std::string& text);
// A folder chosen in the browser as edit 1000 takes it: absolute, normal and
// with one trailing '/'.
// Empty for an empty choice.
std::string ChosenFolderText(const std::string& folder);
// Edit 1178: message 62257 + ":\n" + the readable types (with the other-file
// extensions of the settings).
std::string ImportTypesText(const ViewSettings& settings);

// ---- One run as the dialog starts it --------------------------------------------

// What the run needs besides the dialog, and what it gave. The dialog that
// shows the run calls RunFolders (from Start) or RunPaths (when it opens).
struct ImportJob {
  CPictureDb* m_Db = nullptr;
  ImportSettings m_Settings;
  bool m_CommandLineImport = false;      // unchanged files count for the camera
  FileTimeWriter m_TimeWriter = nullptr;  // the program passes SetFileTimeStamp
  // The view's busy flag during the thumbnail pass (may be empty).
  std::function<void(bool)> m_ViewBusy;
  // The view refreshes what it shows after a run that stored anything (may be empty).
  std::function<void()> m_Redraw;

  ImportResult m_Result;
  bool m_Ran = false;  // ImageAdd was called

  void RunFolders(const std::string& folders, ImportDialog& dialog);
  void RunPaths(const std::vector<std::string>& paths, ImportDialog& dialog);
};

// True while a run is under way. AbortRunningImport sets the running dialog's
// abort flag, as its Abort button does (closing the window during an import
// does this); false when no run is under way.
bool ImportRunning();
bool AbortRunningImport();

// ---- The dialog as the entry points see it ---------------------------------------------

struct FolderImportRequest {
  std::string m_Folders;   // edit 1000; on OK what the dialog ended with
  int m_NextAutorun = 0;   // check 1037; on OK what the dialog ended with
  std::string m_TypesText; // edit 1178
  bool m_AutoStart = false;  // start at once instead of waiting for Start
};

class ImportDialogRunner {
 public:
  virtual ~ImportDialogRunner() = default;
  // The folder import: the dialog waits for Start (or starts at once), runs
  // the job over FolderTextForStart of its folder text and closes with OK.
  // Cancel before a start answers false and changes nothing in the request.
  virtual bool RunFolders(FolderImportRequest& request, ImportJob& job) = 0;
  // A path import: runs the job over the paths at once, stays hidden until
  // the run has something to add or renew, and closes by itself.
  virtual void RunPaths(const std::vector<std::string>& paths, bool remake,
                        const std::string& types_text, ImportJob& job) = 0;
};

// A runner without a window: the folder import starts at once, the run's
// status texts go to the sink, which also pumps and tells whether to stop
// (the sink may be null: then nothing is shown and nothing stops the run).
class SinkImportRunner : public ImportDialogRunner {
 public:
  explicit SinkImportRunner(platform::ProgressSink* sink = nullptr) : m_Sink(sink) {}
  bool RunFolders(FolderImportRequest& request, ImportJob& job) override;
  void RunPaths(const std::vector<std::string>& paths, bool remake, const std::string& types_text,
                ImportJob& job) override;

 private:
  platform::ProgressSink* m_Sink;
};

// ---- The view as the entry points see it -----------------------------------------------

// The camera's centre and zoom.
struct ImportCamera {
  double m_CenterX = 0.0;
  double m_CenterY = 0.0;
  double m_Zoom = 1.0;
};

class ImportEntryHost {
 public:
  virtual ~ImportEntryHost() = default;
  virtual CPictureDb& Db() = 0;
  // The settings: i_PlaceDir, m_NEXT_AUTORUN, PictureDrawMode, m_TIMESTAMP_OK,
  // m_CHECK_SUPPORT_TULEX and those of the run.
  virtual ViewSettings& Settings() = 0;
  virtual ImportDialogRunner& Runner() = 0;
  virtual std::vector<int>& Selection() = 0;
  virtual ImportCamera GetCamera() const = 0;
  virtual void SetCamera(const ImportCamera& camera) = 0;
  // The record the single-picture view shows.
  virtual int CurrentRecord() const { return 0; }
  virtual shell::CHandoffList* TulexList() { return nullptr; }
  virtual shell::CHandoffList* MorvuList() { return nullptr; }
  // Sets a file's modification time (the program passes SetFileTimeStamp).
  virtual FileTimeWriter TimeWriter() { return nullptr; }

  // The view's busy flag.
  virtual void SetBusy(bool busy) {}
  // After every run: m_LastImportX/Y and m_LastOpSeconds of the view.
  virtual void ImportEnded(const ImportResult& result) {}
  // In view mode 0 the items in view are rebuilt; the view is invalidated
  // without erasing and its scroll range updated.
  virtual void RefreshAfterImport() {}
  // Invalidates and updates the window at once.
  virtual void RedrawNow() {}
  virtual bool SaveSettings() { return true; }
  virtual void ResortCurrentView() {}
  // Mode 6: the search view must be rebuilt.
  virtual void MarkSearchRebuild() {}
  // A hand-off check was held back by a long operation that has now ended:
  // run CImportEntry::RunPendingHandoffCheck once the current event is done.
  virtual void DeferHandoffCheck() {}
};

// What timer 124 looks at.
struct TulexPollState {
  bool m_SupportTulex = false;  // m_CHECK_SUPPORT_TULEX
  bool m_Slideshow = false;
  bool m_Busy = false;
  int m_MouseMode = 0;
  int m_Mode = 0;  // PictureDrawMode
  bool m_ListExists = false;
};
// Timer 124 imports the list "tulex" only when cooperation is on, the view is
// idle (no slideshow, not busy, no mouse mode, not the single-picture view)
// and the list file exists.
bool ShouldPollTulex(const TulexPollState& state);

class CImportEntry {
 public:
  explicit CImportEntry(ImportEntryHost& host) : m_Host(host) {}

  // Command 32772 (auto_start false) and the import at start (true). False
  // when another long operation runs (nothing happens then). Each top folder
  // that is not there is reported after the run.
  bool OnImport(bool auto_start);
  // An import of given files and folders. False when another long operation
  // runs (nothing is imported then).
  bool ImportPaths(const std::vector<std::string>& paths, bool remake);
  // Files dropped on the view: imported as given, unchanged ones moving the camera.
  bool OnDropFiles(const std::vector<std::string>& paths);
  // The command line at start: one path per argument, made absolute against
  // the current folder. Each path that is not there is reported after the run.
  bool ImportCommandLine(const std::vector<std::string>& arguments);
  // Reads one list, deletes its file and imports its entries. False when there
  // is no list, its file is missing or damaged (then left as it is), or a
  // long operation runs (then the list waits for the next check).
  bool ImportHandoffList(shell::CHandoffList* list);
  // Both lists, "tulex" first (frame activation, the start). Inside a long
  // operation the check is remembered for the operation's end.
  void CheckHandoffLists();
  bool HandoffCheckPending() const { return m_HandoffCheckPending; }
  // Runs a remembered check when nothing runs any more.
  void RunPendingHandoffCheck();
  // Timer 124: a remembered check, then the list "tulex" when ShouldPollTulex.
  // The state's m_ListExists is filled in here. True when a list was imported.
  bool OnTimer124(TulexPollState state);
  // Command 32950 and after rotating or a CSV import: the selection's
  // thumbnails are made again; selection and camera stay.
  bool ReloadThumbnails();
  // Command 32898: the tree folder that was clicked, with its sub-folders.
  bool OnImportSubfolders(const std::string& tree_click_path);

 private:
  ImportJob MakeJob(bool command_line_import);
  // ImportPaths under a guard the caller holds, over paths already made
  // absolute and normal; answers what the run gave.
  ImportResult ImportPathsHeld(const std::vector<std::string>& paths, bool remake, bool command_line_import);
  bool ImportHandoffListHeld(shell::CHandoffList* list);
  void FollowLastImport(const ImportResult& result);
  void OperationEnded();

  ImportEntryHost& m_Host;
  bool m_HandoffCheckPending = false;
};

}  // namespace catalog

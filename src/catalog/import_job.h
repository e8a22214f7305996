// One import as the import dialog runs it (ImportJob), the dialog as the
// ways into the import see it (ImportDialogRunner, with SinkImportRunner for
// runs without a window), and the rules the dialog applies to its folder text.
// Every import runs in the import dialog; the core never shows one itself but
// asks the runner it is given (the view passes the one that shows CImportDlg).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalog/file_list.h"
#include "catalog/image_import.h"

struct ViewSettings;

namespace catalog {

class CPictureDb;

// Controls of the import dialog (dialog 130) beyond those the run writes.
inline constexpr int kImportFolders = 1000;      // edit: comma-separated top folders
inline constexpr int kImportBrowse = 1001;       // button: folder browser
inline constexpr int kImportStart = 1012;        // button: start
inline constexpr int kImportAbort = 1013;        // button: abort
inline constexpr int kImportCancel = 2;          // button: close without importing
inline constexpr int kImportNextAutorun = 1037;  // check: import again at the next start
inline constexpr int kImportTypes = 1178;        // edit: the readable types
inline constexpr int kImportPhase1Bar = 1011;    // never moves

// ---- The rules of the dialog -------------------------------------------------

// The folder text as Start walks it. Empty pieces are dropped (an empty piece
// would walk the current folder, and a trailing comma given its separator would
// walk the whole file system) and each other piece is made absolute and
// lexically normal; then, when the text is not empty and does not end with
// '/', one '/' is appended to its end. Pieces before the last keep what they
// have: each must end with '/' of its own to be walked.
std::string FolderTextForStart(const std::string& text);
// A folder chosen in the browser as edit 1000 takes it: absolute, normal and
// with one trailing '/'. Empty for an empty choice.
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
  bool m_CommandLineImport = false;       // unchanged files count for the camera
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

// ---- The dialog as the import commands see it ------------------------------------------

struct FolderImportRequest {
  std::string m_Folders;     // edit 1000; on OK what the dialog ended with
  int m_NextAutorun = 0;     // check 1037; on OK what the dialog ended with
  std::string m_TypesText;   // edit 1178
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

}  // namespace catalog

// One import run, the headless runner and the folder-text rules (see import_job.h).
#include "catalog/import_job.h"

#include "catalog/csv_exchange.h"
#include "catalog/picture_db.h"
#include "imaging/plugin_image.h"
#include "platform/absolute_path.h"
#include "platform/path_order.h"
#include "platform/text.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_settings.h"

namespace catalog {

namespace {

// The dialog of the run under way (for AbortRunningImport).
ImportDialog* g_running_dialog = nullptr;

// Publishes a dialog as the running one for the length of a scope. The destructor puts back the
// earlier pointer rather than null, so an inner scope would hand the role back to the outer
// dialog, and leaving by an exception restores it too. Copying is off because a second destructor
// would restore the pointer twice.
class RunningDialog {
 public:
  explicit RunningDialog(ImportDialog& dialog) : previous_(g_running_dialog) {
    g_running_dialog = &dialog;
  }
  ~RunningDialog() { g_running_dialog = previous_; }
  RunningDialog(const RunningDialog&) = delete;
  RunningDialog& operator=(const RunningDialog&) = delete;

 private:
  ImportDialog* previous_;
};

// The run as a headless runner shows it: the status line and the pump of a sink.
class SinkImportDialog : public ImportDialog {
 public:
  SinkImportDialog(platform::ProgressSink* sink, ImportJob& job) : sink_(sink), job_(job) {
    m_Shown = true;  // nothing to show later
  }
  void Status(const std::string& text) override {
    if (sink_ != nullptr) sink_->Status(text);
  }
  // Without a sink the answer stays false; AbortRunningImport works apart from this, through the
  // m_Abort flag of the dialog.
  bool ShouldStop() override { return sink_ != nullptr && sink_->ShouldStop(); }
  void Busy(bool on) override {
    if (sink_ != nullptr) sink_->Busy(on);
  }
  void SetViewBusy(bool busy) override {
    // Calling an empty std::function throws, so both callbacks are tested first.
    if (job_.m_ViewBusy) job_.m_ViewBusy(busy);
  }
  void Redraw() override {
    if (job_.m_Redraw) job_.m_Redraw();
  }

 private:
  platform::ProgressSink* sink_;
  ImportJob& job_;
};

bool IsBlankPiece(const std::string& piece) { return platform::TrimBlanks(piece).empty(); }

}  // namespace

// ---- The rules of the dialog -------------------------------------------------

std::string FolderTextForStart(const std::string& text) {
  std::vector<std::string> pieces;
  SplitString(platform::TrimBlanks(text), ',', pieces);
  std::string out;
  for (const std::string& piece : pieces) {
    // With the current folder /w, the text "/a/, ,b" loses its blank middle piece and becomes
    // "/a/,/w/b/".
    if (IsBlankPiece(piece)) continue;
    if (!out.empty()) out += ',';
    out += platform::AbsolutePath(piece);
  }
  // Text of nothing but blanks and commas must stay empty here: a lone separator would name the
  // root, and back() may not be called on an empty string.
  if (!out.empty() && out.back() != platform::kPathSep) out += platform::kPathSep;
  return out;
}

std::string ChosenFolderText(const std::string& folder) {
  if (folder.empty()) return std::string();
  std::string out = platform::AbsolutePath(folder);
  if (out.back() != platform::kPathSep) out += platform::kPathSep;
  return out;
}

std::string ImportTypesText(const ViewSettings& settings) {
  std::string types;
  BuildReadableTypesText(settings.m_EDIT_OTHER_FILE_EXTENSIONS, types);
  return res::Msg(res::msg::kReadableTypes) + ":\n" + types;
}

// ---- One run ---------------------------------------------------------------------

namespace {

// One run of the import over the job's catalogue and settings; `add` starts it
// over the folders or the paths.
template <typename Add>
void RunJob(ImportJob& job, ImportDialog& dialog, Add add) {
  // Without a catalogue m_Ran and m_Result keep what they held, so a caller must look at m_Ran
  // before trusting the result.
  if (job.m_Db == nullptr) return;
  // Registered before the run is built and released after it is destroyed, so AbortRunningImport
  // reaches this dialog during the whole of add.
  RunningDialog running(dialog);
  CImageImport run(*job.m_Db, job.m_Settings);
  run.SetCommandLineImport(job.m_CommandLineImport);
  run.SetFileTimeWriter(job.m_TimeWriter);
  job.m_Result = add(run);
  job.m_Ran = true;
}

}  // namespace

void ImportJob::RunFolders(const std::string& folders, ImportDialog& dialog) {
  RunJob(*this, dialog, [&](CImageImport& run) { return run.ImageAddFolders(folders, &dialog); });
}

void ImportJob::RunPaths(const std::vector<std::string>& paths, ImportDialog& dialog) {
  RunJob(*this, dialog, [&](CImageImport& run) { return run.ImageAddPaths(paths, &dialog); });
}

bool ImportRunning() { return g_running_dialog != nullptr; }

bool AbortRunningImport() {
  if (g_running_dialog == nullptr) return false;
  // Only raises the flag and returns at once; the run may still be under way when the caller gets
  // true.
  g_running_dialog->m_Abort = true;
  return true;
}

// Writes the normalised text back into the request, so the caller sees the folders as they were
// walked. Empty text still answers true, as a closed dialog would, but starts nothing and leaves
// job.m_Ran as it was.
bool SinkImportRunner::RunFolders(FolderImportRequest& request, ImportJob& job) {
  SinkImportDialog dialog(m_Sink, job);
  const std::string folders = FolderTextForStart(request.m_Folders);
  request.m_Folders = folders;
  if (!folders.empty()) job.RunFolders(folders, dialog);
  return true;
}

void SinkImportRunner::RunPaths(const std::vector<std::string>& paths, bool remake,
                                const std::string&, ImportJob& job) {
  SinkImportDialog dialog(m_Sink, job);
  // The remake wish travels in the dialog, not in the job, so it has to be set before the run
  // starts.
  dialog.m_Remake = remake;
  job.RunPaths(paths, dialog);
}

}  // namespace catalog

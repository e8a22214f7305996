// The ways into the import (see import_entry.h).
#include "catalog/import_entry.h"

#include <utility>

#include "catalog/csv_exchange.h"
#include "catalog/long_operation.h"
#include "catalog/picture_db.h"
#include "imaging/plugin_image.h"
#include "platform/absolute_path.h"
#include "platform/dialogs.h"
#include "platform/handoff_list.h"
#include "platform/path_order.h"
#include "platform/text.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_settings.h"

namespace catalog {

namespace {

// Values compared with ViewSettings::PictureDrawMode and TulexPollState::m_Mode; they are repeated
// here as plain numbers, so a renumbering of the modes has to be followed here.
constexpr int kModeFreePlacement = 0;
constexpr int kModeSinglePicture = 1;
constexpr int kModeSearch = 6;

// The dialog of the run under way (for AbortRunningImport).
ImportDialog* g_running_dialog = nullptr;

// Scope guard that makes a dialog the target of AbortRunningImport. It puts back the former
// pointer rather than null, so a nested run leaves the outer one abortable. Copying is barred
// because each copy would restore the pointer again.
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
  // Without a sink the answer is false, so such a run ends early only through m_Abort.
  bool ShouldStop() override { return sink_ != nullptr && sink_->ShouldStop(); }
  void Busy(bool on) override {
    if (sink_ != nullptr) sink_->Busy(on);
  }
  // The callback may be empty: OnImport clears it because it holds the view busy itself.
  void SetViewBusy(bool busy) override {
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

// Paths as they enter the catalogue: absolute and lexically normal, so that one
// file never gets two records; empty ones dropped.
std::vector<std::string> NormalPaths(const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  out.reserve(paths.size());
  // Order and repeats are kept; the run itself counts a repeated path as unchanged.
  for (const std::string& p : paths)
    if (!p.empty()) out.push_back(platform::AbsolutePath(p));
  return out;
}

// Every named path or top folder the run did not find, one message each.
void ReportMissing(const ImportResult& result) {
  for (const std::string& path : result.m_MissingPaths)
    platform::ShowMessage(res::FormatMsg(res::msg::kFolderNotFound, path.c_str()), platform::MsgIcon::kWarning);
}

}  // namespace

// ---- The rules of the dialog -------------------------------------------------

std::string FolderTextForStart(const std::string& text) {
  // The commas separate folders, blank pieces vanish, and only the end of the whole text gets a
  // separator: with '/' as separator, "/a, ,/b" becomes "/a,/b/". A blank text stays empty, which
  // SinkImportRunner takes as nothing to import.
  std::vector<std::string> pieces;
  SplitString(platform::TrimBlanks(text), ',', pieces);
  std::string out;
  for (const std::string& piece : pieces) {
    if (IsBlankPiece(piece)) continue;
    if (!out.empty()) out += ',';
    out += platform::AbsolutePath(piece);
  }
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

void ImportJob::RunFolders(const std::string& folders, ImportDialog& dialog) {
  // Without a catalogue nothing runs: m_Ran and m_Result keep their former values.
  if (m_Db == nullptr) return;
  // Registered before the run starts and released on return, so an abort arriving through the
  // message pump finds this dialog.
  RunningDialog running(dialog);
  CImageImport run(*m_Db, m_Settings);
  run.SetCommandLineImport(m_CommandLineImport);
  run.SetFileTimeWriter(m_TimeWriter);
  m_Result = run.ImageAddFolders(folders, &dialog);
  m_Ran = true;
}

void ImportJob::RunPaths(const std::vector<std::string>& paths, ImportDialog& dialog) {
  if (m_Db == nullptr) return;
  RunningDialog running(dialog);
  CImageImport run(*m_Db, m_Settings);
  run.SetCommandLineImport(m_CommandLineImport);
  run.SetFileTimeWriter(m_TimeWriter);
  m_Result = run.ImageAddPaths(paths, &dialog);
  m_Ran = true;
}

// True only inside ImportJob's two run methods. The work around them, such as the refresh
// afterwards, is covered by LongOperation instead.
bool ImportRunning() { return g_running_dialog != nullptr; }

bool AbortRunningImport() {
  // Only raises the flag; the run sees it before its next entry. True therefore means that a stop
  // was requested, not that the run has ended.
  if (g_running_dialog == nullptr) return false;
  g_running_dialog->m_Abort = true;
  return true;
}

bool SinkImportRunner::RunFolders(FolderImportRequest& request, ImportJob& job) {
  SinkImportDialog dialog(m_Sink, job);
  // The normalised text also goes back into the request, and OnImport saves it as the new folder
  // setting. True is returned even for an empty text, so that an emptied setting is saved too.
  const std::string folders = FolderTextForStart(request.m_Folders);
  request.m_Folders = folders;
  if (!folders.empty()) job.RunFolders(folders, dialog);
  return true;
}

void SinkImportRunner::RunPaths(const std::vector<std::string>& paths, bool remake,
                                const std::string&, ImportJob& job) {
  SinkImportDialog dialog(m_Sink, job);
  dialog.m_Remake = remake;
  job.RunPaths(paths, dialog);
}

// ---- The entry points ------------------------------------------------------------------

bool ShouldPollTulex(const TulexPollState& s) {
  // A pure test of the state it is given; OnTimer124 fills in m_ListExists just before asking.
  return s.m_SupportTulex && !s.m_Slideshow && !s.m_Busy && s.m_MouseMode == 0 &&
         s.m_Mode != kModeSinglePicture && s.m_ListExists;
}

ImportJob CImportEntry::MakeJob(bool command_line_import) {
  ImportJob job;
  job.m_Db = &m_Host.Db();
  // The settings are copied into the job, so a change made while the import pumps messages does
  // not reach the run. The database pointer and the captured this mean the job must not outlive
  // this object or its host.
  job.m_Settings = ImportSettings::FromView(m_Host.Settings());
  job.m_CommandLineImport = command_line_import;
  job.m_TimeWriter = m_Host.TimeWriter();
  job.m_ViewBusy = [this](bool busy) { m_Host.SetBusy(busy); };
  return job;
}

void CImportEntry::FollowLastImport(const ImportResult& result) {
  m_Host.ImportEnded(result);
  // The run reports -1.0 when it placed or met no picture, and the camera then stays. Otherwise
  // only the centre changes; the other camera values are kept.
  if (result.m_LastImportX > 0) {
    ImportCamera camera = m_Host.GetCamera();
    camera.m_CenterX = result.m_LastImportX;
    camera.m_CenterY = result.m_LastImportY;
    m_Host.SetCamera(camera);
  }
}

void CImportEntry::OperationEnded() {
  // Call this only after the caller's LongOperation has gone out of scope. That is why the entry
  // points hold it in an inner block: inside it Running() would still be true and a waiting
  // hand-off check would not be scheduled.
  if (m_HandoffCheckPending && !LongOperation::Running()) m_Host.DeferHandoffCheck();
}

bool CImportEntry::OnImport(bool auto_start) {
  bool ran = false;
  {
    LongOperation op;
    if (!op.Acquired()) return false;
    ViewSettings& settings = m_Host.Settings();
    FolderImportRequest request;
    request.m_Folders = settings.i_PlaceDir;
    request.m_NextAutorun = settings.m_NEXT_AUTORUN;
    request.m_TypesText = ImportTypesText(settings);
    request.m_AutoStart = auto_start;

    ImportJob job = MakeJob(false);
    // The view is busy for the whole dialog, not only for the thumbnails.
    job.m_ViewBusy = nullptr;
    m_Host.SetBusy(true);
    const bool ok = m_Host.Runner().RunFolders(request, job);
    // When the runner answers false the settings stay as they were, but the busy flag is still
    // released and the view refreshed. A job that never ran has no target, so the camera does not
    // move.
    if (ok) {
      settings.i_PlaceDir = request.m_Folders;
      settings.m_NEXT_AUTORUN = request.m_NextAutorun;
      m_Host.SaveSettings();
    }
    m_Host.SetBusy(false);
    FollowLastImport(job.m_Result);
    m_Host.RefreshAfterImport();
    // Shown while the operation is still held, so no other import can start while the message
    // boxes are open.
    ReportMissing(job.m_Result);
    ran = true;
  }
  OperationEnded();
  return ran;
}

ImportResult CImportEntry::ImportPathsHeld(const std::vector<std::string>& paths, bool remake,
                                           bool command_line_import) {
  // The caller must hold the LongOperation and pass paths that are already normal.
  ImportJob job = MakeJob(command_line_import);
  m_Host.Runner().RunPaths(paths, remake, ImportTypesText(m_Host.Settings()), job);
  FollowLastImport(job.m_Result);
  // The import re-sorts the records, so the old indices may now point at other pictures.
  m_Host.Selection().clear();
  m_Host.RefreshAfterImport();
  return job.m_Result;
}

bool CImportEntry::ImportPaths(const std::vector<std::string>& paths, bool remake) {
  {
    LongOperation op;
    if (!op.Acquired()) return false;
    ImportPathsHeld(NormalPaths(paths), remake, false);
  }
  OperationEnded();
  return true;
}

bool CImportEntry::OnDropFiles(const std::vector<std::string>& paths) {
  {
    LongOperation op;
    if (!op.Acquired()) return false;
    // True here makes unchanged files count for the camera target, so dropping a picture already
    // in the catalogue still moves the view to it. ImportPaths passes false.
    ImportPathsHeld(NormalPaths(paths), false, true);
  }
  OperationEnded();
  return true;
}

bool CImportEntry::ImportCommandLine(const std::vector<std::string>& arguments) {
  const std::vector<std::string> paths = NormalPaths(arguments);
  // Tested before the operation is taken, so a start without paths neither clears the selection
  // nor refreshes the view.
  if (paths.empty()) return false;
  {
    LongOperation op;
    if (!op.Acquired()) return false;
    ReportMissing(ImportPathsHeld(paths, false, true));
  }
  OperationEnded();
  return true;
}

bool CImportEntry::ImportHandoffListHeld(shell::CHandoffList* list) {
  if (list == nullptr || !list->Read()) return false;
  // The file goes before its paths are imported, so no second reader imports
  // them again while this import pumps messages.
  list->Delete();
  // From here the entries exist only in memory; an import stopped halfway is not picked up again
  // from the file.
  std::vector<std::string> entries;
  for (int i = 0; i < list->GetCount(); ++i) {
    std::string entry;
    if (list->GetAt(i, entry)) entries.push_back(std::move(entry));
  }
  entries = NormalPaths(entries);
  if (!entries.empty()) ImportPathsHeld(entries, false, true);
  list->Clear();
  return true;
}

bool CImportEntry::ImportHandoffList(shell::CHandoffList* list) {
  if (list == nullptr) return false;
  bool imported = false;
  {
    LongOperation op;
    if (!op.Acquired()) {
      // The list has not been read, so its file is still there. The flag has it looked at again
      // when the running operation ends or on a later timer tick.
      m_HandoffCheckPending = true;
      return false;
    }
    imported = ImportHandoffListHeld(list);
  }
  OperationEnded();
  return imported;
}

void CImportEntry::CheckHandoffLists() {
  {
    LongOperation op;
    if (!op.Acquired()) {
      m_HandoffCheckPending = true;
      return;
    }
    // Cleared before the imports, not after: a request refused while they pump messages sets it
    // again, and OperationEnded below then schedules another check.
    m_HandoffCheckPending = false;
    ImportHandoffListHeld(m_Host.TulexList());
    ImportHandoffListHeld(m_Host.MorvuList());
  }
  OperationEnded();
}

void CImportEntry::RunPendingHandoffCheck() {
  // Another operation may have begun since this call was scheduled. The flag then stays set, and
  // that operation's end schedules the check anew.
  if (m_HandoffCheckPending && !LongOperation::Running()) CheckHandoffLists();
}

bool CImportEntry::OnTimer124(TulexPollState state) {
  if (LongOperation::Running()) return false;
  // A waiting check needs only an idle view; the slideshow, mouse and mode conditions of
  // ShouldPollTulex do not hold it back. It may use up the list, so Exists() is asked afterwards.
  if (m_HandoffCheckPending && !state.m_Busy) CheckHandoffLists();
  shell::CHandoffList* tulex = m_Host.TulexList();
  state.m_ListExists = tulex != nullptr && tulex->Exists();
  if (!ShouldPollTulex(state)) return false;
  return ImportHandoffList(tulex);
}

bool CImportEntry::ReloadThumbnails() {
  {
    LongOperation op;
    if (!op.Acquired()) return false;
    CPictureDb& db = m_Host.Db();
    ViewSettings& settings = m_Host.Settings();
    std::vector<int>& selection = m_Host.Selection();
    // The marks travel with the records through the import's re-sort.
    db.Setselectmarkvector(selection);
    // The marks were stored before this replacement, so only the current picture is reloaded while
    // the user's earlier selection comes back at the end.
    if (settings.PictureDrawMode == kModeSinglePicture) {
      selection.assign(1, m_Host.CurrentRecord());
      m_Host.RedrawNow();
    }
    // ImportPathsHeld moves the camera to the last import; a reload should leave the view where it
    // was.
    const ImportCamera camera = m_Host.GetCamera();
    std::vector<std::string> paths;
    const FileTimeWriter writer = m_Host.TimeWriter();
    for (int index : selection) {
      std::string path;
      if (!db.GetPath(index, path) || path.empty()) continue;
      // Gives the file its catalogued time before the import reads the file. If the record cannot
      // be fetched, the file's time is left alone.
      if (settings.m_TIMESTAMP_OK && writer != nullptr) {
        DbRecord record;
        if (db.GetRecord(index, record)) writer(path, record.m_Time);
      }
      paths.push_back(std::move(path));
    }
    // These paths come from the catalogue and are passed on as they are. The call empties the
    // selection, which is the host's own vector, so the loop above must be finished first.
    if (!paths.empty()) ImportPathsHeld(paths, true, false);
    m_Host.SetCamera(camera);

    // The refresh inside ImportPathsHeld ran with the camera at the last import; this one uses the
    // restored position.
    if (settings.PictureDrawMode == kModeFreePlacement) m_Host.RefreshAfterImport();
    selection.clear();
    if (settings.PictureDrawMode == kModeSearch) m_Host.MarkSearchRebuild();
    m_Host.RedrawNow();
    // Reads the marks back as indices in the new record order.
    db.GetSelectedIndices(selection);
    m_Host.RedrawNow();
  }
  OperationEnded();
  return true;
}

bool CImportEntry::OnImportSubfolders(const std::string& tree_click_path) {
  if (tree_click_path.empty()) return false;
  std::string folder = platform::AbsolutePath(tree_click_path);
  // With '/' as separator, "/a/b/" becomes "/a/b", while "/" becomes empty and is refused by the
  // next test.
  if (folder.back() == platform::kPathSep) folder.pop_back();
  if (folder.empty()) return false;
  {
    LongOperation op;
    if (!op.Acquired()) return false;
    const ImportCamera camera = m_Host.GetCamera();
    // A folder goes in as a single entry of the path list, not as comma-separated text, so a comma
    // in its name does not split it.
    ImportPathsHeld({folder}, false, false);
    m_Host.SetCamera(camera);
    m_Host.ResortCurrentView();
  }
  OperationEnded();
  return true;
}

}  // namespace catalog

// The view's import commands (see import_commands.h).
#include "view/import_commands.h"

#include <utility>

#include "catalog/long_operation.h"
#include "catalog/picture_db.h"
#include "platform/absolute_path.h"
#include "platform/dialogs.h"
#include "platform/path_order.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "shell/handoff_list.h"
#include "view/view_state.h"

namespace view {

using catalog::CPictureDb;
using catalog::DbRecord;
using catalog::FileTimeWriter;
using catalog::FolderImportRequest;
using catalog::ImportJob;
using catalog::ImportResult;
using catalog::LongOperation;

namespace {

// Paths as they enter the catalogue: absolute and lexically normal, so that one
// file never gets two records; empty ones dropped.
std::vector<std::string> NormalPaths(const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  out.reserve(paths.size());
  for (const std::string& p : paths)
    if (!p.empty()) out.push_back(platform::AbsolutePath(p));
  return out;
}

// Every named path or top folder the run did not find, one message each.
void ReportMissing(const ImportResult& result) {
  for (const std::string& path : result.m_MissingPaths)
    platform::ShowMessage(res::FormatMsg(res::msg::kFolderNotFound, path.c_str()),
                          platform::MsgIcon::kWarning);
}

}  // namespace

// The job points to the catalogue and its callback captures this object, so it must not outlive
// either. The settings are taken at this moment; later changes to the view's settings need a new
// job.
ImportJob CImportCommands::MakeJob(bool command_line_import) {
  ImportJob job;
  job.m_Db = &m_Db;
  job.m_Settings = catalog::ImportSettings::FromView(m_State.settings);
  job.m_CommandLineImport = command_line_import;
  job.m_TimeWriter = m_Host.TimeWriter();
  job.m_ViewBusy = [this](bool busy) { m_State.m_Busy = busy ? 1 : 0; };
  return job;
}

// The camera moves only when the last import's x is above 0, so a run that placed nothing leaves
// it alone. The last duration is likewise kept unless the run reached the thumbnails.
void CImportCommands::FollowLastImport(const ImportResult& result) {
  m_State.m_LastImportX = result.m_LastImportX;
  m_State.m_LastImportY = result.m_LastImportY;
  if (result.m_ReachedThumbnails) m_State.m_LastOpSeconds = result.m_LastOpSeconds;
  m_Host.ImportEnded(result);
  if (result.m_LastImportX > 0) {
    m_State.m_Camera.m_CenterX = result.m_LastImportX;
    m_State.m_Camera.m_CenterY = result.m_LastImportY;
  }
}

// Must be called after the block holding the LongOperation has closed, since it does nothing while
// one is running. This is how a hand-off check refused during an operation gets its second chance.
void CImportCommands::OperationEnded() {
  if (m_HandoffCheckPending && !LongOperation::Running()) m_Host.DeferHandoffCheck();
}

// False means only that another operation was running; a run that fails still returns true.
bool CImportCommands::OnImport(bool auto_start) {
  bool ran = false;
  {
    LongOperation op;
    if (!op.Acquired()) return false;
    ViewSettings& values = m_State.settings;
    FolderImportRequest request;
    request.m_Folders = values.i_PlaceDir;
    request.m_NextAutorun = values.m_NEXT_AUTORUN;
    request.m_TypesText = catalog::ImportTypesText(values);
    request.m_AutoStart = auto_start;

    ImportJob job = MakeJob(false);
    // The view is busy for the whole dialog, not only for the thumbnails.
    job.m_ViewBusy = nullptr;
    m_State.m_Busy = 1;
    const bool ok = m_Host.Runner().RunFolders(request, job);
    // The folders and the autorun value are stored only after a successful run, so a failed one
    // leaves the settings as they were.
    if (ok) {
      values.i_PlaceDir = request.m_Folders;
      values.m_NEXT_AUTORUN = request.m_NextAutorun;
      m_Host.SaveSettings();
    }
    m_State.m_Busy = 0;
    FollowLastImport(job.m_Result);
    m_Host.RefreshAfterImport();
    ReportMissing(job.m_Result);
    ran = true;
  }
  OperationEnded();
  return ran;
}

// The caller must already hold the LongOperation; none is taken here. The selection is cleared
// because it holds record indices, which the import's re-sort can shift. Callers that need the old
// camera or selection must save them first.
ImportResult CImportCommands::ImportPathsHeld(const std::vector<std::string>& paths, bool remake,
                                              bool command_line_import) {
  ImportJob job = MakeJob(command_line_import);
  m_Host.Runner().RunPaths(paths, remake, catalog::ImportTypesText(m_State.settings), job);
  FollowLastImport(job.m_Result);
  m_State.m_Selection.clear();
  m_Host.RefreshAfterImport();
  return job.m_Result;
}

// True means the import was allowed to run, even if `paths` was empty or nothing was found.
bool CImportCommands::ImportPaths(const std::vector<std::string>& paths, bool remake) {
  {
    LongOperation op;
    if (!op.Acquired()) return false;
    ImportPathsHeld(NormalPaths(paths), remake, false);
  }
  OperationEnded();
  return true;
}

// Dropped files run as a command-line import and are never remade.
bool CImportCommands::OnDropFiles(const std::vector<std::string>& paths) {
  {
    LongOperation op;
    if (!op.Acquired()) return false;
    ImportPathsHeld(NormalPaths(paths), false, true);
  }
  OperationEnded();
  return true;
}

bool CImportCommands::ImportCommandLine(const std::vector<std::string>& arguments) {
  const std::vector<std::string> paths = NormalPaths(arguments);
  // Checked before taking the operation, so a start without paths neither waits for nor disturbs a
  // running one.
  if (paths.empty()) return false;
  {
    LongOperation op;
    if (!op.Acquired()) return false;
    ReportMissing(ImportPathsHeld(paths, false, true));
  }
  OperationEnded();
  return true;
}

// True means the list was read, even if it held no usable path. A null list gives false, so
// CheckHandoffLists can pass the host's lists unchecked.
bool CImportCommands::ImportHandoffListHeld(shell::CHandoffList* list) {
  if (list == nullptr || !list->Read()) return false;
  // The file goes before its paths are imported, so no second reader imports
  // them again while this import pumps messages.
  list->Delete();
  std::vector<std::string> entries;
  // The entries come from what Read() loaded, so they can be fetched after the file is gone.
  // Clear() must wait until they have been copied.
  for (int i = 0; i < list->GetCount(); ++i) {
    std::string entry;
    if (list->GetAt(i, entry)) entries.push_back(std::move(entry));
  }
  entries = NormalPaths(entries);
  if (!entries.empty()) ImportPathsHeld(entries, false, true);
  list->Clear();
  return true;
}

bool CImportCommands::ImportHandoffList(shell::CHandoffList* list) {
  if (list == nullptr) return false;
  bool imported = false;
  {
    LongOperation op;
    if (!op.Acquired()) {
      // The request is remembered instead of lost: the end of the running operation sees the flag
      // and asks the host for a later check.
      m_HandoffCheckPending = true;
      return false;
    }
    imported = ImportHandoffListHeld(list);
  }
  OperationEnded();
  return imported;
}

void CImportCommands::CheckHandoffLists() {
  {
    LongOperation op;
    if (!op.Acquired()) {
      m_HandoffCheckPending = true;
      return;
    }
    // Cleared before the imports, not after. They pump messages, so a request arriving meanwhile
    // is refused and sets the flag again; clearing it later would lose that request.
    m_HandoffCheckPending = false;
    ImportHandoffListHeld(m_Host.TulexList());
    ImportHandoffListHeld(m_Host.MorvuList());
  }
  OperationEnded();
}

// The flag is tested again because the check may have been done, or a new operation begun, since
// it was deferred.
void CImportCommands::RunPendingHandoffCheck() {
  if (m_HandoffCheckPending && !LongOperation::Running()) CheckHandoffLists();
}

// The state is a copy; the caller fills in the rest and m_ListExists is set here.
bool CImportCommands::OnTimer124(TulexPollState state) {
  if (LongOperation::Running()) return false;
  if (m_HandoffCheckPending && !state.m_Busy) CheckHandoffLists();
  // Looked up after the pending check, which may just have imported and deleted the same list.
  shell::CHandoffList* tulex = m_Host.TulexList();
  state.m_ListExists = tulex != nullptr && tulex->Exists();
  if (!ShouldPollTulex(state)) return false;
  return ImportHandoffList(tulex);
}

// Record indices do not survive the import, so the selection goes out as marks in the catalogue
// and as paths to import, and is read back from the marks at the end.
bool CImportCommands::ReloadThumbnails() {
  {
    LongOperation op;
    if (!op.Acquired()) return false;
    CPictureDb& db = m_Db;
    ViewSettings& values = m_State.settings;
    // This is a reference to the view's own selection, which ImportPathsHeld clears, so all paths
    // must be collected before that call.
    std::vector<int>& selection = m_State.m_Selection;
    // The marks travel with the records through the import's re-sort.
    db.Setselectmarkvector(selection);
    if (values.PictureDrawMode == settings::kModeSinglePicture) {
      // Only the shown picture is reloaded in this mode. The user's selection was stored as marks
      // above, so replacing it here does not lose it.
      selection.assign(1, m_State.m_CurrentRecord);
      m_Host.RedrawNow();
    }
    // Copied because FollowLastImport moves the camera to the last imported picture.
    const CViewCamera camera = m_State.m_Camera;
    std::vector<std::string> paths;
    const FileTimeWriter writer = m_Host.TimeWriter();
    for (int index : selection) {
      std::string path;
      if (!db.GetPath(index, path) || path.empty()) continue;
      // The catalogue's time is written to the file before the path is imported again, and only
      // when the setting is on and the host has a writer.
      if (values.m_TIMESTAMP_OK && writer != nullptr) {
        DbRecord record;
        if (db.GetRecord(index, record)) writer(path, record.m_Time);
      }
      paths.push_back(std::move(path));
    }
    // With nothing to import, the redraws and the restored selection below still happen.
    if (!paths.empty()) ImportPathsHeld(paths, true, false);
    RestorePlace(m_State.m_Camera, camera);

    if (values.PictureDrawMode == settings::kModeFreePlacement) m_Host.RefreshAfterImport();
    // The old indices may now name other records, so the first redraw shows no selection and the
    // second shows the one rebuilt from the marks.
    selection.clear();
    if (values.PictureDrawMode == settings::kModeSearch) m_Host.MarkSearchRebuild();
    m_Host.RedrawNow();
    db.GetSelectedIndices(selection);
    m_Host.RedrawNow();
  }
  OperationEnded();
  return true;
}

bool CImportCommands::OnImportSubfolders(const std::string& tree_click_path) {
  if (tree_click_path.empty()) return false;
  std::string folder = platform::AbsolutePath(tree_click_path);
  // "/home/a/" becomes "/home/a". The root "/" becomes empty and is refused below, so a click on
  // it never imports the whole file system.
  if (folder.back() == platform::kPathSep) folder.pop_back();
  if (folder.empty()) return false;
  {
    LongOperation op;
    if (!op.Acquired()) return false;
    const CViewCamera camera = m_State.m_Camera;
    ImportPathsHeld({folder}, false, false);
    // The import may have moved the camera to its last picture; the place is put back before the
    // view is sorted again.
    RestorePlace(m_State.m_Camera, camera);
    m_Host.ResortCurrentView();
  }
  OperationEnded();
  return true;
}

}  // namespace view

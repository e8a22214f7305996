// The view's import commands: the import command and the import at start (a
// folder import in the import dialog), imports of given paths (dropped files,
// the command line, the two hand-off lists, thumbnail reloading, a tree
// folder's sub-folders, the tools) and timer 124's poll of the sibling
// program's list. They read and change the view state (selection, camera, busy
// flag, the last import's place) and ask their host for what needs the window.
//
// One import never starts inside another, nor inside any other long
// operation: each command takes the long-operation guard (long_operation.h)
// and does nothing when it is taken. A hand-off check that meets a running
// operation is remembered and run once the operation has ended; its list file
// waits on disk meanwhile.
//
// Every path given from outside (folder text, command line, drops, lists, the
// tree, the tools) is made absolute and lexically normal here, before the run
// compares or stores it; the catalogue's own paths (thumbnail reloading) are
// taken as stored.
#pragma once

#include <string>
#include <vector>

#include "catalog/import_job.h"
#include "view/timer_rules.h"

namespace shell {
class CHandoffList;
}

namespace view {

struct ViewState;

// What the import commands need from the view window.
class ImportCommandsHost {
 public:
  virtual ~ImportCommandsHost() = default;
  virtual catalog::ImportDialogRunner& Runner() = 0;
  virtual shell::CHandoffList* TulexList() { return nullptr; }
  virtual shell::CHandoffList* MorvuList() { return nullptr; }
  // Sets a file's modification time (the program passes SetFileTimeStamp).
  virtual catalog::FileTimeWriter TimeWriter() { return nullptr; }
  // After every run, once the state holds its last place.
  virtual void ImportEnded(const catalog::ImportResult& result) {}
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
  // run CImportCommands::RunPendingHandoffCheck once the current event is done.
  virtual void DeferHandoffCheck() {}
};

class CImportCommands {
 public:
  CImportCommands(ViewState& state, catalog::CPictureDb& db, ImportCommandsHost& host)
      : m_State(state), m_Db(db), m_Host(host) {}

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
  catalog::ImportJob MakeJob(bool command_line_import);
  // ImportPaths under a guard the caller holds, over paths already made
  // absolute and normal; answers what the run gave.
  catalog::ImportResult ImportPathsHeld(const std::vector<std::string>& paths, bool remake,
                                        bool command_line_import);
  bool ImportHandoffListHeld(shell::CHandoffList* list);
  void FollowLastImport(const catalog::ImportResult& result);
  void OperationEnded();

  ViewState& m_State;
  catalog::CPictureDb& m_Db;
  ImportCommandsHost& m_Host;
  bool m_HandoffCheckPending = false;
};

}  // namespace view

// CPictureApp, the one application object: the single instance and the
// hand-off of a second start, the preparation of the process (time zone,
// random seed, the settings file "MorVu.ini" in the program folder, the
// English resource module, the message texts and weekday names, the dialog
// responder and the message pump), the main frame, and the operations through
// which dialogs and tool windows reach the frame without holding it.
//
// Single instance: a lock "morvu_morvu" in the runtime folder and, once the
// frame is shown, the socket of instance_channel.h. A second start that finds
// the lock taken asks the socket; when nothing answers it ends silently,
// otherwise it writes its paths into the hand-off list "morvu" (one entry per
// argument) and asks the first instance to come to the front, which then reads
// its hand-off lists. A lock left by a crashed instance does not block.
// Whatever that lock says, the catalogue has a lock of its own in the program
// folder, held for the life of the process: a start that cannot take it hands
// its paths over when an instance answers, else says the catalogue is in use,
// and ends without opening it.
//
// For tests only, an instance started with MORVU_TEST_CONTROL=1 in its
// environment also answers "STATE" (its counters), "MENUS" (the menu bar's
// labels) and "CLOSE" (closes the frame) on its socket, and MORVU_TEST_SCREENSHOT=<file.png> makes it save a
// picture of its frame once its start-up work is done and then close;
// MORVU_TEST_MESSAGES=<file> appends every message's text to the file instead
// of showing it; MORVU_TEST_NO_GL=1 makes the GL start fail as if the display
// had no context to give.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/gdicmn.h>

#include "platform/folder_lock.h"
#include "shell/ui/instance_channel.h"

class CMainFrame;
class wxSingleInstanceChecker;

class CPictureApp : public wxApp {
 public:
  CPictureApp();
  ~CPictureApp() override;

  bool OnInit() override;
  // The main loop; 1 when the start failed after the frame was shown.
  int OnRun() override;
  int OnExit() override;

  // main hands over its arguments (argv[1..], the bytes as given) before the
  // toolkit starts.
  static void SetArguments(int argc, char** argv);
  static const std::vector<std::string>& Arguments();
  // The process's exit code for wxEntry's result: 0 for a second start that
  // handed over (or found nobody), 1 for a start that failed.
  static int ExitCode(int entry_result);
  // The running application object, null when none (tests).
  static CPictureApp* Get();

  // ---- forwarding operations to the frame -----------------------------------------
  void SetStatusText(const std::string& text, int pane);
  void ShowToolBars(bool show);
  bool ShowMenuBar(bool show);
  void ShowStatusBar(bool show);
  void EnableMainMenu(bool enable);
  // Invalidates the whole frame and repaints it at once.
  void RedrawMainWindow();
  bool IsPointInMainWindow(const wxPoint& screen_point) const;

  CMainFrame* Frame() const { return m_Frame; }
  // How often the frame was asked to come to the front.
  int RaiseCount() const { return m_RaiseCount; }

  int m_COMBO_USE_SUSIE = 0;  // the plug-in order value, always 0
  int m_bEnglishUI = 0;       // 1 when the English module was loaded at start

 private:
  // True when another instance holds the lock (this start then ends).
  bool HandOverToRunningInstance();
  // Writes the arguments into the hand-off list and raises the instance that
  // answers on the socket; false when none answers.
  bool HandOverPaths();
  // True when this process now holds the catalogue in `folder`; otherwise the
  // start ends (having handed over or told the user why).
  bool TakeCatalogueLock(const std::string& folder);
  void OpenInstanceChannel();
  void CloseInstanceChannel();
  std::string AnswerRequest(const std::string& line);
  void BringToFront(const std::string& startup_token);
  // The start once the view's canvas is realized: GL, then the tool windows,
  // the channel for later starts and the start-up imports.
  void ContinueStart();
  void AfterStartup();
  void SaveScreenshot(const std::string& path);

  std::unique_ptr<wxSingleInstanceChecker> m_InstanceChecker;
  platform::FolderLock m_CatalogueLock;
  shell::InstanceServer m_Server;
  unsigned m_ServerWatch = 0;
  std::function<void()> m_Serve;
  CMainFrame* m_Frame = nullptr;
  int m_RaiseCount = 0;
  bool m_TestControl = false;
  bool m_StartFailed = false;
};

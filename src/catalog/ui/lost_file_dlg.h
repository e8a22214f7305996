// Dialog 177, the lost-file tool: its Run button searches the catalogue for
// records whose files are gone and relinks them (catalog/lost_files.h). With
// m_AutoRun set before it is shown, it runs at once and closes as with OK
// (at start-up and as the first step of compaction).
#pragma once

#include <wx/dialog.h>

#include "catalog/lost_files.h"

class wxButton;
class wxGauge;
class wxStaticText;

namespace catalog {
class CPictureDb;
}

class CLostFileDlg : public wxDialog {
 public:
  // Control ids (also their wx window ids).
  static constexpr int kIdRun = 1158;
  static constexpr int kIdOk = 1;
  static constexpr int kIdClose = 2;
  static constexpr int kIdProgress = 1160;
  static constexpr int kIdStatus = 1159;
  // Resource id under which the statics without an id keep their texts.
  static constexpr int kUnnamedStatics = 65535;

  CLostFileDlg(wxWindow* parent, catalog::CPictureDb* db);

  // The search (button 1158, or at once when m_AutoRun is set).
  void Run();
  bool IsRunning() const { return m_Running; }
  const catalog::LostFileResult& LastResult() const { return m_Result; }

  catalog::CPictureDb* m_Db;
  bool m_AutoRun = false;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnClose(wxCloseEvent& event);
  void EndWith(int code);

  wxGauge* m_Progress = nullptr;
  wxStaticText* m_Status = nullptr;
  wxButton* m_RunButton = nullptr;
  wxButton* m_OkButton = nullptr;
  wxButton* m_CloseButton = nullptr;
  bool m_Running = false;
  catalog::LostFileResult m_Result;
};

// Dialog 185, the similar-image tool: it groups the pictures as soon as it is
// shown (and again from its Start button), with the phase and the count in
// its status text and its bar, and ends with OK when groups were found.
// Holding Escape stops the grouping at its next check, every tenth leader;
// the dialog then says so, waits a moment and ends with Cancel.
#pragma once

#include <functional>
#include <vector>

#include <wx/dialog.h>

#include "catalog/similar_groups.h"

class wxButton;
class wxGauge;
class wxStaticText;

namespace catalog {
class CPictureDb;
}

class CSimilarImageDlg : public wxDialog {
 public:
  // Control ids (also their wx window ids).
  static constexpr int kIdProgress = 1170;
  static constexpr int kIdStatus = 1171;
  static constexpr int kIdStart = 1172;
  static constexpr int kIdClose = 1177;
  static constexpr int kUnnamedStatics = 65535;

  // `selection` is the view's selection, copied.
  CSimilarImageDlg(wxWindow* parent, catalog::CPictureDb* db, std::vector<int> selection);

  // The grouping (button 1172, and once when the dialog is shown).
  void OnStart();
  bool IsRunning() const { return m_Running; }
  const catalog::GroupingResult& LastResult() const { return m_Result; }

  // Asked at every check: the Escape key held down. Tests replace it.
  std::function<bool()> m_EscapeHeld;
  // How long the stop message stays before the dialog closes.
  int m_StopPauseMs = 1000;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void SetStatus(const std::string& text);
  void EnableButtons(bool enable);

  catalog::CPictureDb* m_Db;
  std::vector<int> m_Selection;
  wxGauge* m_Progress = nullptr;
  wxStaticText* m_Status = nullptr;
  wxButton* m_StartButton = nullptr;
  wxButton* m_CloseButton = nullptr;
  bool m_Running = false;
  bool m_StopAsked = false;
  catalog::GroupingResult m_Result;
};

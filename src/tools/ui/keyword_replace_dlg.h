// Dialog 169, the keyword replace tool over a copy of the selection: the
// text to replace (1130) and its replacement (1131), Replace (1129) and Close
// (1138), the progress text (1133) and bar (1132). While it replaces, the
// edits and both buttons rest; Escape stops after the current record.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

namespace catalog {
class CPictureDb;
}

class wxButton;
class wxGauge;
class wxStaticText;
class wxTextCtrl;

namespace tools::ui {

class CKeywordReplaceDlg : public wxDialog {
 public:
  static constexpr int kIdReplace = 1129;
  static constexpr int kIdFrom = 1130;
  static constexpr int kIdTo = 1131;
  static constexpr int kIdProgress = 1132;
  static constexpr int kIdProgressText = 1133;
  static constexpr int kIdClose = 1138;

  CKeywordReplaceDlg(wxWindow* parent, catalog::CPictureDb* db, std::vector<int> selection);

  void OnReplace(wxCommandEvent& event);

  catalog::CPictureDb* m_Db;
  std::vector<int> m_Selection;
  std::string m_From;
  std::string m_To;

 private:
  void EnableInput(bool enable);

  wxTextCtrl* m_FromEdit = nullptr;
  wxTextCtrl* m_ToEdit = nullptr;
  wxButton* m_ReplaceButton = nullptr;
  wxButton* m_CloseButton = nullptr;
  wxStaticText* m_ProgressText = nullptr;
  wxGauge* m_Progress = nullptr;
};

}  // namespace tools::ui

// Dialog 170, the exchange between the JPEG comment and the title and
// keywords of a copy of the selection: the direction (radios 1139 and 1140),
// Convert (1134) and Close (1137), the progress text (1136) and bar (1135).
// Files that could not be rewritten or read are counted in the closing text;
// holding Escape stops after the current picture.
#pragma once

#include <vector>

#include <wx/dialog.h>

namespace catalog {
class CPictureDb;
}

class wxButton;
class wxGauge;
class wxRadioButton;
class wxStaticText;

namespace tools::ui {

class CCommentConvertDlg : public wxDialog {
 public:
  static constexpr int kIdConvert = 1134;
  static constexpr int kIdProgress = 1135;
  static constexpr int kIdProgressText = 1136;
  static constexpr int kIdClose = 1137;
  static constexpr int kIdFromComment = 1139;
  static constexpr int kIdToComment = 1140;

  CCommentConvertDlg(wxWindow* parent, catalog::CPictureDb* db, std::vector<int> selection);

  void OnConvert(wxCommandEvent& event);

  catalog::CPictureDb* m_Db;
  std::vector<int> m_Selection;
  int m_Direction = 0;  // 0: comment to title and keywords; 1: the other way

 private:
  void EnableButtons(bool enable);

  wxRadioButton* m_FromComment = nullptr;
  wxRadioButton* m_ToComment = nullptr;
  wxButton* m_ConvertButton = nullptr;
  wxButton* m_CloseButton = nullptr;
  wxStaticText* m_ProgressText = nullptr;
  wxGauge* m_Progress = nullptr;
};

}  // namespace tools::ui

// Dialog 166: new chips for the keyword pane. One edit (1122, up to 32768
// characters, the focus on opening) for one or more keywords separated by
// blanks; Create (OK) and Cancel. The chips are made by the caller.
#pragma once

#include <string>

#include <wx/dialog.h>

class wxTextCtrl;

namespace tools::ui {

class CNewKeywordDlg : public wxDialog {
 public:
  static constexpr int kIdText = 1122;
  static constexpr int kMaxChars = 32768;
  static constexpr int kUnnamedStatics = 65535;

  explicit CNewKeywordDlg(wxWindow* parent);

  // The text as typed.
  std::string Text() const;

 private:
  wxTextCtrl* m_Edit = nullptr;
};

}  // namespace tools::ui

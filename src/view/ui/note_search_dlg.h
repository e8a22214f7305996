// Dialog 148, the search for a text in the sticky notes: one edit (1043,
// empty at first, the focus on opening) and Find (OK); Escape closes it.
#pragma once

#include <string>

#include <wx/dialog.h>

class wxTextCtrl;

namespace view::ui {

class CNoteSearchDlg : public wxDialog {
 public:
  static constexpr int kIdText = 1043;

  explicit CNoteSearchDlg(wxWindow* parent);

  std::string Text() const;

 private:
  wxTextCtrl* m_Edit = nullptr;
};

}  // namespace view::ui

// Dialog 166 (see new_keyword_dlg.h).
#include "tools/ui/new_keyword_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "res/ids.h"
#include "tools/ui/dialog_texts.h"

namespace tools::ui {

// Asks for one line of text and leaves its use to the caller. The stock OK and Cancel ids let
// wxDialog close itself without handlers here. Text reads the live edit, so it must be called
// before the dialog is destroyed.
CNewKeywordDlg::CNewKeywordDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, DialogText(res::dialog::kNewKeyword, 0)) {
  constexpr int kDialog = res::dialog::kNewKeyword;
  auto* top = new wxBoxSizer(wxVERTICAL);
  AddUnnamedStatics(this, top, kDialog);
  m_Edit = new wxTextCtrl(this, kIdText, wxEmptyString, wxDefaultPosition, wxSize(420, -1));
  // The limit counts characters, not bytes: 32768 two-byte letters come back from Text as 65536
  // bytes.
  m_Edit->SetMaxLength(kMaxChars);
  top->Add(m_Edit, 0, wxALL | wxEXPAND, 6);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, DialogText(kDialog, kResOk)), 0, wxALL, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, DialogText(kDialog, kResCancel)), 0, wxALL, 4);
  top->Add(buttons, 0, wxALL | wxEXPAND, 4);
  SetSizerAndFit(top);
  m_Edit->SetFocus();
}

std::string CNewKeywordDlg::Text() const { return m_Edit->GetValue().utf8_string(); }

}  // namespace tools::ui

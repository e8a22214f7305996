// Dialog 148 (see note_search_dlg.h).
#include "view/ui/note_search_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "res/ids.h"
#include "tools/ui/dialog_texts.h"

namespace view::ui {

CNoteSearchDlg::CNoteSearchDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, tools::ui::DialogText(res::dialog::kNoteSearch, 0)) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // Without wxTE_PROCESS_ENTER the edit would not send the wxEVT_TEXT_ENTER event bound below.
  m_Edit = new wxTextCtrl(this, kIdText, wxEmptyString, wxDefaultPosition, wxSize(260, -1),
                          wxTE_PROCESS_ENTER);
  row->Add(m_Edit, 1, wxALL | wxALIGN_CENTER_VERTICAL, 6);
  auto* find = new wxButton(this, wxID_OK,
                            tools::ui::DialogText(res::dialog::kNoteSearch, tools::ui::kResOk));
  find->SetDefault();
  row->Add(find, 0, wxALL | wxALIGN_CENTER_VERTICAL, 6);
  SetSizerAndFit(row);
  // There is no Cancel button, and with wx's default escape id Escape would then press OK, which
  // here means Find.
  SetEscapeId(wxID_CANCEL);
  m_Edit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { EndModal(wxID_OK); });
  m_Edit->SetFocus();
}

// Gives UTF-8, and can be called after ShowModal has returned as long as the dialog object lives.
std::string CNoteSearchDlg::Text() const { return m_Edit->GetValue().utf8_string(); }

}  // namespace view::ui

// Dialog 169 (see keyword_replace_dlg.h). The replacing itself is
// tools::ReplaceKeywords; the window reads the texts, shows the progress and
// the closing counts.
#include "tools/ui/keyword_replace_dlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "platform/dialogs.h"
#include "platform/text.h"
#include "platform/ui/controls.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "tools/keyword_tools.h"
#include "tools/ui/dialog_texts.h"
#include "tools/ui/tool_progress.h"

namespace tools::ui {
namespace {

constexpr int kDialog = res::dialog::kKeywordReplace;
// The unnamed statics: the two edits' labels, then the notes.
constexpr std::size_t kFromLabel = 0, kToLabel = 1, kNotes = 2;

}  // namespace

CKeywordReplaceDlg::CKeywordReplaceDlg(wxWindow* parent, catalog::CPictureDb* db,
                                       std::vector<int> selection)
    : wxDialog(parent, wxID_ANY, DialogText(kDialog, 0)), m_Db(db), m_Selection(std::move(selection)) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 4, 6);
  grid->AddGrowableCol(1);
  m_FromEdit = new wxTextCtrl(this, kIdFrom, wxEmptyString, wxDefaultPosition, wxSize(280, -1));
  m_ToEdit = new wxTextCtrl(this, kIdTo, wxEmptyString, wxDefaultPosition, wxSize(280, -1));
  grid->Add(new wxStaticText(this, wxID_ANY, UnnamedText(kDialog, kFromLabel)), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(m_FromEdit, 1, wxEXPAND);
  grid->Add(new wxStaticText(this, wxID_ANY, UnnamedText(kDialog, kToLabel)), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(m_ToEdit, 1, wxEXPAND);
  top->Add(grid, 0, wxALL | wxEXPAND, 6);
  AddUnnamedStatics(this, top, kDialog, kNotes);
  m_ProgressText = new wxStaticText(this, kIdProgressText, wxEmptyString, wxDefaultPosition,
                                    wxSize(420, 70), wxST_NO_AUTORESIZE);
  top->Add(m_ProgressText, 0, wxALL | wxEXPAND, 6);
  m_Progress = new wxGauge(this, kIdProgress, 100, wxDefaultPosition, wxSize(420, -1));
  top->Add(m_Progress, 0, wxALL | wxEXPAND, 6);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_ReplaceButton = new wxButton(this, kIdReplace, DialogText(kDialog, kIdReplace));
  m_CloseButton = new wxButton(this, kIdClose, DialogText(kDialog, kIdClose));
  buttons->Add(m_ReplaceButton, 0, wxALL, 4);
  buttons->AddStretchSpacer();
  buttons->Add(m_CloseButton, 0, wxALL, 4);
  top->Add(buttons, 0, wxALL | wxEXPAND, 4);
  SetSizerAndFit(top);

  SetEscapeId(kIdClose);
  m_ReplaceButton->Bind(wxEVT_BUTTON, &CKeywordReplaceDlg::OnReplace, this);
  m_CloseButton->Bind(wxEVT_BUTTON,
                      [this](wxCommandEvent&) { platform::ui::EndDialog(this, wxID_CANCEL); });
  m_FromEdit->SetFocus();
}

void CKeywordReplaceDlg::EnableInput(bool enable) {
  for (wxWindow* w : {static_cast<wxWindow*>(m_ReplaceButton), static_cast<wxWindow*>(m_CloseButton),
                      static_cast<wxWindow*>(m_FromEdit), static_cast<wxWindow*>(m_ToEdit)}) {
    platform::ui::EnableControl(w, enable);
  }
}

void CKeywordReplaceDlg::OnReplace(wxCommandEvent&) {
  wxBusyCursor wait;
  m_From = std::string(platform::TrimBlanks(m_FromEdit->GetValue().utf8_string()));
  m_To = std::string(platform::TrimBlanks(m_ToEdit->GetValue().utf8_string()));
  m_FromEdit->ChangeValue(wxString::FromUTF8(m_From));
  m_ToEdit->ChangeValue(wxString::FromUTF8(m_To));
  EnableInput(false);
  ToolProgress progress(m_ProgressText, m_Progress);
  const ReplaceResult result = ReplaceKeywords(m_Db, m_Selection, m_From, m_To, &progress);
  EnableInput(true);
  if (result.message != 0) {
    platform::ShowMessage(res::Msg(result.message), platform::MsgIcon::kWarning);
    return;
  }
  progress.Progress(result.reached, static_cast<std::int64_t>(m_Selection.size()));
}

}  // namespace tools::ui

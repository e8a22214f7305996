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

// Collects two texts and runs one replacement over the window's own copy of the selection, on the
// UI thread. The constructor places the labelled edits, the notes and the shared foot, and binds
// the run button to OnReplace. That handler trims the texts into m_From and m_To, locks the input,
// calls ReplaceKeywords with a ToolProgress, unlocks, and ends with either a warning or a final
// gauge position.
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
  // Items 0 and 1 already label the edits, so the notes start at 2: of four unnamed texts, 2 and 3
  // are added here.
  AddUnnamedStatics(this, top, kDialog, kNotes);
  const ToolDialogFoot foot =
      AddToolDialogFoot(this, top, kDialog, {kIdProgressText, kIdProgress, kIdReplace, kIdClose}, 70);
  m_ProgressText = foot.text;
  m_Progress = foot.gauge;
  m_ReplaceButton = foot.run;
  m_CloseButton = foot.close;
  SetSizerAndFit(top);
  m_ReplaceButton->Bind(wxEVT_BUTTON, &CKeywordReplaceDlg::OnReplace, this);
  m_FromEdit->SetFocus();
}

void CKeywordReplaceDlg::EnableInput(bool enable) {
  // The casts give the list a single element type; a button pointer and an edit pointer together
  // would not deduce one.
  for (wxWindow* w : {static_cast<wxWindow*>(m_ReplaceButton), static_cast<wxWindow*>(m_CloseButton),
                      static_cast<wxWindow*>(m_FromEdit), static_cast<wxWindow*>(m_ToEdit)}) {
    platform::ui::EnableControl(w, enable);
  }
}

void CKeywordReplaceDlg::OnReplace(wxCommandEvent&) {
  // Shows the wait cursor until the handler returns, by whichever path.
  wxBusyCursor wait;
  // The std::string is built within the statement, while the temporary from utf8_string still
  // lives, so it holds even if TrimBlanks returns a view into it.
  m_From = std::string(platform::TrimBlanks(m_FromEdit->GetValue().utf8_string()));
  m_To = std::string(platform::TrimBlanks(m_ToEdit->GetValue().utf8_string()));
  // The edits show exactly what will be searched for and put in; ChangeValue, unlike SetValue,
  // sends no text event.
  m_FromEdit->ChangeValue(wxString::FromUTF8(m_From));
  m_ToEdit->ChangeValue(wxString::FromUTF8(m_To));
  // The loop pumps messages, so live controls would allow a second replacement, or a close, in the
  // middle of this one.
  EnableInput(false);
  ToolProgress progress(m_ProgressText, m_Progress);
  const ReplaceResult result = ReplaceKeywords(m_Db, m_Selection, m_From, m_To, &progress);
  EnableInput(true);
  // A non-zero message id means a warning instead of a final position; the input is already
  // enabled, so the user can correct the texts and try again.
  if (result.message != 0) {
    platform::ShowMessage(res::Msg(result.message), platform::MsgIcon::kWarning);
    return;
  }
  // The gauge ends where the run ended: 30 records reached out of 40 leave it at 75.
  progress.Progress(result.reached, static_cast<std::int64_t>(m_Selection.size()));
}

}  // namespace tools::ui

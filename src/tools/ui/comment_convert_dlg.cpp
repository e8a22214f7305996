// Dialog 170 (see comment_convert_dlg.h). The conversion is
// tools::ConvertComments; the window reads the direction and shows the
// progress and the end.
#include "tools/ui/comment_convert_dlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/ui/controls.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "tools/keyword_tools.h"
#include "tools/ui/dialog_texts.h"
#include "tools/ui/tool_progress.h"

namespace tools::ui {
namespace {

// Runs one conversion at a time over the window's own copy of the selection, on the UI thread. The
// constructor lays out the radios and the shared foot and binds the run button to OnConvert. That
// handler turns the radios into m_Direction, locks both buttons, hands ConvertComments a
// ToolProgress over the foot's text and gauge, then unlocks the buttons before it writes the
// closing text.
constexpr int kDialog = res::dialog::kCommentConvert;

}  // namespace

CCommentConvertDlg::CCommentConvertDlg(wxWindow* parent, catalog::CPictureDb* db,
                                       std::vector<int> selection)
    : wxDialog(parent, wxID_ANY, DialogText(kDialog, 0)), m_Db(db), m_Selection(std::move(selection)) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  // wxRB_GROUP opens a group that the next radio joins, so choosing one clears the other and
  // OnConvert need read only m_ToComment.
  m_FromComment = new wxRadioButton(this, kIdFromComment, DialogText(kDialog, kIdFromComment),
                                    wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  m_ToComment = new wxRadioButton(this, kIdToComment, DialogText(kDialog, kIdToComment));
  m_FromComment->SetValue(true);
  top->Add(m_FromComment, 0, wxALL, 6);
  top->Add(m_ToComment, 0, wxALL, 6);
  AddUnnamedStatics(this, top, kDialog);
  // The ids are matched by position: text, gauge, run, close. All are ints, so the compiler would
  // not notice two of them swapped.
  const ToolDialogFoot foot =
      AddToolDialogFoot(this, top, kDialog, {kIdProgressText, kIdProgress, kIdConvert, kIdClose}, 90);
  m_ProgressText = foot.text;
  m_Progress = foot.gauge;
  m_ConvertButton = foot.run;
  m_CloseButton = foot.close;
  SetSizerAndFit(top);
  m_ConvertButton->Bind(wxEVT_BUTTON, &CCommentConvertDlg::OnConvert, this);
}

void CCommentConvertDlg::EnableButtons(bool enable) {
  platform::ui::EnableControl(m_ConvertButton, enable);
  platform::ui::EnableControl(m_CloseButton, enable);
}

void CCommentConvertDlg::OnConvert(wxCommandEvent&) {
  if (m_Db == nullptr || m_Selection.empty()) return;
  // ToolProgress pumps messages between pictures, so with live buttons a second click could enter
  // this handler again, or Close could end the dialog under the running loop.
  EnableButtons(false);
  m_Direction = m_ToComment->GetValue() ? 1 : 0;
  ToolProgress progress(m_ProgressText, m_Progress);
  const CommentResult result = ConvertComments(*m_Db, m_Selection, m_Direction, &progress);
  EnableButtons(true);
  // The buttons are already back on here; a stopped run keeps its last status text and gets no
  // closing count.
  if (result.stopped) return;
  // A picture that could not be converted is said, not passed over.
  std::string text = res::Msg(res::msg::kCommentConvertDone);
  if (result.failed > 0)
    text += "\n" + res::FormatStr(res::str::kCommentFilesFailed, result.failed);
  progress.Status(text);
}

}  // namespace tools::ui

// The search bar's window (see search_bar.h).
#include "view/ui/search_bar.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "catalog/keyword_search.h"
#include "layouts/divide_kinds.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"

namespace view::ui {
namespace {

// The edit takes all the spare width of the row, so it is also the control that would shrink in a
// narrow bar; this is its limit.
constexpr int kEditMinWidth = 120;

wxString Text(int control) {
  return wxString::FromUTF8(res::Res().DialogText(res::dialog::kSearchBar, control));
}

wxString MsgText(int id) { return wxString::FromUTF8(res::Msg(id)); }

}  // namespace

// The child controls belong to the panel, as usual in wxWidgets. The host is not owned and may be
// null, in which case the handlers pass nothing on.
CSearchBarDlg::CSearchBarDlg(wxWindow* parent, Host* host)
    : wxPanel(parent, res::dialog::kSearchBar, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxBORDER_NONE),
      m_Host(host) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_Divide = new wxChoice(this, kIdDivide);
  // The entries keep the order of the resource list. SetDivideMode and DivideMode translate
  // between kinds and positions in this list, so its order has to agree with the divide kind
  // table.
  for (const std::string& entry : res::Res().DialogListItems(res::dialog::kSearchBar, kIdDivide))
    m_Divide->Append(wxString::FromUTF8(entry));
  m_Divide->SetToolTip(MsgText(res::msg::kDivideComboTip));
  row->Add(m_Divide, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
  // Without wxTE_PROCESS_ENTER the edit would not send the Enter event bound below.
  m_Edit = new wxTextCtrl(this, kIdSearchEdit, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_PROCESS_ENTER);
  m_Edit->SetMinSize(wxSize(kEditMinWidth, -1));
  row->Add(m_Edit, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
  m_Incremental = new wxCheckBox(this, kIdIncremental, Text(kIdIncremental));
  m_Incremental->SetToolTip(MsgText(res::msg::kIncrementalSearchTip));
  row->Add(m_Incremental, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
  m_SearchButton = new wxButton(this, kIdSearch, Text(kIdSearch), wxDefaultPosition,
                                wxDefaultSize, wxBU_EXACTFIT);
  row->Add(m_SearchButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
  SetSizer(row);

  Bind(wxEVT_BUTTON, &CSearchBarDlg::OnSearch, this, kIdSearch);
  // Enter in the edit searches as the button does.
  m_Edit->Bind(wxEVT_TEXT_ENTER, &CSearchBarDlg::OnSearch, this);
  m_Edit->Bind(wxEVT_TEXT, &CSearchBarDlg::OnTextChange, this);
  m_Edit->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
    ClearPlaceholder();
    // Skipping passes the event on; a text control needs it for its own focus handling, such as
    // showing the caret.
    e.Skip();
  });
  // Mouse events do not travel from a child control to its parent, so this runs only over the
  // parts of the bar not covered by controls.
  Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
    ClearPlaceholder();
    e.Skip();
  });
  m_Divide->Bind(wxEVT_CHOICE, &CSearchBarDlg::OnDivide, this);
  SetSearchText(res::Msg(res::msg::kSearchPlaceholder));
}

void CSearchBarDlg::SetSearchText(const std::string& text) {
  // ChangeValue sends no text event, whereas SetValue would. OnTextChange relies on this to take
  // every event for typing.
  m_Edit->ChangeValue(wxString::FromUTF8(text));
}

std::string CSearchBarDlg::SearchText() const { return m_Edit->GetValue().utf8_string(); }

void CSearchBarDlg::SetDivideMode(int kind) {
  // The position is also checked against the entries really loaded, so a shorter list leaves the
  // selection alone. Selecting by program sends no choice event, so the host is not called back.
  if (const std::optional<int> index = layouts::ComboIndexOfDivideKind(kind);
      index && *index < static_cast<int>(m_Divide->GetCount())) {
    m_Divide->SetSelection(*index);
  }
}

int CSearchBarDlg::DivideMode() const {
  return layouts::DivideKindOfComboIndex(m_Divide->GetSelection()).value_or(-1);
}

void CSearchBarDlg::EnableDivideCombo(bool enable) { m_Divide->Enable(enable); }

void CSearchBarDlg::SetIncremental(int on) { m_Incremental->SetValue(on != 0); }

int CSearchBarDlg::Incremental() const { return m_Incremental->GetValue() ? 1 : 0; }

int CSearchBarDlg::RowHeight() const { return std::max(kHeight, GetBestSize().y); }

void CSearchBarDlg::ClearPlaceholder() {
  // The whole text is compared, so a hint the user has added to is kept as typed text.
  if (SearchText() == res::Msg(res::msg::kSearchPlaceholder)) SetSearchText(std::string());
}

void CSearchBarDlg::OnSearch(wxCommandEvent&) {
  // The hint is no search text, however the button was reached.
  ClearPlaceholder();
  // An empty text is passed on too, for instance when only the hint stood in the edit; what it
  // means is left to the host.
  if (m_Host != nullptr) m_Host->Search(SearchText());
}

void CSearchBarDlg::OnTextChange(wxCommandEvent& event) {
  // The program changes the edit without this event, so every change here
  // is the user's.
  if (catalog::SearchOnTextChange(Incremental(), true)) OnSearch(event);
}

void CSearchBarDlg::OnDivide(wxCommandEvent&) {
  // A negative kind means that no known entry is selected, and the host is not told.
  const int kind = DivideMode();
  if (kind >= 0 && m_Host != nullptr) m_Host->SetViewDivideMode(kind);
}

}  // namespace view::ui

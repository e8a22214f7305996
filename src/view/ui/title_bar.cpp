// The title bar's window (see title_bar.h).
#include "view/ui/title_bar.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"

namespace view::ui {
namespace {

// The statics without an id of their own.
constexpr int kUnnamedStatics = 65535;
constexpr int kSliderWidth = 160;
constexpr int kEditMinWidth = 80;

wxString Text(int control) {
  return wxString::FromUTF8(res::Res().DialogText(res::dialog::kTitleBar, control));
}

// The unnamed statics share one id, so a label is found by its place in the dialog's item list. An
// index past the end gives an empty string and the label stays blank; the index must not be
// negative.
wxString StaticText(int index) {
  const auto& items = res::Res().DialogListItems(res::dialog::kTitleBar, kUnnamedStatics);
  return index < static_cast<int>(items.size()) ? wxString::FromUTF8(items[index]) : wxString();
}

}  // namespace

CTitleBarDlg::CTitleBarDlg(wxWindow* parent, Host* host)
    : wxPanel(parent, res::dialog::kTitleBar, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxBORDER_NONE),
      m_Host(host) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, StaticText(0)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
  m_TitleEdit = new wxTextCtrl(this, kIdTitleEdit);
  m_TitleEdit->SetMaxLength(kMaxTitleChars);
  // The edit gives up room before the slider does.
  m_TitleEdit->SetMinSize(wxSize(kEditMinWidth, -1));
  // The only item with a stretch proportion (1), so the edit takes all spare width while the
  // label, the button and the slider keep theirs.
  row->Add(m_TitleEdit, 1, wxALIGN_CENTER_VERTICAL);
  m_UpdateButton = new wxButton(this, kIdUpdate, Text(kIdUpdate), wxDefaultPosition, wxDefaultSize,
                                wxBU_EXACTFIT);
  row->Add(m_UpdateButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
  m_ZoomSlider = new wxSlider(this, kIdZoomSlider, 0, 0, kSliderMax, wxDefaultPosition,
                              wxSize(kSliderWidth, -1), wxSL_HORIZONTAL);
  m_ZoomSlider->SetToolTip(wxString::FromUTF8(res::Msg(res::msg::kZoomSliderTip)));
  row->Add(m_ZoomSlider, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
  SetSizer(row);

  Bind(wxEVT_BUTTON, &CTitleBarDlg::OnUpdate, this, kIdUpdate);
  Bind(wxEVT_SLIDER, &CTitleBarDlg::OnSlider, this, kIdZoomSlider);
  // Typing and clicking into the edit mark the user's work in it.
  m_TitleEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
    // Every text event counts as the user's work. That is why the program's own writes in this
    // class use ChangeValue: SetValue would send wxEVT_TEXT and raise the flag.
    m_EditFocused = true;
    e.Skip();
  });
  m_TitleEdit->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
    // The focus event must be skipped after this, or the native edit would not finish taking the
    // focus.
    BeginEditing();
    e.Skip();
  });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
    BeginEditing();
    e.Skip();
  });
  // Until the view fills it, the edit takes no title.
  SetTitleEdit(view::TitleEditContent{});
}

// Raises the flag even when there is no placeholder to remove. The edit is rewritten only when the
// text differs, so that coming back to a real title does not disturb its caret or selection.
void CTitleBarDlg::BeginEditing() {
  m_EditFocused = true;
  const std::string text = TitleText();
  const std::string cleared = view::WithoutPlaceholder(text);
  if (cleared != text) m_TitleEdit->ChangeValue(wxString::FromUTF8(cleared));
}

// Out-of-range positions are pulled to the nearest end: 130 becomes 100, -5 becomes 0. A position
// the slider already has is not set again.
void CTitleBarDlg::SetSliderPos(int position) {
  const int p = std::clamp(position, 0, kSliderMax);
  if (m_ZoomSlider->GetValue() != p) m_ZoomSlider->SetValue(p);
}

int CTitleBarDlg::SliderPos() const { return m_ZoomSlider->GetValue(); }

// With kHeight 24, a best height of 34 gives 34 and one of 20 gives 24.
int CTitleBarDlg::RowHeight() const { return std::max(kHeight, GetBestSize().y); }

// Leaves m_EditFocused as it is, so filling the edit neither starts nor ends the user's work in
// it.
void CTitleBarDlg::SetTitleEdit(const view::TitleEditContent& content) {
  m_TitleEdit->ChangeValue(wxString::FromUTF8(content.text));
  m_TitleEdit->Enable(content.enabled);
  m_UpdateButton->Enable(content.enabled);
}

std::string CTitleBarDlg::TitleText() const { return m_TitleEdit->GetValue().utf8_string(); }

// The placeholder is stripped from the edit as well as from the title, so the edit shows exactly
// what the host receives; an empty title is passed on too. The flag falls only after the host's
// call, so EditFocused() can still be true while SetTitleText runs.
void CTitleBarDlg::OnUpdate(wxCommandEvent&) {
  const std::string title = view::WithoutPlaceholder(TitleText());
  if (title != TitleText()) m_TitleEdit->ChangeValue(wxString::FromUTF8(title));
  if (m_Host != nullptr) m_Host->SetTitleText(title);
  m_EditFocused = false;
}

void CTitleBarDlg::OnSlider(wxCommandEvent&) {
  if (m_Host != nullptr) m_Host->SetZoomSlider(m_ZoomSlider->GetValue());
}

}  // namespace view::ui

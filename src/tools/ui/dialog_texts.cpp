// The keyword tools' dialog texts (dialog_texts.h).
#include "tools/ui/dialog_texts.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/ui/controls.h"
#include "res/resources.h"

namespace tools::ui {
namespace {

// Turns UTF-8 texts from the resources into wx strings and controls for the keyword tools'
// dialogs. AddUnnamedStatics and UnnamedText index the same list, so a dialog can use the first
// items as labels and let the rest follow as notes. AddToolDialogFoot returns plain pointers for
// the dialog to keep; the controls belong to the dialog as their wx parent and die with it.
constexpr int kUnnamedStatics = 65535;
constexpr int kFootWidth = 420;

}  // namespace

wxString DialogText(int dialog, int control) {
  return wxString::FromUTF8(res::Res().DialogText(dialog, control));
}

void AddUnnamedStatics(wxWindow* parent, wxSizer* sizer, int dialog, std::size_t first) {
  const auto& items = res::Res().DialogListItems(dialog, kUnnamedStatics);
  for (std::size_t i = first; i < items.size(); ++i) {
    auto* note = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(items[i]));
    // Long notes break at the foot's width; unwrapped, one would widen the whole dialog when its
    // sizer is fitted.
    note->Wrap(kFootWidth);
    sizer->Add(note, 0, wxALL | wxEXPAND, 6);
  }
}

wxString UnnamedText(int dialog, std::size_t index) {
  const auto& items = res::Res().DialogListItems(dialog, kUnnamedStatics);
  return index < items.size() ? wxString::FromUTF8(items[index]) : wxString();
}

ToolDialogFoot AddToolDialogFoot(wxDialog* dialog, wxSizer* sizer, int resource,
                                 const ToolDialogFootIds& ids, int text_height) {
  ToolDialogFoot foot;
  // Without wxST_NO_AUTORESIZE each new status text would resize the label, losing the height
  // reserved for several lines.
  foot.text = new wxStaticText(dialog, ids.text, wxEmptyString, wxDefaultPosition,
                               wxSize(kFootWidth, text_height), wxST_NO_AUTORESIZE);
  sizer->Add(foot.text, 0, wxALL | wxEXPAND, 6);
  // The range of 100 matches the percentage that ToolProgress::Progress sets.
  foot.gauge = new wxGauge(dialog, ids.gauge, 100, wxDefaultPosition, wxSize(kFootWidth, -1));
  sizer->Add(foot.gauge, 0, wxALL | wxEXPAND, 6);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  foot.run = new wxButton(dialog, ids.run, DialogText(resource, ids.run));
  foot.close = new wxButton(dialog, ids.close, DialogText(resource, ids.close));
  buttons->Add(foot.run, 0, wxALL, 4);
  buttons->AddStretchSpacer();
  buttons->Add(foot.close, 0, wxALL, 4);
  sizer->Add(buttons, 0, wxALL | wxEXPAND, 4);
  // Escape acts as a press of the close button, so both ways out run the handler bound below.
  dialog->SetEscapeId(ids.close);
  foot.close->Bind(wxEVT_BUTTON,
                   [dialog](wxCommandEvent&) { platform::ui::EndDialog(dialog, wxID_CANCEL); });
  return foot;
}

}  // namespace tools::ui

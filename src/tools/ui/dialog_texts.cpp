// The keyword tools' dialog texts (dialog_texts.h).
#include "tools/ui/dialog_texts.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "res/resources.h"

namespace tools::ui {
namespace {

constexpr int kUnnamedStatics = 65535;

}  // namespace

wxString DialogText(int dialog, int control) {
  return wxString::FromUTF8(res::Res().DialogText(dialog, control));
}

void AddUnnamedStatics(wxWindow* parent, wxSizer* sizer, int dialog, std::size_t first) {
  const auto& items = res::Res().DialogListItems(dialog, kUnnamedStatics);
  for (std::size_t i = first; i < items.size(); ++i)
    sizer->Add(new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(items[i])), 0, wxALL | wxEXPAND, 6);
}

wxString UnnamedText(int dialog, std::size_t index) {
  const auto& items = res::Res().DialogListItems(dialog, kUnnamedStatics);
  return index < items.size() ? wxString::FromUTF8(items[index]) : wxString();
}

}  // namespace tools::ui

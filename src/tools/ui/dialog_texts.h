// The texts of the keyword tools' dialogs from the resources: a control's
// text, and the statics without an id of their own (the items of 65535).
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

class wxButton;
class wxDialog;
class wxGauge;
class wxSizer;
class wxStaticText;
class wxWindow;

namespace tools::ui {

// The resource ids of the OK and Cancel buttons' texts.
inline constexpr int kResOk = 1;
inline constexpr int kResCancel = 2;

wxString DialogText(int dialog, int control);
// Adds a static for each unnamed text of the dialog, from `first` on, to `sizer`.
void AddUnnamedStatics(wxWindow* parent, wxSizer* sizer, int dialog, std::size_t first = 0);
// The unnamed text at `index`, empty when there is none.
wxString UnnamedText(int dialog, std::size_t index);

// The lower part every tool dialog shares: the progress text and bar, then
// the run button at the left and the close button at the right, which ends
// the dialog (Escape too). The ids are the controls' own and their texts'.
struct ToolDialogFoot {
  wxStaticText* text = nullptr;
  wxGauge* gauge = nullptr;
  wxButton* run = nullptr;
  wxButton* close = nullptr;
};
struct ToolDialogFootIds {
  int text;
  int gauge;
  int run;
  int close;
};
ToolDialogFoot AddToolDialogFoot(wxDialog* dialog, wxSizer* sizer, int resource,
                                 const ToolDialogFootIds& ids, int text_height);

}  // namespace tools::ui

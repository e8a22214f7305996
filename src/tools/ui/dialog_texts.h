// The texts of the keyword tools' dialogs from the resources: a control's
// text, and the statics without an id of their own (the items of 65535).
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

class wxSizer;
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

}  // namespace tools::ui

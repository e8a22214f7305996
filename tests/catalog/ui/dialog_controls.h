// Reaching a dialog's controls by their ids in the display tests: press a
// button, read whether a control is enabled, its label, an edit's text.
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace dialog_test {

// Presses an enabled button as a click would.
inline void Press(wxWindow* dialog, int id) {
  auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
  ASSERT_NE(button, nullptr) << id;
  ASSERT_TRUE(button->IsEnabled()) << id;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

inline bool Enabled(wxWindow* dialog, int id) {
  wxWindow* w = dialog->FindWindow(id);
  EXPECT_NE(w, nullptr) << id;
  return w != nullptr && w->IsEnabled();
}

inline std::string Label(wxWindow* dialog, int id) {
  wxWindow* w = dialog->FindWindow(id);
  EXPECT_NE(w, nullptr) << id;
  return w == nullptr ? std::string() : w->GetLabel().utf8_string();
}

inline std::string EditText(wxWindow* dialog, int id) {
  auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
  EXPECT_NE(edit, nullptr) << id;
  return edit == nullptr ? std::string() : edit->GetValue().utf8_string();
}

}  // namespace dialog_test

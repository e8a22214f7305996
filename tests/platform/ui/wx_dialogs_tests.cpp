// The conversions of the wx dialog responder; no dialog is shown.
#include "platform/ui/wx_dialogs.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

TEST(WxDialogMapping, WildcardFromFilters) {
  EXPECT_EQ(platform::ui::WildcardText({}), "*");
  EXPECT_EQ(platform::ui::WildcardText({{"CSV (*.csv)", "*.csv"}, {"Pictures", "*.jpg;*.png"}}),
            "CSV (*.csv)|*.csv|Pictures|*.jpg;*.png");
}

// Every row closes with wxID_CANCEL, yet the answer depends on the buttons: an OK-only box gives
// kOk and a yes/no box kNo, since neither offers a cancel button. A chosen button's id maps to the
// same answer whatever the buttons.
TEST(WxDialogMapping, StyleAndAnswers) {
  struct Case {
    MsgButtons buttons;
    long style;
    int closed_id;  // what the box returns when closed without a choice
    MsgAnswer closed;
  };
  const Case cases[] = {
      {MsgButtons::kOk, wxOK, wxID_CANCEL, MsgAnswer::kOk},
      {MsgButtons::kOkCancel, wxOK | wxCANCEL, wxID_CANCEL, MsgAnswer::kCancel},
      {MsgButtons::kYesNo, wxYES_NO, wxID_CANCEL, MsgAnswer::kNo},
      {MsgButtons::kYesNoCancel, wxYES_NO | wxCANCEL, wxID_CANCEL, MsgAnswer::kCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.buttons));
    EXPECT_EQ(platform::ui::MessageStyle(MsgIcon::kNone, c.buttons), c.style | wxICON_NONE);
    EXPECT_EQ(platform::ui::AnswerFromId(c.closed_id, c.buttons), c.closed);
    EXPECT_EQ(platform::ui::AnswerFromId(wxID_YES, c.buttons), MsgAnswer::kYes);
    EXPECT_EQ(platform::ui::AnswerFromId(wxID_NO, c.buttons), MsgAnswer::kNo);
    EXPECT_EQ(platform::ui::AnswerFromId(wxID_OK, c.buttons), MsgAnswer::kOk);
  }
  EXPECT_TRUE(platform::ui::MessageStyle(MsgIcon::kError, MsgButtons::kOk) & wxICON_ERROR);
  EXPECT_TRUE(platform::ui::MessageStyle(MsgIcon::kQuestion, MsgButtons::kYesNo) & wxICON_QUESTION);
}

TEST(WxDialogMapping, ColourValueIsRedInTheLowByte) {
  // 0x4B stays in the low byte, 0xAC moves up 8 bits and 0xB2 16 bits, which gives 0x00B2AC4B.
  EXPECT_EQ(platform::ui::ColourValue(0x4B, 0xAC, 0xB2), 0x00B2AC4Bu);
  EXPECT_EQ(platform::ui::ColourValue(255, 0, 0), 0x000000FFu);
}

}  // namespace

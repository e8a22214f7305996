// The keyword tools' dialogs under Xvfb: their texts from the resources, the
// replace tool's refusal of an empty text, and the comment exchange saying
// which JPEG files could not be rewritten.
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "catalog/tool_catalog_fixture.h"
#include "catalog/ui/dialog_controls.h"
#include "imaging/exif_test_blocks.h"
#include "platform/ui/wx_test_app.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "tools/ui/comment_convert_dlg.h"
#include "tools/ui/keyword_replace_dlg.h"
#include "tools/ui/new_keyword_dlg.h"

namespace {

using dialog_test::Enabled;
using dialog_test::Label;
using dialog_test::Press;
using tools::ui::CCommentConvertDlg;
using tools::ui::CKeywordReplaceDlg;

// Opens the three keyword dialogs without a parent window and works them as a user would, by
// filling in controls and pressing buttons. Expected captions and messages are fetched from the
// same resources the dialogs are compared with, so no wording is repeated here. The fixture
// supplies the catalogue and picture folder, and the responder collects the message boxes for the
// tests to inspect.
std::string Res(int dialog, int control) { return res::Res().DialogText(dialog, control); }

class KeywordDialogs : public tooltest::ToolCatalog {
 protected:
  void SetUp() override {
    // Comes first, so that without a display no catalogue is set up.
    REQUIRE_WX_APP();
    ToolCatalog::SetUp();
  }
  void WriteJpeg(const std::string& name) {
    const auto bytes = exif_test::JpegWithExif(exif_test::BuildExifPayload(false, {}, {}));
    std::ofstream(pics_ + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void SetEdit(wxWindow* dialog, int id, const std::string& text) {
    // The cast gives null for a missing control as well as for one of another kind, and the
    // assertion catches both.
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    ASSERT_NE(edit, nullptr) << id;
    // Unlike SetValue, ChangeValue sends no text event, so the dialog has to read the field when
    // its button is pressed.
    edit->ChangeValue(wxString::FromUTF8(text));
  }
  platform::ScriptedResponder responder_;
};

TEST_F(KeywordDialogs, CaptionsAndButtonsComeFromTheResources) {
  tools::ui::CNewKeywordDlg add(nullptr);
  // Control 0 stands for the dialog's own caption.
  EXPECT_EQ(add.GetTitle().utf8_string(), Res(res::dialog::kNewKeyword, 0));
  EXPECT_NE(add.FindWindow(tools::ui::CNewKeywordDlg::kIdText), nullptr);
  CKeywordReplaceDlg replace(nullptr, &db_, {});
  EXPECT_EQ(replace.GetTitle().utf8_string(), Res(res::dialog::kKeywordReplace, 0));
  CCommentConvertDlg convert(nullptr, &db_, {});
  EXPECT_EQ(convert.GetTitle().utf8_string(), Res(res::dialog::kCommentConvert, 0));
  struct Case {
    wxWindow* dialog;
    int resource;
    int control;
  };
  const std::vector<Case> cases = {
      {&replace, res::dialog::kKeywordReplace, CKeywordReplaceDlg::kIdReplace},
      {&replace, res::dialog::kKeywordReplace, CKeywordReplaceDlg::kIdClose},
      {&convert, res::dialog::kCommentConvert, CCommentConvertDlg::kIdConvert},
      {&convert, res::dialog::kCommentConvert, CCommentConvertDlg::kIdClose},
      {&convert, res::dialog::kCommentConvert, CCommentConvertDlg::kIdFromComment},
      {&convert, res::dialog::kCommentConvert, CCommentConvertDlg::kIdToComment},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // Checked on its own, because a missing text on both sides would pass the comparison below.
    EXPECT_FALSE(Res(c.resource, c.control).empty());
    EXPECT_EQ(Label(c.dialog, c.control), Res(c.resource, c.control));
  }
}

TEST_F(KeywordDialogs, ReplaceRefusesAnEmptyTextAndWritesTheTrimmedTextsBack) {
  const int a = Add("a.jpg", 1);
  CKeywordReplaceDlg dlg(nullptr, &db_, {a});
  dlg.Show();
  SetEdit(&dlg, CKeywordReplaceDlg::kIdFrom, "   ");
  SetEdit(&dlg, CKeywordReplaceDlg::kIdTo, "  x ");
  Press(&dlg, CKeywordReplaceDlg::kIdReplace);
  ASSERT_EQ(responder_.messages.size(), 1u);
  EXPECT_EQ(responder_.messages[0].text, res::Msg(res::msg::kReplaceNoText));
  // The trimmed text is put back even though the replacement was refused: "  x " now reads "x".
  EXPECT_EQ(dialog_test::EditText(&dlg, CKeywordReplaceDlg::kIdTo), "x");
  EXPECT_EQ(db_.Records()[static_cast<std::size_t>(a)].m_Keywords, std::vector<std::string>{"kw1"});
  // After the refusal the dialog must be usable again, so each control is checked for being
  // enabled.
  for (int id : {CKeywordReplaceDlg::kIdReplace, CKeywordReplaceDlg::kIdClose,
                 CKeywordReplaceDlg::kIdFrom, CKeywordReplaceDlg::kIdTo})
    EXPECT_TRUE(Enabled(&dlg, id)) << id;
  dlg.Hide();
}

TEST_F(KeywordDialogs, CommentExchangeSaysWhichFilesCouldNotBeRewritten) {
  const int ok = Add("ok.jpg", 1);
  const int ro = Add("ro.jpg", 2);
  const int gone = Add("gone.jpg", 3, false);
  WriteJpeg("ok.jpg");
  WriteJpeg("ro.jpg");
  // Done after WriteJpeg, which needs to open the file for writing.
  ASSERT_EQ(chmod((pics_ + "ro.jpg").c_str(), 0444), 0);
  const std::string ro_before = dir_.Read("pics/ro.jpg");

  CCommentConvertDlg dlg(nullptr, &db_, {ok, ro, gone});
  dlg.Show();
  // SetValue on a radio button sends no event, so the direction has to be picked up when the
  // button is pressed; m_Direction is 1 afterwards.
  dynamic_cast<wxRadioButton*>(dlg.FindWindow(CCommentConvertDlg::kIdToComment))->SetValue(true);
  Press(&dlg, CCommentConvertDlg::kIdConvert);
  EXPECT_EQ(dlg.m_Direction, 1);
  // The 2 are the read-only and the vanished file. The closing message still appears, with the
  // failures on a second line, since ok.jpg was handled and the run was not broken off.
  EXPECT_EQ(Label(&dlg, CCommentConvertDlg::kIdProgressText),
            res::Msg(res::msg::kCommentConvertDone) + "\n" +
                res::FormatStr(res::str::kCommentFilesFailed, 2));
  // A failed rewrite must leave the bytes as they were.
  EXPECT_EQ(dir_.Read("pics/ro.jpg"), ro_before);
  EXPECT_TRUE(Enabled(&dlg, CCommentConvertDlg::kIdConvert));
  EXPECT_TRUE(Enabled(&dlg, CCommentConvertDlg::kIdClose));
  dlg.Hide();
}

}  // namespace

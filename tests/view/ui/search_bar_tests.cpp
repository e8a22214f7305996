// The search bar alone, with a host that records what it hands on: the
// placeholder, the incremental check, texts the program puts in, the
// separator combo's mapping and the texts of both languages.
#include "view/ui/search_bar.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "catalog/ui/dialog_controls.h"
#include "layouts/divide_kinds.h"
#include "platform/ui/wx_test_app.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"

namespace {

using view::ui::CSearchBarDlg;

// Keeps what the bar hands on in call order, so a test can check the latest value, the exact list,
// or that nothing arrived at all.
class RecordingHost : public CSearchBarDlg::Host {
 public:
  void Search(const std::string& text) override { searches.push_back(text); }
  void SetViewDivideMode(int kind) override { kinds.push_back(kind); }
  std::vector<std::string> searches;
  std::vector<int> kinds;
};

class SearchBar : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX_APP();
    // The texts are loaded before the bar is built, and the expected values are read through the
    // same res::Msg.
    res::ResetResourcesForTest();
    res::LoadMessageStrings();
    frame_ = new wxFrame(nullptr, wxID_ANY, "search bar test");
    // The bar is a child of the frame, so wx deletes it with the frame and the fixture never does.
    bar_ = new CSearchBarDlg(frame_, &host_);
  }
  void TearDown() override {
    // gtest calls TearDown even when SetUp stopped early, and then frame_ is still null.
    if (frame_ != nullptr) frame_->Destroy();
    // Destroy() on a frame only queues the deletion; the idle pass carries it out while host_,
    // which the bar points to, still exists.
    if (wxTheApp != nullptr) wxTheApp->ProcessIdle();
    // One test loads the English module, so the resources are put back for whichever test runs
    // next.
    res::ResetResourcesForTest();
    res::LoadMessageStrings();
  }
  // The user's typing: the edit's text changes with its event.
  void Type(const std::string& text) { bar_->SearchEdit()->SetValue(wxString::FromUTF8(text)); }
  void Choose(int index) {
    // SetSelection sends no event of its own, so the user's choice is played by a hand-made
    // wxEVT_CHOICE carrying the same index.
    bar_->DivideCombo()->SetSelection(index);
    wxCommandEvent e(wxEVT_CHOICE, CSearchBarDlg::kIdDivide);
    e.SetEventObject(bar_->DivideCombo());
    e.SetInt(index);
    bar_->DivideCombo()->GetEventHandler()->ProcessEvent(e);
  }
  static const std::string& Placeholder() { return res::Msg(res::msg::kSearchPlaceholder); }

  RecordingHost host_;
  wxFrame* frame_ = nullptr;
  CSearchBarDlg* bar_ = nullptr;
};

TEST_F(SearchBar, PlaceholderGoesOnFocusAndIsNeverSearched) {
  EXPECT_EQ(bar_->SearchText(), Placeholder());
  // The press still reaches the host, but with an empty text in place of the placeholder.
  dialog_test::Press(bar_, CSearchBarDlg::kIdSearch);
  ASSERT_EQ(host_.searches.size(), 1u);
  EXPECT_EQ(host_.searches[0], "");

  bar_->SetSearchText(Placeholder());
  // Handing the event straight to the edit's handler spares the test from needing real keyboard
  // focus.
  wxFocusEvent focus(wxEVT_SET_FOCUS, CSearchBarDlg::kIdSearchEdit);
  focus.SetEventObject(bar_->SearchEdit());
  bar_->SearchEdit()->GetEventHandler()->ProcessEvent(focus);
  EXPECT_EQ(bar_->SearchText(), "");

  // The focus check left the edit empty, so the placeholder must return or the motion check would
  // pass without doing anything.
  bar_->SetSearchText(Placeholder());
  wxMouseEvent move(wxEVT_MOTION);
  move.SetEventObject(bar_);
  bar_->GetEventHandler()->ProcessEvent(move);
  EXPECT_EQ(bar_->SearchText(), "");
}

TEST_F(SearchBar, TypingSearchesOnlyWithTheIncrementalCheck) {
  EXPECT_EQ(bar_->Incremental(), 0);
  Type("sea");
  EXPECT_TRUE(host_.searches.empty());
  dialog_test::Press(bar_, CSearchBarDlg::kIdSearch);
  // Comparing the whole list also shows that the press searched exactly once.
  EXPECT_EQ(host_.searches, std::vector<std::string>{"sea"});

  bar_->SetIncremental(1);
  Type("seas");
  EXPECT_EQ(host_.searches.back(), "seas");
  // The program's own texts (the chips' words) start nothing.
  const std::size_t before = host_.searches.size();
  // The incremental check is still on here, so the silence comes from SetSearchText itself.
  bar_->SetSearchText("CAT DOG ");
  EXPECT_EQ(host_.searches.size(), before);
  EXPECT_EQ(bar_->SearchText(), "CAT DOG ");
}

TEST_F(SearchBar, OddTextsReachTheHostAsTyped) {
  // Format specifiers, pattern characters, a very long text and UTF-8 ending in an ideographic
  // space: the last would fail if the bar trimmed or re-encoded it.
  const std::vector<std::string> texts = {"%s%n%d", ".*[(\\", std::string(10000, 'x'),
                                          "caf\xC3\xA9 \xE3\x80\x80"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 20));
    Type(text);
    dialog_test::Press(bar_, CSearchBarDlg::kIdSearch);
    EXPECT_EQ(host_.searches.back(), text);
  }
}

TEST_F(SearchBar, ComboMapsItsEntriesToTheSeparatorKinds) {
  ASSERT_EQ(bar_->DivideCombo()->GetCount(), 12u);
  struct Case {
    int index;
    int kind;
  };
  // Samples both ends of the twelve entries, 0 and 11, and two neighbours between them.
  const std::vector<Case> cases = {{0, layouts::kDivideFolder}, {3, layouts::kDivideWeek},
                                   {4, layouts::kDivideDay}, {11, layouts::kDivideFormat}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Choose(c.index);
    EXPECT_EQ(host_.kinds.back(), c.kind);
    // Moves the combo to entry 1 first; otherwise the selection left by Choose would satisfy the
    // last check. For the week it goes 3, 1, 3.
    bar_->SetDivideMode(layouts::kDivideYear);
    EXPECT_EQ(bar_->DivideCombo()->GetSelection(), 1);
    bar_->SetDivideMode(c.kind);
    EXPECT_EQ(bar_->DivideCombo()->GetSelection(), c.index);
  }
  // An unknown code leaves the entry as it is.
  bar_->SetDivideMode(77);
  // Entry 11 is where the last case, kDivideFormat, left the combo.
  EXPECT_EQ(bar_->DivideCombo()->GetSelection(), 11);
  bar_->EnableDivideCombo(false);
  EXPECT_FALSE(bar_->DivideCombo()->IsEnabled());
}

TEST_F(SearchBar, TextsComeFromTheResourcesInBothLanguages) {
  const char* bin = std::getenv("MORVU_BIN");
  // Japanese must come first: it uses what SetUp loaded, and the switch to English is undone only
  // in TearDown.
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Japanese");
    if (english) {
      ASSERT_TRUE(res::LoadResourceModule(bin ? std::string(bin) + "/" : std::string()));
      res::LoadMessageStrings();
      // This deletes the old bar, so bar_ dangles until the next line. The new bar is built only
      // after the English texts are loaded.
      frame_->DestroyChildren();
      bar_ = new CSearchBarDlg(frame_, &host_);
    }
    // Literal texts prove which language is shown; the tooltips below are only compared with the
    // loaded table.
    EXPECT_EQ(dialog_test::Label(bar_, CSearchBarDlg::kIdSearch), english ? "Search" : "検索");
    EXPECT_EQ(bar_->DivideCombo()->GetString(3).utf8_string(), english ? "Week" : "週");
    EXPECT_EQ(bar_->SearchText(), english ? "Enter keywords or file names" : "キーワードやファイル名を入力");
    EXPECT_EQ(bar_->DivideCombo()->GetToolTipText().utf8_string(),
              res::Msg(res::msg::kDivideComboTip));
    // The cast gives null for a missing window as well as for one of another type, and the
    // assertion stops before it is used.
    auto* check = dynamic_cast<wxCheckBox*>(bar_->FindWindow(CSearchBarDlg::kIdIncremental));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetToolTipText().utf8_string(), res::Msg(res::msg::kIncrementalSearchTip));
  }
}

}  // namespace

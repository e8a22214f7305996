// The title bar alone, with a host that records what it hands on: the
// placeholder, the applied title, the slider and the texts of both languages.
#include "view/ui/title_bar.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/ui/wx_test_app.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"

namespace {

using view::ui::CTitleBarDlg;

// Keeps each call in order, so a test can compare the whole list; an unwanted call shows up as an
// extra entry.
class RecordingHost : public CTitleBarDlg::Host {
 public:
  void SetTitleText(const std::string& title) override { titles.push_back(title); }
  void SetZoomSlider(int position) override { positions.push_back(position); }
  std::vector<std::string> titles;
  std::vector<int> positions;
};

class TitleBar : public ::testing::Test {
 protected:
  // The message texts are loaded before the bar is built, because the bar takes its labels when it
  // is constructed.
  void SetUp() override {
    REQUIRE_WX_APP();
    res::ResetResourcesForTest();
    res::LoadMessageStrings();
    frame_ = new wxFrame(nullptr, wxID_ANY, "title bar test");
    bar_ = new CTitleBarDlg(frame_, &host_);
  }
  // Destroy() only schedules a top-level window for deletion; the idle pass then deletes it
  // together with the bar. The frame is null if SetUp stopped early. Reloading the texts keeps the
  // language one test chose from reaching the next.
  void TearDown() override {
    if (frame_ != nullptr) frame_->Destroy();
    if (wxTheApp != nullptr) wxTheApp->ProcessIdle();
    res::ResetResourcesForTest();
    res::LoadMessageStrings();
  }
  // ProcessEvent runs the handlers before it returns, so the host's lists can be checked straight
  // after. A slider event also carries the current position, as one from a real drag would.
  void Send(wxWindow* control, wxEventType type) {
    wxCommandEvent e(type, control->GetId());
    e.SetEventObject(control);
    if (type == wxEVT_SLIDER) e.SetInt(bar_->SliderPos());
    control->GetEventHandler()->ProcessEvent(e);
  }
  // Delivers the focus event directly, since the frame is never shown and real keyboard focus
  // could not be relied on.
  void FocusEdit() {
    wxFocusEvent e(wxEVT_SET_FOCUS, bar_->TitleEdit()->GetId());
    e.SetEventObject(bar_->TitleEdit());
    bar_->TitleEdit()->GetEventHandler()->ProcessEvent(e);
  }
  static const std::string& Placeholder() { return res::Msg(res::msg::kTitlePlaceholder); }

  RecordingHost host_;
  wxFrame* frame_ = nullptr;
  CTitleBarDlg* bar_ = nullptr;
};

TEST_F(TitleBar, StartsEmptyAndTakesNoTitle) {
  EXPECT_EQ(bar_->TitleText(), "");
  EXPECT_FALSE(bar_->TitleEdit()->IsEnabled());
  EXPECT_FALSE(bar_->UpdateButton()->IsEnabled());
  EXPECT_EQ(bar_->ZoomSlider()->GetMin(), 0);
  EXPECT_EQ(bar_->ZoomSlider()->GetMax(), 100);
  EXPECT_EQ(bar_->GetId(), 172);
  EXPECT_EQ(bar_->TitleEdit()->GetId(), 1147);
  EXPECT_EQ(bar_->UpdateButton()->GetId(), 1149);
  EXPECT_EQ(bar_->ZoomSlider()->GetId(), 1165);
}

TEST_F(TitleBar, ThePlaceholderGoesWhenTheUserStartsAndIsNeverApplied) {
  bar_->SetTitleEdit({Placeholder(), true});
  EXPECT_TRUE(bar_->TitleEdit()->IsEnabled());
  EXPECT_TRUE(bar_->UpdateButton()->IsEnabled());
  // Filling the edit is not the user's work.
  EXPECT_FALSE(bar_->EditFocused());

  // Applied as it stands, the placeholder sends an empty title.
  Send(bar_->UpdateButton(), wxEVT_BUTTON);
  // One entry holding an empty string, not an empty list: the host was called.
  EXPECT_EQ(host_.titles, std::vector<std::string>{""});
  EXPECT_EQ(bar_->TitleText(), "");

  bar_->SetTitleEdit({Placeholder(), true});
  FocusEdit();
  EXPECT_EQ(bar_->TitleText(), "");
  EXPECT_TRUE(bar_->EditFocused());
  // WriteText inserts at the caret, so the title is exactly "Pier" only if focusing really emptied
  // the control.
  bar_->TitleEdit()->WriteText("Pier");
  Send(bar_->UpdateButton(), wxEVT_BUTTON);
  EXPECT_EQ(host_.titles, (std::vector<std::string>{"", "Pier"}));
  EXPECT_FALSE(bar_->EditFocused());

  // A real title stays when the user clicks into it.
  bar_->SetTitleEdit({"Harbour", true});
  FocusEdit();
  EXPECT_EQ(bar_->TitleText(), "Harbour");
}

TEST_F(TitleBar, TakesAtMost256Characters) {
  bar_->SetTitleEdit({"", true});
  // Each of these characters takes three bytes in UTF-8, 750 in all, so a limit counted in bytes
  // would already cut the text here.
  bar_->TitleEdit()->WriteText(wxString(wxUniChar(0x3042), 250));
  EXPECT_EQ(bar_->TitleEdit()->GetValue().length(), 250u);
  // From 250, the first six letters fill the edit to 256 and the last four are refused.
  for (int i = 0; i < 10; ++i) bar_->TitleEdit()->WriteText("a");
  EXPECT_EQ(bar_->TitleEdit()->GetValue().length(), 256u);
}

TEST_F(TitleBar, TheSliderReportsTheUsersMovesOnly) {
  bar_->SetSliderPos(150);
  EXPECT_EQ(bar_->SliderPos(), 100);
  bar_->SetSliderPos(-4);
  EXPECT_EQ(bar_->SliderPos(), 0);
  // Delivers queued events first, so that a late report of the two programmatic moves would be
  // caught.
  wxTheApp->ProcessPendingEvents();
  EXPECT_TRUE(host_.positions.empty());
  // SetValue sends no event by itself; Send then plays the user's move and passes on the 50 it
  // reads back.
  bar_->ZoomSlider()->SetValue(50);
  Send(bar_->ZoomSlider(), wxEVT_SLIDER);
  EXPECT_EQ(host_.positions, std::vector<int>{50});
}

TEST_F(TitleBar, TextsComeFromTheResourcesInBothLanguages) {
  const char* bin = std::getenv("MORVU_BIN");
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Japanese");
    if (english) {
      ASSERT_TRUE(res::LoadResourceModule(bin ? std::string(bin) + "/" : std::string()));
      res::LoadMessageStrings();
      // Deletes the Japanese bar, leaving bar_ dangling until the next line builds one with the
      // English texts.
      frame_->DestroyChildren();
      bar_ = new CTitleBarDlg(frame_, &host_);
    }
    const std::string button = bar_->UpdateButton()->GetLabel().utf8_string();
    EXPECT_EQ(button, english ? "Apply" : "更新");
    EXPECT_EQ(bar_->ZoomSlider()->GetToolTipText().utf8_string(),
              res::Msg(res::msg::kZoomSliderTip));
    // Without this, a text missing on both sides would pass the comparison above.
    EXPECT_FALSE(bar_->ZoomSlider()->GetToolTipText().empty());
    bool found = false;
    // The caption is looked up by its label among the bar's children.
    for (wxWindow* child : bar_->GetChildren())
      if (auto* s = dynamic_cast<wxStaticText*>(child))
        found |= s->GetLabel().utf8_string() == (english ? "Title" : "タイトル");
    EXPECT_TRUE(found);
  }
}

}  // namespace

// The strip above the view as the user meets it in the frame: the title bar
// beside button bar 1, the zoom slider driving the camera and following it,
// the bars' states following the view, and bar clicks running the commands
// of the menus.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "res/ids.h"
#include "res/message_texts.h"
#include "shell/command_ids.h"
#include "shell/ui/main_frame_fixture.h"
#include "view/zoom_rules.h"

namespace {

using frame_test::MainFrameTest;
using frame_test::Pump;

class StripBars : public MainFrameTest {
 protected:
  view::ui::CTitleBarDlg& Bar() { return *frame_->TitleBar(); }
  double Zoom() { return View().State().m_Camera.m_Zoom; }
  // The user drags the slider to `position`.
  void MoveSlider(int position) {
    wxSlider* slider = Bar().ZoomSlider();
    slider->SetValue(position);
    wxCommandEvent e(wxEVT_SLIDER, slider->GetId());
    e.SetEventObject(slider);
    e.SetInt(position);
    slider->GetEventHandler()->ProcessEvent(e);
  }
  // The user clicks a button of bar 1 or 2.
  void ClickButton(shell::ui::tovBar* bar, int button) {
    const shell::BarRect& r = bar->Model().Buttons().at(static_cast<std::size_t>(button)).hit;
    // The picture is stretched to the client area.
    const wxSize client = bar->GetClientSize();
    const wxPoint at((r.left + r.right) / 2 * client.x / bar->Model().Width(),
                     (r.top + r.bottom) / 2 * client.y / bar->Model().Height());
    for (wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
      wxMouseEvent e(type);
      e.SetPosition(at);
      e.SetEventObject(bar);
      e.m_leftDown = type == wxEVT_LEFT_DOWN;
      bar->GetEventHandler()->ProcessEvent(e);
    }
    Pump();
  }
  static bool Checked(shell::ui::tovBar* bar, int button) {
    return bar->Model().Buttons().at(static_cast<std::size_t>(button)).checked != 0;
  }
  static bool Enabled(shell::ui::tovBar* bar, int button) {
    return bar->Model().Buttons().at(static_cast<std::size_t>(button)).enabled != 0;
  }
};

TEST_F(StripBars, TheTitleBarSitsBesideBarOneInTheStrip) {
  CreateFrame();
  ASSERT_NE(frame_->TitleBar(), nullptr);
  wxWindow* strip = frame_->ClientHost()->Strip();
  EXPECT_EQ(Bar().GetParent(), strip);
  EXPECT_TRUE(Bar().IsShownOnScreen());
  const wxRect bar1 = frame_->MainBar()->GetParent()->GetRect();
  const wxRect title = Bar().GetRect();
  EXPECT_GT(title.x, bar1.GetRight());
  // The lower of two rows right of bar 1, its controls whole.
  EXPECT_GE(title.y, 25);
  EXPECT_EQ(title.GetBottom() + 1, strip->GetClientSize().y);
  EXPECT_GE(title.y, title.height);
  EXPECT_LE(title.GetRight(), strip->GetClientSize().x);
  for (wxWindow* control : {static_cast<wxWindow*>(Bar().TitleEdit()),
                            static_cast<wxWindow*>(Bar().UpdateButton()),
                            static_cast<wxWindow*>(Bar().ZoomSlider())}) {
    const wxRect r = control->GetRect();
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.GetBottom(), title.height - 1);
    EXPECT_LE(r.GetRight(), title.width - 1);
  }
  // The view's creation leaves it empty and disabled.
  EXPECT_EQ(Bar().TitleText(), "");
  EXPECT_FALSE(Bar().TitleEdit()->IsEnabled());
  // Hiding the tool bars hides it with the strip.
  ASSERT_TRUE(frame_->Router().Execute(res::cmd::kToolBar));
  EXPECT_FALSE(Bar().IsShownOnScreen());
}

TEST_F(StripBars, TheSliderDrivesTheCameraAndFollowsItsZoom) {
  CreateFrame();
  MoveSlider(50);
  EXPECT_NEAR(Zoom(), 1.55, 1e-12);
  EXPECT_NEAR(View().State().m_Camera.m_Right - View().State().m_Camera.m_Left, 2.0 / 1.55, 1e-9);
  // A zoom changed elsewhere (wheel, keys, fitting) moves the slider.
  View().State().m_Camera.m_Zoom = 3.0;
  Pump();
  EXPECT_EQ(Bar().SliderPos(), 100);
  View().State().m_Camera.m_Zoom = 0.1;
  Pump();
  EXPECT_EQ(Bar().SliderPos(), 0);
}

TEST_F(StripBars, AModeSwitchMovesTheSlidersSpanAndTheBarsStates) {
  CreateFrame();
  ShowToolWindows();
  shell::ui::tovBar* bar = frame_->MainBar();
  wxToolBar* tools = frame_->GetToolBar();
  auto tool = [&](int id) { return tools->FindById(shell::ToWxId(id).value()); };
  // An empty catalogue keeps the zoom at 1: 31 in free placement's 0.1..3.
  ASSERT_DOUBLE_EQ(Zoom(), 1.0);
  Pump();
  EXPECT_EQ(Bar().SliderPos(), 31);
  EXPECT_TRUE(Checked(bar, 8));
  EXPECT_FALSE(Enabled(bar, 14));
  EXPECT_TRUE(frame_->PlacementTool()->IsShown());

  struct Case {
    std::string name;
    int button;    // clicked on bar 1
    int mode;      // the view mode then
    int slider;    // the zoom 1 in the mode's span
    int tool;      // the tool-bar button pressed in with it
    bool placement_tool;
  };
  const std::vector<Case> cases = {
      {"newest first, 0.3..3", 10, 4, 25, res::cmd::kBarNewestView, false},
      {"folder view", 9, 2, 25, res::cmd::kBarFolderView, false},
      {"colour order", 12, 7, 25, res::cmd::kBarColourSimilarView, false},
      {"search view", 13, 6, 25, res::cmd::kBarSearchView, false},
      {"oldest first", 11, 5, 25, res::cmd::kBarOldestView, false},
      {"back to free placement", 8, 0, 31, res::cmd::kBarFreePlacementView, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClickButton(bar, c.button);
    EXPECT_EQ(View().Settings().PictureDrawMode, c.mode);
    EXPECT_EQ(Bar().SliderPos(), c.slider);
    for (int b = 8; b <= 13; ++b) EXPECT_EQ(Checked(bar, b), b == c.button) << b;
    EXPECT_EQ(Enabled(bar, 14), c.mode != 0);
    tools->UpdateWindowUI();
    EXPECT_TRUE(tool(c.tool)->IsToggled());
    EXPECT_EQ(frame_->PlacementTool()->IsShown(), c.placement_tool);
  }
  // The slider moved in a list mode zooms by the list span.
  ClickButton(bar, 10);
  MoveSlider(50);
  EXPECT_NEAR(Zoom(), 1.65, 1e-12);
}

TEST_F(StripBars, BarClicksRunTheMenusCommandsThroughTheirRules) {
  CreateFrame();
  shell::ui::tovBar* bar = frame_->MainBar();
  // The detail report is greyed in free placement: the click does nothing.
  ClickButton(bar, 14);
  EXPECT_EQ(View().Settings().m_DETAIL_REPORT, 0);
  ClickButton(bar, 11);
  ASSERT_EQ(View().Settings().PictureDrawMode, 5);
  ClickButton(bar, 14);
  EXPECT_EQ(View().Settings().m_DETAIL_REPORT, 1);
  EXPECT_TRUE(Checked(bar, 14));
  EXPECT_TRUE(frame_->Router().Update(res::cmd::kDetailReport).checked);
  ClickButton(bar, 14);
  EXPECT_EQ(View().Settings().m_DETAIL_REPORT, 0);
  EXPECT_FALSE(Checked(bar, 14));
  // During a slideshow the mode commands are greyed, on the bar as in the menu.
  View().State().m_SlideshowRunning = 1;
  ClickButton(bar, 9);
  EXPECT_EQ(View().Settings().PictureDrawMode, 5);
  EXPECT_TRUE(Checked(bar, 2));
  View().State().m_SlideshowRunning = 0;
  Pump();
  EXPECT_FALSE(Checked(bar, 2));
}

TEST_F(StripBars, TheTitleEditTitlesTheSelection) {
  CreateFrame();
  ASSERT_TRUE(View().ImportPaths({pics_ / "a.bmp", pics_ / "b.bmp"}, false));
  ASSERT_EQ(View().Db().GetRecordCount(), 2);
  View().State().m_Selection = {0, 1};
  View().UpdateTitleEdit(0);
  EXPECT_EQ(Bar().TitleText(), res::Msg(res::msg::kTitlePlaceholder));
  EXPECT_TRUE(Bar().UpdateButton()->IsEnabled());
  Bar().TitleEdit()->SetFocus();
  Pump();
  Bar().TitleEdit()->ChangeValue("  Pier ");
  wxCommandEvent click(wxEVT_BUTTON, Bar().UpdateButton()->GetId());
  click.SetEventObject(Bar().UpdateButton());
  Bar().UpdateButton()->GetEventHandler()->ProcessEvent(click);
  for (int i : {0, 1}) {
    std::string title;
    ASSERT_TRUE(View().Db().GetTitle(i, title));
    EXPECT_EQ(title, "Pier");
  }
  EXPECT_EQ(View().State().m_Selection, (std::vector<int>{0, 1}));
  // A new caption empties the edit and takes no title until a picture is shown.
  View().SwitchViewMode(4);
  EXPECT_EQ(Bar().TitleText(), "");
  EXPECT_FALSE(Bar().TitleEdit()->IsEnabled());
  EXPECT_FALSE(Bar().UpdateButton()->IsEnabled());
}

}  // namespace

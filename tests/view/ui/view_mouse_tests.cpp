// The view's mouse under a real display: clicks and bands on the canvas go
// through the canvas's events, the machine and the GL pick of the shapes the
// scene draws, and change the selection as the selection rules say; a chip
// click checks it; a right click shows the main area's menu with its states.
#include "view/ui/view_mouse.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/menu.h>

#include "res/ids.h"
#include "settings/view_mode.h"
#include "shell/command_ids.h"
#include "view/ui/picture_view.h"
#include "view/ui/view_fixture.h"
#include "view/ui/view_passes.h"

namespace {

// Builds a small menu for every pop-up and records which was asked for.
class MenuHost : public view_test::RecordingHost {
 public:
  wxMenu* BuildPopupMenu(int menu, int submenu) override {
    asked.push_back({menu, submenu});
    auto* m = new wxMenu;
    for (const int id : {res::cmd::kFreePlacementView, res::cmd::kFolderView, res::cmd::kOpen})
      m->AppendCheckItem(*shell::ToWxId(id), std::to_string(id));
    return m;
  }
  std::vector<std::pair<int, int>> asked;
};

class ViewMouseTest : public view_test::PictureViewTest {
 protected:
  void SetUp() override {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    PictureViewTest::SetUp();
  }
  void TearDown() override {
    view::ui::ViewCanvas::SetContentScaleForTest(0);
    PictureViewTest::TearDown();
  }
  // Free placement without panes, `count` pictures across the middle.
  bool StartFreePlacement(int count) {
    platform::Profile().Open(prog_ / "MorVu.ini");
    view_ = new CPictureView;
    if (!view_->Create(frame_, &menu_host_, &router_)) return false;
    frame_->SetClientSize(640, 480);
    frame_->Show();
    for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
    if (!view_->StartGl()) return false;
    view_->Settings().PictureDrawMode = settings::kModeFreePlacement;
    ShowPanes(0);
    view_test::PlacePictures(*view_, count);
    view_->Painter()->DrawScene(true);
    return view_->Mouse() != nullptr;
  }
  void ShowPanes(int pane_mode) {
    ViewSettings& s = view_->Settings();
    s.m_PaneMode = pane_mode;
    view_->State().m_Camera.SetPaneMargins(pane_mode, s.windowPoint1_x, s.windowPoint2_x);
    view_->State().m_Camera.Recalc();
  }
  // The client point (device pixels) of a record's centre, from the shapes
  // the scene draws.
  view::ClientPoint CentreOf(int record) {
    view::ui::DrawContext context{view_->State(), view_->Db(), view_->Canvas()->Gl(), true};
    const view::CViewCamera& cam = view_->State().m_Camera;
    for (const layouts::ThumbnailShape& s : view_->Painter()->Passes().main_area_shapes(context))
      if (s.index == record) return {cam.WorldToScreenX(s.x), cam.WorldToScreenY(s.y)};
    ADD_FAILURE() << "no shape for " << record;
    return {};
  }
  // One mouse event on the canvas at a device point, as the toolkit sends it.
  void Send(wxEventType type, view::ClientPoint p, bool ctrl = false, bool shift = false) {
    const double scale = view_->Canvas()->ContentScale();
    wxMouseEvent e(type);
    e.SetEventObject(view_->Canvas());
    e.m_x = static_cast<int>(std::lround(p.x / scale));
    e.m_y = static_cast<int>(std::lround(p.y / scale));
    e.SetControlDown(ctrl);
    e.m_shiftDown = shift;
    e.m_leftDown = type == wxEVT_LEFT_DOWN || (type == wxEVT_MOTION && left_held_);
    e.m_rightDown = type == wxEVT_RIGHT_DOWN;
    view_->Canvas()->GetEventHandler()->ProcessEvent(e);
  }
  void Click(view::ClientPoint p, bool ctrl = false, bool shift = false) {
    Send(wxEVT_LEFT_DOWN, p, ctrl, shift);
    Send(wxEVT_LEFT_UP, p, ctrl, shift);
  }
  void Band(view::ClientPoint from, view::ClientPoint to) {
    Send(wxEVT_LEFT_DOWN, from);
    left_held_ = true;
    Send(wxEVT_MOTION, {(from.x + to.x) / 2, (from.y + to.y) / 2});
    Send(wxEVT_MOTION, to);
    left_held_ = false;
    Send(wxEVT_LEFT_UP, to);
  }
  const std::vector<int>& Selection() { return view_->State().m_Selection; }

  MenuHost menu_host_;
  bool left_held_ = false;
};

using Sel = std::vector<int>;

TEST_F(ViewMouseTest, ClicksSelectByTheSelectionRules) {
  ASSERT_TRUE(StartFreePlacement(8));
  Click(CentreOf(2));
  EXPECT_EQ(Selection(), Sel({2}));
  Click(CentreOf(4), true);
  EXPECT_EQ(Selection(), Sel({2, 4}));
  Click(CentreOf(2), true);  // Ctrl takes a selected item away
  EXPECT_EQ(Selection(), Sel({4}));
  Click(CentreOf(7), false, true);  // Shift fills up to the farthest selected
  EXPECT_EQ(Selection(), Sel({4, 5, 6, 7}));
  Click(CentreOf(1));
  EXPECT_EQ(Selection(), Sel({1}));
  EXPECT_FALSE(view_->Canvas()->HasCapture());
}

TEST_F(ViewMouseTest, AClickOnEmptySpaceClearsTheSelection) {
  ASSERT_TRUE(StartFreePlacement(4));
  Click(CentreOf(3));
  ASSERT_EQ(Selection(), Sel({3}));
  const view::CViewCamera& cam = view_->State().m_Camera;
  Click({cam.m_ClientW / 2, 20});
  EXPECT_TRUE(Selection().empty());
  EXPECT_EQ(view_->State().m_MouseMode, 0);
}

// A thousand hits do not fit the select buffer a pick starts with: it
// grows and the band still selects every item under it.
TEST_F(ViewMouseTest, ABandSelectsEveryItemUnderIt) {
  ASSERT_TRUE(StartFreePlacement(6));
  for (const int count : {6, 1000}) {
    SCOPED_TRACE(count);
    view_test::PlacePictures(*view_, count);
    view_->State().m_Selection.clear();
    const view::CViewCamera& cam = view_->State().m_Camera;
    Band({cam.m_MarginLeft + 2, 40}, {cam.m_ClientW - 20, cam.m_ClientH - 40});
    EXPECT_EQ(static_cast<int>(Selection().size()), count);
    EXPECT_FALSE(view_->Canvas()->HasCapture());
  }
  EXPECT_GT(view_->Mouse()->Picker().SelectBufferWords(), GlPicker::kStartWords);
  // A band of no width across an item selects nothing, and its plain press
  // cleared the selection.
  const view::ClientPoint centre = CentreOf(500);
  Band({centre.x, 10}, {centre.x, view_->State().m_Camera.m_ClientH - 10});
  EXPECT_TRUE(Selection().empty());
}

TEST_F(ViewMouseTest, AChipClickChecksIt) {
  ASSERT_TRUE(StartFreePlacement(3));
  catalog::CKeywordPalette& palette = view_->KeywordPalette();
  palette.AddNameAt("sea", 0, 40);
  palette.AddNameAt("sky", 0, 80);
  ShowPanes(view::kPaneKeyword);
  const layouts::KeywordPaneLayout layout =
      view::ui::KeywordPaneLayoutOf(view_->State(), palette);
  ASSERT_EQ(layout.chips.size(), 2u);
  const layouts::PaneBox& bar = layout.chips[1].bar.box;
  Click({static_cast<int>((bar.x0 + bar.x1) / 2), static_cast<int>((bar.y0 + bar.y1) / 2)});
  EXPECT_FALSE(palette.IsSelected(0));
  EXPECT_TRUE(palette.IsSelected(1));
}

TEST_F(ViewMouseTest, ARightClickShowsTheMainAreaMenuWithItsStates) {
  ASSERT_TRUE(StartFreePlacement(3));
  std::vector<int> checked;
  view_->Mouse()->SetMenuChooserForTest([&](wxMenu& menu, view::ClientPoint) {
    checked.clear();
    for (wxMenuItem* item : menu.GetMenuItems())
      if (item->IsChecked()) checked.push_back(*shell::FromWxId(item->GetId()));
    return wxID_NONE;
  });
  const view::CViewCamera& cam = view_->State().m_Camera;
  Send(wxEVT_RIGHT_DOWN, {cam.m_ClientW / 2, 20});
  Send(wxEVT_RIGHT_UP, {cam.m_ClientW / 2, 20});
  ASSERT_EQ(menu_host_.asked.size(), 1u);
  EXPECT_EQ(menu_host_.asked[0], std::make_pair(res::menu::kMainArea, 0));
  EXPECT_EQ(checked, std::vector<int>({res::cmd::kFreePlacementView}));
  // On an item: the free-placement item menu, the item selected first.
  Send(wxEVT_RIGHT_DOWN, CentreOf(1));
  Send(wxEVT_RIGHT_UP, CentreOf(1));
  ASSERT_EQ(menu_host_.asked.size(), 2u);
  EXPECT_EQ(menu_host_.asked[1], std::make_pair(res::menu::kMainArea, 2));
  EXPECT_EQ(Selection(), Sel({1}));
  EXPECT_FALSE(view_->Canvas()->HasCapture());
}

// Under a content scale of 2 the canvas has twice the pixels of its window
// and a click at the window's point of a centre still lands on that item.
TEST_F(ViewMouseTest, AClickUnderAScaleFactorLandsOnTheItemShown) {
  view::ui::ViewCanvas::SetContentScaleForTest(2);
  ASSERT_TRUE(StartFreePlacement(5));
  const wxSize device = view_->Canvas()->DeviceClientSize();
  view_->State().m_Camera.SetClientSize(device.x, device.y);
  view_->State().m_Camera.Recalc();
  ASSERT_EQ(view_->State().m_Camera.m_ClientW, 2 * view_->Canvas()->GetClientSize().x);
  view_test::PlacePictures(*view_, 5);
  Click(CentreOf(3));
  EXPECT_EQ(Selection(), Sel({3}));
}

// A click on the vertical bar's track below its thumb pages the plane down
// and selects nothing.
TEST_F(ViewMouseTest, AScrollBarTrackClickPagesTheView) {
  ASSERT_TRUE(StartFreePlacement(3));
  view_->State().m_Selection = {1};
  view::CViewCamera& cam = view_->State().m_Camera;
  const double before = cam.m_CenterY;
  const double height = cam.m_Top - cam.m_Bottom;
  Click({cam.m_ClientW - 6, cam.m_ClientH - 30});
  EXPECT_NEAR(cam.m_CenterY, before - 0.9 * height, 1e-9);
  EXPECT_EQ(Selection(), Sel({1}));
}

// Draw and pick work from one list of shapes: the centre of every item,
// turned, tilted, scaled or raised, picks that item.
TEST_F(ViewMouseTest, EveryItemsCentrePicksItself) {
  ASSERT_TRUE(StartFreePlacement(6));
  std::vector<catalog::DbRecord>& records =
      catalog::PictureDbTestAccess::Records(view_->Db());
  records[1].m_Rotation = 45;
  records[2].m_Tilt = 40;
  records[3].m_Scale = 0.4f;
  records[4].m_Z = 3;
  records[5].m_Rotation = 200;
  records[5].m_Scale = 1.5f;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(view_->Mouse()->Picker().PickItem(CentreOf(i), 3, 3), i);
  }
}

// The newest-first list groups the pictures by day: each cell's centre picks
// its own record, and a click there selects it.
TEST_F(ViewMouseTest, EveryListCellsCentrePicksItself) {
  ASSERT_TRUE(StartFreePlacement(6));
  std::vector<catalog::DbRecord>& records =
      catalog::PictureDbTestAccess::Records(view_->Db());
  for (int i = 0; i < 6; ++i) records[static_cast<std::size_t>(i)].m_Time = 86400 * (20000 + i / 2);
  ASSERT_TRUE(view_->RunModeCommand(res::cmd::kNewestView));
  view_->Settings().PicStartIndex = 0;
  view_->Painter()->DrawScene(true);
  ASSERT_EQ(view_->ListState().layout.cells.size(), 6u) << view_->State().m_Camera.m_Zoom;
  ASSERT_FALSE(view_->ListState().layout.captions.empty());
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(view_->Mouse()->Picker().PickItem(CentreOf(i), 3, 3), i);
  }
  Click(CentreOf(3));
  EXPECT_EQ(Selection(), Sel({3}));
}

TEST_F(ViewMouseTest, AWheelNotchAndTheArrowKeysZoom) {
  ASSERT_TRUE(StartFreePlacement(2));
  view::CViewCamera& cam = view_->State().m_Camera;
  cam.m_Zoom = 1.0;
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_x = cam.m_ClientW / 2;
  wheel.m_y = cam.m_ClientH / 2;
  wheel.m_wheelRotation = 120;
  wheel.m_wheelDelta = 120;
  wheel.SetTimestamp(1000);
  view_->Canvas()->GetEventHandler()->ProcessEvent(wheel);
  const double once = cam.m_Zoom;
  EXPECT_LT(once, 1.0);  // a forward notch widens the view
  view_->Canvas()->GetEventHandler()->ProcessEvent(wheel);  // delivered twice
  EXPECT_EQ(cam.m_Zoom, once);
  ASSERT_TRUE(router_.Execute(res::cmd::kZoomOut));
  EXPECT_GT(cam.m_Zoom, once);
}

// What belongs to the single-picture view, the slideshow and the opening of
// records goes through the scene's hooks.
TEST_F(ViewMouseTest, EnterAndEscapeReachTheHooks) {
  ASSERT_TRUE(StartFreePlacement(3));
  view::ui::SceneHooks& hooks = view_->Mouse()->Scene().Hooks();
  std::vector<std::string> log;
  hooks.open_record = [&](int record, view::OpenHow how) {
    log.push_back("open " + std::to_string(record) +
                  (how == view::OpenHow::kPicture ? " picture" : " other"));
  };
  hooks.leave_single_picture = [&] { log.push_back("leave"); };
  hooks.end_slideshow = [&] { log.push_back("end slideshow"); };
  view_->State().m_Selection = {2};
  router_.Execute(res::cmd::kToday);
  view_->Settings().PictureDrawMode = settings::kModeSinglePicture;
  router_.Execute(res::cmd::kEscape);
  view_->State().m_SlideshowRunning = 1;
  router_.Execute(res::cmd::kEscape);
  view_->State().m_SlideshowRunning = 0;
  Click({view_->State().m_Camera.m_ClientW / 2, 20});  // a click leaves it too
  EXPECT_EQ(log, std::vector<std::string>({"open 2 picture", "leave", "end slideshow", "leave"}));
}

}  // namespace

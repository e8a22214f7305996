// Free placement's calendar and marks under a real display: the calendar is
// drawn over the scene and its toggle and cells act when picked; a selected
// record shows its red point on the axis.
#include "view/ui/free_scene.h"

#include <GL/gl.h>

#include <ctime>

#include <gtest/gtest.h>

#include "catalog/picture_db_test_access.h"
#include "platform/local_time.h"
#include "settings/view_mode.h"
#include "view/ui/gl_view_fixture.h"

namespace {

class FreeScene : public view_test::GlViewTest {
 protected:
  // One picture on 15 July 2023 at noon, placed below the axis, in view.
  void OnePicture() {
    catalog::DbRecord r;
    r.m_Kind = catalog::kKindPicture;
    r.m_Path = "/pics/a.jpg";
    r.m_Time = static_cast<std::int32_t>(platform::FromLocalTime(2023, 7, 15, 12, 0, 0));
    r.m_Scale = 0.2f;
    r.m_Width = 4;
    r.m_Height = 3;
    r.m_OffsetY = -0.3f;
    catalog::PictureDbTestAccess::SetRecords(view_->Db(), {r});
    catalog::PictureDbTestAccess::SetOrder(view_->Db(), catalog::kOrderPlacedTime, false);
    view_->Db().ResetThumbnailSlots();
    view::ViewState& s = view_->State();
    s.settings.PictureDrawMode = settings::kModeFreePlacement;
    s.settings.m_PaneMode = 0;
    s.m_Camera.SetPaneMargins(0, 0, 0);
    s.m_Camera.m_CenterX = r.m_Time / 86400.0;
    s.m_Camera.m_CenterY = 0;
    s.m_Camera.m_Zoom = 1.0;
    s.m_Camera.Recalc();
  }
  // The colour at a client point (y downwards) of the frame just drawn.
  std::array<int, 3> Pixel(int x, int y) {
    std::uint8_t c[3] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, view_->State().m_Camera.m_ClientH - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, c);
    return {c[0], c[1], c[2]};
  }
  int LocalMonthAtCentre() {
    std::tm tm{};
    EXPECT_TRUE(platform::ToLocalTime(
        static_cast<std::int64_t>(view_->State().m_Camera.m_CenterX * 86400), tm));
    return tm.tm_mon + 1;
  }
};

// The toggle's top-left corner lies 12 x 13 pixels into the main area, the
// March cell (first row of months) 64 to 85 pixels across and 55 to 67 down.
TEST_F(FreeScene, TheCalendarIsDrawnAndItsToggleAndCellsAct) {
  ASSERT_TRUE(StartView());
  OnePicture();
  view_->Painter()->DrawScene(true);
  const std::array<int, 3> toggle = Pixel(12 + 50, 13 + 11);
  EXPECT_LT(toggle[0], 30);
  EXPECT_NEAR(toggle[2], 128, 20);  // dark blue while open

  ASSERT_EQ(LocalMonthAtCentre(), 7);
  EXPECT_TRUE(view::ui::PickCalendarAt(*view_, {75, 61}));
  EXPECT_EQ(LocalMonthAtCentre(), 3);
  EXPECT_FALSE(view::ui::PickCalendarAt(*view_, {400, 400}));  // the scene, no cell

  EXPECT_TRUE(view::ui::PickCalendarAt(*view_, {12 + 50, 13 + 11}));
  EXPECT_EQ(view_->Settings().bCalendar, 0);
  // Closed, the panel's cells are gone; the toggle opens it again.
  EXPECT_FALSE(view::ui::PickCalendarAt(*view_, {75, 61}));
  EXPECT_TRUE(view::ui::PickCalendarAt(*view_, {12 + 50, 13 + 11}));
  EXPECT_EQ(view_->Settings().bCalendar, 1);
  // Outside free placement there is no calendar.
  view_->Settings().PictureDrawMode = settings::kModeDirectory;
  EXPECT_FALSE(view::ui::PickCalendarAt(*view_, {12 + 50, 13 + 11}));
}

TEST_F(FreeScene, ClicksOnTheCanvasReachTheCalendarAndTheNotes) {
  ASSERT_TRUE(StartView());
  OnePicture();
  catalog::DbRecord note = view_->Db().Records()[0];
  note.m_Kind = catalog::kKindNote;
  note.m_Width = 100;
  note.m_Height = 40;
  note.m_Scale = 1.0f;
  note.m_OffsetY = 0.2f;
  note.m_Time += 3600;
  std::vector<catalog::DbRecord> records = view_->Db().Records();
  records.push_back(note);
  catalog::PictureDbTestAccess::SetRecords(view_->Db(), records);
  view_->Db().ResetThumbnailSlots();
  view_->Painter()->DrawScene(true);

  ClickCanvas(12 + 50, 13 + 11);
  EXPECT_EQ(view_->Settings().bCalendar, 0);
  const view::CViewCamera& camera = view_->State().m_Camera;
  // Inside the note's square, 50 by 20 pixels from its bottom-left corner.
  ClickCanvas(camera.WorldToScreenX(note.TimeKey()) + 50,
              camera.WorldToScreenY(note.m_OffsetY) - 20);
  EXPECT_EQ(view_->State().m_Selection, (std::vector<int>{1}));
}

TEST_F(FreeScene, ASelectedRecordShowsItsRedPointOnTheAxis) {
  ASSERT_TRUE(StartView());
  OnePicture();
  const view::CViewCamera& camera = view_->State().m_Camera;
  const int x = camera.WorldToScreenX(view_->Db().Records()[0].m_Time / 86400.0);
  const int y = camera.WorldToScreenY(0.0);
  view_->Painter()->DrawScene(true);
  const std::array<int, 3> plain = Pixel(x, y);
  EXPECT_NEAR(plain[0], 128, 10);  // grey
  EXPECT_NEAR(plain[1], 128, 10);
  view_->State().m_Selection = {0};
  view_->Painter()->DrawScene(true);
  const std::array<int, 3> selected = Pixel(x, y);
  EXPECT_GT(selected[0], 200);
  EXPECT_LT(selected[1], 60);
}

}  // namespace

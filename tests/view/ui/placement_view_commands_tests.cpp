// The placement commands as the menus and the placement bar reach them:
// each edit changes the stored placement, which a restart reads back; locked
// records stay where they are; the guard speaks instead of editing; the mode
// buttons show checked while their mouse mode is on.
#include "view/ui/placement_view_commands.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "shell/bar_commands.h"
#include "view/ui/view_fixture.h"

namespace {

namespace cmd = res::cmd;
using view_test::Bmp;

class PlacementCommands : public view_test::PictureViewTest {
 protected:
  // Three pictures catalogued in free placement.
  void ThreePictures() {
    ASSERT_TRUE(CreateView());
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
      const std::string name = "p" + std::to_string(i) + ".bmp";
      pics_.Write(name, Bmp(i));
      paths.push_back(pics_ / name);
    }
    ASSERT_TRUE(view_->ImportPaths(paths, false));
    ASSERT_EQ(view_->Db().GetRecordCount(), 3);
    view_->Settings().PictureDrawMode = settings::kModeFreePlacement;
  }
  catalog::DbRecord Record(int i) {
    catalog::DbRecord r;
    EXPECT_TRUE(view_->Db().GetRecord(i, r));
    return r;
  }
  // The view closed and opened again on the same program folder.
  void Restart() {
    view_->TearDown();
    view_->Destroy();
    view_ = nullptr;
    wxTheApp->ProcessIdle();
    ASSERT_TRUE(CreateView());
  }
  // Runs a row's handler as the router would, without the router's gate.
  void RunRow(int id) {
    for (const view::ui::ViewCommand& row : view::ui::PlacementCommandRows())
      if (row.id == id) return row.run(*view_);
    ADD_FAILURE() << "no row for " << id;
  }
};

TEST_F(PlacementCommands, EditsAreStoredAndSurviveARestartLockedOnesStay) {
  ThreePictures();
  view_->State().m_Selection = {2};
  ASSERT_TRUE(router_.Execute(cmd::kLock));
  ASSERT_TRUE(Record(2).IsLocked());
  const catalog::DbRecord locked_before = Record(2);

  view_->State().m_Selection = {0, 1, 2};
  ASSERT_TRUE(router_.Execute(cmd::kAlignOnAxis));
  EXPECT_FLOAT_EQ(Record(0).m_OffsetY, -0.2f);
  // The placement bar's scatter button runs through the same row.
  const std::optional<int> scatter = shell::PlacementBarCommand(11);
  ASSERT_TRUE(scatter);
  ASSERT_TRUE(router_.Execute(*scatter));
  ASSERT_TRUE(router_.Execute(cmd::kRandomTilt));
  const catalog::DbRecord moved0 = Record(0), moved1 = Record(1);
  EXPECT_NE(moved0.m_Rotation, 0.0f);

  const catalog::DbRecord locked_after = Record(2);
  EXPECT_EQ(locked_after.m_OffsetX, locked_before.m_OffsetX);
  EXPECT_EQ(locked_after.m_OffsetY, locked_before.m_OffsetY);
  EXPECT_EQ(locked_after.m_Rotation, locked_before.m_Rotation);

  Restart();
  ASSERT_EQ(view_->Db().GetRecordCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const catalog::DbRecord r = Record(i);
    const catalog::DbRecord& want = r.m_Path == moved0.m_Path   ? moved0
                                    : r.m_Path == moved1.m_Path ? moved1
                                                                : locked_after;
    SCOPED_TRACE(r.m_Path);
    EXPECT_EQ(r.m_OffsetX, want.m_OffsetX);
    EXPECT_EQ(r.m_OffsetY, want.m_OffsetY);
    EXPECT_EQ(r.m_Rotation, want.m_Rotation);
    EXPECT_EQ(r.IsLocked(), want.IsLocked());
  }
}

TEST_F(PlacementCommands, TheGuardSpeaksInsteadOfEditing) {
  ThreePictures();
  const catalog::DbRecord before = Record(0);
  view_->State().m_Selection.clear();
  RunRow(cmd::kArrange);
  view_->Settings().PictureDrawMode = settings::kModeSinglePicture;
  view_->State().m_Selection = {0};
  RunRow(cmd::kBarPlaceByTimeShifted);
  ASSERT_EQ(responder_.messages.size(), 2u);
  EXPECT_EQ(responder_.messages[0].text, res::Msg(res::msg::kNothingSelected));
  EXPECT_EQ(responder_.messages[1].text, res::Msg(res::msg::kPlacementNeedsFreeView));
  EXPECT_EQ(Record(0).m_OffsetY, before.m_OffsetY);
  EXPECT_EQ(Record(0).m_OffsetX, before.m_OffsetX);
}

TEST_F(PlacementCommands, StatesFollowTheModeTheSelectionAndTheMouseMode) {
  ThreePictures();
  view_->State().m_Selection.clear();
  EXPECT_FALSE(router_.Update(cmd::kArrange).enabled);
  EXPECT_TRUE(router_.Update(cmd::kSelectAll).enabled);
  ASSERT_TRUE(router_.Execute(cmd::kSelectAll));
  EXPECT_EQ(view_->State().m_Selection, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(router_.Update(cmd::kArrange).enabled);

  ASSERT_TRUE(router_.Execute(cmd::kBarRotate));
  EXPECT_EQ(view_->State().m_MouseMode, 6);
  EXPECT_TRUE(router_.Update(cmd::kBarRotate).checked);
  EXPECT_FALSE(router_.Update(cmd::kBarScale).checked);
  ASSERT_TRUE(router_.Execute(cmd::kScale));  // the menu item of the same mode family
  EXPECT_EQ(view_->State().m_MouseMode, 5);
  EXPECT_TRUE(router_.Update(cmd::kBarScale).checked);
  ASSERT_TRUE(router_.Execute(cmd::kBarScale));  // again: off
  EXPECT_EQ(view_->State().m_MouseMode, 0);

  view_->State().m_Selection = {1};
  ASSERT_TRUE(router_.Execute(cmd::kInvertSelection));
  EXPECT_EQ(view_->State().m_Selection, (std::vector<int>{0, 2}));
  view_->Settings().PictureDrawMode = settings::kModeDirectory;
  EXPECT_FALSE(router_.Update(cmd::kArrange).enabled);
}

}  // namespace

// The folder-tree pane under a real display: picking its markers, texts and
// edge, expanding and collapsing by clicks, a folder removed while shown, a
// folder of 10,000 subfolders, the pop-up menu's states and the pane commands.
#include "view/ui/tree_pane.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "imaging/jpeg_writer.h"
#include "res/ids.h"
#include "settings/view_mode.h"
#include "view/folder_tree_rows.h"
#include "view/tree_menu_states.h"
#include "view/ui/gl_view_fixture.h"

namespace {

namespace cmd = res::cmd;
using view::MouseButton;

// Records the pop-up it was asked to show; chooses nothing.
class MenuEffects : public view::IViewEffects {
 public:
  void Invalidate() override {}
  void SetCapture(bool) override {}
  void SetCursor(view::CursorId) override {}
  int ShowPopupMenu(const view::PopupMenuStates& states, view::ClientPoint) override {
    shown.push_back(states);
    return 0;
  }
  void RunCommand(int) override {}
  void MessageBox(int) override {}
  void RefreshStatus() override {}
  void DragOutSelection() override {}
  void DropOnFolder(int, view::FolderDrop) override {}
  bool PointerOnMainWindow() override { return true; }
  std::vector<view::PopupMenuStates> shown;
};

class TreePane : public view_test::GlViewTest {
 protected:
  // The tree shown with one root instead of the desktop's: the picture
  // folder, holding a/ (with a/x/) and b/.
  void OneRoot() {
    ::mkdir((pics_ / "a").c_str(), 0755);
    ::mkdir((pics_ / "a/x").c_str(), 0755);
    ::mkdir((pics_ / "b").c_str(), 0755);
    view::ui::SceneParts& parts = view_->Scene();
    parts.roots_added = true;
    parts.tree.AddRoot(pics_.path(), view::RootKind::kDrive);
    ViewSettings& s = view_->Settings();
    s.m_PaneMode = view::kPaneTree;
    s.windowPoint1_x = 200;
    view_->State().m_Camera.SetPaneMargins(s.m_PaneMode, s.windowPoint1_x, s.windowPoint2_x);
  }
  // A client point on row `row`: its marker, or 30 pixels in for its text.
  view::ClientPoint Row(int row, int x = 3) { return {x, 16 * row + 6}; }
  const view::FolderTreeNode* Node(int i) { return view_->Scene().tree.Node(i); }
};

TEST_F(TreePane, PicksClicksAndAFolderGoneWhileShown) {
  ASSERT_TRUE(StartView([this] { OneRoot(); }));
  EXPECT_EQ(view::ui::PickTreeAt(*view_, Row(0)), 0);
  EXPECT_EQ(view::ui::PickTreeAt(*view_, Row(0, 30)), 1);
  EXPECT_EQ(view::ui::PickTreeAt(*view_, {198, 300}), view::kTreePickEdge);
  EXPECT_EQ(view::ui::PickTreeAt(*view_, Row(5, 30)), -1);
  EXPECT_EQ(view::ui::PickTreeAt(*view_, {300, 10}), -1);  // the main area

  view::ui::TreeNodeButtonDown(*view_, 0, MouseButton::kLeft);
  ASSERT_EQ(view_->Scene().tree.Count(), 3);
  EXPECT_EQ(Node(1)->m_Path, pics_ / "a/");
  EXPECT_EQ(view::ui::PickTreeAt(*view_, Row(2, 30)), 2 * 2 + 1);
  view_->Painter()->DrawScene(true);

  // b/ goes while the tree shows it: it does not expand, nothing breaks.
  std::filesystem::remove(pics_ / "b");
  view::ui::TreeNodeButtonDown(*view_, 2 * 2, MouseButton::kLeft);
  EXPECT_EQ(view_->Scene().tree.Count(), 3);
  view_->Painter()->DrawScene(true);

  // A double click on a/ expands it, another collapses it.
  view::ui::TreeDoubleClick(*view_, Row(1, 30));
  EXPECT_EQ(view_->Scene().tree.Count(), 4);
  view::ui::TreeDoubleClick(*view_, Row(1, 20));
  EXPECT_EQ(view_->Scene().tree.Count(), 3);
  // On the edge it hides both panes.
  view::ui::TreeDoubleClick(*view_, {198, 300});
  EXPECT_EQ(view_->Settings().m_PaneMode, 0);
  EXPECT_EQ(view_->State().m_Camera.m_MarginLeft, 0);
}

// A click on a folder's text imports its pictures and shows the folder view
// from its first one; a folder with nothing to import says so and stays empty.
TEST_F(TreePane, AFoldersTextOpensItInTheFolderView) {
  ASSERT_TRUE(StartView([this] { OneRoot(); }));
  const auto grey = [](int, unsigned char* row) {
    for (int x = 0; x < 16 * 3; ++x) row[x] = 128;
  };
  const std::vector<std::uint8_t> bytes = jpeg_writer::WriteRgbJpeg(16, 16, 90, grey);
  for (const char* name : {"a/1.jpg", "a/2.jpg"})
    pics_.Write(name, std::string(bytes.begin(), bytes.end()));
  view::ui::TreeNodeButtonDown(*view_, 0, MouseButton::kLeft);  // the root expands
  ASSERT_EQ(Node(1)->m_Path, pics_ / "a/");
  view_->State().m_Selection = {0};

  view::ui::TreeNodeButtonDown(*view_, 2 * 2 + 1, MouseButton::kLeft);  // b/: empty
  EXPECT_EQ(view_->Settings().PictureDrawMode, settings::kModeDirectory);
  EXPECT_EQ(view_->Db().GetRecordCount(), 0);

  view::ui::TreeNodeButtonDown(*view_, 1 * 2 + 1, MouseButton::kLeft);  // a/
  ASSERT_EQ(view_->Db().GetRecordCount(), 2);
  EXPECT_EQ(view_->Settings().PicStartIndex, 0);
  EXPECT_TRUE(view_->State().m_Selection.empty());
  view_->Painter()->DrawScene(true);
  EXPECT_EQ(view_->ListState().layout.cells.size(), 2u);
}

TEST_F(TreePane, AClickOnTheCanvasReachesTheTree) {
  ASSERT_TRUE(StartView([this] { OneRoot(); }));
  view_->Painter()->DrawScene(true);
  ClickCanvas(3, 6);  // the root's marker
  EXPECT_EQ(view_->Scene().tree.Count(), 3);
}

TEST_F(TreePane, TheRightButtonOpensTheMenuOfTheNode) {
  ASSERT_TRUE(StartView([this] { OneRoot(); }));
  view::ui::TreeNodeButtonDown(*view_, 0, MouseButton::kLeft);
  MenuEffects effects;
  view::ui::TreeNodeButtonDown(*view_, 2 * 1 + 1, MouseButton::kRight, &effects);
  ASSERT_EQ(effects.shown.size(), 1u);
  EXPECT_EQ(effects.shown[0].menu, view::kTreeMenu);
  EXPECT_EQ(effects.shown[0].submenu, view::kTreeFolderSubmenu);
  EXPECT_EQ(view_->State().m_TreeClickPath, pics_ / "a/");
  EXPECT_TRUE(Node(1)->m_Marked);
  EXPECT_TRUE(Node(0)->m_Marked);
  EXPECT_FALSE(view::ui::IsPlaylistNodeAt(*view_, 1));
}

TEST_F(TreePane, TenThousandFoldersDrawAndPickByTheRowsInView) {
  ASSERT_TRUE(StartView([this] { OneRoot(); }));
  ::mkdir((pics_ / "many").c_str(), 0755);
  for (int i = 0; i < 10000; ++i) ::mkdir((pics_ / ("many/" + std::to_string(100000 + i))).c_str(), 0755);
  view::ui::TreeNodeButtonDown(*view_, 0, MouseButton::kLeft);
  const int many = view_->Scene().tree.FindPath(pics_ / "many/");
  ASSERT_GE(many, 0);
  view::ui::TreeNodeButtonDown(*view_, 2 * many, MouseButton::kLeft);
  ASSERT_GE(view_->Scene().tree.Count(), 10000);
  view_->State().m_Camera.m_TreeScrollY = 16.0 * 9000;
  view_->Painter()->DrawScene(true);
  EXPECT_EQ(view::ui::PickTreeAt(*view_, {50, 6}), 2 * 9000 + 1);
}

TEST_F(TreePane, PaneCommandsSwitchThePanesAndShowTheirChecks) {
  ASSERT_TRUE(StartView([this] { OneRoot(); }));
  EXPECT_TRUE(router_.Update(cmd::kFolderTreePane).checked);
  ASSERT_TRUE(router_.Execute(cmd::kFolderTreePane));
  EXPECT_EQ(view_->Settings().m_PaneMode & view::kPaneTree, 0);
  EXPECT_FALSE(router_.Update(cmd::kFolderTreePane).checked);
  EXPECT_EQ(view_->State().m_Camera.m_MarginLeft, 0);
  ASSERT_TRUE(router_.Execute(cmd::kKeywordPane));
  EXPECT_TRUE(router_.Update(cmd::kKeywordPane).checked);
  EXPECT_GT(view_->State().m_Camera.m_MarginRight, 0);
  ASSERT_TRUE(router_.Execute(cmd::kNoPanes));
  EXPECT_EQ(view_->Settings().m_PaneMode, 0);
  EXPECT_FALSE(router_.Update(cmd::kKeywordPane).checked);
}

}  // namespace

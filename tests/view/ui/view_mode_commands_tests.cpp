// The view-mode commands as the menus reach them: through the router, with
// their check marks, and the frame title and the status panes following the
// switch in both languages.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "view/ui/view_fixture.h"

namespace {

namespace cmd = res::cmd;
using view_test::Bmp;

// The result is the MORVU_BIN value with a slash added, so it can be handed on as a folder prefix,
// or an empty string when the variable is unset. The null check has to come first, because
// building a std::string from a null pointer is undefined.
std::string BinFolder() {
  const char* bin = std::getenv("MORVU_BIN");
  return bin ? std::string(bin) + "/" : std::string();
}

struct Texts {
  std::string ja, en;
};

// Runs each test once per language. The bool parameter is true for English, and both the resources
// loaded in SetUp and the texts chosen by Pick follow it.
class ViewModeCommands : public view_test::PictureViewTest,
                         public ::testing::WithParamInterface<bool> {
 protected:
  // The base SetUp goes first because it resets the resources and loads the message strings; run
  // afterwards, it would undo the English module. The strings are loaded again once the module is
  // in, so that they come from it.
  void SetUp() override {
    PictureViewTest::SetUp();
    if (English()) {
      ASSERT_TRUE(res::LoadResourceModule(BinFolder())) << BinFolder();
      res::LoadMessageStrings();
    }
  }
  // Resources are process-wide, so they are reset and the strings reloaded here; otherwise an
  // English run would leave its texts to the next test.
  void TearDown() override {
    PictureViewTest::TearDown();
    res::ResetResourcesForTest();
    res::LoadMessageStrings();
  }
  static bool English() { return GetParam(); }
  // Returns a reference into its argument. With a braced temporary it is valid only to the end of
  // the full expression, so a caller that keeps the text must copy it into a std::string.
  static const std::string& Pick(const Texts& t) { return English() ? t.en : t.ja; }
};

INSTANTIATE_TEST_SUITE_P(Languages, ViewModeCommands, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Japanese"; });

TEST_P(ViewModeCommands, ASwitchThroughTheRouterSetsTitleStatusAndChecks) {
  ASSERT_TRUE(CreateView());
  pics_.Write("a.bmp", Bmp(1));
  pics_.Write("b.bmp", Bmp(2));
  ASSERT_TRUE(view_->ImportPaths({pics_ / "a.bmp", pics_ / "b.bmp"}, false));
  // After the import the status line rests on the idle text (after the time taken).
  const std::string idle = Pick({"待機", "Ready"});
  // Guards the next line: with a pane text shorter than the idle text the unsigned subtraction
  // would wrap and substr would throw.
  ASSERT_GE(host_.panes[0].size(), idle.size());
  EXPECT_EQ(host_.panes[0].substr(host_.panes[0].size() - idle.size()), idle);

  struct Case {
    int id;
    Texts title;
    Texts mode_pane;
    bool divide_enabled;  // the separator combo box takes input
  };
  const Case cases[] = {
      {cmd::kNewestView, {"新しい/降順ビュー - Morvu", "Newest first view - Morvu"},
       {"新しい/降順ビュー", "Newest first view"}, true},
      {cmd::kFolderView, {"ディレクトリビュー - Morvu", "Folder view - Morvu"},
       {"ディレクトリビュー", "Folder view"}, false},
      {cmd::kSearchView, {"検索ビュー - Morvu", "Search view - Morvu"}, {"検索ビュー", "Search view"},
       true},
      {cmd::kColourSimilarPrecise, {"カラー類似順ビュー - Morvu", "Colour similarity view - Morvu"},
       {"カラー類似順ビュー", "Colour similarity view"}, false},
      {cmd::kFreePlacementView, {"自由配置ビュー - Morvu", "Free placement view - Morvu"},
       {"自由配置ビュー", "Free placement view"}, false},
  };
  // The cases share one view and run in order, so each switch starts from the mode the case before
  // it left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(router_.Execute(c.id));
    // The precise colour command is exempt from the check-mark test, though its title and panes
    // are still compared.
    EXPECT_TRUE(router_.Update(c.id).checked || c.id == cmd::kColourSimilarPrecise);
    EXPECT_EQ(host_.title, Pick(c.title));
    EXPECT_EQ(host_.panes[0], Pick({"モード移行処理終了", "Mode switched"}));
    EXPECT_EQ(host_.panes[1], Pick(c.mode_pane));
    EXPECT_EQ(host_.panes[2], "1/2");  // the anchor alone is selected
    EXPECT_EQ(host_.divide_enabled, c.divide_enabled);
    EXPECT_EQ(host_.divide_kind, view_->Settings().ViewDivideMode);
  }
  // The loop ended in free placement, so the mark of the newest-first command must have gone
  // again.
  EXPECT_FALSE(router_.Update(cmd::kNewestView).checked);
  // A kind chosen by its command shows in the combo box.
  ASSERT_TRUE(router_.Execute(cmd::kNewestView));
  // Separators take input in the newest-first view, so the month command is given there; the host
  // must then be told kind 1 with the box enabled.
  ASSERT_TRUE(router_.Execute(cmd::kDivideMonth));
  EXPECT_EQ(host_.divide_kind, 1);
  EXPECT_TRUE(host_.divide_enabled);
  ASSERT_TRUE(router_.Execute(cmd::kFreePlacementView));
  EXPECT_TRUE(router_.Update(cmd::kColourSimilarView).enabled);

  // A long operation holds the view: the mode commands rest.
  view_->State().m_Busy = 1;
  // While m_Busy is set the command is both shown as disabled and refused by Execute, and the draw
  // mode stays at the 0 that free placement set.
  EXPECT_FALSE(router_.Update(cmd::kOldestView).enabled);
  EXPECT_FALSE(router_.Execute(cmd::kOldestView));
  EXPECT_EQ(view_->Settings().PictureDrawMode, 0);
  view_->State().m_Busy = 0;
}

// With nothing imported the switch still succeeds, but its message says there is nothing to show
// and the count reads 0/0. UpdateStatusLine then replaces that message with the import hint
// followed by the mouse hint of the current mode.
TEST_P(ViewModeCommands, AnEmptyCatalogueSaysSoAndTheHintFollowsTheMode) {
  ASSERT_TRUE(CreateView());
  ASSERT_TRUE(router_.Execute(cmd::kOldestView));
  EXPECT_EQ(host_.panes[0], Pick({"モード移行処理終了(データがありません)", "Mode switched (nothing to show)"}));
  EXPECT_EQ(host_.panes[2], "0/0");
  view_->UpdateStatusLine();
  EXPECT_EQ(host_.panes[0],
            Pick({"ひとつも画像が取り込まれていません→[ファイル]-[取り込み]かドラッグアンドドロップでファイルを取り込んでください /  右ドラッグでビュー移動",
                  "No pictures imported yet: import files with File > Import or by dropping them here /  Right drag to move the view"}));
  view_->SetFrameTitle(" ");
  EXPECT_EQ(host_.title, " ");
}

}  // namespace

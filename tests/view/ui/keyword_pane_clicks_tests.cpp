// The keyword pane's clicks over a small catalogue: which chips end up
// checked, which records selected, and what the "+" and "-" boxes write.
#include "view/ui/keyword_pane_clicks.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/picture_db_test_access.h"
#include "layouts/keyword_pane_layout.h"
#include "platform/temp_folder.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "settings/view_mode.h"

namespace view::ui {
namespace {

using layouts::ChipPickName;
using layouts::kPickBar;
using layouts::kPickMinus;
using layouts::kPickPlus;
using Ints = std::vector<int>;

// Records 0 "sea", 1 "sky", 2 "sea sky", all in view; chips "sea" and "sky".
class KeywordPaneClicks : public ::testing::Test {
 protected:
  void SetUp() override {
    res::ResetResourcesForTest();
    res::LoadMessageStrings();
    std::vector<catalog::DbRecord> records(3);
    records[0].m_Keywords = {"sea"};
    records[1].m_Keywords = {"sky"};
    records[2].m_Keywords = {"sea", "sky"};
    catalog::PictureDbTestAccess::SetRecords(db_, std::move(records));
    state_.m_VisibleItems = {0, 1, 2};
    palette_.AddNameAt("sea", 0, 0);
    palette_.AddNameAt("sky", 0, 16);
  }
  KeywordClick Down(int element, bool left = true, bool ctrl = false) {
    return KeywordPaneButtonDown(context_, element, left, ctrl);
  }
  Ints Checked() const {
    Ints out;
    for (int i = 0; i < palette_.Count(); ++i)
      if (palette_.IsSelected(i)) out.push_back(i);
    return out;
  }

  TempFolder folder_;
  catalog::CPictureDb db_;
  catalog::CKeywordPalette palette_{folder_.path()};
  view::ViewState state_;
  std::vector<std::string> status_;
  KeywordPaneContext context_{state_, db_, palette_,
                              [this](const std::string& t) { status_.push_back(t); }};
};

TEST_F(KeywordPaneClicks, BarsCheckChipsAndSelectTheirRecords) {
  Down(ChipPickName(1, kPickBar));
  EXPECT_EQ(Checked(), Ints({1}));
  EXPECT_EQ(state_.m_Selection, Ints({1, 2}));
  Down(ChipPickName(0, kPickBar), true, true);  // Ctrl adds a chip
  EXPECT_EQ(Checked(), Ints({0, 1}));
  // Record 2 carries both keywords and is selected once.
  EXPECT_EQ(state_.m_Selection, Ints({0, 2, 1}));
  Down(ChipPickName(0, kPickBar));  // a checked chip stays as it is
  EXPECT_EQ(Checked(), Ints({0, 1}));
  Down(ChipPickName(0, kPickBar), true, true);  // Ctrl on a checked chip
  EXPECT_EQ(Checked(), Ints({1}));
  Down(-1, true, true);  // the background with Ctrl keeps the checks
  EXPECT_EQ(Checked(), Ints({1}));
  Down(-1);
  EXPECT_TRUE(Checked().empty());
  EXPECT_TRUE(state_.m_Selection.empty());
}

TEST_F(KeywordPaneClicks, TheSinglePictureViewKeepsItsSelection) {
  state_.settings.PictureDrawMode = settings::kModeSinglePicture;
  state_.m_Selection = {2};
  Down(ChipPickName(0, kPickBar));
  EXPECT_EQ(Checked(), Ints({0}));
  EXPECT_EQ(state_.m_Selection, Ints({2}));
}

TEST_F(KeywordPaneClicks, PlusAndMinusWriteTheSelectedRecords) {
  state_.m_Selection = {0, 1};
  KeywordClick click = Down(ChipPickName(1, kPickPlus));
  EXPECT_EQ(db_.Records()[0].m_Keywords, std::vector<std::string>({"sea", "sky"}));
  EXPECT_EQ(db_.Records()[1].m_Keywords, std::vector<std::string>({"sky"}));  // had it
  EXPECT_EQ(state_.m_Selection, Ints({0, 1}));
  EXPECT_EQ(Checked(), Ints({0, 1}));  // the selection's keywords marked
  EXPECT_EQ(click.caption_record, -1);
  EXPECT_EQ(status_.size(), 2u);
  state_.m_Selection = {2};
  click = Down(ChipPickName(0, kPickMinus));
  EXPECT_EQ(db_.Records()[2].m_Keywords, std::vector<std::string>({"sky"}));
  EXPECT_EQ(click.caption_record, 2);
  // In the single-picture view the picture shown is the one written.
  state_.settings.PictureDrawMode = settings::kModeSinglePicture;
  state_.m_CurrentRecord = 1;
  state_.m_Selection.clear();
  Down(ChipPickName(0, kPickPlus));
  EXPECT_EQ(db_.Records()[1].m_Keywords, std::vector<std::string>({"sky", "sea"}));
  EXPECT_TRUE(state_.m_Selection.empty());
}

TEST_F(KeywordPaneClicks, ARightClickOnAChipOpensItsMenu) {
  const KeywordClick on_bar = Down(ChipPickName(1, kPickBar), false);
  EXPECT_TRUE(on_bar.chip_menu);
  EXPECT_EQ(on_bar.chip, 1);
  EXPECT_EQ(Checked(), Ints({1}));
  EXPECT_FALSE(Down(-1, false).chip_menu);  // the background's menu is the machine's
}

TEST_F(KeywordPaneClicks, ABandChecksOrTogglesItsChips) {
  palette_.SetSelected(0, 1);
  const Ints band = {ChipPickName(0, kPickPlus), ChipPickName(0, kPickBar),
                     ChipPickName(1, kPickBar), layouts::kPickHandle};
  CheckChipsInBand(context_, band, false);
  EXPECT_EQ(Checked(), Ints({0, 1}));
  CheckChipsInBand(context_, {ChipPickName(0, kPickBar)}, true);
  EXPECT_EQ(Checked(), Ints({1}));
  EXPECT_EQ(state_.m_Selection, Ints({1, 2}));
}

TEST_F(KeywordPaneClicks, CheckedChipsMoveToTheLeftEdge) {
  catalog::KeywordPaletteItem item;
  palette_.GetItem(1, item);
  item.m_X = 30;
  palette_.SetItem(1, item);
  palette_.SetSelected(1, 1);
  MoveCheckedChips(palette_, 5);
  palette_.GetItem(1, item);
  EXPECT_EQ(item.m_X, 0.0);
  EXPECT_EQ(item.m_Y, 21.0);
  palette_.GetItem(0, item);
  EXPECT_EQ(item.m_Y, 0.0);
}

}  // namespace
}  // namespace view::ui

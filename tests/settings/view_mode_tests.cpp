/*
 * Holds the view mode table against a second copy of its values, then checks the zoom spans and
 * numbers outside the table. FindViewMode takes a raw integer and returns null when there is no
 * row; ViewModeRow takes the enum and gives a reference, so it is used for known modes only. A
 * changed colour, order or name id has to be changed here as well.
 */
#include "settings/view_mode.h"

#include <gtest/gtest.h>

namespace settings {
namespace {

// One row per mode as the program shows and orders it; the name ids of the
// search and the colour-similarity view are not in mode order.
TEST(ViewModeTable, EachModeHasItsRow) {
  struct Case {
    int mode;
    int name_id;
    ModeOrder order;
    ModeScrollBars bars;
    ModeGroups groups;
    ModeColour clear;
  };
  // The name id cannot be computed: 62010 + mode holds for modes 0 to 5, but mode 6 has 62017,
  // mode 7 has 62016 and mode 8 has 62277.
  const Case cases[] = {
      {0,
       62010,
       ModeOrder::kPlacedTime,
       ModeScrollBars::kBoth,
       ModeGroups::kNone,
       {0.9f, 0.9f, 0.9f}},
      {1,
       62011,
       ModeOrder::kPlacedTime,
       ModeScrollBars::kNone,
       ModeGroups::kNone,
       {1.0f, 1.0f, 1.0f}},
      {2,
       62012,
       ModeOrder::kPath,
       ModeScrollBars::kVertical,
       ModeGroups::kFolder,
       {0.8f, 0.8f, 0.9f}},
      {3,
       62013,
       ModeOrder::kOpenCount,
       ModeScrollBars::kVertical,
       ModeGroups::kNone,
       {1.0f, 0.95f, 0.95f}},
      {4,
       62014,
       ModeOrder::kTimeDescending,
       ModeScrollBars::kVertical,
       ModeGroups::kSeparatorKind,
       {1.0f, 0.95f, 0.95f}},
      {5,
       62015,
       ModeOrder::kTimeAscending,
       ModeScrollBars::kVertical,
       ModeGroups::kSeparatorKind,
       {1.0f, 0.95f, 0.95f}},
      {6,
       62017,
       ModeOrder::kSearchMatches,
       ModeScrollBars::kVertical,
       ModeGroups::kSeparatorKind,
       {1.0f, 1.0f, 0.9f}},
      {7,
       62016,
       ModeOrder::kColourSimilarity,
       ModeScrollBars::kVertical,
       ModeGroups::kNone,
       {0.95f, 1.0f, 0.95f}},
      {8,
       62277,
       ModeOrder::kPlaylist,
       ModeScrollBars::kVertical,
       ModeGroups::kSeparatorKind,
       {0.9f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const ViewModeInfo* info = FindViewMode(c.mode);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->mode, c.mode);
    // Compares addresses: both lookups must lead to the same row, not to equal copies.
    EXPECT_EQ(&ViewModeRow(static_cast<ViewMode>(c.mode)), info);
    EXPECT_EQ(info->name_id, c.name_id);
    EXPECT_EQ(info->order, c.order);
    EXPECT_EQ(info->scroll_bars, c.bars);
    EXPECT_EQ(info->groups, c.groups);
    // Exact comparison of floats works as long as the table holds the same literals, with no
    // arithmetic in between.
    EXPECT_EQ(info->clear.r, c.clear.r);
    EXPECT_EQ(info->clear.g, c.clear.g);
    EXPECT_EQ(info->clear.b, c.clear.b);
    EXPECT_EQ(IsListMode(c.mode), c.mode >= 2);
  }
}

TEST(ViewModeTable, ZoomSliderSpans) {
  EXPECT_EQ(ViewModeRow(kModeFreePlacement).zoom_low, 0.1);
  EXPECT_EQ(ViewModeRow(kModeFreePlacement).zoom_high, 3.0);
  EXPECT_TRUE(ViewModeRow(kModeSinglePicture).zoom_relative_to_fit);
  // This span is relative to the fitted size, so just the ratio of its ends is fixed here.
  EXPECT_EQ(ViewModeRow(kModeSinglePicture).zoom_high / ViewModeRow(kModeSinglePicture).zoom_low,
            10.0);
  for (int mode = kModeDirectory; mode < kViewModeCount; ++mode) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(FindViewMode(mode)->zoom_low, 0.3);
    EXPECT_EQ(FindViewMode(mode)->zoom_high, 3.0);
    EXPECT_FALSE(FindViewMode(mode)->zoom_relative_to_fit);
  }
}

TEST(ViewModeTable, StoredModesOutOfRangeHaveNoRow) {
  // 9 is the first number after the last mode, 8. IsListMode needs an upper bound too, since a
  // bare test for 2 or more would accept 9 and 100.
  for (int stored : {-1, 9, 100}) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(FindViewMode(stored), nullptr);
    EXPECT_FALSE(IsListMode(stored));
  }
}

}  // namespace
}  // namespace settings

// Select all and invert by mode, and the placement bar's buttons.
#include "view/placement_commands.h"

#include <gtest/gtest.h>

#include "res/ids.h"
#include "settings/view_mode.h"

namespace view {
namespace {

TEST(PlacementSelection, InvertByModeAndSelection) {
  EXPECT_EQ(InvertSelection(settings::kModeSinglePicture, {1}, 4).message,
            res::msg::kPlacementNeedsFreeView);
  EXPECT_EQ(InvertSelection(settings::kModeFreePlacement, {}, 4).message,
            res::msg::kNothingSelected);
  const SelectionChange c = InvertSelection(settings::kModeDirectory, {3, 1, 7}, 5);
  EXPECT_EQ(c.message, 0);
  EXPECT_EQ(c.selection, (std::vector<int>{0, 2, 4}));
}

TEST(PlacementSelection, SelectAllByMode) {
  auto odd = [](int i) { return i % 2 == 1; };
  EXPECT_EQ(SelectAll(settings::kModeColourSimilar, 4, odd).message,
            res::msg::kCannotSelectAllHere);
  EXPECT_TRUE(SelectAll(settings::kModeColourSimilar, 4, odd).selection.empty());
  EXPECT_EQ(SelectAll(settings::kModeSearch, 4, odd).selection, (std::vector<int>{1, 3}));
  EXPECT_EQ(SelectAll(settings::kModePlaylist, 4, odd).selection, (std::vector<int>{1, 3}));
  EXPECT_EQ(SelectAll(settings::kModeFreePlacement, 3, odd).selection,
            (std::vector<int>{0, 1, 2}));
}

TEST(PlacementBar, ButtonsAndOthers) {
  EXPECT_EQ(PlacementButtonOperation(0), PlacementButton::kCopyMoveMode);
  EXPECT_EQ(PlacementButtonOperation(3), PlacementButton::kRotateMode);
  EXPECT_EQ(PlacementButtonOperation(10), PlacementButton::kGather);
  EXPECT_EQ(PlacementButtonOperation(11), PlacementButton::kScatter);
  EXPECT_EQ(PlacementButtonOperation(12), PlacementButton::kNone);
  EXPECT_EQ(PlacementButtonOperation(-1), PlacementButton::kNone);
}

}  // namespace
}  // namespace view

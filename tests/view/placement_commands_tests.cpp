// Select all and invert by mode, and the placement bar's buttons.
#include "view/placement_commands.h"

#include <gtest/gtest.h>

#include "res/ids.h"
#include "settings/view_mode.h"

namespace view {
namespace {

// The mode is judged before the selection: the single-picture view refuses with its own message
// even though item 0 or 1 could be inverted among four.
TEST(PlacementSelection, InvertByModeAndSelection) {
  EXPECT_EQ(InvertSelection(settings::kModeSinglePicture, {1}, 4).message,
            res::msg::kPlacementNeedsFreeView);
  EXPECT_EQ(InvertSelection(settings::kModeFreePlacement, {}, 4).message,
            res::msg::kNothingSelected);
  // The input may be unsorted and may hold stale indexes: of {3, 1, 7} among five items, 7 is
  // ignored, and the rest come back in ascending order.
  const SelectionChange c = InvertSelection(settings::kModeDirectory, {3, 1, 7}, 5);
  EXPECT_EQ(c.message, 0);
  EXPECT_EQ(c.selection, (std::vector<int>{0, 2, 4}));
}

TEST(PlacementSelection, SelectAllByMode) {
  // The predicate decides in the search and playlist views, which may show just a part of the
  // records. Free placement ignores it and takes every index below the count.
  auto odd = [](int i) { return i % 2 == 1; };
  EXPECT_EQ(SelectAll(settings::kModeColourSimilar, 4, odd).message,
            res::msg::kCannotSelectAllHere);
  // A refusal carries an empty selection beside its message, so a caller has to look at the
  // message before taking the selection over.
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
  // Indexes past the last button and below zero both give kNone, so a hit test that finds no
  // button can pass its result on unchecked.
  EXPECT_EQ(PlacementButtonOperation(12), PlacementButton::kNone);
  EXPECT_EQ(PlacementButtonOperation(-1), PlacementButton::kNone);
}


// Enabling takes both free placement and at least one selected item; the rows fail one condition
// at a time. The check mark depends on the mouse mode as well: 6 goes with the bar's rotate button
// and 7 with its depth button, while scale stays unchecked in mode 6.
TEST(PlacementCommandState, EnabledInFreePlacementWithSelectionModeButtonsChecked) {
  namespace cmd = res::cmd;
  struct Case {
    const char* name;
    int id, mode, selected, mouse_mode;
    bool enabled, checked;
  };
  const Case cases[] = {
      {"arrange with a selection", cmd::kArrange, settings::kModeFreePlacement, 2, 0, true, false},
      {"nothing selected", cmd::kArrange, settings::kModeFreePlacement, 0, 0, false, false},
      {"a list view", cmd::kLock, settings::kModeDirectory, 2, 0, false, false},
      {"the single picture", cmd::kBarGather, settings::kModeSinglePicture, 1, 0, false, false},
      {"bar rotate in rotate mode", cmd::kBarRotate, settings::kModeFreePlacement, 1, 6, true, true},
      {"bar scale in rotate mode", cmd::kBarScale, settings::kModeFreePlacement, 1, 6, true, false},
      {"bar depth in depth mode", cmd::kBarAdjustZOrder, settings::kModeFreePlacement, 1, 7, true,
       true},
      // The menu items of the modes carry no check mark.
      {"menu rotate in rotate mode", cmd::kRotate, settings::kModeFreePlacement, 1, 6, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const shell::CommandUi ui = PlacementCommandUi(c.id, c.mode, c.selected, c.mouse_mode);
    EXPECT_EQ(ui.enabled, c.enabled);
    EXPECT_EQ(ui.checked, c.checked);
  }
}

}  // namespace
}  // namespace view

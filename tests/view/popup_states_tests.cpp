/*
 * Checks which items of the background and item pop-up menus are checked, disabled or default for
 * a given view state. The first two tests compare the computed PopupMenuStates with tables of
 * expected command ids. The last one walks through modes, separator kinds and ratings and looks up
 * the ids in the real resource menu, so a command that is renumbered or moved to another sub-menu
 * shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "res/ids.h"
#include "res/resources.h"
#include "view/popup_states.h"

namespace view {
namespace {

bool In(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The inputs are the mode, whether details are shown, and the separator kind. A separator kind
// stays checked even where grouping is disabled, as in free placement with day separators; the
// unknown kind 999 checks none.
TEST(PopupStates, BackgroundMenuChecksTheModeAndTheSeparatorKind) {
  struct Case {
    std::string name;
    BackgroundMenuInputs in;
    std::vector<int> checked;
    bool grouping_enabled;
    bool new_note_enabled;
  };
  using namespace res::cmd;
  const std::vector<Case> cases = {
      {"free placement", {0, false, 2}, {kFreePlacementView, kDivideDay}, false, true},
      {"folder view with details",
       {2, true, 200},
       {kFolderView, kDetailReport, kDivideFolder},
       false,
       false},
      {"newest by week", {4, false, 3}, {kNewestView, kDivideWeek}, true, false},
      {"oldest by aspect", {5, false, 105}, {kOldestView, kDivideAspectRatio}, true, false},
      {"search by rating", {6, false, 100}, {kSearchView, kDivideRating}, true, false},
      {"colour order", {7, false, 999}, {kColourSimilarView}, false, false},
      {"playlist checks no mode", {8, false, 999}, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PopupMenuStates s = BackgroundMenuStates(c.in);
    EXPECT_EQ(s.menu, 165);
    EXPECT_EQ(s.submenu, 0);
    // The order in which the states list their ids carries no meaning, so both sides are sorted on
    // copies before they are compared.
    std::vector<int> checked = s.checked, expected = c.checked;
    std::sort(checked.begin(), checked.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(checked, expected);
    for (int id : {kDivideFolder, kDivideYear, kDivideMonth, kDivideWeek, kDivideDay, kDivideHour,
                   kDivideRating, kDivideFileSize, kDividePixelSize, kDivideFormat,
                   kDivideViewCount, kDivideAspectRatio}) {
      // Tested in both directions: a grouping item must be disabled where grouping is off and must
      // not be listed where it is on.
      EXPECT_EQ(In(s.disabled, id), !c.grouping_enabled) << id;
    }
    EXPECT_EQ(In(s.disabled, kNewNoteHere), !c.new_note_enabled);
  }
}

TEST(PopupStates, ItemMenuChecksTheRatingOfALoneSelection) {
  struct Case {
    std::string name;
    int mode, count, flags;
    int submenu;
    std::vector<int> checked;
  };
  using namespace res::cmd;
  // The rating sits above bit 0 of the flags, which is the lock: (5 << 1) | 1 = 11 still checks
  // five stars. Free placement uses sub-menu 2, the other modes here sub-menu 1.
  const std::vector<Case> cases = {
      {"free placement, none", 0, 1, 0, 2, {kRateNone}},
      {"list, three stars", 4, 1, 3 << 1, 1, {kRateThree}},
      {"single picture, five stars and locked", 1, 1, (5 << 1) | 1, 1, {kRateFive}},
      {"two selected, no check", 2, 2, 4 << 1, 1, {}},
      {"a rating past five checks nothing", 2, 1, 7 << 1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PopupMenuStates s = ItemMenuStates(c.mode, c.count, c.flags);
    EXPECT_EQ(s.submenu, c.submenu);
    EXPECT_EQ(s.checked, c.checked);
    EXPECT_EQ(s.default_item, kOpen);
    EXPECT_TRUE(s.disabled.empty());
  }
}

// Every item a state names is in the sub-menu it is shown on, and every item
// that can be checked is a check item there.
void CollectItems(const std::vector<res::MenuNode>& nodes, std::vector<const res::MenuNode*>& out) {
  // Nested pop-ups are flattened into one list, and nodes of other kinds are dropped. The pointers
  // lead into the given tree, so it has to outlive the list.
  for (const res::MenuNode& n : nodes) {
    if (n.kind == res::MenuNode::kPopup) {
      CollectItems(n.children, out);
    } else if (n.kind == res::MenuNode::kCommand) {
      out.push_back(&n);
    }
  }
}

void ExpectStatesFitTheMenu(const PopupMenuStates& s) {
  const std::vector<res::MenuNode>& top = res::Res().Menu(s.menu);
  // The cast turns a negative sub-menu into a huge number, so this one test covers both ends. It
  // has to stop the helper, because the index is used right after.
  ASSERT_LT(static_cast<std::size_t>(s.submenu), top.size());
  std::vector<const res::MenuNode*> items;
  CollectItems(top[s.submenu].children, items);
  auto find = [&](int id) -> const res::MenuNode* {
    for (const res::MenuNode* n : items) {
      if (n->command == id) return n;
    }
    return nullptr;
  };
  for (int id : s.checked) {
    const res::MenuNode* n = find(id);
    // Stops before a missing item is dereferenced for its check flag. An assertion in a helper
    // leaves the helper alone, so the calling test goes on with its next combination.
    ASSERT_NE(n, nullptr) << id;
    EXPECT_TRUE(n->check) << id;
  }
  for (int id : s.disabled) EXPECT_NE(find(id), nullptr) << id;
  if (s.default_item != 0) EXPECT_NE(find(s.default_item), nullptr);
}

TEST(PopupStates, EveryNamedItemIsInTheResourceMenu) {
  for (int mode = 0; mode < 9; ++mode) {
    SCOPED_TRACE(mode);
    for (int divide : {200, 0, 1, 3, 2, 4, 100, 101, 102, 103, 104, 105}) {
      ExpectStatesFitTheMenu(BackgroundMenuStates({mode, true, divide}));
    }
    for (int stars = 0; stars <= 5; ++stars) {
      // A count of one is needed for the rating item to be named at all; with more items selected
      // none is checked.
      ExpectStatesFitTheMenu(ItemMenuStates(mode, 1, stars << 1));
    }
  }
}

}  // namespace
}  // namespace view

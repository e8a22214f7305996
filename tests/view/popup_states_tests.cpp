#include "view/popup_states.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "res/ids.h"

namespace view {
namespace {

bool In(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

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
      {"folder view with details", {2, true, 200}, {kFolderView, kDetailReport, kDivideFolder},
       false, false},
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
    std::vector<int> checked = s.checked, expected = c.checked;
    std::sort(checked.begin(), checked.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(checked, expected);
    for (int id : {kDivideFolder, kDivideYear, kDivideMonth, kDivideWeek, kDivideDay, kDivideHour,
                   kDivideRating, kDivideFileSize, kDividePixelSize, kDivideFormat,
                   kDivideViewCount, kDivideAspectRatio}) {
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

}  // namespace
}  // namespace view

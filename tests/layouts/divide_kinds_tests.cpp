// The separator kinds: their commands and combo-box entries, and the views
// whose kind commands and combo box are enabled.
#include "layouts/divide_kinds.h"

#include <gtest/gtest.h>

#include "res/ids.h"

namespace layouts {
namespace {

namespace cmd = res::cmd;

// Checks the divide kind table against a hand-written list and the menu state against the view
// mode. Each row is looked up from its command, its code and its combo index, so all three lookups
// must agree; a kind added to the table needs a row here too, or the size check stops the test.
TEST(DivideKinds, CommandsAndComboEntriesMapBothWays) {
  struct Case {
    int code, command, combo;
  };
  const std::vector<Case> cases = {
      {0, 32987, 1},   {1, 32988, 2},   {2, 32989, 4},   {3, 32997, 3},
      {4, 32990, 5},   {100, 32991, 6}, {101, 32992, 8}, {102, 32993, 9},
      {103, 32994, 11}, {104, 32995, 7}, {105, 32996, 10}, {200, 33005, 0},
  };
  ASSERT_EQ(DivideKinds().size(), cases.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(DivideKindOfCommand(c.command), c.code);
    EXPECT_EQ(ComboIndexOfDivideKind(c.code), c.combo);
    EXPECT_EQ(DivideKindOfComboIndex(c.combo), c.code);
  }
  EXPECT_FALSE(DivideKindOfCommand(cmd::kImport).has_value());
  // 5 lies in the gap between codes 4 and 100; combo index 12 is one past the last entry, 11.
  EXPECT_FALSE(ComboIndexOfDivideKind(5).has_value());
  EXPECT_FALSE(DivideKindOfComboIndex(12).has_value());
  EXPECT_EQ(FindDivideKind(99), nullptr);
}

TEST(DivideKinds, EnabledInTheGroupedViewsAndCheckedForTheCurrentKind) {
  for (int mode = -1; mode <= 9; ++mode) {
    SCOPED_TRACE(mode);
    const bool grouped = mode == 4 || mode == 5 || mode == 6 || mode == 8;
    EXPECT_EQ(UsesDivideKind(mode), grouped);
    const shell::CommandUi day = DivideCommandState(cmd::kDivideDay, mode, kDivideDay);
    EXPECT_EQ(day.enabled, grouped);
    // The check mark follows the current kind alone, so it stays on even in modes where the
    // command is disabled.
    EXPECT_TRUE(day.checked);
    EXPECT_FALSE(DivideCommandState(cmd::kDivideFolder, mode, kDivideDay).checked);
  }
}

}  // namespace
}  // namespace layouts

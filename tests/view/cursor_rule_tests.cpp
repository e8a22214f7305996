/*
 * Pins the cursor shape chosen for combinations of mouse mode, view mode, the Ctrl key and
 * copy/move mode. CursorFor is called on plain values, so the table needs no window or real mouse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/cursor_rule.h"

namespace view {
namespace {

TEST(CursorRule, FollowsMouseModeViewModeAndKeys) {
  struct Case {
    std::string name;
    CursorInputs in;
    CursorId expected;
  };
  // The inputs stand in the order mouse mode, view mode, Ctrl, copy/move mode; rows that stop
  // early leave the rest at their defaults. The view mode matters for panning, where modes 0 and 1
  // give the free hand and 4 the list one, and for copy/move mode, which shows its cursor in mode
  // 0 but not in 4. Ctrl turns a file drag from move to copy.
  const std::vector<Case> cases = {
      {"idle", {0, 0, false, false}, CursorId::kArrow},
      {"copy/move mode in free placement", {0, 0, false, true}, CursorId::kCopyMoveMode},
      {"copy/move mode elsewhere", {0, 4, false, true}, CursorId::kArrow},
      {"pan in free placement", {1, 0}, CursorId::kPanFree},
      {"pan in the single picture", {1, 1}, CursorId::kPanFree},
      {"pan in a list", {1, 4}, CursorId::kPanList},
      {"tree scroll", {8, 0}, CursorId::kPanList},
      {"keyword scroll", {12, 2}, CursorId::kPanList},
      {"moving on the time axis", {2, 0}, CursorId::kArrow},
      {"band", {3, 0}, CursorId::kCross},
      {"scale", {5, 0}, CursorId::kScale},
      {"rotate", {6, 0}, CursorId::kRotate},
      {"depth", {7, 0}, CursorId::kDepth},
      {"tree edge", {9, 0}, CursorId::kSizeWE},
      {"keyword edge", {11, 5}, CursorId::kSizeWE},
      {"file drag, move", {10, 2, false}, CursorId::kDragMove},
      {"file drag, Ctrl copies", {10, 2, true}, CursorId::kDragCopy},
      {"smart move", {17, 0}, CursorId::kSmartMove},
      {"thumb drag", {15, 4}, CursorId::kArrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CursorFor(c.in), c.expected);
  }
}

}  // namespace
}  // namespace view

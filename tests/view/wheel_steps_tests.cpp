/*
 * Checks that WheelSteps turns raw wheel events into whole steps of 120, holding back fragments
 * until they add up and dropping repeats.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/wheel_steps.h"

namespace view {
namespace {

TEST(WheelSteps, WholeNotchesFromFragmentsWithoutRepeats) {
  struct Case {
    std::string name;
    std::vector<WheelEvent> events;
    std::vector<int> steps;
  };
  // An event holds the delta, the notch size, the horizontal flag and the time stamp. In the
  // remainder case 100 + 100 gives 120 and leaves 80, and 30 more makes 110, still short of a
  // step. Steps come out in units of 120 whatever the notch size: two 30s of 60 give 120.
  const std::vector<Case> cases = {
      {"notches pass through", {{120, 120, false, 1}, {-240, 120, false, 2}}, {120, -240}},
      {"fragments add up",
       {{40, 120, false, 1}, {40, 120, false, 2}, {50, 120, false, 3}},
       {0, 0, 120}},
      {"remainder kept",
       {{100, 120, false, 1}, {100, 120, false, 2}, {30, 120, false, 3}},
       {0, 120, 0}},
      {"a turn back starts afresh", {{100, 120, false, 1}, {-100, 120, false, 2}}, {0, 0}},
      {"horizontal and zero give nothing", {{120, 120, true, 1}, {0, 120, false, 2}}, {0, 0}},
      {"the same event twice counts once", {{120, 120, false, 5}, {120, 120, false, 5}}, {120, 0}},
      {"no time stamp, no repeat check", {{120, 120, false, 0}, {120, 120, false, 0}}, {120, 120}},
      {"another notch size", {{30, 60, false, 1}, {30, 60, false, 2}}, {0, 120}},
      {"a notch size of nothing counts as 120", {{120, 0, false, 1}}, {120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Remainder and last time stamp carry over between events, so each case needs a fresh object.
    WheelSteps w;
    std::vector<int> got;
    for (const WheelEvent& e : c.events) got.push_back(w.Feed(e));
    EXPECT_EQ(got, c.steps);
  }
}

}  // namespace
}  // namespace view

/*
 * Exercises a router that maps command numbers to handlers and state updaters held at route
 * levels. Register fills the entry for a level and command; Execute takes the first handler in
 * level order, asks the first updater whether the command is enabled, and runs the handler only if
 * it is. Update reports the same decision without running anything. The handlers leave their trace
 * in a log or a counter, which the tests compare with the calls made.
 */
#include "shell/command_router.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace shell {
namespace {

// Handlers capture a pointer to this Log and a copy of the name, so the Log must stay at its
// address for as long as one of them may run.
struct Log {
  std::vector<std::string> ran;
  CommandHandler Handler(std::string who) {
    return [this, who] { ran.push_back(who); };
  }
};

TEST(CommandRouting, TheFirstHandlerInRoutingOrderRuns) {
  CommandRouter router;
  Log log;
  // Registered out of order on purpose: the order is the levels', not the calls'.
  router.Register(RouteLevel::kApp, 32862, log.Handler("app"));
  router.Register(RouteLevel::kFrame, 32862, log.Handler("frame"));
  router.Register(RouteLevel::kView, 32862, log.Handler("view"));
  EXPECT_TRUE(router.Execute(32862));
  EXPECT_EQ(log.ran, std::vector<std::string>{"view"});
  RouteLevel level{};
  ASSERT_TRUE(router.HandlerLevel(32862, &level));
  EXPECT_EQ(level, RouteLevel::kView);

  // This level goes ahead of kView although it is registered last and after a command has already
  // run, so the routing order can't be frozen at the first Execute.
  router.Register(RouteLevel::kHost, 32862, log.Handler("host"));
  router.Execute(32862);
  EXPECT_EQ(log.ran.back(), "host");

  router.UnregisterLevel(RouteLevel::kHost);
  router.UnregisterLevel(RouteLevel::kView);
  router.Execute(32862);
  EXPECT_EQ(log.ran.back(), "frame");
}

TEST(CommandRouting, StatesFollowHandlersAndTheFirstUpdater) {
  struct Case {
    const char* name;
    bool handler;          // a handler at the frame
    int updater_level;     // -1 none, else the level of an updater
    CommandUi ui;          // what that updater sets
    CommandState expected;
  };
  const std::vector<Case> cases = {
      {"no handler, no updater: greyed", false, -1, {}, {false, false, false}},
      {"handler only: enabled, unchecked", true, -1, {}, {true, true, false}},
      {"updater enables, no handler: still greyed", false, 1, {true, true}, {false, false, true}},
      {"updater disables a handled command", true, 1, {false, false}, {true, false, false}},
      {"updater checks a handled command", true, 1, {true, true}, {true, true, true}},
      {"updater below the handler's level decides", true, 3, {false, true}, {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRouter router;
    if (c.handler) router.Register(RouteLevel::kFrame, 500, [] {});
    if (c.updater_level >= 0) {
      const CommandUi ui = c.ui;
      // The empty handler makes this entry an updater only: with updater_level 1 and no frame
      // handler, has_handler stays false and the command is greyed even though ui.enabled is true.
      router.Register(static_cast<RouteLevel>(c.updater_level), 500, {},
                      [ui](CommandUi& out) { out = ui; });
    }
    const CommandState s = router.Update(500);
    EXPECT_EQ(s.has_handler, c.expected.has_handler);
    EXPECT_EQ(s.enabled, c.expected.enabled);
    EXPECT_EQ(s.checked, c.expected.checked);
  }
}

TEST(CommandRouting, OnlyTheFirstUpdaterIsAsked) {
  CommandRouter router;
  int asked_frame = 0;
  router.Register(RouteLevel::kView, 7, [] {}, [](CommandUi& ui) { ui.checked = true; });
  router.Register(RouteLevel::kFrame, 7, [] {}, [&](CommandUi& ui) {
    ++asked_frame;
    ui.enabled = false;
  });
  const CommandState s = router.Update(7);
  // The view's updater sets only checked, so enabled keeps the true it started with; asking the
  // frame's updater as well would turn it false.
  EXPECT_TRUE(s.enabled);
  EXPECT_TRUE(s.checked);
  EXPECT_EQ(asked_frame, 0);
}

TEST(CommandGate, ADisabledOrUnhandledCommandNeverRuns) {
  CommandRouter router;
  int ran = 0;
  bool enabled = false;
  router.Register(RouteLevel::kView, 32852, [&] { ++ran; },
                  [&](CommandUi& ui) { ui.enabled = enabled; });
  EXPECT_FALSE(router.Execute(32852));
  EXPECT_EQ(ran, 0);
  // The updater reads this variable by reference and Execute asks it afresh, so the same
  // registration now lets the command through.
  enabled = true;
  EXPECT_TRUE(router.Execute(32852));
  EXPECT_EQ(ran, 1);
  // An updater elsewhere disables a command handled by the view.
  router.Register(RouteLevel::kHost, 32852, {}, [](CommandUi& ui) { ui.enabled = false; });
  EXPECT_FALSE(router.Execute(32852));
  EXPECT_EQ(ran, 1);
  // No handler anywhere: nothing runs, nothing breaks.
  EXPECT_FALSE(router.Execute(33039));
}

TEST(CommandGate, AHandlerMayRemoveItsOwnComponentWhileItRuns) {
  CommandRouter router;
  int ran = 0;
  router.Register(RouteLevel::kView, 1, [&] {
    // This drops the entry whose handler is running. The lambda still uses its captures below, so
    // the router has to keep the callable alive until it returns.
    router.UnregisterLevel(RouteLevel::kView);
    router.Register(RouteLevel::kView, 2, [&] { ++ran; });
    ++ran;
  });
  EXPECT_TRUE(router.Execute(1));
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(router.HasHandler(1));
  EXPECT_TRUE(router.Execute(2));
  EXPECT_EQ(ran, 2);
}

TEST(CommandRegistration, ReplacingAndRemovingEntries) {
  CommandRouter router;
  int which = 0;
  router.Register(RouteLevel::kFrame, 9, [&] { which = 1; });
  router.Register(RouteLevel::kFrame, 9, [&] { which = 2; });
  router.Execute(9);
  EXPECT_EQ(which, 2);
  router.Unregister(RouteLevel::kFrame, 9);
  EXPECT_FALSE(router.HasHandler(9));
  router.Unregister(RouteLevel::kFrame, 9);  // twice is harmless
  router.Register(RouteLevel::kFrame, 9, [&] { which = 3; });
  router.Register(RouteLevel::kFrame, 9, {}, {});  // both empty: removed
  EXPECT_FALSE(router.HasHandler(9));
  EXPECT_FALSE(router.Update(9).enabled);
}

}  // namespace
}  // namespace shell

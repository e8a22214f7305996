/*
 * Checks the two gates that decide whether periodic work may run: polling for Tulex and ticking
 * the thumbnail cache. Each gate is a plain function over a small state struct, and a second
 * function fills that struct from the ViewState plus facts the caller passes in. The gates are
 * tested from an idle state with one field changed at a time, and the filling functions
 * separately.
 */
#include "view/timer_rules.h"

#include <vector>

#include <gtest/gtest.h>

#include "view/view_state.h"

namespace view {
namespace {

TEST(TulexPoll, OnlyWhenCooperationIsOnTheViewIdleAndTheListThere) {
  struct Case {
    const char* what;
    TulexPollState state;
    bool poll;
  };
  const TulexPollState idle{true, false, false, 0, 0, true};
  // Copies the idle state and changes one field. Each refusing row therefore proves that its
  // condition alone is enough to stop the poll.
  auto with = [&](auto change) {
    TulexPollState s = idle;
    change(s);
    return s;
  };
  // Modes 0 and 4 allow the poll while mode 1 refuses it, so the rule is not simply that the mode
  // must be zero.
  const std::vector<Case> cases = {
      {"idle", idle, true},
      {"list view", with([](TulexPollState& s) { s.m_Mode = 4; }), true},
      {"cooperation off", with([](TulexPollState& s) { s.m_SupportTulex = false; }), false},
      {"slideshow", with([](TulexPollState& s) { s.m_Slideshow = true; }), false},
      {"busy", with([](TulexPollState& s) { s.m_Busy = true; }), false},
      {"mouse mode", with([](TulexPollState& s) { s.m_MouseMode = 3; }), false},
      {"single picture", with([](TulexPollState& s) { s.m_Mode = 1; }), false},
      {"no list", with([](TulexPollState& s) { s.m_ListExists = false; }), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShouldPollTulex(c.state), c.poll);
  }
}

TEST(TulexPoll, TheStateOfTheViewFillsTheGate) {
  ViewState state;
  state.settings.m_CHECK_SUPPORT_TULEX = 1;
  state.m_SlideshowRunning = 1;
  state.m_MouseMode = 7;
  state.settings.PictureDrawMode = 5;
  // Busy is not part of the ViewState set up here; it arrives as the second argument. The two mode
  // numbers differ, 7 and 5, so a mix-up between them would show.
  const TulexPollState s = TulexPollStateOf(state, true);
  EXPECT_TRUE(s.m_SupportTulex);
  EXPECT_TRUE(s.m_Slideshow);
  EXPECT_TRUE(s.m_Busy);
  EXPECT_EQ(s.m_MouseMode, 7);
  EXPECT_EQ(s.m_Mode, 5);
  EXPECT_FALSE(s.m_ListExists);  // asked of the list itself
}

TEST(CacheTick, OnlyWhileTheViewIdlesOverAnOpenCatalogue) {
  struct Case {
    const char* what;
    CacheTickState state;
    bool tick;
  };
  // Here the open catalogue takes the place of the cooperation switch and the list. The remaining
  // conditions are the same as for the poll.
  const CacheTickState idle{false, false, true, 0, 0};
  auto with = [&](auto change) {
    CacheTickState s = idle;
    change(s);
    return s;
  };
  const std::vector<Case> cases = {
      {"idle", idle, true},
      {"list view", with([](CacheTickState& s) { s.m_Mode = 8; }), true},
      {"slideshow", with([](CacheTickState& s) { s.m_Slideshow = true; }), false},
      {"busy", with([](CacheTickState& s) { s.m_Busy = true; }), false},
      {"catalogue not open", with([](CacheTickState& s) { s.m_Connected = false; }), false},
      {"mouse mode", with([](CacheTickState& s) { s.m_MouseMode = 1; }), false},
      {"single picture", with([](CacheTickState& s) { s.m_Mode = 1; }), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShouldTickCache(c.state), c.tick);
  }
  // Checks only how the state is copied over. With these values the gate itself would refuse the
  // tick.
  ViewState state;
  state.m_SlideshowRunning = 1;
  state.m_MouseMode = 3;
  state.settings.PictureDrawMode = 1;
  const CacheTickState s = CacheTickStateOf(state, true, true);
  EXPECT_TRUE(s.m_Slideshow && s.m_Busy && s.m_Connected);
  EXPECT_EQ(s.m_MouseMode, 3);
  EXPECT_EQ(s.m_Mode, 1);
}

}  // namespace
}  // namespace view

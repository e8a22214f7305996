/*
 * Checks the decisions behind a paint as plain values, with no window or GL context. PlanPaint
 * turns the state of the view into a paint kind, and says whether the pending transition is used
 * up, whether fades must be switched off and whether the scene may sort. KeepsLastFrame decides by
 * the same size limit whether a frame is worth keeping for a later fade. FadeTimeline and
 * ShrinkFrameAt then give the values of single animation frames from a time or a progress value.
 */
#include "view/paint_plan.h"

#include <vector>

#include <gtest/gtest.h>

namespace view {
namespace {

// A third paint of a 640 x 480 client with a 500 x 480 main area, T 1024,
// a fade pending.
PaintInput Due() {
  PaintInput in;
  in.gl_ready = true;
  in.fade_on = true;
  in.transition_pending = true;
  // Two is the smallest count that allows a transition; with 0 or 1 the plan is a plain paint.
  in.paint_count = 2;
  in.client_w = 640;
  in.client_h = 480;
  in.view_w = 500;
  in.view_h = 480;
  in.texture_size = 1024;
  return in;
}

TEST(PaintPlan, WhatAPaintDoes) {
  struct Case {
    const char* what;
    PaintInput in;
    PaintKind kind;
    // Stays false when nothing is painted, so the transition waits for a later paint. A plain
    // paint that replaces a transition does use it up.
    bool consume;
    // Set only when the area to be copied is larger than the texture, not when a size is zero.
    bool fade_off;
  };
  auto with = [](auto change) {
    PaintInput in = Due();
    change(in);
    return in;
  };
  // A shrink that is allowed: in mode 4 the target must lie from pic_start to pic_start +
  // items_on_screen, both included. Here that is 10 to 30, so 9 and 31 fall back to a plain paint.
  auto shrink = [&](auto change) {
    return with([&](PaintInput& in) {
      in.shrink = true;
      in.mode = 4;
      in.pic_start = 10;
      in.items_on_screen = 20;
      in.shrink_record = 15;
      change(in);
    });
  };
  // Each row changes the baseline just enough to reach one rule. The texture limit is inclusive:
  // 1024 still fades, 1025 does not. A cross-fade is measured by the client and a shrink by the
  // main area, which is why a view width of 2000 is refused although the client's 900 would fit. A
  // missing texture gives a plain paint but leaves fades on, so it is not treated as a client that
  // is too large.
  const std::vector<Case> cases = {
      {"cross-fade", Due(), PaintKind::kCrossFade, true, false},
      {"GL not ready", with([](PaintInput& in) { in.gl_ready = false; }), PaintKind::kNothing, false, false},
      {"picture loading", with([](PaintInput& in) { in.loader_done = false; }), PaintKind::kNothing, false, false},
      {"credits", with([](PaintInput& in) { in.credits_running = true; }), PaintKind::kNothing, false, false},
      {"first paint", with([](PaintInput& in) { in.paint_count = 0; }), PaintKind::kPlain, true, false},
      {"second paint", with([](PaintInput& in) { in.paint_count = 1; }), PaintKind::kPlain, true, false},
      {"fade off", with([](PaintInput& in) { in.fade_on = false; }), PaintKind::kPlain, true, false},
      {"nothing pending", with([](PaintInput& in) { in.transition_pending = false; }), PaintKind::kPlain, false, false},
      {"client as wide as T", with([](PaintInput& in) { in.client_w = 1024; }), PaintKind::kCrossFade, true, false},
      {"client wider than T", with([](PaintInput& in) { in.client_w = 1025; }), PaintKind::kPlain, true, true},
      {"client taller than T", with([](PaintInput& in) { in.client_h = 1100; }), PaintKind::kPlain, true, true},
      {"zero-sized client", with([](PaintInput& in) { in.client_w = 0; in.client_h = 0; }), PaintKind::kPlain, true, false},
      {"no texture", with([](PaintInput& in) { in.texture_size = 0; }), PaintKind::kPlain, true, false},
      {"shrink in range", shrink([](PaintInput&) {}), PaintKind::kShrink, true, false},
      {"shrink to the last shown item", shrink([](PaintInput& in) { in.shrink_record = 30; }), PaintKind::kShrink, true, false},
      {"shrink below the shown items", shrink([](PaintInput& in) { in.shrink_record = 9; }), PaintKind::kPlain, true, false},
      {"shrink above the shown items", shrink([](PaintInput& in) { in.shrink_record = 31; }), PaintKind::kPlain, true, false},
      {"shrink in free placement ignores the list range", shrink([](PaintInput& in) { in.mode = 0; in.shrink_record = 99; }), PaintKind::kShrink, true, false},
      {"shrink with a main area wider than T", shrink([](PaintInput& in) { in.view_w = 2000; in.client_w = 900; }), PaintKind::kPlain, true, true},
      {"shrink without a main area", shrink([](PaintInput& in) { in.view_w = 0; }), PaintKind::kPlain, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PaintPlan p = PlanPaint(c.in);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.consume_pending, c.consume);
    EXPECT_EQ(p.fade_off, c.fade_off);
  }
}

// The busy flag alone decides this, whether or not a transition is pending.
TEST(PaintPlan, TheSceneNeverSortsWhileALongOperationRuns) {
  PaintInput in = Due();
  EXPECT_TRUE(PlanPaint(in).may_sort);
  in.busy = true;
  EXPECT_FALSE(PlanPaint(in).may_sort);
  in.transition_pending = false;
  EXPECT_FALSE(PlanPaint(in).may_sort);
}

// Both sides may equal the texture size. A zero side or a zero texture means there is nothing to
// keep.
TEST(PaintPlan, TheLastFrameIsKeptOnlyWhileFadesAreOnAndTheClientFits) {
  EXPECT_TRUE(KeepsLastFrame(true, 640, 480, 1024));
  EXPECT_TRUE(KeepsLastFrame(true, 1024, 1024, 1024));
  EXPECT_FALSE(KeepsLastFrame(false, 640, 480, 1024));
  EXPECT_FALSE(KeepsLastFrame(true, 1025, 480, 1024));
  EXPECT_FALSE(KeepsLastFrame(true, 0, 480, 1024));
  EXPECT_FALSE(KeepsLastFrame(true, 640, 480, 0));
}

// The extent is the used share of the texture, 512 / 2048 = 0.25; the zero case avoids a division
// by zero.
TEST(PaintPlan, TextureExtentWithoutATextureIsZero) {
  EXPECT_DOUBLE_EQ(TextureExtent(512, 2048), 0.25);
  EXPECT_DOUBLE_EQ(TextureExtent(512, 0), 0.0);
}

// Alpha is 1 - elapsed / duration: at 1150 that is 1 - 150 / 200 = 0.25. The end is exclusive, so
// at exactly 1200 there is no value and the fade is over.
TEST(FadeTimeline, TheOldScreenFadesOutOverTheFadeTime) {
  const FadeTimeline fade(1000, 200);
  EXPECT_DOUBLE_EQ(*fade.OldScreenAlpha(1000), 1.0);
  EXPECT_DOUBLE_EQ(*fade.OldScreenAlpha(1100), 0.5);
  EXPECT_DOUBLE_EQ(*fade.OldScreenAlpha(1150), 0.25);
  EXPECT_FALSE(fade.OldScreenAlpha(1200).has_value());
  EXPECT_FALSE(fade.OldScreenAlpha(5000).has_value());
  // A clock that reads earlier than the start counts as the start.
  EXPECT_DOUBLE_EQ(*fade.OldScreenAlpha(900), 1.0);
}

// Zero and negative durations give no value even at the starting instant, so no division by the
// duration takes place.
TEST(FadeTimeline, AFadeTimeOfZeroDrawsNoIntermediateFrame) {
  EXPECT_FALSE(FadeTimeline(1000, 0).OldScreenAlpha(1000).has_value());
  EXPECT_FALSE(FadeTimeline(1000, -5).OldScreenAlpha(1000).has_value());
}

// The first argument runs down from 1 and serves as both scale and alpha. The position is target +
// (start - target) * s: at 0.25, x is 20 - 10 * 0.25 = 17.5 and y is -2 + 4 * 0.25 = -1.
TEST(ShrinkFrame, TravelsFromTheMiddleToTheTargetWhileItShrinks) {
  const ShrinkFrame start = ShrinkFrameAt(1.0, 10.0, 2.0, 20.0, -2.0);
  EXPECT_DOUBLE_EQ(start.x, 10.0);
  EXPECT_DOUBLE_EQ(start.y, 2.0);
  EXPECT_DOUBLE_EQ(start.scale, 1.0);
  const ShrinkFrame mid = ShrinkFrameAt(0.25, 10.0, 2.0, 20.0, -2.0);
  EXPECT_DOUBLE_EQ(mid.x, 17.5);
  EXPECT_DOUBLE_EQ(mid.y, -1.0);
  EXPECT_DOUBLE_EQ(mid.scale, 0.25);
  EXPECT_DOUBLE_EQ(mid.alpha, 0.25);
}

}  // namespace
}  // namespace view

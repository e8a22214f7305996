// The paint decision and the transition numbers (see paint_plan.h).
#include "view/paint_plan.h"

#include <chrono>

#include "settings/view_mode.h"

namespace view {
namespace {

bool Exceeds(int size, int texture_size) { return size > texture_size; }

PaintPlan Plain(bool consume, bool fade_off, bool may_sort) {
  PaintPlan p;
  p.kind = PaintKind::kPlain;
  p.consume_pending = consume;
  p.fade_off = fade_off;
  p.may_sort = may_sort;
  return p;
}

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

// The tests run from cheapest refusal to full transition, and every fallback is a plain frame. A
// pending transition is used up even when it cannot run, so it does not start late on a later
// paint. Only a screen too large for the texture also switches fading off.
PaintPlan PlanPaint(const PaintInput& in) {
  if (!in.gl_ready || !in.loader_done || in.credits_running) return PaintPlan{};
  const bool may_sort = !in.busy;
  if (!in.fade_on || !in.transition_pending || in.paint_count < 2)
    return Plain(in.transition_pending, false, may_sort);
  if (in.client_w <= 0 || in.client_h <= 0 || in.texture_size <= 0)
    return Plain(true, false, may_sort);
  const int t = in.texture_size;
  if (in.shrink) {
    // Free placement has no first shown item, so the range test applies to the other modes only.
    const bool list_mode = in.mode != settings::kModeFreePlacement;
    if (list_mode && (in.shrink_record < in.pic_start ||
                      in.shrink_record > in.pic_start + in.items_on_screen))
      return Plain(true, false, may_sort);
    if (Exceeds(in.view_w, t) || Exceeds(in.view_h, t) || Exceeds(in.client_w, t) ||
        Exceeds(in.client_h, t))
      return Plain(true, true, may_sort);
    if (in.view_w <= 0 || in.view_h <= 0) return Plain(true, false, may_sort);
    // Starts from the plain plan so that consume_pending and may_sort are carried over; only the
    // kind differs.
    PaintPlan p = Plain(true, false, may_sort);
    p.kind = PaintKind::kShrink;
    return p;
  }
  if (Exceeds(in.client_w, t) || Exceeds(in.client_h, t)) return Plain(true, true, may_sort);
  PaintPlan p = Plain(true, false, may_sort);
  p.kind = PaintKind::kCrossFade;
  return p;
}

bool KeepsLastFrame(bool fade_on, int client_w, int client_h, int texture_size) {
  // The size test also covers a missing texture: a positive client size cannot fit into 0.
  return fade_on && client_w > 0 && client_h > 0 && client_w <= texture_size &&
         client_h <= texture_size;
}

double TextureExtent(int pixels, int texture_size) {
  // The cast prevents integer division: 800 pixels in a texture of 1024 give 0.78125, not 0.
  return texture_size > 0 ? static_cast<double>(pixels) / texture_size : 0.0;
}

MsClock SteadyMsClock() {
  // A steady clock does not jump when the system time is changed, so a running fade keeps its
  // pace.
  return [] {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  };
}

FadeTimeline::FadeTimeline(std::uint64_t start_ms, int fade_ms) : m_Start(start_ms), m_Fade(fade_ms) {}

std::optional<double> FadeTimeline::OldScreenAlpha(std::uint64_t now_ms) const {
  // The sign is tested before the cast, which would turn a negative time into a huge one. Start
  // 1000 and fade 400 give 0.75 at 1100 and empty from 1400 on.
  if (m_Fade <= 0 || now_ms >= m_Start + static_cast<std::uint64_t>(m_Fade)) return std::nullopt;
  // The times are unsigned, so a `now_ms` before the start would wrap on subtraction; it counts as
  // no time passed.
  const double passed = now_ms > m_Start ? static_cast<double>(now_ms - m_Start) : 0.0;
  return 1.0 - passed / m_Fade;
}

ShrinkFrame ShrinkFrameAt(double h, double centre_x, double centre_y, double target_x,
                          double target_y) {
  ShrinkFrame f;
  // h falls from 1 to 0, so the path runs on 1 - h. With h = 0.25, centre 400 and target 100, x is
  // 175.
  f.x = Lerp(centre_x, target_x, 1.0 - h);
  f.y = Lerp(centre_y, target_y, 1.0 - h);
  f.scale = h;
  f.alpha = h;
  return f;
}

}  // namespace view

// What one paint of the view does: nothing (GL not ready, a picture loading,
// the credits drawing their own frames), a plain frame, or a screen transition
// (a cross-fade of the whole client, or the shrink of the old main area toward
// the item the single-picture view returns to), and the numbers each frame of
// a transition draws with. Sizes are device pixels; T is the texture size.
// The first two plain paints of a run never fade, and a screen larger than T
// turns the fade setting off for good.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace view {

struct PaintInput {
  bool gl_ready = false;
  bool loader_done = true;
  bool credits_running = false;
  bool busy = false;  // a long operation runs
  bool fade_on = false;  // m_CHECK_FADE_EFFECT
  bool transition_pending = false;
  bool shrink = false;  // the pending transition is a shrink
  int paint_count = 0;  // plain frames drawn so far
  int mode = 0;
  int client_w = 0, client_h = 0;
  int view_w = 0, view_h = 0;  // the main area
  int texture_size = 0;
  int shrink_record = -1;
  int pic_start = 0;  // first item a list mode shows
  int items_on_screen = 0;
};

enum class PaintKind { kNothing, kPlain, kCrossFade, kShrink };

struct PaintPlan {
  PaintKind kind = PaintKind::kNothing;
  // The pending transition is used up, whether or not it can run.
  bool consume_pending = false;
  // The fade setting is switched off (the screen is larger than T).
  bool fade_off = false;
  // The scene may re-sort its records; never while a long operation runs.
  bool may_sort = false;
};

PaintPlan PlanPaint(const PaintInput& in);

// Whether a resting frame is copied into the last-frame texture before its
// swap: while fades are on and the client fits into T.
bool KeepsLastFrame(bool fade_on, int client_w, int client_h, int texture_size);

// A texture coordinate of `pixels` in a texture of size T; 0 without a texture.
double TextureExtent(int pixels, int texture_size);

// Milliseconds of a steady clock; tests hand in their own.
using MsClock = std::function<std::uint64_t()>;
MsClock SteadyMsClock();

// The course of one transition over `fade_ms` milliseconds from `start_ms`.
class FadeTimeline {
 public:
  FadeTimeline(std::uint64_t start_ms, int fade_ms);
  // The old screen's opacity at `now_ms`, 1 at the start falling to 0; empty
  // once the time is over (at once for a fade time of 0 or less).
  std::optional<double> OldScreenAlpha(std::uint64_t now_ms) const;

 private:
  std::uint64_t m_Start;
  int m_Fade;
};

// One frame of the shrink: the old main area, scaled by its opacity h, drawn
// round a point travelling from the middle of the view to the target.
struct ShrinkFrame {
  double x = 0.0, y = 0.0;
  double scale = 1.0;
  double alpha = 1.0;
};
ShrinkFrame ShrinkFrameAt(double h, double centre_x, double centre_y, double target_x,
                          double target_y);

}  // namespace view

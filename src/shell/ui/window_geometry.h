// Where a top-level window is, as the X server and the window manager see it,
// and a request that brings it to a wanted place once the window manager has
// framed it. The outer rectangle is the window with the manager's frame (its
// _NET_FRAME_EXTENTS); without a window manager the frame is empty. The inner
// origin is the top-left corner of the window's own area, inside the frame.
// Moves go through the window manager as ordinary requests (north-west
// gravity: a position names the frame's top-left corner).
#pragma once

#include <functional>
#include <optional>

#include <wx/gdicmn.h>
#include <wx/timer.h>

class wxTopLevelWindow;
typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;

namespace shell::ui {

// The widths of the window manager's frame on each side.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// The frame around the window: empty without a window manager; nullopt while
// a window manager runs but has not framed the window yet (or the window is
// not mapped).
std::optional<FrameExtents> WindowFrameExtents(const wxTopLevelWindow& window);
// The outer rectangle on the screen; nullopt while the frame is not known.
std::optional<wxRect> OuterRect(const wxTopLevelWindow& window);
// The inner area's top-left corner on the screen; nullopt while unmapped.
std::optional<wxPoint> InnerOrigin(const wxTopLevelWindow& window);

// Calls back after each configure event of the window (its place or size as
// the X server reports it has changed), while the watch lives; the window must
// outlive it.
class ConfigureWatch {
 public:
  ConfigureWatch(wxTopLevelWindow& window, std::function<void()> changed);
  ~ConfigureWatch();
  ConfigureWatch(const ConfigureWatch&) = delete;
  ConfigureWatch& operator=(const ConfigureWatch&) = delete;

 private:
  static int OnConfigure(GtkWidget* widget, GdkEvent* event, void* self);

  GtkWidget* widget_ = nullptr;
  unsigned long handler_ = 0;
  std::function<void()> changed_;
};

// Brings a window to a wanted outer rectangle or inner origin: asked at once
// (as well as anything is known before the window is framed), then once more,
// from a short timer, when the window manager has framed the window. The
// request ends when the window is there, or a moment after that second ask
// (the window manager may keep it elsewhere), or when the window was not
// framed within a few seconds; moves and sizes from then on are the user's.
class PlacementRequest {
 public:
  explicit PlacementRequest(wxTopLevelWindow& window);
  ~PlacementRequest();
  PlacementRequest(const PlacementRequest&) = delete;
  PlacementRequest& operator=(const PlacementRequest&) = delete;

  void RequestOuterRect(const wxRect& rect);
  void RequestInnerOrigin(const wxPoint& origin);
  // True from a request until the window is there or the tries are used up.
  bool Pending() const { return pending_; }
  // Called once when a request has ended (whether the window got there or not).
  void OnSettled(std::function<void()> settled) { settled_ = std::move(settled); }

 private:
  void Start();
  void Apply();
  bool Arrived() const;
  void OnTick(wxTimerEvent& event);

  wxTopLevelWindow& window_;
  wxTimer timer_;
  std::optional<wxRect> outer_;
  std::optional<wxPoint> inner_;
  bool pending_ = false;
  int ticks_ = 0;
  bool framed_ = false;  // asked with the frame known
  std::function<void()> settled_;
};

}  // namespace shell::ui

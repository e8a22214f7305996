// Window places through GDK (see window_geometry.h).
#include "shell/ui/window_geometry.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>

#include <wx/toplevel.h>

namespace shell::ui {

namespace {

// How often a pending request looks at the window, how long it waits for the
// window manager to frame the window, and how long for the window to get
// there once asked with the frame known.
constexpr int kTickMs = 50;
constexpr int kMaxTicksUnframed = 60;
constexpr int kMaxTicksFramed = 10;

GdkWindow* MappedGdkWindow(const wxTopLevelWindow& window) {
  GtkWidget* widget = window.GetHandle();
  if (widget == nullptr || !gtk_widget_get_mapped(widget)) return nullptr;
  return gtk_widget_get_window(widget);
}

bool WindowManagerFrames(GdkWindow* gdk_window) {
#ifdef GDK_WINDOWING_X11
  if (!GDK_IS_X11_DISPLAY(gdk_window_get_display(gdk_window))) return false;
  return gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(gdk_window),
                                             gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"));
#else
  (void)gdk_window;
  return false;
#endif
}

}  // namespace

std::optional<FrameExtents> WindowFrameExtents(const wxTopLevelWindow& window) {
  GdkWindow* gdk_window = MappedGdkWindow(window);
  if (gdk_window == nullptr) return std::nullopt;
  if (!WindowManagerFrames(gdk_window)) return FrameExtents{};
  // The window manager sets the property once it has framed the window; the
  // length asked for is in bytes, four 32-bit values.
  GdkAtom type = nullptr;
  gint format = 0, length = 0;
  guchar* data = nullptr;
  if (!gdk_property_get(gdk_window, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                        gdk_atom_intern_static_string("CARDINAL"), 0, 16, FALSE, &type, &format,
                        &length, &data))
    return std::nullopt;
  std::optional<FrameExtents> extents;
  // Format-32 properties arrive as an array of longs.
  if (format == 32 && length >= static_cast<gint>(4 * sizeof(long))) {
    const long* v = reinterpret_cast<const long*>(data);
    extents = FrameExtents{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                           static_cast<int>(v[3])};
  }
  g_free(data);
  return extents;
}

std::optional<wxPoint> InnerOrigin(const wxTopLevelWindow& window) {
  GdkWindow* gdk_window = MappedGdkWindow(window);
  if (gdk_window == nullptr) return std::nullopt;
  int x = 0, y = 0;
  gdk_window_get_origin(gdk_window, &x, &y);
  return wxPoint(x, y);
}

std::optional<wxRect> OuterRect(const wxTopLevelWindow& window) {
  const std::optional<FrameExtents> extents = WindowFrameExtents(window);
  const std::optional<wxPoint> inner = InnerOrigin(window);
  if (!extents || !inner) return std::nullopt;
  GdkWindow* gdk_window = MappedGdkWindow(window);
  return wxRect(inner->x - extents->left, inner->y - extents->top,
                gdk_window_get_width(gdk_window) + extents->left + extents->right,
                gdk_window_get_height(gdk_window) + extents->top + extents->bottom);
}

// ---- ConfigureWatch ---------------------------------------------------------------------

ConfigureWatch::ConfigureWatch(wxTopLevelWindow& window, std::function<void()> changed)
    : widget_(window.GetHandle()), changed_(std::move(changed)) {
  if (widget_ != nullptr)
    handler_ = g_signal_connect(widget_, "configure-event", G_CALLBACK(OnConfigure), this);
}

ConfigureWatch::~ConfigureWatch() {
  if (handler_ != 0 && g_signal_handler_is_connected(widget_, handler_))
    g_signal_handler_disconnect(widget_, handler_);
}

int ConfigureWatch::OnConfigure(GtkWidget*, GdkEvent*, void* self) {
  static_cast<ConfigureWatch*>(self)->changed_();
  return FALSE;  // the toolkit's own handling goes on
}

// ---- PlacementRequest ---------------------------------------------------------------------

PlacementRequest::PlacementRequest(wxTopLevelWindow& window) : window_(window) {
  timer_.Bind(wxEVT_TIMER, &PlacementRequest::OnTick, this);
}

PlacementRequest::~PlacementRequest() { timer_.Stop(); }

void PlacementRequest::RequestOuterRect(const wxRect& rect) {
  outer_ = rect;
  inner_.reset();
  Start();
}

void PlacementRequest::RequestInnerOrigin(const wxPoint& origin) {
  inner_ = origin;
  outer_.reset();
  Start();
}

void PlacementRequest::Start() {
  pending_ = true;
  ticks_ = 0;
  framed_ = false;
  Apply();
  timer_.Start(kTickMs);
}

void PlacementRequest::Apply() {
  const std::optional<FrameExtents> extents = WindowFrameExtents(window_);
  GtkWindow* gtk_window = GTK_WINDOW(window_.GetHandle());
  if (!extents || gtk_window == nullptr) {
    // Not framed yet: the toolkit's own estimate of the frame for now.
    if (outer_) window_.SetSize(*outer_);
    if (inner_) window_.Move(*inner_);
    return;
  }
  if (outer_) {
    gtk_window_resize(gtk_window, std::max(1, outer_->width - extents->left - extents->right),
                      std::max(1, outer_->height - extents->top - extents->bottom));
    gtk_window_move(gtk_window, outer_->x, outer_->y);
  }
  if (inner_) gtk_window_move(gtk_window, inner_->x - extents->left, inner_->y - extents->top);
}

bool PlacementRequest::Arrived() const {
  if (outer_) return OuterRect(window_) == outer_;
  if (inner_) return InnerOrigin(window_) == inner_;
  return true;
}

void PlacementRequest::OnTick(wxTimerEvent&) {
  ++ticks_;
  bool done = Arrived();
  if (!done && !framed_) {
    // Asked once more, exactly, when the window manager has framed the window.
    if (WindowFrameExtents(window_)) {
      framed_ = true;
      ticks_ = 0;
      Apply();
    } else {
      done = ticks_ >= kMaxTicksUnframed;
    }
  } else if (!done) {
    // A window manager that keeps the window elsewhere has the last word.
    done = ticks_ >= kMaxTicksFramed;
  }
  if (!done) return;
  timer_.Stop();
  pending_ = false;
  if (settled_) settled_();
}

}  // namespace shell::ui

// The view's scroll bars (see view_scroll_bars.h).
#include "view/view_scroll_bars.h"

#include "settings/view_mode.h"
#include "view/mouse_machine.h"

namespace view {
namespace {

// Writes the range alone; the bar's other members, such as m_Horizontal, keep their values.
void SetBar(layouts::CGLScrollBar& bar, const ScrollBarRange& range) {
  bar.m_Visible = range.visible;
  bar.m_Min = range.minimum;
  bar.m_Max = range.maximum;
  bar.m_ThumbStart = range.thumb_start;
  bar.m_ThumbEnd = range.thumb_end;
}

// The values go in by position, so their order has to follow ScrollBarRange.
ScrollBarRange RangeOf(const layouts::CGLScrollBar& bar) {
  return {bar.m_Visible, bar.m_Min, bar.m_Max, bar.m_ThumbStart, bar.m_ThumbEnd};
}

layouts::ScrollBarShapes ShapesIn(const layouts::CGLScrollBar& bar, const layouts::BarRect& r,
                                  double pixel, bool highlighted) {
  return bar.Shapes(r.x0, r.x1, r.y0, r.y1, pixel, highlighted);
}

}  // namespace

void UpdateViewScrollBars(ViewScrollBars& bars, const ViewState& state,
                          const catalog::CPictureDb& db) {
  ScrollRangeInput in;
  in.mode = state.settings.PictureDrawMode;
  in.record_count = db.GetRecordCount();
  // front() and back() are undefined on an empty list. The two ends are taken without a search, so
  // they are the earliest and latest times only while Records() is in time order.
  if (in.record_count > 0) {
    in.first_placed_seconds = PlacedSeconds(db.Records().front());
    in.last_placed_seconds = PlacedSeconds(db.Records().back());
  }
  in.items_on_screen = state.m_ItemsOnScreen;
  in.shown_count = state.m_ShownCount;
  in.pic_start_index = state.settings.PicStartIndex;
  // The present ranges are copied out, updated and copied back, so a value that UpdateScrollRange
  // leaves alone survives in the bar.
  ScrollBarRange time = RangeOf(bars.time);
  ScrollBarRange list = RangeOf(bars.list);
  UpdateScrollRange(time, list, state.m_Camera, in);
  SetBar(bars.time, time);
  SetBar(bars.list, list);
}

layouts::BarPlacement ScrollBarPlacement(const CViewCamera& camera) {
  const double cx = camera.m_CenterX, cy = camera.m_CenterY;
  return {camera.m_Left - cx, camera.m_Right - cx, camera.m_Top - cy, camera.m_Bottom - cy,
          camera.PixelsToWorld(1)};
}

layouts::ScrollBarShapes TimeBarShapes(const ViewScrollBars& bars, const ViewState& state) {
  if (state.settings.PictureDrawMode != settings::kModeFreePlacement) return {};
  const layouts::BarPlacement p = ScrollBarPlacement(state.m_Camera);
  // The highlight lasts as long as the mouse mode is this thumb's drag.
  return ShapesIn(bars.time, layouts::TimeBarRect(p), p.pixel,
                  state.m_MouseMode == kMouseTimeThumb);
}

layouts::ScrollBarShapes ListBarShapes(const ViewScrollBars& bars, const ViewState& state) {
  const int mode = state.settings.PictureDrawMode;
  const bool free = mode == settings::kModeFreePlacement;
  // The mode is tested twice because the vertical bar serves both kinds of view, and ListBarRect
  // needs to know which one it is laid out for.
  if (!free && !settings::IsListMode(mode)) return {};
  const layouts::BarPlacement p = ScrollBarPlacement(state.m_Camera);
  return ShapesIn(bars.list, layouts::ListBarRect(p, free), p.pixel,
                  state.m_MouseMode == kMouseVerticalThumb);
}

int HitTestScrollBars(const ViewScrollBars& bars, const ViewState& state, ClientPoint p) {
  const CViewCamera& cam = state.m_Camera;
  // Without a main area the conversions answer the centre, so every point would be tested as the
  // origin, with a pixel size of 0.
  if (!cam.HasMainArea()) return 0;
  // The shapes lie around the origin, so the point has to be taken relative to the camera's centre
  // too.
  const double x = cam.ScreenToWorldX(p.x) - cam.m_CenterX;
  const double y = cam.ScreenToWorldY(p.y) - cam.m_CenterY;
  const double pixel = cam.PixelsToWorld(1);
  // The vertical bar is drawn last, so it wins where the two would meet.
  for (const layouts::ScrollBarShapes& shapes :
       {ListBarShapes(bars, state), TimeBarShapes(bars, state)}) {
    const int part = shapes.Pick(x, y, pixel);
    if (part > 0) return part;
  }
  return 0;
}

// Has to come before the DragThumb calls of the same drag, with the same value of vertical. The
// point is passed on in client pixels, not in world units.
void PressThumb(ViewScrollBars& bars, bool vertical, ClientPoint p) {
  (vertical ? bars.list : bars.time).Press(p.x, p.y);
}

std::optional<double> DragThumb(ViewScrollBars& bars, const CViewCamera& camera, bool vertical,
                                ClientPoint p) {
  layouts::CGLScrollBar& bar = vertical ? bars.list : bars.time;
  // Drag changes the bar itself, so the old start must be read before the call.
  const double before = bar.m_ThumbStart;
  if (!bar.Drag(p.x, p.y, camera.m_ViewW, camera.m_ViewH)) return std::nullopt;
  // A move that leaves the thumb where it was gives no value, just like a refused drag, so the
  // caller gets a number only when there is something to scroll. The bar already holds the new
  // start by then.
  if (bar.m_ThumbStart == before) return std::nullopt;
  return bar.m_ThumbStart;
}

}  // namespace view

// The view's two GL scroll bars: the time bar along the bottom of free
// placement and the vertical bar of free placement and the list views. Their
// ranges come from the scene (scroll_ranges.h); their shapes are laid out on
// the camera's visible rectangle centred on the origin, so drawing and the
// hit test work from the same shapes; a thumb drag is relative to its press.
#pragma once

#include <optional>

#include "catalog/picture_db.h"
#include "layouts/gl_scroll_bar.h"
#include "view/mouse_ports.h"
#include "view/scroll_ranges.h"
#include "view/view_state.h"

namespace view {

// The vertical bar is the list views' own (ListViewState::scroll_bar): the
// list paint sets its range and draws it, and free placement uses it too.
struct ViewScrollBars {
  explicit ViewScrollBars(layouts::CGLScrollBar& vertical) : list(vertical) {
    list.m_Horizontal = false;
  }
  layouts::CGLScrollBar time;   // horizontal, seconds
  layouts::CGLScrollBar& list;  // vertical
};

// The ranges of both bars for the current scene, from the camera, the
// catalogue and the list views' first item.
void UpdateViewScrollBars(ViewScrollBars& bars, const ViewState& state,
                          const catalog::CPictureDb& db);

// Where the bars lie, and their shapes: the time bar only in free placement,
// the vertical bar there and in the list views (short of the corner the time
// bar takes in free placement). No shapes for a hidden bar.
layouts::BarPlacement ScrollBarPlacement(const CViewCamera& camera);
layouts::ScrollBarShapes TimeBarShapes(const ViewScrollBars& bars, const ViewState& state);
layouts::ScrollBarShapes ListBarShapes(const ViewScrollBars& bars, const ViewState& state);

// The bar part under client point p (layouts/gl_scroll_bar.h numbers them);
// 0 for none, and always 0 outside free placement and the list views.
int HitTestScrollBars(const ViewScrollBars& bars, const ViewState& state, ClientPoint p);

// A thumb press, then each move of its drag over the main area's pixels: the
// bar's new thumb start when the thumb moved.
void PressThumb(ViewScrollBars& bars, bool vertical, ClientPoint p);
std::optional<double> DragThumb(ViewScrollBars& bars, const CViewCamera& camera, bool vertical,
                                ClientPoint p);

}  // namespace view

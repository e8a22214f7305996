// The scrolling of a list view, as the mouse, the wheel, the keys and the
// scroll bar ask for it: by whole rows, by a mouse or wheel delta in
// pixels, the first shown record snapped back to the start of its row, and
// the vertical bar's thumb pressed and dragged to a value. Each works on the
// first shown record and its sub-row offset in the view state, with the
// items per row and the row gap of the last paint's layout.
#pragma once

#include <optional>

namespace view {

struct ClientPoint;
struct NavigationContext;
struct ListViewState;
class CViewCamera;

// Negative rows scroll towards the start.
void ScrollListRowsBy(NavigationContext& c, int rows);
// A mouse or wheel delta in pixels, as layouts::ScrollListByPixels takes it.
void ScrollListPixels(NavigationContext& c, double pixels);
// The grouped views only; the others keep their first shown record.
void SnapListStartToGroup(NavigationContext& c);

// A press on the thumb: the drag works from here.
void PressListThumb(ListViewState& list, ClientPoint p);
// The thumb moved by the mouse's way since the press over the main area's
// height; its new start (a record index, not yet snapped), or nullopt when
// the bar is hidden or the area has no height.
std::optional<double> DragListThumb(ListViewState& list, const CViewCamera& camera, ClientPoint p);

}  // namespace view

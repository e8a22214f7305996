// The scrolling of a list view, as the mouse, the wheel, the keys and the
// scroll bar ask for it: by whole rows, by a mouse or wheel delta in
// pixels, and the first shown record snapped back to the start of its row
// (the thumb drag itself is view_scroll_bars.h's). Each works on the
// first shown record and its sub-row offset in the view state, with the
// items per row and the row gap of the last paint's layout.
#pragma once

namespace view {

struct NavigationContext;

// Negative rows scroll towards the start.
void ScrollListRowsBy(NavigationContext& c, int rows);
// A mouse or wheel delta in pixels, as layouts::ScrollListByPixels takes it.
void ScrollListPixels(NavigationContext& c, double pixels);
// The grouped views only; the others keep their first shown record.
void SnapListStartToGroup(NavigationContext& c);

}  // namespace view

// The view's side of the search: a search text made into the search view's
// filter, the filter and the selection taken from the checked chips, the
// selection of every match, and the sticky-note search that moves the camera
// to the note found. The window switches the mode, fills the search bar,
// shows the boxes and repaints; the search view's order itself is
// list_orders.h's.
#pragma once

#include <string>

namespace catalog {
class CKeywordPalette;
class CPictureDb;
}  // namespace catalog

namespace view {

class ListOrders;
struct ListViewState;
struct ViewState;

// What the search commands keep between runs.
struct SearchState {
  // The last note search text; F3 and Shift+F3 search it again.
  std::string note_text;
  // Where new chips go in the keyword pane (pane pixels, y downwards): the
  // last button press in the pane, which sets it; below the lowest chip
  // until the first press (negative).
  double keyword_press_y = -1.0;
};

// The top of the next new chip (see SearchState::keyword_press_y).
double NewChipTop(const SearchState& search, const catalog::CKeywordPalette& palette);

// A search text (typed into the search bar) as the search view's filter: the
// selection emptied, the chips of the filter's words checked and no others,
// the view at its first item, the search pass asked for and the catalogue
// marked for re-sorting. Any text is taken as plain words.
void ApplySearchText(ViewState& state, ListViewState& list, catalog::CPictureDb& db,
                     catalog::CKeywordPalette& palette, const std::string& text);

// The filter from the checked chips in palette order; returns the text the
// search bar shows for it (each word and a blank).
std::string BuildKeywordFilter(ListViewState& list, const catalog::CKeywordPalette& palette);

// The items in view carrying a checked chip's keyword become the selection.
// With `refresh` the filter is taken from the chips too (its text into
// `bar_text`), and the search view starts again at its first item with a new
// search pass. Nothing in the single-picture view; false then.
bool SelectByCheckedKeywords(ViewState& state, ListViewState& list, const catalog::CPictureDb& db,
                             const catalog::CKeywordPalette& palette, bool refresh,
                             std::string* bar_text);

// A chip's check changed by a click in the search view: the filter from the
// checked chips and the view at its first item, its order rebuilt at once;
// the selection stays on the same records, wherever the order puts them.
// Returns the search bar's text for the filter.
std::string SearchByCheckedChips(ViewState& state, ListViewState& list, catalog::CPictureDb& db,
                                 const catalog::CKeywordPalette& palette, ListOrders& orders);

// Every record that matches the filter, in record order, as the selection.
void SelectFilterMatches(ViewState& state, ListViewState& list, const catalog::CPictureDb& db);

struct NoteFindResult {
  bool found = false;
  std::string message;  // the box to show when nothing was found
};

// Searches the notes for `text` (compared in upper case) from the camera's
// place in `direction` (+1 forward, -1 backward). A note found is selected
// alone and becomes the camera's centre; otherwise the selection is empty and
// the message says which way nothing was found (or that the walk looped).
NoteFindResult FindNoteText(ViewState& state, catalog::CPictureDb& db, const std::string& text,
                            int direction);

// The note search dialog's text taken as the kept text (trimmed); false when
// nothing is left to search.
bool KeepNoteSearchText(SearchState& search, const std::string& typed);

}  // namespace view

// The re-sort of the current view mode after the catalogue changed (a tool
// ran, files were imported, moved or renamed): the order the mode keeps is
// brought up to date, the selection emptied and the atlas cells released. The
// orders of the search, the colour-similarity and the playlist view are
// rebuilt by those views themselves when they are drawn; the path order is
// sorted only when it is stale. What the window does next (the visible items,
// the scroll bars, the status line, the repaint) is the caller's.
#pragma once

namespace catalog {
class CPictureDb;
}
namespace platform {
class ProgressSink;
}

namespace view {

struct ViewState;

// The path order, sorted only when it is stale, with its status texts.
void SortByPathWhenStale(catalog::CPictureDb& db, platform::ProgressSink* progress);

// `progress` (may be null) receives the status texts of a long sort.
void ResortCurrentView(ViewState& state, catalog::CPictureDb& db, platform::ProgressSink* progress);

}  // namespace view

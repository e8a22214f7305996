// The switch between the nine view modes: which record the new mode shows
// first (the anchor, carried through the re-sort by the catalogue's selection
// marks), the order each mode puts the records in, the return from the
// single-picture view to the list it was opened from, the mode commands, and
// the state part of the layout refresh that ends every switch. The repaint,
// the caption, the status panes and the side windows are the window's.
#pragma once

#include <optional>
#include <string>

namespace catalog {
class CPictureDb;
}
namespace platform {
class ProgressSink;
}

namespace view {

struct ViewState;

// The orders a switch asks for that belong to the list views and the colour
// search. The defaults do what the catalogue can do by itself: the path order
// for the folder view and the time orders for the newest- and oldest-first
// views; the search, the playlist and both colour orders leave the records
// as they are until those views supply their own.
class ModeOrders {
 public:
  virtual ~ModeOrders() = default;
  // The folder view's order: the paths, then the folder groups.
  virtual void ResortByPathAndGroup(catalog::CPictureDb& db, platform::ProgressSink* progress);
  // The list order of modes 4, 5, 6 and 8.
  virtual void RebuildListOrder(int mode, catalog::CPictureDb& db);
  // Likeness of colour to `reference`, and the re-scoring by spectra.
  virtual void OrderByColourSimilarity(catalog::CPictureDb& db, int reference) {}
  virtual void OrderByFftSimilarity(catalog::CPictureDb& db) {}
};

struct ModeSwitchResult {
  bool changed = false;          // the mode, the order or the first item moved
  bool ended_slideshow = false;  // the switch only ended the running slideshow
  bool apply_layout = false;     // the layout refresh is due
  bool selection_kept = false;   // the selection was carried to its new indices
  int final_status = 0;          // the message the status line ends on, after the layout refresh
};

// The internal switch. Releases the atlas cells in every case. The same mode
// again (other than colour similarity, which always re-orders) changes
// nothing else; during a slideshow the switch ends the slideshow (the caller
// stops it) and keeps the mode. `progress` (may be null) receives the status
// texts of the sorts; the last one is the result's, shown after the layout.
ModeSwitchResult SetViewMode(ViewState& state, catalog::CPictureDb& db, ModeOrders& orders,
                             int mode, platform::ProgressSink* progress);

// The user's switch: nothing while the view is busy or for a mode outside
// 0..8. Hides the last operation's time and the similar-picture groups; the
// colour-similarity view first orders by likeness to the selected record (or
// the first shown), and when entered from the single picture keeps that
// picture selected.
ModeSwitchResult SwitchViewMode(ViewState& state, catalog::CPictureDb& db, ModeOrders& orders,
                                int mode, bool busy, platform::ProgressSink* progress);

// The mode a mode command switches to; nullopt for any other command.
std::optional<int> ModeOfCommand(int command_id);

// A mode command: the two colour-similarity commands also set (33012) or
// clear (32968) the precise flag and ask for the cross-fade. Nothing while
// busy.
ModeSwitchResult RunModeCommand(ViewState& state, catalog::CPictureDb& db, ModeOrders& orders,
                                int command_id, bool busy, platform::ProgressSink* progress);

// The state part of the layout refresh: no focus point, the camera's pane
// margins from the pane mode, the cross-fade asked for. Answers the zoom
// slider's position for the camera's zoom.
int ApplyViewLayout(ViewState& state);

}  // namespace view

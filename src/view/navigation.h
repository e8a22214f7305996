// Moving through the catalogue by time or by position, one meaning per view
// mode: free placement moves the camera along the time axis, the single
// picture steps from picture to picture, the folder view scrolls by rows of
// its groups and the other lists move their first shown record by rows. The
// state changes here; what the window does next (repaint, scroll ranges, the
// picture to load, the message box) is in the result.
#pragma once

#include <cstdint>

namespace catalog {
class CPictureDb;
}

namespace view {

class ListOrders;
struct ListViewState;
struct ViewState;

struct NavigationResult {
  bool changed = false;          // repaint and update the scroll ranges
  bool visible_items = false;    // free placement: rebuild the visible items first
  int error_message = 0;         // a message to show as an error box
  bool end_slideshow = false;    // end the slideshow with its message
  int show_picture = -1;         // the single-picture view shows this record
  int prefetch = -1;             // and may prefetch this one
};

struct NavigationContext {
  ViewState& state;
  ListViewState& list;
  catalog::CPictureDb& db;
  ListOrders& orders;
  int slideshow_start = 0;  // the record the running slideshow started at
};

// The step of every mode: `seconds` of time (a day, week, month or year) or
// `picture_step` pictures in the single-picture view.
NavigationResult Navigate(NavigationContext& c, int seconds, int picture_step);
// A day step: free placement jumps to the next or previous placed picture.
NavigationResult StepDay(NavigationContext& c, int seconds, int picture_step);
// One page forward or back: 0.9 of the view in free placement, one picture,
// three rows in the lists.
NavigationResult StepPage(NavigationContext& c, bool backward);
// The first record that is no sticky note, or the last record.
NavigationResult GoToFirstOrLast(NavigationContext& c, bool first);

// What Enter does.
enum class EnterAction { kNothing, kReturnToList, kCentredOnToday, kOpen, kOpenWithAssociation };
struct EnterResult {
  EnterAction action = EnterAction::kNothing;
  int record = -1;  // the record to open (also the one the fly-in starts from)
  int kind = 0;     // its kind: picture, note or other file
  bool changed = false;
};
// Free placement without a selection centres the camera on `now` (C time);
// with a selection the first selected record is opened (with Shift by its
// associated program); the single-picture view returns to its list (the
// window switches the mode).
EnterResult OnEnter(NavigationContext& c, bool shift, std::int64_t now);

}  // namespace view

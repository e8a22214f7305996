// The nine view modes, the values of the setting PictureDrawMode, with what
// each mode is: its name in the status bar, the colour the view is cleared to,
// the zoom slider's span, the order its records are kept in, its scroll bars
// and how its list is grouped. One table; the settings, the command states,
// the import commands and the view all read it. A stored mode may lie outside
// 0..8 (the table then has no row for it and it matches no mode).
#pragma once

namespace settings {

enum ViewMode : int {
  kModeFreePlacement = 0,
  kModeSinglePicture = 1,
  kModeDirectory = 2,
  kModeFavourites = 3,
  kModeNewest = 4,
  kModeOldest = 5,
  kModeSearch = 6,
  kModeColourSimilar = 7,
  kModePlaylist = 8,
};
inline constexpr int kViewModeCount = 9;

// The order a mode keeps its records in.
enum class ModeOrder {
  kPlacedTime,        // free placement and the single picture
  kPath,              // the folder view
  kOpenCount,         // new and favourites
  kTimeDescending,    // newest first
  kTimeAscending,     // oldest first
  kSearchMatches,     // matched records first
  kColourSimilarity,  // likeness to the reference colours
  kPlaylist,          // the playlist's entries
};

enum class ModeScrollBars { kNone, kBoth, kVertical };

// How a list view is cut into groups: by folder, by the separator kind
// (ViewDivideMode), or not at all.
enum class ModeGroups { kNone, kFolder, kSeparatorKind };

struct ModeColour {
  float r = 0.0f, g = 0.0f, b = 0.0f;
};

struct ViewModeInfo {
  ViewMode mode;
  int name_id;       // message text of the status bar's mode pane
  ModeColour clear;  // outside a slideshow
  // The zoom slider's span. In the single-picture view it is relative to the
  // zoom at which the picture fits: low and high times that zoom.
  double zoom_low;
  double zoom_high;
  bool zoom_relative_to_fit;
  ModeOrder order;
  ModeScrollBars scroll_bars;
  ModeGroups groups;
};

// The row of a stored mode; null outside 0..8.
const ViewModeInfo* FindViewMode(int stored_mode);
// The row of a mode.
const ViewModeInfo& ViewModeRow(ViewMode mode);

// Modes 2 to 8, the list views.
bool IsListMode(int stored_mode);

}  // namespace settings

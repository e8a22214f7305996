// The table of the view modes (see view_mode.h).
#include "settings/view_mode.h"

#include <array>

#include "res/ids.h"

namespace settings {
namespace {

using O = ModeOrder;
using S = ModeScrollBars;
using G = ModeGroups;

// Holds one constant row per view mode and answers lookups by using the mode number as the array
// index. FindViewMode accepts a number from outside and checks its range, ViewModeRow takes an
// enumerator and indexes directly, and IsListMode builds on FindViewMode. The rows are
// compile-time constants, so the pointers and references handed out stay valid for the whole run.
constexpr std::array<ViewModeInfo, kViewModeCount> kModes = {{
    {kModeFreePlacement,
     res::msg::kModeFreePlacement,
     {0.9f, 0.9f, 0.9f},
     0.1,
     3.0,
     false,
     O::kPlacedTime,
     S::kBoth,
     G::kNone},
    {kModeSinglePicture,
     res::msg::kModeSinglePicture,
     {1.0f, 1.0f, 1.0f},
     1.0,
     10.0,
     true,
     O::kPlacedTime,
     S::kNone,
     G::kNone},
    {kModeDirectory,
     res::msg::kModeDirectory,
     {0.8f, 0.8f, 0.9f},
     0.3,
     3.0,
     false,
     O::kPath,
     S::kVertical,
     G::kFolder},
    {kModeFavourites,
     res::msg::kModeFavourites,
     {1.0f, 0.95f, 0.95f},
     0.3,
     3.0,
     false,
     O::kOpenCount,
     S::kVertical,
     G::kNone},
    {kModeNewest,
     res::msg::kModeNewest,
     {1.0f, 0.95f, 0.95f},
     0.3,
     3.0,
     false,
     O::kTimeDescending,
     S::kVertical,
     G::kSeparatorKind},
    {kModeOldest,
     res::msg::kModeOldest,
     {1.0f, 0.95f, 0.95f},
     0.3,
     3.0,
     false,
     O::kTimeAscending,
     S::kVertical,
     G::kSeparatorKind},
    {kModeSearch,
     res::msg::kModeSearch,
     {1.0f, 1.0f, 0.9f},
     0.3,
     3.0,
     false,
     O::kSearchMatches,
     S::kVertical,
     G::kSeparatorKind},
    {kModeColourSimilar,
     res::msg::kModeColourSimilar,
     {0.95f, 1.0f, 0.95f},
     0.3,
     3.0,
     false,
     O::kColourSimilarity,
     S::kVertical,
     G::kNone},
    {kModePlaylist,
     res::msg::kModePlaylist,
     {0.9f, 1.0f, 1.0f},
     0.3,
     3.0,
     false,
     O::kPlaylist,
     S::kVertical,
     G::kSeparatorKind},
}};

// Lookup by index is right only while row i describes mode i, so a misplaced row stops the build.
// A missing last row fails too: its zero-filled place would hold mode 0, not 8.
static_assert(
    [] {
      for (int i = 0; i < kViewModeCount; ++i)
        if (kModes[i].mode != i) return false;
      return true;
    }(),
    "the rows are in mode order");

}  // namespace

const ViewModeInfo* FindViewMode(int stored_mode) {
  // Both -1 and 9 give null, so callers must test the result.
  if (stored_mode < 0 || stored_mode >= kViewModeCount) return nullptr;
  return &kModes[stored_mode];
}

// There is no range check here; a raw stored number must go through FindViewMode.
const ViewModeInfo& ViewModeRow(ViewMode mode) { return kModes[mode]; }

bool IsListMode(int stored_mode) {
  const ViewModeInfo* info = FindViewMode(stored_mode);
  // Free placement has both scroll bars and the single picture none, so changing a row's scroll
  // bars also changes this answer.
  return info != nullptr && info->scroll_bars == ModeScrollBars::kVertical;
}

}  // namespace settings

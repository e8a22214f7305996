// The buttons' commands (see bar_commands.h).
#include "shell/bar_commands.h"

#include <array>

#include "res/ids.h"
#include "shell/tov_bar_model.h"

namespace shell {
namespace {

namespace cmd = res::cmd;

// Translates a button index on either of the two bars into a command id. Both public functions use
// the same range-checked template, which gives nullopt for an index outside the table. An entry's
// position is its button number, so the entries must stay in button order.
constexpr std::array<int, kMainBarButtons> kMainBar = {
    cmd::kBarBack,
    cmd::kBarNext,
    cmd::kBarSlideshow,
    cmd::kBarRotateCounterclockwiseSave,
    cmd::kBarRotateClockwiseSave,
    cmd::kRetouchTool,
    cmd::kFolderTreePane,
    cmd::kKeywordPane,
    cmd::kBarFreePlacementView,
    cmd::kBarFolderView,
    cmd::kBarNewestView,
    cmd::kBarOldestView,
    cmd::kBarColourSimilarView,
    cmd::kBarSearchView,
    cmd::kDetailReport,
};

// The size is fixed by the button count: an extra entry does not compile, while a shortfall would
// be filled with zeros.
constexpr std::array<int, kPlacementBarButtons> kPlacementBar = {
    cmd::kCopyMoveMode,
    cmd::kBarAdjustZOrder,
    cmd::kBarScale,
    cmd::kBarRotate,
    cmd::kBarArrange,
    cmd::kBarPlaceByTime,
    cmd::kBarPlaceByTimeShifted,
    cmd::kBarAlignOnAxis,
    cmd::kBarRandomPlacement,
    cmd::kBarRandomTilt,
    cmd::kBarGather,
    cmd::kBarScatter,
};

template <std::size_t N>
std::optional<int> Lookup(const std::array<int, N>& table, int button) {
  // In a table of 12, -1 and 12 give nullopt and 11 gives the last entry.
  if (button < 0 || static_cast<std::size_t>(button) >= N) return std::nullopt;
  return table[static_cast<std::size_t>(button)];
}

}  // namespace

std::optional<int> MainBarCommand(int button) { return Lookup(kMainBar, button); }

std::optional<int> PlacementBarCommand(int button) { return Lookup(kPlacementBar, button); }

}  // namespace shell

// The selection commands of free placement (select all, invert) and the
// buttons of the placement bar, as pure rules: what the selection becomes or
// the message to show instead, and which operation a bar button runs.
#pragma once

#include <functional>
#include <vector>

namespace view {

struct SelectionChange {
  int message = 0;  // shown instead of a change when not 0
  std::vector<int> selection;
};

// Every record not selected, in index order; in the single-picture view or
// with nothing selected the message to show instead.
SelectionChange InvertSelection(int mode, const std::vector<int>& selection, int record_count);
// Every record, or in the search and playlist views those matched; the
// colour-similarity view only shows a message.
SelectionChange SelectAll(int mode, int record_count, const std::function<bool(int)>& matched);

enum class PlacementButton {
  kNone,
  kCopyMoveMode,
  kDepthMode,
  kScaleMode,
  kRotateMode,
  kAlign,
  kAlignToTime,
  kAlignToTimeStaggered,
  kAlignOnAxis,
  kPlaceRandomly,
  kRotateRandomly,
  kGather,
  kScatter,
};

// The operation of placement-bar button 0..11; kNone for any other.
PlacementButton PlacementButtonOperation(int button);

}  // namespace view

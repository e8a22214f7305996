// The mouse edits of free placement, one call per mouse move with its pixel
// steps: turning and tilting (with a snap to the right angles), scaling,
// depth, and the smart move that pushes the thumbnails a moved one lands
// on. Each writes the records it changes and answers whether it changed any;
// locked records never move, and notes neither turn nor tilt.
#pragma once

#include <vector>

#include "layouts/placement_records.h"

namespace layouts {

struct DragKeys {
  bool ctrl = false;   // each record changes alone, round its own place
  bool shift = false;  // turns snap to the right angles
  bool alt = false;    // tilt instead of turn
};

inline constexpr int kTiltLimit = 85;
inline constexpr double kScaleMin = 0.1, kScaleMax = 10.0;
inline constexpr double kDepthLimit = 90.0;

// A turn in whole degrees folded into 0..359 and snapped: within 9 degrees
// of a right angle it becomes that angle, above 350 it becomes 0.
int SnapRotation(double degrees);

// dx pixels turn by dx degrees (or tilt with Alt). With two or more selected
// and no Ctrl, the group turns round its centre as well.
bool RotateSelection(const PlacementTarget& t, int dx, const DragKeys& keys);
// dx pixels change the scale by dx x 0.05; as a group the places spread too.
bool ScaleSelection(const PlacementTarget& t, int dx, const DragKeys& keys);
// dy pixels (down raises) change the depth.
bool ChangeSelectionZ(const PlacementTarget& t, int dy);

// Two unlocked non-note records whose placed positions lie closer than their
// scales allow.
bool IsOverlapping(const catalog::DbRecord& a, const catalog::DbRecord& b);

// One step of the smart move: the dragged record moves by (dx, dy) world
// units and, one after another, the items of `items` it lands on are pushed
// by 1.5 times the step of their pusher, each item at most once. False when
// the dragged record did not move (locked, a note, unreadable, or with push
// set not among the items).
bool SmartMove(IPlacementRecords& records, const std::vector<int>& items, double dx,
               double dy, int record, bool push = true);

}  // namespace layouts

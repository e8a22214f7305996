// The arranging commands of free placement as functions over the selected
// records: gather and scatter, the column alignment, the alignments to the
// time axis, the resets, the random moves and tilts, locking. Each writes the
// placement fields of the records it changes and answers whether it changed
// any; locked records are left as they are by all but unlocking. The guard
// every command runs first gives the message to show instead.
#pragma once

#include "layouts/placement_records.h"

namespace layouts {

// The message to show instead of an edit (0 when the edit may go on): in the
// single-picture view, or with nothing selected.
int PlacementGuardMessage(bool single_picture_view, bool selection_empty);

// Each placed position moves away from the selection centre by f of its
// distance (f < 0 draws them together).
inline constexpr double kGatherFactor = -0.05;
inline constexpr double kScatterFactor = 0.05;
bool GatherScatterSelection(const PlacementTarget& t, double f);

// Columns from the selection's top-left corner, oldest first: turns and
// tilts cleared, each thumbnail 0.75 x mean scale x T high, a column ending
// after the first record placed below the selection's bottom.
bool AlignSelection(const PlacementTarget& t);

// Back onto the moment (offset 0); staggered also stacks each day's records
// (by local day, in index order) downward from just below the axis.
bool AlignSelectionToTime(const PlacementTarget& t);
bool AlignSelectionToTimeStaggered(const PlacementTarget& t);
// Height just below the axis.
bool AlignSelectionOnAxis(const PlacementTarget& t);

bool ResetSelectionScale(const PlacementTarget& t);
bool ResetSelectionRotation(const PlacementTarget& t);  // the tilt stays
bool ResetSelectionRotationAndScale(const PlacementTarget& t);
bool ResetSelectionZ(const PlacementTarget& t);

// Up to an hour either way on both axes, then kept below the axis; turns of
// up to 30 degrees either way. Both draw on the program's generator.
bool PlaceSelectionRandomly(const PlacementTarget& t);
bool RotateSelectionRandomly(const PlacementTarget& t);

// Every selected record, locked or not.
bool SetSelectionLocked(const PlacementTarget& t, bool locked);

}  // namespace layouts

// The rows of the list views as the layout lays them out: the group run index
// (each record's place in its group, 0 at a group's start), the record steps
// to the next and the previous row, the snap of the first shown record to its
// row, and the scrolling by rows and by pixels of the first shown record and
// its sub-row offset.
#pragma once

#include <vector>

#include "layouts/list_source.h"

namespace platform {
class ProgressSink;
}

namespace layouts {

// The folder view and the views grouped by the separator kind.
bool IsGroupedListMode(int mode);

// One entry per record: 0 for the first record of a group, then 1, 2, ...
// Groups change where the group key changes (exactly, byte for byte); in the
// folder view a record without a folder starts a group of its own. Views
// without groups get all zeros. `progress` (may be null) shows the building.
std::vector<int> BuildGroupRunIndex(const ListSource& source, int mode,
                                    platform::ProgressSink* progress);

// Records from `start` to the start of the next row (direction 1, or the end
// of the records) or back to the start of the row before (direction -1; 1 at
// record 0). 0 for a start outside the index.
int CountRowStep(const std::vector<int>& run_index, int items_per_row, int start, int direction);

// The first record of the row that holds `start` (clamped into the records).
int SnapFirstRowToGroup(const std::vector<int>& run_index, int items_per_row, int start);

// A record that is no sticky note at or after i (i past the end counts as the
// last record); 0 when there is none.
int ClampImageIndex(const ListSource& source, int i);

// The first shown record and how far its row is scrolled up.
struct ListScroll {
  int start = 0;
  double offset = 0;
};

struct ListRowsContext {
  const ListSource& source;
  const std::vector<int>& run_index;
  int mode = 2;
  bool detail_report = false;
  int items_per_row = 1;
};

// The start of the list's last row: the furthest the first shown record goes.
int LastRowStart(int count, int items_per_row);

// Scrolls by whole rows (negative: towards the start).
void ScrollListRows(ListScroll& scroll, const ListRowsContext& rows, int count_rows);

// Smooth scrolling by a mouse or wheel delta; `row_pitch` (thumbnail size
// plus row gap) and `pixel` are in world units.
void ScrollListByPixels(ListScroll& scroll, const ListRowsContext& rows, int pixels,
                        double pixel, double row_pitch);

}  // namespace layouts

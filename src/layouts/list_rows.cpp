// The rows of the list views (see list_rows.h).
#include "layouts/list_rows.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "catalog/db_record.h"
#include "platform/dialogs.h"
#include "platform/path_parts.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"

namespace layouts {
namespace {

// Rows are counted from the group's start, not the list's. With 4 per row and the index 0 1 2 3 4
// 5 0 1, rows start at records 0, 4 and 6. Callers pass a valid i and at least 1 per row.
bool StartsRow(const std::vector<int>& run_index, int items_per_row, int i) {
  return run_index[static_cast<std::size_t>(i)] % items_per_row == 0;
}

// A folder without its last separator; empty when there is none.
std::string FolderKey(const std::string& key, bool& has_folder) {
  // The flag is needed because an empty result has two meanings: a separator at position 0 also
  // leaves an empty folder, but one that counts as a key.
  const int slash = FindLastBackslash(key);
  has_folder = slash >= 0;
  return has_folder ? key.substr(0, static_cast<std::size_t>(slash)) : std::string();
}

// The range test lets callers ask about the record before the first or after the last.
bool IsNote(const ListSource& source, int i) {
  return i >= 0 && i < source.Count() && source.Record(i).IsNote();
}

// One row step in a grouped view.
int StepGroupedRow(const ListRowsContext& rows, int start, int direction) {
  const int count = rows.source.Count();
  start = std::clamp(start, 0, std::max(count - 1, 0));
  // From record 0 a step back is 1 and leads to -1, which ClampImageIndex raises to 0 again.
  start += direction * CountRowStep(rows.run_index, rows.items_per_row, start, direction);
  return ClampImageIndex(rows.source, start);
}

// The row steps without the clamp at the ends.
void StepRows(ListScroll& scroll, const ListRowsContext& rows, int count_rows) {
  const int p = std::max(rows.items_per_row, 1);
  if (IsGroupedListMode(rows.mode)) {
    if (rows.detail_report) {
      // The detail report has one record per row, so group ends need no attention and the step is
      // plain arithmetic.
      scroll.start += count_rows * p;
      return;
    }
    const int direction = count_rows < 0 ? -1 : 1;
    // Taken one row at a time, because a group's last row may be shorter and the next step's
    // length depends on where this one ended.
    for (int n = std::abs(count_rows); n > 0; --n)
      scroll.start = StepGroupedRow(rows, scroll.start, direction);
    return;
  }
  if (rows.mode == settings::kModeFavourites || rows.mode == settings::kModeColourSimilar)
    scroll.start = p * ((count_rows * p + scroll.start) / p);
}

void ClampToEnds(ListScroll& scroll, int count, int items_per_row) {
  const int last = LastRowStart(count, items_per_row);
  if (scroll.start >= last) {
    // The last row is shown from its top, so its offset is dropped. At record 0 a positive offset
    // stays unless that row is also the last, since the first row may be partly scrolled out.
    scroll.start = last;
    scroll.offset = 0;
  }
  if (scroll.start <= 0) {
    scroll.start = 0;
    if (scroll.offset < 0) scroll.offset = 0;
  }
}

}  // namespace

bool IsGroupedListMode(int mode) {
  const settings::ViewModeInfo* info = settings::FindViewMode(mode);
  // A mode that FindViewMode does not know counts as ungrouped.
  return info != nullptr && info->groups != settings::ModeGroups::kNone;
}

std::vector<int> BuildGroupRunIndex(const ListSource& source, int mode,
                                    platform::ProgressSink* progress) {
  const int count = source.Count();
  std::vector<int> run(static_cast<std::size_t>(std::max(count, 0)), 0);
  if (!IsGroupedListMode(mode)) return run;
  const bool by_folder = mode == settings::kModeDirectory;
  if (!by_folder && progress != nullptr) progress->Status(res::Msg(res::msg::kBuildingSubIndex));
  std::string previous;
  // Tells "no previous key" from an empty one. It is false for record 0, so run[i - 1] is never
  // read there, and after a record without a folder, so the next record starts a group as well.
  bool previous_valid = false;
  for (int i = 0; i < count; ++i) {
    bool has_key = true;
    std::string key = source.GroupKey(i);
    if (by_folder) key = FolderKey(key, has_key);
    const bool continues = has_key && previous_valid && key == previous;
    // In the folder view the paths a\1, a\2, b\1 have folders a, a, b and get 0, 1, 0.
    run[static_cast<std::size_t>(i)] = continues ? run[static_cast<std::size_t>(i - 1)] + 1 : 0;
    previous = std::move(key);
    previous_valid = has_key;
  }
  if (!by_folder && progress != nullptr) progress->Status(std::string());
  return run;
}

int CountRowStep(const std::vector<int>& run_index, int items_per_row, int start, int direction) {
  const int count = static_cast<int>(run_index.size());
  if (start < 0 || start >= count) return 0;
  const int p = std::max(items_per_row, 1);
  if (direction >= 0) {
    // Stops at the next row start or at the end. With 4 per row and the index 0 1 2 3 4 5 0 1,
    // record 0 steps 4, record 4 steps 2 to the new group, and record 6 steps 2 to the end.
    int i = start + 1;
    while (i < count && !StartsRow(run_index, p, i)) ++i;
    return i - start;
  }
  if (start == 0) return 1;
  // Begins one record back, so a start in the middle of a row goes to that row's own start: in the
  // same index record 5 steps 1 to record 4, and record 6 steps 2.
  int i = start - 1;
  while (i > 0 && !StartsRow(run_index, p, i)) --i;
  return start - i;
}

int SnapFirstRowToGroup(const std::vector<int>& run_index, int items_per_row, int start) {
  const int count = static_cast<int>(run_index.size());
  if (count == 0) return 0;
  start = std::clamp(start, 0, count - 1);
  // The remainder is the place within the row. With 4 per row, index 5 in its group gives 1 and
  // the start moves back by one record; it can't leave the group, as the remainder never exceeds
  // the index.
  return start - run_index[static_cast<std::size_t>(start)] % std::max(items_per_row, 1);
}

int ClampImageIndex(const ListSource& source, int i) {
  const int count = source.Count();
  if (i > count) i = count - 1;
  i = std::max(i, 0);
  while (i < count && source.Record(i).IsNote()) ++i;
  return i >= count ? 0 : i;
}

int LastRowStart(int count, int items_per_row) {
  // The start of the last row that holds a record (a list that fills its last
  // row exactly would otherwise scroll to an empty screen past its end).
  if (count <= 0) return 0;
  const int p = std::max(items_per_row, 1);
  // Integer division drops the partial row: 13 records at 4 per row give 12, while 12 records give
  // 8.
  return (count - 1) / p * p;
}

void ScrollListRows(ListScroll& scroll, const ListRowsContext& rows, int count_rows) {
  if (count_rows == 0) return;
  // The step may run past either end, so the clamp has to follow it.
  StepRows(scroll, rows, count_rows);
  ClampToEnds(scroll, rows.source.Count(), rows.items_per_row);
}

void ScrollListByPixels(ListScroll& scroll, const ListRowsContext& rows, int pixels,
                        double pixel, double row_pitch) {
  if (!(row_pitch > 0)) return;
  const int count = rows.source.Count();
  if (scroll.start <= 0) {
    scroll.start = 0;
    if (scroll.offset < 0) scroll.offset = 0;
  }
  // Positive `pixels` lower the offset and so scroll towards the start. With a row pitch of 10, an
  // offset of 2 and a move of 15, the offset goes to -13, and two rows back bring it to 7.
  scroll.offset -= pixel * pixels;
  // Each row stepped back adds a row to the offset before the ends are
  // clamped, so a scroll up to the first row keeps its remainder.
  while (scroll.offset < 0 && scroll.start != 0) {
    scroll.offset += row_pitch;
    ScrollListRows(scroll, rows, -1);
  }
  if (scroll.offset > row_pitch) {
    // Moves by the whole rows in the offset and then starts at the top of the new row: an offset
    // of 25 at a pitch of 10 gives two rows and offset 0.
    ScrollListRows(scroll, rows, static_cast<int>(scroll.offset / row_pitch));
    scroll.offset = 0;
  }
  if (scroll.start == 0 && scroll.offset < 0) scroll.offset = 0;
  if (pixels > 0 && IsNote(rows.source, scroll.start - 1)) scroll.offset = 0;
  // A note takes no place in the layout, so it can't be the first shown record. The loop ends at
  // the list's end, where IsNote is false.
  while (IsNote(rows.source, scroll.start)) {
    ++scroll.start;
    scroll.offset = 0;
  }
  // Checked again because skipping notes may have moved the start past the last row's start.
  const int last = LastRowStart(count, rows.items_per_row);
  if (scroll.start >= last) {
    scroll.start = last;
    scroll.offset = 0;
  }
}

}  // namespace layouts

// The separator kinds (see divide_kinds.h).
#include "layouts/divide_kinds.h"

#include <algorithm>

#include "catalog/picture_db.h"
#include "res/ids.h"
#include "settings/view_mode.h"

namespace layouts {

namespace cmd = res::cmd;

const std::vector<DivideKindInfo>& DivideKinds() {
  using S = DivideSort;
  // Built on the first call and kept until the program ends, so the row pointers from
  // FindDivideKind stay valid. The combo box has its own order, with folder at 0 and week before
  // day; each code, command and index must occur once, since a lookup stops at the first match.
  static const std::vector<DivideKindInfo> rows = {
      {kDivideYear, cmd::kDivideYear, 1, S::kTime},
      {kDivideMonth, cmd::kDivideMonth, 2, S::kTime},
      {kDivideDay, cmd::kDivideDay, 4, S::kTime},
      {kDivideWeek, cmd::kDivideWeek, 3, S::kTime},
      {kDivideHour, cmd::kDivideHour, 5, S::kTime},
      {kDivideRating, cmd::kDivideRating, 6, S::kRating},
      {kDivideFileSize, cmd::kDivideFileSize, 8, S::kFileSize},
      {kDividePixelSize, cmd::kDividePixelSize, 9, S::kPixelCount},
      {kDivideFormat, cmd::kDivideFormat, 11, S::kExtension},
      {kDivideViewCount, cmd::kDivideViewCount, 7, S::kOpenCount},
      {kDivideAspectRatio, cmd::kDivideAspectRatio, 10, S::kAspectRatio},
      {kDivideFolder, cmd::kDivideFolder, 0, S::kPath},
  };
  return rows;
}

namespace {

// Searches the table from the top and returns the first row that fits, or null; the lookups below
// differ only in the column they compare.
template <typename Pred>
const DivideKindInfo* FindRow(Pred pred) {
  const auto& rows = DivideKinds();
  auto it = std::find_if(rows.begin(), rows.end(), pred);
  return it == rows.end() ? nullptr : &*it;
}

}  // namespace

const DivideKindInfo* FindDivideKind(int code) {
  return FindRow([code](const DivideKindInfo& r) { return r.code == code; });
}

std::optional<int> DivideKindOfCommand(int command_id) {
  const DivideKindInfo* row =
      FindRow([command_id](const DivideKindInfo& r) { return r.command_id == command_id; });
  // Code 0 is a real kind (year), so a missing row must be told apart by nullopt, not by 0.
  if (row == nullptr) return std::nullopt;
  return row->code;
}

std::optional<int> ComboIndexOfDivideKind(int code) {
  const DivideKindInfo* row = FindDivideKind(code);
  if (row == nullptr) return std::nullopt;
  // Codes and indexes are unrelated numbers: folder is code 200 but index 0.
  return row->combo_index;
}

std::optional<int> DivideKindOfComboIndex(int index) {
  const DivideKindInfo* row =
      FindRow([index](const DivideKindInfo& r) { return r.combo_index == index; });
  if (row == nullptr) return std::nullopt;
  return row->code;
}

bool UsesDivideKind(int mode) {
  const settings::ViewModeInfo* info = settings::FindViewMode(mode);
  // A mode that is not in the view mode table counts as ungrouped.
  return info != nullptr && info->groups == settings::ModeGroups::kSeparatorKind;
}

shell::CommandUi DivideCommandState(int command_id, int mode, int divide_kind) {
  const std::optional<int> code = DivideKindOfCommand(command_id);
  // The mode alone decides the first flag. The has_value test keeps a command outside the table
  // from being shown as checked.
  return shell::CommandUi{UsesDivideKind(mode), code.has_value() && *code == divide_kind};
}

bool SortForDivideKind(catalog::CPictureDb& db, int mode, int divide_kind) {
  const DivideKindInfo* row = FindDivideKind(divide_kind);
  if (row == nullptr) return false;
  // Only the newest and search views sort forward; the oldest view, for example, gets SortByTime
  // for a time kind and false as the direction for a rating.
  const bool forward = mode == settings::kModeNewest || mode == settings::kModeSearch;
  switch (row->sort) {
    case DivideSort::kTime:
      return forward ? db.SortByTimeDescending() : db.SortByTime();
    case DivideSort::kRating:
      return db.SortByRating(forward);
    case DivideSort::kFileSize:
      return db.SortByFileSize(forward);
    case DivideSort::kPixelCount:
      return db.SortByPixelCount(forward);
    case DivideSort::kExtension:
      return db.SortByExtension(forward);
    case DivideSort::kOpenCount:
      return db.SortByOpenCountDirected(forward);
    case DivideSort::kAspectRatio:
      return db.SortByAspectRatio(forward);
    case DivideSort::kPath:
      // The path sort takes no direction, so folder groups follow the same order in every view.
      return db.SortByPath();
  }
  // Each DivideSort value returns above; this is reached only by a value outside the enum.
  return false;
}

}  // namespace layouts

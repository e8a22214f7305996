// The separator kinds of the grouped list views (newest, oldest, search and
// playlist): each kind's code as stored in the setting ViewDivideMode, its
// menu command, its place in the search bar's combo box, the order it sorts
// the catalogue by and in which direction for each view, and the state of its
// command. The captions of the groups are the view's (view/divide_captions.h).
#pragma once

#include <optional>
#include <vector>

#include "shell/command_router.h"

namespace catalog {
class CPictureDb;
}

namespace layouts {

enum DivideKind : int {
  kDivideYear = 0,
  kDivideMonth = 1,
  kDivideDay = 2,
  kDivideWeek = 3,
  kDivideHour = 4,
  kDivideRating = 100,
  kDivideFileSize = 101,
  kDividePixelSize = 102,
  kDivideFormat = 103,
  kDivideViewCount = 104,
  kDivideAspectRatio = 105,
  kDivideFolder = 200,
};

// The catalogue order a kind's groups follow.
enum class DivideSort { kTime, kRating, kFileSize, kPixelCount, kExtension, kOpenCount,
                        kAspectRatio, kPath };

struct DivideKindInfo {
  int code;
  int command_id;
  int combo_index;  // in the search bar's combo box
  DivideSort sort;
};

// The twelve kinds, in menu order.
const std::vector<DivideKindInfo>& DivideKinds();
// The row of a code; null for a code that is no kind.
const DivideKindInfo* FindDivideKind(int code);
// The kind a command chooses; nullopt for any other command.
std::optional<int> DivideKindOfCommand(int command_id);
// The combo box's entry of a kind and back; nullopt outside the table.
std::optional<int> ComboIndexOfDivideKind(int code);
std::optional<int> DivideKindOfComboIndex(int index);

// The views grouped by the separator kind (4, 5, 6 and 8): the only ones in
// which the kind commands and the title bar's separator combo box are enabled.
bool UsesDivideKind(int mode);

// A kind command's state: enabled in the grouped views, checked for the
// current kind.
shell::CommandUi DivideCommandState(int command_id, int mode, int divide_kind);

// Sorts the catalogue for a grouped view by the kind: the time kinds newest
// first in the newest and search views, oldest first in the others; every
// other kind largest first (extensions A to Z) in the newest and search
// views and reversed in the others. True when the records were re-ordered
// (a sort whose order is current does nothing); an unknown kind sorts nothing.
bool SortForDivideKind(catalog::CPictureDb& db, int mode, int divide_kind);

}  // namespace layouts

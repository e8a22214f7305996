/*
 * Works out which items of the main area's pop-up menu are checked, greyed or default, without
 * touching a menu. For empty space the view mode is looked up in a table and the separator kinds
 * are walked; for an item the mode picks the submenu and the flags give the rating. Both results
 * are lists of command ids for the caller to apply. Nothing is kept between calls, so they may
 * come in any order.
 */
#include "view/popup_states.h"

#include <iterator>

#include "layouts/divide_kinds.h"
#include "res/ids.h"
#include "settings/view_mode.h"

namespace view {
namespace {

struct ModeCheck {
  int mode;
  int command;
};

// A mode without a row here, such as the single-picture view, leaves all the view items unchecked.
constexpr ModeCheck kModeChecks[] = {
    {settings::kModeFreePlacement, res::cmd::kFreePlacementView},
    {settings::kModeDirectory, res::cmd::kFolderView},
    {settings::kModeFavourites, res::cmd::kFavouritesView},
    {settings::kModeNewest, res::cmd::kNewestView},
    {settings::kModeOldest, res::cmd::kOldestView},
    {settings::kModeSearch, res::cmd::kSearchView},
    {settings::kModeColourSimilar, res::cmd::kColourSimilarView},
};

// The rating items by stars, none first.
constexpr int kRatingItems[] = {res::cmd::kRateNone,  res::cmd::kRateOne,  res::cmd::kRateTwo,
                                res::cmd::kRateThree, res::cmd::kRateFour, res::cmd::kRateFive};

bool GroupsBySeparator(int mode) {
  return mode == settings::kModeNewest || mode == settings::kModeOldest ||
         mode == settings::kModeSearch;
}

}  // namespace

PopupMenuStates BackgroundMenuStates(const BackgroundMenuInputs& in) {
  PopupMenuStates s;
  s.menu = res::menu::kMainArea;
  s.submenu = kBackgroundSubmenu;
  for (const ModeCheck& m : kModeChecks) {
    if (m.mode == in.view_mode) s.checked.push_back(m.command);
  }
  if (in.detail_report) s.checked.push_back(res::cmd::kDetailReport);
  if (in.view_mode != settings::kModeFreePlacement) s.disabled.push_back(res::cmd::kNewNoteHere);
  const bool grouping = GroupsBySeparator(in.view_mode);
  for (const layouts::DivideKindInfo& d : layouts::DivideKinds()) {
    // Greying and checking are independent, so the current separator kind stays checked even in a
    // mode that does not group.
    if (!grouping) s.disabled.push_back(d.command_id);
    if (d.code == in.divide_mode) s.checked.push_back(d.command_id);
  }
  return s;
}

PopupMenuStates ItemMenuStates(int view_mode, int selection_count, int flags) {
  PopupMenuStates s;
  s.menu = res::menu::kMainArea;
  s.submenu = view_mode == settings::kModeFreePlacement ? kFreeItemSubmenu : kListItemSubmenu;
  s.default_item = res::cmd::kOpen;
  if (selection_count == 1) {
    // The rating sits in bits 1 to 3: flags 11 (binary 1011) shift to 5, which is five stars.
    // Three bits can also hold 6 and 7, which have no menu item, hence the bound below.
    const int stars = (flags >> 1) & 7;
    if (stars < static_cast<int>(std::size(kRatingItems))) s.checked.push_back(kRatingItems[stars]);
  }
  return s;
}

}  // namespace view

// The states of the main area's pop-up menu (resource menu 165) when it
// opens: its first submenu on empty space (the view modes, the separator
// kinds, the detail report, a new sticky note), its second in the list and
// single-picture views and its third in free placement over an item (the
// rating of a lone selected item). The edge applies them to the menu it shows.
#pragma once

#include <vector>

namespace view {

inline constexpr int kBackgroundSubmenu = 0;
inline constexpr int kListItemSubmenu = 1;
inline constexpr int kFreeItemSubmenu = 2;

struct PopupMenuStates {
  int menu = 0;  // the resource menu
  int submenu = kBackgroundSubmenu;
  std::vector<int> checked;   // command ids shown checked
  std::vector<int> disabled;  // command ids greyed; every other item is enabled
  int default_item = 0;       // shown as the default, 0 for none
};

struct BackgroundMenuInputs {
  int view_mode = 0;
  bool detail_report = false;
  int divide_mode = 0;  // the separator kind (ViewDivideMode)
};

PopupMenuStates BackgroundMenuStates(const BackgroundMenuInputs& in);

// `flags` is the clicked record's flags byte; its rating is checked only
// when exactly one item is selected.
PopupMenuStates ItemMenuStates(int view_mode, int selection_count, int flags);

}  // namespace view

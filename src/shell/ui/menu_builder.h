// Menus from the menu resources: a resource menu (Res().Menu(id)) becomes a
// wxMenuBar or a wxMenu with the mapped wx ids (command_ids.h), check items
// where the resource marks them, the command's prompt as each item's help
// string (shown in the status bar while the item is highlighted) and the key
// name after "\t" in the form the toolkit parses.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <wx/string.h>

#include "res/resources.h"

class wxMenu;
class wxMenuBar;

namespace shell::ui {

// The text wx shows for a resource menu text: the key name after "\t" in the
// toolkit's form, left out for the bare arrow keys, which GTK cannot show.
wxString MenuItemLabel(const std::string& text);
// False for the key names (in the table's form) a GTK menu cannot show.
bool ToolkitShowsKey(const std::string& key);

// The items of a pop-up as a menu; the caller owns it.
wxMenu* BuildMenu(const std::vector<res::MenuNode>& items);

// A menu bar of the top-level pop-ups (other top-level entries are left
// out); the caller owns it (or hands it to a frame).
wxMenuBar* BuildMenuBar(const std::vector<res::MenuNode>& top);
// The menu bar of menu resource `menu_id` (128 for the frame).
wxMenuBar* BuildMenuBar(int menu_id);

// Sub-menu `position` of menu resource `menu_id` (the pop-ups of 158, 164 and
// 165 are picked by position); nullptr when there is no pop-up there.
wxMenu* BuildPopupMenu(int menu_id, std::size_t position);

// The command ids of the check items of a menu resource, ascending.
std::vector<int> CheckItemCommands(int menu_id);

}  // namespace shell::ui

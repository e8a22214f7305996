// Menus from the menu resources (see menu_builder.h).
#include "shell/ui/menu_builder.h"

#include <algorithm>
#include <functional>

#include <wx/menu.h>

#include "res/command_texts.h"
#include "shell/command_ids.h"

namespace shell::ui {

// Turns the resource's menu trees into wx menus. BuildMenu walks the nodes and calls itself for a
// pop-up, with MenuItemLabel making the texts, and both the menu bar and the single pop-up are
// built on it. CheckItemCommands walks the same trees but returns the resource's own command
// numbers, not the wx ids the menu items carry.
bool ToolkitShowsKey(const std::string& key) {
  // GTK takes the bare arrow keys as no menu accelerator (they move through
  // the menu), so wx cannot show them; the keys still work through the
  // accelerator table.
  return !key.empty() && key != "Left" && key != "Right" && key != "Up" && key != "Down";
}

wxString MenuItemLabel(const std::string& text) {
  const res::MenuTextParts parts = res::SplitMenuText(text);
  std::string label = parts.label;
  // Normalized first, because ToolkitShowsKey compares whole names exactly: "Left" is dropped,
  // while a longer name that merely contains it is kept.
  const std::string key = res::NormalizeKeyName(parts.key);
  if (ToolkitShowsKey(key)) label += "\t" + key;
  return wxString::FromUTF8(label.c_str());
}

wxMenu* BuildMenu(const std::vector<res::MenuNode>& items) {
  auto* menu = new wxMenu;
  for (const res::MenuNode& node : items) {
    switch (node.kind) {
      case res::MenuNode::kSeparator:
        menu->AppendSeparator();
        break;
      case res::MenuNode::kPopup:
        // The new menu owns the submenu, so deleting the outermost menu frees the whole tree.
        menu->AppendSubMenu(BuildMenu(node.children), MenuItemLabel(node.text));
        break;
      case res::MenuNode::kCommand: {
        const std::optional<int> wx_id = ToWxId(node.command);
        if (!wx_id) break;  // a command the mapping has no id for cannot be shown
        const wxString help = wxString::FromUTF8(res::CommandPrompt(node.command).c_str());
        menu->Append(*wx_id, MenuItemLabel(node.text), help,
                     node.check ? wxITEM_CHECK : wxITEM_NORMAL);
        break;
      }
    }
  }
  return menu;
}

wxMenuBar* BuildMenuBar(const std::vector<res::MenuNode>& top) {
  auto* bar = new wxMenuBar;
  for (const res::MenuNode& node : top) {
    if (node.kind != res::MenuNode::kPopup) continue;
    bar->Append(BuildMenu(node.children), MenuItemLabel(node.text));
  }
  return bar;
}

wxMenuBar* BuildMenuBar(int menu_id) { return BuildMenuBar(res::Res().Menu(menu_id)); }

wxMenu* BuildPopupMenu(int menu_id, std::size_t position) {
  const std::vector<res::MenuNode>& top = res::Res().Menu(menu_id);
  // The position counts every top-level entry, including those BuildMenuBar leaves out.
  if (position >= top.size() || top[position].kind != res::MenuNode::kPopup) return nullptr;
  return BuildMenu(top[position].children);
}

std::vector<int> CheckItemCommands(int menu_id) {
  std::vector<int> ids;
  // A std::function, so that the lambda can call itself by name.
  std::function<void(const std::vector<res::MenuNode>&)> walk = [&](const std::vector<res::MenuNode>& items) {
    for (const res::MenuNode& node : items) {
      if (node.kind == res::MenuNode::kCommand && node.check) ids.push_back(node.command);
      walk(node.children);
    }
  };
  walk(res::Res().Menu(menu_id));
  // unique drops only neighbouring duplicates, so the sort must come first: 5, 3, 5 becomes 3, 5,
  // 5 and then 3, 5.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

}  // namespace shell::ui

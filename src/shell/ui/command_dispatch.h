// The wx side of the command router: menu and tool commands, their update
// events and the keys of accelerator table 128 reach the router here.
//
//  - wxEVT_MENU over the mapped id range runs the command through
//    CommandRouter::Execute, so a disabled command never runs;
//  - wxEVT_UPDATE_UI sets enabled and, for check items and tools, checked;
//  - wxEVT_CHAR_HOOK looks the key up in the table: a key in the table is
//    consumed and its command executed through the same gate (a disabled or
//    unhandled command does nothing). While the focus is in a text, combo or
//    list control the key is left to the control, and a menu accelerator
//    the toolkit fires for that same key press is ignored too;
//  - wxEVT_MENU_HIGHLIGHT of a mapped id shows the command's prompt in the
//    frame's status-bar help pane, for menu-bar and pop-up items alike (the
//    frame's own MENU_CLOSE handling brings back its idle text).
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <wx/event.h>

#include "res/resources.h"
#include "shell/command_router.h"

class wxWindow;

namespace shell::ui {

// The wx key code of an accelerator key name ("A", "0", "F10", "Left", ...);
// 0 when the name is unknown.
int KeyCodeForName(std::string_view name);

// An accelerator table as key codes.
class KeyTable {
 public:
  KeyTable() = default;
  explicit KeyTable(const std::vector<res::Accelerator>& table);

  // The command of a key with exactly these modifiers; nullopt when none.
  // The keypad's arrows, Home, End, PageUp, PageDown, Insert, Delete and
  // Enter count as the main keys.
  std::optional<int> Find(int key_code, bool ctrl, bool shift, bool alt) const;

 private:
  struct Entry {
    int key_code;
    unsigned modifiers;
    int command;
  };
  std::vector<Entry> entries_;
};

// True when a key pressed while `focus` has the focus belongs to that control
// (text entries, combo boxes, choices, list boxes and list controls).
bool FocusTakesKeys(const wxWindow* focus);

class CommandDispatcher {
 public:
  // Binds the events on `window` (the frame). The dispatcher must be
  // destroyed before the window (a member of the frame is).
  CommandDispatcher(wxWindow& window, CommandRouter& router, KeyTable keys);
  ~CommandDispatcher();
  CommandDispatcher(const CommandDispatcher&) = delete;
  CommandDispatcher& operator=(const CommandDispatcher&) = delete;

  // The key part of the char hook: true when the key belongs to the table
  // (and was consumed), whether or not its command was allowed to run.
  bool HandleKey(int key_code, bool ctrl, bool shift, bool alt, const wxWindow* focus);

 private:
  void OnMenu(wxCommandEvent& event);
  void OnUpdateUi(wxUpdateUIEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnMenuHighlight(wxMenuEvent& event);

  wxWindow& window_;
  CommandRouter& router_;
  KeyTable keys_;
  // Set while a key press that the focused control owns is being handled.
  bool key_in_control_ = false;
  bool clear_pending_ = false;
  // Lets a queued call find out that the dispatcher is gone.
  std::shared_ptr<CommandDispatcher*> alive_;
};

}  // namespace shell::ui

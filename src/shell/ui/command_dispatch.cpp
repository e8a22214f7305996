// Menu, tool, update and key events to the command router (see
// command_dispatch.h).
#include "shell/ui/command_dispatch.h"

#include <memory>
#include <string>
#include <utility>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include "res/command_texts.h"
#include "shell/command_ids.h"

namespace shell::ui {

// Turns wx menu, tool, update and key events into numeric commands and hands them to one router.
// Accelerator names become wx key codes once, when the KeyTable is built, so a key press needs
// only a scan over integers. The dispatcher binds its four handlers in the constructor and unbinds
// the same four in the destructor. The char hook sees a key press before any menu event the
// toolkit fires for it, and the two share key_in_control_, so a key owned by the focused control
// does not also run a command.
int KeyCodeForName(std::string_view name) {
  if (name.size() == 1) {
    const char c = name[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
  }
  // "F" alone was taken as a letter above. "F12" gives n = 1 * 10 + 2 = 12 and so WXK_F1 + 11,
  // while "F0" and "F25" give 0. With at most two digits n cannot overflow.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return 0;
      n = n * 10 + (name[i] - '0');
    }
    if (n >= 1 && n <= 24) return WXK_F1 + (n - 1);
    return 0;
  }
  struct Named {
    std::string_view name;
    int code;
  };
  static constexpr Named kNamed[] = {
      {"Left", WXK_LEFT},         {"Right", WXK_RIGHT},   {"Up", WXK_UP},
      {"Down", WXK_DOWN},         {"Home", WXK_HOME},     {"End", WXK_END},
      {"PageUp", WXK_PAGEUP},     {"PageDown", WXK_PAGEDOWN},
      {"Enter", WXK_RETURN},      {"Esc", WXK_ESCAPE},    {"Space", WXK_SPACE},
      {"Backspace", WXK_BACK},    {"Delete", WXK_DELETE}, {"Insert", WXK_INSERT},
      {"Tab", WXK_TAB},
  };
  for (const Named& n : kNamed)
    if (n.name == name) return n.code;
  return 0;
}

namespace {

// The main key a keypad key stands for; the key itself otherwise.
int MainKey(int key_code) {
  switch (key_code) {
    case WXK_NUMPAD_LEFT: return WXK_LEFT;
    case WXK_NUMPAD_RIGHT: return WXK_RIGHT;
    case WXK_NUMPAD_UP: return WXK_UP;
    case WXK_NUMPAD_DOWN: return WXK_DOWN;
    case WXK_NUMPAD_HOME: return WXK_HOME;
    case WXK_NUMPAD_END: return WXK_END;
    case WXK_NUMPAD_PAGEUP: return WXK_PAGEUP;
    case WXK_NUMPAD_PAGEDOWN: return WXK_PAGEDOWN;
    case WXK_NUMPAD_INSERT: return WXK_INSERT;
    case WXK_NUMPAD_DELETE: return WXK_DELETE;
    case WXK_NUMPAD_ENTER: return WXK_RETURN;
    default: return key_code;
  }
}

}  // namespace

KeyTable::KeyTable(const std::vector<res::Accelerator>& table) {
  for (const res::Accelerator& a : table) {
    const int code = KeyCodeForName(a.key);
    // Unknown names are dropped, so no entry holds code 0 and an unmapped key cannot match one.
    if (code == 0) continue;
    entries_.push_back(Entry{code, a.modifiers, a.command});
  }
}

std::optional<int> KeyTable::Find(int key_code, bool ctrl, bool shift, bool alt) const {
  // Only the pressed key is folded, because the entries already hold main-key codes: Ctrl with the
  // keypad's Enter finds an entry made from "Enter" and kCtrl.
  const int code = MainKey(key_code);
  const unsigned mods = (ctrl ? res::Accelerator::kCtrl : 0u) | (shift ? res::Accelerator::kShift : 0u) |
                        (alt ? res::Accelerator::kAlt : 0u);
  // Modifiers must be equal, not merely contained: Ctrl+Shift+S does not find an entry for Ctrl+S.
  // With duplicate entries the first in table order wins.
  for (const Entry& e : entries_)
    if (e.key_code == code && e.modifiers == mods) return e.command;
  return std::nullopt;
}

bool FocusTakesKeys(const wxWindow* focus) {
  if (focus == nullptr) return false;
  // The casts below only test the type, so nothing is changed through the non-const pointer.
  // wxTextEntryBase is a mix-in that does not derive from wxWindow, which is why a dynamic_cast is
  // needed to reach it.
  auto* w = const_cast<wxWindow*>(focus);
  return dynamic_cast<wxTextEntryBase*>(w) != nullptr ||
         dynamic_cast<wxSpinCtrlBase*>(w) != nullptr || dynamic_cast<wxChoice*>(w) != nullptr ||
         dynamic_cast<wxListBox*>(w) != nullptr || dynamic_cast<wxListCtrl*>(w) != nullptr;
}

CommandDispatcher::CommandDispatcher(wxWindow& window, CommandRouter& router, KeyTable keys)
    : window_(window),
      router_(router),
      keys_(std::move(keys)),
      alive_(std::make_shared<CommandDispatcher*>(this)) {
  // The id range keeps menu events of other ids away from these handlers.
  window_.Bind(wxEVT_MENU, &CommandDispatcher::OnMenu, this, kWxCommandFirst, kWxCommandLast);
  window_.Bind(wxEVT_UPDATE_UI, &CommandDispatcher::OnUpdateUi, this, kWxCommandFirst,
               kWxCommandLast);
  window_.Bind(wxEVT_CHAR_HOOK, &CommandDispatcher::OnCharHook, this);
  window_.Bind(wxEVT_MENU_HIGHLIGHT, &CommandDispatcher::OnMenuHighlight, this, kWxCommandFirst,
               kWxCommandLast);
}

// Unbind finds a handler by the same event, method, object and id range that Bind was given; a
// mismatch would leave the window calling a destroyed dispatcher.
CommandDispatcher::~CommandDispatcher() {
  window_.Unbind(wxEVT_MENU, &CommandDispatcher::OnMenu, this, kWxCommandFirst, kWxCommandLast);
  window_.Unbind(wxEVT_UPDATE_UI, &CommandDispatcher::OnUpdateUi, this, kWxCommandFirst,
                 kWxCommandLast);
  window_.Unbind(wxEVT_CHAR_HOOK, &CommandDispatcher::OnCharHook, this);
  window_.Unbind(wxEVT_MENU_HIGHLIGHT, &CommandDispatcher::OnMenuHighlight, this, kWxCommandFirst,
                 kWxCommandLast);
}

void CommandDispatcher::OnMenuHighlight(wxMenuEvent& event) {
  const std::optional<int> id = FromWxId(event.GetMenuId());
  auto* frame = wxDynamicCast(&window_, wxFrame);
  if (!id || frame == nullptr) {
    event.Skip();
    return;
  }
  // The frame's own handling finds help texts only in its menu bar; pop-up
  // menus carry commands the bar lacks, so the prompt comes from the
  // resources for every item, through the frame's usual help display.
  frame->DoGiveHelp(wxString::FromUTF8(res::CommandPrompt(*id).c_str()), true);
}

void CommandDispatcher::OnMenu(wxCommandEvent& event) {
  const std::optional<int> id = FromWxId(event.GetId());
  if (!id) {
    event.Skip();
    return;
  }
  // A menu accelerator the toolkit fired for a key the focused control owns.
  if (key_in_control_) return;
  router_.Execute(*id);
}

void CommandDispatcher::OnUpdateUi(wxUpdateUIEvent& event) {
  const std::optional<int> id = FromWxId(event.GetId());
  if (!id) {
    event.Skip();
    return;
  }
  const CommandState state = router_.Update(*id);
  event.Enable(state.enabled);
  // Only check items and tools take a check mark (a plain menu item asserts).
  bool checkable = true;
  // A menu item's update event carries its wxMenu as the event object. Tools carry another object,
  // so checkable stays true for them.
  if (auto* menu = dynamic_cast<wxMenu*>(event.GetEventObject())) {
    wxMenuItem* item = menu->FindItem(event.GetId());
    checkable = item != nullptr && item->IsCheckable();
  }
  if (checkable) event.Check(state.checked);
}

bool CommandDispatcher::HandleKey(int key_code, bool ctrl, bool shift, bool alt,
                                  const wxWindow* focus) {
  // Focus is tested before the table, so a key such as Delete goes to a text field even when the
  // table has a command for it.
  if (FocusTakesKeys(focus)) {
    // The key is the control's; any accelerator of this same key press is
    // ignored until the event loop has finished with it.
    key_in_control_ = true;
    // One queued reset is enough: further key presses before it runs, such as auto-repeat, find
    // clear_pending_ set and queue no more.
    if (!clear_pending_) {
      clear_pending_ = true;
      std::weak_ptr<CommandDispatcher*> alive = alive_;
      // CallAfter runs once the current event has been handled, so a menu event from the same key
      // press still finds the flag set. The lambda holds a weak pointer, not this, because the
      // dispatcher may be gone by then.
      window_.CallAfter([alive] {
        if (auto self = alive.lock()) {
          (*self)->key_in_control_ = false;
          (*self)->clear_pending_ = false;
        }
      });
    }
    return false;
  }
  const std::optional<int> command = keys_.Find(key_code, ctrl, shift, alt);
  if (!command) return false;
  router_.Execute(*command);
  return true;
}

void CommandDispatcher::OnCharHook(wxKeyEvent& event) {
  // The table has no key with the Super/Meta modifier (the desktop's keys).
  if (event.MetaDown()) {
    event.Skip();
    return;
  }
  // RawControlDown reads the physical Ctrl key on every platform; on macOS ControlDown would mean
  // Command.
  const bool consumed = HandleKey(event.GetKeyCode(), event.RawControlDown(), event.ShiftDown(),
                                  event.AltDown(), wxWindow::FindFocus());
  // Skip lets the press go on as ordinary key events; without it the focused control would receive
  // no typing.
  if (!consumed) event.Skip();
}

}  // namespace shell::ui

// The byte layout of a resource module: constant tables written by the resource
// generator and one descriptor that points at them. The program's own (Japanese)
// tables are linked in; the English module is a shared library exporting one C
// function that returns its descriptor. Plain data only, so a module has no code
// to run and the loader can check every count and pointer before use.
#pragma once

#include <cstdint>

namespace resmod {

// Eight bytes, the last one 0.
inline constexpr char kMagic[8] = {'M', 'O', 'R', 'V', 'U', 'R', 'E', 'S'};
inline constexpr std::uint32_t kVersion = 1;

// The name of the function an external module exports.
inline constexpr const char* kEntryName = "morvu_resource_module";

// One string-table entry; text[length] is 0. Sorted by id, each id once.
struct String {
  std::int32_t id;
  std::uint32_t length;
  const char* text;
};

enum MenuKind : std::uint8_t { kMenuCommand = 0, kMenuPopup = 1, kMenuSeparator = 2 };
enum MenuFlags : std::uint8_t { kMenuCheck = 1 };

// One menu entry in source order; the items of a pop-up follow it one level deeper.
// Entries of one menu are contiguous; depth 0 is the menu's top level.
struct MenuItem {
  std::int32_t menu;
  std::uint16_t depth;
  std::uint8_t kind;
  std::uint8_t flags;
  std::int32_t command;  // 0 for pop-ups and separators
  const char* text;      // "" for separators
};

enum AccelModifiers : std::uint32_t { kAccelCtrl = 1, kAccelShift = 2, kAccelAlt = 4 };

// One key of an accelerator table; key is a name such as "A", "F10", "Left".
struct Accel {
  std::int32_t table;
  std::uint32_t modifiers;
  std::int32_t command;
  const char* key;
};

// A dialog text: control 0 is the caption; item -1 is the control's own text,
// items 0.. are the entries of a list control in order. Sorted by
// (dialog, control, item), each key once.
struct DialogText {
  std::int32_t dialog;
  std::int32_t control;
  std::int32_t item;
  const char* text;
};

// One tool-bar button in order; command 0 is a separator.
struct ToolbarButton {
  std::int32_t toolbar;
  std::int32_t command;
};

struct Module {
  char magic[8];
  std::uint32_t version;
  std::uint32_t struct_size;  // sizeof(Module) of the writer
  const char* language;       // "ja", "en"
  std::uint32_t string_count;
  const String* strings;
  std::uint32_t menu_item_count;
  const MenuItem* menu_items;
  std::uint32_t accel_count;
  const Accel* accels;
  std::uint32_t dialog_text_count;
  const DialogText* dialog_texts;
  std::uint32_t toolbar_button_count;
  const ToolbarButton* toolbar_buttons;
};

// The program's own tables (generated, linked into the program).
const Module* ProgramModule();

}  // namespace resmod

extern "C" {
// The signature of the entry an external module exports.
typedef const resmod::Module* (*MorvuResourceEntry)(void);
}

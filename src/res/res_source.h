// The text form of the resources: one language's string table, menus,
// accelerators, dialog texts and tool bars in UTF-8 files, read by the resource
// generator (which writes them out as constant tables) and checked against the
// program's own language when it is a translation. Sections:
//   [strings]            62010 "text"            (escapes \n \r \t \" \\)
//   [menu 128]           - pop-up "text" / - separator / - 32772 "text" [check],
//                        two blanks of indent per level under a pop-up
//   [accelerators 128]   Ctrl+Shift+C 32980
//   [dialog 137]         caption "text" / 1036 "text" / 1116 item "text"
//   [toolbar 128]        32814 32820 0 32902     (0 is a separator)
// Lines starting with '#' and empty lines are ignored.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace res::ressrc {

struct MenuItem {
  int depth = 0;
  std::uint8_t kind = 0;  // resmod::MenuKind
  bool check = false;
  int command = 0;
  std::string text;
  int line = 0;
};

struct Accel {
  std::uint32_t modifiers = 0;  // resmod::AccelModifiers
  std::string key;
  int command = 0;
};

// (dialog, control, item); control 0 is the caption, item -1 the control's text.
using DialogKey = std::tuple<int, int, int>;

struct Source {
  std::map<int, std::string> strings;
  std::map<int, std::vector<MenuItem>> menus;
  std::map<int, std::vector<Accel>> accels;
  std::map<DialogKey, std::string> dialog_texts;
  std::map<int, std::vector<int>> toolbars;
};

// Adds one file's text to src. Errors are appended as "name:line: message";
// the result is false when there was any.
bool ParseSource(std::string_view text, const std::string& name, Source& src,
                 std::vector<std::string>& errors);

// Checks a translation against the program's own resources: no id the program
// lacks, the same conversion list for every string, the same menu structure,
// accelerators and tool bars, and dialog texts only where the program has one.
// With complete, every resource of the program must be translated too.
bool CheckTranslation(const Source& own, const Source& translation, bool complete,
                      std::vector<std::string>& errors);

// True for the key names an accelerator may use ("A", "0", "F10", "Left", ...).
bool IsKnownKeyName(std::string_view key);

}  // namespace res::ressrc

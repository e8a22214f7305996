// The active resource module: the program's own (Japanese) tables, or the English
// module "morvu_en.dll" from the program folder when it was loaded at start.
// The module's tables are checked when it loads and copied into the structures
// below, so callers never read module memory. Strings come only from the active
// module (an id it lacks gives ""); a menu, accelerator table, dialog text or tool
// bar that the English module lacks comes from the program's own tables.
// Not thread-safe against LoadResourceModule, which runs once at start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace res {

struct MenuNode {
  enum Kind : std::uint8_t { kCommand = 0, kPopup = 1, kSeparator = 2 };
  Kind kind = kCommand;
  int command = 0;
  bool check = false;  // created as a check item
  std::string text;    // "&" marks the access key, "\t" precedes the key name
  std::vector<MenuNode> children;  // the items of a pop-up
};

struct Accelerator {
  enum : std::uint32_t { kCtrl = 1, kShift = 2, kAlt = 4 };
  std::uint32_t modifiers = 0;
  std::string key;  // "A", "0", "F10", "Left", "PageDown", "Delete", ...
  int command = 0;
};

class ResourceTables;

class Resources {
 public:
  explicit Resources(const ResourceTables* tables, const ResourceTables* fallback)
      : tables_(tables), fallback_(fallback) {}

  bool IsEnglish() const;
  // The text of a string-table id, "" when the active module has none.
  const std::string& String(int id) const;
  bool HasString(int id) const;
  // The top-level entries of a menu; empty when no module has it.
  const std::vector<MenuNode>& Menu(int id) const;
  const std::vector<Accelerator>& Accelerators(int table) const;
  // Control 0 is the dialog's caption; "" when there is none.
  const std::string& DialogText(int dialog, int control) const;
  const std::vector<std::string>& DialogListItems(int dialog, int control) const;
  // Command ids of the buttons in order, 0 for a separator.
  const std::vector<int>& Toolbar(int id) const;

 private:
  const ResourceTables* tables_;
  const ResourceTables* fallback_;  // the program's own, when tables_ is a module
};

// The active resources; the program's own until a module is loaded.
const Resources& Res();

// Loads program_folder + "morvu_en.dll" when it is a sound resource module and
// makes it the active one; otherwise the active resources stay and nothing is
// reported. True when the English module is active afterwards. The module stays
// loaded until the process ends.
bool LoadResourceModule(const std::string& program_folder);

// Tests: unloads any module, so the program's own resources are active again.
void ResetResourcesForTest();

}  // namespace res

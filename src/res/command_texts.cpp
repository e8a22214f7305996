// Prompts, tool tips and shown key names of commands (see command_texts.h).
#include "res/command_texts.h"

#include <vector>

#include "res/resources.h"

namespace res {

// Splits combined resource texts into their halves and brings shown key names into one spelling.
// The two command lookups take the string of the id from the active resources and keep one half of
// what SplitPrompt returns, while SplitMenuText does the same kind of cut at a tab. Nothing is
// cached here, so a lookup asks the resources again on each call.
PromptParts SplitPrompt(std::string_view text) {
  PromptParts parts;
  const size_t nl = text.find('\n');
  if (nl == std::string_view::npos) {
    parts.prompt = std::string(text);
  } else {
    parts.prompt = std::string(text.substr(0, nl));
    // Only the first "\n" cuts: "Open\nOpen a file\nnow" gives the tool tip "Open a file\nnow".
    parts.tool_tip = std::string(text.substr(nl + 1));
  }
  return parts;
}

std::string CommandPrompt(int command_id) {
  return SplitPrompt(Res().String(command_id)).prompt;
}

std::string CommandToolTip(int command_id) {
  return SplitPrompt(Res().String(command_id)).tool_tip;
}

MenuTextParts SplitMenuText(std::string_view text) {
  MenuTextParts parts;
  const size_t tab = text.find('\t');
  if (tab == std::string_view::npos) {
    parts.label = std::string(text);
  } else {
    parts.label = std::string(text.substr(0, tab));
    parts.key = std::string(text.substr(tab + 1));
  }
  return parts;
}

std::string NormalizeKeyName(std::string_view shown) {
  // Split into the parts between '+' signs; the last is the key.
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t plus = shown.find('+', start);
    // A '+' at the very end is the key itself, so "Ctrl++" gives the parts "Ctrl" and "+" and no
    // empty key.
    if (plus == std::string_view::npos || plus + 1 == shown.size()) {
      parts.emplace_back(shown.substr(start));
      break;
    }
    parts.emplace_back(shown.substr(start, plus - start));
    start = plus + 1;
  }
  bool ctrl = false, shift = false, alt = false;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string& m = parts[i];
    if (m == "Ctrl") {
      ctrl = true;
    } else if (m == "Shift" || m == "Shit") {
      shift = true;
    } else if (m == "Alt") {
      alt = true;
    } else {
      return std::string(shown);  // not a modifier list we know
    }
  }
  std::string key = parts.back();
  if (key == "\xE2\x86\x90") key = "Left";        // ←
  else if (key == "\xE2\x86\x92") key = "Right";  // →
  else if (key == "\xE2\x86\x91") key = "Up";     // ↑
  else if (key == "\xE2\x86\x93") key = "Down";   // ↓
  // Rebuilding from the flags fixes the order and drops repeats: "Alt+Ctrl+←" becomes
  // "Ctrl+Alt+Left".
  std::string out;
  if (ctrl) out += "Ctrl+";
  if (shift) out += "Shift+";
  if (alt) out += "Alt+";
  return out + key;
}

}  // namespace res

// The texts that belong to a command id: its status-bar prompt and tool tip
// (the string of the same id, prompt before "\n", tool tip after it) and the
// key name a menu text shows after "\t", in the form the accelerator table and
// the toolkit use ("←" becomes "Left", "Ctrl+Shit+→" "Ctrl+Shift+Right").
#pragma once

#include <string>
#include <string_view>

namespace res {

// The prompt of a command in the active resources; "" when it has none.
std::string CommandPrompt(int command_id);
// The tool tip of a command; "" when its string has no "\n" part.
std::string CommandToolTip(int command_id);

// The two halves of a string split at its first "\n".
struct PromptParts {
  std::string prompt;
  std::string tool_tip;
};
PromptParts SplitPrompt(std::string_view text);

// A menu text split at its first "\t": the label (with its "&" access key)
// and the key name shown at the right, "" when there is none.
struct MenuTextParts {
  std::string label;
  std::string key;
};
MenuTextParts SplitMenuText(std::string_view text);

// The shown key name in the accelerator table's form: the arrow signs become
// Left, Right, Up and Down, the misspelt modifier "Shit+" becomes "Shift+",
// and modifiers come in the order Ctrl, Shift, Alt. Names it does not know
// are returned as they are.
std::string NormalizeKeyName(std::string_view shown);

}  // namespace res

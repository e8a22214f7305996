// The dialog responder of the running program: real wx message boxes and file,
// folder and colour dialogs, parented to the top window. Texts cross as UTF-8.
#pragma once

#include <string>

#include "platform/dialogs.h"

class wxString;

namespace platform::ui {

class WxDialogResponder : public DialogResponder {
 public:
  MsgAnswer Message(const MessageRequest& req) override;
  std::optional<std::string> FileDialog(const FileDialogRequest& req) override;
  std::optional<std::uint32_t> ColourDialog(const ColourDialogRequest& req) override;
};

// Installs one process-wide WxDialogResponder as the dialog responder.
void InstallWxDialogResponder();

// The wx wildcard text of a filter list ("label|*.a;*.b|..."; "*" when empty).
std::string WildcardText(const std::vector<std::pair<std::string, std::string>>& filters);
// Message box style bits for the icon and buttons.
long MessageStyle(MsgIcon icon, MsgButtons buttons);
// The answer for a message box's return code, given its buttons.
MsgAnswer AnswerFromId(int id, MsgButtons buttons);
// Between 0x00BBGGRR and wx colour parts.
std::uint32_t ColourValue(unsigned char r, unsigned char g, unsigned char b);

}  // namespace platform::ui

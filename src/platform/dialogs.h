// The one road for every message box, question and file, folder or colour
// dialog. The core asks through these functions; the UI installs a responder
// that shows real dialogs, and tests install a ScriptedResponder that answers
// from a script and records what was asked, so no test ever blocks.
// Without any responder a message is written to stderr and the default answer
// is given (see DefaultAnswer; Cancel for dialogs).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class MsgIcon { kNone, kError, kWarning, kInfo, kQuestion };
enum class MsgButtons { kOk, kOkCancel, kYesNo, kYesNoCancel };
enum class MsgAnswer { kOk, kCancel, kYes, kNo };

struct MessageRequest {
  std::string text;     // UTF-8
  std::string caption;  // empty: the application title
  MsgIcon icon = MsgIcon::kNone;
  MsgButtons buttons = MsgButtons::kOk;
  // Own labels of the OK and Cancel buttons of an OK/Cancel question; empty
  // keeps the standard ones.
  std::string ok_label;
  std::string cancel_label;
};

enum class FileDialogKind { kOpen, kSave, kFolder };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::kOpen;
  std::string title;
  std::string initial_folder;  // may be empty
  std::string initial_name;    // file dialogs only
  // Filter pairs as the UI shows them: label, then patterns separated by ';' ("*.csv").
  std::vector<std::pair<std::string, std::string>> filters;
  bool confirm_overwrite = true;  // save dialogs
};

struct ColourDialogRequest {
  std::uint32_t initial = 0;  // 0x00BBGGRR
};

class DialogResponder {
 public:
  virtual ~DialogResponder() = default;
  virtual MsgAnswer Message(const MessageRequest& req) = 0;
  // The chosen path, or nullopt when cancelled.
  virtual std::optional<std::string> FileDialog(const FileDialogRequest& req) = 0;
  // The chosen colour 0x00BBGGRR, or nullopt when cancelled.
  virtual std::optional<std::uint32_t> ColourDialog(const ColourDialogRequest& req) = 0;
};

// Installs the responder every later call goes to (not owned); null restores the default.
void SetDialogResponder(DialogResponder* responder);
DialogResponder* GetDialogResponder();
// The caption used when a request gives none (the application title).
void SetApplicationTitle(const std::string& title);
const std::string& ApplicationTitle();

// The answer given without a responder (and by a ScriptedResponder with an empty
// queue): OK for a plain message, otherwise the answer that changes nothing
// (Cancel, or No for a yes/no question), so that no unattended run confirms anything.
MsgAnswer DefaultAnswer(MsgButtons buttons);

MsgAnswer ShowMessage(const std::string& text, MsgIcon icon = MsgIcon::kError,
                      MsgButtons buttons = MsgButtons::kOk);
MsgAnswer ShowMessage(const MessageRequest& req);
std::optional<std::string> RunFileDialog(const FileDialogRequest& req);
std::optional<std::uint32_t> RunColourDialog(const ColourDialogRequest& req);

// A responder for tests: answers from queues (when a queue is empty it gives the
// default answer) and records every request.
class ScriptedResponder : public DialogResponder {
 public:
  ScriptedResponder();  // installs itself
  ~ScriptedResponder() override;  // restores the responder that was there before

  std::deque<MsgAnswer> answers;
  std::deque<std::optional<std::string>> file_answers;
  std::deque<std::optional<std::uint32_t>> colour_answers;

  std::vector<MessageRequest> messages;
  std::vector<FileDialogRequest> file_requests;
  std::vector<ColourDialogRequest> colour_requests;

  MsgAnswer Message(const MessageRequest& req) override;
  std::optional<std::string> FileDialog(const FileDialogRequest& req) override;
  std::optional<std::uint32_t> ColourDialog(const ColourDialogRequest& req) override;

 private:
  DialogResponder* previous_;
};

// Long work reports through this; the UI implements it over its progress
// controls and the message pump. Null sinks are allowed everywhere.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // Text for the status line or the dialog; may be empty.
  virtual void Status(const std::string& text) {}
  // done of total items; total 0 means unknown.
  virtual void Progress(std::int64_t done, std::int64_t total) {}
  // Lets events through between items (the message pump); true when the user asked to stop.
  virtual bool ShouldStop() { return false; }
  // The wait cursor on or off.
  virtual void Busy(bool on) {}
};

// The wait cursor of a sink (may be null) for the length of a scope.
class BusyScope {
 public:
  explicit BusyScope(ProgressSink* sink) : sink_(sink) {
    if (sink_ != nullptr) sink_->Busy(true);
  }
  ~BusyScope() {
    if (sink_ != nullptr) sink_->Busy(false);
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  ProgressSink* sink_;
};

}  // namespace platform

// ---- The folder dialog -----------------------------------------------------

// The folder dialog with the given title, opened at the initial folder (kept as
// the process-wide initial folder, UI thread only). A chosen folder is written
// to `folder`; a cancelled dialog leaves it as it was. True unless the dialog
// could not be shown.
bool BrowseForFolder(std::string& folder, const std::string& initial_folder,
                     const std::string& title);
// The process-wide initial folder of the last BrowseForFolder.
const std::string& BrowseForFolderInitialFolder();

// The dialog dispatch: requests get the application title as caption when they
// have none, then go to the installed responder, or to stderr with the default.
#include "platform/dialogs.h"

#include <cstdio>

namespace platform {

namespace {

// Passes message, file and colour requests to one process-wide responder, and answers them itself
// when none is installed. Both forms of ShowMessage meet in the one that takes a request, where
// the caption is settled before anything is shown. ScriptedResponder uses the same pointer,
// swapping itself in for its lifetime and playing back queued answers. BrowseForFolder is built on
// RunFileDialog, so a responder sees it as a file request of the folder kind.
DialogResponder* g_responder = nullptr;

// Built on first use, so it is ready even for a call made while other globals are being
// constructed. Callers of ApplicationTitle hold a reference to this string and see later changes.
std::string& TitleStorage() {
  static std::string title = "Morvu";
  return title;
}

const char* IconWord(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::kError: return "error";
    case MsgIcon::kWarning: return "warning";
    case MsgIcon::kInfo: return "info";
    case MsgIcon::kQuestion: return "question";
    case MsgIcon::kNone: break;
  }
  return "message";
}

}  // namespace

void SetDialogResponder(DialogResponder* responder) { g_responder = responder; }
DialogResponder* GetDialogResponder() { return g_responder; }

void SetApplicationTitle(const std::string& title) { TitleStorage() = title; }
const std::string& ApplicationTitle() { return TitleStorage(); }

MsgAnswer DefaultAnswer(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::kOk: return MsgAnswer::kOk;
    case MsgButtons::kOkCancel: return MsgAnswer::kCancel;
    case MsgButtons::kYesNo: return MsgAnswer::kNo;
    case MsgButtons::kYesNoCancel: return MsgAnswer::kCancel;
  }
  // Reached only by a value outside the enum.
  return MsgAnswer::kCancel;
}

MsgAnswer ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons) {
  MessageRequest req;
  req.text = text;
  req.icon = icon;
  req.buttons = buttons;
  return ShowMessage(req);
}

MsgAnswer ShowMessage(const MessageRequest& request) {
  MessageRequest req = request;
  // Filled on the copy, so the responder and stderr get the same caption. With the initial title,
  // an error "Disk full" prints as "Morvu (error): Disk full".
  if (req.caption.empty()) req.caption = ApplicationTitle();
  if (g_responder != nullptr) return g_responder->Message(req);
  std::fprintf(stderr, "%s (%s): %s\n", req.caption.c_str(), IconWord(req.icon),
               req.text.c_str());
  return DefaultAnswer(req.buttons);
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& req) {
  if (g_responder != nullptr) return g_responder->FileDialog(req);
  std::fprintf(stderr, "%s: no dialog to show for \"%s\"\n", ApplicationTitle().c_str(),
               req.title.c_str());
  return std::nullopt;
}

// Unlike the file dialog, this leaves no trace on stderr when nobody can answer.
std::optional<std::uint32_t> RunColourDialog(const ColourDialogRequest& req) {
  if (g_responder != nullptr) return g_responder->ColourDialog(req);
  return std::nullopt;
}

// The old responder is saved before the body installs this one; the other way round, previous_
// would point to this object.
ScriptedResponder::ScriptedResponder() : previous_(GetDialogResponder()) {
  SetDialogResponder(this);
}

// Nested responders must go in reverse order of their making, as scopes do, or a pointer to a
// destroyed one is put back.
ScriptedResponder::~ScriptedResponder() { SetDialogResponder(previous_); }

MsgAnswer ScriptedResponder::Message(const MessageRequest& req) {
  // Recorded before the queue is looked at, so requests that get the default answer are listed
  // too.
  messages.push_back(req);
  if (answers.empty()) return DefaultAnswer(req.buttons);
  const MsgAnswer a = answers.front();
  answers.pop_front();
  return a;
}

std::optional<std::string> ScriptedResponder::FileDialog(const FileDialogRequest& req) {
  file_requests.push_back(req);
  if (file_answers.empty()) return std::nullopt;
  // A queued nullopt scripts a cancelled dialog and uses up its turn.
  std::optional<std::string> a = file_answers.front();
  file_answers.pop_front();
  return a;
}

std::optional<std::uint32_t> ScriptedResponder::ColourDialog(const ColourDialogRequest& req) {
  colour_requests.push_back(req);
  if (colour_answers.empty()) return std::nullopt;
  std::optional<std::uint32_t> a = colour_answers.front();
  colour_answers.pop_front();
  return a;
}

}  // namespace platform

namespace {
std::string g_browse_initial_folder;
}  // namespace

bool BrowseForFolder(std::string& folder, const std::string& initial_folder,
                     const std::string& title) {
  // The initial folder is copied before the dialog runs and `folder` is written after it, so a
  // caller may pass one string for both.
  g_browse_initial_folder = initial_folder;
  platform::FileDialogRequest req;
  req.kind = platform::FileDialogKind::kFolder;
  req.title = title;
  req.initial_folder = g_browse_initial_folder;
  const std::optional<std::string> chosen = platform::RunFileDialog(req);
  if (chosen) folder = *chosen;
  return true;
}

const std::string& BrowseForFolderInitialFolder() { return g_browse_initial_folder; }

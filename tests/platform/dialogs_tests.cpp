/*
 * Drives the dialog layer without a user: a ScriptedResponder holds queued answers and records the
 * requests that reach it, and the checks read both sides. The responder is in force from its
 * construction to its destruction, so the dialog calls it should answer have to come after its
 * declaration and within its scope. An empty queue, like having no responder, gives the answer
 * that confirms least. The current responder and the application title are process-wide state, so
 * tests that change them have to leave them as they were.
 */
#include "platform/dialogs.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

TEST(DialogLayer, ScriptedAnswersAndRecordsWithTitleCaption) {
  platform::ScriptedResponder script;
  // One answer serves two messages: the first call takes it, the second finds the queue used up.
  script.answers = {MsgAnswer::kNo};
  EXPECT_EQ(platform::ShowMessage("Delete?", MsgIcon::kQuestion, MsgButtons::kYesNo),
            MsgAnswer::kNo);
  platform::MessageRequest own;
  own.text = "x";
  own.caption = "Import";
  EXPECT_EQ(platform::ShowMessage(own), MsgAnswer::kOk);  // empty queue: default
  ASSERT_EQ(script.messages.size(), 2u);
  EXPECT_EQ(script.messages[0].text, "Delete?");
  // The request named no caption, so the application title was filled in before the responder
  // recorded it.
  EXPECT_EQ(script.messages[0].caption, "Morvu");
  EXPECT_EQ(script.messages[0].icon, MsgIcon::kQuestion);
  EXPECT_EQ(script.messages[0].buttons, MsgButtons::kYesNo);
  EXPECT_EQ(script.messages[1].caption, "Import");
}

TEST(DialogLayer, DefaultAnswersConfirmNothing) {
  struct Case {
    MsgButtons buttons;
    MsgAnswer expected;
  };
  const Case cases[] = {
      {MsgButtons::kOk, MsgAnswer::kOk},
      {MsgButtons::kOkCancel, MsgAnswer::kCancel},
      {MsgButtons::kYesNo, MsgAnswer::kNo},
      {MsgButtons::kYesNoCancel, MsgAnswer::kCancel},
  };
  // Makes sure that the first ShowMessage of the loop meets no responder and takes the unattended
  // path.
  platform::SetDialogResponder(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.buttons));
    EXPECT_EQ(platform::DefaultAnswer(c.buttons), c.expected);
    // Without a responder: written to stderr, the default given.
    EXPECT_EQ(platform::ShowMessage("unattended", MsgIcon::kWarning, c.buttons), c.expected);
    // Scoped to one round: its destructor takes it out of force again, so the next round's
    // unattended call does not reach it.
    platform::ScriptedResponder script;
    EXPECT_EQ(platform::ShowMessage("scripted", MsgIcon::kWarning, c.buttons), c.expected);
  }
  // The last round's responder is gone by now, so both dialogs run unattended and count as
  // cancelled.
  EXPECT_FALSE(platform::RunFileDialog({}).has_value());
  EXPECT_FALSE(platform::RunColourDialog({}).has_value());
}

TEST(DialogLayer, FileAndColourQueues) {
  platform::ScriptedResponder script;
  // Three calls follow for two entries: a path, a scripted cancel, and then the empty queue, which
  // gives the same nullopt as the cancel.
  script.file_answers = {std::string("/photos/a.csv"), std::nullopt};
  script.colour_answers = {0x00B2AC4Bu};
  platform::FileDialogRequest req;
  req.kind = platform::FileDialogKind::kSave;
  req.filters = {{"CSV", "*.csv"}};
  EXPECT_EQ(platform::RunFileDialog(req), std::optional<std::string>("/photos/a.csv"));
  EXPECT_EQ(platform::RunFileDialog(req), std::nullopt);
  EXPECT_EQ(platform::RunFileDialog(req), std::nullopt);  // empty queue: cancelled
  // The call that found the queue empty is recorded as well, hence three requests for two answers.
  ASSERT_EQ(script.file_requests.size(), 3u);
  EXPECT_EQ(script.file_requests[0].kind, platform::FileDialogKind::kSave);
  EXPECT_EQ(platform::RunColourDialog({0x123456}), 0x00B2AC4Bu);
  EXPECT_EQ(platform::RunColourDialog({}), std::nullopt);
  ASSERT_EQ(script.colour_requests.size(), 2u);
  EXPECT_EQ(script.colour_requests[0].initial, 0x123456u);
}

TEST(DialogLayer, NestedRespondersRestoreInOrder) {
  platform::SetDialogResponder(nullptr);
  {
    platform::ScriptedResponder outer;
    {
      platform::ScriptedResponder inner;
      EXPECT_EQ(platform::GetDialogResponder(), &inner);
      platform::ShowMessage("to inner");
      EXPECT_EQ(inner.messages.size(), 1u);
    }
    EXPECT_EQ(platform::GetDialogResponder(), &outer);
    EXPECT_TRUE(outer.messages.empty());
  }
  EXPECT_EQ(platform::GetDialogResponder(), nullptr);
}

TEST(DialogLayer, ApplicationTitleIsTheDefaultCaption) {
  // The title outlives the test, so it is put back before the ASSERT, which could return early and
  // leave the test title to later tests that expect "Morvu".
  const std::string old = platform::ApplicationTitle();
  platform::SetApplicationTitle("Morvu (test)");
  platform::ScriptedResponder script;
  platform::ShowMessage("hello");
  platform::SetApplicationTitle(old);
  ASSERT_EQ(script.messages.size(), 1u);
  EXPECT_EQ(script.messages[0].caption, "Morvu (test)");
}

}  // namespace

TEST(FolderDialog, AnswersAndKeepsInitialFolder) {
  platform::ScriptedResponder responder;
  responder.file_answers.push_back(std::string("/home/u/Pictures"));
  // A queued nullopt stands for the user cancelling the second dialog.
  responder.file_answers.push_back(std::nullopt);
  std::string folder = "before";
  EXPECT_TRUE(BrowseForFolder(folder, "/start", "Pick a folder"));
  EXPECT_EQ(folder, "/home/u/Pictures");
  ASSERT_EQ(responder.file_requests.size(), 1u);
  EXPECT_EQ(responder.file_requests[0].kind, platform::FileDialogKind::kFolder);
  EXPECT_EQ(responder.file_requests[0].initial_folder, "/start");
  EXPECT_EQ(responder.file_requests[0].title, "Pick a folder");
  EXPECT_EQ(BrowseForFolderInitialFolder(), "/start");
  // Cancelled: still true, the folder as it was.
  EXPECT_TRUE(BrowseForFolder(folder, "/other", "t"));
  EXPECT_EQ(folder, "/home/u/Pictures");
  // The remembered folder follows the argument of the latest call and not its outcome: "/other" is
  // kept although that dialog was cancelled.
  EXPECT_EQ(BrowseForFolderInitialFolder(), "/other");
}

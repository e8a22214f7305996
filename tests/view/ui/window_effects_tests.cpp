/*
 * Checks how WindowEffects acts on real wx windows: mouse capture, the check and enable states of
 * a pop-up menu, and its behaviour when it has no frame or hooks. Each test skips itself without a
 * display, since it creates wx objects. Frames are allocated with new and ended with Destroy,
 * while the menu lives on the stack and owns its submenu.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>

#include "platform/ui/wx_test_app.h"
#include "res/ids.h"
#include "shell/command_ids.h"
#include "view/ui/window_effects.h"

namespace view::ui {
namespace {

// value() throws when a command has no wx id, so a missing mapping fails the test at once.
int Wx(int command) { return shell::ToWxId(command).value(); }

TEST(WindowEffects, CaptureIsAskedOnlyOnAChange) {
  if (!WxTestAppReady()) GTEST_SKIP() << "no display";
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "effects");
  frame->Show();
  WindowEffects effects(*frame, frame, {});
  // wx asserts on a second capture and on a release without one.
  effects.SetCapture(false);
  effects.SetCapture(true);
  effects.SetCapture(true);
  EXPECT_TRUE(frame->HasCapture());
  effects.SetCapture(false);
  effects.SetCapture(false);
  EXPECT_FALSE(frame->HasCapture());
  // No result is compared here; the call just has to get through on a live window.
  effects.SetCursor(CursorId::kPanFree);
  frame->Destroy();
}

TEST(WindowEffects, MenuStatesReachNestedItems) {
  if (!WxTestAppReady()) GTEST_SKIP() << "no display";
  using namespace res::cmd;
  wxMenu menu;
  menu.AppendCheckItem(Wx(kFreePlacementView), "free");
  menu.AppendCheckItem(Wx(kFolderView), "folder");
  menu.AppendSeparator();
  auto* sub = new wxMenu;
  sub->AppendCheckItem(Wx(kDivideDay), "day");
  sub->AppendCheckItem(Wx(kDivideYear), "year");
  menu.AppendSubMenu(sub, "separators");
  menu.Append(Wx(kNewNoteHere), "note");
  // Checked beforehand and left out of states.checked below, so the test shows that applying the
  // states also clears old marks.
  menu.Check(Wx(kFolderView), true);

  PopupMenuStates states;
  states.checked = {kFreePlacementView, kDivideDay};
  states.disabled = {kDivideYear, kNewNoteHere};
  // One call has to reach the submenu too: the day item gets its mark and the year item is greyed,
  // while the day item, not listed as disabled, stays enabled.
  ApplyMenuStates(menu, states);
  EXPECT_TRUE(menu.IsChecked(Wx(kFreePlacementView)));
  EXPECT_FALSE(menu.IsChecked(Wx(kFolderView)));
  EXPECT_TRUE(menu.IsChecked(Wx(kDivideDay)));
  EXPECT_TRUE(menu.IsEnabled(Wx(kDivideDay)));
  EXPECT_FALSE(menu.IsEnabled(Wx(kDivideYear)));
  EXPECT_FALSE(menu.IsEnabled(Wx(kNewNoteHere)));
}

TEST(WindowEffects, WithoutAMenuOrAFrameNothingIsChosen) {
  if (!WxTestAppReady()) GTEST_SKIP() << "no display";
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "effects");
  // The null second argument stands for having no main frame: the pop-up then returns 0, meaning
  // no command chosen, and the pointer counts as outside.
  WindowEffects effects(*frame, nullptr, {});
  EXPECT_EQ(effects.ShowPopupMenu({}, {10, 10}), 0);
  EXPECT_FALSE(effects.PointerOnMainWindow());
  effects.RunCommand(res::cmd::kOpen);  // no hook: nothing happens
  frame->Destroy();
}

}  // namespace
}  // namespace view::ui

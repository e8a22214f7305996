// Menu, update and key events reaching the router through a small frame of
// the test's own.
#include "shell/ui/command_dispatch.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "platform/ui/wx_test_app.h"
#include "res/command_texts.h"
#include "res/resources.h"
#include "shell/command_ids.h"
#include "shell/command_states.h"
#include "shell/ui/menu_builder.h"

namespace shell::ui {
namespace {

// Checks how keys, menu events and menu updates turn into commands. One test looks keys up in the
// table directly; the others use a fixture whose frame has the real menu bar and a dispatcher, and
// whose handlers only count their runs in ran_. A test sets view_ to steer the command rules,
// sends an event to the frame, then reads the counters, the menu items or the status text. The
// fixture builds nothing without a display or a ready app, so each of its tests begins with
// REQUIRE_WX_APP before it touches frame_.
TEST(KeyTable, EveryKeyOfTable128FindsItsCommand) {
  res::ResetResourcesForTest();
  const KeyTable keys(res::Res().Accelerators(128));
  struct Case {
    int code;
    bool ctrl, shift, alt;
    // nullopt means that the lookup must find no command.
    std::optional<int> command;
  };
  // Several keys may lead to one command: F and F4 both give 32852, Backspace and Left both give
  // 32787. Ctrl+0 gives 32795 but Ctrl with the keypad's 0 gives nothing, so keypad digits do not
  // count as the main ones.
  const std::vector<Case> cases = {
      {'0', true, false, false, 32795},        {'A', false, false, false, 32794},
      {'A', true, false, false, 32776},        {'B', false, false, false, 32801},
      {'C', true, false, false, 32979},        {'C', true, true, false, 32980},
      {'D', true, false, false, 33039},        {'F', false, false, false, 32852},
      {'F', true, false, false, 32851},        {'G', false, false, false, 32802},
      {'I', true, false, false, 32777},        {'L', false, false, false, 33025},
      {'L', true, false, false, 32804},        {'M', false, false, false, 32906},
      {'O', true, false, false, 32772},        {'R', false, false, false, 32778},
      {'S', false, false, false, 32779},       {'S', true, false, false, 32933},
      {'V', false, false, false, 33046},       {WXK_BACK, false, false, false, 32787},
      {WXK_DELETE, false, false, false, 32775}, {WXK_DELETE, true, false, false, 32811},
      {WXK_DOWN, false, false, false, 32842},  {WXK_END, false, false, false, 32881},
      {WXK_ESCAPE, false, false, false, 32963}, {WXK_F1, false, false, false, 32837},
      {WXK_F10, false, false, false, 32983},   {WXK_F11, false, false, false, 33023},
      {WXK_F2, false, false, false, 32960},    {WXK_F3, false, false, false, 32855},
      {WXK_F3, false, true, false, 32856},     {WXK_F4, false, false, false, 32852},
      {WXK_F5, false, false, false, 32877},    {WXK_F6, false, false, false, 32878},
      {WXK_F7, false, false, false, 32901},    {WXK_F9, false, false, false, 32984},
      {WXK_HOME, false, false, false, 32880},  {WXK_LEFT, false, false, false, 32787},
      {WXK_LEFT, true, false, false, 32792},   {WXK_LEFT, false, true, false, 32786},
      {WXK_LEFT, true, true, false, 32785},    {WXK_PAGEDOWN, false, false, false, 32882},
      {WXK_PAGEUP, false, false, false, 32883}, {WXK_RETURN, false, false, false, 32791},
      {WXK_RIGHT, false, false, false, 32788}, {WXK_RIGHT, true, false, false, 32793},
      {WXK_RIGHT, false, true, false, 32789},  {WXK_RIGHT, true, true, false, 32790},
      {WXK_SPACE, false, false, false, 33004}, {WXK_UP, false, false, false, 32840},
      {'Z', false, false, false, 32844},
      // The keypad's keys count as the main ones.
      {WXK_NUMPAD_LEFT, false, false, false, 32787},
      {WXK_NUMPAD_ENTER, false, false, false, 32791},
      {WXK_NUMPAD_DELETE, true, false, false, 32811},
      {WXK_NUMPAD_PAGEUP, false, false, false, 32883},
      // Modifiers must match exactly.
      {'A', false, true, false, std::nullopt},
      {'O', true, true, false, std::nullopt},
      {WXK_F4, false, false, true, std::nullopt},
      {WXK_F3, true, false, false, std::nullopt},
      {'Q', false, false, false, std::nullopt},
      {WXK_F8, false, false, false, std::nullopt},
      {WXK_NUMPAD0, true, false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    // All rows share one expectation, so the trace names the key: Ctrl+Shift+C shows as "67 ctrl
    // shift".
    SCOPED_TRACE(std::to_string(c.code) + (c.ctrl ? " ctrl" : "") + (c.shift ? " shift" : "") +
                 (c.alt ? " alt" : ""));
    EXPECT_EQ(keys.Find(c.code, c.ctrl, c.shift, c.alt), c.command);
  }
  // Names run from F1 to F24, the last function key wxWidgets has a code for. 0 stands for an
  // unknown name, and a lower-case letter counts as unknown.
  EXPECT_EQ(KeyCodeForName("F24"), WXK_F24);
  EXPECT_EQ(KeyCodeForName("F25"), 0);
  EXPECT_EQ(KeyCodeForName("F0"), 0);
  EXPECT_EQ(KeyCodeForName("a"), 0);
  EXPECT_EQ(KeyCodeForName("Nothing"), 0);
}

// A frame of the test's own with the main menu, a status bar, a router with a
// few handlers and the dispatcher.
class DispatchFixture : public ::testing::Test {
 protected:
  // Returning early leaves frame_ null, which TearDown allows for.
  void SetUp() override {
    if (!HaveDisplay() || !WxTestAppReady()) return;
    res::ResetResourcesForTest();
    frame_ = new wxFrame(nullptr, wxID_ANY, "dispatch");
    frame_->CreateStatusBar(3);
    // The frame takes ownership of the menu bar and deletes it with itself.
    frame_->SetMenuBar(BuildMenuBar(128));
    text_ = new wxTextCtrl(frame_, wxID_ANY);
    // The handlers are registered only after this, so the dispatcher must look them up in router_
    // when an event arrives and not collect them here.
    dispatcher_ = std::make_unique<CommandDispatcher>(*frame_, router_,
                                                      KeyTable(res::Res().Accelerators(128)));
    // The view's commands with their rules, over a view state the test sets.
    for (int id : {32852, 32851, 32862, 32880, 32979, 32980, 32775, 32772}) {
      // The id is captured by value because the handlers run long after the loop variable is gone.
      router_.Register(RouteLevel::kView, id, [this, id] { ++ran_[id]; },
                       [this, id](CommandUi& ui) {
                         // A command without a rule leaves ui as it came in, which keeps it
                         // enabled; the update test relies on this for 32772.
                         if (auto rule = ViewCommandUpdate(id, view_)) ui = *rule;
                       });
    }
  }
  void TearDown() override {
    // The dispatcher goes first, while the frame it is bound to still exists.
    dispatcher_.reset();
    // wxWidgets wants top-level windows closed with Destroy and not delete; the text control and
    // the menu bar go with the frame.
    if (frame_) frame_->Destroy();
    frame_ = nullptr;
    // Runs calls the test left queued, such as the one HandleKey queues for a text field, so that
    // they do not run during the next test.
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    res::ResetResourcesForTest();
  }

  // Sends a key through the frame's char hook; true when it was consumed.
  bool Key(int code, bool ctrl = false, bool shift = false) {
    wxKeyEvent ev(wxEVT_CHAR_HOOK);
    ev.m_keyCode = code;
    ev.SetControlDown(ctrl);
    // On macOS the control flag stands for the Command key and the raw flag for the real Control
    // key; elsewhere they are the same. Setting both gives the same result everywhere.
    ev.SetRawControlDown(ctrl);
    ev.SetShiftDown(shift);
    ev.SetEventObject(frame_);
    ev.SetId(frame_->GetId());
    // ProcessEvent answers true when a handler took the event without skipping it, which is how a
    // test tells a consumed key from one passed on.
    return frame_->GetEventHandler()->ProcessEvent(ev);
  }
  void Menu(int command) {
    // The command must be one that ToWxId maps, as its result is dereferenced unchecked.
    // ProcessEvent runs the handlers before it returns, so the counters can be read straight
    // after.
    wxCommandEvent ev(wxEVT_MENU, *ToWxId(command));
    ev.SetEventObject(frame_);
    frame_->GetEventHandler()->ProcessEvent(ev);
  }
  // Null when the menu bar does not hold the command, so callers pass only commands of menu 128.
  wxMenuItem* Item(int command) { return frame_->GetMenuBar()->FindItem(*ToWxId(command)); }
  void UpdateMenus() {
    wxMenuBar* bar = frame_->GetMenuBar();
    // UpdateUI sends an update event for each item, submenus included, at once, so no menu has to
    // be opened on screen.
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) bar->GetMenu(i)->UpdateUI(frame_);
  }

  wxFrame* frame_ = nullptr;
  wxTextCtrl* text_ = nullptr;
  // Declared before dispatcher_, so it is destroyed after it and the dispatcher's reference stays
  // valid.
  CommandRouter router_;
  // The rules read this at the moment of an event, so a change takes effect on the next key, menu
  // event or UpdateMenus.
  CommandViewState view_;
  // Runs by command id. Reading a command that never ran adds an entry of 0.
  std::map<int, int> ran_;
  std::unique_ptr<CommandDispatcher> dispatcher_;
};

// Key must answer true in both outcomes: a disabled command still swallows its key, so the key
// goes no further, and only the counter tells whether the command ran.
TEST_F(DispatchFixture, AKeyOfADisabledCommandIsConsumedAndDoesNothing) {
  REQUIRE_WX_APP();
  struct Case {
    std::string name;
    int code;
    bool ctrl, shift;
    // Copied into view_ before the key is sent. The rows use mode 0 for free placement.
    int mode, selected, records;
    int command;
    bool runs;
  };
  const std::vector<Case> cases = {
      {"F4 outside free placement", WXK_F4, false, false, 2, 0, 1, 32852, false},
      {"F outside free placement", 'F', false, false, 6, 0, 1, 32852, false},
      {"Ctrl+F outside free placement", 'F', true, false, 1, 0, 1, 32851, false},
      {"F4 in free placement", WXK_F4, false, false, 0, 0, 1, 32852, true},
      {"Home with an empty catalogue", WXK_HOME, false, false, 0, 0, 0, 32880, false},
      {"Home with a record", WXK_HOME, false, false, 0, 0, 1, 32880, true},
      {"Ctrl+Shift+C with two selected", 'C', true, true, 2, 2, 1, 32980, false},
      {"Ctrl+C with two selected", 'C', true, false, 2, 2, 1, 32979, true},
      {"Ctrl+Shift+C with one selected", 'C', true, true, 2, 1, 1, 32980, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_.mode = c.mode;
    view_.selection_count = c.selected;
    view_.record_count = c.records;
    // The counters add up over the rows, and 32852 appears in three of them, so only the
    // difference belongs to this row.
    const int before = ran_[c.command];
    EXPECT_TRUE(Key(c.code, c.ctrl, c.shift));
    EXPECT_EQ(ran_[c.command] - before, c.runs ? 1 : 0);
  }
}

TEST_F(DispatchFixture, KeysWithoutAHandlerOrOutsideTheTable) {
  REQUIRE_WX_APP();
  // Ctrl+D is in the table but nothing handles it: consumed, nothing runs.
  EXPECT_TRUE(Key('D', true));
  // Keys that are not in the table are passed on, unlike a key whose command merely has no
  // handler.
  EXPECT_FALSE(Key('Q'));
  EXPECT_FALSE(Key(WXK_F8));
  // Adds up all the counters, so a run of any registered command would show, not just of an
  // expected one.
  int total = 0;
  for (const auto& [id, n] : ran_) total += n;
  EXPECT_EQ(total, 0);
}

// UpdateMenus is not called here, so the items' grey state plays no part: the dispatcher has to
// ask the rule itself when the event arrives. In mode 2 the count stays 0; in mode 0 it becomes 1.
TEST_F(DispatchFixture, MenuCommandsPassTheSameGate) {
  REQUIRE_WX_APP();
  view_.mode = 2;
  Menu(32852);
  EXPECT_EQ(ran_[32852], 0);
  view_.mode = 0;
  Menu(32852);
  EXPECT_EQ(ran_[32852], 1);
  Menu(32808);  // no handler
  // An id outside the mapping is left to others.
  wxCommandEvent other(wxEVT_MENU, wxID_HIGHEST + 1);
  frame_->GetEventHandler()->ProcessEvent(other);
  EXPECT_EQ(ran_[32852], 1);
}

TEST_F(DispatchFixture, UpdateEventsSetEnabledAndCheckMarks) {
  REQUIRE_WX_APP();
  view_.mode = 2;
  UpdateMenus();
  EXPECT_FALSE(Item(32852)->IsEnabled());  // a rule greys it
  EXPECT_FALSE(Item(32808)->IsEnabled());  // no handler anywhere
  EXPECT_FALSE(Item(33014)->IsEnabled());
  EXPECT_TRUE(Item(32772)->IsEnabled());   // handled, no rule
  // 32862 is enabled in both modes and only its check mark follows the mode: off in mode 2, on in
  // mode 0.
  EXPECT_TRUE(Item(32862)->IsEnabled());
  EXPECT_FALSE(Item(32862)->IsChecked());
  view_.mode = 0;
  UpdateMenus();
  EXPECT_TRUE(Item(32852)->IsEnabled());
  EXPECT_TRUE(Item(32862)->IsChecked());
  // A rule that reports "checked" for a plain item leaves it alone.
  router_.Register(RouteLevel::kHost, 32772, {}, [](CommandUi& ui) { ui.checked = true; });
  UpdateMenus();
  EXPECT_FALSE(Item(32772)->IsCheckable());
}

TEST_F(DispatchFixture, KeysInATextControlStayWithTheControl) {
  REQUIRE_WX_APP();
  // This state lets the delete command run, so the 0 below comes from the text field and not from
  // a rule.
  view_.mode = 0;
  view_.selection_count = 1;
  // Delete while the focus is in a text field: not consumed, nothing deleted,
  // and a menu accelerator fired for the same key press is ignored.
  EXPECT_FALSE(dispatcher_->HandleKey(WXK_DELETE, false, false, false, text_));
  Menu(32775);
  EXPECT_EQ(ran_[32775], 0);
  // Once the key press is over, the menu works again.
  wxTheApp->ProcessPendingEvents();
  Menu(32775);
  EXPECT_EQ(ran_[32775], 1);
  // The frame does not take keys itself, so Delete now runs the command through the table and the
  // count goes from 1 to 2.
  EXPECT_TRUE(dispatcher_->HandleKey(WXK_DELETE, false, false, false, frame_));
  EXPECT_EQ(ran_[32775], 2);
}

TEST_F(DispatchFixture, ControlsThatTakeKeys) {
  REQUIRE_WX_APP();
  // The panel owns the controls made below and the frame owns the panel, so the bare pointers in
  // the table need no delete.
  auto* panel = new wxPanel(frame_);
  wxArrayString choices;
  choices.Add("a");
  struct Case {
    const char* name;
    wxWindow* window;
    bool takes;
  };
  // Controls that use keys for typing or for moving through entries keep them. With a button, a
  // plain window or no focus at all, the keys stay free for commands.
  const std::vector<Case> cases = {
      {"text", new wxTextCtrl(panel, wxID_ANY), true},
      {"combo", new wxComboBox(panel, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, choices),
       true},
      {"choice", new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, choices), true},
      {"list box", new wxListBox(panel, wxID_ANY), true},
      {"check list", new wxCheckListBox(panel, wxID_ANY), true},
      {"list control", new wxListCtrl(panel, wxID_ANY), true},
      {"spin control", new wxSpinCtrl(panel, wxID_ANY), true},
      {"button", new wxButton(panel, wxID_ANY, "b"), false},
      {"panel", panel, false},
      {"frame", frame_, false},
      {"nothing", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FocusTakesKeys(c.window), c.takes);
  }
}

TEST_F(DispatchFixture, HighlightingAMenuItemShowsItsPrompt) {
  REQUIRE_WX_APP();
  // A known text in pane 0, so the prompt has to replace it to pass.
  frame_->SetStatusText("idle", 0);
  wxMenuEvent ev(wxEVT_MENU_HIGHLIGHT, *ToWxId(32772), frame_->GetMenuBar()->GetMenu(0));
  ev.SetEventObject(frame_);
  frame_->GetEventHandler()->ProcessEvent(ev);
  EXPECT_EQ(frame_->GetStatusBar()->GetStatusText(0).utf8_string(), "画像を取り込みます");
  // Checks the resource text by itself, so a failure shows whether the text or its display is
  // wrong.
  EXPECT_EQ(res::CommandPrompt(32772), "画像を取り込みます");

  // An item of a pop-up menu that the menu bar does not hold.
  std::unique_ptr<wxMenu> popup(BuildPopupMenu(158, 0));
  // Makes sure the prompt checked below cannot come from an item of the menu bar.
  ASSERT_EQ(frame_->GetMenuBar()->FindItem(*ToWxId(32884)), nullptr);
  wxMenuEvent pop(wxEVT_MENU_HIGHLIGHT, *ToWxId(32884), popup.get());
  pop.SetEventObject(popup.get());
  frame_->GetEventHandler()->ProcessEvent(pop);
  EXPECT_EQ(frame_->GetStatusBar()->GetStatusText(0).utf8_string(),
            "選択されているディレクトリの下に新しいディレクトリを作成します");

  // A command without a prompt clears the pane, as the frame does.
  wxMenuEvent none(wxEVT_MENU_HIGHLIGHT, *ToWxId(32899), popup.get());
  frame_->GetEventHandler()->ProcessEvent(none);
  EXPECT_EQ(frame_->GetStatusBar()->GetStatusText(0), "");
}

TEST_F(DispatchFixture, DestroyingTheDispatcherUnbindsIt) {
  REQUIRE_WX_APP();
  view_.mode = 0;
  dispatcher_->HandleKey(WXK_DELETE, false, false, false, text_);  // queues a call
  dispatcher_.reset();
  wxTheApp->ProcessPendingEvents();  // the queued call finds it gone
  // In mode 0 a bound dispatcher would consume F4 and run 32852; now the key passes through.
  EXPECT_FALSE(Key(WXK_F4));
  Menu(32852);
  EXPECT_EQ(ran_[32852], 0);
}

// Real key presses through the X server: the toolkit's own path from the
// focused window to the char hook.
TEST_F(DispatchFixture, RealKeyPressesOfDisabledCommandsDoNothing) {
  REQUIRE_WX_APP();
  // A plain panel does not keep keys for itself, so what is typed there reaches the key table.
  auto* panel = new wxPanel(frame_, wxID_ANY, wxPoint(0, 40), wxSize(200, 100));
  frame_->SetSize(300, 200);
  frame_->Show();
  frame_->Raise();
  panel->SetFocus();
  // Gives the window system at least 200 ms (20 rounds of 10 ms) to show the frame and move the
  // focus, both of which happen asynchronously.
  for (int i = 0; i < 20; ++i) {
    wxYield();
    wxMilliSleep(10);
  }
  if (wxWindow::FindFocus() != panel) GTEST_SKIP() << "no keyboard focus under this display";

  wxUIActionSimulator sim;
  // Simulated keys come back through the event queue, so each press is followed by ten rounds of
  // yielding before the counters are read.
  auto press = [&](int key, int modifiers = wxMOD_NONE) {
    sim.Char(key, modifiers);
    for (int i = 0; i < 10; ++i) {
      wxYield();
      wxMilliSleep(5);
    }
  };
  view_.mode = 0;
  view_.record_count = 1;
  press(WXK_HOME);
  // Home is enabled in this state, so it serves as a probe. Without it, the checks below that
  // nothing ran would pass simply because no key arrived.
  if (ran_[32880] == 0) GTEST_SKIP() << "the display does not deliver simulated keys";
  EXPECT_EQ(ran_[32880], 1);

  view_.mode = 2;  // notes are greyed outside free placement
  press(WXK_F4);
  press('F');
  press('F', wxMOD_CONTROL);
  EXPECT_EQ(ran_[32852], 0);
  EXPECT_EQ(ran_[32851], 0);
  view_.record_count = 0;  // nothing to move to
  press(WXK_HOME);
  EXPECT_EQ(ran_[32880], 1);
  view_.mode = 0;
  press(WXK_F4);
  EXPECT_EQ(ran_[32852], 1);

  // In a text field the keys are the field's: F4, which the field does not
  // use, reaches neither the table nor the menu's own accelerator.
  text_->SetFocus();
  for (int i = 0; i < 10; ++i) wxYield();
  ASSERT_EQ(wxWindow::FindFocus(), text_);
  press(WXK_F4);
  // R is in the key table too, so the "r" in the field shows that the character went to the
  // control. No shift is held, hence the lower case.
  press('R');
  EXPECT_EQ(ran_[32852], 1);
  EXPECT_EQ(text_->GetValue(), "r");
}

}  // namespace
}  // namespace shell::ui

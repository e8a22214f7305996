/*
 * Checks the rules that turn a view or frame state into the enabled and checked flags of a
 * command. Table rows build a state, pass it with a command id to ViewCommandUpdate or
 * FrameCommandUpdate, and compare both flags; an empty result means that the id has no rule there,
 * which is different from a greyed command. One test feeds a rule through a CommandRouter to show
 * that a greyed command does not run. The last one sweeps many states to find which rules can
 * check, and compares them with the published list.
 */
#include "shell/command_states.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/command_router.h"

namespace shell {
namespace {

// A view state built from a few words, so the table reads as the rules do.
struct S {
  CommandViewState v;
  // Each setter returns the same object, so calls chain on a temporary and end in .v. The row
  // copies that state within the same full expression, before the temporary dies; keeping a
  // reference to it instead would dangle.
  S& Mode(int m) { v.mode = m; return *this; }
  S& Slideshow() { v.slideshow = true; return *this; }
  S& Selected(int n) { v.selection_count = n; return *this; }
  S& Busy() { v.busy = true; return *this; }
  S& Credits() { v.credits_running = true; return *this; }
  S& Records(int n) { v.record_count = n; return *this; }
  S& Detail() { v.detail_report = true; return *this; }
  S& Loupe() { v.loupe_active = true; return *this; }
  S& SmartMove() { v.smart_move = true; return *this; }
  S& Picker() { v.colour_picker_open = true; return *this; }
  S& Retouch() { v.retouch_open = true; return *this; }
  // The value is a bit set: 1 alone checks command 32861, 2 alone checks 32916, 3 checks both and
  // 0 neither.
  S& Panes(int bits) { v.pane_mode = bits; return *this; }
};

// One row covers several commands: every id in ids must give the same enabled and checked pair for
// the state. Commands that differ in either flag need rows of their own.
struct Case {
  std::string name;
  CommandViewState state;
  std::vector<int> ids;
  bool enabled;
  bool checked;
};

// Runs each id of each row. A fatal failure leaves only this helper, so the remaining rows of that
// call are skipped while the calling test goes on with its next statement.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    for (int id : c.ids) {
      // Row names may repeat, as with the single-pane rows, so the id is added to tell the
      // failures apart, for example "tree pane only / 32916".
      SCOPED_TRACE(c.name + " / " + std::to_string(id));
      const std::optional<CommandUi> ui = ViewCommandUpdate(id, c.state);
      // Has to be fatal, because the two lines below dereference the optional.
      ASSERT_TRUE(ui.has_value());
      EXPECT_EQ(ui->enabled, c.enabled);
      EXPECT_EQ(ui->checked, c.checked);
    }
  }
}

// These need mode 0: the tables expect them greyed in modes 1, 2, 6 and -1. They are never
// expected to be checked.
const std::vector<int> kNoteCommands = {32851, 32852, 32855, 32856, 32857, 32859};
const std::vector<int> kEdgeMoves = {32880, 32881, 32882, 32883};
// These need at least one selected picture and work with two as well. 32980 is left out on
// purpose, since it needs exactly one.
const std::vector<int> kSelectionCommands = {32930, 32931, 32960, 32979, 32983,
                                             32984, 32985, 32986, 33019, 33020};

// The two flags are decided separately, so a greyed command may still show its check. In mode 4
// while busy, 32914 gives enabled false and checked true, while the other mode commands give false
// for both. Likewise 32953 in mode 1 with the detail report on is greyed but checked.
TEST(ViewCommandStates, ModeRules) {
  RunCases({
      {"notes in free placement", S().Mode(0).v, kNoteCommands, true, false},
      {"notes in the single-picture view", S().Mode(1).v, kNoteCommands, false, false},
      {"notes in the folder view", S().Mode(2).v, kNoteCommands, false, false},
      {"notes in the search view", S().Mode(6).v, kNoteCommands, false, false},
      {"free placement checked in mode 0", S().Mode(0).v, {32862}, true, true},
      {"free placement unchecked in mode 2", S().Mode(2).v, {32862}, true, false},
      {"folder view in mode 2", S().Mode(2).v, {32863}, true, true},
      {"folder view in mode 3", S().Mode(3).v, {32863}, true, false},
      {"new and favourites in mode 3", S().Mode(3).v, {32872}, true, true},
      {"newest first in mode 4", S().Mode(4).v, {32914}, true, true},
      {"newest first in mode 5", S().Mode(5).v, {32914}, true, false},
      {"oldest first in mode 5", S().Mode(5).v, {32915}, true, true},
      {"search views in mode 6", S().Mode(6).v, {32917, 32919}, true, true},
      {"search views in mode 7", S().Mode(7).v, {32917, 32919}, true, false},
      {"colour views in mode 7", S().Mode(7).v, {32966, 32968}, true, true},
      {"colour views in mode 6", S().Mode(6).v, {32966, 32968}, true, false},
      // A long operation holds the view: the mode commands rest, the check stays.
      {"mode commands while busy", S().Mode(4).Busy().v,
       {32862, 32863, 32872, 32915, 32917, 32919, 32966, 32968, 33012}, false, false},
      {"current mode while busy", S().Mode(4).Busy().v, {32914}, false, true},
      {"precise colour search at rest", S().Mode(7).v, {33012}, true, false},
      {"no mode command checked in mode 1", S().Mode(1).v,
       {32862, 32863, 32872, 32914, 32915, 32917, 32919, 32966, 32968}, true, false},
      {"no mode command checked in mode 8", S().Mode(8).v,
       {32862, 32863, 32872, 32914, 32915, 32917, 32919, 32966, 32968}, true, false},
      // A stored mode outside 0..8 matches no mode (it is kept as stored).
      {"negative mode: nothing checked", S().Mode(-1).v,
       {32862, 32863, 32872, 32914, 32915, 32917, 32919, 32966, 32968}, true, false},
      {"negative mode: notes greyed", S().Mode(-1).v, kNoteCommands, false, false},
      {"detail report off in mode 0", S().Mode(0).v, {32953}, false, false},
      {"detail report on in mode 1", S().Mode(1).Detail().v, {32953}, false, true},
      {"detail report on in mode 2", S().Mode(2).Detail().v, {32953}, true, true},
      {"detail report off in mode 7", S().Mode(7).v, {32953}, true, false},
      {"loupe in mode 1", S().Mode(1).v, {33025}, true, false},
      {"loupe on in mode 1", S().Mode(1).Loupe().v, {33025}, true, true},
      {"loupe on in mode 0", S().Mode(0).Loupe().v, {33025}, false, true},
      {"smart move in mode 0", S().Mode(0).SmartMove().v, {33046}, true, true},
      {"smart move in mode 2", S().Mode(2).v, {33046}, false, false},
  });
}

// For 33013 the slideshow, a busy view and a running roll are each enough to grey it, so each is
// tested alone. The pane commands follow the pattern of the mode commands: a slideshow greys them
// and leaves their check in place.
TEST(ViewCommandStates, SlideshowAndCreditsRules) {
  RunCases({
      {"arrows without slideshow", S().v, {32814, 32820}, true, false},
      {"arrows during slideshow", S().Slideshow().v, {32814, 32820}, false, false},
      {"slideshow commands during slideshow", S().Mode(1).Slideshow().v, {32901, 32902}, true,
       true},
      {"slideshow commands at rest", S().Mode(1).v, {32901, 32902}, true, false},
      {"credits at rest", S().v, {33013}, true, false},
      {"credits during slideshow", S().Slideshow().v, {33013}, false, false},
      {"credits while busy", S().Busy().v, {33013}, false, false},
      {"credits while the roll runs", S().Credits().v, {33013}, false, false},
      {"both panes shown", S().Panes(3).v, {32861, 32916}, true, true},
      {"no pane shown", S().Panes(0).v, {32861, 32916}, true, false},
      {"panes during slideshow", S().Slideshow().Panes(3).v, {32861, 32916}, false, true},
  });
  // With one bit set, the two pane commands must differ, which catches a rule that reads the wrong
  // bit. The rows for 0 and 3 above can't show that, because both commands agree there.
  RunCases({{"tree pane only", S().Panes(1).v, {32861}, true, true},
            {"tree pane only", S().Panes(1).v, {32916}, true, false},
            {"keyword pane only", S().Panes(2).v, {32861}, true, false},
            {"keyword pane only", S().Panes(2).v, {32916}, true, true}});
}

// Three kinds of selection rule are kept apart: at least one (32979 is enabled with two), exactly
// one (32980 and 33023 are greyed with two) and selection combined with mode. For the last kind
// the two conversions are opposites in mode 1: 32879 is greyed with three selected, while 32878 is
// enabled with none.
TEST(ViewCommandStates, SelectionAndCatalogueRules) {
  RunCases({
      {"selection commands, none selected", S().Mode(2).v, kSelectionCommands, false, false},
      {"selection commands, one selected", S().Mode(2).Selected(1).v, kSelectionCommands, true,
       false},
      {"selection commands, two selected", S().Mode(0).Selected(2).v, kSelectionCommands, true,
       false},
      {"resize and copy, none", S().Selected(0).v, {32980}, false, false},
      {"resize and copy, one", S().Selected(1).v, {32980}, true, false},
      {"resize and copy, two", S().Selected(2).v, {32980}, false, false},
      {"copy with two selected", S().Selected(2).v, {32979}, true, false},
      {"retouch, one selected", S().Selected(1).v, {33023}, true, false},
      {"retouch, one selected, window open", S().Selected(1).Retouch().v, {33023}, true, true},
      {"retouch, two selected", S().Selected(2).v, {33023}, false, false},
      {"retouch during slideshow", S().Mode(1).Selected(1).Slideshow().v, {33023}, false, false},
      {"tool-bar conversion, selection outside mode 1", S().Mode(2).Selected(3).v, {32879}, true,
       false},
      {"tool-bar conversion in mode 1", S().Mode(1).Selected(3).v, {32879}, false, false},
      {"tool-bar conversion, nothing selected", S().Mode(2).v, {32879}, false, false},
      {"menu conversion in mode 1, nothing selected", S().Mode(1).v, {32878}, true, false},
      {"menu conversion in mode 2, nothing selected", S().Mode(2).v, {32878}, false, false},
      {"menu conversion in mode 2, one selected", S().Mode(2).Selected(1).v, {32878}, true, false},
      {"edge moves, empty catalogue", S().Records(0).v, kEdgeMoves, false, false},
      {"edge moves, one record", S().Records(1).v, kEdgeMoves, true, false},
      {"colour picker open", S().Picker().v, {32971}, true, true},
      {"colour picker closed", S().v, {32971}, true, false},
  });
}

TEST(ViewCommandStates, FixedRules) {
  // Whatever the state, these never change.
  const std::vector<CommandViewState> states = {
      S().v, S().Mode(1).Slideshow().Selected(1).v, S().Mode(7).Busy().Credits().Records(5).v,
      S().Mode(-3).Selected(2).Detail().Loupe().SmartMove().Picker().Retouch().v};
  // The trace names the row and the id but not the state, so a failure here has to be matched to
  // its state by hand. The four states between them switch on every flag that S can set.
  for (const CommandViewState& st : states) {
    RunCases({
        {"never available", st, {32975, 33014, 33015}, false, false},
        {"always available", st, {33016, 33017, 33018}, true, false},
        {"updaters that set nothing", st, {32877, 32898, 32933, 32957, 32962, 32973, 32976}, true,
         false},
    });
  }
}

// These ids must yield no value rather than a greyed state, so that a caller can tell "no rule
// here" from "disabled". Some of them, such as 32837, 32858 and 33011, are answered by the frame's
// rules instead.
TEST(ViewCommandStates, CommandsWithoutAViewRuleHaveNone) {
  const CommandViewState st;
  for (int id : {32772, 32773, 32775, 32811, 32808, 32837, 32858, 33011, 33039, 57665}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(ViewCommandUpdate(id, st).has_value());
  }
  const std::vector<int>& ids = ViewRuleCommandIds();
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  // In a sorted list equal ids are neighbours, so finding no equal pair proves that each id is
  // listed once.
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  // The sweep in the last test dereferences the result for each listed id without checking it, and
  // so depends on this.
  for (int id : ids) EXPECT_TRUE(ViewCommandUpdate(id, st).has_value()) << id;
}

// The rules as the router applies them: the sticky-note key F4 of a view in
// the folder view is greyed and does not run.
TEST(ViewCommandStates, ThroughTheRouterADisabledRuleBlocksTheCommand) {
  CommandRouter router;
  CommandViewState view;
  view.mode = 2;
  int ran = 0;
  // The updater holds view by reference and works out the rule again on every request. That is why
  // changing view.mode below is enough to unblock the command. The dereference depends on 32852
  // having a view rule.
  router.Register(RouteLevel::kView, 32852, [&] { ++ran; },
                  [&](CommandUi& ui) { ui = *ViewCommandUpdate(32852, view); });
  EXPECT_FALSE(router.Execute(32852));
  view.mode = 0;
  EXPECT_TRUE(router.Execute(32852));
  EXPECT_EQ(ran, 1);
}

TEST(FrameCommandStates, Rules) {
  struct FCase {
    std::string name;
    CommandFrameState state;
    int id;
    bool enabled;
    bool checked;
  };
  // The values fill CommandFrameState by position, and four of the five are bools. Swapping two of
  // them still compiles and silently tests another state, so this order must follow the order of
  // the struct's fields.
  auto F = [](int mode, bool slideshow, bool tool, bool status, bool english) {
    return CommandFrameState{mode, slideshow, tool, status, english};
  };
  const std::vector<FCase> cases = {
      {"help, Japanese", F(0, false, true, true, false), 32837, true, false},
      {"help, English", F(0, false, true, true, true), 32837, false, false},
      {"toolbar shown", F(0, false, true, true, false), 32858, true, true},
      {"toolbar hidden", F(0, false, false, true, false), 32858, true, false},
      {"status bar hidden", F(0, false, true, false, false), 32860, true, false},
      {"status bar shown", F(0, false, true, true, false), 32860, true, true},
      {"folder view button in mode 2", F(2, false, true, true, false), 32866, true, true},
      {"free placement button in mode 0", F(0, false, true, true, false), 32867, true, true},
      {"free placement button in mode 2", F(2, false, true, true, false), 32867, true, false},
      {"favourites button in mode 3", F(3, false, true, true, false), 32873, true, true},
      {"newest button in mode 4", F(4, false, true, true, false), 32908, true, true},
      {"oldest button in mode 5", F(5, false, true, true, false), 32911, true, true},
      {"mode buttons during slideshow", F(1, true, true, true, false), 32866, false, false},
      {"mode button of the mode during slideshow", F(5, true, true, true, false), 32911, false,
       true},
      {"title bar sets nothing", F(1, true, false, false, true), 32959, true, false},
      {"full screen never", F(0, false, true, true, false), 33011, false, false},
  };
  // As in the view, a slideshow greys the mode buttons without clearing the check: mode 5 with a
  // slideshow gives 32911 enabled false and checked true.
  for (const FCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<CommandUi> ui = FrameCommandUpdate(c.id, c.state);
    ASSERT_TRUE(ui.has_value());
    EXPECT_EQ(ui->enabled, c.enabled);
    EXPECT_EQ(ui->checked, c.checked);
  }
  EXPECT_FALSE(FrameCommandUpdate(32862, CommandFrameState{}).has_value());
  // The table above names ten different ids, which is the whole set. A new frame rule fails here
  // until the count is raised, a reminder to give it a row too.
  EXPECT_EQ(FrameRuleCommandIds().size(), 10u);
}

// The set of check commands is the set of rules that can set a checked
// state: a rule that checks must be marked, and a marked rule must check in
// some state.
TEST(CommandStates, TheCheckedSetIsTheRulesThatCheck) {
  std::vector<int> checking;
  // Ten modes (-1 to 8) times 64 flag patterns give 640 states. A command that can check is
  // appended once for every state in which it does, so the list is full of repeats until it is
  // reduced below.
  for (int mode = -1; mode <= 8; ++mode) {
    for (int flags = 0; flags < 64; ++flags) {
      CommandViewState v;
      v.mode = mode;
      v.slideshow = flags & 1;
      v.detail_report = flags & 2;
      v.loupe_active = flags & 4;
      v.smart_move = flags & 8;
      v.colour_picker_open = flags & 16;
      v.retouch_open = flags & 32;
      // Shares the two lowest bits with slideshow and detail_report, so all four pane values occur
      // without a longer loop. The price is that pane value 3 is met only with both of those flags
      // on.
      v.pane_mode = flags & 3;
      // The selection table shows 33023 checked with one picture selected and the window open, so
      // the sweep stays on that count.
      v.selection_count = 1;
      for (int id : ViewRuleCommandIds())
        if (ViewCommandUpdate(id, v)->checked) checking.push_back(id);
      // The comparisons with 0 are needed because braces refuse a narrowing int to bool
      // conversion, which the plain assignments above allow.
      const CommandFrameState f{mode, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, false};
      for (int id : FrameRuleCommandIds())
        if (FrameCommandUpdate(id, f)->checked) checking.push_back(id);
    }
  }
  // unique removes only neighbouring repeats, so the sort must come first. The comparison below
  // then also requires CheckedRuleCommandIds to be in ascending order without repeats.
  std::sort(checking.begin(), checking.end());
  checking.erase(std::unique(checking.begin(), checking.end()), checking.end());
  EXPECT_EQ(CheckedRuleCommandIds(), checking);
  // The tool-bar buttons that show a state are among them.
  for (int id : {32867, 32866, 32908, 32911, 32902, 32917, 32966, 32861, 32916, 32953}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(std::binary_search(checking.begin(), checking.end(), id));
  }
}

}  // namespace
}  // namespace shell

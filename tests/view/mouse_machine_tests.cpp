/*
 * Plays scripts of presses, moves and releases into a MouseMachine and checks the mode it is in,
 * the state it changed and the log its fakes wrote. MouseRig supplies the machine over an 800 x
 * 600 client, with panes told apart by x and items laid by LayItems. A test sets the answers of
 * the picker and the scene first, then presses, drags and releases, and usually ends with
 * ExpectCaptureSound, which needs the buttons up. Numbers in entries such as "cursor 188" or
 * "message 62122" are the ids passed to the effects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mouse_fixture.h"
#include "res/ids.h"
#include "view/mouse_machine.h"

namespace view {
namespace {

// Every script must leave the capture released and never capture twice.
void ExpectCaptureSound(const MouseRig& rig) {
  // The two fault entries are written by FakeEffects::SetCapture. Call this after the last
  // release: while a button mode runs the capture is rightly held and the final check would fail.
  EXPECT_FALSE(Has(rig.log, "CAPTURE TWICE"));
  EXPECT_FALSE(Has(rig.log, "RELEASE UNHELD"));
  EXPECT_FALSE(rig.effects.captured);
}

double Px(const MouseRig& rig, int n) { return rig.state.m_Camera.PixelsToWorld(n); }

TEST(MousePan, RightDragPansFreePlacementAndOpensNoMenu) {
  MouseRig rig(0);
  const double cx = rig.state.m_Camera.m_CenterX, cy = rig.state.m_Camera.m_CenterY;
  rig.RightDown({400, 300});
  EXPECT_EQ(rig.Mode(), kMousePan);
  EXPECT_TRUE(Has(rig.log, "cursor 188"));
  rig.RightDrag({410, 295});
  // The picture follows the pointer, so the centre goes the other way: 10 pixels right take it 10
  // pixels' worth left. Screen y grows downwards and world y upwards, so 5 pixels up lower the
  // centre.
  EXPECT_DOUBLE_EQ(rig.state.m_Camera.m_CenterX, cx - Px(rig, 10));
  EXPECT_DOUBLE_EQ(rig.state.m_Camera.m_CenterY, cy + Px(rig, -5));
  EXPECT_TRUE(Has(rig.log, "visible"));
  EXPECT_TRUE(Has(rig.log, "ranges"));
  rig.RightUp({410, 295});
  EXPECT_EQ(rig.Mode(), kMouseNone);
  EXPECT_TRUE(rig.effects.popups.empty());
  EXPECT_EQ(Count(rig.log, "capture"), 1);
  ExpectCaptureSound(rig);
}

TEST(MousePan, RightDragScrollsAListByPixels) {
  MouseRig rig(4);
  rig.RightDown({400, 300});
  EXPECT_TRUE(Has(rig.log, "cursor 190"));
  rig.RightDrag({403, 320});
  EXPECT_TRUE(Has(rig.log, "scroll 3 20"));
  EXPECT_FALSE(Has(rig.log, "visible"));
  rig.RightUp({403, 320});
  ExpectCaptureSound(rig);
}

TEST(MousePopup, RightClickOnBackgroundShowsMenu165AndRunsTheChoiceAfter) {
  MouseRig rig(0);
  rig.effects.choose = res::cmd::kNewNoteHere;
  rig.RightDown({400, 300});
  rig.RightDrag({405, 303});  // within the threshold: still a click
  rig.RightUp({405, 303});
  ASSERT_EQ(rig.effects.popups.size(), 1u);
  EXPECT_EQ(rig.effects.popups[0].menu, 165);
  EXPECT_EQ(rig.effects.popups[0].submenu, 0);
  // Positions in the log give the order. A missing "release" yields end(), which is not before the
  // popup, so the last comparison fails then too.
  const auto popup = std::find(rig.log.begin(), rig.log.end(), "popup 165/0");
  const auto run = std::find(rig.log.begin(), rig.log.end(), "run 32951");
  ASSERT_NE(run, rig.log.end());
  EXPECT_LT(popup, run);
  // The capture ended before the menu opened.
  EXPECT_LT(std::find(rig.log.begin(), rig.log.end(), "release"), popup);
  EXPECT_EQ(rig.machine.Mouse().popup_point, (ClientPoint{405, 303}));
  ExpectCaptureSound(rig);
}

TEST(MousePopup, RightClickOnAnItemSelectsItAndKnowsItBeforeTheCommand) {
  MouseRig rig(4);
  rig.LayItems(3);
  rig.state.m_Selection = {2};
  rig.effects.choose = res::cmd::kOpen;
  rig.RightDown(MouseRig::ItemCentre(1));
  rig.RightUp(MouseRig::ItemCentre(1));
  ASSERT_EQ(rig.effects.popups.size(), 1u);
  EXPECT_EQ(rig.effects.popups[0].submenu, 1);
  EXPECT_EQ(rig.effects.popups[0].checked, std::vector<int>{res::cmd::kRateNone});
  EXPECT_EQ(rig.state.m_Selection, std::vector<int>{1});
  EXPECT_EQ(rig.machine.Mouse().popup_item, 1);
  EXPECT_TRUE(Has(rig.log, "run 32945"));
  ExpectCaptureSound(rig);
}

TEST(MousePopup, SinglePictureRightClickUsesTheCurrentPicture) {
  MouseRig rig(1);
  // No squares are laid, so the picker finds nothing and item 7 can come from m_CurrentRecord
  // alone.
  rig.state.m_CurrentRecord = 7;
  rig.RightDown({400, 300});
  rig.RightUp({400, 300});
  ASSERT_EQ(rig.effects.popups.size(), 1u);
  EXPECT_EQ(rig.effects.popups[0].submenu, 1);
  EXPECT_EQ(rig.machine.Mouse().popup_item, 7);
  // A left click leaves the single picture instead.
  rig.LeftDown({400, 300});
  rig.LeftUp({400, 300});
  EXPECT_TRUE(Has(rig.log, "leave single"));
  ExpectCaptureSound(rig);
}

TEST(MousePopup, RightClickDuringASlideshowEndsItAndLeavesNoModeOn) {
  MouseRig rig(0);
  rig.state.m_SlideshowRunning = 1;
  rig.RightDown({400, 300});
  rig.RightUp({400, 300});
  EXPECT_TRUE(Has(rig.log, "end slideshow"));
  EXPECT_TRUE(rig.effects.popups.empty());
  EXPECT_EQ(rig.Mode(), kMouseNone);
  ExpectCaptureSound(rig);
}

TEST(MouseSelect, ItemClickStartsTheDragOfItsMode) {
  struct Case {
    std::string name;
    int view_mode;
    bool copy_move;
    std::vector<int> before;
    MouseKeys keys;
    int mode;
    std::vector<int> after;
  };
  // Ctrl on the selected 2 takes it out and leaves 3, with nothing under the pointer to drag.
  // Shift fills the range from the selected 0 to the clicked 2.
  const std::vector<Case> cases = {
      {"free placement moves on the time axis", 0, false, {}, {}, kMouseMoveOnTimeAxis, {2}},
      {"copy/move mode drags files", 0, true, {}, {}, kMouseFileDrag, {2}},
      {"a list drags files", 4, false, {}, {}, kMouseFileDrag, {2}},
      {"ctrl deselects without a drag", 4, false, {2, 3}, {.ctrl = true}, kMouseNone, {3}},
      {"shift range", 2, false, {0}, {.shift = true}, kMouseFileDrag, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseRig rig(c.view_mode);
    rig.LayItems(5);
    rig.state.m_CopyMoveMode = c.copy_move;
    rig.state.m_Selection = c.before;
    rig.state.m_FocusValid = 1;
    rig.LeftDown(MouseRig::ItemCentre(2), c.keys);
    EXPECT_EQ(rig.Mode(), c.mode);
    EXPECT_EQ(rig.state.m_Selection, c.after);
    // The focus point, set before the press, is dropped when one item is left selected and stays
    // otherwise: the shift range from 0 to 2 leaves three items, so it remains 1.
    EXPECT_EQ(rig.state.m_FocusValid, c.after.size() == 1 ? 0 : 1);
    EXPECT_TRUE(Has(rig.log, "title 2"));
    EXPECT_TRUE(Has(rig.log, "mark"));
    EXPECT_EQ(rig.machine.Mouse().last_picked_item, 2);
    rig.LeftUp(MouseRig::ItemCentre(2));
    EXPECT_EQ(rig.Mode(), kMouseNone);
    ExpectCaptureSound(rig);
  }
}

TEST(MouseSelect, AnUnreadableRecordLeavesTitleAndSelectionAlone) {
  // Two records but five squares: a press on item 3 finds a square whose GetRecord fails.
  // ShowTitleFor then gets -1, the selection stays {0} and no drag starts.
  MouseRig rig(4, 2);
  rig.LayItems(5);  // items 2.. have no record
  rig.state.m_Selection = {0};
  rig.LeftDown(MouseRig::ItemCentre(3));
  EXPECT_TRUE(Has(rig.log, "title -1"));
  EXPECT_EQ(rig.state.m_Selection, std::vector<int>{0});
  EXPECT_EQ(rig.Mode(), kMouseNone);
  rig.LeftUp(MouseRig::ItemCentre(3));
  ExpectCaptureSound(rig);
}

TEST(MouseBand, SelectsTheHitsAndCtrlToggles) {
  struct Case {
    std::string name;
    MouseKeys keys;
    std::vector<int> before;
    ClientPoint end;
    std::vector<int> after;
  };
  // The band from x 210 to 335 overlaps items 0 to 3, the last at 310 to 330, and stops short of
  // item 4 at 340. With ctrl, {1, 7} loses 1 and gains 0, 2 and 3 at the end. With shift the press
  // has emptied the selection first, so toggling can only add. A band from 210 to 211 is one pixel
  // wide and selects nothing, though the press has cleared 7.
  const std::vector<Case> cases = {
      {"plain band clears, then adds", {}, {7}, {335, 130}, {0, 1, 2, 3}},
      {"ctrl toggles", {.ctrl = true}, {1, 7}, {335, 130}, {7, 0, 2, 3}},
      {"shift toggles, but the press cleared", {.shift = true}, {1, 7}, {335, 130}, {0, 1, 2, 3}},
      {"narrower than two pixels adds nothing", {}, {7}, {211, 130}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseRig rig(0);
    rig.LayItems(8);
    rig.state.m_Selection = c.before;
    rig.LeftDown({210, 90}, c.keys);
    EXPECT_EQ(rig.Mode(), kMouseBand);
    EXPECT_TRUE(Has(rig.log, "cursor 1"));
    rig.LeftDrag({260, 100}, c.keys);
    rig.LeftDrag(c.end, c.keys);
    rig.LeftUp(c.end, c.keys);
    EXPECT_EQ(rig.state.m_Selection, c.after);
    EXPECT_EQ(rig.Mode(), kMouseNone);
    ExpectCaptureSound(rig);
  }
}

TEST(MouseBand, ClickOnTheCalendarStartsNoBand) {
  MouseRig rig(0);
  rig.picker.calendar = true;
  rig.state.m_Selection = {4};
  rig.LeftDown({300, 500});
  EXPECT_TRUE(Has(rig.log, "calendar"));
  EXPECT_TRUE(Has(rig.log, "focus off"));
  EXPECT_EQ(rig.Mode(), kMouseNone);
  EXPECT_EQ(rig.state.m_Selection, std::vector<int>{4});
  rig.LeftUp({300, 500});
  ExpectCaptureSound(rig);
}

TEST(MouseMoveOnTimeAxis, MovesUnlockedRecordsAndFoldsNotesIntoTheirTime) {
  MouseRig rig(0);
  rig.LayItems(4);
  rig.scene.records[1].m_Flags = catalog::kFlagLocked;
  rig.scene.records[3].m_Kind = catalog::kKindNote;
  const std::int32_t note_time = rig.scene.records[3].m_Time;
  rig.state.m_Selection = {0, 1, 2, 3};
  rig.LeftDown(MouseRig::ItemCentre(0));
  ASSERT_EQ(rig.Mode(), kMouseMoveOnTimeAxis);
  rig.LeftDrag({230 + 250, 110 - 10});
  const double sx = Px(rig, 250), sy = Px(rig, 10);
  EXPECT_FLOAT_EQ(rig.scene.records[0].m_OffsetX, static_cast<float>(sx));
  EXPECT_FLOAT_EQ(rig.scene.records[0].m_OffsetY, static_cast<float>(sy));
  EXPECT_FLOAT_EQ(rig.scene.records[2].m_OffsetX, static_cast<float>(sx));
  EXPECT_FLOAT_EQ(rig.scene.records[1].m_OffsetX, 0.0f);
  EXPECT_FALSE(Has(rig.log, "set 1"));
  EXPECT_FLOAT_EQ(rig.scene.records[3].m_OffsetX, 0.0f);
  // A note keeps no offset along the time axis: the days it was moved are turned into seconds and
  // added to m_Time, so m_OffsetX is back at 0.
  EXPECT_EQ(rig.scene.records[3].m_Time, note_time + DaysToSeconds(static_cast<float>(sx)));
  rig.LeftUp({480, 100});
  ExpectCaptureSound(rig);
}

TEST(MouseMoveOnTimeAxis, ShiftKeepsOnlyTheLargerAxis) {
  struct Case {
    std::string name;
    ClientPoint to;
    bool x_moves, y_moves;
  };
  // From the press at (230, 110) the first case moves 20 across and 5 up, so x wins; the second
  // moves 2 across and 30 down, so y wins. The losing offset must stay exactly 0.
  const std::vector<Case> cases = {
      {"mostly across", {250, 105}, true, false},
      {"mostly down", {232, 140}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseRig rig(0);
    rig.LayItems(1);
    rig.LeftDown(MouseRig::ItemCentre(0), {.shift = true});
    rig.LeftDrag(c.to, {.shift = true});
    EXPECT_EQ(rig.scene.records[0].m_OffsetX != 0.0f, c.x_moves);
    EXPECT_EQ(rig.scene.records[0].m_OffsetY != 0.0f, c.y_moves);
    rig.LeftUp(c.to);
    ExpectCaptureSound(rig);
  }
}

TEST(MousePaneEdges, WidthsStayInsideTheirLimits) {
  struct Case {
    std::string name;
    bool tree;
    int client_w, tree_w, keyword_w, dx;
    int tree_after, keyword_after;
  };
  // The main area must keep more than 100 pixels. At 800 wide with a keyword pane of 100, a tree
  // of 599 leaves 101 and is taken, while 600 leaves 100 and the old 200 stays. A keyword pane
  // asked to be 500 is refused, though its cap of 320 would fit, so the reserve is judged before
  // the cap. Where it passes, the width is clamped: 5 - 10 becomes 2 and 200 + 1000 becomes 640.
  const std::vector<Case> cases = {
      {"tree widens", true, 800, 200, 100, 50, 250, 100},
      {"tree stops before the main area would vanish", true, 800, 200, 100, 400, 200, 100},
      {"tree just fits", true, 800, 200, 100, 399, 599, 100},
      {"tree at least 2", true, 800, 5, 100, -10, 2, 100},
      {"tree at most 640", true, 2000, 200, 100, 1000, 640, 100},
      {"keyword widens leftwards", false, 800, 200, 100, -50, 200, 150},
      {"keyword at most 320", false, 2000, 200, 100, -500, 200, 320},
      {"keyword at least 2", false, 800, 200, 100, 150, 200, 2},
      {"keyword stops at the reserve", false, 800, 200, 100, -400, 200, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseRig rig(0);
    rig.state.settings.windowPoint1_x = c.tree_w;
    rig.state.settings.windowPoint2_x = c.keyword_w;
    rig.state.m_Camera.m_ClientW = c.client_w;
    rig.state.m_Camera.SetPaneMargins(3, c.tree_w, c.keyword_w);
    // Presses one pixel inside the pane, at x 199 or 701 for the usual widths. The width follows
    // the distance dragged, not the pointer's place, so this pixel does not enter the result.
    const ClientPoint at =
        c.tree ? ClientPoint{c.tree_w - 1, 300} : ClientPoint{c.client_w - c.keyword_w + 1, 300};
    if (c.tree) {
      rig.picker.tree = -2;
    } else {
      rig.picker.keyword = -2;
    }
    rig.LeftDown(at);
    EXPECT_EQ(rig.Mode(), c.tree ? kMouseTreeWidth : kMouseKeywordWidth);
    EXPECT_TRUE(Has(rig.log, "cursor 2"));
    rig.LeftDrag({at.x + c.dx, 300});
    EXPECT_EQ(rig.state.settings.windowPoint1_x, c.tree_after);
    EXPECT_EQ(rig.state.settings.windowPoint2_x, c.keyword_after);
    EXPECT_EQ(rig.state.m_Camera.m_MarginLeft, c.tree_after);
    EXPECT_EQ(rig.state.m_Camera.m_MarginRight, c.keyword_after);
    rig.LeftUp({at.x + c.dx, 300});
    EXPECT_EQ(rig.Mode(), kMouseNone);
    ExpectCaptureSound(rig);
  }
}

TEST(MouseFileDrop, EachPlaceSaysWhatItDid) {
  struct Case {
    std::string name;
    ClientPoint at;
    int tree_pick;
    bool playlist, ctrl, on_frame;
    std::string expected;
  };
  // Pick 7 is resolved to node 3, so the expected drop and the playlist both use 3, while pick 6,
  // an expand marker, is no target. On a playlist ctrl changes nothing: the files are added.
  const std::vector<Case> cases = {
      {"folder, move", {100, 300}, 7, false, false, false, "drop 3 move"},
      {"folder, ctrl copies", {100, 300}, 7, false, true, false, "drop 3 copy"},
      {"playlist adds", {100, 300}, 7, true, true, false, "drop 3 playlist"},
      {"expand marker does nothing", {100, 300}, 6, false, false, false, "message 62122"},
      {"tree background does nothing", {100, 300}, -1, false, false, false, "message 62122"},
      {"tree edge does nothing", {100, 300}, -2, false, false, false, "message 62122"},
      {"keyword pane", {750, 300}, -1, false, false, false, "message 62058"},
      {"outside, on the frame", {400, -30}, -1, false, false, true, "message 62121"},
      {"outside, elsewhere", {900, 300}, -1, false, false, false, "message 62120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseRig rig(4);
    rig.LayItems(2);
    rig.picker.tree = c.tree_pick;
    if (c.playlist) rig.picker.playlists = {3};
    rig.effects.on_frame = c.on_frame;
    rig.LeftDown(MouseRig::ItemCentre(0));
    ASSERT_EQ(rig.Mode(), kMouseFileDrag);
    // Copy or move is decided here, since ctrl is given with the release and was not held at the
    // press.
    rig.LeftUp(c.at, {.ctrl = c.ctrl});
    EXPECT_TRUE(Has(rig.log, c.expected));
    if (c.tree_pick == 7) EXPECT_TRUE(Has(rig.log, "tree select 3"));
    EXPECT_EQ(rig.Mode(), kMouseNone);
    ExpectCaptureSound(rig);
  }
}

TEST(MouseFileDrop, LeavingTheWindowHandsTheDragToTheDesktop) {
  MouseRig rig(2);
  rig.LayItems(1);
  rig.LeftDown(MouseRig::ItemCentre(0));
  rig.LeftDrag({300, 200});
  EXPECT_GT(rig.machine.Mouse().drag_offset.x, 0.0);
  rig.LeftDrag({100, 200});
  EXPECT_TRUE(Has(rig.log, "tree hover"));
  EXPECT_TRUE(Has(rig.log, "cursor 156"));
  // Key reports changed modifiers without a move, so the cursor switches from 156 to 155 while the
  // pointer rests over the tree.
  rig.machine.Key({.left = true, .ctrl = true});
  EXPECT_TRUE(Has(rig.log, "cursor 155"));
  rig.LeftDrag({-20, 200});
  EXPECT_TRUE(Has(rig.log, "drag out"));
  EXPECT_EQ(rig.Mode(), kMouseNone);
  EXPECT_FALSE(rig.effects.captured);
  rig.LeftUp({-20, 200});  // the desktop's drag may hand the release back
  EXPECT_FALSE(Has(rig.log, "message 62120"));
  ExpectCaptureSound(rig);
}

TEST(MouseStuckModes, NoModeOrCaptureOutlivesTheButtons) {
  struct Case {
    std::string name;
    int keyword_pick;
    ClientPoint release;
  };
  const std::vector<Case> cases = {
      {"keyword drag released over the tree", 1, {100, 300}},
      {"keyword drag released over the keyword pane", 4, {750, 300}},
      {"keyword drag released above the window", 1, {400, -5}},
      {"chip box released below the window", 0, {400, 900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseRig rig(0);
    rig.picker.keyword = c.keyword_pick;
    rig.LeftDown({750, 300});
    rig.LeftDrag({750, 320});
    rig.LeftUp(c.release);
    EXPECT_EQ(rig.Mode(), kMouseNone);
    ExpectCaptureSound(rig);
  }
}

TEST(MouseStuckModes, ALostCaptureEndsAButtonModeButNotATool) {
  MouseRig rig(0);
  rig.LeftDown({210, 90});
  rig.LeftDrag({300, 200});
  ASSERT_EQ(rig.Mode(), kMouseBand);
  // The fake learns nothing of a loss from outside, so the flag is cleared by hand. If the machine
  // then released, the log would gain RELEASE UNHELD.
  rig.effects.captured = false;  // the desktop took it
  rig.machine.CaptureLost();
  EXPECT_EQ(rig.Mode(), kMouseNone);
  // 90 x 110 is the size from (210, 90) to (300, 200); its absence shows that the band was dropped
  // and not applied.
  EXPECT_FALSE(Has(rig.log, "band 90x110"));
  rig.LeftUp({300, 200});  // no release of what is not held
  rig.state.m_MouseMode = kMouseRotate;
  rig.machine.CaptureLost();
  EXPECT_EQ(rig.Mode(), kMouseRotate);
  ExpectCaptureSound(rig);
}

TEST(MouseStuckModes, AReleaseWhileTheLoaderRunsStillEndsTheCapture) {
  MouseRig rig(0);
  rig.RightDown({400, 300});
  // The loader starts between press and release. Ignoring the release, as a press is ignored,
  // would leave the pan mode and the capture on.
  rig.scene.loader_done = false;
  rig.RightUp({400, 300});
  EXPECT_EQ(rig.Mode(), kMouseNone);
  ExpectCaptureSound(rig);
  // While it runs a press does nothing at all.
  rig.log.clear();
  rig.LeftDown({400, 300});
  EXPECT_FALSE(Has(rig.log, "capture"));
}

TEST(MouseTools, ToolModesStayAfterADragAndEndOnAClick) {
  for (int mode : {kMouseScale, kMouseRotate, kMouseDepth, kMouseSmartMove}) {
    SCOPED_TRACE(mode);
    MouseRig rig(0);
    rig.LayItems(1);
    rig.state.m_MouseMode = mode;
    rig.LeftDown(MouseRig::ItemCentre(0));
    // 30 pixels make this a drag, after which the tool stays for another. The second press and
    // release at one point are a click and end it, with the cursor back at 0.
    rig.LeftDrag({260, 110});
    rig.LeftUp({260, 110});
    EXPECT_EQ(rig.Mode(), mode);
    rig.LeftDown({260, 110});
    rig.LeftUp({260, 110});
    EXPECT_EQ(rig.Mode(), kMouseNone);
    EXPECT_TRUE(Has(rig.log, "cursor 0"));
    ExpectCaptureSound(rig);
  }
}

TEST(MouseTools, SmartMoveDragsThePickedItemOnly) {
  MouseRig rig(0);
  rig.LayItems(2);
  rig.state.m_MouseMode = kMouseSmartMove;
  rig.LeftDown({600, 400});  // nothing picked: no move
  rig.LeftDrag({620, 400});
  EXPECT_FALSE(Has(rig.log, "smart -1"));
  rig.LeftUp({620, 400});
  rig.LeftDown(MouseRig::ItemCentre(1));
  rig.LeftDrag({280, 130});
  EXPECT_TRUE(Has(rig.log, "smart 1"));
  EXPECT_TRUE(rig.state.m_Selection.empty());
  rig.LeftUp({280, 130});
  ExpectCaptureSound(rig);
}

TEST(MouseScrollBars, PartsStepOrStartTheThumbs) {
  struct Case {
    std::string name;
    int view_mode, part;
    std::vector<std::string> expected;
    int mode;
  };
  // In a list a press beside the thumb becomes a page step of the scene. In free placement the
  // same part of the list bar is worked out by the machine, hence the rebuild entries; the time
  // bar still uses StepPage.
  const std::vector<Case> cases = {
      {"list page up", 4, layouts::kPickListTrackAbove, {"page -1"}, kMouseNone},
      {"list page down", 4, layouts::kPickListTrackBelow, {"page 1"}, kMouseNone},
      {"list thumb", 4, layouts::kPickListThumb, {"thumb v"}, kMouseVerticalThumb},
      {"time back", 0, layouts::kPickTimeTrackBefore, {"page -1"}, kMouseNone},
      {"time thumb", 0, layouts::kPickTimeThumb, {"thumb h"}, kMouseTimeThumb},
      {"free page up rebuilds", 0, layouts::kPickListTrackAbove, {"visible", "ranges", "invalidate"}, kMouseNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseRig rig(c.view_mode);
    rig.picker.bar_part = c.part;
    // x 690 is inside the main area, where a plain press would begin a band and clear the
    // selection. That {1} survives shows that the bar took the press.
    rig.state.m_Selection = {1};
    rig.LeftDown({690, 300});
    for (const std::string& e : c.expected) EXPECT_TRUE(Has(rig.log, e)) << e;
    EXPECT_EQ(rig.Mode(), c.mode);
    EXPECT_EQ(rig.state.m_Selection, std::vector<int>{1});
    rig.LeftUp({690, 300});
    ExpectCaptureSound(rig);
  }
}

TEST(MouseScrollBars, ThumbDragsSetTheFirstItemOrTheCentre) {
  MouseRig list(4);
  list.picker.bar_part = layouts::kPickListThumb;
  // In a list the answer of DragThumb is an item number: 42 becomes the start index as it stands.
  // The row offset begins at 3 so that the 0 shows a reset, and the scene is asked to snap the
  // first row.
  list.scene.thumb_value = 42.0;
  list.state.m_FirstRowOffset = 3.0;
  list.LeftDown({690, 300});
  list.LeftDrag({690, 330});
  EXPECT_EQ(list.state.settings.PicStartIndex, 42);
  EXPECT_EQ(list.state.m_FirstRowOffset, 0.0);
  EXPECT_TRUE(Has(list.log, "snap"));
  list.LeftUp({690, 330});
  ExpectCaptureSound(list);

  MouseRig free(0);
  free.picker.bar_part = layouts::kPickTimeThumb;
  // In free placement the answer is in seconds, while the camera counts days: 86400 * 15000
  // seconds put the centre at 15000.
  free.scene.thumb_value = 86400.0 * 15000;
  free.LeftDown({400, 590});
  free.LeftDrag({420, 590});
  EXPECT_DOUBLE_EQ(free.state.m_Camera.m_CenterX, 15000.0);
  free.LeftUp({420, 590});
  ExpectCaptureSound(free);
}

TEST(MousePanes, ScrollsAndTheirMenus) {
  MouseRig rig(0);
  rig.picker.tree = -1;
  rig.RightDown({100, 300});
  EXPECT_EQ(rig.Mode(), kMouseTreeScroll);
  rig.RightDrag({100, 290});
  // Dragging up by 10 pixels adds 10 to the scroll position, and the move also rules out the menu.
  // The press and release at one point that follow do open it.
  EXPECT_EQ(rig.state.m_Camera.m_TreeScrollY, 10.0);
  rig.RightUp({100, 290});
  EXPECT_TRUE(rig.effects.popups.empty());
  rig.RightDown({100, 300});
  rig.RightUp({100, 300});
  ASSERT_EQ(rig.effects.popups.size(), 1u);
  EXPECT_EQ(rig.effects.popups[0].menu, 158);
  EXPECT_EQ(rig.effects.popups[0].submenu, 1);

  rig.picker.keyword = -1;
  rig.RightDown({750, 300});
  EXPECT_EQ(rig.Mode(), kMouseKeywordScroll);
  rig.RightUp({750, 300});
  ASSERT_EQ(rig.effects.popups.size(), 2u);
  EXPECT_EQ(rig.effects.popups[1].menu, 164);
  EXPECT_EQ(rig.Mode(), kMouseNone);
  ExpectCaptureSound(rig);
}

TEST(MousePanes, KeywordBandAndChipDrag) {
  MouseRig rig(0);
  rig.picker.keyword = -1;
  rig.LeftDown({720, 100});
  EXPECT_EQ(rig.Mode(), kMouseKeywordBand);
  rig.LeftDrag({760, 150});
  // Ctrl is down at the release but not at the press, which shows that toggling is decided when
  // the band ends.
  rig.LeftUp({760, 150}, {.ctrl = true});
  EXPECT_TRUE(Has(rig.log, "chip band toggle"));
  rig.picker.keyword = 4;  // chip 1's name bar
  rig.LeftDown({720, 100});
  EXPECT_EQ(rig.Mode(), kMouseKeywordDrag);
  EXPECT_TRUE(Has(rig.log, "chip 4"));
  rig.LeftDrag({720, 112});
  EXPECT_TRUE(Has(rig.log, "chips 12"));
  rig.LeftUp({720, 112});
  EXPECT_EQ(rig.Mode(), kMouseNone);
  ExpectCaptureSound(rig);
}

TEST(MouseDoubleClick, OpensByKindOrCentresOnEmptySpace) {
  MouseRig rig(2);
  rig.LayItems(3);
  rig.scene.records[1].m_Kind = catalog::kKindNote;
  rig.scene.records[2].m_Kind = catalog::kKindOtherFile;
  // The kind of the record picks the way to open it; with shift the picture is opened by
  // association instead.
  rig.machine.DoubleClick(MouseRig::ItemCentre(0), {});
  rig.machine.DoubleClick(MouseRig::ItemCentre(0), {.shift = true});
  rig.machine.DoubleClick(MouseRig::ItemCentre(1), {});
  rig.machine.DoubleClick(MouseRig::ItemCentre(2), {});
  EXPECT_TRUE(Has(rig.log, "open 0 picture"));
  EXPECT_TRUE(Has(rig.log, "open 0 association"));
  EXPECT_TRUE(Has(rig.log, "open 1 note"));
  EXPECT_TRUE(Has(rig.log, "open 2 shell"));
  const CViewCamera& cam = rig.state.m_Camera;
  // Taken before the double-click: cam refers to the live camera, so the same point would map
  // elsewhere once the centre has moved.
  const double wx = cam.ScreenToWorldX(600), wy = cam.ScreenToWorldY(400);
  rig.machine.DoubleClick({600, 400}, {});
  EXPECT_DOUBLE_EQ(rig.state.m_Camera.m_CenterX, wx);
  EXPECT_DOUBLE_EQ(rig.state.m_Camera.m_CenterY, wy);
  EXPECT_EQ(rig.machine.Mouse().dbl_click_item, -1);
}

TEST(MouseDoubleClick, TheCalendarActsTwice) {
  MouseRig rig(0);
  rig.picker.calendar = true;
  rig.LeftDown({300, 500});
  rig.LeftUp({300, 500});
  rig.machine.DoubleClick({300, 500}, {});
  // FakePicker logs an entry for each hit, so press, release and double-click together must ask
  // for the calendar exactly three times.
  EXPECT_EQ(Count(rig.log, "calendar"), 3);
  ExpectCaptureSound(rig);
}

TEST(MouseWheel, StepsByZoneAndMode) {
  struct Case {
    std::string name;
    int view_mode;
    ClientPoint at;
    int delta;
    MouseKeys keys;
    int loupe, next_prev, wheel_scroll;
    std::string expected;
  };
  // With m_ScaleDays set to 40 pixels' worth, one notch scrolls a list by 20, half of that.
  // Stepping pictures goes by the sign alone: -240, two notches, is still a single step of 86400
  // seconds, and turning the wheel up steps back.
  const std::vector<Case> cases = {
      {"free placement zooms", 0, {400, 300}, 120, {}, 0, 0, 1, "zoom 120"},
      {"a list scrolls", 4, {400, 300}, -120, {}, 0, 0, 1, "scroll 0 -20"},
      {"a list with Alt zooms", 4, {400, 300}, 120, {.alt = true}, 0, 0, 1, "zoom 120"},
      {"a list without wheel scroll zooms", 4, {400, 300}, 120, {}, 0, 0, 0, "zoom 120"},
      {"single picture zooms", 1, {400, 300}, 120, {}, 0, 0, 1, "zoom 120"},
      {"single picture steps back", 1, {400, 300}, 120, {}, 0, 1, 1, "day -86400 -1"},
      {"single picture steps on", 1, {400, 300}, -240, {}, 0, 1, 1, "day 86400 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseRig rig(c.view_mode);
    rig.state.settings.bLoupeActive = c.loupe;
    rig.state.settings.m_WHEEL_NEXTPREV = c.next_prev;
    rig.state.settings.m_WHEEL_SCROLL = c.wheel_scroll;
    rig.state.settings.m_ScaleDays = rig.state.m_Camera.PixelsToWorld(40);
    rig.machine.Wheel(c.delta, c.at, c.keys);
    EXPECT_TRUE(Has(rig.log, c.expected));
  }
}

TEST(MouseWheel, PanesScrollAndTheLoupeKeepsItsLimits) {
  MouseRig rig(1);
  rig.machine.Wheel(240, {100, 300}, {});
  EXPECT_EQ(rig.state.m_Camera.m_TreeScrollY, -30.0);
  rig.machine.Wheel(-120, {750, 300}, {});
  EXPECT_EQ(rig.state.m_Camera.m_KeywordScrollY, 15.0);
  ViewSettings& s = rig.state.settings;
  s.bLoupeActive = 1;
  s.LoupeZoom = 0.199;
  // Five notches would pass the limit, so LoupeZoom stops at 0.2, and 200 notches back stop at
  // 0.0001. With ctrl the wheel changes LoupeScale instead and runs the other way: down enlarges
  // it up to 4, up shrinks it to 0.1.
  rig.machine.Wheel(120 * 5, {400, 300}, {});
  EXPECT_DOUBLE_EQ(s.LoupeZoom, 0.2);
  rig.machine.Wheel(-120 * 200, {400, 300}, {});
  EXPECT_DOUBLE_EQ(s.LoupeZoom, 0.0001);
  s.LoupeScale = 1.0;
  rig.machine.Wheel(-120 * 100, {400, 300}, {.ctrl = true});
  EXPECT_DOUBLE_EQ(s.LoupeScale, 4.0);
  rig.machine.Wheel(120 * 100, {400, 300}, {.ctrl = true});
  EXPECT_DOUBLE_EQ(s.LoupeScale, 0.1);
  EXPECT_FALSE(Has(rig.log, "zoom 600"));
}

TEST(MouseLoupe, TheCursorFollowsThePicture) {
  MouseRig rig(1);
  rig.state.settings.bLoupeActive = 1;
  rig.machine.Move({400, 300}, {});
  EXPECT_TRUE(Has(rig.log, "cursor 200"));
  rig.scene.on_picture = false;
  rig.machine.Move({10, 10}, {});
  EXPECT_EQ(rig.log.back(), "invalidate");
  EXPECT_TRUE(Has(rig.log, "cursor 0"));
}

TEST(MouseCredits, AClickOnlyStopsThem) {
  MouseRig rig(0);
  rig.state.m_CreditsRunning = 1;
  rig.LeftDown({400, 300});
  EXPECT_EQ(rig.state.m_StopCredits, 1);
  // An empty log also means that no capture was taken, so there is nothing for a release to undo.
  EXPECT_TRUE(rig.log.empty());
}

}  // namespace
}  // namespace view

/*
 * Tests a button bar that is read out of a picture: Build scans a skin for green outlines and
 * turns each into a numbered button with a hit rectangle and a face. Mouse calls then move the
 * hover, press and capture state and return what the window has to do, and Compose draws the faces
 * onto the background according to that state. The later tests load the pictures from disk and
 * check the functions that work out which buttons are checked or enabled. Skins are drawn in
 * memory, in rows counted from the top, while the marker fields count from the bottom.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "imaging/codecs/codec.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "platform/temp_folder.h"
#include "shell/synthetic_skin.h"
#include "shell/tov_bar_model.h"

namespace {

using shell::BarMouseResult;
using shell::BarRect;
using shell::TovBarModel;
using namespace skin_test;

const KitColor kFill = KitRgb(200, 40, 40);
const KitColor kBack = KitRgb(60, 90, 120);

// Builds a bar on a plain background of the skin's own size, so no fitting takes place. A failed
// Build is reported without stopping the test, as a function that returns a value can't use the
// fatal checks.
TovBarModel Built(const KitImage& skin, bool vertical, KitColor back = kBack) {
  TovBarModel bar;
  EXPECT_TRUE(bar.Build(skin, Sheet(skin.GetWidth(), skin.GetHeight(), back), vertical));
  return bar;
}

// All four values are inclusive: {2, 3, 9, 10} covers eight columns and eight rows, border
// included.
struct Outline {
  int left, top, right, bottom;  // window coordinates of the green outline
};

// Outlines are painted in the order given, so a later one covers an earlier one where they
// overlap. The order has no influence on the button numbers, which come from the scan.
KitImage SkinWith(int w, int h, const std::vector<Outline>& outlines) {
  KitImage skin = Sheet(w, h, kMagenta);
  for (const Outline& o : outlines) Button(skin, o.left, o.top, o.right, o.bottom, kFill);
  return skin;
}

// --- The scan ----------------------------------------------------------------

TEST(BarSkinScan, NumbersButtonsInScanOrder) {
  struct Case {
    const char* name;
    std::vector<Outline> outlines;
    bool vertical;
    std::vector<int> expected_lefts_then_tops;  // left, top (window) per button
  };
  // A: left and lower; B: right and higher; C: under A.
  const Outline a{2, 8, 9, 15}, b{20, 2, 30, 10};
  // Equal tops force the second sort key to decide. A vertical bar goes by top and then left,
  // giving same_a, same_b, under_a; a horizontal bar goes by left and then top, giving same_a,
  // under_a, same_b.
  const Outline same_a{2, 3, 9, 10}, same_b{20, 3, 27, 12}, under_a{2, 14, 9, 18};
  const std::vector<Case> cases = {
      {"higher top first in a vertical bar", {a, b}, true, {20, 2, 2, 8}},
      {"further left first in a horizontal bar", {a, b}, false, {2, 8, 20, 2}},
      {"same top row: left to right in a vertical bar", {same_b, same_a}, true, {2, 3, 20, 3}},
      {"rows before columns in a vertical bar",
       {same_a, same_b, under_a},
       true,
       {2, 3, 20, 3, 2, 14}},
      {"columns before rows in a horizontal bar",
       {same_a, same_b, under_a},
       false,
       {2, 3, 2, 14, 20, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TovBarModel bar = Built(SkinWith(40, 20, c.outlines), c.vertical);
    // Each button takes two numbers in the expected list. The check is fatal because a wrong count
    // would make the loop read past the end of that list.
    ASSERT_EQ(bar.ButtonCount() * 2, static_cast<int>(c.expected_lefts_then_tops.size()));
    for (int i = 0; i < bar.ButtonCount(); ++i) {
      const auto& btn = bar.Buttons()[i];
      EXPECT_EQ(btn.marker_left, c.expected_lefts_then_tops[2 * i]) << "button " << i;
      // Turns the marker's row, counted from the bottom, into a window row: in a bar 20 high, a
      // marker_top of 16 is row 20 - 1 - 16 = 3.
      EXPECT_EQ(bar.Height() - 1 - btn.marker_top, c.expected_lefts_then_tops[2 * i + 1])
          << "button " << i;
    }
  }
}

TEST(BarSkinScan, OutlineBecomesRectanglesAndTransparentFace) {
  const TovBarModel bar = Built(SkinWith(40, 20, {{2, 3, 9, 10}}), true);
  ASSERT_EQ(bar.ButtonCount(), 1);
  const shell::tovBarButton& b = bar.Buttons()[0];
  EXPECT_EQ(b.checked, 0);
  EXPECT_EQ(b.enabled, 1);
  EXPECT_EQ(b.glow, 1);
  // Rows from the bottom: top row 3 from the top of 20 rows is 16.
  EXPECT_EQ(b.marker_left, 2);
  EXPECT_EQ(b.marker_top, 16);
  EXPECT_EQ(b.marker_right, 9);
  EXPECT_EQ(b.marker_bottom, 9);
  // The hit rectangle is in window rows and sits one row lower than the outline: top 3 becomes 4
  // and bottom 10 becomes 11. With right and bottom excluded, it covers columns 2 to 8 and rows 4
  // to 10, which is also the 7 x 7 area of the face.
  EXPECT_EQ(b.hit, (BarRect{2, 4, 9, 11}));
  ASSERT_EQ(b.face.GetWidth(), 7);
  ASSERT_EQ(b.face.GetHeight(), 7);
  // The face's left column and bottom row are the (now transparent) outline.
  EXPECT_EQ(Get(b.face, 0, 0, true).alpha, 0);
  EXPECT_EQ(Get(b.face, 1, 6, true).alpha, 0);
  // Face pixel (1, 0) is window pixel (3, 4), the first one inside the outline, and so keeps the
  // fill colour at full opacity.
  EXPECT_EQ(Get(b.face, 1, 0, true), KitRgb(200, 40, 40, 255));
  // Every outline pixel of the skin is transparent now, and so is the magenta.
  for (int x = 2; x <= 9; ++x) {
    EXPECT_EQ(Get(bar.Skin(), x, 3, true).alpha, 0) << x;
    EXPECT_EQ(Get(bar.Skin(), x, 10, true).alpha, 0) << x;
  }
  EXPECT_EQ(Get(bar.Skin(), 9, 6, true).alpha, 0);
  // Magenta is not merely made transparent: its colour is replaced by mid grey as well, whereas
  // the fill inside the button is left as it was.
  EXPECT_EQ(Get(bar.Skin(), 30, 15, true), KitRgb(128, 128, 128, 0));
  EXPECT_EQ(Get(bar.Skin(), 5, 6, true), KitRgb(200, 40, 40, 255));
}

// A skin without buttons is valid, so Build succeeds and the mouse calls must cope with an empty
// button list. The skin is opaque kFill throughout, yet the composed pixel is the background: skin
// pixels that belong to no button are not drawn.
TEST(BarSkinScan, SkinWithoutGreenHasNoButtonsAndIgnoresClicks) {
  TovBarModel bar = Built(Sheet(30, 10, kFill), false);
  EXPECT_TRUE(bar.IsReady());
  EXPECT_EQ(bar.ButtonCount(), 0);
  EXPECT_EQ(bar.HitTest(5, 5), -1);
  EXPECT_EQ(bar.ButtonDown(5, 5), BarMouseResult{});
  EXPECT_EQ(bar.ButtonUp(5, 5).click, -1);
  bar.Compose();
  EXPECT_EQ(Get(bar.Composed(), 5, 5), kBack);
}

TEST(BarSkinScan, MalformedOutlinesGiveButtonsThatCannotBeHit) {
  // A lone green pixel in a corner, a line running to the right edge and a
  // column running to the bottom edge: numbered, never hit, no stray read.
  KitImage skin = Sheet(20, 10, kMagenta);
  Put(skin, 0, 0, kGreen);
  for (int x = 5; x < 20; ++x) Put(skin, x, 2, kGreen);
  for (int row = 5; row < 10; ++row) Put(skin, 3, row, kGreen);
  // The broken outlines still count as buttons, so dropping them would shift the numbers of those
  // that follow. They get no valid face and no point hits them, and the setters and Compose have
  // to accept them all the same.
  TovBarModel bar = Built(skin, true);
  ASSERT_EQ(bar.ButtonCount(), 3);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(bar.HitTest(x, y), -1) << x << "," << y;
  for (const auto& b : bar.Buttons()) EXPECT_FALSE(b.face.IsValid());
  bar.SetButtonCheck(0, true);
  bar.SetButtonGlow(1, false);
  bar.Compose();  // no crash, nothing out of range
  EXPECT_TRUE(bar.Composed().IsValid());
}

// Either picture being empty is enough to refuse the build, and the bar then stays not ready.
TEST(BarSkinScan, EmptyPicturesAreRefused) {
  TovBarModel bar;
  EXPECT_FALSE(bar.Build(KitImage(), Sheet(4, 4, kBack), true));
  EXPECT_FALSE(bar.Build(Sheet(4, 4, kMagenta), KitImage(), true));
  EXPECT_FALSE(bar.IsReady());
}

TEST(BarSkinScan, BackgroundOfAnotherSizeIsFittedToTheSkin) {
  TovBarModel bar;
  // The background is twice as wide and half as high as the skin, so it must be stretched one way
  // and shrunk the other. The skin alone sets the size of the bar.
  ASSERT_TRUE(bar.Build(SkinWith(40, 20, {{2, 3, 9, 10}}), Sheet(80, 10, kBack), true));
  bar.Compose();
  EXPECT_EQ(bar.Composed().GetWidth(), 40);
  EXPECT_EQ(bar.Composed().GetHeight(), 20);
  EXPECT_EQ(Get(bar.Composed(), 5, 6), kFill);
}

// --- Hit testing and setters ---------------------------------------------------

TEST(BarHitTest, RightAndBottomEdgesAreOutside) {
  // Outer button rows 0..19, columns 0..20; an inner one inside it.
  const TovBarModel bar =
      Built(SkinWith(40, 20, {{0, 0, 20, 19}, {25, 2, 32, 9}, {5, 5, 10, 10}}), true);
  // The tops are 0, 2 and 5, so the large outline is button 0, the separate one button 1 and the
  // one nested inside the large outline button 2.
  ASSERT_EQ(bar.ButtonCount(), 3);
  ASSERT_EQ(bar.Buttons()[1].hit, (BarRect{25, 3, 32, 10}));
  struct Case {
    int x, y, expected;
  };
  // For the hit rectangle {25, 3, 32, 10} the last point inside is (31, 9), while x = 32 or y = 10
  // is already outside. So is (25, 2), although it lies on the outline itself. Point (7, 7) is
  // inside both button 0 and button 2, and the lower number wins.
  const std::vector<Case> cases = {
      {25, 3, 1},   {31, 9, 1},  {32, 3, -1}, {25, 10, -1},
      {24, 3, -1},  {25, 2, -1}, {-1, 5, -1}, {7, 7, 0},  // overlapping: the lowest index
      {39, 19, -1}, {40, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(bar.HitTest(c.x, c.y), c.expected);
  }
}

TEST(BarButtonSetters, RefuseIndicesOutOfRange) {
  TovBarModel bar = Built(SkinWith(40, 20, {{2, 3, 9, 10}, {20, 3, 27, 10}}), true);
  // The bar has buttons 0 and 1, so 2 is the first number past the end. A refused call returns
  // false.
  for (int index : {-1, 2, 100}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(bar.SetButtonCheck(index, true));
    EXPECT_FALSE(bar.SetButtonEnable(index, false));
    EXPECT_FALSE(bar.SetButtonGlow(index, false));
  }
  EXPECT_TRUE(bar.SetButtonCheck(1, true));
  EXPECT_TRUE(bar.SetButtonEnable(1, false));
  EXPECT_TRUE(bar.SetButtonGlow(1, false));
  EXPECT_EQ(bar.Buttons()[1].checked, 1);
  EXPECT_EQ(bar.Buttons()[1].enabled, 0);
  EXPECT_EQ(bar.Buttons()[1].glow, 0);
  EXPECT_EQ(bar.Buttons()[0].checked, 0);
}

// --- The mouse machine ---------------------------------------------------------

enum class Ev { kDown, kMove, kMoveOut, kUp, kLeave, kLost, kKillFocus };
// One mouse event and the full result it must return. The coordinates are ignored for leaving,
// lost capture and lost focus, where the rows put 0.
struct Step {
  Ev ev;
  int x, y;
  BarMouseResult expected;
};

// Names a result in the order repaint, take the capture, give it back, clicked button. A click of
// -1 means that no button was clicked.
BarMouseResult R(bool invalidate, bool capture = false, bool release = false, int click = -1) {
  return BarMouseResult{invalidate, capture, release, click};
}

// Point a and a2 lie on button 0, b on button 1 and n in the gap between them. A click needs the
// press and the release on the same enabled button with no move off it in between. The capture is
// a separate matter: it lasts until the release even when the press has been cancelled, and is
// given back just once.
TEST(BarMouseMachine, PressReleaseHoverAndCancel) {
  // Button 0 at hit (2, 4)-(9, 11), button 1 at (20, 4)-(27, 11).
  const int ax = 4, ay = 6, ax2 = 6, ay2 = 8, bx = 22, by = 6, nx = 15, ny = 6;
  struct Case {
    const char* name;
    // Applied before the first step. A disabled button still takes and returns the capture like
    // the others and only its click is withheld, so the window handles both alike.
    bool disable_first;
    std::vector<Step> steps;
  };
  // The repaint flag is stricter than it looks. The first move on a new bar asks for a repaint
  // even over no button, and so does the first move after a press, though the hovered button is
  // the same. Further moves within one button return false. After a leave or an outside move has
  // given the capture back, the later release must not ask for that again; after a lost capture
  // there is none to return.
  const std::vector<Case> cases = {
      {"press and release on a button clicks it",
       false,
       {{Ev::kMove, ax, ay, R(true)},
        {Ev::kDown, ax, ay, R(true, true)},
        {Ev::kUp, ax, ay, R(true, false, true, 0)}}},
      {"moving off cancels the press even when coming back",
       false,
       {{Ev::kMove, ax, ay, R(true)},
        {Ev::kDown, ax, ay, R(true, true)},
        {Ev::kMove, nx, ny, R(true)},
        {Ev::kMove, ax, ay, R(true)},
        {Ev::kUp, ax, ay, R(true, false, true)}}},
      {"moving onto another button cancels the press",
       false,
       {{Ev::kMove, ax, ay, R(true)},
        {Ev::kDown, ax, ay, R(true, true)},
        {Ev::kMove, bx, by, R(true)},
        {Ev::kUp, bx, by, R(true, false, true)}}},
      {"a disabled button does not click",
       true,
       {{Ev::kMove, ax, ay, R(true)},
        {Ev::kDown, ax, ay, R(true, true)},
        {Ev::kUp, ax, ay, R(true, false, true)}}},
      {"the other button still clicks next to a disabled one",
       true,
       {{Ev::kMove, bx, by, R(true)},
        {Ev::kDown, bx, by, R(true, true)},
        {Ev::kUp, bx, by, R(true, false, true, 1)}}},
      {"a press on no button does nothing",
       false,
       {{Ev::kMove, nx, ny, R(true)}, {Ev::kDown, nx, ny, R(false)}, {Ev::kUp, nx, ny, R(true)}}},
      {"moves repaint only when hover or press change",
       false,
       {{Ev::kMove, nx, ny, R(true)},
        {Ev::kMove, nx + 1, ny, R(false)},
        {Ev::kMove, ax, ay, R(true)},
        {Ev::kMove, ax2, ay2, R(false)},
        {Ev::kDown, ax, ay, R(true, true)},
        {Ev::kMove, ax2, ay2, R(true)},
        {Ev::kMove, ax, ay, R(false)},
        {Ev::kUp, ax2, ay2, R(true, false, true, 0)}}},
      {"leaving while held gives the mouse back and cancels",
       false,
       {{Ev::kMove, ax, ay, R(true)},
        {Ev::kDown, ax, ay, R(true, true)},
        {Ev::kLeave, 0, 0, R(true, false, true)},
        {Ev::kUp, ax, ay, R(true)}}},
      {"a move outside while held gives the mouse back",
       false,
       {{Ev::kMove, ax, ay, R(true)},
        {Ev::kDown, ax, ay, R(true, true)},
        {Ev::kMoveOut, -5, ay, R(true, false, true)},
        {Ev::kMove, ax, ay, R(true)},
        {Ev::kUp, ax, ay, R(true)}}},
      {"a lost capture cancels the press",
       false,
       {{Ev::kMove, ax, ay, R(true)},
        {Ev::kDown, ax, ay, R(true, true)},
        {Ev::kLost, 0, 0, R(true)},
        {Ev::kUp, ax, ay, R(true)}}},
      {"release without a press does not click",
       false,
       {{Ev::kMove, ax, ay, R(true)}, {Ev::kUp, ax, ay, R(true)}}},
      {"a second press while held keeps the one capture",
       false,
       {{Ev::kMove, ax, ay, R(true)},
        {Ev::kDown, ax, ay, R(true, true)},
        {Ev::kDown, ax, ay, R(true, false)},
        {Ev::kUp, ax, ay, R(true, false, true, 0)}}},
      {"losing the focus drops the hover",
       false,
       {{Ev::kMove, ax, ay, R(true)},
        {Ev::kKillFocus, 0, 0, R(true)},
        {Ev::kMove, ax, ay, R(true)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bar for each row, as hover, press and capture would otherwise carry over. Both
    // outlines share the same top, so the left one is button 0.
    TovBarModel bar = Built(SkinWith(40, 20, {{2, 3, 9, 10}, {20, 3, 27, 10}}), false);
    if (c.disable_first) bar.SetButtonEnable(0, false);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE(testing::Message() << "step " << i);
      BarMouseResult got;
      // The two kinds of move differ in the last argument, which says whether the cursor is inside
      // the window. The model goes by that flag, and a held button then releases the capture.
      switch (s.ev) {
        case Ev::kDown:
          got = bar.ButtonDown(s.x, s.y);
          break;
        case Ev::kMove:
          got = bar.MouseMove(s.x, s.y, true);
          break;
        case Ev::kMoveOut:
          got = bar.MouseMove(s.x, s.y, false);
          break;
        case Ev::kUp:
          got = bar.ButtonUp(s.x, s.y);
          break;
        case Ev::kLeave:
          got = bar.Leave();
          break;
        case Ev::kLost:
          got = bar.CaptureLost();
          break;
        case Ev::kKillFocus:
          got = bar.KillFocus();
          break;
      }
      EXPECT_EQ(got.invalidate, s.expected.invalidate);
      EXPECT_EQ(got.capture, s.expected.capture);
      EXPECT_EQ(got.release, s.expected.release);
      EXPECT_EQ(got.click, s.expected.click);
    }
    // Whatever path the steps took, no row may end with the mouse still captured, or the window
    // would keep taking input meant for others.
    EXPECT_FALSE(bar.Captured());
  }
}

// --- Composition -----------------------------------------------------------------

// The kit's desaturate-and-dim of one colour.
KitColor SatBright(KitColor c, double saturation, double brightness) {
  KitHsl hsl = KitImage::RGBtoHSL(c);
  hsl.saturation = static_cast<std::uint8_t>(hsl.saturation * saturation);
  const KitColor o = KitImage::HSLtoRGB(hsl);
  auto ch = [brightness](int v) {
    return static_cast<std::uint8_t>(std::min(v * brightness, 255.0));
  };
  return KitRgb(ch(o.red), ch(o.green), ch(o.blue));
}

TEST(BarCompose, FacesFollowTheButtonState) {
  // The face's inside spans columns 3..8 and rows 4..9 (window) at rest; a face
  // drawn down lands one to the right and one lower (columns 4..9, rows 5..10).
  // (5, 7) lies inside the face either way.
  struct Probe {
    // A negative x means that the row has no frame pixel to check.
    int x = -1, y = -1;
    KitColor colour;
  };
  struct Case {
    const char* name;
    bool enabled, checked, glow;
    bool press;  // press on it (after moving onto it)
    bool hover;  // move onto it
    KitColor face;
    bool shifted;
    Probe frame;  // a pixel of the frame drawn under the face, when there is one
  };
  // These are kFill times 1.5 and 1.2. For 1.5 the red channel would be 300 and is capped at 255,
  // while 40 becomes 60; for 1.2 the result is 240 and 48.
  const KitColor bright15 = KitRgb(255, 60, 60), bright12 = KitRgb(240, 48, 48);
  // The rows also fix which state wins. The disabled row sets checked, glow, hover and press all
  // at once and must still come out grey and unshifted. A checked button is shifted without a
  // press, and a press brightens more than a hover does.
  const std::vector<Case> cases = {
      {"glow at rest: the face as it is", true, false, true, false, false, kFill, false, {}},
      {"disabled: grey and dimmed, never shifted",
       false,
       true,
       true,
       true,
       true,
       SatBright(kFill, 0.0, 0.8),
       false,
       {}},
      {"glow under the cursor: brightened on a light frame",
       true,
       false,
       true,
       false,
       true,
       bright12,
       false,
       {9, 6, KitRgb(128, 128, 128)}},
      {"glow pressed: brighter on white, shifted",
       true,
       false,
       true,
       true,
       true,
       bright15,
       true,
       {10, 6, KitRgb(160, 160, 160)}},
      {"glow checked: shifted, the face as it is", true, true, true, false, false, kFill, true, {}},
      {"bevelled at rest: desaturated and dark",
       true,
       false,
       false,
       false,
       false,
       SatBright(kFill, 0.8, 0.6),
       false,
       {}},
      {"bevelled checked: the face on black with a white frame, shifted",
       true,
       true,
       false,
       false,
       false,
       kFill,
       true,
       {10, 6, KitRgb(255, 255, 255)}},
      {"bevelled under the cursor: blended into the frame colour",
       true,
       false,
       false,
       false,
       true,
       KitRgb(197, 85, 95),
       false,
       {10, 6, KitRgb(0, 0, 128)}},
      {"bevelled checked under the cursor: brightened",
       true,
       true,
       false,
       false,
       true,
       bright12,
       true,
       {11, 6, KitRgb(0, 0, 128)}},
      {"bevelled pressed: brighter on a grey frame, shifted",
       true,
       false,
       false,
       true,
       true,
       bright15,
       true,
       {11, 6, KitRgb(80, 80, 80)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TovBarModel bar = Built(SkinWith(40, 20, {{2, 3, 9, 10}}), true);
    bar.SetButtonEnable(0, c.enabled);
    bar.SetButtonCheck(0, c.checked);
    bar.SetButtonGlow(0, c.glow);
    // A press row moves onto the button first, so the button is hovered as well as pressed when it
    // is drawn, as it would be with a real mouse.
    if (c.hover || c.press) bar.MouseMove(5, 6, true);
    if (c.press) bar.ButtonDown(5, 6);
    bar.Compose();
    const KitImage& out = bar.Composed();
    EXPECT_EQ(Get(out, 5, 7), c.face);
    // The two corners tell the positions apart: (3, 4) is the first pixel of the face at rest and
    // (9, 10) the last one of the shifted face. Each is covered in just one of the two positions.
    if (c.shifted) {
      EXPECT_EQ(Get(out, 9, 10), c.face);
      EXPECT_NE(Get(out, 3, 4), c.face);
    } else {
      EXPECT_EQ(Get(out, 3, 4), c.face);
      EXPECT_NE(Get(out, 9, 10), c.face);
    }
    if (c.frame.x >= 0) {
      EXPECT_EQ(Get(out, c.frame.x, c.frame.y), c.frame.colour);
    }
  }
}

// Checks for equal channels directly, without going through SatBright, so a mistake shared by that
// helper and the model would still show.
TEST(BarCompose, DisabledFaceIsGrey) {
  TovBarModel bar = Built(SkinWith(40, 20, {{2, 3, 9, 10}}), true);
  bar.SetButtonEnable(0, false);
  bar.Compose();
  const KitColor c = Get(bar.Composed(), 5, 6);
  EXPECT_EQ(c.red, c.green);
  EXPECT_EQ(c.green, c.blue);
  EXPECT_NE(c, kFill);
}

TEST(BarCompose, CheckedGlowButtonKeepsItsLightSpotWhileAnotherIsPressed) {
  // Background at 137: the spot lifts a pixel 16 from its centre to 167.
  // Button 0's spot centre is (20, 16) in window rows; (20, 0) lies 16 above.
  const KitColor grey137 = KitRgb(137, 137, 137);
  struct Case {
    const char* name;
    bool check_first;
    KitColor expected;
  };
  for (const Case& c : std::vector<Case>{{"checked", true, KitRgb(167, 167, 167)},
                                         {"not checked", false, grey137}}) {
    SCOPED_TRACE(c.name);
    // Both buttons are far apart, so what is pressed at the right does not reach the probe at the
    // left. Row 0 lies above button 0's outline, which starts at row 5, so the pixel shows the
    // background and the light on it, not the face.
    TovBarModel bar = Built(SkinWith(200, 40, {{10, 5, 29, 24}, {150, 5, 169, 24}}), true, grey137);
    bar.SetButtonCheck(0, c.check_first);
    bar.MouseMove(155, 10, true);
    bar.ButtonDown(155, 10);
    // The test means nothing unless the other button is really held, so this stops it otherwise.
    ASSERT_EQ(bar.Pressed(), 1);
    bar.Compose();
    EXPECT_EQ(Get(bar.Composed(), 20, 0), c.expected);
  }
}

// --- Loading -----------------------------------------------------------------------

class BarLoad : public testing::Test {
 protected:
  // The current folder belongs to the whole process, so it is remembered here before the change
  // and put back in TearDown. TearDown runs before the members are destroyed, and so the process
  // has left the temporary folder by then.
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    cwd_ = buf;
    ASSERT_EQ(chdir(cwd_folder_.path().c_str()), 0);
    platform::SetProgramFolderForTest(program_folder_.path());
  }
  void TearDown() override {
    platform::SetProgramFolderForTest("");
    EXPECT_EQ(chdir(cwd_.c_str()), 0);
  }
  // Uses a fatal check, which is why it returns nothing. A failure ends only this helper; the test
  // goes on and then reports the missing picture as well.
  static void Save(const KitImage& img, const std::string& path) {
    ASSERT_TRUE(img.Save(path, codecs::kTypeBmp)) << path;
  }

  std::string cwd_;
  TempFolder cwd_folder_, program_folder_;
  platform::ScriptedResponder dialogs_;
};

TEST_F(BarLoad, MissingFilesShowTheirMessageAndFail) {
  Save(SkinWith(40, 20, {{2, 3, 9, 10}}), cwd_folder_ / "skin.bmp");
  Save(Sheet(40, 20, kBack), cwd_folder_ / "bg.bmp");
  cwd_folder_.Write("broken.bmp", "BM not a bitmap");
  struct Case {
    const char* skin;
    const char* background;
    std::string message;
  };
  // A picture that exists but can't be decoded gives the same message as a missing one. The
  // background has a wording of its own with "bg", so the message tells which of the two failed.
  const std::vector<Case> cases = {
      {"nope.bmp", "bg.bmp", "tovBar CreateWin Error: nope.bmp"},
      {"broken.bmp", "bg.bmp", "tovBar CreateWin Error: broken.bmp"},
      {"skin.bmp", "nobg.bmp", "tovBar CreateWin Error bg: nobg.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The recorder lives as long as the test, so messages of the row before must go, or the count
    // of one below would fail.
    dialogs_.messages.clear();
    TovBarModel bar;
    EXPECT_FALSE(bar.Load(c.skin, c.background, false));
    EXPECT_FALSE(bar.IsReady());
    EXPECT_EQ(bar.ButtonCount(), 0);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, c.message);
  }
}

TEST_F(BarLoad, CurrentFolderFirstThenProgramFolder) {
  // One button in the current folder's skin, two in the program folder's.
  Save(SkinWith(40, 20, {{2, 3, 9, 10}}), cwd_folder_ / "ui.bmp");
  Save(SkinWith(40, 20, {{2, 3, 9, 10}, {20, 3, 27, 10}}), program_folder_ / "ui.bmp");
  Save(SkinWith(40, 20, {{2, 3, 9, 10}, {20, 3, 27, 10}}), program_folder_ / "only_here.bmp");
  Save(Sheet(40, 20, kBack), program_folder_ / "bg.bmp");

  // The number of buttons reveals which copy of ui.bmp was read: one means the current folder, two
  // the program folder. The background exists only in the program folder, so the search is made
  // for each file separately and one bar may mix both places.
  TovBarModel from_cwd;
  ASSERT_TRUE(from_cwd.Load("ui.bmp", "bg.bmp", false));
  EXPECT_EQ(from_cwd.ButtonCount(), 1);
  TovBarModel from_program;
  ASSERT_TRUE(from_program.Load("only_here.bmp", "bg.bmp", false));
  EXPECT_EQ(from_program.ButtonCount(), 2);
  EXPECT_TRUE(dialogs_.messages.empty());
}

// --- What the owner keeps in step ------------------------------------------------------

std::map<int, bool> AsMap(const std::vector<shell::BarButtonState>& v) {
  std::map<int, bool> m;
  for (const auto& s : v) EXPECT_TRUE(m.emplace(s.index, s.value).second) << "twice: " << s.index;
  return m;
}

TEST(BarStates, MainBarFollowsTheView) {
  struct Case {
    const char* name;
    shell::MainBarInputs in;
    std::map<int, bool> checks, enables;
  };
  // The maps are compared as a whole, so an index that is missing or added fails as much as a
  // wrong value. Of buttons 7 to 12 at most one is checked in each row. Check and enable are
  // separate: in the single-picture row button 14 is checked and disabled at once.
  const std::vector<Case> cases = {
      {"free placement, nothing selected",
       {false, 0, 0, false, false, false, false},
       {{2, false},
        {5, false},
        {6, false},
        {7, false},
        {8, true},
        {9, false},
        {10, false},
        {11, false},
        {12, false},
        {13, false},
        {14, false}},
       {{3, false}, {4, false}, {5, false}, {14, false}}},
      {"single picture with the retouch tool",
       {false, 1, 1, true, true, false, true},
       {{2, false},
        {5, true},
        {6, true},
        {7, false},
        {8, false},
        {9, false},
        {10, false},
        {11, false},
        {12, false},
        {13, false},
        {14, true}},
       {{3, true}, {4, true}, {5, true}, {14, false}}},
      {"search results during a slideshow",
       {true, 3, 6, true, false, true, false},
       {{2, true},
        {5, false},
        {6, false},
        {7, true},
        {8, false},
        {9, false},
        {10, false},
        {11, false},
        {12, false},
        {13, true},
        {14, false}},
       {{3, true}, {4, true}, {5, false}, {14, true}}},
      {"colour order",
       {false, 2, 7, false, false, false, true},
       {{2, false},
        {5, false},
        {6, false},
        {7, false},
        {8, false},
        {9, false},
        {10, false},
        {11, false},
        {12, true},
        {13, false},
        {14, true}},
       {{3, true}, {4, true}, {5, false}, {14, true}}},
      {"mode 2, 4 and 5 light their own buttons: 4",
       {false, 0, 4, false, false, false, false},
       {{2, false},
        {5, false},
        {6, false},
        {7, false},
        {8, false},
        {9, false},
        {10, true},
        {11, false},
        {12, false},
        {13, false},
        {14, false}},
       {{3, false}, {4, false}, {5, false}, {14, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const shell::BarStates s = shell::MainBarStates(c.in);
    EXPECT_EQ(AsMap(s.checks), c.checks);
    EXPECT_EQ(AsMap(s.enables), c.enables);
  }
}

TEST(BarStates, PlacementBarFollowsTheMouseMode) {
  struct Case {
    shell::PlacementBarInputs in;
    std::vector<bool> checks;  // buttons 0..3
  };
  // Mouse modes 7, 5 and 6 check buttons 1, 2 and 3 in that order, and mode 0 checks none of them.
  // Button 0 does not depend on the mouse mode.
  const std::vector<Case> cases = {
      {{false, 0, false}, {false, false, false, false}},
      {{true, 7, true}, {true, true, false, false}},
      {{false, 5, true}, {false, false, true, false}},
      {{false, 6, false}, {false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mouse mode " << c.in.mouse_mode);
    const shell::BarStates s = shell::PlacementBarStates(c.in);
    const auto checks = AsMap(s.checks);
    ASSERT_EQ(checks.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(checks.at(i), c.checks[i]) << i;
    const auto enables = AsMap(s.enables);
    // Button 0 must not appear among the enables at all, so applying the states leaves its enabled
    // flag alone. The eleven that do appear all follow has_selection.
    EXPECT_EQ(enables.count(0), 0u);
    ASSERT_EQ(enables.size(), 11u);
    for (const auto& [index, value] : enables) EXPECT_EQ(value, c.in.has_selection) << index;
  }
}

TEST(BarStates, ApplyGoesThroughTheSetters) {
  TovBarModel bar = Built(SkinWith(40, 20, {{2, 3, 9, 10}, {20, 3, 27, 10}}), true);
  // Indices 5 and 9 do not exist on this bar of two buttons. They must be passed over without
  // stopping the valid entries and without counting as a change, or the second call below would
  // return true again.
  const shell::BarStates states{{{0, true}, {5, true}}, {{1, false}, {9, false}}};
  EXPECT_TRUE(shell::ApplyBarStates(bar, states));
  EXPECT_EQ(bar.Buttons()[0].checked, 1);
  EXPECT_EQ(bar.Buttons()[1].enabled, 0);
  // The same states again change nothing, so the bar is not repainted.
  EXPECT_FALSE(shell::ApplyBarStates(bar, states));
  EXPECT_TRUE(shell::ApplyBarStates(bar, shell::BarStates{{}, {{1, true}}}));
}

}  // namespace

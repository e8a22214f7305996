// The skinned button bar without its window: the skin scan that finds the
// buttons, the composition of the picture the window shows, hit testing and
// the press / hover / release machine that decides when the window repaints,
// takes or releases the mouse and calls the click callback.
//
// Skin convention (the bitmap files are the interface to the artist):
// - pure magenta (255, 0, 255) is transparent;
// - each button is framed by a one-pixel outline of pure green (0, 255, 0): its
//   top-left corner is the first green pixel the scan meets, its top edge runs
//   right to the end of that green run, its right edge down from there to the
//   end of the green run of that column; the outline becomes transparent;
// - scan order gives the button numbers: a vertical bar scans row by row from
//   the top, each row from the left; a horizontal bar column by column from
//   the left, each column from the top down;
// - the background has the size of the skin and shows behind the buttons.
//
// Pictures are KitImages (rows counted from the bottom). Marker rectangles are
// in skin pixels with rows from the bottom; hit rectangles and mouse points are
// in skin pixels with rows from the top (the window maps its client points).
//
// No wx here: it is tested without a display; the wx bar in ui/tov_bar.h
// forwards its events and draws what it composes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/kit_image.h"

namespace shell {

// Left, top, right, bottom; right and bottom are outside (hit rectangles).
struct BarRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const BarRect&, const BarRect&) = default;
};

struct tovBarButton {
  std::uint8_t checked = 0;  // drawn pressed in; set by the owner
  std::uint8_t enabled = 1;  // only enabled buttons react and are drawn in colour
  std::uint8_t glow = 1;     // 1: light spot and brightened face; 0: bevelled frame
  // The outline in the skin: columns left..right, rows bottom..top counted from
  // the bottom (top > bottom).
  std::int32_t marker_left = 0;
  std::int32_t marker_top = 0;
  std::int32_t marker_right = 0;
  std::int32_t marker_bottom = 0;
  BarRect hit;    // window pixels of the skin's size; right and bottom outside
  KitImage face;  // the skin cut out at the hit rectangle, with alpha (empty for
                  // a degenerate outline)
};

// What the window does after a mouse event.
struct BarMouseResult {
  bool invalidate = false;
  bool capture = false;  // take the mouse (button down on a button)
  bool release = false;  // give the mouse back
  int click = -1;        // button whose click goes to the callback, -1 none

  friend bool operator==(const BarMouseResult&, const BarMouseResult&) = default;
};

// Texts of the two failures of CreateWin, followed by the path as given.
inline constexpr const char* kBarSkinErrorText = "tovBar CreateWin Error: ";
inline constexpr const char* kBarBackgroundErrorText = "tovBar CreateWin Error bg: ";

// The file a skin name means: the name as given when it exists relative to the
// current directory (or is absolute), else the same name in the program
// folder when it exists there, else the name as given. A desktop launcher
// starts the program in $HOME, where the skins are not.
std::string ResolveSkinPath(const std::string& path);

class TovBarModel {
 public:
  // Loads the skin and the background (ResolveSkinPath) and builds the bar.
  // A file that does not load shows its message (kBarSkinErrorText or
  // kBarBackgroundErrorText + the path as given) through the dialogs layer and
  // gives false, leaving the bar empty and not ready.
  bool Load(const std::string& skin_path, const std::string& background_path, bool vertical);
  // Builds the bar from pictures already loaded: both become 24-bit, the
  // skin's magenta turns transparent, the outlines are scanned into buttons.
  // False (bar empty) when either picture is empty. A background of another
  // size is scaled to the skin's, so that buttons and hit rectangles agree.
  bool Build(KitImage skin, KitImage background, bool vertical);

  bool IsReady() const { return ready_; }
  bool IsVertical() const { return vertical_; }
  int Width() const { return skin_.GetWidth(); }
  int Height() const { return skin_.GetHeight(); }
  const std::vector<tovBarButton>& Buttons() const { return buttons_; }
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  const KitImage& Skin() const { return skin_; }
  const KitImage& Background() const { return background_; }
  const KitImage& Composed() const { return composed_; }

  // False for an index out of range. They do not compose; the owner repaints.
  bool SetButtonCheck(int index, bool value);
  bool SetButtonEnable(int index, bool value);
  bool SetButtonGlow(int index, bool value);

  // The lowest button index whose hit rectangle holds the point, or -1.
  int HitTest(int x, int y) const;

  // Builds the composed picture from the background and the button states.
  void Compose();

  // Mouse, in skin pixels with rows from the top.
  BarMouseResult ButtonDown(int x, int y);
  // `inside`: the point lies in the window. Moving off the pressed button
  // cancels the press; moving outside also gives the mouse back.
  BarMouseResult MouseMove(int x, int y, bool inside);
  BarMouseResult ButtonUp(int x, int y);
  // The cursor left the window: as a move outside.
  BarMouseResult Leave();
  // Someone else took the mouse while a button was held.
  BarMouseResult CaptureLost();
  BarMouseResult KillFocus();

  int Pressed() const { return pressed_; }
  int Hover() const { return hover_; }
  bool Captured() const { return captured_; }

 private:
  bool IsDown(int index) const;
  void ScanButtons();

  std::vector<tovBarButton> buttons_;
  KitImage skin_;
  KitImage composed_;
  KitImage background_;
  int pressed_ = -1;
  int hover_ = -1;
  int previous_hover_ = -2;
  int previous_pressed_ = -2;
  bool captured_ = false;
  bool vertical_ = false;
  bool ready_ = false;
};

// --- What the owner keeps in step with the program --------------------------

// One change of a button's check or enable byte.
struct BarButtonState {
  int index = 0;
  bool value = false;
  friend bool operator==(const BarButtonState&, const BarButtonState&) = default;
};

struct BarStates {
  std::vector<BarButtonState> checks;
  std::vector<BarButtonState> enables;
};

// Applies the changes through the setters; true when a button's check or
// enable byte changed (the bar then needs repainting).
bool ApplyBarStates(TovBarModel& bar, const BarStates& states);

// What the main bar (bar 1) shows.
struct MainBarInputs {
  bool slideshow_running = false;
  int selection_count = 0;
  int view_mode = 0;  // PictureDrawMode
  bool retouch_dialog_open = false;
  bool tree_pane_shown = false;
  bool keyword_pane_shown = false;
  bool detail_report = false;
};
// Check 2 slideshow; enable 3, 4 with a selection, 5 with exactly one item;
// check 5 retouching in the single-picture view; checks 6, 7 the panes;
// checks 8..13 the view modes 0, 2, 4, 5, 7, 6; check 14 the detail report,
// enabled outside modes 0 and 1. Buttons 0 and 1 are left alone.
BarStates MainBarStates(const MainBarInputs& in);

// What the placement bar (bar 2) shows.
struct PlacementBarInputs {
  bool copy_move_mode = false;
  int mouse_mode = 0;
  bool has_selection = false;
};
// Check 0 copy/move mode, 1 depth (mouse mode 7), 2 scale (5), 3 rotate (6);
// enable 1..11 with a selection.
BarStates PlacementBarStates(const PlacementBarInputs& in);

// Buttons of each bar that are drawn bevelled (the others glow).
inline constexpr int kMainBarFirstBevelled = 6;
inline constexpr int kMainBarLastBevelled = 14;
inline constexpr int kPlacementBarFirstBevelled = 0;
inline constexpr int kPlacementBarLastBevelled = 3;

// The button counts the skins carry, in the order the callbacks number them.
inline constexpr int kMainBarButtons = 15;
inline constexpr int kPlacementBarButtons = 12;

// The skin files the view loads.
inline constexpr const char* kMainBarSkin = "morvu_ui_1.bmp";
inline constexpr const char* kPlacementBarSkin = "morvu_ui_2.bmp";
const char* MainBarBackground(bool english);
const char* PlacementBarBackground(bool english);

}  // namespace shell

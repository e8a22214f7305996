// The skinned button bar's model: skin scan, composition, hit testing and the
// mouse machine. No window here; the wx bar forwards its events and draws
// Composed().
#include "shell/tov_bar_model.h"

#include <sys/stat.h>

#include <utility>

#include "imaging/pixel_compositing.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "settings/view_mode.h"

namespace shell {

namespace {

// Both colours carry alpha 0, so either makes a skin pixel transparent. Their RGB parts are not
// green, so a pixel painted with one no longer matches IsGreen.
const KitColor kTransparentMagenta = KitRgb(255, 0, 255, 0);
const KitColor kTransparentGrey = KitRgb(128, 128, 128, 0);

// Exact match on the three channels: a pixel of (254, 0, 255) stays opaque, and a nearly green
// outline pixel ends the run that ScanButtons follows.
bool IsMagenta(KitColor c) { return c.red == 255 && c.green == 0 && c.blue == 255; }
bool IsGreen(KitColor c) { return c.red == 0 && c.green == 255 && c.blue == 0; }

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A picture of exactly 24 bits without alpha, as the bar composes on.
bool MakePlain24(KitImage& image) {
  if (!image.IsValid()) return false;
  if (image.GetBpp() != 24 && !image.IncreaseBpp(24)) return false;
  image.AlphaDelete();
  return true;
}

}  // namespace

std::string ResolveSkinPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || FileExists(path)) return path;
  // Joined without adding a separator, so ProgramFolder() has to supply the slash.
  const std::string in_program_folder = platform::ProgramFolder() + path;
  if (FileExists(in_program_folder)) return in_program_folder;
  return path;
}

bool TovBarModel::Load(const std::string& skin_path, const std::string& background_path,
                       bool vertical) {
  KitImage skin;
  if (!skin.Load(ResolveSkinPath(skin_path))) {
    *this = TovBarModel();
    platform::ShowMessage(kBarSkinErrorText + skin_path, platform::MsgIcon::kError);
    return false;
  }
  KitImage background;
  if (!background.Load(ResolveSkinPath(background_path))) {
    *this = TovBarModel();
    platform::ShowMessage(kBarBackgroundErrorText + background_path, platform::MsgIcon::kError);
    return false;
  }
  // Both pictures are loaded before Build starts. A false from Build itself shows no message,
  // unlike the two load failures above.
  return Build(std::move(skin), std::move(background), vertical);
}

bool TovBarModel::Build(KitImage skin, KitImage background, bool vertical) {
  *this = TovBarModel();
  // Build begins with a reset bar, so an early return here leaves no buttons and ready_ false.
  // Check, enable and glow bytes of an earlier skin are gone too, and the owner has to set them
  // again.
  if (!MakePlain24(skin) || !MakePlain24(background)) return false;
  if (background.GetWidth() != skin.GetWidth() || background.GetHeight() != skin.GetHeight()) {
    // Nearest-pixel scaling copies existing pixels, so it mixes no new colours into the
    // background.
    if (!background.Resample(skin.GetWidth(), skin.GetHeight(), KitImage::kResampleNearest))
      return false;
  }
  // The skin's alpha comes from its magenta alone.
  if (!skin.AlphaCreate()) return false;
  for (int y = 0; y < skin.GetHeight(); ++y)
    for (int x = 0; x < skin.GetWidth(); ++x)
      if (IsMagenta(skin.GetPixelColor(x, y, false)))
        skin.SetPixelColor(x, y, kTransparentGrey, true);

  skin_ = std::move(skin);
  background_ = std::move(background);
  vertical_ = vertical;
  // The scan works on skin_ and vertical_, so both are set before it. It also erases the outlines,
  // which is why the copy into composed_ comes after it.
  ScanButtons();
  if (!composed_.Copy(skin_)) {
    *this = TovBarModel();
    return false;
  }
  // Set last: Compose does nothing until the buttons and all three pictures are in place.
  ready_ = true;
  return true;
}

// Walks the skin in numbering order and calls found at each green pixel. found erases the whole
// outline before the walk goes on, so the rest of that outline cannot start another button. In a
// vertical bar a button whose top edge is one row higher gets the lower number even when it stands
// further right.
void TovBarModel::ScanButtons() {
  const int w = skin_.GetWidth(), h = skin_.GetHeight();
  auto found = [&](int x0, int y0) {
    // The top edge to the right, then the right edge downwards (rows count up
    // from the bottom, so "down" is a smaller y). Both stop at the picture's
    // edge.
    int x1 = x0;
    while (x1 + 1 < w && IsGreen(skin_.GetPixelColor(x1 + 1, y0, false))) ++x1;
    // The height is measured on the right edge alone. The left and bottom edges are taken to match
    // it and are erased without a look at their colour.
    int y1 = y0;
    while (y1 - 1 >= 0 && IsGreen(skin_.GetPixelColor(x1, y1 - 1, false))) --y1;
    for (int y = y1; y <= y0; ++y) {
      skin_.SetPixelColor(x0, y, kTransparentMagenta, true);
      skin_.SetPixelColor(x1, y, kTransparentMagenta, true);
    }
    for (int x = x0; x <= x1; ++x) {
      skin_.SetPixelColor(x, y0, kTransparentMagenta, true);
      skin_.SetPixelColor(x, y1, kTransparentMagenta, true);
    }
    tovBarButton b;
    b.marker_left = x0;
    b.marker_top = y0;
    b.marker_right = x1;
    b.marker_bottom = y1;
    // The flip to rows from the top. With h = 100, x0 = 10, x1 = 29, y0 = 89 and y1 = 70 the
    // result is {10, 11, 29, 30}: columns 10 to 28 and rows 11 to 29, since right and bottom are
    // outside.
    b.hit = BarRect{x0, h - y0, x1, h - y1};
    // A single pixel or a lone line has no inside: the button keeps its number
    // but has no face and cannot be hit.
    if (b.hit.right > b.hit.left && b.hit.bottom > b.hit.top)
      skin_.Crop(b.hit.left, b.hit.top, b.hit.right, b.hit.bottom, &b.face);
    buttons_.push_back(std::move(b));
  };
  if (vertical_) {
    for (int y = h - 1; y >= 0; --y)
      for (int x = 0; x < w; ++x)
        if (IsGreen(skin_.GetPixelColor(x, y, false))) found(x, y);
  } else {
    for (int x = 0; x < w; ++x)
      for (int y = h - 1; y >= 0; --y)
        if (IsGreen(skin_.GetPixelColor(x, y, false))) found(x, y);
  }
}

bool TovBarModel::SetButtonCheck(int index, bool value) {
  if (index < 0 || index >= ButtonCount()) return false;
  buttons_[index].checked = value ? 1 : 0;
  return true;
}

bool TovBarModel::SetButtonEnable(int index, bool value) {
  if (index < 0 || index >= ButtonCount()) return false;
  buttons_[index].enabled = value ? 1 : 0;
  return true;
}

bool TovBarModel::SetButtonGlow(int index, bool value) {
  if (index < 0 || index >= ButtonCount()) return false;
  buttons_[index].glow = value ? 1 : 0;
  return true;
}

// Disabled buttons are hit as well, so they take hover and press; ButtonUp is what holds back
// their click.
int TovBarModel::HitTest(int x, int y) const {
  for (int i = 0; i < ButtonCount(); ++i)
    if (buttons_[i].hit.Contains(x, y)) return i;
  return -1;
}

// A checked button stays down wherever the mouse is, while a pressed one is down only with the
// cursor on it. The index is not checked here.
bool TovBarModel::IsDown(int index) const {
  return buttons_[index].checked != 0 || (pressed_ == index && hover_ == index);
}

void TovBarModel::Compose() {
  if (!ready_) return;
  // Starting from the background wipes the previous drawing, so faces and light spots do not pile
  // up from one call to the next.
  composed_.Copy(background_);

  // The light spots get a pass of their own before any face is drawn, so a spot reaching over a
  // neighbour cannot cover that neighbour's face.
  for (int i = 0; i < ButtonCount(); ++i) {
    const tovBarButton& b = buttons_[i];
    if (b.enabled == 0) continue;
    // Rows count from the bottom, so minus one means one pixel down: the spot lies one pixel right
    // of and below the outline.
    const int l = b.marker_left + 1, t = b.marker_top - 1;
    const int r = b.marker_right + 1, bo = b.marker_bottom - 1;
    if (b.checked != 0) DrawLightSpot(composed_, l, t, r, bo, 1.0, 1.0, 1.0);
    if (pressed_ == i) DrawLightSpot(composed_, l, t, r, bo, 1.0, 0.97, 1.5);
  }

  for (int i = 0; i < ButtonCount(); ++i) {
    const tovBarButton& b = buttons_[i];
    if (b.enabled == 0) {
      // A disabled button is drawn with no saturation at its unshifted place, even when it is
      // checked.
      CompositeSatBright(composed_, b.marker_left, b.marker_top, b.face, 0.0, 0.8);
      continue;
    }
    // A button that is down moves one pixel right and down: marker_left 10 and marker_top 89 give
    // l = 11 and t = 88.
    const int s = IsDown(i) ? 1 : 0;
    const int l = b.marker_left + s, t = b.marker_top - s;
    const int r = b.marker_right + s, bo = b.marker_bottom - s;
    const bool pressed = pressed_ == i, hover = hover_ == i;
    if (b.glow != 0) {
      if (pressed) {
        FillRectOnImage(composed_, l, t, r, bo, KitRgb(255, 255, 255));
        DrawRectOutline(composed_, l, t, r, bo, KitRgb(160, 160, 160));
        CompositeScaled(composed_, l, t, b.face, 1.5);
      } else if (hover) {
        FillRectOnImage(composed_, l, t, r, bo, KitRgb(224, 224, 224));
        DrawRectOutline(composed_, l, t, r, bo, KitRgb(128, 128, 128));
        CompositeScaled(composed_, l, t, b.face, 1.2);
      } else {
        CompositeCopy(composed_, l, t, b.face);
      }
      continue;
    }
    if (pressed && hover) {
      FillRectOnImage(composed_, l - 1, t + 1, r + 1, bo - 1, KitRgb(192, 192, 192));
      DrawRectOutline(composed_, l - 1, t + 1, r + 1, bo - 1, KitRgb(80, 80, 80));
      CompositeScaled(composed_, l, t, b.face, 1.5);
    } else if (pressed) {
      // Pressed without hover happens when the button went down before any move was seen, or after
      // KillFocus cleared the hover.
      CompositeScaled(composed_, l, t, b.face, 1.5);
    } else if (hover) {
      FillRectOnImage(composed_, l - 1, t + 1, r + 1, bo - 1, KitRgb(192, 192, 224));
      DrawRectOutline(composed_, l - 1, t + 1, r + 1, bo - 1, KitRgb(0, 0, 128));
      if (b.checked != 0)
        CompositeScaled(composed_, l, t, b.face, 1.2);
      else
        CompositeBlend(composed_, l, t, b.face, 0.7);
    } else if (b.checked != 0) {
      FillRectOnImage(composed_, l, t, r, bo, KitRgb(0, 0, 0));
      DrawRectOutline(composed_, l, t, r, bo, KitRgb(255, 255, 255));
      CompositeCopy(composed_, l, t, b.face);
    } else {
      CompositeSatBright(composed_, l, t, b.face, 0.8, 0.6);
    }
  }
}

BarMouseResult TovBarModel::ButtonDown(int x, int y) {
  BarMouseResult out;
  const int hit = HitTest(x, y);
  if (hit < 0) return out;
  // Stored even for a disabled button. Capture is asked for once, and captured_ remembers it until
  // a release or a loss.
  pressed_ = hit;
  out.invalidate = true;
  if (!captured_) out.capture = true;
  captured_ = true;
  return out;
}

BarMouseResult TovBarModel::MouseMove(int x, int y, bool inside) {
  BarMouseResult out;
  if (inside) {
    hover_ = HitTest(x, y);
    // The hover is updated first, then compared. Sliding off drops the press for good: coming back
    // with the button still held does not restore it, though the mouse stays captured while
    // inside.
    if (hover_ != pressed_) pressed_ = -1;
  } else {
    if (captured_) out.release = true;
    captured_ = false;
    hover_ = -1;
    pressed_ = -1;
  }
  // The previous values start at -2, which no state uses, so the first move asks for a repaint.
  out.invalidate = hover_ != previous_hover_ || pressed_ != previous_pressed_;
  previous_hover_ = hover_;
  previous_pressed_ = pressed_;
  return out;
}

BarMouseResult TovBarModel::ButtonUp(int x, int y) {
  BarMouseResult out;
  const int hit = HitTest(x, y);
  // Tested before pressed_ is cleared below. The release must land on the pressed button, and that
  // button must be enabled.
  if (hit >= 0 && hit == pressed_ && buttons_[hit].enabled != 0) out.click = hit;
  pressed_ = -1;
  out.invalidate = true;
  out.release = captured_;
  captured_ = false;
  return out;
}

BarMouseResult TovBarModel::Leave() { return MouseMove(-1, -1, false); }

BarMouseResult TovBarModel::CaptureLost() {
  BarMouseResult out;
  captured_ = false;
  // Read before the two fields are cleared. No release is reported, because the mouse is already
  // gone.
  out.invalidate = pressed_ != -1 || hover_ != -1;
  pressed_ = -1;
  hover_ = -1;
  // The next move over a button repaints its hover again.
  previous_hover_ = previous_pressed_ = -1;
  return out;
}

BarMouseResult TovBarModel::KillFocus() {
  BarMouseResult out;
  // The press and the capture stay, so letting go over the pressed button still clicks.
  hover_ = -1;
  previous_hover_ = -1;
  out.invalidate = true;
  return out;
}

// --- Bar states --------------------------------------------------------------

bool ApplyBarStates(TovBarModel& bar, const BarStates& states) {
  const std::vector<tovBarButton>& buttons = bar.Buttons();
  // Must run before the setter, which makes the values equal. An index the skin has no button for
  // counts as no change, and the setter ignores it.
  auto differs = [&buttons](const BarButtonState& s, std::uint8_t tovBarButton::*byte) {
    return s.index >= 0 && s.index < static_cast<int>(buttons.size()) &&
           (buttons[static_cast<std::size_t>(s.index)].*byte != 0) != s.value;
  };
  bool changed = false;
  for (const BarButtonState& c : states.checks) {
    changed |= differs(c, &tovBarButton::checked);
    bar.SetButtonCheck(c.index, c.value);
  }
  for (const BarButtonState& e : states.enables) {
    changed |= differs(e, &tovBarButton::enabled);
    bar.SetButtonEnable(e.index, e.value);
  }
  return changed;
}

BarStates MainBarStates(const MainBarInputs& in) {
  BarStates s;
  const bool selection = in.selection_count > 0;
  s.checks.push_back({2, in.slideshow_running});
  s.enables.push_back({3, selection});
  s.enables.push_back({4, selection});
  s.enables.push_back({5, in.selection_count == 1});
  using namespace settings;  // the view modes
  s.checks.push_back({5, in.view_mode == kModeSinglePicture && in.retouch_dialog_open});
  s.checks.push_back({6, in.tree_pane_shown});
  s.checks.push_back({7, in.keyword_pane_shown});
  static constexpr std::array<int, 6> kModes = {
      kModeFreePlacement, kModeDirectory, kModeNewest, kModeOldest, kModeColourSimilar, kModeSearch};
  // All six are pushed, false ones included, so the check of the mode just left is cleared. The
  // newest view is entry 2 and checks button 10; the single-picture view is not in the table and
  // leaves 8 to 13 unchecked.
  for (int i = 0; i < static_cast<int>(kModes.size()); ++i)
    s.checks.push_back({8 + i, in.view_mode == kModes[i]});
  s.checks.push_back({14, in.detail_report});
  s.enables.push_back(
      {14, in.view_mode != kModeFreePlacement && in.view_mode != kModeSinglePicture});
  return s;
}

BarStates PlacementBarStates(const PlacementBarInputs& in) {
  BarStates s;
  s.checks.push_back({0, in.copy_move_mode});
  // One mouse mode is compared with three values, so at most one of buttons 1 to 3 is checked.
  s.checks.push_back({1, in.mouse_mode == 7});
  s.checks.push_back({2, in.mouse_mode == 5});
  s.checks.push_back({3, in.mouse_mode == 6});
  // Button 0 gets no enable entry, so it keeps its state whatever the selection.
  for (int i = 1; i <= 11; ++i) s.enables.push_back({i, in.has_selection});
  return s;
}

const char* MainBarBackground(bool english) {
  return english ? "morvu_ui_1_bg_en.bmp" : "morvu_ui_1_bg_jp.bmp";
}

const char* PlacementBarBackground(bool english) {
  return english ? "morvu_ui_2_bg_en.bmp" : "morvu_ui_2_bg_jp.bmp";
}

}  // namespace shell

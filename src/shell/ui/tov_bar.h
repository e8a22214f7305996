// tovBar: a row or column of picture buttons drawn from a skin over a
// background (shell/tov_bar_model.h has the skin convention and the states),
// reporting a click on an enabled button through its callback. The composed
// picture is drawn stretched to the client size; mouse points are mapped back
// to skin pixels, so hits follow the picture. Hover comes from the moves and
// the window's leave event; the mouse is captured only from a press on a
// button to the release, and a lost capture cancels the press.
//
// Two-step life: constructed empty and not ready; CreateWin loads the skin and
// creates the window once. When CreateWin fails there is no window and the
// owner deletes the object; once created, the parent owns it as usual.
#pragma once

#include <wx/image.h>
#include <wx/window.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/tov_bar_model.h"

class wxFrame;
class wxMouseEvent;
class wxPaintEvent;

namespace shell::ui {

class tovBar : public wxWindow {
 public:
  // (button index, button count, the first button); the result is not used.
  using ClickFn = std::function<bool(int index, int count, const tovBarButton* buttons)>;

  tovBar();
  ~tovBar() override;

  // Loads the skin and the background (the names as given, else from the
  // program folder) and creates the window with its client area at (x, y)
  // in the parent's client coordinates, or on the screen in a small
  // top-most tool frame of its own when `parent` is null. `texts` is not
  // read. The out values receive the skin's size. A file that does not load
  // shows "tovBar CreateWin Error: " (or "... bg: ") and the path, and the
  // result is false with no window. A second call fails.
  bool CreateWin(int x, int y, const std::string& skin_path, const std::string& background_path,
                 ClickFn click, const std::vector<std::string>& texts, wxWindow* parent,
                 int* out_width, int* out_height, bool vertical);

  // False for an index out of range. They do not repaint: the owner refreshes.
  bool SetButtonCheck(int index, bool value) { return model_.SetButtonCheck(index, value); }
  bool SetButtonEnable(int index, bool value) { return model_.SetButtonEnable(index, value); }
  bool SetButtonGlow(int index, bool value) { return model_.SetButtonGlow(index, value); }
  // Applies the states and repaints when a button changed; true then.
  bool ApplyStates(const BarStates& states) {
    const bool changed = ApplyBarStates(model_, states);
    if (changed && open_) Refresh(false);
    return changed;
  }

  // The button under a client point, or -1.
  int HitTest(const wxPoint& client_point) const;
  // Composes the picture the window shows (OnPaint does it too).
  void Compose() { model_.Compose(); }

  const TovBarModel& Model() const { return model_; }
  int ButtonCount() const { return model_.ButtonCount(); }
  // The window exists (set by CreateWin, cleared on destruction).
  bool IsOpen() const { return open_; }
  // CreateWin finished; nothing is painted before.
  bool IsReady() const { return model_.IsReady() && open_; }

  // The picture the window paints: composed now, stretched to the client size.
  wxImage RenderedImage();

  // Where client point `p` falls in the skin.
  wxPoint ToSkin(const wxPoint& p) const;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  // Takes or gives back the mouse and repaints as the model says.
  void Apply(const BarMouseResult& result);

  TovBarModel model_;
  ClickFn click_;
  bool open_ = false;
  wxFrame* own_frame_ = nullptr;  // the frame made for a bar without a parent
};

}  // namespace shell::ui

// The button bar's window: events go to the model, the composed picture comes
// back and is drawn stretched to the client area.
#include "shell/ui/tov_bar.h"

#include <wx/bitmap.h>
#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>
#include <utility>

#include "imaging/ui/wx_picture.h"

namespace shell::ui {

using imaging::ui::ToWxImage;

// Shows a skinned button bar in a wx window and turns mouse input into button clicks. CreateWin
// has to succeed first, since it loads the model, creates the window and binds the handlers. The
// mouse handlers convert their point to skin pixels and ask the model, and Apply carries out the
// capture, release or repaint it answers with. Painting stretches the model's picture to the
// client area, and ToSkin undoes that stretch, so a hit matches what is drawn.
tovBar::tovBar() = default;

tovBar::~tovBar() {
  if (open_ && HasCapture()) ReleaseMouse();
  open_ = false;
  // The frame may itself be what is deleting this bar as its child; it is destroyed here only when
  // that is not under way.
  if (own_frame_ != nullptr && !own_frame_->IsBeingDeleted()) own_frame_->Destroy();
}

bool tovBar::CreateWin(int x, int y, const std::string& skin_path,
                       const std::string& background_path, ClickFn click,
                       const std::vector<std::string>& /*texts*/, wxWindow* parent, int* out_width,
                       int* out_height, bool vertical) {
  if (open_ || model_.IsReady()) return false;
  // Loaded into a local and moved into model_ only once the window exists, so a failed call leaves
  // the member untouched and CreateWin can be tried again.
  TovBarModel model;
  if (!model.Load(skin_path, background_path, vertical)) return false;
  const wxSize size(model.Width(), model.Height());
  if (out_width != nullptr) *out_width = size.x;
  if (out_height != nullptr) *out_height = size.y;

  wxPoint at(x, y);
  if (parent == nullptr) {
    // A small top-most tool window of the bar's size, without a close box.
    own_frame_ =
        new wxFrame(nullptr, wxID_ANY, wxString(), at, wxDefaultSize,
                    wxFRAME_TOOL_WINDOW | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxBORDER_SIMPLE);
    // Sizes the inside of the frame, so its border does not cut into the bar.
    own_frame_->SetClientSize(size);
    parent = own_frame_;
    at = wxPoint(0, 0);
  }
  // wxAutoBufferedPaintDC in OnPaint requires this style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!Create(parent, wxID_ANY, at, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)) {
    if (own_frame_ != nullptr) own_frame_->Destroy();
    own_frame_ = nullptr;
    return false;
  }
  model_ = std::move(model);
  click_ = std::move(click);
  SetMinSize(size);
  SetCursor(wxCursor(wxCURSOR_ARROW));
  open_ = true;

  Bind(wxEVT_PAINT, &tovBar::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &tovBar::OnLeftDown, this);
  // The second press of a quick pair arrives as a double click, not as a button-down; without this
  // line the bar would miss it.
  Bind(wxEVT_LEFT_DCLICK, &tovBar::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &tovBar::OnLeftUp, this);
  Bind(wxEVT_MOTION, &tovBar::OnMotion, this);
  Bind(wxEVT_LEAVE_WINDOW, &tovBar::OnLeave, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &tovBar::OnCaptureLost, this);
  Bind(wxEVT_KILL_FOCUS, &tovBar::OnKillFocus, this);
  if (own_frame_ != nullptr) own_frame_->Show();
  return true;
}

wxPoint tovBar::ToSkin(const wxPoint& p) const {
  const wxSize client = GetClientSize();
  const int w = model_.Width(), h = model_.Height();
  // An empty client area would mean dividing by zero below, and at the skin's own size there is
  // nothing to convert.
  if (client.x <= 0 || client.y <= 0 || (client.x == w && client.y == h)) return p;
  auto map = [](int v, int from, int to) {
    // Floor division, so points left of or above the client stay outside.
    const long long n = static_cast<long long>(v) * to;
    // With v = -1, from = 100 and to = 50, n is -50. Plain division would give 0, a point inside
    // the bar; this gives -(149 / 100) = -1.
    return static_cast<int>(n >= 0 ? n / from : -((-n + from - 1) / from));
  };
  return wxPoint(map(p.x, client.x, w), map(p.y, client.y, h));
}

int tovBar::HitTest(const wxPoint& client_point) const {
  const wxPoint s = ToSkin(client_point);
  return model_.HitTest(s.x, s.y);
}

void tovBar::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  if (!IsReady()) {
    dc.SetBackground(GetBackgroundColour());
    dc.Clear();
    return;
  }
  dc.DrawBitmap(wxBitmap(RenderedImage()), 0, 0, false);
}

wxImage tovBar::RenderedImage() {
  if (!model_.IsReady()) return wxImage();
  model_.Compose();
  wxImage image = ToWxImage(model_.Composed());
  const wxSize client = GetClientSize();
  // Nearest-neighbour scaling takes whole skin pixels and blends none.
  if (client.x > 0 && client.y > 0 && client != image.GetSize())
    image.Rescale(client.x, client.y, wxIMAGE_QUALITY_NEAREST);
  return image;
}

void tovBar::Apply(const BarMouseResult& result) {
  // The HasCapture checks keep captures and releases paired, as wx demands, even if the model asks
  // twice.
  if (result.capture && !HasCapture()) CaptureMouse();
  if (result.release && HasCapture()) ReleaseMouse();
  if (result.invalidate) Refresh(false);
}

void tovBar::OnLeftDown(wxMouseEvent& event) {
  const wxPoint s = ToSkin(event.GetPosition());
  Apply(model_.ButtonDown(s.x, s.y));
  event.Skip();
}

void tovBar::OnLeftUp(wxMouseEvent& event) {
  const wxPoint s = ToSkin(event.GetPosition());
  const BarMouseResult result = model_.ButtonUp(s.x, s.y);
  Apply(result);
  event.Skip();
  // Last: the callback may change (or hide) the bar.
  if (result.click >= 0 && click_)
    click_(result.click, model_.ButtonCount(), model_.Buttons().data());
}

void tovBar::OnMotion(wxMouseEvent& event) {
  const wxPoint p = event.GetPosition();
  const wxPoint s = ToSkin(p);
  // Whether the pointer is inside is judged on the unconverted point, because the client rectangle
  // is in window pixels.
  Apply(model_.MouseMove(s.x, s.y, GetClientRect().Contains(p)));
  event.Skip();
}

void tovBar::OnLeave(wxMouseEvent& event) {
  // While the mouse is held the moves tell where it is.
  if (!HasCapture()) Apply(model_.Leave());
  event.Skip();
}

// wx expects a window that captures the mouse to handle this event. The capture is already gone by
// now, so the model only has to drop its own pressed state.
void tovBar::OnCaptureLost(wxMouseCaptureLostEvent&) { Apply(model_.CaptureLost()); }

void tovBar::OnKillFocus(wxFocusEvent& event) {
  Apply(model_.KillFocus());
  event.Skip();
}

}  // namespace shell::ui

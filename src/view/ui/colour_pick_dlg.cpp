// Dialog 184 (colour_pick_dlg.h). The field panel is the field image with a
// one-pixel rim; the cursor's frames may reach past the image into the rim.
#include "view/ui/colour_pick_dlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "imaging/ui/wx_picture.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"

namespace view::ui {
namespace {

// Holds a saturation, a cursor and the colour under it in step. The slider redraws the field image
// and a drag moves the cursor; both then read the colour back from the image and refresh the
// panel, the swatch and the RGB text. Hand is the one way out to the callback, and OnClose uses it
// a last time before the window destroys itself.
constexpr int kRim = 1;
// 256 + 2 + 1 = 259: the image covers pixels 1 to 256, with one rim pixel before it and two after
// it.
constexpr int kPanelSide = CColorPickDlg::kFieldSide + 2 * kRim + 1;

wxString Text(int control) {
  return wxString::FromUTF8(res::Res().DialogText(res::dialog::kColourPick, control));
}

wxColour Wx(KitColor c) { return wxColour(c.red, c.green, c.blue); }

}  // namespace

// The opening colour is kept as given rather than read from the field, so it stays exact until the
// first pick or slider change. The image is created and drawn before the panels that paint from it
// exist.
CColorPickDlg::CColorPickDlg(wxWindow* parent, std::uint32_t colour, Callback callback)
    : wxDialog(parent, wxID_ANY, Text(0), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxFRAME_TOOL_WINDOW |
                   wxFRAME_FLOAT_ON_PARENT),
      m_Callback(std::move(callback)),
      m_Colour(KitColourOf(colour)) {
  m_Field.Create(kFieldSide, kFieldSide, 24);
  const PickStart start = PickStartOfColour(colour, kFieldSide, kFieldSide);
  m_Cursor = start.cursor;
  m_Saturation = start.saturation;
  DrawHslField(m_Field, m_Saturation);

  auto* top = new wxBoxSizer(wxVERTICAL);
  m_FieldPanel = new wxPanel(this, kIdField, wxDefaultPosition, wxSize(kPanelSide, kPanelSide));
  // wxAutoBufferedPaintDC requires this style: the paint handler then fills the whole panel itself
  // and nothing is erased first.
  m_FieldPanel->SetBackgroundStyle(wxBG_STYLE_PAINT);
  top->Add(m_FieldPanel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 6);
  m_Slider = new wxSlider(this, kIdSaturation, m_Saturation, 0, 255, wxDefaultPosition,
                          wxSize(kPanelSide, -1));
  top->Add(m_Slider, 0, wxLEFT | wxRIGHT | wxEXPAND, 6);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_Swatch = new wxPanel(this, kIdSwatch, wxDefaultPosition, wxSize(48, 28), wxBORDER_SIMPLE);
  m_Swatch->SetBackgroundStyle(wxBG_STYLE_PAINT);
  row->Add(m_Swatch, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  m_Rgb = new wxTextCtrl(this, kIdRgb, wxString(), wxDefaultPosition, wxSize(160, -1),
                         wxTE_READONLY);
  row->Add(m_Rgb, 1, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  top->Add(row, 0, wxALL | wxEXPAND, 2);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, Text(1)), 0, wxALL, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0, wxALL, 4);
  top->Add(buttons, 0, wxALL | wxEXPAND, 2);
  SetSizerAndFit(top);
  ShowRgb();

  m_FieldPanel->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintField(); });
  m_FieldPanel->Bind(wxEVT_LEFT_DOWN, &CColorPickDlg::OnFieldDown, this);
  m_FieldPanel->Bind(wxEVT_MOTION, &CColorPickDlg::OnFieldMotion, this);
  m_FieldPanel->Bind(wxEVT_LEFT_UP, &CColorPickDlg::OnFieldUp, this);
  m_FieldPanel->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CColorPickDlg::OnCaptureLost, this);
  m_Swatch->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintSwatch(); });
  m_Swatch->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Hand({}); });
  // The search runs when the thumb is let go, or at once for a step; while
  // the thumb moves only the field follows.
  m_Slider->Bind(wxEVT_SCROLL_THUMBTRACK, [this](wxScrollEvent&) { OnSaturation(false); });
  m_Slider->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent&) { OnSaturation(true); });
  // Both buttons go through Close, so they end in OnClose like the caption's close box. Without
  // these handlers wxDialog's own button handling would only hide a modeless window. Cancel does
  // not bring the opening colour back.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CANCEL);
  Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
    event.Skip();
    ColorPickInfo info;
    info.moved = true;
    info.position = GetScreenPosition();
    Hand(info);
  });
  Bind(wxEVT_CLOSE_WINDOW, &CColorPickDlg::OnClose, this);
}

// Takes panel pixels and removes the rim to get image pixels. The clamping matters during a drag,
// when the captured mouse may be far outside the panel.
void CColorPickDlg::TakeColourAt(int x, int y) {
  m_Cursor = ClampCursor(x - kRim, y - kRim, kFieldSide, kFieldSide);
  m_Colour = ColourAtCursor(m_Field, m_Cursor);
  m_FieldPanel->Refresh(false);
  m_Swatch->Refresh(false);
  ShowRgb();
}

void CColorPickDlg::OnFieldDown(wxMouseEvent& event) {
  const int x = event.GetX() - kRim;
  const int y = event.GetY() - kRim;
  if (x < 0 || y < 0 || x >= kFieldSide || y > kFieldSide) return;
  // With the mouse captured, motion and the button's release still arrive here after the pointer
  // leaves the panel.
  if (!m_FieldPanel->HasCapture()) m_FieldPanel->CaptureMouse();
  m_Dragging = true;
  TakeColourAt(event.GetX(), event.GetY());
}

void CColorPickDlg::OnFieldMotion(wxMouseEvent& event) {
  if (m_Dragging && event.LeftIsDown()) TakeColourAt(event.GetX(), event.GetY());
}

void CColorPickDlg::OnFieldUp(wxMouseEvent&) {
  // A release without a drag begun in the field reports nothing, so a press on the rim never
  // reaches the callback.
  if (!m_Dragging) return;
  m_Dragging = false;
  if (m_FieldPanel->HasCapture()) m_FieldPanel->ReleaseMouse();
  Hand({});
}

// The capture is already gone here, so only the flag is reset. The colour picked so far stays, but
// is not handed out.
void CColorPickDlg::OnCaptureLost(wxMouseCaptureLostEvent&) { m_Dragging = false; }

void CColorPickDlg::OnSaturation(bool search) {
  m_Saturation = m_Slider->GetValue();
  // The field must be redrawn before the colour is read, because the cursor stays put and the
  // pixel under it is what changes.
  DrawHslField(m_Field, m_Saturation);
  m_Colour = ColourAtCursor(m_Field, m_Cursor);
  m_FieldPanel->Refresh(false);
  m_Swatch->Refresh(false);
  ShowRgb();
  if (search) Hand({});
}

void CColorPickDlg::PaintField() {
  wxAutoBufferedPaintDC dc(m_FieldPanel);
  dc.SetBackground(wxBrush(m_FieldPanel->GetBackgroundColour()));
  dc.Clear();
  dc.DrawBitmap(wxBitmap(imaging::ui::ToWxImage(m_Field)), kRim, kRim);
  // Three square frames round the cursor, black, white, black; their bottom
  // edges stop a little below the field.
  const int cx = m_Cursor.x + kRim;
  const int cy = m_Cursor.y + kRim;
  // 256 + 3 + 1 = 260. With the cursor at y = 255, cy is 256 and the frames' bottoms at 262, 263
  // and 264 are all cut to 260.
  const int bottom_limit = kFieldSide + 3 + kRim;
  struct Frame {
    int out, in;
    wxColour colour;
  };
  const Frame frames[] = {{5, 6, *wxBLACK}, {6, 7, *wxWHITE}, {7, 8, *wxBLACK}};
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  for (const Frame& f : frames) {
    dc.SetPen(wxPen(f.colour));
    const int left = cx - f.out;
    const int top = cy - f.out;
    const int bottom = std::min(cy + f.in, bottom_limit);
    // Both edges count, hence the + 1: the innermost frame runs from cx - 5 to cx + 6 and is 12
    // pixels wide, the next ones 14 and 16.
    dc.DrawRectangle(left, top, cx + f.in - left + 1, bottom - top + 1);
  }
}

void CColorPickDlg::PaintSwatch() {
  wxAutoBufferedPaintDC dc(m_Swatch);
  dc.SetBackground(wxBrush(Wx(m_Colour)));
  dc.Clear();
}

void CColorPickDlg::ShowRgb() {
  // ChangeValue, unlike SetValue, sends no text event.
  m_Rgb->ChangeValue(wxString::FromUTF8(
      res::FormatStr(res::str::kPickerRgb, int{m_Colour.red}, int{m_Colour.green},
                     int{m_Colour.blue})));
}

// The colour is filled in here, so callers set only the flags and the position; an empty info
// means a plain choice.
void CColorPickDlg::Hand(ColorPickInfo info) {
  if (m_Closed || !m_Callback) return;
  info.colour = ColourRef(m_Colour);
  m_Callback(info);
}

void CColorPickDlg::OnClose(wxCloseEvent&) {
  if (!m_Closed) {
    ColorPickInfo info;
    info.closing = true;
    info.position = GetScreenPosition();
    Hand(info);
    // Set after the last call, because Hand refuses once it is true; a second close event then
    // reports nothing.
    m_Closed = true;
  }
  // A modeless dialog must be destroyed explicitly; wxWidgets puts the deletion off until pending
  // events are done.
  Destroy();
}

}  // namespace view::ui

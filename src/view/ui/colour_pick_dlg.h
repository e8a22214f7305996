// Dialog 184, the colour picker: a modeless tool window with the
// hue/lightness field, the saturation slider, the swatch of the chosen colour
// and its RGB text. Every choice goes to the callback: a drag in the field on
// release, a slider change when the thumb is let go or the slider steps, a
// click on the swatch. The window also reports its moves and, last, its
// closing; after that call nothing touches the callback.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/dialog.h>

#include "imaging/kit_image.h"
#include "view/colour_pick.h"

class wxPanel;
class wxSlider;
class wxTextCtrl;

namespace view::ui {

struct ColorPickInfo {
  std::uint32_t colour = 0;  // 0x00BBGGRR
  bool closing = false;
  bool moved = false;
  wxPoint position;  // the window's place on the screen (moves and closing)
};

class CColorPickDlg : public wxDialog {
 public:
  static constexpr int kIdField = 1166;
  static constexpr int kIdSaturation = 1167;
  static constexpr int kIdSwatch = 1168;
  static constexpr int kIdRgb = 1169;
  // The field image's side in pixels.
  static constexpr int kFieldSide = 256;

  using Callback = std::function<void(const ColorPickInfo&)>;
  CColorPickDlg(wxWindow* parent, std::uint32_t colour, Callback callback);

  std::uint32_t Colour() const { return ColourRef(m_Colour); }
  PickCursor Cursor() const { return m_Cursor; }
  int Saturation() const { return m_Saturation; }

 private:
  // Field points are in the field panel's client pixels.
  void TakeColourAt(int x, int y);
  void OnFieldDown(wxMouseEvent& event);
  void OnFieldMotion(wxMouseEvent& event);
  void OnFieldUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnSaturation(bool search);
  void PaintField();
  void PaintSwatch();
  void ShowRgb();
  void Hand(ColorPickInfo info);
  void OnClose(wxCloseEvent& event);

  Callback m_Callback;
  KitColor m_Colour;
  KitImage m_Field;
  int m_Saturation = 0;
  PickCursor m_Cursor;
  bool m_Dragging = false;
  bool m_Closed = false;
  wxPanel* m_FieldPanel = nullptr;
  wxSlider* m_Slider = nullptr;
  wxPanel* m_Swatch = nullptr;
  wxTextCtrl* m_Rgb = nullptr;
};

}  // namespace view::ui

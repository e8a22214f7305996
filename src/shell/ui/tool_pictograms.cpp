// The tool-bar pictograms (see tool_pictograms.h).
#include "shell/ui/tool_pictograms.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace shell::ui {

namespace {

// Pictograms drawn into the 24 x 40 button, centred on (12, 20).
void DrawPictogram(wxGCDC& dc, int command) {
  const wxColour ink(50, 60, 80);
  const wxColour accent(40, 110, 200);
  dc.SetPen(wxPen(ink, 2));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  auto tri = [&](std::initializer_list<wxPoint> pts, const wxColour& fill) {
    std::vector<wxPoint> v(pts);
    dc.SetBrush(wxBrush(fill));
    dc.SetPen(wxPen(fill, 1));
    dc.DrawPolygon(static_cast<int>(v.size()), v.data());
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(ink, 2));
  };
  auto grid = [&](int x0, int y0) {
    dc.SetBrush(wxBrush(wxColour(150, 170, 200)));
    dc.SetPen(wxPen(ink, 1));
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) dc.DrawRectangle(x0 + c * 5, y0 + r * 5, 4, 4);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(ink, 2));
  };
  switch (command) {
    case 32814:  // back
      tri({{17, 12}, {17, 28}, {6, 20}}, ink);
      break;
    case 32820:  // ahead
      tri({{7, 12}, {7, 28}, {18, 20}}, ink);
      break;
    case 32902:  // slideshow start / pause
      dc.DrawRectangle(3, 12, 18, 16);
      tri({{9, 15}, {9, 25}, {16, 20}}, accent);
      break;
    case 32985:    // rotate anticlockwise
    case 32986: {  // rotate clockwise
      // A circle broken at the top with the arrow head at its side.
      const bool cw = command == 32986;
      if (cw) {
        dc.DrawEllipticArc(5, 13, 14, 14, 60, 360);
        tri({{15, 19}, {23, 19}, {19, 25}}, accent);
      } else {
        dc.DrawEllipticArc(5, 13, 14, 14, 180, 480);
        tri({{1, 19}, {9, 19}, {5, 25}}, accent);
      }
      break;
    }
    case 32861:  // folder tree pane
      dc.DrawRectangle(3, 11, 18, 18);
      dc.SetPen(wxPen(accent, 2));
      dc.DrawLine(6, 15, 6, 26);
      dc.DrawLine(6, 18, 10, 18);
      dc.DrawLine(6, 23, 10, 23);
      dc.SetPen(wxPen(ink, 1));
      dc.DrawLine(12, 11, 12, 29);
      break;
    case 32916:  // keyword pane
      dc.DrawRectangle(3, 11, 18, 18);
      dc.SetPen(wxPen(ink, 1));
      dc.DrawLine(13, 11, 13, 29);
      dc.SetPen(wxPen(accent, 2));
      for (int y = 15; y <= 25; y += 5) dc.DrawLine(15, y, 19, y);
      break;
    case 32867:  // free placement: pictures along the time axis
      dc.SetPen(wxPen(ink, 1));
      dc.DrawLine(2, 27, 22, 27);
      dc.SetBrush(wxBrush(wxColour(150, 170, 200)));
      dc.DrawRectangle(3, 19, 5, 5);
      dc.DrawRectangle(9, 13, 5, 5);
      dc.DrawRectangle(15, 17, 5, 5);
      break;
    case 32866: {  // folder view
      dc.SetBrush(wxBrush(wxColour(230, 190, 90)));
      dc.SetPen(wxPen(ink, 1));
      const wxPoint folder[] = {{3, 14}, {9, 14}, {11, 16}, {21, 16}, {21, 27}, {3, 27}};
      dc.DrawPolygon(6, folder);
      break;
    }
    case 32908:  // newest first
    case 32911: {  // oldest first
      grid(2, 13);
      const bool down = command == 32908;
      dc.SetPen(wxPen(accent, 2));
      dc.DrawLine(19, 12, 19, 28);
      if (down)
        tri({{15, 24}, {23, 24}, {19, 29}}, accent);
      else
        tri({{15, 16}, {23, 16}, {19, 11}}, accent);
      break;
    }
    case 32966:  // colour similarity
      dc.SetPen(wxPen(ink, 1));
      dc.SetBrush(wxBrush(wxColour(220, 60, 60)));
      dc.DrawCircle(8, 16, 5);
      dc.SetBrush(wxBrush(wxColour(60, 180, 80)));
      dc.DrawCircle(16, 16, 5);
      dc.SetBrush(wxBrush(wxColour(60, 100, 220)));
      dc.DrawCircle(12, 24, 5);
      break;
    case 32917:  // search
      dc.DrawCircle(10, 18, 6);
      dc.SetPen(wxPen(ink, 3));
      dc.DrawLine(14, 22, 20, 28);
      break;
    case 32953:  // details
      dc.SetPen(wxPen(ink, 1));
      dc.SetBrush(wxBrush(*wxWHITE));
      dc.DrawRectangle(5, 11, 14, 18);
      dc.SetPen(wxPen(accent, 1));
      for (int y = 15; y <= 25; y += 3) dc.DrawLine(8, y, 16, y);
      break;
    default:
      break;
  }
}

}  // namespace

wxBitmap ToolPictogram(int command_id) {
  wxImage image(kToolButtonWidth, kToolButtonHeight);
  image.InitAlpha();
  std::memset(image.GetAlpha(), 0, static_cast<size_t>(kToolButtonWidth) * kToolButtonHeight);
  wxBitmap bitmap(image, 32);
  {
    wxMemoryDC mem(bitmap);
    wxGCDC dc(mem);
    DrawPictogram(dc, command_id);
  }
  return bitmap;
}

}  // namespace shell::ui

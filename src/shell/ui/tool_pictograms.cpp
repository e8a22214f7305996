// The tool-bar pictograms (see tool_pictograms.h).
#include "shell/ui/tool_pictograms.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "res/ids.h"

namespace shell::ui {

namespace {

namespace cmd = res::cmd;

// Pictograms drawn into the 24 x 40 button, centred on (12, 20).
void DrawPictogram(wxGCDC& dc, int command) {
  const wxColour ink(50, 60, 80);
  const wxColour accent(40, 110, 200);
  // This pen and the hollow brush are what each case starts from. Both helpers below put them
  // back, so a case that wants another pen after calling one has to set it again.
  dc.SetPen(wxPen(ink, 2));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  auto tri = [&](std::initializer_list<wxPoint> pts, const wxColour& fill) {
    std::vector<wxPoint> v(pts);
    dc.SetBrush(wxBrush(fill));
    // The outline has the fill's colour, so the triangle shows no ink edge.
    dc.SetPen(wxPen(fill, 1));
    dc.DrawPolygon(static_cast<int>(v.size()), v.data());
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(ink, 2));
  };
  // Nine 4-pixel squares, 5 apart. From (2, 13) the columns start at x 2, 7 and 12, which leaves
  // the right side of the button free for the arrow at x 19.
  auto grid = [&](int x0, int y0) {
    dc.SetBrush(wxBrush(wxColour(150, 170, 200)));
    dc.SetPen(wxPen(ink, 1));
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) dc.DrawRectangle(x0 + c * 5, y0 + r * 5, 4, 4);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(ink, 2));
  };
  switch (command) {
    case cmd::kBarBack:
      tri({{17, 12}, {17, 28}, {6, 20}}, ink);
      break;
    case cmd::kBarNext:
      tri({{7, 12}, {7, 28}, {18, 20}}, ink);
      break;
    case cmd::kBarSlideshow:
      dc.DrawRectangle(3, 12, 18, 16);
      tri({{9, 15}, {9, 25}, {16, 20}}, accent);
      break;
    case cmd::kBarRotateCounterclockwiseSave:
    case cmd::kBarRotateClockwiseSave: {
      // A circle broken at the top with the arrow head at its side.
      const bool cw = command == cmd::kBarRotateClockwiseSave;
      // The ellipse's box runs from x 5 to 19 and y 13 to 27, so its right edge is at mid-height
      // (19, 20), where the clockwise head sits pointing down. The other case mirrors this about x
      // 12, which puts its head at x 5.
      if (cw) {
        dc.DrawEllipticArc(5, 13, 14, 14, 60, 360);
        tri({{15, 19}, {23, 19}, {19, 25}}, accent);
      } else {
        // Angles are degrees counterclockwise from three o'clock; 480 is 120 plus a full turn,
        // which keeps the end above the start.
        dc.DrawEllipticArc(5, 13, 14, 14, 180, 480);
        tri({{1, 19}, {9, 19}, {5, 25}}, accent);
      }
      break;
    }
    case cmd::kFolderTreePane:
      dc.DrawRectangle(3, 11, 18, 18);
      dc.SetPen(wxPen(accent, 2));
      dc.DrawLine(6, 15, 6, 26);
      dc.DrawLine(6, 18, 10, 18);
      dc.DrawLine(6, 23, 10, 23);
      // Back to thin ink, or the divider would come out in the accent colour of the tree lines.
      dc.SetPen(wxPen(ink, 1));
      dc.DrawLine(12, 11, 12, 29);
      break;
    case cmd::kKeywordPane:
      dc.DrawRectangle(3, 11, 18, 18);
      dc.SetPen(wxPen(ink, 1));
      dc.DrawLine(13, 11, 13, 29);
      dc.SetPen(wxPen(accent, 2));
      for (int y = 15; y <= 25; y += 5) dc.DrawLine(15, y, 19, y);
      break;
    case cmd::kBarFreePlacementView:
      dc.SetPen(wxPen(ink, 1));
      dc.DrawLine(2, 27, 22, 27);
      dc.SetBrush(wxBrush(wxColour(150, 170, 200)));
      dc.DrawRectangle(3, 19, 5, 5);
      dc.DrawRectangle(9, 13, 5, 5);
      dc.DrawRectangle(15, 17, 5, 5);
      break;
    case cmd::kBarFolderView: {
      dc.SetBrush(wxBrush(wxColour(230, 190, 90)));
      dc.SetPen(wxPen(ink, 1));
      const wxPoint folder[] = {{3, 14}, {9, 14}, {11, 16}, {21, 16}, {21, 27}, {3, 27}};
      dc.DrawPolygon(6, folder);
      break;
    }
    case cmd::kBarNewestView:
    case cmd::kBarOldestView: {
      grid(2, 13);
      const bool down = command == cmd::kBarNewestView;
      // Set after grid, which leaves the ink pen behind, and used before tri, which does the same;
      // the shaft would otherwise lose its accent colour.
      dc.SetPen(wxPen(accent, 2));
      dc.DrawLine(19, 12, 19, 28);
      if (down)
        tri({{15, 24}, {23, 24}, {19, 29}}, accent);
      else
        tri({{15, 16}, {23, 16}, {19, 11}}, accent);
      break;
    }
    case cmd::kBarColourSimilarView:
      dc.SetPen(wxPen(ink, 1));
      dc.SetBrush(wxBrush(wxColour(220, 60, 60)));
      // The centres are closer than the two radii together (8 against 10 for the upper pair), so
      // the discs overlap and each later one covers part of those before it.
      dc.DrawCircle(8, 16, 5);
      dc.SetBrush(wxBrush(wxColour(60, 180, 80)));
      dc.DrawCircle(16, 16, 5);
      dc.SetBrush(wxBrush(wxColour(60, 100, 220)));
      dc.DrawCircle(12, 24, 5);
      break;
    case cmd::kBarSearchView:
      dc.DrawCircle(10, 18, 6);
      dc.SetPen(wxPen(ink, 3));
      dc.DrawLine(14, 22, 20, 28);
      break;
    case cmd::kDetailReport:
      dc.SetPen(wxPen(ink, 1));
      dc.SetBrush(wxBrush(*wxWHITE));
      dc.DrawRectangle(5, 11, 14, 18);
      dc.SetPen(wxPen(accent, 1));
      // Four text lines, at y 15, 18, 21 and 24; the next step, 27, is past the limit.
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
  // InitAlpha makes the image opaque, so the alpha plane is cleared to leave the background
  // transparent. It holds one byte per pixel, 24 * 40 = 960 in all.
  std::memset(image.GetAlpha(), 0, static_cast<size_t>(kToolButtonWidth) * kToolButtonHeight);
  wxBitmap bitmap(image, 32);
  {
    // The inner block ends both contexts before the bitmap is returned: first dc, which draws
    // through mem, then mem, which lets go of the bitmap.
    wxMemoryDC mem(bitmap);
    wxGCDC dc(mem);
    DrawPictogram(dc, command_id);
  }
  return bitmap;
}

}  // namespace shell::ui

// Draws Morvu's button-bar skins and their backgrounds as 24-bit BMP files:
//   morvu_ui_1.bmp, morvu_ui_1_bg_jp.bmp, morvu_ui_1_bg_en.bmp  (main bar)
//   morvu_ui_2.bmp, morvu_ui_2_bg_jp.bmp, morvu_ui_2_bg_en.bmp  (placement bar)
// into the folder given as the only argument. A build tool of ours, plain C++.
//
// The skins follow the bar's convention: pure magenta is transparent, every
// button is framed by a one-pixel outline of pure green, and the scan order
// numbers the buttons (the main bar is horizontal: column by column from the
// left; the placement bar vertical: row by row from the top). The pictograms
// never use either marker colour.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// One pixel as the pictures hold it. The bytes sit red first here, while the file wants blue
// first, so Save writes the channels one at a time and never dumps the struct.
struct Rgb {
  std::uint8_t r, g, b;
};

// The two markers must reach the file byte for byte. The drawing code paints a pixel or leaves it
// and never blends, so no in-between shade appears where a shape meets the magenta.
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kInk{40, 92, 170};      // main strokes
constexpr Rgb kAccent{222, 120, 34};  // arrows and highlights
constexpr Rgb kLeaf{46, 150, 70};
constexpr Rgb kRed{196, 52, 52};
constexpr Rgb kPaper{246, 244, 236};
constexpr Rgb kDark{52, 58, 72};

// A plain row-by-row pixel grid, top row first, that can write itself out. Set ignores points
// outside, so drawing code may run past the edges; Get has no such check and needs coordinates
// inside the picture.
class Picture {
 public:
  // The width is widened before the multiplication, so the pixel count is not computed in int.
  Picture(int w, int h, Rgb fill) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, fill) {}
  int w() const { return w_; }
  int h() const { return h_; }
  void Set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y) * w_ + x] = c;
  }
  Rgb Get(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }

  // Writes a bottom-up 24-bit BMP.
  bool Save(const std::string& path) const {
    // BMP rows are padded to a multiple of four bytes. At 522 pixels, 1566 bytes of colour round
    // up to 1568, so two zero bytes follow each row; at 140 pixels, 420 bytes need none.
    const int stride = (w_ * 3 + 3) & ~3;
    const std::uint32_t data = static_cast<std::uint32_t>(stride) * h_;
    std::vector<std::uint8_t> out;
    // Both helpers write the low byte first, as BMP requires, whatever the byte order of the
    // machine. le32 sends its low half first through le16.
    auto le16 = [&](std::uint32_t v) {
      out.push_back(v & 0xFF);
      out.push_back((v >> 8) & 0xFF);
    };
    auto le32 = [&](std::uint32_t v) {
      le16(v & 0xFFFF);
      le16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    // The file header takes 14 bytes and the info header 40, so the pixels begin at byte 54 and
    // the total size is 54 plus the padded rows.
    le32(54 + data);
    le32(0);
    le32(54);
    le32(40);
    le32(static_cast<std::uint32_t>(w_));
    // A positive height tells readers that the bottom row comes first, which is why the pixel loop
    // below counts y down. Changing one without the other turns the picture upside down.
    le32(static_cast<std::uint32_t>(h_));
    // One plane of 24 bits per pixel, then compression 0 for plain pixels. The two 2835s are
    // pixels per metre, about 72 per inch, and the last two zeros say that no palette is used.
    le16(1);
    le16(24);
    le32(0);
    le32(data);
    le32(2835);
    le32(2835);
    le32(0);
    le32(0);
    for (int y = h_ - 1; y >= 0; --y) {
      int n = 0;
      for (int x = 0; x < w_; ++x, n += 3) {
        const Rgb c = Get(x, y);
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
      }
      // n has counted the colour bytes of this row, so the loop adds just the padding still
      // missing from the stride.
      for (; n < stride; ++n) out.push_back(0);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    // The whole file goes out in one write, and a short count means failure. fclose comes first in
    // the return expression, so the file is closed even then, and its result counts because
    // buffered bytes may reach the disk only at that point.
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
  }

 private:
  int w_, h_;
  std::vector<Rgb> px_;
};

// Drawing inside one button's 28 x 28 inside, origin at its top-left.
class Pen {
 public:
  // The pen keeps a reference, so the picture must outlive it. The offsets are added in Dot alone;
  // every shape works in coordinates from 0 to 27.
  Pen(Picture& pic, int ox, int oy) : pic_(pic), ox_(ox), oy_(oy) {}

  // All drawing ends here, and the clipping keeps a pictogram off its button's green outline and
  // off the neighbours. floor matters for negatives: -0.5 becomes -1 and is dropped, where a bare
  // cast would give 0 and paint the first column.
  void Dot(double x, double y, Rgb c) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    if (ix < 0 || iy < 0 || ix >= kSize || iy >= kSize) return;
    pic_.Set(ox_ + ix, oy_ + iy, c);
  }
  // Both corners are included: Fill(6, 7, 8, 20) paints 3 by 14 pixels. If an end lies before its
  // start, nothing is painted.
  void Fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Dot(x, y, c);
  }
  // The thickness grows inward from the given corners. With t = 2, Frame(3, 5, 24, 21) paints rows
  // 5 and 6 at the top and rows 20 and 21 at the bottom.
  void Frame(int x0, int y0, int x1, int y1, Rgb c, int t = 1) {
    Fill(x0, y0, x1, y0 + t - 1, c);
    Fill(x0, y1 - t + 1, x1, y1, c);
    Fill(x0, y0, x0 + t - 1, y1, c);
    Fill(x1 - t + 1, y0, x1, y1, c);
  }
  // A line of the given width between pixel centres.
  void Line(double x0, double y0, double x1, double y1, Rgb c, double width = 2.0) {
    Cover([&](double x, double y) { return SegmentDistance(x, y, x0, y0, x1, y1) <= width / 2; },
          c);
  }
  void Disc(double cx, double cy, double r, Rgb c) {
    Cover([&](double x, double y) { return std::hypot(x - cx, y - cy) <= r; }, c);
  }
  // An arc from angle a0 to a1 (degrees, 0 = right, counting clockwise on
  // screen), of radius r and the given width.
  void Arc(double cx, double cy, double r, double a0, double a1, Rgb c, double width = 2.5) {
    Cover(
        [&](double x, double y) {
          const double d = std::hypot(x - cx, y - cy);
          if (std::fabs(d - r) > width / 2) return false;
          double a = std::atan2(y - cy, x - cx) * 180.0 / M_PI;
          // atan2 gives -180 to 180; the negative half is moved up so that angles compare on the
          // same 0 to 360 scale as a0 and a1.
          if (a < 0) a += 360;
          return a0 <= a1 ? (a >= a0 && a <= a1) : (a >= a0 || a <= a1);
        },
        c);
  }
  void Triangle(double ax, double ay, double bx, double by, double cx, double cy, Rgb c) {
    Cover(
        [&](double x, double y) {
          // The sign tells on which side of the line from p to q the point r lies. A point inside
          // the triangle never sees both signs, so the corners may be given in either turning
          // direction, and points exactly on an edge count as inside.
          auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
            return (qx - px) * (ry - py) - (qy - py) * (rx - px);
          };
          const double d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y),
                       d3 = side(cx, cy, ax, ay, x, y);
          const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
          return !(neg && pos);
        },
        c);
  }
  // An arrow head at (x, y) pointing along the angle (degrees, screen).
  void Head(double x, double y, double angle, Rgb c, double size = 5.0) {
    const double a = angle * M_PI / 180.0;
    const double bx = x - std::cos(a) * size, by = y - std::sin(a) * size;
    const double px = -std::sin(a) * size * 0.75, py = std::cos(a) * size * 0.75;
    Triangle(x, y, bx + px, by + py, bx - px, by - py, c);
  }
  void Arrow(double x0, double y0, double x1, double y1, Rgb c, double width = 2.0) {
    const double angle = std::atan2(y1 - y0, x1 - x0) * 180.0 / M_PI;
    const double a = angle * M_PI / 180.0;
    // The shaft stops 3 short of the tip, since its round end would otherwise stick out beside the
    // point. At width 2 it reaches to 2 before the tip, where the head is already 1.5 wide on each
    // side.
    Line(x0, y0, x1 - std::cos(a) * 3, y1 - std::sin(a) * 3, c, width);
    Head(x1, y1, angle, c);
  }

  // The inside of a button: kButton less one outline pixel on each side. The two constants must
  // change together.
  static constexpr int kSize = 28;

 private:
  // Projects the point onto the line and clamps t to 0..1, so beyond an end the distance is taken
  // to that end point. A segment of no length keeps t at 0 and is measured as a single point.
  static double SegmentDistance(double x, double y, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
  }
  // Sets every pixel whose centre the shape covers.
  void Cover(const std::function<bool(double, double)>& inside, Rgb c) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (inside(x + 0.5, y + 0.5)) Dot(x, y, c);
  }

  Picture& pic_;
  int ox_, oy_;
};

using Pictogram = std::function<void(Pen&)>;

// --- The main bar, in button order ---------------------------------------------

void DayBack(Pen& p) {
  p.Fill(6, 7, 8, 20, kInk);
  p.Triangle(22, 6, 22, 21, 10, 13.5, kInk);
}
void DayForward(Pen& p) {
  p.Fill(19, 7, 21, 20, kInk);
  p.Triangle(6, 6, 6, 21, 18, 13.5, kInk);
}
void Slideshow(Pen& p) {
  p.Frame(3, 5, 24, 21, kDark, 2);
  p.Triangle(11, 9, 11, 18, 18, 13.5, kAccent);
  p.Fill(9, 23, 18, 24, kDark);
}
void RotateLeft(Pen& p) {
  // Round the bottom, open at the top; the head on the right end turns
  // anticlockwise.
  p.Arc(14, 15, 9, 315, 225, kInk);
  p.Head(18.3, 6.5, 225, kAccent, 6);
}
void RotateRight(Pen& p) {
  p.Arc(14, 15, 9, 315, 225, kInk);
  p.Head(9.7, 6.5, 315, kAccent, 6);
}
// Later shapes paint over earlier ones, here and in the other pictograms, so the order of the
// calls is part of the drawing.
void Retouch(Pen& p) {
  p.Line(8, 21, 20, 8, kAccent, 3.5);
  p.Line(20, 8, 23, 5, kDark, 3.5);
  p.Triangle(5, 24, 9, 23, 6, 19, kDark);
}
void TreePane(Pen& p) {
  p.Fill(5, 4, 12, 8, kAccent);
  p.Fill(8, 9, 9, 22, kDark);
  p.Fill(10, 13, 14, 14, kDark);
  p.Fill(10, 21, 14, 22, kDark);
  p.Fill(15, 11, 23, 16, kInk);
  p.Fill(15, 19, 23, 24, kInk);
}
void KeywordPane(Pen& p) {
  p.Triangle(4, 13.5, 10, 6, 10, 21, kLeaf);
  p.Fill(10, 6, 23, 21, kLeaf);
  // The hole and the text lines are painted in the paper colour over the green; they are not
  // transparent.
  p.Disc(9, 13.5, 1.8, kPaper);
  p.Line(13, 11, 20, 11, kPaper, 1.5);
  p.Line(13, 16, 19, 16, kPaper, 1.5);
}
void FreePlacement(Pen& p) {
  p.Line(2, 23, 25, 23, kDark, 1.5);
  p.Fill(4, 12, 10, 18, kInk);
  p.Line(7, 18, 7, 23, kDark, 1);
  p.Fill(12, 4, 19, 10, kAccent);
  p.Line(15, 10, 15, 23, kDark, 1);
  p.Fill(19, 14, 24, 19, kLeaf);
  p.Line(21, 19, 21, 23, kDark, 1);
}
void DirectoryView(Pen& p) {
  p.Fill(3, 7, 11, 9, kAccent);
  p.Fill(3, 9, 24, 22, kAccent);
  p.Fill(5, 12, 22, 20, kPaper);
  p.Fill(7, 14, 10, 17, kInk);
  p.Fill(12, 14, 15, 17, kInk);
  p.Fill(17, 14, 20, 17, kInk);
}
// Six blocks of 6 by 6 pixels with one-pixel gaps fill columns 3 to 15. The arrow at x = 21, whose
// head reaches 3.75 to each side, stays clear of them; only its direction differs between the two
// callers.
void GridWith(Pen& p, bool down) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2; ++col)
      p.Fill(3 + col * 7, 4 + row * 7, 8 + col * 7, 9 + row * 7, kInk);
  if (down)
    p.Arrow(21, 4, 21, 24, kAccent, 2.5);
  else
    p.Arrow(21, 24, 21, 4, kAccent, 2.5);
}
void Newest(Pen& p) { GridWith(p, true); }
void Oldest(Pen& p) { GridWith(p, false); }
void ColourSimilar(Pen& p) {
  p.Disc(9, 10, 5, kRed);
  p.Disc(19, 10, 5, kLeaf);
  p.Disc(14, 19, 5, kInk);
}
void Search(Pen& p) {
  // Ending at 359.9 keeps a0 below a1, so the plain range test applies. The tiny gap costs no
  // pixel, as no pixel centre on the ring falls into that last tenth of a degree.
  p.Arc(11, 11, 6.5, 0, 359.9, kInk, 2.5);
  p.Line(16, 16, 23, 23, kDark, 3.5);
}
void DetailReport(Pen& p) {
  p.Fill(4, 4, 23, 23, kPaper);
  p.Frame(4, 4, 23, 23, kDark);
  // The rows start at 7, 11, 15 and 19 and are two pixels high, so the last ends at 20, inside the
  // frame.
  for (int row = 0; row < 4; ++row) {
    p.Fill(7, 7 + row * 4, 10, 8 + row * 4, kAccent);
    p.Fill(12, 7 + row * 4, 20, 8 + row * 4, kInk);
  }
}

// --- The placement bar, in button order ------------------------------------------

void CopyMove(Pen& p) {
  p.Frame(4, 4, 16, 16, kInk, 2);
  // Covers the lower right corner of the frame, so this square appears to lie in front; the paper
  // fill then hollows it out.
  p.Fill(11, 11, 23, 23, kAccent);
  p.Fill(13, 13, 21, 21, kPaper);
}
void Depth(Pen& p) {
  p.Fill(9, 4, 22, 10, kInk);
  p.Fill(7, 11, 20, 17, kAccent);
  p.Fill(5, 18, 18, 24, kLeaf);
}
void Scale(Pen& p) {
  p.Frame(3, 3, 24, 24, kInk, 2);
  p.Fill(6, 15, 12, 21, kAccent);
  p.Arrow(12, 15, 21, 6, kDark, 2);
}
void Rotate(Pen& p) {
  p.Arc(14, 15, 9, 315, 225, kInk);
  p.Head(9.7, 6.5, 315, kAccent, 6);
  p.Disc(14, 15, 2.5, kDark);
}
void AlignColumns(Pen& p) {
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row)
      p.Fill(4 + col * 8, 4 + row * 7, 9 + col * 8, 8 + row * 7, col == 1 ? kAccent : kInk);
}
void AlignToTime(Pen& p) {
  p.Line(2, 22, 25, 22, kDark, 1.5);
  for (int i = 0; i < 3; ++i) {
    p.Fill(3 + i * 8, 13, 8 + i * 8, 18, kInk);
    // 5.5 is the centre of pixel column 5, so a line of width 1 there comes out exactly one pixel
    // wide under each block.
    p.Line(5.5 + i * 8, 18, 5.5 + i * 8, 22, kDark, 1);
  }
  p.Arrow(14, 4, 14, 11, kAccent, 2);
}
void Staggered(Pen& p) {
  p.Line(2, 24, 25, 24, kDark, 1.5);
  for (int i = 0; i < 4; ++i)
    p.Fill(3 + i * 6, 17 - i * 4, 8 + i * 6, 21 - i * 4, i % 2 ? kAccent : kInk);
}
void OnAxis(Pen& p) {
  p.Line(2, 18, 25, 18, kDark, 2);
  p.Fill(4, 12, 9, 17, kInk);
  p.Fill(11, 12, 16, 17, kAccent);
  p.Fill(18, 12, 23, 17, kInk);
  p.Arrow(14, 3, 14, 10, kLeaf, 2);
}
void PlaceRandomly(Pen& p) {
  p.Fill(4, 5, 9, 10, kInk);
  p.Fill(17, 3, 22, 8, kAccent);
  p.Fill(11, 12, 16, 17, kLeaf);
  p.Fill(3, 18, 8, 23, kAccent);
  p.Fill(19, 17, 24, 22, kInk);
}
void RotateRandomly(Pen& p) {
  p.Triangle(8, 3, 14, 9, 8, 15, kInk);
  p.Triangle(8, 3, 2, 9, 8, 15, kInk);
  p.Triangle(20, 12, 24, 20, 16, 20, kAccent);
  p.Line(5, 23, 13, 19, kLeaf, 3);
  p.Line(15, 5, 23, 8, kLeaf, 3);
}
void Gather(Pen& p) {
  p.Arrow(3, 3, 11, 11, kInk);
  p.Arrow(24, 3, 16, 11, kInk);
  p.Arrow(3, 24, 11, 16, kInk);
  p.Arrow(24, 24, 16, 16, kInk);
  p.Disc(13.5, 13.5, 2, kAccent);
}
void Scatter(Pen& p) {
  p.Arrow(11, 11, 3, 3, kAccent);
  p.Arrow(16, 11, 24, 3, kAccent);
  p.Arrow(11, 16, 3, 24, kAccent);
  p.Arrow(16, 16, 24, 24, kAccent);
  p.Disc(13.5, 13.5, 2, kInk);
}

// --- Layout --------------------------------------------------------------------------

constexpr int kButton = 30;  // outline included

// Draws button outlines with their pictograms at the given top-left corners.
void DrawButtons(Picture& skin, const std::vector<std::pair<int, int>>& corners,
                 const std::vector<Pictogram>& pictograms) {
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto [x, y] = corners[i];
    for (int k = 0; k < kButton; ++k) {
      skin.Set(x + k, y, kGreen);
      skin.Set(x + k, y + kButton - 1, kGreen);
      skin.Set(x, y + k, kGreen);
      skin.Set(x + kButton - 1, y + k, kGreen);
    }
    // The pen starts one pixel in from the corner, so its 28 pixels fit exactly between the
    // outlines on both sides.
    Pen pen(skin, x + 1, y + 1);
    pictograms[i](pen);
  }
}

// A soft vertical gradient with a light top edge and a dark bottom edge.
Picture Background(int w, int h, Rgb top, Rgb bottom) {
  Picture bg(w, h, top);
  for (int y = 0; y < h; ++y) {
    // Runs from 0 on the first row to 1 on the last; the test avoids dividing by zero for a
    // picture one row high.
    const double t = h > 1 ? static_cast<double>(y) / (h - 1) : 0;
    // The 0.5 rounds to the nearest value. Going from 232 to 196 over 34 rows, row 11 has t = 1/3
    // and gives 220.
    auto mix = [t](int a, int b) { return static_cast<std::uint8_t>(a + (b - a) * t + 0.5); };
    const Rgb c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
    for (int x = 0; x < w; ++x) bg.Set(x, y, c);
  }
  // The edge lines replace the first and last rows of the gradient, so they must be drawn after
  // it.
  for (int x = 0; x < w; ++x) {
    bg.Set(x, 0, Rgb{250, 250, 252});
    bg.Set(x, h - 1, Rgb{150, 154, 164});
  }
  return bg;
}

bool WriteMainBar(const std::string& dir) {
  // Groups: day steps, slideshow, rotations, retouch, panes, view modes, report.
  const std::vector<int> groups = {2, 1, 2, 1, 2, 6, 1};
  const std::vector<Pictogram> pictograms = {DayBack,       DayForward,    Slideshow,   RotateLeft,
                                             RotateRight,   Retouch,       TreePane,    KeywordPane,
                                             FreePlacement, DirectoryView, Newest,      Oldest,
                                             ColourSimilar, Search,        DetailReport};
  std::vector<std::pair<int, int>> corners;
  int x = 4;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    // Groups stand 8 pixels apart and buttons within a group 2, so the corners begin at 4, 36 and
    // 74.
    if (g > 0) x += 8;
    for (int i = 0; i < groups[g]; ++i) {
      if (i > 0) x += 2;
      corners.emplace_back(x, 2);
      x += kButton;
    }
  }
  // x is now just past the last button at 518, which makes the skin 522 by 34 with the same margin
  // of 4 at both ends.
  const int w = x + 4, h = kButton + 4;
  Picture skin(w, h, kMagenta);
  DrawButtons(skin, corners, pictograms);
  // The backgrounds carry no text, so both languages share the picture.
  const Picture bg = Background(w, h, Rgb{232, 234, 238}, Rgb{196, 200, 208});
  // The first file that fails stops the rest; files already written stay in the folder.
  return skin.Save(dir + "morvu_ui_1.bmp") && bg.Save(dir + "morvu_ui_1_bg_jp.bmp") &&
         bg.Save(dir + "morvu_ui_1_bg_en.bmp");
}

bool WritePlacementBar(const std::string& dir) {
  // Four columns, three rows, numbered row by row: the four mouse modes, the
  // four alignments, the random moves and gather / scatter.
  const std::vector<Pictogram> pictograms = {CopyMove,      Depth,          Scale,     Rotate,
                                             AlignColumns,  AlignToTime,    Staggered, OnAxis,
                                             PlaceRandomly, RotateRandomly, Gather,    Scatter};
  std::vector<std::pair<int, int>> corners;
  // The row is the outer loop, which gives the row-by-row numbering. Corners step by 34, so the
  // columns start at 4, 38, 72 and 106.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col)
      corners.emplace_back(4 + col * (kButton + 4), 4 + row * (kButton + 4));
  // Margins, buttons and the gaps between them come to 140 by 106. The gap of 4 also appears in
  // the corner formula above, and both must agree.
  const int w = 4 + 4 * kButton + 3 * 4 + 4, h = 4 + 3 * kButton + 2 * 4 + 4;
  Picture skin(w, h, kMagenta);
  DrawButtons(skin, corners, pictograms);
  const Picture bg = Background(w, h, Rgb{232, 234, 238}, Rgb{200, 204, 212});
  return skin.Save(dir + "morvu_ui_2.bmp") && bg.Save(dir + "morvu_ui_2_bg_jp.bmp") &&
         bg.Save(dir + "morvu_ui_2_bg_en.bmp");
}

}  // namespace

// Exit code 2 means wrong usage and 1 a file that could not be written. The folder must already
// exist, as opening a file does not create it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  // The file names are simply appended, so the folder must end in a slash. The empty test comes
  // first because back() may not be called on an empty string.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  if (!WriteMainBar(dir) || !WritePlacementBar(dir)) {
    std::fprintf(stderr, "%s: cannot write the skins into %s\n", argv[0], dir.c_str());
    return 1;
  }
  return 0;
}

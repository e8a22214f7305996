// The list views' draw lists (see list_draw.h).
#include "layouts/list_draw.h"

#include <cmath>
#include <numbers>

#include "imaging/colour_maths.h"

namespace layouts {
namespace {

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kMissingTint{0.0, 0.5, 0.5, 0.5};
constexpr Rgba kBlack{0, 0, 0, 1};
constexpr Rgba kRed{1, 0, 0, 1};
constexpr Rgba kMagenta{1, 0, 1, 1};
constexpr Rgba kLightBlue{0, 0.5, 1, 1};
constexpr Rgba kNameColour{0.4, 0.4, 0.5, 1};
constexpr Rgba kTimeColour{0.5, 0.4, 0.4, 1};
constexpr Rgba kGreyLine{0.7, 0.7, 0.7, 1};
// Alpha 0 in three of a band's four corners, so the shading fades out from the top-left corner
// instead of ending at a hard edge.
constexpr Rgba kBandFade{0.8, 0.8, 0.9, 0.0};
constexpr Rgba kTopBandCorner{0.2, 0.2, 0.3, 1.0};
constexpr Rgba kBandCorner{0.0, 0.0, 0.1, 1.0};
constexpr Rgba kBandRule{0.7, 0.7, 0.8, 1.0};
constexpr Rgba kShadowEdge{0, 0, 0, 0.7};
constexpr Rgba kShadowOuter{0, 0, 0, 0};
constexpr Rgba kSecondHand{0, 0, 0, 0.5};

constexpr double kBandPixels = 50;
constexpr double kTopBandZ = -20;
constexpr double kBandZ = -6;
constexpr double kShadowZ = -10;
constexpr double kTintZ = -1;  // under the thumbnail drawn over it
// A share of the picture's width, used for the shadow's thickness and for its offset from the
// top-right and bottom-left corners. A picture 200 wide gets a shadow of 10.
constexpr double kShadowShare = 0.05;
constexpr double kDetailLinePixels = 16;
constexpr double kCaptionZ = 1;

// Corners run (x0, y0), (x1, y0), (x1, y1), (x0, y1). Callers pass the top edge as y0, because y
// grows upwards, so `first` colours the top-left corner and `rest` the other three. Passing one
// colour twice gives a flat quad.
ShadedQuad Quad(double x0, double y0, double x1, double y1, double z, Rgba first, Rgba rest) {
  ShadedQuad q;
  const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  for (int k = 0; k < 4; ++k) {
    q.x[k] = xs[k];
    q.y[k] = ys[k];
    q.colour[k] = k == 0 ? first : rest;
  }
  q.z = z;
  return q;
}

// The shadow along the right and the bottom edge of the picture, dark on
// the picture's edge and fading outwards.
void AddShadow(const Rect& p, std::vector<ShadedQuad>& out) {
  // Taken from the width for both edges, so a tall and a flat picture of equal width get the same
  // thickness. For a picture at (0, 0) of 100 x 60, s is 5: the side runs from y -5 down to -60 on
  // the inside and -65 on the outside, the lower strip from x 5 to 100 and 105. Both share the
  // slanted edge (100, -60) to (105, -65), so they meet at the corner without overlapping.
  const double s = kShadowShare * p.w;
  const double right = p.x + p.w, bottom = p.y - p.h;
  ShadedQuad side;
  const double side_x[4] = {right, right, right + s, right + s};
  const double side_y[4] = {bottom, p.y - s, p.y - s, bottom - s};
  ShadedQuad under;
  const double under_x[4] = {right + s, p.x + s, p.x + s, right};
  const double under_y[4] = {bottom - s, bottom - s, bottom, bottom};
  // The vertex orders differ: `side` lists its two inner corners first, `under` its two outer
  // ones. That is why the colour tests are opposite; reordering either array means changing its
  // test too.
  for (int k = 0; k < 4; ++k) {
    side.x[k] = side_x[k];
    side.y[k] = side_y[k];
    side.colour[k] = k < 2 ? kShadowEdge : kShadowOuter;
    under.x[k] = under_x[k];
    under.y[k] = under_y[k];
    under.colour[k] = k < 2 ? kShadowOuter : kShadowEdge;
  }
  side.z = under.z = kShadowZ;
  out.push_back(side);
  out.push_back(under);
}

// A hand from `inner` to `outer` times the radius, turned by `degrees`
// counter-clockwise from twelve o'clock.
DrawLine Hand(const ClockShape& c, double degrees, double inner, double outer, double width,
              Rgba colour) {
  const double a = degrees * std::numbers::pi / 180;
  // The minus on the sine makes positive angles turn counter-clockwise: 90 degrees gives dx =
  // -radius, which is nine o'clock. Clockwise clock time therefore arrives as negative angles, -90
  // being three o'clock.
  const double dx = -std::sin(a) * c.radius, dy = std::cos(a) * c.radius;
  // A negative `inner` starts the line on the far side of the centre, which gives the hand its
  // short tail.
  return DrawLine{c.cx + dx * inner, c.cy + dy * inner, c.cx + dx * outer, c.cy + dy * outer,
                  0, width, colour};
}

void AddDetail(const DetailBlock& d, double pixel, ListDecor& out) {
  const ClockShape& c = d.clock;
  Rgba hands;
  // Sets the three colour channels alone; alpha keeps the default of Rgba. The hour and minute
  // hands share this colour, the second hand has its own.
  HsvToRgb(c.hands_hue, 1, 0.7, hands.r, hands.g, hands.b);
  out.clocks.push_back(DrawClock{c.cx, c.cy, c.radius,
                                 {Hand(c, c.hour_angle, -0.2, 0.7, 4, hands),
                                  Hand(c, c.minute_angle, -0.2, 0.95, 3, hands),
                                  Hand(c, c.second_angle, -0.2, 0.95, 0.1, kSecondHand)}});
  for (std::size_t k = 0; k < d.lines.size(); ++k) {
    // The step has to match kDetailLineHeight in list_layout.cpp, which decides how many lines fit
    // into the row. With a larger step here the last lines would run into the next row.
    const double y = d.first_line_y - pixel * kDetailLinePixels * static_cast<double>(k);
    out.texts.push_back(DrawText{d.lines[k].text, d.text_x, y, d.lines[k].grey ? kGreyLine : kBlack});
  }
  // The rule's rectangle has no height, so its top edge alone is drawn, with the width and colour
  // the layout chose.
  out.lines.push_back(DrawLine{d.rule.x, d.rule.y, d.rule.x + d.rule.w, d.rule.y, 0, d.rule_width,
                               d.rule_colour});
}

void AddCaption(const ListCaption& c, ListDecor& out) {
  if (!c.key.empty()) out.captions.push_back(DrawCaptionText{c.key, c.x, c.y, kCaptionZ});
}

}  // namespace

std::vector<ThumbnailShape> ListThumbnailShapes(const ListLayout& layout) {
  std::vector<ThumbnailShape> shapes;
  shapes.reserve(layout.cells.size());
  for (const ListCell& c : layout.cells) {
    ThumbnailShape s;
    // The record number, not the position in `cells`: skipped records make the two differ.
    s.index = c.record;
    // The layout keeps the top-left corner and the shape wants the centre, so y goes down by half
    // the height. A picture at (2, 10) of 4 x 3 gets centre (4, 8.5) and scale 4 x 3.
    s.x = c.picture.x + c.picture.w / 2;
    s.y = c.picture.y - c.picture.h / 2;
    s.scale_x = c.picture.w;
    s.scale_y = c.picture.h;
    s.missing_file = c.missing;
    s.tint = c.missing ? kMissingTint : kWhite;
    // The last two cases leave `state` at its default, since they differ in the frame alone. There
    // is no default branch, so a new FrameStyle needs its own case here to get a colour and a
    // width.
    switch (c.frame) {
      case FrameStyle::kSelected:
        s.state = ThumbnailState::kSelected;
        s.frame = kRed;
        s.frame_width = 2;
        break;
      case FrameStyle::kSelectedLocked:
        s.state = ThumbnailState::kSelectedLocked;
        s.frame = kMagenta;
        s.frame_width = 2;
        break;
      case FrameStyle::kNeverOpened:
        s.frame = kLightBlue;
        s.frame_width = 1;
        break;
      case FrameStyle::kPlain:
        s.frame = kBlack;
        s.frame_width = 1;
        break;
    }
    shapes.push_back(s);
  }
  return shapes;
}

ListDecor ListDecorations(const ListLayout& layout, const ListViewport& v) {
  // The order of the pushes is the drawing order within each list: in `back` the bands come first,
  // then tint and shadow cell by cell.
  ListDecor out;
  const double px = v.pixel;
  if (layout.top_band)
    out.back.push_back(Quad(v.left, v.top, v.right, v.top - px * kBandPixels, kTopBandZ,
                            kTopBandCorner, kBandFade));
  for (const double y : layout.bands) {
    out.back.push_back(Quad(v.left, y, v.right, y - px * kBandPixels, kBandZ, kBandCorner, kBandFade));
    out.lines.push_back(DrawLine{v.left, y, v.right, y, kBandZ, 1, kBandRule});
  }
  for (const ListCaption& c : layout.captions) AddCaption(c, out);
  for (const ListCell& c : layout.cells) {
    // Alpha 0 is the layout's mark for a cell without a tint. Both colours are equal here, so the
    // quad is flat.
    if (c.tint_alpha > 0)
      out.back.push_back(Quad(c.tint.x, c.tint.y, c.tint.x + c.tint.w, c.tint.y - c.tint.h, kTintZ,
                              Rgba{0, 1, 0, c.tint_alpha}, Rgba{0, 1, 0, c.tint_alpha}));
    AddShadow(c.picture, out.back);
    // The label is empty in the detail report, in cells too narrow for text and when the time
    // can't be converted. The time flag picks the colour and also the digit glyphs.
    if (!c.label.empty())
      out.texts.push_back(DrawText{c.label, c.label_x, c.label_y,
                                   c.label_is_time ? kTimeColour : kNameColour, c.label_is_time});
    if (c.detail) AddDetail(*c.detail, px, out);
  }
  if (layout.sticky) AddCaption(*layout.sticky, out);
  return out;
}

}  // namespace layouts

// Pixel operations for composing the button bars, pixel by pixel through the
// KitImage accessors (rows from the bottom; writes outside the target are
// dropped by SetPixelColor, which also leaves the target's alpha alone).
#include "imaging/pixel_compositing.h"

#include <algorithm>
#include <cmath>

namespace {

// Cuts the fraction off after limiting the range, because converting a double that does not fit a
// byte is undefined: 254.9 gives 254, -3 gives 0 and 300 gives 255.
std::uint8_t TruncByte(double v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 255.0) return 255;
  return static_cast<std::uint8_t>(v);
}

// Calls op(target colour, source colour) for every opaque source pixel and
// stores its result.
template <typename Op>
void Paste(KitImage& target, int x, int y, const KitImage& source, Op op) {
  const int w = source.GetWidth(), h = source.GetHeight();
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const KitColor s = source.GetPixelColor(i, j, true);
      // Alpha only decides whether a pixel is drawn: 1 draws as strongly as 255.
      if (s.alpha == 0) continue;
      // With y = 40 and h = 10, source row 0 lands on target row 30 and row 9 on row 39.
      const int tx = x + i, ty = y - h + j;
      // Tested before the target is read, since op receives the target's colour.
      if (!target.IsInside(tx, ty)) continue;
      target.SetPixelColor(tx, ty, op(target.GetPixelColor(tx, ty, false), s), false);
    }
  }
}

}  // namespace

void CompositeCopy(KitImage& target, int x, int y, const KitImage& source) {
  Paste(target, x, y, source, [](KitColor, KitColor s) { return s; });
}

void CompositeBlend(KitImage& target, int x, int y, const KitImage& source, double factor) {
  Paste(target, x, y, source, [factor](KitColor t, KitColor s) {
    auto mix = [factor](int tv, int sv) { return TruncByte(tv + (sv - tv) * factor); };
    return KitColor{mix(t.blue, s.blue), mix(t.green, s.green), mix(t.red, s.red), 0};
  });
}

void CompositeScaled(KitImage& target, int x, int y, const KitImage& source, double factor) {
  Paste(target, x, y, source, [factor](KitColor, KitColor s) {
    return KitColor{TruncByte(s.blue * factor), TruncByte(s.green * factor),
                    TruncByte(s.red * factor), 0};
  });
}

void CompositeSatBright(KitImage& target, int x, int y, const KitImage& source,
                        double saturation, double brightness) {
  Paste(target, x, y, source, [saturation, brightness](KitColor, KitColor s) {
    KitHsl hsl = KitImage::RGBtoHSL(s);
    // The cap at 1 means saturation can be lowered but not raised; a negative factor ends as 0.
    hsl.saturation = TruncByte(hsl.saturation * std::min(saturation, 1.0));
    const KitColor c = KitImage::HSLtoRGB(hsl);
    // Brightness is applied after the return to RGB, so each channel is limited to 255 by itself.
    return KitColor{TruncByte(c.blue * brightness), TruncByte(c.green * brightness),
                    TruncByte(c.red * brightness), 0};
  });
}

// Expects bottom <= top and left <= right; a reversed pair makes its loop draw nothing. The
// corners are written by both loops, with the same colour.
void DrawRectOutline(KitImage& target, int left, int top, int right, int bottom, KitColor colour) {
  for (int y = bottom; y <= top; ++y) {
    target.SetPixelColor(left, y, colour, false);
    target.SetPixelColor(right, y, colour, false);
  }
  for (int x = left; x <= right; ++x) {
    target.SetPixelColor(x, top, colour, false);
    target.SetPixelColor(x, bottom, colour, false);
  }
}

void FillRectOnImage(KitImage& target, int left, int top, int right, int bottom, KitColor colour) {
  // Only the part inside the picture is visited.
  const int x0 = std::max(left, 0), x1 = std::min(right, target.GetWidth() - 1);
  // A rectangle wholly outside the picture, or with reversed bounds, leaves a range whose start is
  // past its end, so nothing is drawn.
  const int y0 = std::max(bottom, 0), y1 = std::min(top, target.GetHeight() - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) target.SetPixelColor(x, y, colour, false);
}

void DrawLightSpot(KitImage& target, int left, int top, int right, int bottom, double red_factor,
                   double green_factor, double blue_factor) {
  constexpr int kRadius = 32;
  const int cx = (left + right) / 2, cy = (top + bottom) / 2;
  auto light = [](int v, double k, double f) {
    // At distance 16, k is 4, so a channel of 150 with factor 1 becomes 23 * 4 + 127 = 219. At
    // distance 32, k is 1 and factor 1 leaves the channel unchanged.
    const double out = std::trunc((v - 127) * k + f * 127);
    if (!(out > 0)) return std::uint8_t{0};
    return static_cast<std::uint8_t>(std::min(out, 255.0));
  };
  const int x0 = std::max(cx - kRadius, 0), x1 = std::min(cx + kRadius, target.GetWidth() - 1);
  const int y0 = std::max(cy - kRadius, 0), y1 = std::min(cy + kRadius, target.GetHeight() - 1);
  for (int py = y0; py <= y1; ++py) {
    for (int px = x0; px <= x1; ++px) {
      const double dx = px - cx, dy = py - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      // The centre would divide by zero, so it keeps its colour; the corners of the visited square
      // lie beyond the radius.
      if (d == 0 || d > kRadius) continue;
      const double k = (kRadius / d) * (kRadius / d);
      const KitColor c = target.GetPixelColor(px, py, false);
      // Writing in place is fine because each result depends on that pixel's own old colour and on
      // no neighbour.
      target.SetPixelColor(px, py,
                           KitColor{light(c.blue, k, blue_factor), light(c.green, k, green_factor),
                                    light(c.red, k, red_factor), 0},
                           false);
    }
  }
}

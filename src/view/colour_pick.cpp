// The colour picker's field and cursor (colour_pick.h).
#include "view/colour_pick.h"

#include <algorithm>

#include "catalog/colour_histogram.h"

namespace view {

// Integer scaling: at width 256, x 128 gives hue 127. Lightness runs the other way, with row 0 at
// 255. Raising a zero size to 1 avoids a division by zero.
KitColor FieldColour(int x, int row, int saturation, int width, int height) {
  KitHsl hsl;
  hsl.hue = static_cast<std::uint8_t>(std::clamp(x * 255 / std::max(width, 1), 0, 255));
  hsl.saturation = static_cast<std::uint8_t>(std::clamp(saturation, 0, 255));
  hsl.lightness =
      static_cast<std::uint8_t>(std::clamp(255 - row * 255 / std::max(height, 1), 0, 255));
  return KitImage::HSLtoRGB(hsl);
}

void DrawHslField(KitImage& field, int saturation) {
  const int w = field.GetWidth();
  const int h = field.GetHeight();
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) field.SetPixelColor(x, row, FieldColour(x, row, saturation, w, h));
  }
}

// Inverse of FieldColour up to rounding. At height 256, lightness 128 gives y 128; lightness 0
// gives y 0, which the clamp lifts to 1.
PickStart PickStartOfColour(std::uint32_t colour, int width, int height) {
  const KitHsl hsl = KitImage::RGBtoHSL(KitColourOf(colour));
  PickStart start;
  start.cursor = ClampCursor(static_cast<int>(hsl.hue / 255.0 * width),
                             static_cast<int>(hsl.lightness / 255.0 * height), width, height);
  start.saturation = hsl.saturation;
  return start;
}

// With y from 1 to height, height - y stays a valid row from height - 1 down to 0. The inner max
// keeps the upper bound from falling below the lower one, which std::clamp requires.
PickCursor ClampCursor(int x, int y, int width, int height) {
  PickCursor c;
  c.x = std::clamp(x, 0, std::max(width - 1, 0));
  c.y = std::clamp(y, 1, std::max(height, 1));
  return c;
}

// Turns y, counted from the top, into a row counted from the bottom: y 1 reads row height - 1, the
// dark edge.
KitColor ColourAtCursor(const KitImage& field, PickCursor cursor) {
  KitColor c = field.GetPixelColor(cursor.x, field.GetHeight() - cursor.y);
  c.alpha = 0;
  return c;
}

// Alpha is dropped: red 0x12, green 0x34, blue 0x56 give 0x00563412.
std::uint32_t ColourRef(KitColor c) {
  return std::uint32_t{c.red} | (std::uint32_t{c.green} << 8) | (std::uint32_t{c.blue} << 16);
}

KitColor KitColourOf(std::uint32_t colour) {
  KitColor c;
  c.red = static_cast<std::uint8_t>(colour & 0xFF);
  c.green = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
  c.blue = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
  return c;
}

int MeasureOfColour(std::uint32_t colour) {
  const int l = KitImage::RGBtoHSL(KitColourOf(colour)).lightness;
  // The bounds are exclusive: lightness 10 and 245 still score by hue.
  return l < 10 || l > 245 ? catalog::kMeasureSaturationLightness : catalog::kMeasureHue;
}

}  // namespace view

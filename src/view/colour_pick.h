// The colour picker's field and cursor, without a window: the hue/lightness
// field (hue from left to right, dark at the top to light at the bottom, at
// one saturation), where a colour puts the cursor, the clamp of a drag, the
// colour under the cursor, and which distance measure a picked colour is
// scored with. Colours given as numbers are 0x00BBGGRR.
#pragma once

#include <cstdint>

#include "imaging/kit_image.h"

namespace view {

// The cursor in the field: y counted from the top, at least 1.
struct PickCursor {
  int x = 0;
  int y = 1;
};

// The colour of field pixel (x, row) with rows counted from the bottom of a
// field of `width` x `height` pixels.
KitColor FieldColour(int x, int row, int saturation, int width, int height);
// Draws the whole field into `field` (already created at its size).
void DrawHslField(KitImage& field, int saturation);

// Where a colour puts the cursor and the slider.
struct PickStart {
  PickCursor cursor;
  int saturation = 0;
};
PickStart PickStartOfColour(std::uint32_t colour, int width, int height);

// A cursor from a point in the field: x within 0..width - 1, y within 1..height.
PickCursor ClampCursor(int x, int y, int width, int height);
// The field pixel under the cursor.
KitColor ColourAtCursor(const KitImage& field, PickCursor cursor);

std::uint32_t ColourRef(KitColor c);
KitColor KitColourOf(std::uint32_t colour);

// Measure 1 (saturation and lightness) for a nearly black or white colour
// (HSL lightness below 10 or above 245), else measure 0.
int MeasureOfColour(std::uint32_t colour);

}  // namespace view

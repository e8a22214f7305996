// The colour picker's field, its cursor and the measure of a picked colour.
#include "view/colour_pick.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "catalog/colour_histogram.h"

namespace view {
namespace {

// The cursor's y counts from 1 at the top to the field's height at the bottom, while image rows
// count from the bottom. In this 64-pixel field y 64 reads row 0 and y 1 reads row 63.
TEST(ColourPickField, DarkAtTheTopLightAtTheBottomHueAcross) {
  KitImage field;
  ASSERT_TRUE(field.Create(64, 64, 24));
  DrawHslField(field, 255);
  // Row 0 is the bottom row of the image: lightness 255, white.
  EXPECT_EQ(ColourRef(ColourAtCursor(field, {10, 64})), 0xFFFFFFu);
  // The top row: lightness 255 - 63 * 255 / 64, nearly black.
  const KitColor top = ColourAtCursor(field, {0, 1});
  // The formula leaves a lightness of 4, so the three channels together come to about 8, well
  // under the limit.
  EXPECT_LT(int{top.red} + top.green + top.blue, 30);
  // The middle row at hue 0 is a strong red.
  const KitColor mid = ColourAtCursor(field, {0, 32});
  // Row 32 has lightness 255 - 32 * 255 / 64, about 128. That is where a fully saturated hue is
  // purest, so red is near 255 and the others near 0.
  EXPECT_GT(mid.red, 200);
  EXPECT_LT(mid.green, 20);
  EXPECT_LT(mid.blue, 20);
  // Without saturation every pixel is a grey.
  DrawHslField(field, 0);
  const KitColor grey = ColourAtCursor(field, {40, 20});
  EXPECT_EQ(grey.red, grey.green);
  EXPECT_EQ(grey.green, grey.blue);
}

// A round trip: the colour gives a cursor and a saturation, the field is drawn with that
// saturation, and the pixel under the cursor must be the colour again. The field has to be redrawn
// per colour because saturation has no axis in it.
TEST(ColourPickField, AColourPutsTheCursorWhereThePickGivesItBack) {
  const int side = 256;
  struct Case {
    std::uint32_t colour;
  };
  // Red sits in the low byte: 0x0000FF is pure red, and 0x4BACB2 is red B2, green AC, blue 4B.
  const Case cases[] = {{0x0000FF}, {0x4BACB2}, {0xB2AC4B}, {0x20C040}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    const PickStart start = PickStartOfColour(c.colour, side, side);
    KitImage field;
    ASSERT_TRUE(field.Create(side, side, 24));
    DrawHslField(field, start.saturation);
    const KitColor picked = ColourAtCursor(field, start.cursor);
    const KitColor want = KitColourOf(c.colour);
    // Hue and lightness are rounded to whole pixels of the field, so the colour comes back close
    // but not exact.
    EXPECT_LE(std::abs(picked.red - want.red), 8);
    EXPECT_LE(std::abs(picked.green - want.green), 8);
    EXPECT_LE(std::abs(picked.blue - want.blue), 8);
  }
  // Pure red: hue 0, full saturation, lightness 128 of 255.
  const PickStart red = PickStartOfColour(0x0000FF, side, side);
  EXPECT_EQ(red.cursor.x, 0);
  // Row 256 - 128 = 128 has lightness 255 - 128 * 255 / 256 = 128 in whole numbers.
  EXPECT_EQ(red.cursor.y, 128);
  EXPECT_EQ(red.saturation, 255);
}

TEST(ColourPickField, DragsAreClampedToTheField) {
  struct Case {
    int x, y, want_x, want_y;
  };
  // The ranges differ by one: x runs from 0 to 255, y from 1 to 256. A y of 0 would mean row 256,
  // one past the top of the image, so (0, 0) becomes (0, 1).
  const Case cases[] = {{-5, -5, 0, 1}, {0, 0, 0, 1},     {300, 300, 255, 256},
                        {255, 256, 255, 256}, {17, 40, 17, 40}};
  for (const Case& c : cases) {
    const PickCursor got = ClampCursor(c.x, c.y, 256, 256);
    EXPECT_EQ(got.x, c.want_x) << c.x << "," << c.y;
    EXPECT_EQ(got.y, c.want_y) << c.x << "," << c.y;
  }
}

TEST(ColourPickMeasure, NearlyBlackOrWhiteWeighsSaturationAndLightness) {
  struct Case {
    std::uint32_t colour;
    int measure;
  };
  // Lightness decides here, not the lack of colour: mid grey 0x808080 has no saturation either and
  // still gets the hue measure.
  const Case cases[] = {{0x000000, catalog::kMeasureSaturationLightness},
                        {0xFFFFFF, catalog::kMeasureSaturationLightness},
                        {0x080808, catalog::kMeasureSaturationLightness},
                        {0xF8F8F8, catalog::kMeasureSaturationLightness},
                        {0x808080, catalog::kMeasureHue},
                        {0x0000FF, catalog::kMeasureHue}};
  for (const Case& c : cases) EXPECT_EQ(MeasureOfColour(c.colour), c.measure) << c.colour;
}

}  // namespace
}  // namespace view

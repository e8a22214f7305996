// Button-bar pixel operations: where pastes land, the per-channel formulas,
// rectangle bounds and the light spot, with targets keeping their alpha.
#include "imaging/pixel_compositing.h"

#include <vector>

#include <gtest/gtest.h>

#include "imaging/solid_picture.h"

namespace {

// Every pixel of `img` that differs from `c`, as (x, y) pairs.
std::vector<std::pair<int, int>> Differing(const KitImage& img, KitColor c) {
  // Pixels are collected row by row from y = 0, and left to right within a row; the expected lists
  // must keep that order. Colours are read without alpha, which reports it as 0, so the compared
  // colour gets alpha 0 as well.
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < img.GetHeight(); ++y)
    for (int x = 0; x < img.GetWidth(); ++x)
      if (!(img.GetPixelColor(x, y, false) == KitColor{c.blue, c.green, c.red, 0})) out.emplace_back(x, y);
  return out;
}

}  // namespace

TEST(PixelPaste, CopyLandsBelowTheRowAndSkipsTransparentPixels) {
  KitImage target = SolidPicture(40, 40, KitRgb(0, 0, 0));
  KitImage source = SolidPicture(5, 8, KitRgb(200, 100, 50));
  ASSERT_TRUE(source.AlphaCreate());
  source.AlphaSet(0);
  source.AlphaSet(0, 0, 255);  // only its bottom-left pixel is opaque
  // The given y is the row just above the pasted picture: eight rows at y = 20 fill rows 12 to 19.
  // The source's bottom-left pixel therefore lands at (10, 12).
  CompositeCopy(target, 10, 20, source);
  EXPECT_EQ(Differing(target, KitRgb(0, 0, 0)), (std::vector<std::pair<int, int>>{{10, 12}}));
  EXPECT_EQ(target.GetPixelColor(10, 12, false), KitRgb(200, 100, 50, 0));

  // Without an alpha plane every pixel is opaque: rows y - H .. y - 1.
  KitImage plain = SolidPicture(2, 3, KitRgb(9, 9, 9));
  KitImage t2 = SolidPicture(10, 10, KitRgb(0, 0, 0));
  CompositeCopy(t2, 4, 5, plain);
  EXPECT_EQ(Differing(t2, KitRgb(0, 0, 0)),
            (std::vector<std::pair<int, int>>{{4, 2}, {5, 2}, {4, 3}, {5, 3}, {4, 4}, {5, 4}}));
}

TEST(PixelPaste, ChannelFormulasTruncateAndClamp) {
  struct Case {
    const char* name;
    KitColor target, source;
    // A plain function pointer is enough because the lambdas capture nothing. They paste at y = 1
    // so that a picture one row high lands in row 0.
    void (*paste)(KitImage&, const KitImage&);
    KitColor expected;
  };
  // Results are cut, not rounded: 255 * 0.7 = 178.5 gives 178, 255 * 0.3 = 76.5 gives 76, and 99 *
  // 0.6 = 59.4 gives 59. Values above the range stop at 255, as 200 * 1.5 = 300 does.
  const std::vector<Case> cases = {
      {"blend 0.7 white over black", KitRgb(0, 0, 0), KitRgb(255, 255, 255),
       [](KitImage& t, const KitImage& s) { CompositeBlend(t, 0, 1, s, 0.7); }, KitRgb(178, 178, 178)},
      {"blend 0.7 black over white", KitRgb(255, 255, 255), KitRgb(0, 0, 0),
       [](KitImage& t, const KitImage& s) { CompositeBlend(t, 0, 1, s, 0.7); }, KitRgb(76, 76, 76)},
      {"blend 0 keeps the target", KitRgb(10, 20, 30), KitRgb(200, 200, 200),
       [](KitImage& t, const KitImage& s) { CompositeBlend(t, 0, 1, s, 0.0); }, KitRgb(10, 20, 30)},
      {"scaled 1.5", KitRgb(0, 0, 0), KitRgb(200, 100, 0),
       [](KitImage& t, const KitImage& s) { CompositeScaled(t, 0, 1, s, 1.5); }, KitRgb(255, 150, 0)},
      {"scaled 0.6", KitRgb(0, 0, 0), KitRgb(99, 10, 255),
       [](KitImage& t, const KitImage& s) { CompositeScaled(t, 0, 1, s, 0.6); }, KitRgb(59, 6, 153)},
      {"saturation 0, brightness 0.8 on red", KitRgb(0, 0, 0), KitRgb(255, 0, 0),
       [](KitImage& t, const KitImage& s) { CompositeSatBright(t, 0, 1, s, 0.0, 0.8); },
       KitRgb(102, 102, 102)},  // grey 128 of the kit's lightness, times 0.8
      {"saturation 1, brightness 1 keeps red", KitRgb(0, 0, 0), KitRgb(255, 0, 0),
       [](KitImage& t, const KitImage& s) { CompositeSatBright(t, 0, 1, s, 1.0, 1.0); },
       KitRgb(255, 1, 1)},
      {"saturation above 1 counts as 1", KitRgb(0, 0, 0), KitRgb(255, 0, 0),
       [](KitImage& t, const KitImage& s) { CompositeSatBright(t, 0, 1, s, 3.0, 1.0); },
       KitRgb(255, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KitImage target = SolidPicture(1, 1, c.target);
    ASSERT_TRUE(target.AlphaCreate());
    // An alpha of 77 differs from both fully transparent and fully opaque, so a paste that wrote
    // either of them into the target would be noticed.
    target.AlphaSet(0, 0, 77);
    const KitImage source = SolidPicture(1, 1, c.source);
    c.paste(target, source);
    EXPECT_EQ(target.GetPixelColor(0, 0), (KitColor{c.expected.blue, c.expected.green, c.expected.red, 77}));
  }
}

TEST(PixelPaste, PartlyOutsideTheTargetDrawsTheInsidePart) {
  KitImage target = SolidPicture(4, 4, KitRgb(0, 0, 0));
  const KitImage source = SolidPicture(3, 3, KitRgb(1, 1, 1));
  CompositeCopy(target, -1, 2, source);  // columns -1..1, rows -1..1
  EXPECT_EQ(Differing(target, KitRgb(0, 0, 0)),
            (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
}

TEST(PixelRectangles, BoundsIncluded) {
  const KitColor white = KitRgb(255, 255, 255);
  KitImage one = SolidPicture(10, 10, KitRgb(0, 0, 0));
  // Equal bounds still draw one pixel, since both ends belong to the rectangle.
  DrawRectOutline(one, 3, 5, 3, 5, white);
  EXPECT_EQ(Differing(one, KitRgb(0, 0, 0)), (std::vector<std::pair<int, int>>{{3, 5}}));

  KitImage outline = SolidPicture(10, 10, KitRgb(0, 0, 0));
  DrawRectOutline(outline, 1, 4, 3, 2, white);  // top is the larger y
  EXPECT_EQ(Differing(outline, KitRgb(0, 0, 0)),
            (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 2}, {1, 3}, {3, 3}, {1, 4}, {2, 4}, {3, 4}}));

  KitImage fill = SolidPicture(10, 10, KitRgb(0, 0, 0));
  // The arguments run left, top, right, bottom, with top the larger y: columns 1 to 2 and rows 2
  // to 3 make four pixels.
  FillRectOnImage(fill, 1, 3, 2, 2, white);
  EXPECT_EQ(Differing(fill, KitRgb(0, 0, 0)),
            (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {1, 3}, {2, 3}}));

  KitImage edge = SolidPicture(4, 4, KitRgb(0, 0, 0));
  FillRectOnImage(edge, -5, 100, 100, -5, white);  // clipped, not a crash
  EXPECT_EQ(Differing(edge, white).size(), 0u);
}

TEST(PixelLightSpot, ContrastAroundMidGreyGrowsTowardsTheCentre) {
  KitImage grey = SolidPicture(80, 80, KitRgb(127, 127, 127));
  // The spot scales each channel's distance from 127. At 127 that distance is zero, so with tint
  // factors of 1 no strength can change the picture.
  DrawLightSpot(grey, 20, 60, 60, 20, 1.0, 1.0, 1.0);
  EXPECT_TRUE(Differing(grey, KitRgb(127, 127, 127)).empty());

  KitImage img = SolidPicture(80, 80, KitRgb(137, 137, 137));
  ASSERT_TRUE(img.AlphaCreate());
  // This alpha sits on a pixel whose colour does change, from 137 to 167, so the later check shows
  // that alpha survives an actual write.
  img.AlphaSet(40 + 16, 40, 33);
  DrawLightSpot(img, 20, 60, 60, 20, 1.0, 1.0, 1.0);  // centre (40, 40)
  struct Case { int x, y; int value; };
  // The gain is k = 1024 / (d * d), with d the distance from the centre. At d = 16 it is 4, and at
  // d = 32 it is 1, which makes the rim seamless. Beyond it k would fall below 1 and darken 137 to
  // 136, so pixels there must be skipped. At d = 0 the division has no result, so the centre keeps
  // its colour.
  const std::vector<Case> cases = {
      {40, 40, 137},       // the centre stays
      {56, 40, 167},       // d = 16: (137 - 127) * 4 + 127
      {40, 8, 137},        // d = 32: k = 1
      {72, 40, 137},
      {40 + 33, 40, 137},  // beyond the rim
      {41, 40, 255},       // d = 1: clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(img.GetPixelColor(c.x, c.y).red, c.value);
  }
  EXPECT_EQ(img.AlphaGet(56, 40), 33);

  // Tinted factors lift each channel by its own 127 * f.
  KitImage tint = SolidPicture(80, 80, KitRgb(127, 127, 127));
  DrawLightSpot(tint, 20, 60, 60, 20, 1.0, 0.97, 1.5);
  // With the distance from 127 at zero only the tint remains: 127 * 0.97 = 123.19 gives 123, and
  // 127 * 1.5 = 190.5 gives 190.
  EXPECT_EQ(tint.GetPixelColor(50, 40, false), KitRgb(127, 123, 190, 0));

  // A spot near a corner is clipped at the picture's edge.
  KitImage corner = SolidPicture(10, 10, KitRgb(137, 137, 137));
  DrawLightSpot(corner, -4, 2, 0, -2, 1.0, 1.0, 1.0);  // centre (-2, 0)
  EXPECT_EQ(corner.GetPixelColor(0, 0).red, 255);        // d = 2: k = 256
  // From centre (-2, 0) the squared distance is 11 * 11 + 9 * 9 = 202. The expected value
  // multiplies before dividing: 10240 / 202 = 50 in whole numbers, plus 127 gives 177.
  EXPECT_EQ(corner.GetPixelColor(9, 9).red, (137 - 127) * 1024 / 202 + 127);
}

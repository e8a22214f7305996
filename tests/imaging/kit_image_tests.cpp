// KitImage: pixel layout and access, alpha, resampling against slow references,
// thumbnails, quarter turns, colour reduction, HSL pins, sharpening, saving.
#include "imaging/kit_image.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/temp_folder.h"

namespace {

// A picture whose every pixel differs: r = f(x, y), g, b from a small hash.
KitImage MakeNoise(int w, int h, unsigned seed = 1) {
  KitImage img;
  EXPECT_TRUE(img.Create(w, h));
  unsigned s = seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. The low
      // bits of such a generator repeat after few steps, which is why the channels are taken from
      // bit 8 upwards.
      s = s * 1103515245u + 12345u;
      img.SetPixelColor(x, y, KitRgb((s >> 16) & 255, (s >> 8) & 255, (s >> 24) & 255));
    }
  return img;
}

// Sizes are compared first, because reads outside a picture return black instead of failing. The
// default pixel read includes alpha, so a picture without an alpha plane equals one whose plane is
// fully opaque.
bool SamePixels(const KitImage& a, const KitImage& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (!(a.GetPixelColor(x, y) == b.GetPixelColor(x, y))) return false;
  return true;
}

// Index 0 is blue, 1 green and 2 red, the order of the bytes in a row.
int Channel(KitColor c, int i) { return i == 0 ? c.blue : (i == 1 ? c.green : c.red); }

}  // namespace

TEST(KitImagePixels, BottomLeftOriginAndPaddedBgrRows) {
  KitImage img;
  ASSERT_TRUE(img.Create(5, 3));
  EXPECT_EQ(img.GetBpp(), 24);
  EXPECT_EQ(img.GetEffWidth(), 16u);  // 15 bytes padded to 16
  img.SetPixelColor(0, 0, KitRgb(10, 20, 30));
  img.SetPixelColor(4, 2, KitRgb(40, 50, 60));
  const std::uint8_t* bottom = img.GetBits(0);
  EXPECT_EQ(bottom[0], 30);  // blue first
  EXPECT_EQ(bottom[1], 20);
  EXPECT_EQ(bottom[2], 10);
  // Row 2 lies two strides of 16 bytes after row 0, so rows are stored from the bottom upwards.
  EXPECT_EQ(img.GetBits(2), img.GetBits(0) + 32);
  // Pixel 4 starts at byte 4 x 3 = 12, and its blue value of 60 comes first.
  EXPECT_EQ(img.GetBits(2)[12], 60);
  // Valid rows are 0 to 2; the row just past the top gives null, not an address behind the buffer.
  EXPECT_EQ(img.GetBits(3), nullptr);
  EXPECT_EQ(img.GetPixelColor(4, 2), KitRgb(40, 50, 60));
}

TEST(KitImagePixels, OutsideWritesIgnoredAndReadsBlack) {
  KitImage img;
  ASSERT_TRUE(img.Create(4, 4));
  img.Clear(7);
  struct Case { int x, y; };
  // One step outside each of the four edges, and one point far away in both directions.
  for (const Case c : std::vector<Case>{{-1, 0}, {0, -1}, {4, 0}, {0, 4}, {100, 100}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    img.SetPixelColor(c.x, c.y, KitRgb(255, 255, 255));
    // Alpha is 0 too, unlike an inside pixel of a picture without an alpha plane, which reads as
    // 255.
    EXPECT_EQ(img.GetPixelColor(c.x, c.y), (KitColor{0, 0, 0, 0}));
  }
  // A row here is 12 bytes without padding, so an unchecked write to (4, 0) would land on (0, 1).
  // Reading back the whole picture shows such a spill.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(img.GetPixelColor(x, y, false), (KitColor{7, 7, 7, 0}));
}

TEST(KitImagePixels, AlphaPlaneDefaultsOpaqueAndFollowsFlag) {
  KitImage img;
  ASSERT_TRUE(img.Create(3, 2));
  EXPECT_FALSE(img.AlphaIsValid());
  EXPECT_EQ(img.GetPixelColor(1, 1).alpha, 255);  // no plane: opaque
  // With the third argument false alpha is not looked up and stays 0, which matters when comparing
  // with colours built by KitRgb.
  EXPECT_EQ(img.GetPixelColor(1, 1, false).alpha, 0);
  ASSERT_TRUE(img.AlphaCreate());
  EXPECT_EQ(img.AlphaGet(2, 1), 255);
  img.SetPixelColor(1, 1, KitRgb(1, 2, 3, 40), false);  // alpha untouched
  EXPECT_EQ(img.AlphaGet(1, 1), 255);
  img.SetPixelColor(1, 1, KitRgb(1, 2, 3, 40), true);
  EXPECT_EQ(img.GetPixelColor(1, 1), KitRgb(1, 2, 3, 40));
  // The one-argument form fills the whole plane. After AlphaDelete the same pixel reads 255 again,
  // so the zeros do not outlive the plane.
  img.AlphaSet(0);
  EXPECT_EQ(img.AlphaGet(0, 0), 0);
  img.AlphaDelete();
  EXPECT_EQ(img.AlphaGet(0, 0), 255);
}

TEST(KitImagePixels, GreyValueUsesTheKitWeights) {
  struct Case { KitColor c; int grey; };
  const std::vector<Case> cases = {
      {KitRgb(255, 255, 255), 255},
      {KitRgb(255, 0, 0), 76},
      {KitRgb(0, 255, 0), 149},
      {KitRgb(0, 0, 255), 29},
      {KitRgb(0, 0, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.c.red) << "," << int(c.c.green) << "," << int(c.c.blue));
    // The weights add up to 1024, so the shift by 10 keeps white at 255. Fractions are cut, not
    // rounded: pure green is 601 x 255 / 1024 = 149.66, giving 149.
    EXPECT_EQ(KitImage::GrayValue(c.c), (306 * c.c.red + 601 * c.c.green + 117 * c.c.blue) >> 10);
    EXPECT_EQ(KitImage::GrayValue(c.c), c.grey);
  }
}

TEST(KitImageShape, CreateRefusesSizesOutOfRange) {
  KitImage img;
  EXPECT_FALSE(img.Create(0, 10));
  EXPECT_FALSE(img.Create(10, -1));
  EXPECT_FALSE(img.Create(70000, 1));
  // The product is 3,600,000,000, more than a 32-bit int holds, so a pixel count taken in int
  // would overflow before it could be compared.
  EXPECT_FALSE(img.Create(60000, 60000));  // above the pixel cap
  // Refused calls on a fresh object leave it empty, with a depth of 0 and no pixel memory.
  EXPECT_FALSE(img.IsValid());
  EXPECT_EQ(img.GetBpp(), 0);
  EXPECT_EQ(img.GetBits(), nullptr);
}

TEST(KitImageShape, CropTakesWindowRowsFromTheTop) {
  KitImage img = MakeNoise(6, 5);
  ASSERT_TRUE(img.AlphaCreate());
  // Marks the pixel that becomes (1, 1) of the crop, to show that alpha is cut with the same
  // offsets as the colours.
  img.AlphaSet(2, 3, 9);
  KitImage face;
  // Columns 1..3, rows 1..2 counted from the top = kit rows 2..3.
  ASSERT_TRUE(img.Crop(1, 1, 4, 3, &face));
  ASSERT_EQ(face.GetWidth(), 3);
  ASSERT_EQ(face.GetHeight(), 2);
  // Right and bottom are exclusive. Bottom 3 in a height of 5 makes kit row 5 - 3 = 2 the lowest
  // row of the result, hence y + 2.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(face.GetPixelColor(x, y), img.GetPixelColor(x + 1, y + 2));
  EXPECT_EQ(face.AlphaGet(1, 1), 9);
  // Left equals right, so no column remains. A window that is merely too large is clipped instead,
  // and without a destination the crop replaces the picture itself.
  EXPECT_FALSE(img.Crop(3, 0, 3, 5, &face));  // empty
  EXPECT_TRUE(img.Crop(-5, -5, 50, 50));      // clipped to the whole
  EXPECT_EQ(img.GetWidth(), 6);
}

TEST(KitImageShape, CopyPixelsOnlyKeepsJpegSettingsAndMarkers) {
  KitImage jpeg;
  jpeg.SetJpegMarkers({{0xE1, {1, 2, 3}}});
  jpeg.SetJpegQuality(55);
  jpeg.SetJpegScale(4);
  KitImage edited = MakeNoise(7, 3);
  // The source has no markers and its settings were never touched, so the checks below fail if
  // Copy takes more than pixels.
  ASSERT_TRUE(jpeg.Copy(edited));
  EXPECT_TRUE(SamePixels(jpeg, edited));
  EXPECT_EQ(jpeg.GetJpegMarkers().size(), 1u);
  EXPECT_EQ(jpeg.GetJpegQuality(), 55);
  EXPECT_EQ(jpeg.GetJpegScale(), 4);

  KitImage copy(jpeg);  // a copy takes the settings along
  EXPECT_EQ(copy.GetJpegScale(), 4);
  // An unsupported scale is ignored and the old value stays, while a quality that is too high is
  // clamped to 100.
  copy.SetJpegScale(3);  // refused
  copy.SetJpegScale(0);
  EXPECT_EQ(copy.GetJpegScale(), 4);
  copy.SetJpegQuality(500);
  EXPECT_EQ(copy.GetJpegQuality(), 100);
}

// ---- Resampling ---------------------------------------------------------------

TEST(KitImageResample, NearestPicksTheCoveringPixel) {
  // Red holds 1 + x + 2y, so each output pixel tells which source pixel it came from.
  KitImage img;
  ASSERT_TRUE(img.Create(2, 2));
  img.SetPixelColor(0, 0, KitRgb(1, 0, 0));
  img.SetPixelColor(1, 0, KitRgb(2, 0, 0));
  img.SetPixelColor(0, 1, KitRgb(3, 0, 0));
  img.SetPixelColor(1, 1, KitRgb(4, 0, 0));
  KitImage big;
  ASSERT_TRUE(img.Resample(4, 6, KitImage::kResampleNearest, &big));
  ASSERT_EQ(big.GetWidth(), 4);
  ASSERT_EQ(big.GetHeight(), 6);
  // Doubling the width and tripling the height gives each source pixel a block of 2 x 3. Output
  // (3, 4) comes from source (1, 1), which holds 4.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(big.GetPixelColor(x, y).red, 1 + (x / 2) + 2 * (y / 3)) << x << "," << y;
  EXPECT_EQ(img.GetWidth(), 2);  // the source stays with a destination

  KitImage noise = MakeNoise(9, 9);
  KitImage small = noise;
  ASSERT_TRUE(small.Resample(3, 3, KitImage::kResampleNearest));
  // Shrinking by 3 takes the middle of each 3 x 3 block: the centre of output 0 lies at 0.5 x 3 =
  // 1.5, inside source pixel 1.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(small.GetPixelColor(x, y), noise.GetPixelColor(3 * x + 1, 3 * y + 1));
}

// A slow area average: every output pixel is the mean of the source area it covers.
static double AreaReference(const KitImage& src, int dw, int dh, int ox, int oy, int ch) {
  // Source pixels per output pixel, usually a fraction. From 37 to 10 columns it is 3.7, so output
  // 0 takes columns 0 to 2 whole and 0.7 of column 3.
  const double sx = double(src.GetWidth()) / dw, sy = double(src.GetHeight()) / dh;
  double sum = 0, area = 0;
  for (int y = 0; y < src.GetHeight(); ++y)
    for (int x = 0; x < src.GetWidth(); ++x) {
      // The overlap of source column x with the output column's span. Columns that do not touch
      // give a negative length, which is raised to 0 and so adds nothing.
      const double cx = std::max(0.0, std::min(x + 1.0, (ox + 1) * sx) - std::max(double(x), ox * sx));
      const double cy = std::max(0.0, std::min(y + 1.0, (oy + 1) * sy) - std::max(double(y), oy * sy));
      sum += cx * cy * Channel(src.GetPixelColor(x, y), ch);
      area += cx * cy;
    }
  // Dividing by the weights actually summed keeps rounding in the overlaps from shifting the mean.
  return sum / area;
}

TEST(KitImageResample, SmoothShrinkAveragesTheCoveredArea) {
  struct Case { int sw, sh, dw, dh; };
  // A whole ratio, fractional ratios on both axes, a height that does not change, and very unequal
  // ratios for the two axes.
  const std::vector<Case> cases = {{8, 8, 2, 2}, {37, 23, 10, 7}, {100, 3, 7, 3}, {5, 40, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh);
    const KitImage src = MakeNoise(c.sw, c.sh, 7);
    KitImage out;
    // Resample is not const because it replaces the object's own pixels when no destination is
    // given. Here the result goes to out, and src must stay as it was for the reference.
    ASSERT_TRUE(const_cast<KitImage&>(src).Resample(c.dw, c.dh, KitImage::kResampleSmooth, &out));
    for (int y = 0; y < c.dh; ++y)
      for (int x = 0; x < c.dw; ++x)
        for (int ch = 0; ch < 3; ++ch)
          EXPECT_NEAR(Channel(out.GetPixelColor(x, y), ch), AreaReference(src, c.dw, c.dh, x, y, ch), 1.01)
              << x << "," << y << " channel " << ch;
  }
}

TEST(KitImageResample, SmoothEnlargeIsBilinearBetweenCentres) {
  KitImage img;
  ASSERT_TRUE(img.Create(2, 1));
  img.SetPixelColor(0, 0, KitRgb(0, 0, 0));
  img.SetPixelColor(1, 0, KitRgb(200, 0, 0));
  ASSERT_TRUE(img.Resample(8, 1, KitImage::kResampleSmooth));
  // Output centres at source positions -0.375, -0.125, 0.125, ... 1.375.
  const int expected[8] = {0, 0, 25, 75, 125, 175, 200, 200};
  // Output 3 lies at 3.5 / 4 - 0.5 = 0.375, so it is 0.375 x 200 = 75. Positions below 0 or above
  // 1 take the edge pixel instead of extrapolating.
  for (int x = 0; x < 8; ++x) EXPECT_NEAR(img.GetPixelColor(x, 0).red, expected[x], 1) << x;
}

TEST(KitImageResample, EveryModeKeepsFlatColourAndLinearRamps) {
  for (int mode : {KitImage::kResampleSmooth, KitImage::kResampleNearest, KitImage::kResampleCubic}) {
    // Relative to 20 x 16 these are a mild shrink, an enlargement and a strong shrink, so each
    // mode runs in both directions.
    for (auto [dw, dh] : std::vector<std::pair<int, int>>{{13, 9}, {64, 40}, {3, 2}}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " to " << dw << "x" << dh);
      KitImage flat;
      ASSERT_TRUE(flat.Create(20, 16));
      flat.Clear(0);
      // Filter weights that do not add up to one would shift these values. The comparison is
      // exact, and 255 also shows a sum that goes over the top of a byte.
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) flat.SetPixelColor(x, y, KitRgb(200, 17, 255));
      ASSERT_TRUE(flat.Resample(dw, dh, mode));
      for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) ASSERT_EQ(flat.GetPixelColor(x, y), KitRgb(200, 17, 255));
    }
  }
  // Cubic on a horizontal ramp: interior samples stay on the ramp (Catmull-Rom
  // reproduces straight lines); the picture does not ring.
  KitImage ramp;
  ASSERT_TRUE(ramp.Create(16, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 16; ++x) ramp.SetPixelColor(x, y, KitRgb(x * 16, 0, 0));
  ASSERT_TRUE(ramp.Resample(32, 2, KitImage::kResampleCubic));
  // The cubic filter reads two source pixels on each side. Output 4 lies at source 1.75 and uses 0
  // to 3, output 27 at 13.25 and uses 12 to 15, so no repeated edge pixel bends the ramp.
  for (int x = 4; x < 28; ++x) {
    const double at = (x + 0.5) / 2 - 0.5;
    EXPECT_NEAR(ramp.GetPixelColor(x, 0).red, at * 16, 1.01) << x;
  }
}

TEST(KitImageResample, CubicMatchesASlowReference) {
  const KitImage src = MakeNoise(9, 7, 3);
  const int dw = 20, dh = 11;
  KitImage out;
  ASSERT_TRUE(const_cast<KitImage&>(src).Resample(dw, dh, KitImage::kResampleCubic, &out));
  // The Catmull-Rom kernel: 1 at distance 0, 0 at distances 1 and 2, and negative between them.
  // The negative part can push sums outside 0 to 255, which is why the expected value is clamped.
  auto kernel = [](double t) {
    t = std::fabs(t);
    if (t < 1) return 1.5 * t * t * t - 2.5 * t * t + 1;
    if (t < 2) return -0.5 * t * t * t + 2.5 * t * t - 4 * t + 2;
    return 0.0;
  };
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      const double cx = (x + 0.5) * 9 / dw - 0.5, cy = (y + 0.5) * 7 / dh - 0.5;
      for (int ch = 0; ch < 3; ++ch) {
        double sum = 0;
        // The ranges reach past the picture on purpose. Centres run from about -0.28 to 8.28
        // across and -0.18 to 6.18 down, and the kernel reaches 2 further, so no weight is missed.
        for (int j = -3; j <= 10; ++j)
          for (int i = -3; i <= 12; ++i) {
            const double w = kernel(i - cx) * kernel(j - cy);
            if (w == 0) continue;
            // Positions outside repeat the nearest edge pixel; dropping them would leave weights
            // that no longer add up to one.
            const int sx = std::clamp(i, 0, 8), sy = std::clamp(j, 0, 6);
            sum += w * Channel(src.GetPixelColor(sx, sy), ch);
          }
        EXPECT_NEAR(Channel(out.GetPixelColor(x, y), ch), std::clamp(sum, 0.0, 255.0), 2.01)
            << x << "," << y;
      }
    }
}

TEST(KitImageResample, AlphaIsScaledAlongAndBadSizesRefused) {
  KitImage img = MakeNoise(4, 4);
  ASSERT_TRUE(img.AlphaCreate());
  // Clears the left column, and the next line adds (1, 0). At double size, output (0, 7) comes
  // from (0, 3), (3, 0) from (1, 0), and (7, 7) from the opaque (3, 3).
  for (int y = 0; y < 4; ++y) img.AlphaSet(0, y, 0);
  img.AlphaSet(1, 0, 0);
  KitImage out;
  ASSERT_TRUE(img.Resample(8, 8, KitImage::kResampleNearest, &out));
  ASSERT_TRUE(out.AlphaIsValid());
  EXPECT_EQ(out.AlphaGet(0, 7), 0);
  EXPECT_EQ(out.AlphaGet(3, 0), 0);
  EXPECT_EQ(out.AlphaGet(7, 7), 255);
  // A refused size must leave the picture as it was, so the width is still 4 afterwards.
  EXPECT_FALSE(img.Resample(0, 5));
  EXPECT_FALSE(img.Resample(5, 100000));
  EXPECT_EQ(img.GetWidth(), 4);
  KitImage empty;
  EXPECT_FALSE(empty.Resample(5, 5));
}

// ---- Thumbnails -----------------------------------------------------------------

TEST(KitImageThumbnail, FitsShrinkingOnlyAndCentresOnTheBackground) {
  struct Case {
    int w, h, box_w, box_h;
    int inner_x, inner_y, inner_w, inner_h;  // where the picture lands
  };
  // The tighter side sets the scale: 400 x 200 in a box of 100 shrinks by 4 to 100 x 50 and starts
  // at (100 - 50) / 2 = 25. An odd remainder is cut, so (10 - 1) / 2 gives 4, counted from the
  // bottom row.
  const std::vector<Case> cases = {
      {400, 200, 100, 100, 0, 25, 100, 50},
      {200, 400, 100, 100, 25, 0, 50, 100},
      {20, 10, 100, 100, 40, 45, 20, 10},  // small pictures are not enlarged
      {300, 300, 120, 60, 30, 0, 60, 60},
      {1000, 1, 10, 10, 0, 4, 10, 1},       // never thinner than one pixel
  };
  const KitColor bg = KitRgb(9, 99, 199);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.box_w << "x" << c.box_h);
    KitImage img;
    ASSERT_TRUE(img.Create(c.w, c.h));
    // A single flat colour comes through averaging unchanged, so the comparison can be exact right
    // up to the picture's border.
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) img.SetPixelColor(x, y, KitRgb(250, 250, 250));
    KitImage thumb;
    ASSERT_TRUE(img.Thumbnail(c.box_w, c.box_h, bg, &thumb));
    ASSERT_EQ(thumb.GetWidth(), c.box_w);
    ASSERT_EQ(thumb.GetHeight(), c.box_h);
    for (int y = 0; y < c.box_h; ++y)
      for (int x = 0; x < c.box_w; ++x) {
        const bool inside = x >= c.inner_x && x < c.inner_x + c.inner_w && y >= c.inner_y &&
                            y < c.inner_y + c.inner_h;
        // Alpha is left out of the read and comes back as 0, so both expected colours are built
        // with alpha 0.
        ASSERT_EQ(thumb.GetPixelColor(x, y, false), inside ? KitRgb(250, 250, 250, 0) : KitRgb(9, 99, 199, 0))
            << x << "," << y;
      }
    EXPECT_EQ(img.GetWidth(), c.w);
  }
}

// ---- Quarter turns ------------------------------------------------------------

TEST(KitImageRotate, QuarterTurnsMoveCornersAndCompose) {
  KitImage img = MakeNoise(5, 3);
  ASSERT_TRUE(img.AlphaCreate());
  // With the origin at the bottom left, the top row is 2. The odd alpha value makes the corner
  // recognisable and shows that the alpha plane turns with the colours.
  img.AlphaSet(0, 2, 11);  // top-left
  const KitColor top_left = img.GetPixelColor(0, 2);
  KitImage right;
  ASSERT_TRUE(img.RotateRight(&right));
  ASSERT_EQ(right.GetWidth(), 3);
  ASSERT_EQ(right.GetHeight(), 5);
  EXPECT_EQ(right.GetPixelColor(2, 4), top_left);  // clockwise: top-left goes top-right
  KitImage left;
  ASSERT_TRUE(img.RotateLeft(&left));
  EXPECT_EQ(left.GetPixelColor(0, 0), top_left);  // anticlockwise: to bottom-left

  // Two turns either way make the same half turn, which maps (x, y) to (4 - x, 2 - y). The picture
  // is not square, so each step also has to swap width and height.
  KitImage twice = img;
  ASSERT_TRUE(twice.RotateRight());
  ASSERT_TRUE(twice.RotateRight());
  KitImage twice_left = img;
  ASSERT_TRUE(twice_left.RotateLeft());
  ASSERT_TRUE(twice_left.RotateLeft());
  EXPECT_TRUE(SamePixels(twice, twice_left));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(twice.GetPixelColor(x, y), img.GetPixelColor(4 - x, 2 - y));

  KitImage four = img;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(four.RotateRight());
  EXPECT_TRUE(SamePixels(four, img));
  KitImage there_and_back = img;
  ASSERT_TRUE(there_and_back.RotateLeft());
  ASSERT_TRUE(there_and_back.RotateRight());
  EXPECT_TRUE(SamePixels(there_and_back, img));
}

// ---- Colour reduction ------------------------------------------------------------

TEST(KitImageDecreaseBpp, GivesAtMost256ColoursCloseToTheOriginal) {
  // Smooth gradients: the case where error diffusion matters.
  KitImage img;
  ASSERT_TRUE(img.Create(64, 48));
  // The ranges fit a byte without wrapping: red reaches 252, green 235, and blue runs from 81 to
  // 191.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) img.SetPixelColor(x, y, KitRgb(x * 4, y * 5, 128 + x - y));
  for (bool diffuse : {true, false}) {
    SCOPED_TRACE(diffuse ? "diffusion" : "nearest");
    KitImage reduced = img;
    ASSERT_TRUE(reduced.DecreaseBpp(8, diffuse));
    EXPECT_EQ(reduced.GetBpp(), 8);
    const codecs::Raster& r = reduced.GetRaster();
    ASSERT_LE(r.palette.size(), 256u);
    ASSERT_EQ(r.indices.size(), r.IndexStride() * 48);
    std::set<std::uint32_t> colours;
    double sum_in[3] = {0, 0, 0}, sum_out[3] = {0, 0, 0};
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const KitColor c = reduced.GetPixelColor(x, y, false);
        // Rows of indices are IndexStride() apart, which need not equal the width, so the offset
        // is built from the stride.
        const std::uint32_t entry = r.palette[r.indices[r.IndexStride() * y + x]];
        ASSERT_EQ(entry & 0xFFFFFF, c.blue | (c.green << 8) | (c.red << 16u));  // rows agree with indices
        colours.insert(entry);
        const KitColor o = img.GetPixelColor(x, y, false);
        int dist = 0;
        for (int ch = 0; ch < 3; ++ch) {
          dist += (Channel(c, ch) - Channel(o, ch)) * (Channel(c, ch) - Channel(o, ch));
          sum_in[ch] += Channel(o, ch);
          sum_out[ch] += Channel(c, ch);
        }
        if (!diffuse) {
          // The colour cube has six levels a channel, 51 apart, so a value is at most 25.5 from
          // the nearest level; 26 squared over three channels bounds the distance. Diffusion may
          // pick farther colours, so it is exempt.
          EXPECT_LE(dist, 3 * 26 * 26);  // never farther than the nearest cube colour
        }
      }
    EXPECT_LE(colours.size(), 256u);
    if (diffuse) {  // diffusion keeps the average colour
      // Diffusion passes each pixel's error on to its neighbours, so over 3072 pixels the errors
      // nearly cancel, even where single pixels are far off.
      for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(sum_out[ch] / (64 * 48), sum_in[ch] / (64 * 48), 1.5);
    }
  }
  KitImage reduced = img;
  ASSERT_TRUE(reduced.DecreaseBpp(8));
  reduced.SetPixelColor(0, 0, KitRgb(255, 0, 0));  // stays on the palette
  // Pure red is level 5 of 0 to 5 in red and level 0 in the others. Red steps by 6 x 6 = 36
  // entries, so the index is 180.
  EXPECT_EQ(reduced.GetRaster().indices[0], 5 * 36);
  ASSERT_TRUE(reduced.IncreaseBpp(24));
  EXPECT_EQ(reduced.GetBpp(), 24);
  EXPECT_TRUE(reduced.GetRaster().palette.empty());
  // By now the picture is back at 24 bits. Reducing to 4 bits and increasing to 32 are both
  // refused.
  EXPECT_FALSE(reduced.DecreaseBpp(4));
  EXPECT_FALSE(reduced.IncreaseBpp(32));
}

TEST(KitImageDecreaseBpp, GreysStayGreyAndExactPaletteColoursStay) {
  KitImage img;
  ASSERT_TRUE(img.Create(256, 1));
  for (int x = 0; x < 256; ++x) img.SetPixelColor(x, 0, KitRgb(x, x, x));
  ASSERT_TRUE(img.DecreaseBpp(8, false));
  for (int x = 0; x < 256; ++x) {
    const KitColor c = img.GetPixelColor(x, 0, false);
    EXPECT_EQ(c.red, c.green);
    EXPECT_EQ(c.green, c.blue);
    // With 46 levels evenly spread the step is 255 / 45 = 5.67, so the nearest is at most 2.83
    // away. The six greys of the colour cube alone would miss by up to 25.
    EXPECT_LE(std::abs(c.red - x), 3) << x;  // 46 grey levels
  }
}

// ---- HSL ----------------------------------------------------------------------

TEST(KitImageHsl, IntegerConversionPins) {
  struct Case { KitColor rgb; KitHsl hsl; };
  // Hue runs over a byte, so green is at 255 / 3 = 85 and blue at 170. Greys have no hue and get a
  // fixed 170 with saturation 0. For (255, 0, 128) the hue comes to about -21, stored as 256 - 21
  // = 235.
  const std::vector<Case> cases = {
      {KitRgb(255, 0, 0), {0, 255, 128}},      {KitRgb(0, 255, 0), {85, 255, 128}},
      {KitRgb(0, 0, 255), {170, 255, 128}},    {KitRgb(0, 0, 0), {170, 0, 0}},
      {KitRgb(255, 255, 255), {170, 0, 255}},  {KitRgb(128, 128, 128), {170, 0, 128}},
      {KitRgb(255, 0, 128), {235, 255, 128}},  // a negative hue wraps as a byte
      {KitRgb(75, 172, 178), {130, 104, 127}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.rgb.red) << "," << int(c.rgb.green) << "," << int(c.rgb.blue));
    const KitHsl got = KitImage::RGBtoHSL(c.rgb);
    // The casts make a failure print numbers; byte-sized values would be shown as characters.
    EXPECT_EQ(int(got.hue), int(c.hsl.hue));
    EXPECT_EQ(int(got.saturation), int(c.hsl.saturation));
    EXPECT_EQ(int(got.lightness), int(c.hsl.lightness));
  }
}

TEST(KitImageHsl, InverseComesBackClose) {
  const std::vector<KitColor> colours = {KitRgb(255, 0, 0),    KitRgb(0, 255, 0),  KitRgb(0, 0, 255),
                                         KitRgb(75, 172, 178), KitRgb(10, 20, 30), KitRgb(250, 240, 5),
                                         KitRgb(128, 128, 128), KitRgb(0, 0, 0),   KitRgb(255, 255, 255)};
  for (const KitColor c : colours) {
    SCOPED_TRACE(testing::Message() << int(c.red) << "," << int(c.green) << "," << int(c.blue));
    const KitColor back = KitImage::HSLtoRGB(KitImage::RGBtoHSL(c));
    // Hue, saturation and lightness are each rounded to a byte, so the way back may miss by a few
    // levels.
    EXPECT_NEAR(back.red, c.red, 4);
    EXPECT_NEAR(back.green, c.green, 4);
    EXPECT_NEAR(back.blue, c.blue, 4);
  }
  // Without saturation the hue is ignored and lightness goes to all three channels.
  EXPECT_EQ(KitImage::HSLtoRGB({0, 0, 128}), KitRgb(128, 128, 128));
  EXPECT_EQ(KitImage::HSLtoRGB({0, 255, 128}), KitRgb(255, 1, 1));  // 128/255 is just above half
}

// ---- Sharpening ------------------------------------------------------------------

TEST(KitImageUnsharpMask, SteepensEdgesAndRespectsTheThreshold) {
  KitImage img;
  ASSERT_TRUE(img.Create(20, 5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 20; ++x) img.SetPixelColor(x, y, x < 10 ? KitRgb(100, 100, 100) : KitRgb(150, 150, 150));
  KitImage sharp = img;
  ASSERT_TRUE(sharp.UnsharpMask(1.0f, 0.7f, 3));
  EXPECT_LT(sharp.GetPixelColor(9, 2).red, 100);   // undershoot on the dark side
  EXPECT_GT(sharp.GetPixelColor(10, 2).red, 150);  // overshoot on the bright side
  EXPECT_EQ(sharp.GetPixelColor(0, 2).red, 100);   // flat areas stay
  EXPECT_EQ(sharp.GetPixelColor(19, 2).red, 150);
  KitImage untouched = img;
  // The step is 50 high and a blurred value stays between 100 and 150, so no pixel differs from
  // its blur by more than 50.
  ASSERT_TRUE(untouched.UnsharpMask(1.0f, 0.7f, 60));  // no difference exceeds 60
  EXPECT_TRUE(SamePixels(untouched, img));
}

TEST(KitImageUnsharpMask, AnyRadiusBeyondThePictureBlursAlike) {
  // A radius far beyond any picture side blurs to the picture's mean; the
  // kernel's width must not overflow however large the radius is.
  KitImage img;
  ASSERT_TRUE(img.Create(20, 5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 20; ++x) img.SetPixelColor(x, y, x < 10 ? KitRgb(100, 100, 100) : KitRgb(150, 150, 150));
  KitImage wide = img, huge = img;
  ASSERT_TRUE(wide.UnsharpMask(1e5f, 1.0f, 0));
  // A kernel width of some multiples of 1e9 no longer fits an int, while 1e5 does. Both reach far
  // beyond 20 columns, so the results must be identical.
  ASSERT_TRUE(huge.UnsharpMask(1e9f, 1.0f, 0));
  EXPECT_TRUE(SamePixels(wide, huge));
  EXPECT_EQ(huge.GetPixelColor(0, 2).red, 75);  // 100 + (100 - 125)
}

// ---- Decoding, encoding and saving ---------------------------------------------------

TEST(KitImageFiles, BadInputLeavesAnEmptyObject) {
  const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  KitImage img(junk.data(), junk.size(), 0);
  EXPECT_FALSE(img.IsValid());
  // Starts from a valid picture, to show that a failed decode empties the object and does not keep
  // the old pixels.
  img = MakeNoise(3, 3);
  EXPECT_FALSE(img.Decode(junk, codecs::kTypeBmp));
  EXPECT_FALSE(img.IsValid());
  EXPECT_FALSE(img.Decode(nullptr, 0, 0));
  EXPECT_FALSE(img.Load("/nonexistent/folder/x.bmp", 0));
  EXPECT_FALSE(img.IsValid());
  // The buffer starts with a byte in it, so the check shows that a failed Encode clears its
  // output.
  std::vector<std::uint8_t> out = {1};
  EXPECT_FALSE(img.Encode(out, codecs::kTypeBmp));  // empty picture
  EXPECT_TRUE(out.empty());
}

TEST(KitImageFiles, BmpRoundTripThroughSaveAndLoad) {
  TempFolder tmp;
  // Seven pixels take 21 bytes and are padded to 24, so the round trip also covers row padding.
  const KitImage img = MakeNoise(7, 5);
  ASSERT_TRUE(img.Save(tmp / "a.bmp", codecs::kTypeBmp));
  KitImage back;
  ASSERT_TRUE(back.Load(tmp / "a.bmp", 0));  // found by content
  EXPECT_EQ(back.GetType(), codecs::kTypeBmp);
  EXPECT_TRUE(SamePixels(back, img));
  EXPECT_EQ(tmp.Names(), std::vector<std::string>{"a.bmp"});  // no temporary left behind
}

TEST(KitImageFiles, FailedSaveLeavesTheTarget) {
  TempFolder tmp;
  tmp.Write("keep.wmf", "old bytes");
  const KitImage img = MakeNoise(4, 4);
  // The file already exists, so a Save that opened or emptied the target before finding the type
  // unsupported would lose the old bytes.
  EXPECT_FALSE(img.Save(tmp / "keep.wmf", codecs::kTypeWmf));  // not a written type
  EXPECT_EQ(tmp.Read("keep.wmf"), "old bytes");
  KitImage empty;
  tmp.Write("keep.bmp", "old bytes");
  EXPECT_FALSE(empty.Save(tmp / "keep.bmp", codecs::kTypeBmp));
  EXPECT_EQ(tmp.Read("keep.bmp"), "old bytes");
  EXPECT_FALSE(img.Save(tmp / "no/such/folder.bmp", codecs::kTypeBmp));
  // The failed saves leave no temporary file and do not create the missing folders.
  EXPECT_EQ(tmp.Names(), (std::vector<std::string>{"keep.bmp", "keep.wmf"}));
}

TEST(KitImageFiles, EveryWrittenTypeComesBackByContent) {
  struct Case {
    int type;
    bool exact;          // lossless for a colour picture
    bool reduce_first;   // written from the 8-bit palette
  };
  const std::vector<Case> cases = {
      {codecs::kTypeBmp, true, false},   {codecs::kTypePng, true, false},  {codecs::kTypeTiff, true, false},
      {codecs::kTypeTga, true, false},   {codecs::kTypePcx, true, false},  {codecs::kTypeRas, true, false},
      {codecs::kTypePnm, true, false},   {codecs::kTypeGif, true, true},   {codecs::kTypeJpeg, false, false},
      {codecs::kTypeJp2, false, false},  {codecs::kTypeJpc, false, false}, {codecs::kTypeIco, false, false},
      {codecs::kTypePgx, false, false},  {codecs::kTypeWbmp, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    KitImage img = MakeNoise(19, 13, 5);
    if (c.reduce_first) {
      // A GIF holds at most 256 colours, so the picture itself is reduced first, and the
      // comparison below is against the reduced colours.
      ASSERT_TRUE(img.DecreaseBpp(8));
    }
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(img.Encode(bytes, c.type));
    // Type 0 makes the decoder find the format from the bytes, so each written file must be
    // recognisable without a hint.
    KitImage back(bytes.data(), bytes.size(), 0);
    ASSERT_TRUE(back.IsValid());
    EXPECT_EQ(back.GetType(), c.type);
    EXPECT_EQ(back.GetWidth(), 19);
    EXPECT_EQ(back.GetHeight(), 13);
    // Decoding gives 24 bits for every type, even for the palette and black-and-white ones.
    EXPECT_EQ(back.GetBpp(), 24);
    if (c.exact) {
      EXPECT_TRUE(SamePixels(back, img));
    }
  }
}

TEST(KitImageFiles, TypeIsThatOfTheDecoderThatReadIt) {
  // A 10 x 20 wireless bitmap whose first 19 bytes also pass for the header of a
  // run-length TGA (2 x 64, 24 bits) whose first packet runs past the end: the
  // TGA reader is asked first and fails, the WBMP reader succeeds.
  std::vector<std::uint8_t> bytes = {0, 0, 10, 20};
  std::vector<std::uint8_t> rows(40, 0);
  rows[8] = 2;      // TGA width
  rows[10] = 64;    // TGA height
  rows[12] = 24;    // TGA bits per pixel
  // This is byte 18, the first after the TGA header. The packet needs 128 x 3 = 384 bytes, but
  // only 25 follow.
  rows[14] = 0x7F;  // a raw packet of 128 pixels
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  KitImage img(bytes.data(), bytes.size(), 0);
  ASSERT_TRUE(img.IsValid());
  EXPECT_EQ(img.GetWidth(), 10);
  EXPECT_EQ(img.GetHeight(), 20);
  // The failed TGA attempt must leave neither its type nor its 2 x 64 size behind.
  EXPECT_EQ(img.GetType(), codecs::kTypeWbmp);
}

TEST(KitImageFiles, JpegSegmentsAreWrittenBackOnlyWhenAsked) {
  KitImage img = MakeNoise(16, 16);
  const std::vector<std::uint8_t> exif = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42};
  img.SetJpegMarkers({{0xE1, exif}});
  std::vector<std::uint8_t> plain, kept;
  // Encoded before the flag is set, so the same markers are present but must not reach the file.
  ASSERT_TRUE(img.Encode(plain, codecs::kTypeJpeg));
  img.SetKeepJpegMarkers(true);
  ASSERT_TRUE(img.Encode(kept, codecs::kTypeJpeg));
  KitImage a(plain.data(), plain.size(), codecs::kTypeJpeg), b(kept.data(), kept.size(), 0);
  ASSERT_TRUE(a.IsValid());
  ASSERT_TRUE(b.IsValid());
  EXPECT_TRUE(a.GetJpegMarkers().empty());
  ASSERT_EQ(b.GetJpegMarkers().size(), 1u);
  EXPECT_EQ(b.GetJpegMarkers()[0].first, 0xE1);
  EXPECT_EQ(b.GetJpegMarkers()[0].second, exif);
  EXPECT_FALSE(b.GetKeepJpegMarkers());  // decoding does not turn writing back on
}

TEST(KitImageShape, OperationsIntoThemselvesKeepTheObject) {
  KitImage img = MakeNoise(8, 6);
  img.SetJpegMarkers({{0xE1, {1}}});
  // The source is also the destination, so each operation must finish reading the old pixels
  // before it replaces them. The size goes from 8 x 6 to 4 x 3, 3 x 4, 10 x 10 and 5 x 5.
  ASSERT_TRUE(img.Resample(4, 3, KitImage::kResampleSmooth, &img));
  EXPECT_EQ(img.GetWidth(), 4);
  ASSERT_TRUE(img.RotateRight(&img));
  EXPECT_EQ(img.GetWidth(), 3);
  ASSERT_TRUE(img.Thumbnail(10, 10, KitRgb(0, 0, 0), &img));
  ASSERT_TRUE(img.Crop(0, 0, 5, 5, &img));
  EXPECT_EQ(img.GetWidth(), 5);
  // The marker set at the start must survive all four operations, although each one replaces the
  // pixels.
  EXPECT_EQ(img.GetJpegMarkers().size(), 1u);
}

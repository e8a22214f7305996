// Text drawn on a real context and read back: digit glyphs and bitmap-font
// glyphs land pixel for pixel where their raster position and origin put
// them, and a caption shows its bitmap through the caption texture.
#include "imaging/gl/gl_text.h"

#include <gtest/gtest.h>

#include "imaging/digit_glyphs.h"
#include "imaging/gl/glx_test_context.h"

namespace {

constexpr int kSize = 96;

class GlTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl_.Ready()) GTEST_SKIP() << "no GL context";
    // Window pixels as coordinates, y up.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kSize, 0, kSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    gl_.Clear(0, 0, 0);
    glColor3d(1, 1, 1);
  }
  bool Lit(int x, int y) const { return gl_.ReadPixel(x, y)[0] > 128; }
  // Whether the window pixels from (left, bottom) show `rows` (bottom row
  // first, high bit leftmost) of `width` pixels.
  ::testing::AssertionResult Shows(int left, int bottom, int width, int height,
                                   const std::uint8_t* rows) const {
    const int bytes = (width + 7) / 8;
    for (int r = 0; r < height; ++r)
      for (int x = 0; x < width; ++x) {
        const bool ink = (rows[r * bytes + x / 8] >> (7 - x % 8)) & 1;
        if (Lit(left + x, bottom + r) != ink)
          return ::testing::AssertionFailure() << "pixel " << x << "," << r;
      }
    return ::testing::AssertionSuccess();
  }

  GlxTestContext gl_{kSize, kSize};
};

TEST_F(GlTextTest, DigitGlyphsHangFromTheirOriginAndAdvanceSixPixels) {
  const struct {
    const char* name;
    float x_origin, y_origin;
  } kCases[] = {{"origin 0, 0", 0, 0}, {"the list views' origin 0, 11", 0, 11},
                {"the depth label's origin 1, 0", 1, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    gl_.Clear(0, 0, 0);
    glColor3d(1, 1, 1);
    DrawDigitString(20, 50, 0, c.x_origin, c.y_origin, "12");
    const int left = 20 - static_cast<int>(c.x_origin);
    const int bottom = 50 - static_cast<int>(c.y_origin);
    // Six columns: the next glyph starts where the advance puts it.
    EXPECT_TRUE(Shows(left, bottom, 6, 8, DigitGlyphFor('1').data()));
    EXPECT_TRUE(Shows(left + kDigitGlyphAdvance, bottom, 8, 8, DigitGlyphFor('2').data()));
  }
}

TEST_F(GlTextTest, BitmapTextHangsThirteenPixelsBelowAndBreaksLines) {
  CBitmapFont font;
  if (!font.Build(false)) GTEST_SKIP() << "no Japanese monospace font installed";
  DrawBitmapText(font, LayoutText("ab\r\ncd"), 10, 60, 0);
  // Each glyph's bitmap starts 3 pixels right of its pen and 13 below it.
  const struct {
    char32_t code;
    int pen_x, pen_y;
  } kGlyphs[] = {{U'a', 10, 60}, {U'b', 16, 60}, {U'c', 10, 48}, {U'd', 16, 48}};
  for (const auto& g : kGlyphs) {
    SCOPED_TRACE(static_cast<char>(g.code));
    const BitmapGlyph* glyph = font.Glyph(g.code);
    ASSERT_NE(glyph, nullptr);
    EXPECT_TRUE(Shows(g.pen_x + 3, g.pen_y - 13, glyph->m_Width, 12, glyph->m_Rows.data()));
  }
}

TEST_F(GlTextTest, BitmapTextBeforeTheFontIsBuiltDrawsNothing) {
  CBitmapFont font;
  DrawBitmapText(font, LayoutText("abc"), 10, 60, 0);
  const std::vector<std::uint8_t> pixels = gl_.ReadAll();
  for (std::size_t i = 0; i < pixels.size(); i += 4) ASSERT_EQ(pixels[i], 0) << i;
}

TEST_F(GlTextTest, CaptionShowsItsBitmapThroughTheTexture) {
  CTextBitmap bitmap;
  bitmap.SetSize(64, 32);
  ASSERT_TRUE(bitmap.Allocate());
  if (bitmap.RenderText("H") == nullptr) GTEST_SKIP() << "no caption face installed";
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  // The unit quad scaled to the bitmap's pixels, its top left at (0, 32).
  glTranslated(0, 32, 0);
  glScaled(64, 32, 1);
  ASSERT_TRUE(DrawCaption(bitmap, texture, "H", CaptionFace::kLatin));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  // The text quad is raised by 0.08 of the height over its shadow; compare
  // pixel centres well inside strokes and background with the bitmap there.
  const std::uint8_t* buffer = bitmap.Buffer();
  int bright = 0, matched = 0, compared = 0;
  for (int row = 4; row < 24; ++row)
    for (int x = 0; x < 64; ++x) {
      const int value = buffer[(row * 64 + x) * 4 + 3];
      if (value != 0 && value != 255) continue;
      const int window_y = 32 - 1 - row + static_cast<int>(0.08 * 32);
      const int shown = gl_.ReadPixel(x, window_y)[0];
      ++compared;
      if ((value == 255) == (shown > 128)) ++matched;
      if (value == 255) ++bright;
    }
  ASSERT_GT(bright, 10);
  EXPECT_GT(matched, compared * 9 / 10);
  glDeleteTextures(1, &texture);
}

TEST_F(GlTextTest, CaptionOfNothingDrawsNothing) {
  CTextBitmap bitmap;
  EXPECT_FALSE(DrawCaption(bitmap, 0, "H", CaptionFace::kLatin)) << "not allocated";
  bitmap.SetSize(16, 16);
  ASSERT_TRUE(bitmap.Allocate());
  EXPECT_FALSE(DrawCaption(bitmap, 0, "", CaptionFace::kLatin));
}

}  // namespace

// The bitmap font rendered from the installed faces: glyph sizes, where the
// ink lies, blanks, and what happens without a font. Font hinting differs
// between versions, so pixels are checked loosely.
#include "imaging/bitmap_font.h"

#include <gtest/gtest.h>

namespace {

int InkCount(const BitmapGlyph& g) {
  int n = 0;
  for (int row = 0; row < 12; ++row)
    for (int x = 0; x < g.m_Width; ++x) n += g.Pixel(x, row) ? 1 : 0;
  return n;
}

// The lowest and highest rows (from the bottom) holding ink; -1 for none.
std::pair<int, int> InkRows(const BitmapGlyph& g) {
  int low = -1, high = -1;
  for (int row = 0; row < 12; ++row) {
    for (int x = 0; x < g.m_Width; ++x) {
      if (!g.Pixel(x, row)) continue;
      if (low < 0) low = row;
      high = row;
    }
  }
  return {low, high};
}

class BitmapFontTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!font_.Build(GetParam())) GTEST_SKIP() << "no Japanese monospace font installed";
  }
  CBitmapFont font_;
};

}  // namespace

TEST_P(BitmapFontTest, GlyphsHaveTheirWidthAndInkInsideTheCell) {
  const struct {
    char32_t code;
    int width;
    int least_ink;
  } kCases[] = {
      {U'A', 6, 8}, {U'g', 6, 8}, {U'0', 6, 8}, {U'漢', 12, 30}, {U'あ', 12, 20}, {U'ｱ', 6, 5},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    const BitmapGlyph* g = font_.Glyph(c.code);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_Width, c.width);
    EXPECT_GE(InkCount(*g), c.least_ink);
    // A narrow glyph's second byte of each row is never used.
    if (c.width == 6) {
      for (int row = 0; row < 12; ++row) EXPECT_EQ(g->m_Rows[static_cast<std::size_t>(row) + 12], 0);
    }
  }
}

TEST_P(BitmapFontTest, RowsAreBottomFirstWithDescendersBelowCapitals) {
  const auto capital = InkRows(*font_.Glyph(U'A'));
  const auto descender = InkRows(*font_.Glyph(U'g'));
  EXPECT_GT(capital.first, 0);  // the baseline sits above the bottom row
  EXPECT_LT(descender.first, capital.first);
  EXPECT_LT(descender.second, capital.second);
}

TEST_P(BitmapFontTest, BlanksForSpacesControlsAndMissingCharacters) {
  for (char32_t code : {U' ', U'\t', U'\x7F', U'\U0010FFFD'}) {
    SCOPED_TRACE(static_cast<int>(code));
    const BitmapGlyph* g = font_.Glyph(code);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(InkCount(*g), 0);
  }
  EXPECT_EQ(font_.Glyph(U'A'), font_.Glyph(U'A'));  // rendered once
}

INSTANTIATE_TEST_SUITE_P(JapaneseAndEnglish, BitmapFontTest, ::testing::Bool());

TEST(BitmapFont, WithoutAFontNothingIsBuiltAndNothingDrawn) {
  CBitmapFont font;
  EXPECT_FALSE(font.IsBuilt());
  EXPECT_EQ(font.Glyph(U'A'), nullptr);
  EXPECT_EQ(FontFace::Open("/nonexistent/font.ttf", 0), nullptr);
  EXPECT_FALSE(font.Build(nullptr, nullptr));
  EXPECT_FALSE(font.IsBuilt());
  EXPECT_EQ(font.Glyph(U'A'), nullptr);
  EXPECT_EQ(font.GlyphWidth(), 6);
  EXPECT_EQ(font.GlyphHeight(), 12);
}

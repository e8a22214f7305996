// The bitmap font's layout rules: widths, line breaks, the clipped and limited
// forms, the measured size and where a malformed text ends.
#include "imaging/bitmap_text_layout.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The characters a layout draws (blanks as ' '), as UTF-32.
std::u32string Drawn(const TextLayout& layout) {
  std::u32string out;
  for (const GlyphPlacement& g : layout.m_Glyphs) out += g.m_Code;
  return out;
}

// Where the raster ends up after the glyphs' moves.
std::pair<int, int> RasterEnd(const TextLayout& layout) {
  // Sums the moves and ignores the stored pen positions, so a test can check the two against each
  // other.
  int x = 0, y = 0;
  for (const GlyphPlacement& g : layout.m_Glyphs) x += g.m_MoveX, y += g.m_MoveY;
  return {x, y};
}

}  // namespace

TEST(BitmapTextLayout, GlyphWidthsFollowJapaneseTextColumns) {
  const struct {
    const char* name;
    char32_t code;
    int width;
  } kCases[] = {
      {"ASCII letter", U'A', 6},      {"space", U' ', 6},
      {"kanji", U'漢', 12},            {"hiragana", U'あ', 12},
      {"full-width A", U'Ａ', 12},     {"half-width katakana", U'ｱ', 6},
      {"Greek in CP932", U'α', 12},    {"circled one in CP932", U'①', 12},
      {"Latin e acute", U'é', 6},      {"Hangul, not in CP932", U'한', 12},
      {"emoji", U'\U0001F600', 12},    {"combining accent", U'\u0301', 6},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GlyphWidth(c.code), c.width);
  }
}

// A CR LF pair must count as one break, which is why all three texts share the same expectations.
// The break is itself a glyph, drawn as a blank: at pen x 12 it moves by -12, back to the line's
// start, and one 12-unit line down.
TEST(BitmapTextLayout, EachKindOfLineBreakGoesDownOneLineToTheSameX) {
  for (const char* text : {"ab\r\ncd", "ab\ncd", "ab\rcd"}) {
    SCOPED_TRACE(text);
    const TextLayout layout = LayoutText(text);
    ASSERT_EQ(Drawn(layout), U"ab cd");
    const GlyphPlacement& brk = layout.m_Glyphs[2];
    EXPECT_EQ(brk.m_MoveX, -12);
    EXPECT_EQ(brk.m_MoveY, -12);
    EXPECT_EQ(layout.m_Glyphs[3].m_PenX, 0);
    EXPECT_EQ(layout.m_Glyphs[3].m_PenY, -12);
    EXPECT_EQ(layout.m_Glyphs[4].m_PenX, 6);
    EXPECT_EQ(RasterEnd(layout), std::make_pair(12, -12));
    const TextExtent size = MeasureText(text);
    // Two characters of 6 plus 6 give 18; two lines of 12 plus 2 give 26.
    EXPECT_EQ(size.m_Width, 18);
    EXPECT_EQ(size.m_Height, 26);
  }
}

// The width is that of the widest line plus 6, and the height is 12 for each line plus 2. For the
// three-line case, 4 * 6 + 6 = 30 and 3 * 12 + 2 = 38. A break at the end still opens a line, so
// "ab\n" is as high as two lines, and an empty text measures as one.
TEST(BitmapTextLayout, MeasureCountsWidestLineAndEveryBreak) {
  const struct {
    const char* text;
    int width;
    int height;
  } kCases[] = {
      {"", 6, 14},
      {"abc", 24, 14},
      {"a\r\nabcd\r\nab", 30, 38},
      {"a\n\nb", 12, 38},       // an empty line counts, as it is drawn
      {"a\r\n\r\nb", 12, 38},
      {"漢字ab", 42, 14},
      {"ab\n", 18, 26},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const TextExtent size = MeasureText(c.text);
    EXPECT_EQ(size.m_Width, c.width);
    EXPECT_EQ(size.m_Height, c.height);
  }
}

TEST(BitmapTextLayout, WideCharactersAdvanceTwelve) {
  const TextLayout layout = LayoutText("漢ｱa");
  ASSERT_EQ(layout.m_Glyphs.size(), 3u);
  EXPECT_EQ(layout.m_Glyphs[0].m_MoveX, 12);
  EXPECT_EQ(layout.m_Glyphs[1].m_PenX, 12);
  EXPECT_EQ(layout.m_Glyphs[2].m_PenX, 18);
  EXPECT_FALSE(layout.m_PositionEach);
}

// Layout keeps what came before the bad sequence and drops everything after it, even valid
// letters. The zero-byte case passes its length, as the string would otherwise end at the zero
// before reaching the layout. Some literals are split so that a following letter is not read as
// part of the hex escape.
TEST(BitmapTextLayout, MalformedOrZeroEndsTheText) {
  const struct {
    const char* name;
    std::string text;
    std::u32string drawn;
  } kCases[] = {
      {"truncated lead", std::string("ab\xE6\xBC"), U"ab"},
      {"lone continuation", std::string("ab\x80" "cd"), U"ab"},
      {"overlong slash", std::string("a\xC0\xAF" "b"), U"a"},
      {"surrogate", std::string("a\xED\xA0\x80" "b"), U"a"},
      {"beyond U+10FFFF", std::string("a\xF4\x90\x80\x80" "b"), U"a"},
      {"zero byte", std::string("ab\0cd", 5), U"ab"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Drawn(LayoutText(c.text)), c.drawn);
    // Holds because every character drawn in these cases is 6 wide; a wide one would need 12.
    EXPECT_EQ(MeasureText(c.text).m_Width, static_cast<int>(c.drawn.size()) * 6 + 6);
  }
}

TEST(BitmapTextLayout, ClippedBlanksCharactersFromTheLimitOnEachLine) {
  const TextLayout ten = LayoutTextClipped("0123456789", 30);
  // Characters start at 0, 6, 12, 18 and 24; the next would start at 30, the limit itself, and
  // turns blank. Blanks still advance, so the raster ends at 10 * 6 = 60.
  EXPECT_EQ(Drawn(ten), U"01234     ");
  EXPECT_EQ(RasterEnd(ten).first, 60);

  // A wide character starting before the limit is drawn whole; the limit
  // counts again from the start of the next line.
  EXPECT_EQ(Drawn(LayoutTextClipped("ab漢c\nabcd", 18)), U"ab漢  abc ");
  EXPECT_EQ(Drawn(LayoutTextClipped("abc", 0)), U"   ");
}

// A character is placed while its start is at most the limit less 12. With 100 and 160 the last
// start allowed is 148, which is 100 + 8 * 6, hence nine. A limit of 111 allows only 99, below the
// start, so nothing is placed; 112 allows exactly 100. Wide characters start at 0, 12 and 24, and
// 36 is past 28.
TEST(BitmapTextLayout, LimitedStopsBeforeTheRightLimitLessTwelve) {
  const struct {
    const char* name;
    const char* text;
    double x;
    double limit;
    std::size_t count;
  } kCases[] = {
      {"nine narrow from 100 to 160", "abcdefghijklmnop", 100, 160, 9},
      {"limit reached at once", "abc", 100, 111, 0},
      {"exactly at limit - 12", "abc", 100, 112, 1},
      {"wide characters", "漢字漢字漢字", 0, 40, 3},
      {"short text", "ab", 0, 1000, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TextLayout layout = LayoutTextLimited(c.text, c.x, c.limit);
    EXPECT_TRUE(layout.m_PositionEach);
    ASSERT_EQ(layout.m_Glyphs.size(), c.count);
    // Compares neighbours only, so it holds whether or not the pen positions include the starting
    // x.
    for (std::size_t i = 1; i < layout.m_Glyphs.size(); ++i) {
      EXPECT_EQ(layout.m_Glyphs[i].m_PenX,
                layout.m_Glyphs[i - 1].m_PenX + layout.m_Glyphs[i - 1].m_Width);
    }
  }
}

// Bitmap-font layout. Widths of characters beyond ASCII come from the CP932
// table of iconv (cached a character at a time, per thread) and, for what it
// lacks, from the East Asian wide ranges.
#include "imaging/bitmap_text_layout.h"

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

bool IsLineBreak(char32_t c) { return c == U'\r' || c == U'\n'; }

// The East Asian wide and full-width blocks (Unicode's W and F classes, as
// ranges), for characters without a CP932 code.
bool IsEastAsianWide(char32_t c) {
  // Both ends are inclusive. The gap between 0x303E and 0x3041 leaves out U+303F, a half-width
  // character.
  static constexpr struct {
    char32_t from, to;
  } kWide[] = {
      {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
      {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},
      {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
      {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
  };
  for (const auto& r : kWide) {
    if (c >= r.from && c <= r.to) return true;
  }
  return false;
}

// The bytes of `code` in CP932, 0 when it has none.
int Cp932Length(char32_t code) {
  struct Converter {
    iconv_t cd = iconv_open("CP932", "UTF-32LE");
    ~Converter() {
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
  };
  // One converter per thread, because an iconv descriptor carries state and cannot be shared by
  // concurrent calls.
  thread_local Converter conv;
  if (conv.cd == reinterpret_cast<iconv_t>(-1)) return 0;
  // Least significant byte first, as UTF-32LE asks: U+3042 becomes 42 30 00 00.
  char in[4] = {static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF),
                static_cast<char>((code >> 16) & 0xFF), static_cast<char>((code >> 24) & 0xFF)};
  char out[8];
  char* in_ptr = in;
  char* out_ptr = out;
  std::size_t in_left = sizeof in;
  std::size_t out_left = sizeof out;
  // An earlier failed conversion must not affect this one.
  iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
  if (iconv(conv.cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) return 0;
  return static_cast<int>(out_ptr - out);
}

// Lays out `text` line by line; `clip_limit` below 0 means no clipping.
TextLayout LayoutLines(std::string_view text, int clip_limit) {
  TextLayout layout;
  int line_width = 0;
  int pen_y = 0;
  char32_t previous = 0;
  std::size_t pos = 0;
  char32_t c = 0;
  while (NextCodePoint(text, pos, c)) {
    if (IsLineBreak(c)) {
      // The CR has already made the break, so the LF of a CR LF pair adds nothing. LF CR counts as
      // two breaks.
      const bool second_half = c == U'\n' && previous == U'\r';
      previous = c;
      if (second_half) continue;
      // The move undoes the width of the whole line, since the raster position is set only once
      // for the text.
      layout.m_Glyphs.push_back({U' ', kGlyphNarrow, line_width, pen_y, -line_width, -kLineStep});
      line_width = 0;
      pen_y -= kLineStep;
      continue;
    }
    previous = c;
    GlyphPlacement g{c, GlyphWidth(c), line_width, pen_y, 0, 0};
    g.m_MoveX = g.m_Width;
    // Only the start is tested: with a limit of 12, a wide character starting at 6 is drawn whole
    // and ends at 18. Blanks keep their width, so later pen positions do not shift.
    if (clip_limit >= 0 && line_width >= clip_limit) g.m_Code = U' ';
    layout.m_Glyphs.push_back(g);
    line_width += g.m_Width;
  }
  return layout;
}

}  // namespace

// The lead byte gives the length, the first value bits and the least value that needs that length.
// E3 81 82 starts with 3, then becomes 0xC1 and 0x3042.
bool NextCodePoint(std::string_view text, std::size_t& pos, char32_t& code) {
  if (pos >= text.size()) return false;
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 == 0) return false;
  int length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (b0 < 0x80) {
    code = b0;
    ++pos;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2, value = b0 & 0x1F, least = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, value = b0 & 0x0F, least = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, value = b0 & 0x07, least = 0x10000;
  } else {
    // A stray continuation byte or a lead byte of 0xF8 and above.
    return false;
  }
  // Compared by subtraction, which cannot wrap because pos is below the size here.
  if (text.size() - pos < static_cast<std::size_t>(length)) return false;
  for (int i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
    if ((b & 0xC0) != 0x80) return false;
    value = (value << 6) | (b & 0x3F);
  }
  // Overlong forms fall below `least`: C0 80 decodes to 0, under 0x80. The outputs are written
  // only after this test, so a failure leaves both untouched.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  code = value;
  pos += static_cast<std::size_t>(length);
  return true;
}

int GlyphWidth(char32_t code) {
  if (code < 0x80) return kGlyphNarrow;
  if (code >= 0xFF61 && code <= 0xFF9F) return kGlyphNarrow;  // half-width katakana
  // Per thread, so no lock is needed; it holds one entry for each distinct character looked up.
  thread_local std::unordered_map<char32_t, std::uint8_t> cache;
  auto it = cache.find(code);
  if (it != cache.end()) return it->second;
  const int bytes = Cp932Length(code);
  // A one-byte code makes the character narrow even if a range lists it; the ranges decide only
  // when there is no code.
  const bool wide = bytes == 2 || (bytes == 0 && IsEastAsianWide(code));
  const int width = wide ? kGlyphWide : kGlyphNarrow;
  cache.emplace(code, static_cast<std::uint8_t>(width));
  return width;
}

TextLayout LayoutText(std::string_view text) { return LayoutLines(text, -1); }

TextLayout LayoutTextClipped(std::string_view text, int limit) {
  // A negative limit would mean no clipping in LayoutLines; raised to 0, it blanks every
  // character.
  return LayoutLines(text, std::max(limit, 0));
}

TextLayout LayoutTextLimited(std::string_view text, double x, double right_limit) {
  TextLayout layout;
  layout.m_PositionEach = true;
  int so_far = 0;
  std::size_t pos = 0;
  char32_t c = 0;
  while (NextCodePoint(text, pos, c)) {
    // Room for a wide glyph is required even before a narrow one. With x 100 and a limit of 130,
    // ASCII characters start at 100, 106, 112 and 118, and the one at 124 is left out.
    if (x + so_far > right_limit - kGlyphWide) break;
    const int width = GlyphWidth(c);
    // Line breaks get no special treatment here: CR or LF takes a 6-pixel cell like other ASCII
    // characters.
    layout.m_Glyphs.push_back({c, width, so_far, 0, width, 0});
    so_far += width;
  }
  return layout;
}

TextExtent MeasureText(std::string_view text) {
  int widest = 0;
  int line = 0;
  int breaks = 0;
  char32_t previous = 0;
  std::size_t pos = 0;
  char32_t c = 0;
  while (NextCodePoint(text, pos, c)) {
    if (IsLineBreak(c)) {
      // CR LF is counted once, as in LayoutLines, so the height agrees with the layout.
      if (!(c == U'\n' && previous == U'\r')) {
        ++breaks;
        line = 0;
      }
    } else {
      line += GlyphWidth(c);
      widest = std::max(widest, line);
    }
    previous = c;
  }
  // "AB\nC" measures 18 x 26, and an empty text 6 x 14. A break at the end still adds its 12
  // pixels.
  return {widest + kGlyphNarrow, kLineStep * breaks + 14};
}

// The built-in 8 x 8 glyphs for dates and times: full stop, slash, the digits
// and colon (codes 46 to 58), every other code empty. Rows are bottom row first,
// the leftmost pixel in the high bit, as glBitmap takes them; the character is
// 5 columns wide and 7 rows high, the bottom row stays empty. Drawn with an
// advance of 6 pixels a character whatever the bitmap origin.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int kDigitGlyphCount = 128;
inline constexpr int kDigitGlyphRows = 8;
inline constexpr int kDigitGlyphAdvance = 6;

using DigitGlyph = std::array<std::uint8_t, kDigitGlyphRows>;
using DigitGlyphTable = std::array<DigitGlyph, kDigitGlyphCount>;

// The process-wide table, built at compile time.
const DigitGlyphTable& DigitGlyphs();
// The glyph of one byte of text; bytes 128 and above give the empty glyph.
const DigitGlyph& DigitGlyphFor(unsigned char code);
// The pixels a string advances the raster position: 6 per byte.
int DigitGlyphStringAdvance(std::string_view text);

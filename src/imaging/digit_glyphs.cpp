// The digit glyphs are written as five column patterns a character (bit 0 of a
// column is its top pixel) and turned into bottom-first rows at compile time.
#include "imaging/digit_glyphs.h"

namespace {

struct ColumnGlyph {
  char code;
  std::uint8_t columns[5];
};

constexpr ColumnGlyph kColumnGlyphs[] = {
    {'.', {0x00, 0x60, 0x60, 0x00, 0x00}}, {'/', {0x20, 0x10, 0x08, 0x04, 0x02}},
    {'0', {0x3E, 0x41, 0x41, 0x41, 0x3E}}, {'1', {0x00, 0x42, 0x7F, 0x40, 0x00}},
    {'2', {0x72, 0x49, 0x49, 0x49, 0x46}}, {'3', {0x22, 0x41, 0x49, 0x49, 0x36}},
    {'4', {0x18, 0x14, 0x12, 0x7F, 0x10}}, {'5', {0x27, 0x45, 0x45, 0x45, 0x39}},
    {'6', {0x3E, 0x49, 0x49, 0x49, 0x32}}, {'7', {0x03, 0x01, 0x61, 0x19, 0x07}},
    {'8', {0x36, 0x49, 0x49, 0x49, 0x36}}, {'9', {0x26, 0x49, 0x49, 0x49, 0x3E}},
    {':', {0x00, 0x00, 0x12, 0x00, 0x00}},
};

// Column j goes to bit 7 - j of the rows; bit k of a column to row 7 - k.
constexpr DigitGlyphTable BuildTable() {
  DigitGlyphTable table{};
  for (const ColumnGlyph& g : kColumnGlyphs) {
    DigitGlyph& rows = table[static_cast<std::size_t>(g.code)];
    for (int j = 0; j < 5; ++j) {
      for (int k = 0; k < kDigitGlyphRows; ++k) {
        if ((g.columns[j] >> k) & 1) rows[static_cast<std::size_t>(7 - k)] |= static_cast<std::uint8_t>(0x80 >> j);
      }
    }
  }
  return table;
}

constexpr DigitGlyphTable kTable = BuildTable();
constexpr DigitGlyph kEmpty{};

}  // namespace

const DigitGlyphTable& DigitGlyphs() { return kTable; }

const DigitGlyph& DigitGlyphFor(unsigned char code) {
  return code < kDigitGlyphCount ? kTable[code] : kEmpty;
}

int DigitGlyphStringAdvance(std::string_view text) {
  return static_cast<int>(text.size()) * kDigitGlyphAdvance;
}

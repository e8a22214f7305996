// Where the 6 x 12 bitmap font puts each character of a UTF-8 text: the glyph
// widths (6 pixels, 12 for a character Japanese text sets full width), the
// line breaks, the clipped and the limited forms, and the measured size. Pure:
// the GL edge turns a layout into raster positions and glBitmap calls. A text
// ends at a zero byte or at a malformed UTF-8 sequence (what precedes it is
// laid out); CR, LF and CR LF are each one line break.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

inline constexpr int kGlyphNarrow = 6;
inline constexpr int kGlyphWide = 12;
inline constexpr int kGlyphHeight = 12;
inline constexpr int kLineStep = 12;
// Every glyph bitmap hangs 13 pixels below the raster position and starts 3
// pixels to its right (glBitmap origin -3, 13).
inline constexpr int kGlyphOriginX = -3;
inline constexpr int kGlyphOriginY = 13;

// One UTF-8 character at text[pos]; pos moves past it. False at the end, at a
// zero byte and at a malformed sequence (overlong forms and surrogates
// included), pos then unchanged.
bool NextCodePoint(std::string_view text, std::size_t& pos, char32_t& code);

// 12 for a character with a two-byte code in Japanese text (CP932) and for the
// East Asian wide characters it lacks; 6 for the rest, ASCII and half-width
// katakana included.
int GlyphWidth(char32_t code);

struct GlyphPlacement {
  char32_t m_Code = U' ';  // the character; U+0020 draws a blank
  int m_Width = kGlyphNarrow;
  // Pen position, relative to the raster position the text starts at (y up).
  int m_PenX = 0;
  int m_PenY = 0;
  // The raster move after the glyph.
  int m_MoveX = 0;
  int m_MoveY = 0;
};

struct TextLayout {
  std::vector<GlyphPlacement> m_Glyphs;
  // True when each glyph sets its own raster position (the limited form);
  // otherwise the raster position is set once and each glyph moves it.
  bool m_PositionEach = false;
};

// A possibly multi-line text. A line break is a blank moving back to the line
// start and 12 pixels down.
TextLayout LayoutText(std::string_view text);
// As LayoutText, but a character starting at or beyond `limit` pixels from its
// line start is a blank of its own width.
TextLayout LayoutTextClipped(std::string_view text, int limit);
// One line from raster x: characters while x + the pixels so far is at most
// `right_limit` - 12; each glyph at its own position.
TextLayout LayoutTextLimited(std::string_view text, double x, double right_limit);

struct TextExtent {
  int m_Width = 0;
  int m_Height = 0;
};
// The widest line's pixels + 6, and 12 pixels a line break + 14.
TextExtent MeasureText(std::string_view text);

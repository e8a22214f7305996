// The 6 x 12 bitmap font of the GL window: every character is rendered once,
// on first use, from an installed outline font at 12 pixels into a
// one-bit glyph (6 pixels wide, 12 for a wide character; see
// bitmap_text_layout.h), rows bottom first, leftmost pixel in the high bit, as
// glBitmap takes them. Narrow glyphs come from a Latin face when the interface
// is English, else from the Japanese face; wide glyphs always come from the
// Japanese face. A character neither face has is a blank. Not thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "imaging/font_face.h"

struct BitmapGlyph {
  int m_Width = 6;  // 6 or 12 pixels; a row takes (width + 7) / 8 bytes
  std::array<std::uint8_t, 24> m_Rows{};  // 12 rows, bottom row first
  int BytesPerRow() const { return (m_Width + 7) / 8; }
  bool Pixel(int x, int row_from_bottom) const {
    return (m_Rows[static_cast<std::size_t>(row_from_bottom * BytesPerRow() + x / 8)] >> (7 - x % 8)) & 1;
  }
};

class CBitmapFont {
 public:
  CBitmapFont() = default;
  virtual ~CBitmapFont() = default;
  CBitmapFont(const CBitmapFont&) = delete;
  CBitmapFont& operator=(const CBitmapFont&) = delete;

  // Finds the faces through fontconfig (a Japanese monospace face covering
  // Latin too, and with `english_ui` a Latin monospace face for the narrow
  // glyphs). False, and nothing built, when no Japanese face is found.
  bool Build(bool english_ui);
  // The same with given faces; with `narrow` null the wide face's font
  // serves the narrow glyphs too.
  bool Build(std::unique_ptr<FontFace> wide, std::unique_ptr<FontFace> narrow);
  bool IsBuilt() const { return built_; }
  int GlyphWidth() const { return 6; }
  int GlyphHeight() const { return 12; }

  // The glyph of one character; null before Build. The reference stays valid
  // until the font is built again or destroyed.
  const BitmapGlyph* Glyph(char32_t code);

 private:
  struct SizedFace {
    std::unique_ptr<FontFace> face;
    int baseline = 0;  // cell rows above the baseline
  };
  static bool PrepareWide(SizedFace& sized);
  static bool PrepareNarrow(SizedFace& sized);
  BitmapGlyph Render(char32_t code) const;

  bool built_ = false;
  SizedFace wide_;
  SizedFace narrow_;
  std::unordered_map<char32_t, BitmapGlyph> glyphs_;
};

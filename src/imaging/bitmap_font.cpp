// Rendering the bitmap font's glyphs with FreeType's monochrome rasteriser.
#include "imaging/bitmap_font.h"

#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "imaging/bitmap_text_layout.h"

namespace {

constexpr char kJapaneseMonospace[] = "monospace:lang=ja";
constexpr char kLatinMonospace[] = "monospace:lang=en";

// Draws the loaded monochrome glyph of `face` into `glyph`, its baseline
// `baseline` rows below the cell's top; what falls outside the cell is cut.
void Blit(FT_Face face, int baseline, BitmapGlyph& glyph) {
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return;
  const int left = face->glyph->bitmap_left;
  const int top = baseline - face->glyph->bitmap_top;
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    const int row_from_top = top + static_cast<int>(y);
    if (row_from_top < 0 || row_from_top >= kGlyphHeight) continue;
    const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    const int row = kGlyphHeight - 1 - row_from_top;
    for (unsigned x = 0; x < bitmap.width; ++x) {
      if (((src[x / 8] >> (7 - x % 8)) & 1) == 0) continue;
      const int column = left + static_cast<int>(x);
      if (column < 0 || column >= glyph.m_Width) continue;
      glyph.m_Rows[static_cast<std::size_t>(row * glyph.BytesPerRow() + column / 8)] |=
          static_cast<std::uint8_t>(0x80 >> (column % 8));
    }
  }
}

}  // namespace

bool CBitmapFont::Build(bool english_ui) {
  std::unique_ptr<FontFace> narrow;
  if (english_ui) narrow = FontFace::Find(kLatinMonospace);
  return Build(FontFace::Find(kJapaneseMonospace), std::move(narrow));
}

bool CBitmapFont::Build(std::unique_ptr<FontFace> wide, std::unique_ptr<FontFace> narrow) {
  built_ = false;
  glyphs_.clear();
  if (narrow == nullptr && wide != nullptr) narrow = FontFace::Open(wide->File(), wide->Index());
  wide_ = {std::move(wide), 0};
  narrow_ = {std::move(narrow), 0};
  if (!PrepareWide(wide_)) return false;
  if (!PrepareNarrow(narrow_)) narrow_.face.reset();
  built_ = true;
  for (char32_t c = 0x20; c < 0x7F; ++c) Glyph(c);
  return true;
}

namespace {

// Sizes `face` at `pixels`, squeezed sideways when its digits advance more
// than 6 pixels (a Latin monospace face is wider than half its height).
bool SetCellSize(FT_Face face, int pixels) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) return false;
  if (FT_Load_Char(face, U'0', FT_LOAD_DEFAULT) != 0) return true;
  const FT_Pos natural = face->glyph->advance.x;  // 26.6 pixels
  if (natural <= kGlyphNarrow * 64) return true;
  const FT_F26Dot6 width = pixels * 64 * kGlyphNarrow * 64 / natural;
  return FT_Set_Char_Size(face, width, pixels * 64, 72, 72) == 0;
}

}  // namespace

// Wide glyphs fill the 12 x 12 cell: the baseline divides the rows as the
// face's typographic ascent and descent divide its em box.
bool CBitmapFont::PrepareWide(SizedFace& sized) {
  if (sized.face == nullptr || !SetCellSize(sized.face->Face(), kGlyphHeight)) return false;
  const FontFace::Metrics m = sized.face->GetMetrics();
  const int span = m.m_TypoAscent + m.m_TypoDescent;
  sized.baseline = span > 0 ? static_cast<int>(std::lround(kGlyphHeight * m.m_TypoAscent /
                                                           static_cast<double>(span)))
                            : kGlyphHeight - 1;
  return true;
}

// Narrow glyphs are set at 10 pixels with three rows under the baseline, as
// 12-dot fonts draw them: capitals keep a row free above them and descenders
// are whole.
bool CBitmapFont::PrepareNarrow(SizedFace& sized) {
  if (sized.face == nullptr || !SetCellSize(sized.face->Face(), kGlyphHeight - 2)) return false;
  sized.baseline = kGlyphHeight - 3;
  return true;
}

const BitmapGlyph* CBitmapFont::Glyph(char32_t code) {
  if (!built_) return nullptr;
  auto it = glyphs_.find(code);
  if (it == glyphs_.end()) it = glyphs_.emplace(code, Render(code)).first;
  return &it->second;
}

BitmapGlyph CBitmapFont::Render(char32_t code) const {
  BitmapGlyph glyph;
  glyph.m_Width = ::GlyphWidth(code);
  if (code < 0x20 || code == 0x7F) return glyph;  // control characters are blanks
  const SizedFace* order[2] = {&wide_, nullptr};
  if (glyph.m_Width == kGlyphNarrow && narrow_.face != nullptr) order[0] = &narrow_, order[1] = &wide_;
  // A wide character from the narrow face only when the Japanese one lacks it.
  if (glyph.m_Width == kGlyphWide && narrow_.face != nullptr) order[1] = &narrow_;
  for (const SizedFace* sized : order) {
    if (sized == nullptr || !sized->face->HasGlyph(code)) continue;
    FT_Face face = sized->face->Face();
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
    Blit(face, sized->baseline, glyph);
    break;
  }
  return glyph;
}

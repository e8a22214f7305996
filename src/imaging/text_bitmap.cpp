// Captions through FreeType's anti-aliased rasteriser. The face is sized as a
// cell height (ascent plus descent of the face's line cell) equal to the
// bitmap height and an average character width of 0.008 times the bitmap
// width, which condenses the face sideways.
#include "imaging/text_bitmap.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "imaging/bitmap_text_layout.h"

namespace {

// Draws a caption by sizing up to two faces to the bitmap, then merging glyph after glyph into one
// buffer along a moving pen. Faces come from SetFaces or from a single lookup at the first
// RenderText. Allocate has to succeed before RenderText, and again after each SetSize, because
// drawing indexes the buffer with the current width and height.
constexpr char kLatinHeavy[] = "sans-serif:lang=en:weight=black";
constexpr char kJapaneseHeavy[] = "sans-serif:lang=ja:weight=black";

}  // namespace

CaptionFace CaptionFaceFor(bool english_ui, bool english_caption) {
  return english_ui || english_caption ? CaptionFace::kLatin : CaptionFace::kJapanese;
}

CTextBitmap::CTextBitmap() = default;
CTextBitmap::~CTextBitmap() = default;

void CTextBitmap::SetSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

bool CTextBitmap::Allocate() {
  // Cleared first, so a failed allocation leaves Buffer and RenderText answering null.
  valid_ = false;
  try {
    // Widened before multiplying, so large sizes do not overflow int; the default 2048 x 32 takes
    // 262144 bytes.
    buffer_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  } catch (const std::bad_alloc&) {
    buffer_.clear();
    return false;
  }
  valid_ = true;
  return true;
}

void CTextBitmap::SetFaces(std::unique_ptr<FontFace> latin, std::unique_ptr<FontFace> japanese) {
  latin_ = std::move(latin);
  japanese_ = std::move(japanese);
  // Set even for null faces, so FaceFor never searches for a replacement.
  looked_up_ = true;
}

FontFace* CTextBitmap::FaceFor(CaptionFace which) {
  if (!looked_up_) {
    latin_ = FontFace::Find(kLatinHeavy);
    japanese_ = FontFace::Find(kJapaneseHeavy);
    looked_up_ = true;
  }
  return which == CaptionFace::kLatin ? latin_.get() : japanese_.get();
}

bool CTextBitmap::SizeFace(FontFace& face, int& baseline) const {
  const FontFace::Metrics m = face.GetMetrics();
  const int cell = m.m_CellAscent + m.m_CellDescent;
  if (cell <= 0 || m.m_UnitsPerEm <= 0) return false;
  // Scales the line cell to the height: 32 rows, 1000 units per em and a cell of 1280 give 25
  // pixels per em. An ascent of 1000 then puts the baseline at row 25.
  const double y_ppem = static_cast<double>(height_) * m.m_UnitsPerEm / cell;
  // A width of 2048 asks for 16 pixels; a width of 100 gives 0 and falls back to the uncondensed
  // y_ppem.
  const int average = static_cast<int>(width_ * 0.008);
  const double x_ppem =
      average > 0 && m.m_AverageWidth > 0 ? static_cast<double>(average) * m.m_UnitsPerEm / m.m_AverageWidth
                                          : y_ppem;
  // FreeType takes 64ths of a point, and at 72 dpi a point is a pixel. The floor of 1 avoids 0,
  // which it reads as "same as the other dimension".
  const auto to_26_6 = [](double v) { return static_cast<FT_F26Dot6>(std::max(1.0, v * 64.0)); };
  if (FT_Set_Char_Size(face.Face(), to_26_6(x_ppem), to_26_6(y_ppem), 72, 72) != 0) return false;
  baseline = static_cast<int>(std::lround(m.m_CellAscent * y_ppem / m.m_UnitsPerEm));
  return true;
}

const std::uint8_t* CTextBitmap::RenderText(std::string_view text, CaptionFace which) {
  if (!valid_) return nullptr;
  // Must precede the next line: this call loads both faces.
  FontFace* primary = FaceFor(which);
  FontFace* other = which == CaptionFace::kLatin ? japanese_.get() : latin_.get();
  if (primary == nullptr) std::swap(primary, other);
  int baseline = 0;
  int other_baseline = 0;
  if (primary == nullptr || !SizeFace(*primary, baseline)) return nullptr;
  // An unsizable second face only costs the fallback, whereas the primary is required.
  if (other != nullptr && !SizeFace(*other, other_baseline)) other = nullptr;

  // Needed because pixels are merged by maximum; the previous caption would show through.
  std::fill(buffer_.begin(), buffer_.end(), 0);
  double pen = 0;
  std::size_t pos = 0;
  char32_t code = 0;
  while (pen < width_ && NextCodePoint(text, pos, code)) {
    FontFace* face = primary;
    int face_baseline = baseline;
    if (!primary->HasGlyph(code) && other != nullptr && other->HasGlyph(code)) {
      face = other;
      face_baseline = other_baseline;
    }
    FT_Face ft = face->Face();
    if (FT_Load_Char(ft, code, FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bitmap = ft->glyph->bitmap;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      const int left = static_cast<int>(std::lround(pen)) + ft->glyph->bitmap_left;
      // bitmap_top counts upwards from the baseline while rows run down: baseline 25 and top 20
      // start at row 5.
      const int top = face_baseline - ft->glyph->bitmap_top;
      for (unsigned y = 0; y < bitmap.rows; ++y) {
        const int row = top + static_cast<int>(y);
        if (row < 0 || row >= height_) continue;
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (unsigned x = 0; x < bitmap.width; ++x) {
          const int column = left + static_cast<int>(x);
          if (column < 0 || column >= width_ || src[x] == 0) continue;
          std::uint8_t* px = &buffer_[(static_cast<std::size_t>(row) * width_ + column) * 4];
          // Where glyphs overlap the brighter value stays, so a faint edge cannot darken its
          // neighbour.
          const std::uint8_t v = std::max(px[0], src[x]);
          px[0] = px[1] = px[2] = px[3] = v;
        }
      }
    }
    // The advance is in 64ths of a pixel; pen keeps the fraction so rounding errors do not add up.
    pen += ft->glyph->advance.x / 64.0;
  }
  return buffer_.data();
}

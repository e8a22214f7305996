// FreeType faces found through fontconfig.
#include "imaging/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

// Find turns a fontconfig pattern into a file and face index, and Open loads that face into a
// FreeType library of its own. HasGlyph and GetMetrics then query the open face. The face must be
// released before its library.
struct FontFace::LibraryHolder {
  FT_Library library = nullptr;
  ~LibraryHolder() {
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

std::unique_ptr<FontFace> FontFace::Find(const std::string& pattern) {
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (wanted == nullptr) return nullptr;
  // Both substitutions have to precede FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, wanted, &result);
  FcPatternDestroy(wanted);
  if (match == nullptr) return nullptr;
  std::string file;
  int index = 0;
  FcChar8* name = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch && name != nullptr) {
    // The string belongs to match, so it is copied before the pattern is destroyed.
    file = reinterpret_cast<const char*>(name);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }
  FcPatternDestroy(match);
  if (file.empty()) return nullptr;
  return Open(file, index);
}

std::unique_ptr<FontFace> FontFace::Open(const std::string& file, int index) {
  std::unique_ptr<FontFace> face(new FontFace);
  face->library_ = std::make_unique<LibraryHolder>();
  if (FT_Init_FreeType(&face->library_->library) != 0) return nullptr;
  if (FT_New_Face(face->library_->library, file.c_str(), index, &face->face_) != 0) {
    // Null keeps the destructor from releasing a face that was not opened.
    face->face_ = nullptr;
    return nullptr;
  }
  // HasGlyph passes Unicode code points, so a face without a Unicode charmap is refused, as is a
  // bitmap-only one.
  if (FT_Select_Charmap(face->face_, FT_ENCODING_UNICODE) != 0 || !FT_IS_SCALABLE(face->face_)) {
    return nullptr;
  }
  face->file_ = file;
  face->index_ = index;
  return face;
}

FontFace::~FontFace() {
  // Runs before the members are destroyed, so library_ is still alive here.
  if (face_ != nullptr) FT_Done_Face(face_);
}

// Glyph index 0 is the missing glyph.
bool FontFace::HasGlyph(char32_t code) const { return FT_Get_Char_Index(face_, code) != 0; }

FontFace::Metrics FontFace::GetMetrics() const {
  Metrics m;
  m.m_UnitsPerEm = face_->units_per_EM;
  m.m_CellAscent = face_->ascender;
  // FreeType gives the descender as negative below the baseline; usWinDescent below is already
  // positive.
  m.m_CellDescent = -face_->descender;
  m.m_TypoAscent = m.m_CellAscent;
  m.m_TypoDescent = m.m_CellDescent;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
  // FreeType marks an absent OS/2 table with version 0xFFFF; the hhea-style values above then
  // stand.
  if (os2 != nullptr && os2->version != 0xFFFF) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      m.m_CellAscent = os2->usWinAscent;
      m.m_CellDescent = os2->usWinDescent;
    }
    if (os2->sTypoAscender - os2->sTypoDescender > 0) {
      m.m_TypoAscent = os2->sTypoAscender;
      m.m_TypoDescent = -os2->sTypoDescender;
    }
    m.m_AverageWidth = os2->xAvgCharWidth;
  }
  return m;
}

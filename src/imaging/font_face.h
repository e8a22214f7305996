// One installed outline font opened through FreeType, found by a fontconfig
// pattern ("monospace:lang=ja"). Each face owns its own FreeType library, so
// two faces may be used on two threads; one face is used on one thread at a time.
#pragma once

#include <memory>
#include <string>

struct FT_FaceRec_;

class FontFace {
 public:
  // The best installed match for `pattern`; null when fontconfig offers no
  // file or FreeType cannot open it.
  static std::unique_ptr<FontFace> Find(const std::string& pattern);
  // Face `index` of a font file; null when it cannot be opened.
  static std::unique_ptr<FontFace> Open(const std::string& file, int index);

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool HasGlyph(char32_t code) const;
  const std::string& File() const { return file_; }
  int Index() const { return index_; }
  FT_FaceRec_* Face() const { return face_; }

  // Vertical metrics in font units: the ascent and descent a line cell spans
  // (positive descent below the baseline), the typographic ones, the average
  // character width (0 when the font does not give it) and the em.
  struct Metrics {
    int m_CellAscent = 0;
    int m_CellDescent = 0;
    int m_TypoAscent = 0;
    int m_TypoDescent = 0;
    int m_AverageWidth = 0;
    int m_UnitsPerEm = 0;
  };
  Metrics GetMetrics() const;

 private:
  FontFace() = default;
  struct LibraryHolder;
  std::unique_ptr<LibraryHolder> library_;
  FT_FaceRec_* face_ = nullptr;
  std::string file_;
  int index_ = 0;
};

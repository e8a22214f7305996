// The caption bitmap of the GL window: a one-line text rendered white on
// black in a heavy proportional face, condensed as the bitmap's width asks,
// into width x height pixels of blue, green, red and alpha, top row first,
// every pixel grey with alpha equal to its brightness (the text opaque, the
// background transparent). One bitmap is reused for every caption; the GL edge
// uploads it. Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "imaging/font_face.h"

// Which face a caption is set in: the heavy Latin one or the Japanese one.
enum class CaptionFace { kLatin, kJapanese };

// The face of a list caption: Latin when the interface is English or the
// caller asks for English, else Japanese.
CaptionFace CaptionFaceFor(bool english_ui, bool english_caption);

class CTextBitmap {
 public:
  CTextBitmap();
  ~CTextBitmap();
  CTextBitmap(const CTextBitmap&) = delete;
  CTextBitmap& operator=(const CTextBitmap&) = delete;

  // The size takes effect at the next Allocate; sizes below 1 count as 1.
  void SetSize(int width, int height);
  // Replaces the buffer by a zeroed one of width x height x 4 bytes.
  bool Allocate();
  bool IsValid() const { return valid_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int ByteSize() const { return static_cast<int>(buffer_.size()); }
  const std::uint8_t* Buffer() const { return valid_ ? buffer_.data() : nullptr; }

  // Renders `text` (UTF-8, one line, drawn from the top-left corner and cut at
  // the right edge) and answers the buffer; null when the bitmap is not
  // allocated or no face for it is installed. A character the face lacks is
  // taken from the other face.
  const std::uint8_t* RenderText(std::string_view text, CaptionFace face = CaptionFace::kLatin);

  // Uses the given faces instead of those fontconfig finds; either may be null.
  void SetFaces(std::unique_ptr<FontFace> latin, std::unique_ptr<FontFace> japanese);

 private:
  FontFace* FaceFor(CaptionFace which);
  bool SizeFace(FontFace& face, int& baseline) const;

  bool valid_ = false;
  int width_ = 2048;
  int height_ = 32;
  std::vector<std::uint8_t> buffer_;
  bool looked_up_ = false;
  std::unique_ptr<FontFace> latin_;
  std::unique_ptr<FontFace> japanese_;
};

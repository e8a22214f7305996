// Shared by our own codecs: bounded little/big-endian reads from a ByteSource,
// appends to an output buffer, and the rules for palette pixels and the source
// depth hint. A read past the end sets the reader's failed flag and gives zero,
// so a header reader can take all its fields and check once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/codecs/codec.h"

namespace codecs::io {

class Reader {
 public:
  explicit Reader(ByteSource src, std::size_t pos = 0) : src_(src), pos_(pos) {
    if (pos_ > src_.size) failed_ = true;
  }
  std::size_t pos() const { return pos_; }
  std::size_t size() const { return src_.size; }
  std::size_t left() const { return pos_ <= src_.size ? src_.size - pos_ : 0; }
  bool failed() const { return failed_; }
  bool Has(std::uint64_t n) const { return !failed_ && n <= left(); }
  const std::uint8_t* here() const { return src_.data + pos_; }
  bool Seek(std::uint64_t p) {
    if (p > src_.size) return failed_ = true, false;
    pos_ = static_cast<std::size_t>(p);
    return true;
  }
  bool Skip(std::uint64_t n) {
    if (!Has(n)) return failed_ = true, false;
    pos_ += static_cast<std::size_t>(n);
    return true;
  }
  std::uint8_t U8() {
    if (!Has(1)) return failed_ = true, 0;
    return src_.data[pos_++];
  }
  std::uint16_t Le16() {
    if (!Has(2)) return failed_ = true, 0;
    const std::uint8_t* p = src_.data + pos_;
    pos_ += 2;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  }
  std::uint32_t Le32() {
    if (!Has(4)) return failed_ = true, 0;
    const std::uint8_t* p = src_.data + pos_;
    pos_ += 4;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  std::uint16_t Be16() {
    if (!Has(2)) return failed_ = true, 0;
    const std::uint8_t* p = src_.data + pos_;
    pos_ += 2;
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
  }
  std::uint32_t Be32() {
    if (!Has(4)) return failed_ = true, 0;
    const std::uint8_t* p = src_.data + pos_;
    pos_ += 4;
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
  }

 private:
  ByteSource src_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

inline void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}
inline void PutBe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}
inline void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutBe16(out, v >> 16);
  PutBe16(out, v & 0xFFFF);
}

// One palette colour in the Raster's byte order.
struct Bgr {
  std::uint8_t b = 0, g = 0, r = 0;
};

inline void PutPixel(Raster& img, int x, int y_from_top, Bgr c) {
  std::uint8_t* p = img.Row(img.height - 1 - y_from_top) + static_cast<std::size_t>(x) * 3;
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
}

inline std::uint8_t GreyOf(const std::uint8_t* bgr) {
  return static_cast<std::uint8_t>((306 * bgr[2] + 601 * bgr[1] + 117 * bgr[0]) >> 10);
}

// The source class a palette implies: only black and white is bilevel, only
// greys is grey, anything else a palette.
inline SourceDepth DepthOfPalette(const Bgr* pal, std::size_t n) {
  bool grey = true, bilevel = true;
  for (std::size_t i = 0; i < n; ++i) {
    const Bgr& c = pal[i];
    if (c.r != c.g || c.g != c.b) grey = bilevel = false;
    if (!((c.r == 0 || c.r == 255) && c.r == c.g && c.g == c.b)) bilevel = false;
  }
  if (bilevel) return SourceDepth::kBilevel;
  return grey ? SourceDepth::kGrey : SourceDepth::kPalette;
}

// Sets an alpha plane (bottom row first, unpadded) of the raster's size to opaque.
inline bool AllocateAlpha(Raster& img) {
  img.alpha.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height), 255);
  return true;
}
inline std::uint8_t& AlphaAt(Raster& img, int x, int y_from_top) {
  return img
      .alpha[static_cast<std::size_t>(img.height - 1 - y_from_top) * static_cast<std::size_t>(img.width) +
             static_cast<std::size_t>(x)];
}
// Drops an alpha plane that is opaque everywhere.
inline void DropOpaqueAlpha(Raster& img) {
  for (std::uint8_t a : img.alpha)
    if (a != 255) return;
  img.alpha.clear();
}
// True when the raster carries a usable alpha plane.
inline bool HasAlpha(const Raster& img) {
  return img.alpha.size() == static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) &&
         !img.alpha.empty();
}
inline std::uint8_t AlphaOf(const Raster& img, int x, int y_from_bottom) {
  return img.alpha[static_cast<std::size_t>(y_from_bottom) * static_cast<std::size_t>(img.width) +
                   static_cast<std::size_t>(x)];
}

}  // namespace codecs::io

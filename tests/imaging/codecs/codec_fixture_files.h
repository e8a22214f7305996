// Byte builders for hand-made picture files, shared by the tests of our own
// codecs and the codec fuzz targets (so no test framework here).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace codec_files {

using Bytes = std::vector<std::uint8_t>;

// Appends little- and big-endian fields to a fixture.
struct Builder {
  Bytes b;
  Builder& U8(unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Builder& Le16(unsigned v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  Builder& Le32(std::uint32_t v) { return Le16(v & 0xFFFF).Le16(v >> 16); }
  Builder& Be16(unsigned v) { return U8((v >> 8) & 0xFF).U8(v & 0xFF); }
  Builder& Be32(std::uint32_t v) { return Be16(v >> 16).Be16(v & 0xFFFF); }
  Builder& Text(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Builder& Fill(std::size_t n, unsigned v) {
    b.insert(b.end(), n, static_cast<std::uint8_t>(v));
    return *this;
  }
  Builder& Raw(std::initializer_list<unsigned> v) {
    for (unsigned x : v) U8(x);
    return *this;
  }
};

// A Windows BMP with a 40-byte info header; extra holds masks and palette.
inline Bytes MakeBmp(std::int32_t w, std::int32_t h, int bpp, std::uint32_t compression, std::uint32_t colours,
                     const Bytes& extra, const Bytes& pixels) {
  Builder f;
  const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(extra.size());
  f.Text("BM").Le32(offset + static_cast<std::uint32_t>(pixels.size())).Le32(0).Le32(offset);
  f.Le32(40).Le32(static_cast<std::uint32_t>(w)).Le32(static_cast<std::uint32_t>(h)).Le16(1).Le16(bpp);
  f.Le32(compression)
      .Le32(static_cast<std::uint32_t>(pixels.size()))
      .Le32(2835)
      .Le32(2835)
      .Le32(colours)
      .Le32(0);
  f.b.insert(f.b.end(), extra.begin(), extra.end());
  f.b.insert(f.b.end(), pixels.begin(), pixels.end());
  return f.b;
}

// An icon directory of one entry per image; type 1 is an icon, 2 a cursor.
inline Bytes MakeIco(int type, const std::vector<Bytes>& images) {
  Builder f;
  f.Le16(0).Le16(type).Le16(static_cast<unsigned>(images.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (const Bytes& img : images) {
    f.U8(0).U8(0).U8(0).U8(0).Le16(1).Le16(0).Le32(static_cast<std::uint32_t>(img.size())).Le32(offset);
    offset += static_cast<std::uint32_t>(img.size());
  }
  for (const Bytes& img : images) f.b.insert(f.b.end(), img.begin(), img.end());
  return f.b;
}

// An icon entry's bitmap: info header with the height doubled, then palette,
// colour rows and AND rows given by the caller.
inline Bytes MakeIconDib(std::int32_t w, std::int32_t h, int bpp, const Bytes& palette, const Bytes& rows) {
  Builder f;
  f.Le32(40).Le32(static_cast<std::uint32_t>(w)).Le32(static_cast<std::uint32_t>(2 * h)).Le16(1).Le16(bpp);
  f.Le32(0).Le32(0).Le32(0).Le32(0).Le32(static_cast<std::uint32_t>(palette.size() / 4)).Le32(0);
  f.b.insert(f.b.end(), palette.begin(), palette.end());
  f.b.insert(f.b.end(), rows.begin(), rows.end());
  return f.b;
}

}  // namespace codec_files

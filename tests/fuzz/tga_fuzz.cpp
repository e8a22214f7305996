// Fuzz target for the TGA reader: written pictures (24- and 32-bit) and
// hand-made colour-mapped, grey, 16-bit and RLE files of both origins.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Builder;
using fuzz::Bytes;

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypeTga, data, size, true); }

// Writes the 18 header bytes in file order; the Le32(0) covers both 16-bit origin fields. An id
// above zero must be followed by that many bytes before the map or pixels.
Builder Header(int id, int map_type, int type, int first, int length, int map_bits, int w, int h, int bits,
               int descriptor) {
  Builder f;
  f.U8(id).U8(map_type).U8(type).Le16(first).Le16(length).U8(map_bits).Le32(0).Le16(w).Le16(h).U8(bits).U8(
      descriptor);
  return f;
}

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  fuzz::AddEncoded(s, codecs::kTypeTga, fuzz::Picture(13, 7));
  fuzz::AddEncoded(s, codecs::kTypeTga, fuzz::Picture(5, 4, true));
  // 0x83 repeats one pixel four times, past the end of the 3-pixel row; 0x01 then brings two
  // literal pixels, 4 + 2 = 6.
  s.push_back(Header(3, 0, 10, 0, 0, 0, 3, 2, 24, 0x20)
                  .Text("abc")
                  .Raw({0x83, 0, 0, 255, 0x01, 0, 255, 0, 255, 0, 0})
                  .b);
  // The map's first index is 2, so its three entries answer to the pixel values 2, 3 and 4.
  s.push_back(
      Header(0, 1, 1, 2, 3, 24, 3, 2, 8, 0).Raw({255, 0, 0, 0, 255, 0, 0, 0, 255, 2, 3, 4, 4, 3, 2}).b);
  s.push_back(
      Header(0, 1, 9, 0, 2, 16, 4, 2, 8, 0x20).Le16(0x03E0).Le16(0x7FFF).Raw({0x83, 1, 0x03, 0, 1, 0, 1}).b);
  s.push_back(Header(0, 0, 3, 0, 0, 0, 3, 1, 8, 0x10).Raw({10, 200, 30}).b);
  // A run of three and a literal packet of five 2-byte pixels make 4 x 2; the literal one crosses
  // the rows.
  s.push_back(
      Header(0, 0, 11, 0, 0, 0, 4, 2, 16, 0).Raw({0x82, 9, 100, 0x04, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}).b);
  s.push_back(Header(0, 0, 2, 0, 0, 0, 2, 2, 16, 0x30).Le16(0x7C00).Le16(0x001F).Le16(0x03E0).Le16(0xFFFF).b);
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(tga, Run, Seeds);

// Fuzz target for the BMP reader: written pictures (24-bit, 8-bit paletted)
// and hand-made RLE8, RLE4, bitfield, top-down and OS/2 files.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Builder;
using fuzz::Bytes;
using codec_files::MakeBmp;

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypeBmp, data, size, true); }

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  fuzz::AddEncoded(s, codecs::kTypeBmp, fuzz::Picture(13, 7));
  codecs::Raster pal = fuzz::Picture(9, 5);
  // Sixteen greys from 0 to 0xE1E1E1 (15 * 0x0F0F0F). The indices are taken modulo 16 so that each
  // one has a palette entry.
  for (int i = 0; i < 16; ++i) pal.palette.push_back(static_cast<std::uint32_t>(i * 0x0F0F0F));
  pal.indices.assign(pal.IndexStride() * 5, 0);
  for (std::size_t i = 0; i < pal.indices.size(); ++i) pal.indices[i] = static_cast<std::uint8_t>(i % 16);
  fuzz::AddEncoded(s, codecs::kTypeBmp, pal);
  const Bytes palette = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
  // RLE8: run, end of line, absolute, delta, end of bitmap.
  s.push_back(
      MakeBmp(8, 4, 8, 1, 4, palette, {4, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 2, 2, 1, 3, 3, 0, 0, 8, 2, 0, 1}));
  // RLE4: a run of 8 pixels alternating 1 and 2, end of line, then 5 absolute pixels 1 2 3 0 0 in
  // three bytes plus one of padding. The delta moves from (5, 1) to (6, 2), where a run of two 3s
  // ends exactly at width 8.
  s.push_back(
      MakeBmp(8, 3, 4, 2, 4, palette, {8, 0x12, 0, 0, 0, 5, 0x12, 0x30, 0, 0, 0, 2, 1, 1, 2, 0x33, 0, 1}));
  Builder m565;
  m565.Le32(0xF800).Le32(0x07E0).Le32(0x001F);
  s.push_back(
      MakeBmp(3, 2, 16, 3, 0, m565.b, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0, 0xFF, 0xFF, 1, 2, 3, 4, 0, 0}));
  Builder m32;
  m32.Le32(0xFF0000).Le32(0xFF00).Le32(0xFF).Le32(0xFF000000);
  s.push_back(MakeBmp(2, 2, 32, 6, 0, m32.b, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  // The negative height marks a top-down file. Three 24-bit pixels take 9 bytes, padded to 12 a
  // row.
  s.push_back(
      MakeBmp(3, -2, 24, 0, 0, {}, {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
  s.push_back(MakeBmp(5, 2, 1, 0, 2, {0, 0, 0, 0, 255, 255, 255, 0}, {0xA8, 0, 0, 0, 0x50, 0, 0, 0}));
  Builder os2;
  // The sums are the file size, 40, and the pixel offset, 32: file header, 12-byte OS/2 header,
  // two 3-byte palette entries, two 4-byte rows.
  os2.Text("BM").Le32(14 + 12 + 6 + 8).Le32(0).Le32(14 + 12 + 6).Le32(12).Le16(3).Le16(2).Le16(1).Le16(1);
  os2.Raw({0, 0, 0, 255, 255, 255, 0xA0, 0, 0, 0, 0x40, 0, 0, 0});
  s.push_back(os2.b);
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(bmp, Run, Seeds);

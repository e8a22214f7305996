// Fuzz target for the PCX reader: a written 24-bit picture and hand-made
// 1-bit, 4-plane, 2-bit packed and 8-bit files with their palette table.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Bytes;

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypePcx, data, size, true); }

// Only the low bytes of the last column and row are set, so w and h must lie in 1 to 256. The line
// argument counts the bytes of one plane's row.
Bytes Pcx(int bits, int planes, int w, int h, int line, const Bytes& data) {
  Bytes b(128, 0);
  b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = static_cast<std::uint8_t>(bits);
  b[8] = static_cast<std::uint8_t>(w - 1), b[10] = static_cast<std::uint8_t>(h - 1);
  for (int i = 0; i < 48; ++i) b[16 + i] = static_cast<std::uint8_t>(i * 5);
  b[65] = static_cast<std::uint8_t>(planes), b[66] = static_cast<std::uint8_t>(line), b[68] = 1;
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  fuzz::AddEncoded(s, codecs::kTypePcx, fuzz::Picture(13, 7));
  s.push_back(Pcx(1, 1, 3, 2, 2, {0xA0, 0x00, 0xC2, 0xE0}));
  // A row takes 4 planes of 2 bytes. The first eight bytes are row 0 as they stand; 0xC8 0x50 is a
  // run of eight that fills row 1.
  s.push_back(Pcx(1, 4, 4, 2, 2, {0x80, 0, 0, 0, 0x80, 0, 0x40, 0, 0xC8, 0x50}));
  s.push_back(Pcx(2, 1, 5, 2, 2, {0x1B, 0xC0, 0xC1, 0xE4, 0x00}));
  // The run 0xC4 0x02 starts at byte 2 of a 4-byte row, so it crosses into the second row.
  Bytes eight = Pcx(8, 1, 3, 2, 4, {0x00, 0x01, 0xC4, 0x02, 0x01, 0x00});
  eight.push_back(0x0C);
  for (int i = 0; i < 768; ++i) eight.push_back(static_cast<std::uint8_t>(i * 7));
  s.push_back(eight);
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(pcx, Run, Seeds);

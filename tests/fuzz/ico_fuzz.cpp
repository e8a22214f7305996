// Fuzz target for the ICO and CUR reader: written icons with and without
// alpha, a hand-made 1-bit icon, a cursor, several entries and a PNG entry.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Builder;
using fuzz::Bytes;
using codec_files::MakeIco;
using codec_files::MakeIconDib;

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypeIco, data, size, true); }

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  fuzz::AddEncoded(s, codecs::kTypeIco, fuzz::Picture(13, 7));
  fuzz::AddEncoded(s, codecs::kTypeIco, fuzz::Picture(5, 4, true));
  const Bytes bw = {0, 0, 0, 0, 255, 255, 255, 0};
  const Bytes one_bit = MakeIconDib(2, 2, 1, bw, {0x80, 0, 0, 0, 0x40, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0});
  s.push_back(MakeIco(1, {one_bit}));
  Bytes pal16(64, 0);
  for (int i = 0; i < 64; ++i) pal16[i] = static_cast<std::uint8_t>(i * 4);
  const Bytes four_bit =
      MakeIconDib(3, 2, 4, pal16, {0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0, 0x20, 0, 0, 0, 0x40, 0, 0, 0});
  const Bytes eight_bit = MakeIconDib(2, 1, 8, {0, 0, 255, 0, 0, 255, 0, 0}, {1, 0, 0, 0, 0x40, 0, 0, 0});
  s.push_back(MakeIco(2, {MakeIconDib(1, 1, 24, {}, {0, 0, 255, 0, 0, 0, 0, 0})}));
  s.push_back(MakeIco(1, {one_bit, four_bit, eight_bit}));
  Bytes png;
  if (codecs::Encode(fuzz::Picture(4, 3, true), codecs::kTypePng, codecs::EncodeOptions{}, png))
    s.push_back(MakeIco(1, {png, one_bit}));
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(ico, Run, Seeds);

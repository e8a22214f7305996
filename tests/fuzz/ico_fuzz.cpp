// Fuzz target for the ICO and CUR reader: written icons with and without
// alpha, a hand-made 1-bit icon, a cursor, several entries and a PNG entry.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Builder;
using fuzz::Bytes;

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypeIco, data, size, true); }

Bytes Ico(int type, const std::vector<Bytes>& images) {
  Builder f;
  f.Le16(0).Le16(type).Le16(static_cast<unsigned>(images.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (const Bytes& img : images) {
    f.Raw({0, 0, 0, 0}).Le16(1).Le16(0).Le32(static_cast<std::uint32_t>(img.size())).Le32(offset);
    offset += static_cast<std::uint32_t>(img.size());
  }
  for (const Bytes& img : images) f.b.insert(f.b.end(), img.begin(), img.end());
  return f.b;
}

Bytes Dib(std::int32_t w, std::int32_t h, int bpp, const Bytes& palette, const Bytes& rows) {
  Builder f;
  f.Le32(40).Le32(static_cast<std::uint32_t>(w)).Le32(static_cast<std::uint32_t>(2 * h)).Le16(1).Le16(bpp);
  f.Le32(0).Le32(0).Le32(0).Le32(0).Le32(static_cast<std::uint32_t>(palette.size() / 4)).Le32(0);
  f.b.insert(f.b.end(), palette.begin(), palette.end());
  f.b.insert(f.b.end(), rows.begin(), rows.end());
  return f.b;
}

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  fuzz::AddEncoded(s, codecs::kTypeIco, fuzz::Picture(13, 7));
  fuzz::AddEncoded(s, codecs::kTypeIco, fuzz::Picture(5, 4, true));
  const Bytes bw = {0, 0, 0, 0, 255, 255, 255, 0};
  const Bytes one_bit = Dib(2, 2, 1, bw, {0x80, 0, 0, 0, 0x40, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0});
  s.push_back(Ico(1, {one_bit}));
  Bytes pal16(64, 0);
  for (int i = 0; i < 64; ++i) pal16[i] = static_cast<std::uint8_t>(i * 4);
  const Bytes four_bit =
      Dib(3, 2, 4, pal16, {0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0, 0x20, 0, 0, 0, 0x40, 0, 0, 0});
  const Bytes eight_bit = Dib(2, 1, 8, {0, 0, 255, 0, 0, 255, 0, 0}, {1, 0, 0, 0, 0x40, 0, 0, 0});
  s.push_back(Ico(2, {Dib(1, 1, 24, {}, {0, 0, 255, 0, 0, 0, 0, 0})}));
  s.push_back(Ico(1, {one_bit, four_bit, eight_bit}));
  Bytes png;
  if (codecs::Encode(fuzz::Picture(4, 3, true), codecs::kTypePng, codecs::EncodeOptions{}, png))
    s.push_back(Ico(1, {png, one_bit}));
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(ico, Run, Seeds);

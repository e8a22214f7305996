// Fuzz target for the Sun raster reader: a written picture and hand-made RLE,
// 1-bit, RGB-order and 32-bit files, with and without a colour map.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Builder;
using fuzz::Bytes;

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypeRas, data, size, true); }

Bytes Ras(std::uint32_t w, std::uint32_t h, std::uint32_t depth, std::uint32_t type, const Bytes& map,
          const Bytes& data) {
  Builder f;
  f.Be32(0x59A66A95).Be32(w).Be32(h).Be32(depth).Be32(static_cast<std::uint32_t>(data.size())).Be32(type);
  f.Be32(map.empty() ? 0 : 1).Be32(static_cast<std::uint32_t>(map.size()));
  f.b.insert(f.b.end(), map.begin(), map.end());
  f.b.insert(f.b.end(), data.begin(), data.end());
  return f.b;
}

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  fuzz::AddEncoded(s, codecs::kTypeRas, fuzz::Picture(13, 7));
  const Bytes map = {255, 0, 0, 0, 255, 0, 0, 0, 255};
  s.push_back(Ras(3, 3, 8, 2, map, {0x80, 0x03, 0x00, 1, 2, 1, 0, 0x80, 0x00, 0x80, 0x02, 2}));
  s.push_back(Ras(3, 1, 1, 1, {}, {0xA0, 0x00}));
  s.push_back(Ras(2, 1, 24, 3, {}, {255, 0, 0, 0, 255, 0, 0, 0}));
  s.push_back(Ras(2, 1, 32, 2, {}, {0, 255, 0, 0, 0x80, 0x00, 0, 255, 0}));
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(ras, Run, Seeds);

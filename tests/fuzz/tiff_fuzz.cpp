// Fuzz target for the TIFF reader (libtiff): written pictures with and without alpha.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Builder;
using fuzz::Bytes;

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypeTiff, data, size, false); }

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  fuzz::AddEncoded(s, codecs::kTypeTiff, fuzz::Picture(13, 7));
  fuzz::AddEncoded(s, codecs::kTypeTiff, fuzz::Picture(6, 5, true));
  // A hand-made 2 x 1 grey strip: the tags are in order, the pixels after them.
  Builder t;
  t.Text("II").Le16(42).Le32(8).Le16(8);
  auto tag = [&](unsigned id, unsigned type, std::uint32_t count, std::uint32_t value) {
    t.Le16(id).Le16(type).Le32(count).Le32(value);
  };
  tag(256, 3, 1, 2);
  tag(257, 3, 1, 1);
  tag(258, 3, 1, 8);
  tag(259, 3, 1, 1);
  tag(262, 3, 1, 1);
  tag(273, 4, 1, 8 + 2 + 8 * 12 + 4);
  tag(278, 3, 1, 1);
  tag(279, 4, 1, 2);
  t.Le32(0).Raw({10, 200});
  s.push_back(t.b);
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(tiff, Run, Seeds);

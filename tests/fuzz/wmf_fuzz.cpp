// Fuzz target for metafiles: they are recognised, not decoded, so any bytes
// must give false by type and never upset the decoding by content.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Builder;
using fuzz::Bytes;

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypeWmf, data, size, false); }

Builder StandardHeader() {
  Builder f;
  f.Le16(1).Le16(9).Le16(0x0300).Le32(9 + 3).Le16(0).Le32(3).Le16(0);
  f.Le32(3).Le16(0);  // the end record
  return f;
}

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  Builder placeable;
  placeable.Le32(0x9AC6CDD7).Le16(0).Le16(0).Le16(0).Le16(100).Le16(80).Le16(1440).Le32(0).Le16(0);
  const Bytes body = StandardHeader().b;
  placeable.b.insert(placeable.b.end(), body.begin(), body.end());
  s.push_back(placeable.b);
  s.push_back(body);
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(wmf, Run, Seeds);

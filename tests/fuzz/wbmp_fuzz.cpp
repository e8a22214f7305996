// Fuzz target for the WBMP reader: written pictures, one with a two-byte width.
#include "fuzz/codec_fuzz.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypeWbmp, data, size, true); }

std::vector<fuzz::Bytes> Seeds() {
  std::vector<fuzz::Bytes> s;
  fuzz::AddEncoded(s, codecs::kTypeWbmp, fuzz::Picture(13, 7, false, codecs::SourceDepth::kBilevel));
  fuzz::AddEncoded(s, codecs::kTypeWbmp, fuzz::Picture(130, 2, false, codecs::SourceDepth::kBilevel));
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(wbmp, Run, Seeds);

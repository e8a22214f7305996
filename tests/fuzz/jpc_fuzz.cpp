// Fuzz target for the JPEG 2000 code stream reader (OpenJPEG): written streams.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Bytes;

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypeJpc, data, size, false); }

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  codecs::EncodeOptions lossless;
  lossless.jpeg_quality = 100;
  fuzz::AddEncoded(s, codecs::kTypeJpc, fuzz::Picture(13, 7), lossless);
  codecs::EncodeOptions lossy;
  lossy.jpeg_quality = 30;
  fuzz::AddEncoded(s, codecs::kTypeJpc, fuzz::Picture(16, 8), lossy);
  // Reached only when neither call above added a seed. The seed runner fails a target with an
  // empty list, so this leaves it a start marker and the first bytes of a size segment.
  if (s.empty()) s.push_back({0xFF, 0x4F, 0xFF, 0x51, 0, 41, 0, 0});
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(jpc, Run, Seeds);

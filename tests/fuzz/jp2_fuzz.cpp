// Fuzz target for the JP2 reader (OpenJPEG): written pictures, lossy and lossless.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Bytes;

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypeJp2, data, size, false); }

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  codecs::EncodeOptions lossless;
  lossless.jpeg_quality = 100;
  fuzz::AddEncoded(s, codecs::kTypeJp2, fuzz::Picture(13, 7), lossless);
  codecs::EncodeOptions lossy;
  lossy.jpeg_quality = 30;
  fuzz::AddEncoded(s, codecs::kTypeJp2, fuzz::Picture(16, 8), lossy);
  if (s.empty()) s.push_back({0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A});
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(jp2, Run, Seeds);

// Fuzz target for the JPEG reader (libjpeg): written colour and grey pictures,
// one carrying an EXIF segment; every input is also decoded at half scale.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Bytes;

void Run(const std::uint8_t* data, std::size_t size) {
  fuzz::DecodeAs(codecs::kTypeJpeg, data, size, false);
  fuzz::DecodeAs(codecs::kTypeJpeg, data, size, false, 2);
}

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  fuzz::AddEncoded(s, codecs::kTypeJpeg, fuzz::Picture(13, 7));
  fuzz::AddEncoded(s, codecs::kTypeJpeg, fuzz::Picture(17, 9, false, codecs::SourceDepth::kGrey));
  codecs::EncodeOptions exif;
  exif.jpeg_quality = 40;
  const std::string app1 =
      std::string("Exif\0\0II*\0\x08\0\0\0\x01\0\x0F\x01\x02\0\x04\0\0\0ab\0\0\0\0\0\0", 32);
  exif.jpeg_markers.push_back({0xE1, std::vector<std::uint8_t>(app1.begin(), app1.end())});
  fuzz::AddEncoded(s, codecs::kTypeJpeg, fuzz::Picture(8, 8), exif);
  if (s.empty())
    s.push_back(
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0xFF, 0xD9});
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(jpeg, Run, Seeds);

// Fuzz target for the GIF reader (giflib): written pictures, one with clear
// pixels, and a hand-made one-pixel file with a transparency extension.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Builder;
using fuzz::Bytes;

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypeGif, data, size, false); }

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  fuzz::AddEncoded(s, codecs::kTypeGif, fuzz::Picture(13, 7));
  fuzz::AddEncoded(s, codecs::kTypeGif, fuzz::Picture(6, 5, true));
  s.push_back(Builder()
                  .Text("GIF89a")
                  .Raw({1, 0, 1, 0, 0x80, 0, 0, 255, 255, 255, 0, 0, 0})
                  .Raw({0x21, 0xF9, 4, 1, 0, 0, 0, 0})
                  .Raw({0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B})
                  .b);
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(gif, Run, Seeds);

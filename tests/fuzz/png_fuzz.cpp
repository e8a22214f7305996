// Fuzz target for the PNG reader (libpng): written colour, alpha and grey pictures.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Bytes;

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypePng, data, size, false); }

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  fuzz::AddEncoded(s, codecs::kTypePng, fuzz::Picture(13, 7));
  fuzz::AddEncoded(s, codecs::kTypePng, fuzz::Picture(6, 5, true));
  fuzz::AddEncoded(s, codecs::kTypePng, fuzz::Picture(9, 3, false, codecs::SourceDepth::kGrey));
  // A fallback for when no picture was added, as the seed runner rejects an empty list. It holds
  // the signature and a complete header chunk for a 1 x 1 colour picture, and stops before any
  // image data.
  if (s.empty())
    s.push_back({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I',  'H',  'D',  'R', 0,
                 0,    0,   1,   0,   0,    0,    1,    8,    2, 0, 0, 0,  0x90, 0x77, 0x53, 0xDE});
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(png, Run, Seeds);

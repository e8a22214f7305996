// Fuzz target for the PNM reader: written P4, P5 and P6 pictures and
// hand-made plain files with comments and a 16-bit grey map.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Builder;
using fuzz::Bytes;

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypePnm, data, size, true); }

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  for (auto depth : {codecs::SourceDepth::kBilevel, codecs::SourceDepth::kGrey, codecs::SourceDepth::kColour})
    fuzz::AddEncoded(s, codecs::kTypePnm, fuzz::Picture(13, 7, false, depth));
  s.push_back(Builder().Text("P1\n# comment\n3 2\n1 0 1\n0 1 0\n").b);
  s.push_back(Builder().Text("P1 4 1 0110").b);
  s.push_back(Builder().Text("P2\n3 1\n# max\n1000\n1000 500 0\n").b);
  s.push_back(Builder().Text("P3\n2 1\n255\n255 0 0 # after\n 0 10 9\n").b);
  s.push_back(Builder().Text("P5 3 1 65535\n").Raw({0, 0, 0xFF, 0xFF, 0x80, 0}).b);
  s.push_back(Builder().Text("P6\n1 1\n15\n").Raw({15, 0, 20}).b);
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(pnm, Run, Seeds);

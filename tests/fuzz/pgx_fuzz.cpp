// Fuzz target for the PGX reader: a written 8-bit picture and hand-made
// 16-bit, little-endian and signed files.
#include "fuzz/codec_fuzz.h"

namespace {

using fuzz::Builder;
using fuzz::Bytes;

void Run(const std::uint8_t* data, std::size_t size) { fuzz::DecodeAs(codecs::kTypePgx, data, size, true); }

std::vector<Bytes> Seeds() {
  std::vector<Bytes> s;
  fuzz::AddEncoded(s, codecs::kTypePgx, fuzz::Picture(13, 7, false, codecs::SourceDepth::kGrey));
  s.push_back(Builder().Text("PG ML + 16 3 1\n").Raw({0xFF, 0xFF, 0, 0, 0x80, 0}).b);
  s.push_back(Builder().Text("PG LM -12 2 2\n").Raw({0xFF, 0x0F, 0, 0x08, 1, 2, 3, 4}).b);
  s.push_back(Builder().Text("PG LM - 8 3 1\n").Raw({0x80, 0x7F, 0}).b);
  return s;
}

}  // namespace

MORVU_FUZZ_TARGET(pgx, Run, Seeds);

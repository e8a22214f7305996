// Shared by the codec fuzz targets: one run that decodes by type and by
// content and checks what a successful decode promises, and the pictures and
// byte builders the seed functions start from.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "imaging/codecs/codec.h"
#include "imaging/codecs/codec_fixture_files.h"

namespace fuzz {

inline void CheckRaster(const codecs::Raster& r) {
  Require(r.IsValid(), "a decoded raster is valid");
  Require(codecs::SizeAllowed(r.width, r.height), "a decoded raster is within the size cap");
  Require(r.alpha.empty() || r.alpha.size() == static_cast<std::size_t>(r.width) * r.height,
          "the alpha plane matches the picture");
}

// Decodes as `type` and by content. With `reencode`, a decoded picture that
// the format's writer takes must come back from its own encoding.
inline void DecodeAs(int type, const std::uint8_t* data, std::size_t size, bool reencode,
                     int jpeg_scale = 1) {
  codecs::DecodeOptions opt;
  opt.jpeg_scale = jpeg_scale;
  codecs::DecodeInfo info;
  codecs::Raster img;
  if (codecs::Decode({data, size}, type, opt, img, info)) {
    CheckRaster(img);
    const codecs::Codec* c = codecs::FindCodec(type);
    std::vector<std::uint8_t> again;
    if (reencode && c != nullptr && c->encode != nullptr &&
        img.width * static_cast<std::int64_t>(img.height) <= 65536 &&
        codecs::Encode(img, type, codecs::EncodeOptions{}, again)) {
      codecs::Raster back;
      Require(codecs::Decode({again.data(), again.size()}, type, codecs::DecodeOptions{}, back, info),
              "a re-encoded picture decodes");
      Require(back.width == img.width && back.height == img.height, "a re-encoded picture keeps its size");
    }
  }
  codecs::Raster any;
  if (codecs::Decode({data, size}, codecs::kTypeUnknown, opt, any, info)) CheckRaster(any);
}

// A small colourful picture, optionally with alpha and a source depth.
inline codecs::Raster Picture(int w, int h, bool alpha = false,
                              codecs::SourceDepth depth = codecs::SourceDepth::kColour) {
  codecs::Raster img;
  img.Allocate(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.Row(y) + 3 * x;
      const bool grey = depth != codecs::SourceDepth::kColour;
      const auto v = static_cast<std::uint8_t>(x * 23 + y * 41);
      p[0] = grey ? v : static_cast<std::uint8_t>(x * 37);
      p[1] = grey ? v : static_cast<std::uint8_t>(y * 53 + x);
      p[2] = depth == codecs::SourceDepth::kBilevel ? ((x + y) % 2 ? 255 : 0) : v;
      if (depth == codecs::SourceDepth::kBilevel) p[0] = p[1] = p[2];
    }
  if (alpha) {
    img.alpha.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < img.alpha.size(); ++i) img.alpha[i] = static_cast<std::uint8_t>(i * 29);
  }
  img.depth = depth;
  return img;
}

// Appends the encoding of `img`, when the format's writer takes it.
inline void AddEncoded(std::vector<Bytes>& seeds, int type, const codecs::Raster& img,
                       const codecs::EncodeOptions& opt = {}) {
  Bytes out;
  if (codecs::Encode(img, type, opt, out) && !out.empty()) seeds.push_back(std::move(out));
}

// Little- and big-endian byte builders for hand-made seeds.
using codec_files::Builder;

}  // namespace fuzz
